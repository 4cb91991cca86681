// The new-test form and its folder picker: controls, limits, the folder choice and
// creating a test, alone and inside the builder's frame.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include <array>
#include <memory>
#include <utility>

#include "../presenter/accessibility.h"
#include "controls.h"
#include "field_cipher.h"
#include "frm_dir_box.h"
#include "frm_new_test.h"
#include "mdi_form1.h"
#include "test_access.h"
#include "test_doubles.h"
#include "test_record.h"
#include "text_conversion.h"
#include "work_folder.h"

using namespace quorvel;
using namespace quorvel::builder;

namespace {

// Drives the new-test form through its widgets as a user would and checks what it shows, writes
// and emits. The FrmNewTestTest fixture builds a shown form and records its folderChosen,
// testChosen and testOpened signals in chosenFolder, chosenTest and opened, so each test can check
// the outcome after Next. Messages come from the fake dialog service held in services. The picker
// tests open FrmDirBox through Browse and read the location box back. FrmNewTestInFrameTest
// repeats creation inside an MDIForm1 and checks which child windows remain. kAllFields and
// kIllegal are the exact message texts the form is expected to show.
const QString kAllFields = "All fields need to be filled in\nbefore you can create a test file.";
const QString kIllegal =
    "You have entered characters in the Test Name\n"
    "field that are not legal characters for filenames.\n"
    "\n"
    "Please enter legal characters and try again.";

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// as empty instead of stopping the test.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FrmNewTestTest : public BuilderWorkFolderTest {
protected:
    void SetUp() override {
        BuilderWorkFolderTest::SetUp();
        // Tests/Chosen gives the picker tests a second folder to choose and the illegal-name test
        // a folder whose emptiness can be checked; mkpath also creates Tests itself.
        QDir(dir.path()).mkpath("Tests/Chosen");
    }

    QString tests() const { return dir.filePath("Tests"); }
    static QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name); }
    static QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
    // Each box is cleared before typing, so it ends with exactly the given text. keyClicks goes
    // through the boxes' length limits and key handlers, which setText would bypass.
    static void fill(QWidget* w, const QString& name, const QString& owner = "Ms Rivera",
                     const QString& password = "secret") {
        const std::pair<const char*, QString> fields[] = {
            {"Text1", name}, {"Text2", owner}, {"Text3", password}};
        for (const auto& [field, text] : fields) {
            box(w, field)->clear();
            QTest::keyClicks(box(w, field), text);
        }
    }
    // Next is clicked with the mouse, so the form's click handling runs as it would for a user.
    static void next(QWidget* w) { QTest::mouseClick(button(w, "Command1"), Qt::LeftButton); }
    QStringList messages() const { return services.dialogs.messages(); }
    // Top-level forms are shown, so that closing them can be seen.
    // Its choices are kept in chosenFolder, chosenTest and opened.
    std::unique_ptr<FrmNewTest> shownForm() {
        auto form = std::make_unique<FrmNewTest>(tests());
        QObject::connect(form.get(), &FrmNewTest::folderChosen, [this](const QString& f) { chosenFolder = f; });
        QObject::connect(form.get(), &FrmNewTest::testChosen, [this](const QString& t) { chosenTest = t; });
        // opened keeps the test the form reports as created, with its encryption flag, and stays
        // empty unless a test was actually created.
        QObject::connect(form.get(), &FrmNewTest::testOpened,
                         [this](const QString& t, bool encrypted) { opened = {t, encrypted}; });
        form->show();
        return form;
    }

    ui::TestServices services;
    QString chosenFolder, chosenTest;
    std::optional<std::pair<QString, bool>> opened;  // the test created, and whether enciphered
};

TEST_F(FrmNewTestTest, ShowsEveryControlWithItsCaptionAndLimits) {
    FrmNewTest w(tests());
    EXPECT_EQ(w.objectName(), "frmNewTest");
    EXPECT_EQ(w.windowTitle(), "Create a New Test");
    const std::vector<std::pair<const char*, const char*>> labels = {
        {"Label4", "You are about to create a new test. First, fill out the following fields, "
                   "then click the [Next] button. To cancel, click the [Cancel] button"},
        {"Label5", "Location of Test (path/directory)"},
        {"Label1", "Name of Test"},
        {"Label2", "Your Name"},
        {"Label3", "Password"}};
    for (const auto& [name, text] : labels) {
        ASSERT_NE(w.findChild<QLabel*>(name), nullptr) << name;
        EXPECT_EQ(w.findChild<QLabel*>(name)->text(), text);
    }
    const std::vector<std::pair<const char*, const char*>> buttons = {
        {"Command3", "&Browse"}, {"Command2", "&Cancel"}, {"Command1", "&Next"}};
    for (const auto& [name, text] : buttons) EXPECT_EQ(button(&w, name)->text(), text);
    // Next being the default button is what lets Enter in a text box press it, as
    // EnterPressesTheFocusedOrTheDefaultButton checks.
    EXPECT_TRUE(button(&w, "Command1")->isDefault());

    EXPECT_EQ(box(&w, "Text4")->text(), tests());  // the form starts at TestsFolder
    EXPECT_TRUE(box(&w, "Text4")->isReadOnly());
    for (const char* name : {"Text1", "Text2", "Text3"}) EXPECT_TRUE(box(&w, name)->text().isEmpty());
    // Equal minimum and maximum sizes keep the form from being resized.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    // UnnamedControls lists the controls that lack an accessible name; on failure the joined list
    // shows which ones.
    EXPECT_TRUE(UnnamedControls(&w).isEmpty()) << UnnamedControls(&w).join(",").toStdString();
}

TEST_F(FrmNewTestTest, ThePasswordTakesTenCharactersAndTheOwner197) {
    FrmNewTest w(tests());
    // Eleven characters are typed and the box keeps the first ten, so the capital K is dropped.
    QTest::keyClicks(box(&w, "Text3"), "abcdefghijK");
    EXPECT_EQ(box(&w, "Text3")->text(), "abcdefghij");
    // 198 characters are typed and 197 kept.
    QTest::keyClicks(box(&w, "Text2"), QString(198, 'o'));
    EXPECT_EQ(box(&w, "Text2")->text(), QString(197, 'o'));
}

TEST_F(FrmNewTestTest, TheCaptionFollowsTheNameOnEachKeyRelease) {
    FrmNewTest w(tests());
    QTest::keyClicks(box(&w, "Text1"), "Alg");
    EXPECT_EQ(w.windowTitle(), "Create a New Test : Alg");
    box(&w, "Text1")->setText("Algebra");  // no key yet: the caption waits
    EXPECT_EQ(w.windowTitle(), "Create a New Test : Alg");
    // Releasing Shift types nothing but is still a key release, so the title catches up with the
    // text set above.
    QTest::keyRelease(box(&w, "Text1"), Qt::Key_Shift);
    EXPECT_EQ(w.windowTitle(), "Create a New Test : Algebra");
}

TEST_F(FrmNewTestTest, AMissingFieldIsRefusedAndTheFormStays) {
    // Each case lacks exactly one field. A name or owner of blanks counts as missing, and so does
    // an empty password.
    const std::vector<std::array<QString, 3>> cases = {
        {"", "Ms Rivera", "pw"}, {"    ", "Ms Rivera", "pw"}, {"Algebra", "", "pw"},
        {"Algebra", "  ", "pw"}, {"Algebra", "Ms Rivera", ""}};
    for (const auto& c : cases) {
        auto w = shownForm();
        fill(w.get(), c[0], c[1], c[2]);
        // The dialog record is cleared after filling, so only the message from this Next is
        // compared; each case gets a new form but shares the record.
        services.dialogs.shown.clear();
        next(w.get());
        EXPECT_EQ(messages(), QStringList{kAllFields}) << c[0].toStdString() << "|" << c[1].toStdString();
        EXPECT_TRUE(w->isVisible());
    }
    // After all five refusals no .tst file exists, no test was chosen and nothing was opened.
    EXPECT_TRUE(QDir(tests()).entryList({"*.tst"}, QDir::Files).isEmpty());
    EXPECT_TRUE(chosenTest.isEmpty());
    EXPECT_FALSE(opened);
}

TEST_F(FrmNewTestTest, NextCreatesTheTestAndClosesTheForm) {
    auto w = shownForm();
    fill(w.get(), "Algebra  ", "Ms Rivera", "secret");
    next(w.get());
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    const QString path = tests() + "/Algebra.tst";  // trailing spaces removed
    // 2514 is the size of a freshly created test file. Record 1, read next, is the header holding
    // the owner and password.
    EXPECT_EQ(FileBytes(path).size(), 2514);
    TestRecord header{};
    ASSERT_TRUE(ReadTestRecord(ui::ToPath(path), 1, &header));
    EXPECT_EQ(TrimRight(FieldText(header::Owner(header))), "Ms Rivera");
    EXPECT_EQ(TrimRight(FieldText(header::Password(header))), "secret");
    // The location was left untouched, so the chosen folder is the starting tests folder and the
    // chosen test is the new file's path.
    EXPECT_EQ(chosenFolder, tests());
    EXPECT_EQ(chosenTest, path);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->first, path);
    EXPECT_FALSE(opened->second);  // a new test is plain
    // The info file: version, last-modified line and the test's own entry.
    const QByteArray info = FileBytes(tests() + "/Algebra.ini");
    // Three 100-byte records make 300 bytes, so the test's own entry starts at byte 200 and names
    // the file with a leading $.
    EXPECT_EQ(info.size(), 300);
    EXPECT_TRUE(info.mid(200).startsWith("$Algebra.tst"));
    // Success closes the form.
    EXPECT_FALSE(w->isVisible());
}

TEST_F(FrmNewTestTest, ATakenNameShowsTheSevenLinesClosesAndLeavesTheFile) {
    // A file already at the target path makes the name taken.
    QFile existing(tests() + "/Algebra.tst");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old test");
    existing.close();
    auto w = shownForm();
    fill(w.get(), "Algebra");
    next(w.get());
    EXPECT_EQ(messages(), QStringList{QString(kTestNameTaken)});
    // The taken-name message is compared whole and also counted: six line breaks separate its
    // seven lines.
    EXPECT_EQ(messages().value(0).count('\n'), 6);
    // Unlike a missing field, a taken name closes the form.
    EXPECT_FALSE(w->isVisible());
    // The existing file keeps its bytes, and no info file is written for it.
    EXPECT_EQ(FileBytes(tests() + "/Algebra.tst"), "old test");
    EXPECT_FALSE(QFile::exists(tests() + "/Algebra.ini"));
}

TEST_F(FrmNewTestTest, AnIllegalNameIsRefusedTheFormStaysAndTheNewPathsAreKept) {
    // Each name holds a slash or a backslash, or consists only of dots.
    for (const QString name : {"../Escape", "a/b", "a\\b", "..", "."}) {
        auto w = shownForm();
        // The location is set as the picker would set it, so the refusal is checked against a
        // folder other than the start.
        w->setLocation(tests() + "/Chosen");
        fill(w.get(), name);
        services.dialogs.shown.clear();
        next(w.get());
        EXPECT_EQ(messages(), QStringList{kIllegal}) << name.toStdString();
        EXPECT_TRUE(w->isVisible());
        // Although the name is refused, the form has already emitted the folder and a test path
        // built from the raw name; only opened stays empty.
        EXPECT_EQ(chosenFolder, tests() + "/Chosen");
        EXPECT_EQ(chosenTest, tests() + "/Chosen/" + name + ".tst");
        EXPECT_FALSE(opened);
    }
    // Nothing escaped to the parent through ../Escape, and Chosen holds no files, hidden ones
    // included.
    EXPECT_FALSE(QFile::exists(tests() + "/Escape.tst"));
    EXPECT_TRUE(QDir(tests() + "/Chosen").entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(FrmNewTestTest, AHeaderThatCannotBeWrittenIsReportedAndTheFormStays) {
    // On Linux, /dev/full can be opened but every write to it fails for lack of space, so the
    // header write fails after the file is opened.
    ASSERT_TRUE(QFile::link("/dev/full", tests() + "/Full.tst"));
    auto w = shownForm();
    fill(w.get(), "Full");
    next(w.get());
    ASSERT_EQ(messages().size(), 1);
    // Only the start of the message is fixed: a line saying the test could not be created, then
    // the path. Any further text is not checked.
    EXPECT_TRUE(messages()[0].startsWith("The test could not be created.\n" + tests() + "/Full.tst\n"))
        << messages()[0].toStdString();
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FrmNewTestTest, EnterPressesTheFocusedOrTheDefaultButton) {
    auto w = shownForm();
    QTest::keyClick(box(w.get(), "Text3"), Qt::Key_Return);  // Next, with nothing filled
    EXPECT_EQ(messages(), QStringList{kAllFields});
    fill(w.get(), "Algebra");
    QTest::keyClick(button(w.get(), "Command2"), Qt::Key_Return);  // Cancel has the focus
    // Enter sent to Cancel presses Cancel, not the default Next, so the form closes and no file is
    // made even though the fields are filled.
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(QFile::exists(tests() + "/Algebra.tst"));
}

// ---- The folder picker -------------------------------------------------------------

TEST_F(FrmNewTestTest, BrowseOpensThePickerAtTheCurrentFolderAndOkFillsTheLocation) {
    auto w = shownForm();
    button(w.get(), "Command3")->click();
    // QPointer clears itself when the picker is deleted, which is how its closing is detected at
    // the end.
    QPointer<FrmDirBox> picker = w->folderPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(picker->isWindow());
    EXPECT_EQ(picker->windowTitle(), "Select Path");
    // The picker's left edge is at or past the form's right edge.
    EXPECT_GE(picker->x(), w->x() + w->width());  // beside the form
    EXPECT_EQ(picker->minimumSize(), picker->maximumSize());
    EXPECT_TRUE(button(picker, "Command1")->isDefault());
    EXPECT_EQ(button(picker, "Command1")->text(), "&OK");
    EXPECT_EQ(button(picker, "Command2")->text(), "&Cancel");
    EXPECT_TRUE(UnnamedControls(picker).isEmpty());
    auto* folders = picker->findChild<ui::FolderListBox*>("Dir1");
    // The folder list starts at the process's current folder, not at the form's location.
    EXPECT_EQ(folders->path(), QDir::currentPath());
    EXPECT_NE(picker->findChild<ui::DriveComboBox*>("Drive1"), nullptr);

    button(w.get(), "Command3")->click();  // a second Browse brings back the same picker
    EXPECT_EQ(w->folderPicker(), picker);

    // setPath reports whether the folder could be listed; asserting it guards the steps that
    // follow.
    ASSERT_TRUE(folders->setPath(tests() + "/Chosen"));
    QTest::keyClick(folders, Qt::Key_Return);  // Enter in the list enters a folder, not OK
    EXPECT_TRUE(picker->isVisible());
    // Enter may have entered a folder, so the path is set back to Chosen before OK.
    folders->setPath(tests() + "/Chosen");
    button(picker, "Command1")->click();
    EXPECT_EQ(box(w.get(), "Text4")->text(), tests() + "/Chosen");
    // Closing only queues the picker's deletion; flushing deferred deletes carries it out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(picker.isNull());  // closed
}

// One click on a folder selects it, and OK takes the selected folder, not the one
// listed around it.
TEST_F(FrmNewTestTest, OkTakesTheFolderSelectedWithOneClick) {
    auto w = shownForm();
    button(w.get(), "Command3")->click();
    FrmDirBox* picker = w->folderPicker();
    auto* folders = picker->findChild<ui::FolderListBox*>("Dir1");
    ASSERT_TRUE(folders->setPath(tests()));
    const auto rows = folders->findItems("Chosen", Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    // Clicking the centre of the row's rectangle in the viewport selects the row as a mouse would.
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, folders->visualItemRect(rows.first()).center());
    EXPECT_EQ(folders->path(), tests());  // one click does not enter it
    button(picker, "Command1")->click();
    // OK takes the selected row, so the location becomes Chosen even though the list still shows
    // Tests.
    EXPECT_EQ(box(w.get(), "Text4")->text(), tests() + "/Chosen");
}

TEST_F(FrmNewTestTest, CancelInThePickerLeavesTheLocation) {
    auto w = shownForm();
    button(w.get(), "Command3")->click();
    FrmDirBox* picker = w->folderPicker();
    picker->findChild<ui::FolderListBox*>("Dir1")->setPath(tests() + "/Chosen");
    button(picker, "Command2")->click();
    // Cancel leaves the location at its start even though the list was moved.
    EXPECT_EQ(box(w.get(), "Text4")->text(), tests());
}

TEST_F(FrmNewTestTest, ADriveThatCannotBeListedLeavesTheFolderList) {
    auto w = shownForm();
    button(w.get(), "Command3")->click();
    FrmDirBox* picker = w->folderPicker();
    auto* folders = picker->findChild<ui::FolderListBox*>("Dir1");
    // A drive path that does not exist leaves the list in its folder.
    picker->driveChosen(dir.filePath("no-such-drive"));
    EXPECT_EQ(folders->path(), QDir::currentPath());
    // The drive that holds the current folder comes back to that folder.
    folders->setPath(tests());
    // Choosing the root of the current folder's drive brings the list back to the current folder,
    // not to the root or to Tests.
    picker->driveChosen(ui::DriveComboBox::driveRootOf(QDir::currentPath()));
    EXPECT_EQ(folders->path(), QDir::currentPath());
    // For this folder, which does not exist, CurrentFolderOfDrive returns the path it was given.
    EXPECT_EQ(CurrentFolderOfDrive(dir.filePath("elsewhere")), dir.filePath("elsewhere"));
}

TEST_F(FrmNewTestTest, OkAfterTheFormClosedOnlyClosesThePicker) {
    auto w = shownForm();
    // The picker is built apart from any form and wired to the form's setLocation. Destroying the
    // form next also removes that connection, as Qt does when a receiver is deleted.
    auto* picker = new FrmDirBox;
    QObject::connect(picker, &FrmDirBox::folderChosen, w.get(), &FrmNewTest::setLocation);
    w.reset();
    // With WA_DeleteOnClose, accepting deletes the picker. The guard shows it is gone, and that OK
    // ran without a form to reach.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<FrmDirBox> guard = picker;
    picker->accept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// ---- Inside the builder's frame ----------------------------------------------------

class FrmNewTestInFrameTest : public FrmNewTestTest {
protected:
    void SetUp() override {
        FrmNewTestTest::SetUp();
        frame = std::make_unique<MDIForm1>();  // start-up paths from the working folder
        frame->show();
    }
    // The frame and its child windows are destroyed before the base class tears down.
    void TearDown() override {
        frame.reset();
        FrmNewTestTest::TearDown();
    }
    // Collects the object names of the widgets in the frame's MDI subwindows, skipping any
    // subwindow without a widget.
    QStringList childNames() const {
        QStringList names;
        for (QMdiSubWindow* sub : frame->area()->subWindowList())
            if (sub->widget()) names << sub->widget()->objectName();
        return names;
    }
    std::unique_ptr<MDIForm1> frame;
};

TEST_F(FrmNewTestInFrameTest, BrowseAndCreateOpenTheTestViewsInTheFrame) {
    // createNewTest opens the form as a frame child, so it is found among the frame's descendants.
    frame->createNewTest();
    auto* w = frame->findChild<FrmNewTest*>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(box(w, "Text4")->text(), tests());

    button(w, "Command3")->click();
    // Inside the frame, Browse opens the picker as another subwindow.
    EXPECT_TRUE(childNames().contains("frmDirBox"));
    FrmDirBox* picker = w->folderPicker();
    picker->findChild<ui::FolderListBox*>("Dir1")->setPath(tests() + "/Chosen");
    button(picker, "Command1")->click();
    EXPECT_EQ(box(w, "Text4")->text(), tests() + "/Chosen");

    fill(w, "Geometry");
    next(w);
    // Flushing deferred deletes lets the closed form and picker leave the subwindow list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    EXPECT_TRUE(QFile::exists(tests() + "/Chosen/Geometry.tst"));
    // Creating a test in Chosen makes that folder the frame's tests folder and the new file its
    // test at hand.
    EXPECT_EQ(frame->paths().TestsFolder, ui::ToPath(tests() + "/Chosen"));
    EXPECT_EQ(frame->testAtHand(), ui::ToPath(tests() + "/Chosen/Geometry.tst"));
    const QStringList names = childNames();
    // The new test's build and properties views are open in the frame, and the form and picker are
    // gone.
    EXPECT_TRUE(names.contains("frmTestBuild")) << names.join(",").toStdString();
    EXPECT_TRUE(names.contains("frmProperties"));
    EXPECT_FALSE(names.contains("frmNewTest"));
    EXPECT_FALSE(names.contains("frmDirBox"));
}

}  // namespace
