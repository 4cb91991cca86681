// The presenter's main window: start-up, the test list and logo preview, the tests
// folder, the Begin checks and the test it opens for the test window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "controls.h"
#include "frm_main.h"
#include "frm_take_test.h"
#include "open_test.h"
#include "paths.h"
#include "test_doubles.h"
#include "test_record.h"
#include "text_conversion.h"

using namespace quorvel;
using namespace quorvel::presenter;

namespace {

// Writes a test file with the given Options and one question.
void WriteTest(const QString& path, const std::string& options, std::int16_t shuffle = 1,
               const std::string& instructions = "") {
    // Builds a header with both feedback codes and a question count of 5, then appends one
    // true/false question. An ASSERT inside this void helper only returns from the helper, so a
    // failed write shows up here and again in whichever later check needs the file.
    TestRecord header{};
    SetField(header::Owner(header), "Ms Rivera");
    SetField(header::CorrectFeedback(header), "1000");
    SetField(header::IncorrectFeedback(header), "1110");
    SetField(header::QuestionsToAsk(header), "5");
    // An empty options string leaves Options as the zeroed record has it. SettingsFromHeader reads
    // that as every option off.
    if (!options.empty()) SetField(header.Options, options);
    if (!instructions.empty()) SetField(header::InstructionsFile(header), instructions);
    // The shuffle value is stored as given. Only its being non-zero matters to RandomAnswers, as
    // NumbersShuffleAndInstructions shows for -1 and 1.
    header.ShuffleAnswers = shuffle;
    ASSERT_TRUE(CreateTestFile(ui::ToPath(path), header).ok);
    TestRecord q{};
    q.Number = 1;
    SetField(q.Question, "Is water wet?");
    SetField(q.Kind, "TRUE/FALSE");
    SetField(q.Answer, "TRUE");
    ASSERT_TRUE(AppendTestRecord(ui::ToPath(path), q).ok);
}

class FrmMainTest : public ::testing::Test {
protected:
    // The main window makes and looks for its tests folder relative to the current directory, as
    // the startup test shows. Each test therefore moves into its own temporary directory here, and
    // TearDown moves back.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previousCwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // The test window Begin runs is left at once, after noting what it was given.
        services.modals.always["frmTakeTest"] = [this](QDialog* d) {
            opened.push_back(static_cast<FrmTakeTest*>(d)->openTest());
        };
    }
    // Restores the directory even after a failed test, so later tests in the same process do not
    // inherit the temporary one.
    void TearDown() override { QDir::setCurrent(previousCwd); }

    QString tests() const { return dir.filePath("tests"); }
    // Gives the list two tests and one logo. Algebra 1 has every setting that
    // BeginReadsTheSettingsOfTheSelectedTest checks, and Spelling has no options and no logo.
    void makeTestsFolder() {
        QDir(dir.path()).mkdir("tests");
        // Worked example of the Options field: characters 1 to 11 are "00011111001" and the
        // trailing "30" is the seconds per question. Position 1 is "0", so the questions are
        // shuffled; position 2 is "0", so there is no fixed count; position 4 is "1", so printing
        // is allowed; position 10 is "0", so nothing is encrypted; position 11 is "1", so there is
        // a time limit.
        WriteTest(tests() + "/Algebra 1.tst", "00011111001" "30");
        WriteTest(tests() + "/Spelling.tst", "");
        QImage logo(16, 16, QImage::Format_RGB32);
        logo.fill(Qt::red);
        // The logo is saved in capitals so that finding it must ignore letter case, which
        // ClickingATestPreviewsItsLogoOrTheStockPicture relies on.
        ASSERT_TRUE(logo.save(tests() + "/ALGEBRA 1.BMP", "BMP"));
    }
    // Selects a test in the list as a click would.
    void select(FrmMain& w, const QString& name) {
        auto* list = w.findChild<ui::FileListBox*>("File4");
        auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        // Both the current item and the click signal are set, so the window sees the choice
        // whichever of the two it reads.
        list->setCurrentItem(items.first());
        emit list->itemClicked(items.first());
    }
    void typeName(FrmMain& w, const QString& name) {
        auto* box = w.findChild<QLineEdit*>("txtName");
        // The box is cleared first so each call replaces the name instead of adding to it. An
        // empty name therefore leaves the box empty.
        box->clear();
        QTest::keyClicks(box, name);
    }
    void clickBegin(FrmMain& w) {
        QTest::mouseClick(w.findChild<QPushButton*>("Command9"), Qt::LeftButton);
    }

    // Owns the working directory for the test and deletes it when the fixture is destroyed.
    QTemporaryDir dir;
    QString previousCwd;
    // The window's message boxes, modal windows, shell opens, sounds and clocks are read back from
    // this object.
    ui::TestServices services;
    std::vector<OpenTest> opened;  // the tests handed to test windows, in order
};

TEST_F(FrmMainTest, StartupCreatesTheTestsFolderAndShowsEveryControl) {
    FrmMain w;
    // Constructing the window alone is enough to create the folder.
    EXPECT_TRUE(QDir(tests()).exists());
    EXPECT_EQ(w.windowTitle(), "Quorvel DOVETTO v2.01");
    EXPECT_EQ(w.objectName(), "frmMain");
    // testsFolder and helpPath both sit under the current directory that SetUp chose.
    EXPECT_EQ(w.testsFolder(), ui::ToPath(tests()));
    EXPECT_EQ(w.helpPath(), ui::ToPath(dir.filePath("help/index.html")));

    EXPECT_EQ(w.findChild<QLabel*>("Label16")->text(), "Select Test to Take");
    EXPECT_EQ(w.findChild<QLabel*>("Label15")->text(), "Your Name");
    EXPECT_EQ(w.findChild<ui::FileListBox*>("File4")->pattern(), "*.tst");
    EXPECT_TRUE(w.findChild<QLineEdit*>("txtName")->text().isEmpty());
    auto* sounds = w.findChild<QCheckBox*>("Check1");
    EXPECT_EQ(sounds->text(), "Play sounds during test");
    // The sounds box starts ticked.
    EXPECT_TRUE(sounds->isChecked());
    EXPECT_EQ(w.findChild<QPushButton*>("Command9")->text(), "&Begin");
    ASSERT_NE(w.findChild<ui::PictureBox*>("Image3"), nullptr);
    ASSERT_NE(w.findChild<ui::PictureBox*>("Image1"), nullptr);

    const std::vector<std::pair<const char*, const char*>> actions = {
        {"mnuSet", "&Select test(s) location"}, {"mnuExit", "E&xit"},
        {"mnuHelpFile", "&View help file"},     {"mnuAbout", "&About Quorvel"}};
    for (const auto& [name, text] : actions) {
        auto* a = w.findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->text(), text);
    }
    // Only this action's presence is checked; its text is not.
    EXPECT_NE(w.findChild<QAction*>("mnuWebHelp"), nullptr);
    // The window cannot be resized or maximised.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(FrmMainTest, AnExistingFolderOfAnotherCaseIsUsedNotDuplicated) {
    QDir(dir.path()).mkdir("Tests");
    WriteTest(dir.filePath("Tests/Geometry.tst"), "");
    FrmMain w;
    // Lists the directory's real entries because a case-insensitive file system would also report
    // a "tests" folder as existing. Only the folder already there, of whatever case, is used.
    EXPECT_FALSE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).contains("tests"));
    EXPECT_EQ(w.testsFolder(), ui::ToPath(dir.filePath("Tests")));
    // The one test written into the capitalised folder is listed.
    EXPECT_EQ(w.findChild<ui::FileListBox*>("File4")->count(), 1);
}

TEST_F(FrmMainTest, ClickingATestPreviewsItsLogoOrTheStockPicture) {
    makeTestsFolder();
    FrmMain w;
    auto* preview = w.findChild<ui::PictureBox*>("Image3");
    // The stock picture is taken from Image1 so the preview can be compared with it pixel for
    // pixel.
    const QImage stock = w.findChild<ui::PictureBox*>("Image1")->picture().toImage();

    select(w, "Algebra 1.tst");  // its logo differs in letter case only
    EXPECT_EQ(preview->pictureFile(), tests() + "/ALGEBRA 1.BMP");
    // A red pixel proves the logo file itself was loaded, not just that its name was recorded.
    EXPECT_EQ(preview->picture().toImage().pixelColor(0, 0), QColor(Qt::red));

    select(w, "Spelling.tst");  // no logo
    EXPECT_EQ(preview->picture().toImage(), stock);

    // A file with the logo's name that is not an image falls back to the stock picture, like a
    // missing one.
    QFile broken(tests() + "/Spelling.bmp");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // Selecting the same test again makes the window look for the logo once more.
    select(w, "Spelling.tst");
    EXPECT_EQ(preview->picture().toImage(), stock);
}

// The expected messages show the order of the checks. With no test selected, the test message wins
// even when a name is present. A missing name is reported only once a test is chosen, and only
// then is each bad name rejected.
TEST_F(FrmMainTest, BeginChecksTheTestThenTheNameInThatOrder) {
    makeTestsFolder();
    FrmMain w;
    clickBegin(w);  // neither a test nor a name
    typeName(w, "Ana");
    clickBegin(w);  // a name but no test
    select(w, "Algebra 1.tst");
    typeName(w, "");
    clickBegin(w);  // a test but no name
    // Eleven bad names, one per reserved character, plus "." and "..". Those last two contain none
    // of the listed characters but still get the same message.
    for (const char* bad : {"a/b", "x\\y", "c:d", "why?", "star*", "\"q\"", "<", ">", "p|q", ".", ".."}) {
        typeName(w, bad);
        clickBegin(w);
    }
    const QString badName = "Your name cannot contain any of these characters: / \\ : * ? \" < > |";
    QStringList expected = {"Please select a Test to take.", "Please select a Test to take.",
                            "Your name is required to take a test."};
    // One bad-name message for each of the 11 names tried above.
    for (int i = 0; i < 11; ++i) expected << badName;
    EXPECT_EQ(services.dialogs.messages(), expected);
    // No message opened a test window, so a failed check never reaches the test.
    EXPECT_TRUE(opened.empty());  // nothing was started
}

TEST_F(FrmMainTest, EnterInTheNameBoxBegins) {
    FrmMain w;
    typeName(w, "Ana");
    // Return in the name box runs the same Begin checks as the button. With no test selected, the
    // first check answers.
    QTest::keyClick(w.findChild<QLineEdit*>("txtName"), Qt::Key_Return);
    EXPECT_EQ(services.dialogs.messages(), QStringList{"Please select a Test to take."});
}

TEST_F(FrmMainTest, BeginReadsTheSettingsOfTheSelectedTest) {
    makeTestsFolder();
    FrmMain w;
    select(w, "Algebra 1.tst");
    // Trailing blanks are trimmed before the name is handed to the test window.
    typeName(w, "Ana Lima   ");
    clickBegin(w);
    EXPECT_TRUE(services.dialogs.messages().isEmpty());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Path, ui::ToPath(tests() + "/Algebra 1.tst"));
    EXPECT_EQ(opened[0].TakerName, "Ana Lima");
    const TestSettings& s = opened[0].Settings;
    // These values follow from the Options string "00011111001" plus "30" that makeTestsFolder
    // wrote, with NumOfQs coming from the header's "5".
    EXPECT_EQ(s.RandomQuestions, 1);
    EXPECT_EQ(s.SameNumQs, 0);
    EXPECT_EQ(s.AllowPrint, 1);
    EXPECT_EQ(s.Encrypted, 0);
    EXPECT_EQ(s.TimeLimit, 1);
    EXPECT_EQ(s.SecondsPerQ, 30);
    EXPECT_EQ(s.NumOfQs, 5);
}

// The empty-name check looks at the text before trimming, so three blanks pass it. The name handed
// on is then empty.
TEST_F(FrmMainTest, ANameOfSpacesPassesAndBecomesEmpty) {
    makeTestsFolder();
    FrmMain w;
    select(w, "Spelling.tst");
    typeName(w, "   ");
    clickBegin(w);
    EXPECT_TRUE(services.dialogs.messages().isEmpty());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].TakerName, "");
    EXPECT_EQ(opened[0].Path, ui::ToPath(tests() + "/Spelling.tst"));
}

TEST_F(FrmMainTest, BeginOnAnUnreadableTestSaysSoAndStartsNothing) {
    makeTestsFolder();
    FrmMain w;
    select(w, "Spelling.tst");
    // The list still shows the test, but its file is gone when Begin reads it.
    ASSERT_TRUE(QFile::remove(tests() + "/Spelling.tst"));  // gone since it was listed
    typeName(w, "Ana");
    clickBegin(w);
    // The message names the full path that was tried.
    EXPECT_EQ(services.dialogs.messages(),
              QStringList{"This test could not be opened.\n" + tests() + "/Spelling.tst"});
    EXPECT_FALSE(QFile::exists(tests() + "/Spelling.tst"));  // reading never creates
}

TEST_F(FrmMainTest, SelectingTheTestsLocation) {
    makeTestsFolder();
    QDir(dir.path()).mkpath("other");
    WriteTest(dir.filePath("other/History.tst"), "");
    FrmMain w;
    // Resizes the window to its own size before the input box's centred position is compared with
    // the window's width and height.
    w.resize(w.size());
    auto* list = w.findChild<ui::FileListBox*>("File4");
    auto* set = w.findChild<QAction*>("mnuSet");

    // nullopt is the double's answer for pressing Cancel in the input box.
    services.dialogs.inputAnswers = {std::nullopt};  // Cancel
    set->trigger();
    ASSERT_EQ(services.dialogs.shown.size(), 1u);
    const auto& box = services.dialogs.shown[0];
    EXPECT_EQ(box.text, "Enter location for tests.");
    EXPECT_EQ(box.title, "Set test path");
    // The box offers the current tests folder as its default text.
    EXPECT_EQ(box.defaultText, tests());
    EXPECT_EQ(box.position, QPoint(w.width() / 2, w.height() / 2));
    EXPECT_EQ(w.testsFolder(), ui::ToPath(tests()));

    // A folder that does not exist is refused with a message, and the folder and list stay as they
    // were.
    services.dialogs.inputAnswers = {dir.filePath("nowhere")};
    set->trigger();
    EXPECT_EQ(services.dialogs.messages(),
              QStringList{"The path you specified is either invalid or not available"});
    EXPECT_EQ(w.testsFolder(), ui::ToPath(tests()));
    EXPECT_EQ(list->count(), 2);

    // A real folder is taken, and the list is reloaded from it.
    services.dialogs.inputAnswers = {dir.filePath("other")};
    set->trigger();
    EXPECT_EQ(w.testsFolder(), ui::ToPath(dir.filePath("other")));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "History.tst");
}

TEST_F(FrmMainTest, HelpWebSiteAndAbout) {
    FrmMain w;
    w.findChild<QAction*>("mnuHelpFile")->trigger();
    w.findChild<QAction*>("mnuWebHelp")->trigger();
    // Both help actions go through the shell double in order: the local help file first, then the
    // web site.
    ASSERT_EQ(services.shell.opened.size(), 2);
    EXPECT_EQ(services.shell.opened[0], dir.filePath("help/index.html"));
    EXPECT_EQ(services.shell.opened[1], QString::fromLatin1(ui::kMakerWebSite));
    EXPECT_TRUE(services.shell.opened[1].contains("example.org"));

    QString caption, line, button;
    // Records the About window's caption, line and button, then presses OK so the modal returns.
    services.modals.always["frmAbout"] = [&](QDialog* d) {
        caption = d->windowTitle();
        line = d->findChild<QLabel*>("Label1")->text();
        auto* ok = d->findChild<QPushButton*>("Command1");
        button = ok->text();
        ok->click();
    };
    w.findChild<QAction*>("mnuAbout")->trigger();
    EXPECT_EQ(services.modals.shown, QStringList{"frmAbout"});
    EXPECT_EQ(caption, "About");
    EXPECT_EQ(line, "Quorvel DOVETTO  v 2.01");
    EXPECT_EQ(button, "&OK");
}

TEST_F(FrmMainTest, BecomingActiveZeroesTheElapsedSeconds) {
    makeTestsFolder();
    FrmMain w;
    select(w, "Spelling.tst");  // no time limit
    typeName(w, "Ana");
    std::int32_t after = -1;
    // Replaces the fixture's handler for this test so the run is actually started and its clock
    // can be fired from inside the modal.
    services.modals.always["frmTakeTest"] = [&](QDialog* d) {
        auto* test = static_cast<FrmTakeTest*>(d);
        test->startRun();
        // Spelling has no time limit, so 42 ticks only advance the counter.
        for (int i = 0; i < 42; ++i) services.tickers.last()->fire();
        ASSERT_EQ(test->run().ElapsedSeconds, 42);
        QEvent activate(QEvent::WindowActivate);
        // Activating the main window while the test window is open sets the running test's elapsed
        // seconds back to zero.
        QApplication::sendEvent(&w, &activate);
        after = test->run().ElapsedSeconds;
    };
    clickBegin(w);
    EXPECT_EQ(after, 0);
}

// ---- Opening a test ----

TEST(OpenTestAt, ReadsTheTestAtThePathGivenOrLeavesTheValueAsItWas) {
    // Two tests with different owners and print settings. Reading both in turn shows that each
    // call reads the file it was given and not the one read before.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = ui::ToPath(dir.path());
    struct Case { std::string file, owner, options; std::int16_t allowPrint; };
    const Case cases[] = {{"First.tst", "Ms Rivera", "0000", 0},
                          {"Second.tst", "Mr Okafor", "0001", 1}};
    for (const Case& c : cases) {
        TestRecord h{};
        SetField(header::Owner(h), c.owner);
        SetField(h.Options, c.options);
        SetField(header::InstructionsFile(h), "C:\\Quorvel\\" + TestNameOf(c.file) + ".txt");
        ASSERT_TRUE(CreateTestFile(JoinPath(folder, c.file), h).ok);
    }
    for (const Case& c : cases) {
        OpenTest test;
        test.TakerName = "Ana";
        // The caller fills TakerName before the call; OpenTestAt leaves it alone.
        ASSERT_TRUE(OpenTestAt(JoinPath(folder, c.file), folder, &test).ok) << c.file;
        EXPECT_EQ(test.Path, JoinPath(folder, c.file));
        EXPECT_EQ(test.TestsFolder, folder);
        EXPECT_EQ(Trim(FieldText(header::Owner(test.Header))), c.owner);
        EXPECT_EQ(test.Settings.AllowPrint, c.allowPrint) << c.file;
        EXPECT_EQ(test.Settings.InstructionsPath, JoinPath(folder, TestNameOf(c.file) + ".txt"));
        EXPECT_EQ(test.TakerName, "Ana");  // the caller's to fill
    }

    // A failed open must leave every member untouched, so it is set to values the missing file
    // could not supply.
    OpenTest kept;
    kept.Path = "/elsewhere/Kept.tst";
    SetField(header::Owner(kept.Header), "Mx Kept");
    EXPECT_FALSE(OpenTestAt(JoinPath(folder, "Gone.tst"), folder, &kept).ok);
    EXPECT_EQ(kept.Path, "/elsewhere/Kept.tst");
    EXPECT_EQ(Trim(FieldText(header::Owner(kept.Header))), "Mx Kept");
    // TestsFolder is filled only on success, so it stays at its default here.
    EXPECT_TRUE(kept.TestsFolder.empty());
    EXPECT_FALSE(QFile::exists(dir.filePath("Gone.tst")));  // reading never creates
}

// ---- Settings read from a header ----

TestRecord Header(const std::string& options, std::int16_t shuffle = 0) {
    // An empty options string leaves the field zeroed, the same as a header that was just created.
    TestRecord h{};
    if (!options.empty()) SetField(h.Options, options);
    h.ShuffleAnswers = shuffle;
    return h;
}

TEST(SettingsFromHeader, AJustCreatedHeaderHasEveryOptionOff) {
    // A zeroed record is what a newly created test's header holds.
    const TestSettings s = SettingsFromHeader(TestRecord{}, "/t");
    for (bool v : {s.RandomAnswers, s.SameNumQs, s.ShowInstructions, s.RandomQuestions,
                           s.NoIdReq, s.AllowPrint, s.AllowSelectNumQs, s.AllowExit,
                           s.AllowViewRealTimeScore, s.AllowEndScore, s.Encrypted, s.TimeLimit})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(s.NumOfQs, 0);
    EXPECT_EQ(s.SecondsPerQ, 0);
}

TEST(SettingsFromHeader, EachOptionReadsFromItsPosition) {
    struct Case { int position; bool TestSettings::*field; };
    const Case cases[] = {
        {2, &TestSettings::SameNumQs},        {3, &TestSettings::NoIdReq},
        {4, &TestSettings::AllowPrint},       {5, &TestSettings::AllowSelectNumQs},
        {6, &TestSettings::AllowExit},        {7, &TestSettings::AllowViewRealTimeScore},
        {8, &TestSettings::AllowEndScore},    {9, &TestSettings::ShowInstructions},
        {10, &TestSettings::Encrypted},       {11, &TestSettings::TimeLimit}};
    // Each case switches on one option and nothing else. Position 1 is set to "1" because a "0"
    // there, not a "1", turns on question shuffling.
    for (const Case& c : cases) {
        std::string options(11, '0');
        options[0] = '1';
        options[c.position - 1] = '1';
        const TestSettings on = SettingsFromHeader(Header(options), "/t");
        EXPECT_EQ(on.*c.field, 1) << "option " << c.position;
        // A 'Y' in the same place switches the option off again, so only the character "1" counts
        // as on.
        options[c.position - 1] = 'Y';  // only "1" counts
        EXPECT_EQ(SettingsFromHeader(Header(options), "/t").*c.field, 0) << "option " << c.position;
    }
}

TEST(SettingsFromHeader, OnlyAZeroAtOptionOneShufflesTheQuestions) {
    EXPECT_EQ(SettingsFromHeader(Header("0"), "/t").RandomQuestions, 1);
    EXPECT_EQ(SettingsFromHeader(Header("1"), "/t").RandomQuestions, 0);
    // Only the first character is looked at, so a blank before the "0" leaves shuffling off.
    EXPECT_EQ(SettingsFromHeader(Header(" 0"), "/t").RandomQuestions, 0);
    // A zero byte at position 1 is not the character "0", so a zeroed header does not shuffle.
    EXPECT_EQ(SettingsFromHeader(TestRecord{}, "/t").RandomQuestions, 0);  // zero byte
}

TEST(SettingsFromHeader, NumbersShuffleAndInstructions) {
    // Everything after the eleventh character is read as the seconds per question. Four digits
    // such as "9000" are read in full, and nothing there gives 0.
    EXPECT_EQ(SettingsFromHeader(Header("00000000000" "30"), "/t").SecondsPerQ, 30);
    EXPECT_EQ(SettingsFromHeader(Header("00000000000" "9000"), "/t").SecondsPerQ, 9000);
    EXPECT_EQ(SettingsFromHeader(Header("00000000000"), "/t").SecondsPerQ, 0);
    // Any non-zero ShuffleAnswers, negative or positive, turns on answer shuffling.
    EXPECT_EQ(SettingsFromHeader(Header("", -1), "/t").RandomAnswers, 1);
    EXPECT_EQ(SettingsFromHeader(Header("", 1), "/t").RandomAnswers, 1);

    TestRecord h{};
    SetField(header::InstructionsFile(h), "C:\\Tests\\Algebra 1.txt");
    // Leading blanks are skipped and the number stops at the first non-digit, so "  12x" gives 12.
    SetField(header::QuestionsToAsk(h), "  12x");
    const TestSettings s = SettingsFromHeader(h, "/srv/tests");
    // Worked example: the stored path's Windows folder is dropped and "Algebra 1.txt" is joined to
    // "/srv/tests".
    EXPECT_EQ(s.InstructionsPath, "/srv/tests/Algebra 1.txt");
    EXPECT_EQ(s.NumOfQs, 12);

    // When the folder holds a file whose name differs only in letter case, that file's real name
    // is used.
    QTemporaryDir dir;
    QFile f(dir.filePath("ALGEBRA 1.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(SettingsFromHeader(h, ui::ToPath(dir.path())).InstructionsPath,
              ui::ToPath(dir.filePath("ALGEBRA 1.TXT")));

    // A bare file name is joined to the folder in the same way.
    SetField(header::InstructionsFile(h), "plain.txt");  // no folder at all
    EXPECT_EQ(SettingsFromHeader(h, "/t").InstructionsPath, "/t/plain.txt");
}

}  // namespace
