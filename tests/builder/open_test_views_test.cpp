// The views of an open test in the main window: where they stand, how they close
// (with the question about unsaved settings and instructions), the commands of the
// open test, and an instructions editor that always stays with its own test.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

#include "frame_double.h"
#include "frm_properties.h"
#include "frm_test_build.h"
#include "instructions_editor.h"
#include "mdi_form1.h"
#include "test_doubles.h"
#include "test_properties.h"
#include "test_record.h"
#include "text_conversion.h"
#include "work_folder.h"

using namespace quorvel;
using namespace quorvel::builder;

namespace {

using Frame = RecordingFrame;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, so a
// missing file and an empty one compare alike.
std::string Bytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// Each test starts with two test files, Algebra and Biology, whose headers name "Owner of <name>"
// with password "pw"; instructions editors that a test leaves open are deleted before the base
// fixture tears down.
class OpenTestViewsTest : public BuilderWorkFolderTest {
protected:
    void SetUp() override {
        BuilderWorkFolderTest::SetUp();
        // The ASSERT inside the loop stops SetUp on the first file that cannot be created, so no
        // test runs with only one of the two tests present.
        for (const char* name : {"Algebra", "Biology"})
            ASSERT_TRUE(CreateTestFile(ui::ToPath(dir.filePath(QString(name) + ".tst")),
                                       NewTestHeader(std::string("Owner of ") + name, "pw")));
    }
    void TearDown() override {
        DeleteLeftInstructionsEditors();
        BuilderWorkFolderTest::TearDown();
    }

    // Builds a path in the work folder; the default ".tst" is the test itself, while ".txt" names
    // the instructions file that sits beside it.
    QString test(const char* name, const char* extension = ".tst") const {
        return dir.filePath(QString(name) + extension);
    }
    // What the open commands do once the owner and password were checked.
    static void open(Frame& frame, const QString& testPath) { frame.openTestViews(testPath, false); }
    // The resize comes after showNormal, and processEvents lets the layout and geometry settle
    // before any position is checked.
    static void show(Frame& frame, QSize size) {
        frame.showNormal();
        frame.resize(size);
        QCoreApplication::processEvents();
    }
    template <typename T = QWidget>
    static T* find(QObject* in, const char* name) {
        T* found = in->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // qobject_cast gives nullptr when the form's parent is not an MDI subwindow, so windowOf also
    // tells whether a form is hosted in the area.
    static QMdiSubWindow* windowOf(QWidget* form) { return qobject_cast<QMdiSubWindow*>(form->parentWidget()); }
    // Command2 of the question editor closes the open test; FlushDeletes makes windows scheduled
    // for deletion really go before the caller checks them.
    static void done(Frame& frame) {
        find<QPushButton>(frame.questionEditor(), "Command2")->click();
        FlushDeletes();
    }
    // The instructions editor of the open test, opened by Edit in its properties view.
    static FrmInstructions* editInstructions(Frame& frame) {
        FrmProperties* properties = frame.propertiesView();
        auto* show = find<QCheckBox>(properties, "chkShowInstructions");
        // The checkbox is clicked only when unticked, because a click toggles it and would
        // otherwise hide the instructions again.
        if (!show->isChecked()) show->click();
        find<QPushButton>(properties, "cmdEdit")->click();
        // The editor is looked up by the properties view's test path, so the result is the editor
        // of the test that view shows.
        return frame.instructionsEditor(frame.propertiesView()->testPath());
    }
    int asked(const char* kind) const {
        int n = 0;
        // Each recorded dialog of the given kind adds one, since the bool comparison counts as 0
        // or 1.
        for (const auto& box : services.dialogs.shown) n += box.kind == kind;
        return n;
    }

    // Holds the scripted dialog answers the views consume and the record of every dialog shown.
    ui::TestServices services;
};

// ---- Where the views stand -------------------------------------------------------

TEST_F(OpenTestViewsTest, TheEditorAndThePropertiesStandSideBySideWhenTheyFitAndCascadeOtherwise) {
    struct Case {
        QSize frame;
        bool sideBySide;
    };
    // At 1280x1024 both views fit next to each other; at 800x600 they cannot, so they must
    // cascade.
    for (const Case& c : {Case{{1280, 1024}, true}, Case{{800, 600}, false}}) {
        SCOPED_TRACE(c.frame.width());
        Frame frame;
        show(frame, c.frame);
        open(frame, test("Algebra"));
        QMdiSubWindow* editor = windowOf(frame.questionEditor());
        QMdiSubWindow* properties = windowOf(frame.propertiesView());
        ASSERT_TRUE(editor && properties);
        const QRect room = frame.area()->viewport()->rect();
        // After opening, the properties view is the active subwindow, not the editor.
        EXPECT_EQ(frame.area()->activeSubWindow(), properties);
        if (c.sideBySide) {
            EXPECT_FALSE(editor->geometry().intersects(properties->geometry()));
            EXPECT_TRUE(room.contains(editor->geometry()));
            EXPECT_TRUE(room.contains(properties->geometry()));
        } else {
            EXPECT_GT(properties->x(), editor->x());
            EXPECT_GT(properties->y(), editor->y());
            // What lies past the client area can be scrolled to.
            QCoreApplication::processEvents();
            // A positive sum means at least one scrollbar has range, so cascaded windows reaching
            // past the viewport stay reachable.
            EXPECT_GT(frame.area()->horizontalScrollBar()->maximum() + frame.area()->verticalScrollBar()->maximum(), 0);
        }
        // Answers No to any unsaved-settings question asked when the frame is destroyed with the
        // test still open.
        services.dialogs.yesNoCancelAnswers = {ui::Answer::No};
    }
}

TEST_F(OpenTestViewsTest, AfterTilingEveryViewCanBeScrolledTo) {
    Frame frame;
    show(frame, {1024, 768});
    open(frame, test("Algebra"));
    find<QAction>(&frame, "mnuHoriz")->trigger();
    QCoreApplication::processEvents();
    QMdiSubWindow* properties = windowOf(frame.propertiesView());
    // How far the properties window reaches below the viewport; for example a bottom at 900 in a
    // viewport 700 high gives 200, which the vertical scrollbar's maximum must reach.
    const int past = properties->geometry().bottom() - frame.area()->viewport()->height();
    ASSERT_GT(past, 0);  // a window of fixed size does not shrink into its band
    EXPECT_GE(frame.area()->verticalScrollBar()->maximum(), past);
    services.dialogs.yesNoCancelAnswers = {ui::Answer::No};
}

// ---- Closing with unsaved settings ----------------------------------------------

// A new test's header holds no options until its properties are saved: closing the
// test asks, whichever way it is closed.
TEST_F(OpenTestViewsTest, EveryWayOfClosingTheTestAsksAboutUnsavedSettings) {
    enum class Way { CloseBox, Done, Exit, FrameClose };
    for (Way way : {Way::CloseBox, Way::Done, Way::Exit, Way::FrameClose}) {
        SCOPED_TRACE(static_cast<int>(way));
        // The file is recreated each round because the previous round's Yes saved options into it,
        // and the dialog record is cleared so asked counts only this round.
        ASSERT_TRUE(CreateTestFile(ui::ToPath(test("Algebra")), NewTestHeader("Owner of Algebra", "pw")));
        services.dialogs.shown.clear();
        Frame frame;
        show(frame, {1280, 1024});
        open(frame, test("Algebra"));
        // A QPointer turns null once the view is deleted, which is how the test sees that closing
        // really closed it.
        QPointer<FrmProperties> properties = frame.propertiesView();

        services.dialogs.yesNoCancelAnswers = {ui::Answer::Yes};
        switch (way) {
        case Way::CloseBox: windowOf(properties)->close(); break;
        case Way::Done: done(frame); break;
        case Way::Exit: find<QAction>(&frame, "mnuExit")->trigger(); break;
        case Way::FrameClose: frame.close(); break;
        }
        FlushDeletes();
        EXPECT_EQ(asked("yesnocancel"), 1);
        EXPECT_FALSE(properties);
        TestRecord header{};
        // Record 1 of the test file is its header.
        ASSERT_TRUE(ReadTestRecord(ui::ToPath(test("Algebra")), 1, &header));
        EXPECT_TRUE(HasVersionMark(header));
        EXPECT_TRUE(OptionOn(header, kAllowExit));  // what the view showed is what is stored
        // Only Exit and closing the frame end the program; the close box and Done close only the
        // test.
        EXPECT_EQ(frame.ended, way == Way::Exit || way == Way::FrameClose ? 1 : 0);
    }
}

TEST_F(OpenTestViewsTest, CancelKeepsTheEditorAndThePropertiesOpen) {
    Frame frame;
    show(frame, {1280, 1024});
    open(frame, test("Algebra"));
    // A snapshot of the file's bytes shows at the end that Cancel wrote nothing.
    const std::string before = Bytes(test("Algebra"));
    // The first attempt cancels Done and the second cancels closing the frame, whose close()
    // returns false when refused.
    for (int attempt = 0; attempt < 2; ++attempt) {
        services.dialogs.yesNoCancelAnswers = {ui::Answer::Cancel};
        if (attempt == 0)
            done(frame);
        else
            EXPECT_FALSE(frame.close());
        FlushDeletes();
        ASSERT_NE(frame.questionEditor(), nullptr);
        ASSERT_NE(frame.propertiesView(), nullptr);
        EXPECT_TRUE(windowOf(frame.propertiesView())->isVisible());
        // Open stays disabled while a test is open, which shows the test was not closed behind the
        // scenes.
        EXPECT_FALSE(find<QAction>(&frame, "mnuOpen")->isEnabled());
    }
    EXPECT_EQ(frame.ended, 0);
    EXPECT_EQ(Bytes(test("Algebra")), before);
    services.dialogs.yesNoCancelAnswers = {ui::Answer::No};
}

// ---- The open test's commands ----------------------------------------------------

TEST_F(OpenTestViewsTest, TestPropertiesBringsTheClosedViewBackAndDeleteActsInTheEditor) {
    Frame frame;
    show(frame, {1280, 1024});
    // Both commands exist from the start but stay disabled until a test is open.
    QAction* properties = find<QAction>(&frame, "mnuProperties");
    QAction* remove = find<QAction>(&frame, "mnuDelete");
    EXPECT_EQ(properties->text(), "Test &Properties");
    EXPECT_EQ(remove->text(), "&Delete Question");
    EXPECT_FALSE(properties->isEnabled());
    EXPECT_FALSE(remove->isEnabled());

    open(frame, test("Algebra"));
    EXPECT_TRUE(properties->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    find<QCheckBox>(frame.propertiesView(), "chkTimeLimit")->click();
    // Saving the settings first means closing the properties view asks nothing, as checked just
    // below.
    find<QPushButton>(frame.propertiesView(), "Command1")->click();  // saved
    windowOf(frame.propertiesView())->close();
    FlushDeletes();
    EXPECT_EQ(frame.propertiesView(), nullptr);
    EXPECT_EQ(asked("yesnocancel"), 0);

    // With no test at hand, the reopened view must take its test from the question editor.
    frame.setTestAtHand(QString());  // the view comes from the editor's test
    properties->trigger();
    ASSERT_NE(frame.propertiesView(), nullptr);
    EXPECT_TRUE(windowOf(frame.propertiesView())->isVisible());
    EXPECT_EQ(frame.propertiesView()->testPath(), ui::ToPath(test("Algebra")));
    EXPECT_TRUE(find<QCheckBox>(frame.propertiesView(), "chkTimeLimit")->isChecked());
    EXPECT_EQ(find<QLineEdit>(frame.propertiesView(), "txtOwner")->text(), "Owner of Algebra");

    // Delete Question asks about the editor's shown question.
    services.dialogs.yesNoAnswers = {false};
    remove->trigger();
    // Answering false declines the deletion; the question names question 1, the one the editor
    // shows.
    EXPECT_EQ(services.dialogs.shown.back().text, "Delete question 1?");

    done(frame);
    // Done closes the test, and both commands go back to disabled.
    EXPECT_FALSE(properties->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
}

// ---- Instructions belong to their test -------------------------------------------

TEST_F(OpenTestViewsTest, ClosingTheTestClosesItsInstructionsAskingToSaveThem) {
    Frame frame;
    show(frame, {1280, 1024});
    open(frame, test("Algebra"));
    QPointer<FrmInstructions> instructions = editInstructions(frame);
    ASSERT_TRUE(instructions);
    instructions->findChild<QPlainTextEdit*>("Text1")->setPlainText("Bring a calculator.");
    services.dialogs.yesNoCancelAnswers = {ui::Answer::No};
    // No for the unsaved settings and Yes for saving the instructions; only the Yes-No question
    // about instructions is counted below.
    services.dialogs.yesNoAnswers = {true};
    done(frame);
    EXPECT_FALSE(instructions);
    EXPECT_EQ(asked("yesno"), 1);
    // The saved text ends in CR LF.
    EXPECT_EQ(Bytes(test("Algebra", ".txt")), "Bring a calculator.\r\n");
}

// An instructions editor whose text could not be saved stays open when its test
// closes; once another test is open, Properties Fill in it still reads its own test.
TEST_F(OpenTestViewsTest, PropertiesFillNeverReadsAnotherTestsHeader) {
    Frame frame;
    show(frame, {1280, 1024});
    open(frame, test("Algebra"));
    // Command1 saves Algebra's properties, so its header holds the values Properties Fill will
    // read later.
    find<QPushButton>(frame.propertiesView(), "Command1")->click();
    QPointer<FrmInstructions> algebra = editInstructions(frame);
    ASSERT_TRUE(algebra);
    algebra->findChild<QPlainTextEdit*>("Text1")->setPlainText("Algebra's own words.");
    // Making the instructions file read-only makes saving fail, so the Algebra editor has to stay
    // open after Done.
    ASSERT_TRUE(QFile::setPermissions(test("Algebra", ".txt"), QFile::ReadOwner));  // refused
    services.dialogs.yesNoCancelAnswers = {ui::Answer::No};
    services.dialogs.yesNoAnswers = {true};
    done(frame);
    ASSERT_TRUE(algebra);  // its text is still only here
    // Write access comes back so that Properties Fill can later write Algebra's instructions file.
    ASSERT_TRUE(QFile::setPermissions(test("Algebra", ".txt"), QFile::ReadOwner | QFile::WriteOwner));

    open(frame, test("Biology"));
    QCheckBox* time = find<QCheckBox>(frame.propertiesView(), "chkTimeLimit");
    time->click();
    // Biology gets a saved time limit, so any text from Biology's header would show up as "time
    // limit" in Algebra's file.
    find<QPushButton>(frame.propertiesView(), "Command1")->click();
    // Properties Fill is run in the Algebra editor while Biology is the open test.
    algebra->toolbarButtonClick(3);  // Properties Fill
    const std::string written = Bytes(test("Algebra", ".txt"));
    EXPECT_NE(written.find("Algebra\r\nCreated by : Owner of Algebra\r\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("Biology"), std::string::npos);
    EXPECT_EQ(written.find("time limit"), std::string::npos);
    // Biology's own instructions file stays empty or absent, since Bytes gives an empty string for
    // either.
    EXPECT_EQ(Bytes(test("Biology", ".txt")), "");

    // Biology's own instructions editor is another window, of Biology.
    FrmInstructions* biology = editInstructions(frame);
    ASSERT_NE(biology, nullptr);
    // Opening Biology's instructions makes a new editor instead of reusing the one still kept for
    // Algebra.
    EXPECT_NE(biology, algebra.data());
    EXPECT_EQ(biology->testPath(), ui::ToPath(test("Biology")));
    // Answers No to the settings question when the frame closes at the end with Biology still
    // open.
    services.dialogs.yesNoCancelAnswers = {ui::Answer::No};
}

// ---- The frame --------------------------------------------------------------------

TEST_F(OpenTestViewsTest, TheEtchedRuleSpansTheWindowFromTheFirstPaint) {
    Frame frame;
    frame.showNormal();
    frame.resize(1100, 700);
    QCoreApplication::processEvents();
    QWidget* rule = find(&frame, "Picture1");
    // Both lines must already match the rule's width after the first paint, without a later
    // resize.
    for (const char* line : {"Line2", "Line3"}) EXPECT_EQ(find(&frame, line)->width(), rule->width()) << line;
    EXPECT_EQ(rule->width(), frame.width());
}

}  // namespace
