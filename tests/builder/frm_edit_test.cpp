// The open-test form: the lists, the checks of Edit, the owner and password on plain
// and encrypted tests, and what is kept after a refusal.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "../presenter/accessibility.h"
#include "controls.h"
#include "field_cipher.h"
#include "frm_edit.h"
#include "frm_test_build.h"
#include "mdi_form1.h"
#include "test_access.h"
#include "test_doubles.h"
#include "test_record.h"
#include "text_conversion.h"
#include "work_folder.h"

using namespace quorvel;
using namespace quorvel::builder;

namespace {

// The refusal text for every owner or password mismatch, for a test with no header, and for boxes
// filled only with spaces; it is compared exactly, so any change to the form's wording must be
// made here too.
const QString kDenied = "Incorrect Name and/or Password. Access Denied.";

// Each test gets a Tests folder holding a plain, an enciphered and an empty .tst file plus an
// empty Other subfolder, and the fixture records what the form signals and which messages it
// shows.
class FrmEditTest : public BuilderWorkFolderTest {
protected:
    void SetUp() override {
        BuilderWorkFolderTest::SetUp();
        // Other stays empty, so switching the folder list to it proves the file list is refilled
        // rather than added to.
        QDir(dir.path()).mkpath("Tests/Other");
        writeTest("Plain.tst", false);
        writeTest("Secret.tst", true);
        // Opening for writing creates a zero-byte file with no header; the case-blind test checks
        // at its end that a refused edit left it at zero bytes.
        QFile empty(tests() + "/Empty.tst");
        // A fatal failure in SetUp stops the test body from running, so no test runs against a
        // half-made folder.
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }

    QString tests() const { return dir.filePath("Tests"); }
    // A test owned by "Ms Rivera" with the password "Secret", enciphered or plain.
    void writeTest(const QString& name, bool encrypted) {
        // Starts from a fresh header with empty values; only the owner and password pass through
        // EncryptField, whose flag follows encrypted, while Options is set directly to a different
        // string for each kind.
        TestRecord header = NewTestHeader("", "");
        const auto shift = [] { return 0.3; };
        SetField(header::Owner(header), EncryptField("Ms Rivera", encrypted, shift));
        SetField(header::Password(header), EncryptField("Secret", encrypted, shift));
        SetField(header.Options, encrypted ? "00000000010" : "00000000000");
        // CreateTestFile takes a native path, hence the conversion of the Qt string.
        ASSERT_TRUE(CreateTestFile(ui::ToPath(tests() + "/" + name), header));
    }
    // File1 is found by object name, so renaming the control in the form breaks every helper that
    // uses this.
    static ui::FileListBox* files(QWidget* w) { return w->findChild<ui::FileListBox*>("File1"); }
    static void select(QWidget* w, const QString& name) {
        // Exactly one exact match is required, so a missing file fails here instead of letting
        // Edit run with nothing selected.
        const auto items = files(w)->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        files(w)->setCurrentItem(items.first());
    }
    static void type(QWidget* w, const QString& owner, const QString& password) {
        // Both boxes are cleared first because keyClicks types after any text already there; a
        // reused form would otherwise join the old and new owner.
        for (auto* box : {w->findChild<QLineEdit*>("txtCreator"), w->findChild<QLineEdit*>("txtPassword")})
            box->clear();
        // Typing through key events, not setText, drives the boxes the way a user does.
        QTest::keyClicks(w->findChild<QLineEdit*>("txtCreator"), owner);
        QTest::keyClicks(w->findChild<QLineEdit*>("txtPassword"), password);
    }
    static void edit(QWidget* w) {
        // A real mouse click, so the button's own click handling starts the check.
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    }
    // A shown form whose choices are kept in chosenFolder, chosenTest and opened.
    std::unique_ptr<FrmEdit> shownForm() {
        auto form = std::make_unique<FrmEdit>(tests());
        // The lambdas capture this, so the form must not outlive the fixture; each test keeps the
        // returned form in a unique_ptr inside the test body.
        QObject::connect(form.get(), &FrmEdit::folderChosen, [this](const QString& f) { chosenFolder = f; });
        QObject::connect(form.get(), &FrmEdit::testChosen, [this](const QString& t) { chosenTest = t; });
        QObject::connect(form.get(), &FrmEdit::testOpened,
                         [this](const QString& t, bool encrypted) { opened = {t, encrypted}; });
        // Shown so that isVisible can tell afterwards whether Edit closed the form.
        form->show();
        return form;
    }
    // The text of every message box the test services recorded, in order; loops clear
    // services.dialogs.shown between cases.
    QStringList messages() const { return services.dialogs.messages(); }

    ui::TestServices services;
    QString chosenFolder, chosenTest;
    // Stays nullopt unless testOpened fired; loops reset it before each case.
    std::optional<std::pair<QString, bool>> opened;  // the test opened, and whether enciphered
};

TEST_F(FrmEditTest, ShowsEveryControlAndStartsAtTheTestsFolder) {
    FrmEdit w(tests());
    EXPECT_EQ(w.objectName(), "frmEdit");
    EXPECT_EQ(w.windowTitle(), "Edit an existing text");
    const std::vector<std::pair<const char*, const char*>> labels = {
        {"Label4_0", "Select the test you want to edit (you are required to enter the "
                     "appropriate password for the test you want to access)."},
        {"Label5", "Owner"},
        {"Label6", "Password"}};
    for (const auto& [name, text] : labels) {
        ASSERT_NE(w.findChild<QLabel*>(name), nullptr) << name;
        EXPECT_EQ(w.findChild<QLabel*>(name)->text(), text);
    }
    EXPECT_EQ(w.findChild<QPushButton*>("cm2")->text(), "&Cancel");
    EXPECT_EQ(w.findChild<QPushButton*>("Command1")->text(), "&Edit");
    EXPECT_TRUE(w.findChild<QPushButton*>("Command1")->isDefault());
    EXPECT_EQ(w.findChild<QLineEdit*>("txtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.findChild<QLineEdit*>("txtCreator")->echoMode(), QLineEdit::Normal);
    // Equal minimum and maximum sizes mean the form cannot be resized.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    // The joined list of unnamed controls is printed on failure to name the offenders.
    EXPECT_TRUE(UnnamedControls(&w).isEmpty()) << UnnamedControls(&w).join(",").toStdString();

    EXPECT_EQ(w.findChild<ui::FolderListBox*>("Dir1")->path(), tests());
    EXPECT_EQ(w.findChild<ui::DriveComboBox*>("Drive1")->drive(), ui::DriveComboBox::driveRootOf(tests()));
    EXPECT_EQ(files(&w)->pattern(), "*.tst");
    EXPECT_EQ(files(&w)->path(), tests());
    // Three files: Plain, Secret and Empty.
    EXPECT_EQ(files(&w)->count(), 3);
    // Nothing is selected at the start, which the "Select a Test" case relies on.
    EXPECT_TRUE(files(&w)->selectedFileName().isEmpty());
}

TEST_F(FrmEditTest, AnotherFolderRefillsTheFileList) {
    FrmEdit w(tests());
    // Moving the folder list alone must move the file list with it.
    w.findChild<ui::FolderListBox*>("Dir1")->setPath(tests() + "/Other");
    EXPECT_EQ(files(&w)->path(), tests() + "/Other");
    EXPECT_EQ(files(&w)->count(), 0);
    // Called directly because no such drive exists to pick in the combo.
    w.driveChosen(dir.filePath("no-such-drive"));  // ignored: the lists stay
    EXPECT_EQ(files(&w)->path(), tests() + "/Other");
}

TEST_F(FrmEditTest, AMissingTestsFolderLeavesTheListsEmpty) {
    // Gone is never created, so the form starts on a missing path and its file list must stay
    // empty.
    FrmEdit w(dir.filePath("Gone"));
    EXPECT_EQ(files(&w)->count(), 0);
}

TEST_F(FrmEditTest, EditWithoutASelectedTestAsksForOneAndKeepsTheFolder) {
    auto w = shownForm();
    type(w.get(), "Ms Rivera", "Secret");
    edit(w.get());
    EXPECT_EQ(messages(), QStringList{"Select a Test to edit."});
    // The folder and test signals fire even when Edit refuses; with no selection the test path is
    // the folder with a trailing slash and no name.
    EXPECT_EQ(chosenFolder, tests());
    EXPECT_EQ(chosenTest, tests() + "/");
    EXPECT_FALSE(opened);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FrmEditTest, BothBoxesAreRequiredButSpacesFillThem) {
    // Each case holds owner, password and the one expected message: an empty box is refused before
    // the file is read, while a single space counts as filled, reaches the header check and is
    // refused as a mismatch.
    const std::vector<std::array<QString, 3>> cases = {
        {"", "Secret", "Both name AND password are required."},
        {"Ms Rivera", "", "Both name AND password are required."},
        {" ", " ", kDenied},
    };
    for (const auto& c : cases) {
        auto w = shownForm();
        select(w.get(), "Plain.tst");
        type(w.get(), c[0], c[1]);
        // Cleared so each case sees only its own message.
        services.dialogs.shown.clear();
        edit(w.get());
        EXPECT_EQ(messages(), QStringList{c[2]}) << c[0].toStdString() << "|" << c[1].toStdString();
        EXPECT_TRUE(w->isVisible());
    }
}

TEST_F(FrmEditTest, OwnerAndPasswordAreCheckedBlindToCase) {
    // granted says whether Edit should open the test; encrypted is the flag testOpened should
    // report for it.
    struct Case { QString test, owner, password; bool granted; bool encrypted; };
    // Case is ignored but spaces are not, so a trailing space in either box is refused; Empty.tst
    // has no header and is refused even with the right owner and password.
    const std::vector<Case> cases = {
        {"Plain.tst", "Ms Rivera", "Secret", true, false},
        {"Plain.tst", "MS RIVERA", "secret", true, false},
        {"Secret.tst", "ms rivera", "SECRET", true, true},
        {"Secret.tst", "Ms Rivera ", "Secret", false, true},  // a typed trailing space
        {"Plain.tst", "Ms Rivera", "Secret ", false, false},
        {"Secret.tst", "Ms Rivera", "Wrong", false, true},
        {"Empty.tst", "Ms Rivera", "Secret", false, false},  // no header at all
    };
    for (const Case& c : cases) {
        // Reset so a grant left from an earlier case cannot satisfy this one.
        opened.reset();
        auto w = shownForm();
        select(w.get(), c.test);
        type(w.get(), c.owner, c.password);
        services.dialogs.shown.clear();
        edit(w.get());
        const std::string what = (c.test + "|" + c.owner + "|" + c.password).toStdString();
        // A grant shows no message and closes the form; a refusal shows kDenied once and leaves
        // the form up.
        EXPECT_EQ(messages(), c.granted ? QStringList{} : QStringList{kDenied}) << what;
        EXPECT_EQ(w->isVisible(), !c.granted) << what;
        if (c.granted) {
            ASSERT_TRUE(opened) << what;
            EXPECT_EQ(opened->first, tests() + "/" + c.test) << what;
            EXPECT_EQ(opened->second, c.encrypted) << what;  // as the test's own header says
        } else {
            EXPECT_FALSE(opened) << what;
        }
        // The test and folder signals fire whether access is granted or not.
        EXPECT_EQ(chosenTest, tests() + "/" + c.test);
        EXPECT_EQ(chosenFolder, tests());
        if (!c.granted) {
            EXPECT_EQ(w->findChild<QLineEdit*>("txtCreator")->text(), c.owner);  // kept as typed
            EXPECT_EQ(w->findChild<QLineEdit*>("txtPassword")->text(), c.password);
        }
    }
    // Refusing the header-less file must not write a header into it.
    EXPECT_EQ(QFile(tests() + "/Empty.tst").size(), 0);
}

TEST_F(FrmEditTest, ATestDeletedAfterTheListWasFilledIsReportedNotCreated) {
    auto w = shownForm();
    select(w.get(), "Plain.tst");
    type(w.get(), "Ms Rivera", "Secret");
    // Removed after the list was filled, so the list still offers the file while Edit cannot open
    // it.
    ASSERT_TRUE(QFile::remove(tests() + "/Plain.tst"));
    edit(w.get());
    // The message gives the full path on a second line.
    EXPECT_EQ(messages(), QStringList{"This test could not be opened.\n" + tests() + "/Plain.tst"});
    // The failed open must not create the file anew.
    EXPECT_FALSE(QFile::exists(tests() + "/Plain.tst"));
    EXPECT_FALSE(opened);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FrmEditTest, EnterPressesEditAndCancelCloses) {
    auto w = shownForm();
    select(w.get(), "Plain.tst");
    type(w.get(), "Ms Rivera", "Wrong");
    // Return in the password box presses the default Edit button; the password is wrong, so one
    // denial.
    QTest::keyClick(w->findChild<QLineEdit*>("txtPassword"), Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList{kDenied});
    // Enter in the file list also presses Edit, giving a second denial.
    QTest::keyClick(files(w.get()), Qt::Key_Enter);
    EXPECT_EQ(messages().size(), 2);
    // Return on the focused Cancel presses Cancel rather than the default button, so the form
    // hides and no third message appears.
    QTest::keyClick(w->findChild<QPushButton*>("cm2"), Qt::Key_Return);  // the focused button
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(messages().size(), 2);
}

TEST_F(FrmEditTest, InTheFrameASuccessfulCheckOpensTheTestViews) {
    auto frame = std::make_unique<MDIForm1>();
    frame->show();
    frame->setTestsFolder(tests());
    // openExistingTest makes the FrmEdit a child of the frame, so it is found by type.
    frame->openExistingTest();
    auto* w = frame->findChild<FrmEdit*>();
    ASSERT_NE(w, nullptr);
    select(w, "Secret.tst");
    type(w, "Ms Rivera", "Secret");
    edit(w);
    // Closing the edit form queues its deletion; running it lets the list below show that frmEdit
    // is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    QStringList names;
    // Sub-windows whose widget has already been deleted are skipped.
    for (QMdiSubWindow* sub : frame->area()->subWindowList())
        if (sub->widget()) names << sub->widget()->objectName();
    EXPECT_TRUE(names.contains("frmTestBuild")) << names.join(",").toStdString();
    EXPECT_TRUE(names.contains("frmProperties"));
    EXPECT_FALSE(names.contains("frmEdit"));
    // The frame and its question editor both hold the chosen test, as a native path.
    EXPECT_EQ(frame->testAtHand(), ui::ToPath(tests() + "/Secret.tst"));
    EXPECT_EQ(frame->questionEditor()->testPath(), ui::ToPath(tests() + "/Secret.tst"));
}

TEST_F(FrmEditTest, ATestGivenToTheProgramIsChosenAndItsOwnerAskedFor) {
    auto frame = std::make_unique<MDIForm1>();
    frame->show();
    frame->setTestsFolder(tests());
    QDir(dir.path()).mkpath("Elsewhere");
    // A copy outside the tests folder shows the form follows the given file's folder, not the
    // configured one.
    ASSERT_TRUE(QFile::copy(tests() + "/Secret.tst", dir.filePath("Elsewhere/Secret.tst")));
    frame->openTestFile(dir.filePath("Elsewhere/Secret.tst"));
    auto* w = frame->findChild<FrmEdit*>("frmEdit");
    ASSERT_NE(w, nullptr);
    // The form starts in the given file's folder with that file selected and the cursor in the
    // owner box, so only owner and password are left to type.
    EXPECT_EQ(files(w)->path(), dir.filePath("Elsewhere"));
    EXPECT_EQ(files(w)->selectedFileName(), "Secret.tst");
    EXPECT_EQ(w->focusWidget(), w->findChild<QLineEdit*>("txtCreator"));
    type(w, "Ms Rivera", "Secret");
    edit(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    // The test at hand is the copy, not the file in the tests folder.
    EXPECT_EQ(frame->testAtHand(), ui::ToPath(dir.filePath("Elsewhere/Secret.tst")));

    // While a test is edited, another one given to the program waits.
    frame->openTestFile(tests() + "/Plain.tst");
    // No second FrmEdit appears while a test is being edited.
    EXPECT_EQ(frame->findChild<FrmEdit*>("frmEdit"), nullptr);
}

}  // namespace
