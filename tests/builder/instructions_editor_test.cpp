// The instructions editor: its controls, opening a test's instructions file, the text
// as saved, Properties Fill, the save question when closing, failed saves, the
// keyboard, and Edit in the properties view and in the main window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../presenter/accessibility.h"
#include "frame_double.h"
#include "field_cipher.h"
#include "frm_properties.h"
#include "instructions.h"
#include "instructions_editor.h"
#include "mdi_form1.h"
#include "test_doubles.h"
#include "test_record.h"
#include "text_conversion.h"
#include "work_folder.h"

using namespace quorvel;
using namespace quorvel::builder;

namespace {

const QString kSaveQuestion = "Do you want to save the changes you have made?";
// A row of sixty asterisks; Properties Fill frames the heading with it above and below.
const std::string kStars(60, '*');
// The heading Properties Fill must write, in file form with CRLF line ends. The owner "Ms Rivera"
// matches what saveHeader stores, enciphered or not.
const std::string kHeading = kStars + "\r\nAlgebra 1\r\nCreated by : Ms Rivera\r\n" + kStars +
                             "\r\n\r\nINSTRUCTIONS\r\n\r\n";
// The lines of a test saved with every option at its default ("00011111000" + "30").
const std::string kDefaultLines =
    "> Questions are shuffled each time you take this test.\r\n"
    "> Printing is enabled.\r\n"
    "> A score graph will be shown with your accumulative score as you take the test.\r\n"
    "> Upon finishing, your score will be displayed.\r\n";
// Options 2, 6, 7, 8 and 11 set to "1", "0", "0", "0" and "1", 20 questions, 60 seconds.
const std::string kTimedLines =
    "> This test is a total of 20 questions.\r\n"
    "> Questions are shuffled each time you take this test.\r\n"
    "> Printing is enabled.\r\n"
    "> You will be unable to exit this test before finishing.\r\n"
    "> There is a time limit on this test.\r\n"
    "    You have 60 seconds per question.";

// Reads the whole file raw, so tests compare exact bytes, CRLF pairs included. A file that cannot
// be opened gives a marker text, so a comparison with an expected empty file still fails.
std::string Bytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
    return f.readAll().toStdString();
}

void WriteBytes(const QString& path, const std::string& bytes) {
    QFile f(path);
    // ASSERT_TRUE in a void helper ends only this helper on failure; the calling test goes on and
    // fails later on the file's contents.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

using Frame = RecordingFrame;

// Each test works in the base fixture's folder `dir`. It holds a test file "Algebra 1.tst" with a
// saved header, a shown frame double, and the instructions file "Algebra 1.txt" beside it, which
// the tests create as they need it.
class FrmInstructionsTest : public BuilderWorkFolderTest {
protected:
    void SetUp() override {
        BuilderWorkFolderTest::SetUp();
        // The path must be set before saveHeader, since CreateTestFile writes to test->Path.
        test->Path = ui::ToPath(dir.filePath("Algebra 1.tst"));
        saveHeader("00011111000" "30");
        frame = std::make_unique<Frame>();
        frame->show();
    }
    void TearDown() override {
        // An editor left open would be found by the next test.
        DeleteLeftInstructionsEditors();
        frame.reset();
        BuilderWorkFolderTest::TearDown();
    }

    // Writes the test's header as a save of the properties leaves it.
    void saveHeader(const std::string& options, const std::string& questionsToAsk = "1",
                    bool encrypted = false) {
        // Value-initialized, so every field the helper does not set stays zero.
        TestRecord h{};
        // The generator always returns 0.5, so the enciphered owner comes out the same on every
        // run.
        SetField(header::Owner(h), encrypted ? EncryptField("Ms Rivera", true, [] { return 0.5; })
                                             : std::string("Ms Rivera"));
        SetField(header::QuestionsToAsk(h), questionsToAsk);
        SetField(header::CorrectFeedback(h), "1000");
        SetField(header::IncorrectFeedback(h), "1110");
        SetField(h.Options, options);
        SetField(h.VersionMark, "version 2.0");
        h.ShuffleAnswers = 1;
        // As in WriteBytes, a failed ASSERT here ends only this helper.
        ASSERT_TRUE(CreateTestFile(test->Path, h).ok);
    }

    QString txtPath() const { return dir.filePath("Algebra 1.txt"); }

    // Edit on `path` in the properties view: the editor that is open afterwards.
    FrmInstructions* edit(const QString& path) {
        // The frame is asked to edit and then reports its editor. The result is nullptr when
        // opening failed, and the already open editor when one exists for the path.
        frame->editInstructions(path, test->Path);
        return frame->instructionsEditor();
    }
    FrmInstructions* editTxt(const std::string& contents) {
        // Overwrites the file first, so the editor opens on exactly these bytes.
        WriteBytes(txtPath(), contents);
        return edit(txtPath());
    }

    // Controls are found by object name, so the tests depend on "Text1", "Command1" and "Toolbar1"
    // staying as they are.
    static QPlainTextEdit* text1(QWidget* editor) { return editor->findChild<QPlainTextEdit*>("Text1"); }
    // The text as it stands in the box (no-break spaces kept), paragraphs as lines.
    static QString shown(QWidget* editor) {
        // toPlainText would turn U+00A0 into a plain space; toRawText keeps it. Blocks are joined
        // by U+2029, which is mapped to '\n' here.
        return text1(editor)->document()->toRawText().replace(QChar::ParagraphSeparator, '\n');
    }
    static void done(QWidget* editor) { editor->findChild<QPushButton*>("Command1")->click(); }
    static QToolButton* button(FrmInstructions* editor, int position) {
        auto* bar = editor->findChild<QToolBar*>("Toolbar1");
        // Positions are 1-based, as toolbarPosition takes them. widgetForAction gives the tool
        // button made for that action.
        return qobject_cast<QToolButton*>(bar->widgetForAction(editor->toolbarPosition(position)));
    }
    // Types at the end of the text; "\n" is the Enter key.
    static void type(QWidget* editor, const QString& keys) {
        // Moving to the end makes the keys append, wherever the cursor was left. Each '\n' becomes
        // one Return between pieces: "a\n" types "a", then Return, then nothing.
        text1(editor)->moveCursor(QTextCursor::End);
        const QStringList lines = keys.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(text1(editor), Qt::Key_Return);
            QTest::keyClicks(text1(editor), lines[i]);
        }
    }
    // The save questions asked so far.
    int questions() const {
        // Only yes/no boxes count; plain messages in the same log are ignored. The log grows until
        // a test clears it.
        int n = 0;
        for (const auto& box : services.dialogs.shown)
            if (box.kind == "yesno") ++n;
        return n;
    }
    // Closes the editor with Done; whether it closed.
    static bool closedByDone(FrmInstructions* editor) {
        // The QPointer turns null when the editor is destroyed. FlushDeletes runs deferred
        // deletions, so a close that uses deleteLater shows up here. An editor that refused to
        // close leaves the pointer set.
        QPointer<FrmInstructions> watched(editor);
        done(editor);
        FlushDeletes();
        return watched.isNull();
    }

    // The tests read the boxes the code shows from services.dialogs.shown. They script its yes/no
    // replies in yesNoAnswers, one reply used per question, in order.
    ui::TestServices services;
    SharedTest test = std::make_shared<OpenTest>();  // the test whose instructions are edited
    std::unique_ptr<Frame> frame;
};

// ---- The view -------------------------------------------------------------------

TEST_F(FrmInstructionsTest, ItsControlsCaptionsAndTips) {
    // Built directly rather than through edit, so no file is open and only the fixed layout is
    // checked.
    FrmInstructions editor;
    EXPECT_EQ(editor.objectName(), "frmInstructions");
    EXPECT_EQ(editor.windowTitle(), "Instructions");
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(editor.minimumSize(), editor.maximumSize());
    EXPECT_FALSE(editor.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    struct Position {
        const char* caption;  // null: a separator
        const char* toolTip;
    };
    // Entries 0 to 5 describe toolbar positions 1 to 6. A null caption marks a separator, at
    // positions 1, 4 and 6.
    const Position positions[] = {
        {nullptr, nullptr},
        {"Clear", "Clear the text from this Instruction file."},
        {"Properties Fill", "Create instructions based on Properties."},
        {nullptr, nullptr},
        {"Save", "Save this Instruction file."},
        {nullptr, nullptr},
    };
    auto* bar = editor.findChild<QToolBar*>("Toolbar1");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions().size(), FrmInstructions::kToolbarPositions);
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);  // captions below the icons
    for (int i = 0; i < FrmInstructions::kToolbarPositions; ++i) {
        QAction* action = editor.toolbarPosition(i + 1);
        ASSERT_EQ(action, bar->actions().at(i));
        EXPECT_EQ(action->isSeparator(), positions[i].caption == nullptr) << i + 1;
        if (!positions[i].caption) continue;
        EXPECT_EQ(action->text(), positions[i].caption);
        EXPECT_EQ(action->toolTip(), positions[i].toolTip);
        EXPECT_FALSE(action->icon().isNull()) << i + 1;
        EXPECT_TRUE(button(&editor, i + 1)->autoRaise()) << i + 1;  // flat
    }
    // Positions outside 1 to 6 have no action.
    EXPECT_EQ(editor.toolbarPosition(0), nullptr);
    EXPECT_EQ(editor.toolbarPosition(7), nullptr);

    QPlainTextEdit* text = text1(&editor);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(text->isReadOnly());
    EXPECT_EQ(editor.findChild<QPushButton*>("Command1")->text(), "Done");
}

TEST_F(FrmInstructionsTest, EveryControlHasANameAndTheKeyboardReachesAndUsesIt) {
    FrmInstructions* editor = editTxt("Some text");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(UnnamedControls(editor), QStringList{});
    // The window is made active because QApplication::focusWidget reports focus only within the
    // active window.
    QApplication::setActiveWindow(editor);

    // Tab goes round the buttons, the text and Done.
    QList<QWidget*> ring = {button(editor, 2), button(editor, 3), button(editor, 5), text1(editor),
                            editor->findChild<QPushButton*>("Command1")};
    text1(editor)->setFocus();
    // The loop starts at index 3, the text box. It then expects text, Done, Clear, Properties Fill
    // and Save (indices 3 to 7 mod 5), pressing Tab after each check. Separators take no focus.
    for (int i = 3; i < 3 + ring.size(); ++i) {
        EXPECT_EQ(QApplication::focusWidget(), ring[i % ring.size()]) << i;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Space presses the focused toolbar button: Clear.
    button(editor, 2)->setFocus();
    // Space on a focused tool button clicks it; Clear empties the box.
    QTest::keyClick(button(editor, 2), Qt::Key_Space);
    EXPECT_EQ(shown(editor), "");
    // Space on Done closes (after the question, since the text changed).
    QPointer<FrmInstructions> watched(editor);
    editor->findChild<QPushButton*>("Command1")->setFocus();
    QTest::keyClick(editor->findChild<QPushButton*>("Command1"), Qt::Key_Space);
    // Deferred deletes must run before the pointer can show that the editor is gone.
    FlushDeletes();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(questions(), 1);
}

// ---- Opening --------------------------------------------------------------------

TEST_F(FrmInstructionsTest, EditWithoutAFileCreatesAnEmptyOneAndDoneAsksNothing) {
    // Starts with no instructions file, so the editor has to create one.
    ASSERT_FALSE(QFile::exists(txtPath()));
    FrmInstructions* editor = edit(txtPath());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(QFile::exists(txtPath()));
    EXPECT_EQ(Bytes(txtPath()), "");
    EXPECT_EQ(shown(editor), "");
    EXPECT_EQ(editor->windowTitle(), "Instructions : " + txtPath());
    EXPECT_EQ(editor->editedPath(), txtPath());
    EXPECT_FALSE(editor->instructionsChanged());
    // Unchanged text closes without a question and without saving, so the file stays at zero
    // bytes. An explicit Save would have added a line end.
    EXPECT_TRUE(closedByDone(editor));
    EXPECT_TRUE(services.dialogs.shown.empty());
    EXPECT_EQ(Bytes(txtPath()), "");
}

TEST_F(FrmInstructionsTest, EditShowsTheFileWithItsLineBreaks) {
    // The literal is split after "\xA0" because 'a' is a hex digit and would otherwise become part
    // of the escape. The file's bytes E9 and A0 are expected to show as é and a no-break space.
    FrmInstructions* editor = editTxt("Read carefully.\r\nCaf\xE9 break\xA0" "at noon.");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(shown(editor), QString::fromUtf8("Read carefully.\nCafé break\u00A0at noon."));
    EXPECT_FALSE(editor->instructionsChanged());
    EXPECT_TRUE(editor->isVisible());
    // Saved unchanged, the file comes back byte for byte, with one line end added.
    editor->Save();
    // The CRLF read as one line break is written back as CRLF, and Save appends one more CRLF
    // after the last line.
    EXPECT_EQ(Bytes(txtPath()), "Read carefully.\r\nCaf\xE9 break\xA0" "at noon.\r\n");
}

TEST_F(FrmInstructionsTest, EditThatCannotOpenReportsAndOpensNothing) {
    // A folder named like an instructions file: it cannot be opened as a file, and it must survive
    // the attempt.
    const QString folder = dir.filePath("Folder.txt");
    ASSERT_TRUE(QDir(dir.path()).mkdir("Folder.txt"));
    struct Case {
        QString path;
        QString message;
    };
    // An empty path has its own message. A path in the missing folder "gone" cannot be created, so
    // it fails like the folder does.
    const Case cases[] = {
        {"", "No Filename entered to edit."},
        {folder, "The instructions file could not be opened.\n" + folder},
        {dir.filePath("gone/Algebra 1.txt"),
         "The instructions file could not be opened.\n" + dir.filePath("gone/Algebra 1.txt")},
    };
    for (const Case& c : cases) {
        // The log is cleared per case, so messages() holds only that case's report.
        services.dialogs.shown.clear();
        EXPECT_EQ(edit(c.path), nullptr) << c.path.toStdString();
        EXPECT_EQ(services.dialogs.messages(), QStringList{c.message});
    }
    FlushDeletes();
    // After deferred deletions run, no failed attempt has left an editor window behind.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<FrmInstructions*>(w), nullptr);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// A second edit on the open path reuses the editor and reloads the file. The typed text is dropped
// without a question, and the changed flag is reset.
TEST_F(FrmInstructionsTest, EditWhileOpenReadsTheFileAgainWithoutAQuestion) {
    FrmInstructions* editor = editTxt("First\r\n");
    type(editor, "typed");
    EXPECT_TRUE(editor->instructionsChanged());
    WriteBytes(txtPath(), "Changed outside\r\n");
    EXPECT_EQ(edit(txtPath()), editor);  // the same editor
    EXPECT_EQ(shown(editor), "Changed outside\n");
    EXPECT_FALSE(editor->instructionsChanged());
    EXPECT_TRUE(services.dialogs.shown.empty());
}

// Typing and Clear both set the flag; a successful Save clears it.
TEST_F(FrmInstructionsTest, EveryChangeOfTheTextSetsInstructionsChanged) {
    FrmInstructions* editor = editTxt("Text\r\n");
    type(editor, "x");
    EXPECT_TRUE(editor->instructionsChanged());
    editor->Save();
    EXPECT_FALSE(editor->instructionsChanged());
    button(editor, 2)->click();  // Clear
    EXPECT_EQ(shown(editor), "");
    EXPECT_TRUE(editor->instructionsChanged());
}

// ---- Save -----------------------------------------------------------------------

TEST_F(FrmInstructionsTest, SaveWritesTheTextFollowedByALineEnd) {
    // No file exists yet; edit creates an empty one.
    FrmInstructions* editor = edit(txtPath());
    type(editor, "Line 1\n");
    text1(editor)->insertPlainText(QString::fromUtf8("Café"));  // typed with a compose key
    type(editor, "\n\nLine 4");
    // Position 5 is Save.
    button(editor, 5)->click();
    EXPECT_EQ(Bytes(txtPath()), "Line 1\r\nCaf\xE9\r\n\r\nLine 4\r\n");
    EXPECT_FALSE(editor->instructionsChanged());
    EXPECT_EQ(editor->windowTitle(), "Instructions : " + txtPath());
    EXPECT_TRUE(closedByDone(editor));
    EXPECT_EQ(questions(), 0);
}

TEST_F(FrmInstructionsTest, TextEndingInALineBreakGainsAnEmptyLineAtEachSaveAndReload) {
    WriteBytes(txtPath(), "Last line\r\n");
    // Each round, the trailing CRLF loads as a line break ending the box's text, and Save appends
    // another. "Last line\r\n" becomes "Last line\r\n\r\n", and the next round gives three.
    for (const char* expected : {"Last line\r\n\r\n", "Last line\r\n\r\n\r\n"}) {
        FrmInstructions* editor = edit(txtPath());
        editor->Save();
        EXPECT_EQ(Bytes(txtPath()), expected);
    }
}

TEST_F(FrmInstructionsTest, ClosingWithChangesAsksWhetherToSave) {
    struct Case {
        bool yes;
        std::string file;
    };
    // The file loads as "Kept" plus a line break, and the typing continues on the empty last line.
    // Yes saves "Kept\r\nand more\r\n"; No leaves the file as it was. Both answers close the
    // editor.
    for (const Case& c : {Case{true, "Kept\r\nand more\r\n"}, Case{false, "Kept\r\n"}}) {
        services.dialogs.shown.clear();
        services.dialogs.yesNoAnswers = {c.yes};
        FrmInstructions* editor = editTxt("Kept\r\n");
        type(editor, "and more");
        EXPECT_TRUE(closedByDone(editor)) << c.yes;
        ASSERT_EQ(services.dialogs.shown.size(), 1u);
        EXPECT_EQ(services.dialogs.shown[0].kind, "yesno");
        EXPECT_EQ(services.dialogs.shown[0].text, kSaveQuestion);
        EXPECT_EQ(services.dialogs.shown[0].title, "Save Changes");
        // Enter keeps the text.
        EXPECT_EQ(services.dialogs.shown[0].defaultAnswer, ui::Answer::Yes);
        EXPECT_EQ(Bytes(txtPath()), c.file) << c.yes;
    }
}

TEST_F(FrmInstructionsTest, ClearThenDoneThenYesLeavesOnlyALineBreak) {
    services.dialogs.yesNoAnswers = {true};
    FrmInstructions* editor = editTxt("Everything here goes.\r\n");
    // Position 2 is Clear. Yes then saves the empty text, which leaves only the line end Save
    // always appends.
    button(editor, 2)->click();
    EXPECT_TRUE(closedByDone(editor));
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(Bytes(txtPath()), "\r\n");
}

// A save that fails is reported with its reason, leaves the old file as it was and
// keeps the text in the editor.
TEST_F(FrmInstructionsTest, AFailedSaveIsReportedAndTheOldFileKept) {
    struct Case {
        const char* name;
        std::function<QString()> breakIt;  // returns the edited path
        QString reason;
    };
    // Each case opens the editor first and only then breaks the target, so opening succeeds and
    // only the save can fail.
    const Case cases[] = {
        {"the folder was removed",
         [this] {
             // While "sub" exists, edit creates the file in it. Removing the folder afterwards
             // leaves nowhere to write.
             EXPECT_TRUE(QDir(dir.path()).mkdir("sub"));
             const QString path = dir.filePath("sub/Algebra 1.txt");
             edit(path);
             EXPECT_TRUE(QDir(dir.filePath("sub")).removeRecursively());
             return path;
         },
         "No such file or directory"},
        {"the file became a folder",
         [this] {
             edit(txtPath());
             // Replaces the open file with a folder of the same name.
             EXPECT_TRUE(QFile::remove(txtPath()));
             EXPECT_TRUE(QDir(dir.path()).mkdir("Algebra 1.txt"));
             return txtPath();
         },
         "It is not a regular file."},
        {"the file is read-only",
         [this] {
             WriteBytes(txtPath(), "Old text\r\n");
             edit(txtPath());
             // Only read permissions are left, so writing is refused.
             EXPECT_TRUE(QFile::setPermissions(txtPath(), QFile::ReadOwner | QFile::ReadGroup));
             return txtPath();
         },
         "The file is read-only or access was denied."},
    };
    for (const Case& c : cases) {
        services.dialogs.shown.clear();
        const QString path = c.breakIt();
        // Read after breaking the target, then compared after the save, to show the save left the
        // target untouched.
        const std::string before = Bytes(path);
        // breakIt drops edit's result, so the editor is taken from the frame.
        FrmInstructions* editor = frame->instructionsEditor();
        ASSERT_NE(editor, nullptr) << c.name;
        type(editor, "New text");
        editor->Save();
        EXPECT_EQ(services.dialogs.messages(),
                  QStringList{"The instructions could not be saved.\n" + path + "\n" + c.reason})
            << c.name;
        EXPECT_TRUE(editor->instructionsChanged()) << c.name;
        EXPECT_EQ(Bytes(path), before) << c.name;

        // Yes when closing: the save fails again, and the editor stays with its text;
        // the next close asks again, and No lets it go.
        services.dialogs.yesNoAnswers = {true, false};
        EXPECT_FALSE(closedByDone(editor)) << c.name;
        EXPECT_EQ(shown(editor).right(8), "New text") << c.name;
        EXPECT_TRUE(closedByDone(editor)) << c.name;
        // Two questions and two failure reports: from Save and from the Yes on close. The No
        // writes nothing, so it adds no report.
        EXPECT_EQ(questions(), 2) << c.name;
        EXPECT_EQ(services.dialogs.messages().size(), 2) << c.name;

        // Restores write permission and removes the folder or file, so the next case starts
        // without either. Each call just does nothing when its case did not apply.
        QFile::setPermissions(txtPath(), QFile::ReadOwner | QFile::WriteOwner);
        QDir(dir.path()).rmdir("Algebra 1.txt");
        QFile::remove(txtPath());
    }
}

// ---- Properties Fill ------------------------------------------------------------

TEST_F(FrmInstructionsTest, PropertiesFillAppendsTheSettingsAndReadsTheFileBack) {
    struct Case {
        const char* options;
        const char* questionsToAsk;
        const char* typed;  // the editor's text before the fill
        std::string file;
    };
    const Case cases[] = {
        {"00011111000" "30", "1", "", kHeading + kDefaultLines + "\r\n"},
        {"00011111000" "30", "1", "Read this first.\nThen begin.",
         "Read this first.\r\nThen begin.\r\n" + kHeading + kDefaultLines + "\r\n"},
        {"01011000001" "60", "20", "", kHeading + kTimedLines + "\r\n"},
        {"01011000001" "60", "20", "Read this first.", "Read this first.\r\n" + kHeading + kTimedLines + "\r\n"},
    };
    for (const Case& c : cases) {
        // Rewrites the test's header each case, so each fill reads that case's settings.
        saveHeader(c.options, c.questionsToAsk);
        FrmInstructions* editor = editTxt("");
        type(editor, c.typed);
        button(editor, 3)->click();
        EXPECT_EQ(Bytes(txtPath()), c.file) << c.options << " / " << c.typed;
        // The box is compared in file form: its text converted with ToFileText against the box
        // text made from the expected file.
        EXPECT_EQ(ui::ToFileText(shown(editor)), InstructionsBoxText(c.file)) << c.options;
        // The fill leaves the flag set even though the file was written. Done therefore asks, and
        // No closes without writing again.
        EXPECT_TRUE(editor->instructionsChanged());
        services.dialogs.yesNoAnswers = {false};
        EXPECT_TRUE(closedByDone(editor));
    }
    EXPECT_EQ(questions(), 4);  // each fill counts as a change
}

TEST_F(FrmInstructionsTest, PropertiesFillReadsTheSavedHeaderNotTheUnsavedView) {
    // An enciphered header whose options differ from the default, yet the expected file is the
    // same heading and lines as for the default save, with the owner readable.
    saveHeader("00011111010" "30", "1", true);  // encrypted
    FrmProperties properties(test);
    properties.LoadProperties();
    // Changed in the view but never saved, so the fill must not reflect it.
    properties.findChild<QCheckBox*>("chkTimeLimit")->click();  // not saved
    test->EncryptionActive = false;  // whatever happened meanwhile, the test's own header counts
    FrmInstructions* editor = edit(txtPath());
    editor->PropertiesFill();
    EXPECT_EQ(Bytes(txtPath()), kHeading + kDefaultLines + "\r\n");  // the owner deciphered
    EXPECT_FALSE(test->EncryptionActive);  // and the open test left alone
}

// ---- Edit in the properties view and in the main window --------------------------

TEST_F(FrmInstructionsTest, EditInThePropertiesViewAsksForTheEditorOnItsPath) {
    // A properties view on its own, with no frame: Edit only emits the request, carrying the .txt
    // path beside the test file.
    FrmProperties properties(test);
    properties.LoadProperties();
    QStringList asked;
    QObject::connect(&properties, &FrmProperties::instructionsEditRequested,
                     [&asked](const QString& path) { asked << path; });
    // Edit is pressed after this box has been clicked.
    properties.findChild<QCheckBox*>("chkShowInstructions")->click();
    properties.findChild<QPushButton*>("cmdEdit")->click();
    EXPECT_EQ(asked, QStringList{txtPath()});
}

TEST_F(FrmInstructionsTest, InTheMainWindowTheEditorIsAChildThatClosesByItsOwnRules) {
    Frame& frame = *this->frame;
    frame.openTestViews(ui::FromPath(test->Path), false);
    FrmProperties* properties = frame.propertiesView();
    ASSERT_NE(properties, nullptr);
    properties->findChild<QCheckBox*>("chkShowInstructions")->click();
    properties->findChild<QPushButton*>("cmdEdit")->click();
    FrmInstructions* editor = frame.instructionsEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->editedPath(), txtPath());
    EXPECT_TRUE(QFile::exists(txtPath()));
    // The new editor opens as an MDI child and becomes the active one.
    EXPECT_EQ(frame.area()->activeSubWindow()->widget(), editor);
    // Edit again: still one editor.
    properties->findChild<QPushButton*>("cmdEdit")->click();
    // Counts the editors among the area's children; a second Edit must reuse the first.
    int editors = 0;
    for (QMdiSubWindow* sub : frame.area()->subWindowList())
        if (qobject_cast<FrmInstructions*>(sub->widget())) ++editors;
    EXPECT_EQ(editors, 1);

    type(editor, "Bring a pencil.");
    services.dialogs.yesNoAnswers = {true};
    // Closing the frame asks the editor's question, and Yes saves the typed text with its line
    // end. The frame double's ended count shows one end of the run.
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(Bytes(txtPath()), "Bring a pencil.\r\n");
    EXPECT_EQ(frame.ended, 1);
}

}  // namespace
