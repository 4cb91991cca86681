// The print setup view and the test picker: controls and start values, the count
// list, opening the view (one at a time, in the frame or on its own), printing through
// the printer service with the hourglass, and choosing a test with OK, a double click
// or Enter.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../presenter/accessibility.h"
#include "controls.h"
#include "field_cipher.h"
#include "frm_find_test.h"
#include "frm_print_setup.h"
#include "mdi_form1.h"
#include "print_test_files.h"
#include "test_doubles.h"
#include "text_conversion.h"

using namespace quorvel;
using namespace quorvel::builder;
using quorvel::testing::Describe;
using quorvel::testing::ThreeKinds;
using quorvel::testing::WriteTest;

namespace {

// Records where a PDF would go and the mouse pointer while the job prints.
class WatchingPrinter : public ui::RecordingPrinter {
public:
    // Exercises the print setup view and its test picker through their widgets. A WatchingPrinter
    // stands in for the print service, so each job, its proposed PDF folder and the cursor at
    // print time can be checked. The fixture writes two tests into a temporary Tests folder,
    // Geo.tst from ThreeKinds and Blank.tst without questions, and installs the printer through
    // ScopedServices for the fixture's lifetime. Views are opened alone or inside an MDIForm1
    // frame. TearDown closes any leftover frmPrintSetup or frmFindTest and flushes deferred
    // deletes. FrmFindTestTest adds a picker whose testChosen paths are gathered in chosen.
    QStringList folders;
    // Holds one entry per job: true when the override cursor was the wait cursor at the moment the
    // service was called.
    std::vector<bool> hourglass;
    // Records the call and then delegates, so jobs and outcome still come from RecordingPrinter.
    ui::PrintOutcome printJob(QWidget* parent, const ui::PrintJob& job, const QString& folder) override {
        folders << folder;
        const QCursor* pointer = QApplication::overrideCursor();
        hourglass.push_back(pointer && pointer->shape() == Qt::WaitCursor);
        return RecordingPrinter::printJob(parent, job, folder);
    }
    // A fixed font list, which the view's font box shows in this order.
    QStringList fontNames() const override { return {"Courier", "Arial", "Times"}; }
};

class FrmPrintSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("Tests/Other");
        WriteTest(ui::ToPath(tests() + "/Geo.tst"), ThreeKinds(), false);
        WriteTest(ui::ToPath(tests() + "/Blank.tst"), {}, false);
    }
    // Closes leftover views by object name and runs the deletions their closing queued, so none
    // leaks into the next test.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmPrintSetup" || w->objectName() == "frmFindTest") w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString tests() const { return dir.filePath("Tests"); }
    // A missing child is reported as a failure naming it, but null is still returned to the
    // caller.
    template <typename T = QWidget>
    static T* child(QWidget* w, const char* name) {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QStringList items(QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        return texts;
    }
    static void fill(QWidget* w, const QString& test, const QString& owner, const QString& password) {
        child<QLineEdit>(w, "txtTest")->setText(test);
        child<QLineEdit>(w, "txtCreator")->setText(owner);
        child<QLineEdit>(w, "txtPassword")->setText(password);
    }
    static void click(QWidget* w, const char* name) {
        // Near the left end, where a check box or option button has its caption.
        auto* button = child<QAbstractButton>(w, name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }
    QStringList messages() const { return services.dialogs.messages(); }

    QTemporaryDir dir;
    ui::TestServices services;
    WatchingPrinter printer;
    // Only the printer slot is filled; the other slots are null. printer is declared before
    // withPrinter, so it is built first and destroyed after the registration ends.
    ui::ScopedServices withPrinter{ui::Services{nullptr, nullptr, nullptr, nullptr, nullptr, &printer}};
};

TEST_F(FrmPrintSetupTest, ShowsEveryControlWithItsStartValue) {
    FrmPrintSetup w(tests());
    w.show();
    EXPECT_EQ(w.objectName(), "frmPrintSetup");
    EXPECT_EQ(w.windowTitle(), "Print Test(s)");
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::CustomizeWindowHint));
    // Neither a minimize nor a maximize button is in the title bar.
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    // The whole view uses bold 9-point Arial.
    EXPECT_EQ(w.font().family(), "Arial");
    EXPECT_EQ(w.font().pointSize(), 9);
    EXPECT_TRUE(w.font().bold());

    const std::vector<std::pair<const char*, QString>> captions = {
        {"Command1", "&Browse"},
        {"Check1", "Print \"QUESTION #X\" for each question."},
        {"Check2", "Display the correct answer in ITALICS"},
        {"Check3", "Print the Explanation "},
        {"Option1", "Print entire test"},
        {"Option2", "Print only this # questions"},
        {"Command2", "&Print"},
        {"Command3", "&Cancel"},
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(child<QAbstractButton>(&w, name)->text(), caption) << name;
    QStringList labels;
    for (QLabel* label : w.findChildren<QLabel*>()) labels << label->text();
    // Labels are found by their text, not by their names.
    for (const char* text : {"Test to Print", "Owner", "Password", "Font", "Size",
                                "Adjust the Font properties to meet your desired printed result."})
        EXPECT_TRUE(labels.contains(text)) << text;
    EXPECT_EQ(child<QGroupBox>(&w, "Frame1")->title(), "TEST CONTENT");

    for (const char* box : {"txtTest", "txtCreator", "txtPassword"})
        EXPECT_TRUE(child<QLineEdit>(&w, box)->text().isEmpty()) << box;
    EXPECT_EQ(child<QLineEdit>(&w, "txtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(child<QCheckBox>(&w, "Check1")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&w, "Check2")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&w, "Check3")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&w, "Option1")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(&w, "Option2")->isChecked());

    // The count box starts disabled and empty. Option2 enables it, and opening with a test fills
    // it.
    auto* counts = child<QComboBox>(&w, "Combo2");
    EXPECT_TRUE(counts->isEditable());
    EXPECT_FALSE(counts->isEnabled());
    EXPECT_EQ(counts->count(), 0);
    EXPECT_TRUE(counts->currentText().isEmpty());

    // The font frame is offered below the test content.
    auto* fonts = child<QComboBox>(&w, "list1");
    EXPECT_TRUE(fonts->isEditable());
    // The font list is what fontNames returned, in order, with nothing chosen.
    EXPECT_EQ(items(fonts), (QStringList{"Courier", "Arial", "Times"}));
    EXPECT_TRUE(fonts->currentText().isEmpty());
    auto* sizes = child<QComboBox>(&w, "Combo1");
    EXPECT_TRUE(sizes->isEditable());
    // 41 entries run from 8 to 48, with 12 preset.
    ASSERT_EQ(sizes->count(), 41);
    EXPECT_EQ(sizes->itemText(0), "8");
    EXPECT_EQ(sizes->itemText(40), "48");
    EXPECT_EQ(sizes->currentText(), "12");
    auto* fontFrame = child<QGroupBox>(&w, "Frame2");
    EXPECT_TRUE(fontFrame->isVisible());
    EXPECT_TRUE(w.rect().contains(fontFrame->geometry()));
    // Frame2's top is not above Frame1's bottom.
    EXPECT_GE(fontFrame->geometry().top(), child<QGroupBox>(&w, "Frame1")->geometry().bottom());

    EXPECT_TRUE(UnnamedControls(&w).isEmpty()) << UnnamedControls(&w).join(",").toStdString();
}

TEST_F(FrmPrintSetupTest, TheCountListIsForPrintingOnlySomeQuestions) {
    FrmPrintSetup w(tests());
    w.show();
    // The click lands on the caption side, so the option button toggles. Option2 enables the count
    // list and Option1 disables it again.
    click(&w, "Option2");
    EXPECT_TRUE(child(&w, "Combo2")->isEnabled());
    click(&w, "Option1");
    EXPECT_FALSE(child(&w, "Combo2")->isEnabled());
}

TEST_F(FrmPrintSetupTest, OpeningShowsTheCurrentTestAndOffersItsQuestionNumbers) {
    MDIForm1 frame;
    frame.show();
    // showPrintSetup opens the view in the frame and returns it.
    FrmPrintSetup* w = frame.showPrintSetup();  // no test at hand yet
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(child<QLineEdit>(w, "txtTest")->text().isEmpty());
    EXPECT_EQ(child<QComboBox>(w, "Combo2")->count(), 0);

    frame.setTestAtHand(tests() + "/Geo.tst");
    child<QLineEdit>(w, "txtCreator")->setText("Ms Rivera");
    // Asking again returns the same view. txtTest is refreshed from the test at hand, while typed
    // entries are kept.
    EXPECT_EQ(frame.showPrintSetup(), w);  // one view: the open one again, entries kept
    EXPECT_EQ(child<QLineEdit>(w, "txtTest")->text(), tests() + "/Geo.tst");
    EXPECT_EQ(child<QLineEdit>(w, "txtCreator")->text(), "Ms Rivera");
    // Geo has three questions, so the numbers offered are 1 to 3, with none chosen.
    EXPECT_EQ(items(child<QComboBox>(w, "Combo2")), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(child<QComboBox>(w, "Combo2")->currentText().isEmpty());

    // A test without questions, or one that is gone, leaves the numbers as they were.
    for (const char* name : {"/Blank.tst", "/Gone.tst"}) {
        frame.setTestAtHand(tests() + name);
        frame.showPrintSetup();
        EXPECT_EQ(child<QLineEdit>(w, "txtTest")->text(), tests() + name);
        EXPECT_EQ(items(child<QComboBox>(w, "Combo2")), (QStringList{"1", "2", "3"})) << name;
    }
    // Opening with a missing test reads nothing and does not create the file.
    EXPECT_FALSE(QFile::exists(tests() + "/Gone.tst"));

    // A closed view is gone: the next opening makes a new one.
    QPointer<FrmPrintSetup> closed = w;
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    // The new view's creator box is empty, which shows it is not the old view.
    EXPECT_TRUE(frame.showPrintSetup()->findChild<QLineEdit*>("txtCreator")->text().isEmpty());
}

TEST_F(FrmPrintSetupTest, PrintSendsTheJobWithTheHourglass) {
    FrmPrintSetup w(tests());
    w.show();
    fill(&w, tests() + "/Geo.tst", "ms rivera", "SECRET");
    click(&w, "Check3");
    click(&w, "Option2");
    child<QComboBox>(&w, "Combo2")->setEditText("2");
    child<QComboBox>(&w, "list1")->setEditText("Arial");
    child<QComboBox>(&w, "Combo1")->setEditText("10");

    // Command2 is Print.
    click(&w, "Command2");
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    ASSERT_EQ(printer.jobs.size(), 1u);
    // The proposed folder is the folder of the chosen test, here Tests.
    EXPECT_EQ(printer.folders, QStringList{tests()});  // a PDF is proposed beside the test
    // The hourglass covers building the job; the print service, which may ask where
    // a PDF goes, sees the ordinary pointer.
    EXPECT_EQ(printer.hourglass, std::vector<bool>{false});
    // After the job, no override cursor remains.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(w.isVisible());

    // What the boxes chose: two questions, explanations, the body in Arial 10.
    const QStringList printed = Describe(printer.jobs.front().items);
    EXPECT_EQ(printed.filter("QUESTION #").size(), 2);
    EXPECT_EQ(printed.filter("Explanation:").size(), 2);
    EXPECT_TRUE(printed.contains("--- Arial 10 '    Paris'"));
}

TEST_F(FrmPrintSetupTest, ARefusalIsShownOnceAndAFailedPrintOnlyByTheService) {
    FrmPrintSetup w(tests());
    w.show();
    fill(&w, tests() + "/Geo.tst", "Ms Rivera", "Wrong");
    QTest::keyClick(child(&w, "txtPassword"), Qt::Key_Return);  // Enter prints
    // The wrong password is refused with one message, and no job is built.
    EXPECT_EQ(messages(), QStringList{"Incorrect Name and/or Password. Access Denied."});
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(child<QLineEdit>(&w, "txtPassword")->text(), "Wrong");  // entries kept
    click(&w, "Option2");
    auto* counts = child<QComboBox>(&w, "Combo2");
    // Typing 2 and pressing Enter in the count box's editor prints instead of adding 2 to the
    // list, which stays empty. A second refusal follows because the password is still wrong.
    QTest::keyClicks(counts->lineEdit(), "2");
    QTest::keyClick(counts->lineEdit(), Qt::Key_Return);  // prints, adds no entry
    EXPECT_EQ(messages().size(), 2);
    EXPECT_EQ(counts->count(), 0);
    EXPECT_EQ(counts->currentText(), "2");

    services.dialogs.shown.clear();
    // With a Failed outcome from the service, the view adds no message of its own and leaves
    // reporting to the service.
    printer.outcome = ui::PrintOutcome::Failed;
    child<QLineEdit>(&w, "txtPassword")->setText("Secret");
    click(&w, "Command2");
    EXPECT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FrmPrintSetupTest, BrowseChoosesATestForTheView) {
    FrmPrintSetup w(tests());
    w.show();
    click(&w, "Command1");
    // findTestForm returns the picker that Browse opened; a second Browse returns the same picker.
    FrmFindTest* find = w.findTestForm();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    click(&w, "Command1");
    EXPECT_EQ(w.findTestForm(), find);  // one picker

    auto* files = child<ui::FileListBox>(find, "File1");
    files->setCurrentItem(files->findItems("Geo.tst", Qt::MatchExactly).first());
    QPointer<FrmFindTest> picker = find;
    // OK in the picker, Command2, passes the test back and closes the picker. The view then offers
    // that test's question numbers.
    click(find, "Command2");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(picker.isNull());
    EXPECT_EQ(child<QLineEdit>(&w, "txtTest")->text(), tests() + "/Geo.tst");
    EXPECT_EQ(items(child<QComboBox>(&w, "Combo2")), (QStringList{"1", "2", "3"}));
}

TEST_F(FrmPrintSetupTest, InTheFrameBothFormsAreChildWindows) {
    auto frame = std::make_unique<MDIForm1>();
    frame->show();
    frame->setTestsFolder(tests());
    frame->setTestAtHand(tests() + "/Geo.tst");
    FrmPrintSetup* w = frame->showPrintSetup();
    click(w, "Command1");
    QStringList names;
    // Every subwindow lacks minimize and maximize buttons.
    for (QMdiSubWindow* sub : frame->area()->subWindowList()) {
        names << sub->widget()->objectName();
        EXPECT_FALSE(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
            << sub->widget()->objectName().toStdString();
    }
    // Subwindows are listed in creation order, with the picker last and active.
    EXPECT_EQ(names, (QStringList{"frmPrintSetup", "frmFindTest"}));
    EXPECT_EQ(frame->area()->activeSubWindow()->widget()->objectName(), "frmFindTest");
    // Reopening returns the same view and adds no third subwindow.
    EXPECT_EQ(frame->showPrintSetup(), w);
    EXPECT_EQ(frame->area()->subWindowList().size(), 2);
}

class FrmFindTestTest : public FrmPrintSetupTest {
protected:
    // A picker whose choices are collected.
    std::unique_ptr<FrmFindTest> picker() {
        // Each picker starts in the tests folder, and its choices collect in chosen.
        auto find = std::make_unique<FrmFindTest>(tests());
        QObject::connect(find.get(), &FrmFindTest::testChosen, [this](const QString& path) { chosen << path; });
        find->show();
        return find;
    }
    static ui::FileListBox* files(QWidget* w) { return w->findChild<ui::FileListBox*>("File1"); }
    // Selects a file by its exact name; the name must be listed for first() to have an item.
    static void select(QWidget* w, const QString& name) {
        files(w)->setCurrentItem(files(w)->findItems(name, Qt::MatchExactly).first());
    }
    QStringList chosen;
};

TEST_F(FrmFindTestTest, ShowsTheTestsOfTheTestsFolder) {
    auto find = picker();
    EXPECT_EQ(find->objectName(), "frmFindTest");
    EXPECT_EQ(find->windowTitle(), "Select Test to Print");
    EXPECT_FALSE(find->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(find->minimumSize(), find->maximumSize());
    EXPECT_EQ(child<QPushButton>(find.get(), "Command2")->text(), "&OK");
    EXPECT_EQ(child<QPushButton>(find.get(), "Command3")->text(), "&Cancel");
    EXPECT_EQ(child<ui::FolderListBox>(find.get(), "Dir1")->path(), tests());
    // The drive box shows the root of the drive that holds Tests.
    EXPECT_EQ(child<ui::DriveComboBox>(find.get(), "Drive1")->drive(), ui::DriveComboBox::driveRootOf(tests()));
    EXPECT_EQ(files(find.get())->pattern(), "*.tst");
    // Tests holds two tests and Other holds none, so changing folder empties the list.
    EXPECT_EQ(files(find.get())->count(), 2);
    child<ui::FolderListBox>(find.get(), "Dir1")->setPath(tests() + "/Other");
    EXPECT_EQ(files(find.get())->count(), 0);
    EXPECT_TRUE(UnnamedControls(find.get()).isEmpty()) << UnnamedControls(find.get()).join(",").toStdString();
}

TEST_F(FrmFindTestTest, OkNeedsASelectedTest) {
    auto find = picker();
    click(find.get(), "Command2");
    // OK with nothing selected shows a message, chooses nothing and keeps the picker open.
    EXPECT_EQ(messages(), QStringList{"No Test has been selected."});
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_TRUE(find->isVisible());

    // Blank.tst, a test without questions, can still be chosen.
    select(find.get(), "Blank.tst");
    click(find.get(), "Command2");
    EXPECT_EQ(chosen, QStringList{tests() + "/Blank.tst"});
    EXPECT_FALSE(find->isVisible());
}

TEST_F(FrmFindTestTest, ADoubleClickOrEnterIsOk) {
    auto find = picker();
    select(find.get(), "Geo.tst");
    const QRect item = files(find.get())->visualItemRect(files(find.get())->currentItem());
    // A click is followed by a double click on the same row's centre; the double click chooses the
    // test as OK would.
    QTest::mouseClick(files(find.get())->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(files(find.get())->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(chosen, QStringList{tests() + "/Geo.tst"});
    EXPECT_FALSE(find->isVisible());

    auto again = picker();
    select(again.get(), "Blank.tst");
    // Enter in the list also chooses the test, without any message.
    QTest::keyClick(files(again.get()), Qt::Key_Return);
    EXPECT_EQ(chosen.size(), 2);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FrmFindTestTest, CancelClosesWithoutChoosing) {
    auto find = picker();
    select(find.get(), "Geo.tst");
    // Command3 is Cancel.
    click(find.get(), "Command3");
    EXPECT_FALSE(find->isVisible());
    EXPECT_TRUE(chosen.isEmpty());
}

}  // namespace
