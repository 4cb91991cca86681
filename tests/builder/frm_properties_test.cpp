// The properties view: its controls, loading a header, saving it (with the
// encryption change), and the dependency list with its add view.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "../presenter/accessibility.h"
#include "controls.h"
#include "dependencies.h"
#include "field_cipher.h"
#include "frm_add_file.h"
#include "frm_properties.h"
#include "info_file.h"
#include "mdi_form1.h"
#include "test_doubles.h"
#include "test_record.h"
#include "text_conversion.h"
#include "work_folder.h"

using namespace quorvel;
using namespace quorvel::builder;

namespace {

// Checks the properties view against the test file it edits: its controls and keyboard order,
// loading the header into them, saving it back as stored option and feedback strings, switching
// encryption for every record, and the dependency list kept in the test's info file. The fixture
// creates Algebra 1.tst with only a header, set as test creation leaves it, plus its info file,
// and points the shared OpenTest at it. addQuestions appends the three kQuestions as records 2 to
// 4. Tests read back records, raw bytes and info entries to see exactly what a save or a list
// change wrote. The closing tests answer through the fake dialogs' queued yes/no/cancel answers.
struct Question {
    const char* text;
    const char* kind;
    const char* choice1;
    const char* choice2;
    const char* answer;
    const char* explanation;
};

// Holds one question of each kind, which addQuestions numbers 1 to 3; the encryption test compares
// records 2 to 4 against these.
const Question kQuestions[] = {
    {"Is water wet?", "TRUE/FALSE", "TRUE", "FALSE", "TRUE", "It is."},
    {"Spell the number 4.", "TYPED", "four", "", "four", "f-o-u-r"},
    {"Which is a prime?", "MULTIPLE", "9", "7", "7", "Only 1 and 7 divide 7."},
};

// The records of a question with every text field set plainly.
TestRecord QuestionRecord(int number, const Question& q) {
    // The record starts zero-initialised, so any field not set below holds zeros.
    TestRecord r{};
    r.Number = static_cast<std::int16_t>(number);
    SetField(r.Question, q.text);
    SetField(r.Kind, q.kind);
    SetField(r.Choice1, q.choice1);
    SetField(r.Choice2, q.choice2);
    for (auto* choice : {&r.Choice3, &r.Choice4, &r.Choice5}) SetField(*choice, "");
    SetField(r.Answer, q.answer);
    SetField(r.Explanation, q.explanation);
    return r;
}

// Returns the whole file as a string, or an empty string when it cannot be opened.
std::string Bytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// Pads text with spaces to 100 characters, the width of one info entry as these tests compare it;
// "~" becomes "~" followed by 99 spaces.
std::string InfoRecord(const std::string& text) { return text + std::string(100 - text.size(), ' '); }

class FrmPropertiesTest : public BuilderWorkFolderTest {
protected:
    void SetUp() override {
        BuilderWorkFolderTest::SetUp();
        // The shared test's path is set before the file exists, so CreateTestFile and
        // WriteInfoFile write to that path.
        test->Path = ui::ToPath(testPath());
        // A new test as creating one leaves it.
        TestRecord header{};
        SetField(header::Owner(header), "Ms Rivera");
        SetField(header::Password(header), "secret");
        // The feedback fields are strings of four 0/1 characters. Clicking chkCorrect4 later turns
        // 1000 into 1001.
        SetField(header::CorrectFeedback(header), "1000");
        SetField(header::IncorrectFeedback(header), "1110");
        header.ShuffleAnswers = 1;
        ASSERT_TRUE(CreateTestFile(test->Path, header).ok);
        // The new test's info file holds three entries, and the test's own entry is the third, as
        // the remove test shows.
        WriteInfoFile(test->Path);
    }
    void TearDown() override {
        // Write permission is restored in case a test left the file read-only.
        QFile::setPermissions(testPath(), QFile::ReadOwner | QFile::WriteOwner);
        BuilderWorkFolderTest::TearDown();
    }

    QString testPath() const { return dir.filePath("Algebra 1.tst"); }
    QString infoPath() const { return dir.filePath("Algebra 1.ini"); }
    // Records are numbered from 1 and appended after the header, so question n becomes record n+1.
    void addQuestions() {
        int n = 0;
        for (const Question& q : kQuestions)
            ASSERT_TRUE(AppendTestRecord(test->Path, QuestionRecord(++n, q)).ok);
    }
    // Changes the stored header before the view loads it.
    template <typename Change>
    void changeHeader(Change change) {
        // Reads record 1, the header, lets the caller edit it, and writes it back in place.
        TestRecord h = record(1);
        change(h);
        ASSERT_TRUE(WriteTestRecord(test->Path, 1, h).ok);
    }
    TestRecord record(long r) const {
        TestRecord rec{};
        EXPECT_TRUE(ReadTestRecord(test->Path, r, &rec).ok);
        return rec;
    }
    // Records have a fixed size, so record r begins at byte (r-1)*kTestRecordSize; record 2 starts
    // right after the header.
    std::string recordBytes(long r) const {
        return Bytes(testPath()).substr(static_cast<std::size_t>(r - 1) * kTestRecordSize,
                                        kTestRecordSize);
    }
    std::vector<std::string> infoRecords() const {
        std::vector<std::string> r;
        EXPECT_TRUE(ReadInfoRecords(ui::ToPath(infoPath()), &r).ok);
        return r;
    }

    // LoadProperties is called explicitly; views built without it show only their construction
    // values.
    std::unique_ptr<FrmProperties> loadedView() {
        auto view = std::make_unique<FrmProperties>(test);
        view->LoadProperties();
        return view;
    }
    template <typename T = QWidget>
    static T* child(QWidget& w, const char* name) {
        T* found = w.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static bool checked(QWidget& w, const char* name) { return child<QAbstractButton>(w, name)->isChecked(); }
    static void click(QWidget& w, const char* name) { child<QAbstractButton>(w, name)->click(); }
    static QString text(QWidget& w, const char* name) { return child<QLabel>(w, name)->text(); }
    static QStringList listed(QWidget& w) {
        QStringList items;
        auto* list = child<QListWidget>(w, "lstDependancies");
        for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
        return items;
    }
    static void selectListed(QWidget& w, const QString& name) {
        auto* list = child<QListWidget>(w, "lstDependancies");
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        list->setCurrentItem(items.first());
    }
    // Runs the deletions that closing a window queued.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ui::TestServices services;
    // The test object is shared with every view made here, so a view's change to EncryptionActive
    // is visible to the test.
    SharedTest test = std::make_shared<OpenTest>();  // the test the views work on
};

// ---- The view ------------------------------------------------------------------

TEST_F(FrmPropertiesTest, TheViewHoldsEveryControlWithItsCaption) {
    FrmProperties view(test);
    EXPECT_EQ(view.objectName(), "frmProperties");
    EXPECT_EQ(view.windowTitle(), "Properties");
    EXPECT_EQ(view.minimumSize(), view.maximumSize());

    auto* tabs = child<QTabWidget>(view, "SSTab1");
    QStringList tabNames;
    for (int i = 0; i < tabs->count(); ++i) tabNames << tabs->tabText(i);
    EXPECT_EQ(tabNames, (QStringList{"General", "Features", "Scoring/Interface", "Advanced",
                                     "Dependencies"}));
    // General is the first tab shown.
    EXPECT_EQ(tabs->currentIndex(), 0);

    const std::pair<const char*, const char*> captions[] = {
        {"Command1", "Save"},
        {"optShuffle", "Shuffle the answers into a random order"},
        {"optNoShuffle", "Display the answers in the same order I enter them"},
        {"chkDontShuffle", "Present questions in same order all the time (don't shuffle)"},
        {"chkSameNumQs", "This test always has the following # questions"},
        {"chkNoIdReq", "Allow this test to be taken without user's identity"},
        {"chkAllowPrint", "Allow user to Print questions and score info."},
        {"chkAllowSelectNumQs", "Allow user to select # of question to take."},
        {"chkAllowExit", "Allow user to exit the test before finished."},
        {"chkAllowViewRealTimeScore", "Enable the score graph displayed during the test"},
        {"chkAllowEndScore", "Display the score when the test is finished."},
        {"chkCorrect1", "Display \"Correct!\""},
        {"ChkCorrect2", "Display the Explanation"},
        {"chkCorrect3", "Display the correct answer"},
        {"chkCorrect4", "Display current grade so far"},
        {"chkIncorrect1", "Display \"Incorrect!\""},
        {"chkIncorrect2", "Display the Explanation"},
        {"chkIncorrect3", "Display the correct answer"},
        {"chkIncorrect4", "Display current grade so far"},
        {"chkShowInstructions", "Display Test instructions contained in this .TXT file"},
        {"cmdEdit", "Edit"},
        {"chkTimeLimit", "Time limit on test"},
        {"chkEncrypt", "Encrypt Test"},
        {"cmdAdd", "Add File"},
        {"cmdRemove", "Remove File"},
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(child<QAbstractButton>(view, name)->text(), caption) << name;

    // chkNoIdReq is disabled from the start; its state comes only from the header.
    EXPECT_FALSE(child(view, "chkNoIdReq")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(view, "txtInstructionsFileName")->isReadOnly());
    for (const char* box : {"txtOwner", "txtPassword"})
        EXPECT_EQ(child<QLineEdit>(view, box)->maxLength(), 197) << box;
    // Before loading, the pass label has a space before the percent sign. After loading it reads "
    // 75%".
    EXPECT_EQ(text(view, "Label5"), "  75 %");

    struct BarCase {
        const char* name;
        int minimum, maximum, value, pageStep;
    };
    // Gives the minimum, maximum, starting value and page step of each bar. The loop also checks
    // that every bar steps by one.
    for (const BarCase& b : {BarCase{"scrNumOfQs", 0, 500, 1, 1}, BarCase{"VScroll1", 50, 100, 75, 1},
                             BarCase{"scrSecondsPerQ", 5, 9000, 30, 10}}) {
        // On an UpwardScrollBar, Key_Up raises the value, as LabelsFollowTheirBars shows.
        auto* bar = child<ui::UpwardScrollBar>(view, b.name);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->minimum(), b.minimum) << b.name;
        EXPECT_EQ(bar->maximum(), b.maximum) << b.name;
        EXPECT_EQ(bar->value(), b.value) << b.name;
        EXPECT_EQ(bar->singleStep(), 1) << b.name;
        EXPECT_EQ(bar->pageStep(), b.pageStep) << b.name;
    }
}

TEST_F(FrmPropertiesTest, FeedbackBoxesStandInTheOrderOneTwoFourThreeAlsoForTheKeyboard) {
    FrmProperties view(test);
    // Index 2, Scoring/Interface, is made current and the view shown, so the boxes are laid out
    // before their positions are compared.
    child<QTabWidget>(view, "SSTab1")->setCurrentIndex(2);
    view.show();
    const std::vector<std::vector<const char*>> groups = {
        {"chkCorrect1", "ChkCorrect2", "chkCorrect4", "chkCorrect3"},
        {"chkIncorrect1", "chkIncorrect2", "chkIncorrect4", "chkIncorrect3"}};
    // In each group the fourth box sits above the third, both on screen and in focus order.
    for (const auto& names : groups) {
        for (std::size_t i = 1; i < names.size(); ++i) {
            QWidget* above = child(view, names[i - 1]);
            QWidget* below = child(view, names[i]);
            EXPECT_LT(above->y(), below->y()) << names[i];
            EXPECT_EQ(above->nextInFocusChain(), below) << names[i];
        }
    }
}

// Each tab names its own controls; the keyboard still runs through all five tabs in
// turn, from the tab bar to Save.
TEST_F(FrmPropertiesTest, TheKeyboardRunsThroughTheTabsInTurnAndEndsOnSave) {
    FrmProperties view(test);
    const QStringList expected = {
        "SSTab1",        "txtOwner",          "txtPassword",       "cmdShowPassword",
        "optShuffle",    "optNoShuffle",      "chkDontShuffle",    "chkSameNumQs",
        "scrNumOfQs",    "chkNoIdReq",        "chkAllowPrint",     "chkAllowSelectNumQs",
        "chkAllowExit",  "chkAllowViewRealTimeScore",              "chkAllowEndScore",
        "VScroll1",      "chkCorrect1",       "ChkCorrect2",       "chkCorrect4",
        "chkCorrect3",   "chkIncorrect1",     "chkIncorrect2",     "chkIncorrect4",
        "chkIncorrect3", "chkShowInstructions", "txtInstructionsFileName", "cmdEdit",
        "chkTimeLimit",  "scrSecondsPerQ",    "chkEncrypt",        "lstDependancies",
        "cmdAdd",        "cmdRemove",         "Command1"};
    QStringList visited;
    QWidget* w = child<QTabWidget>(view, "SSTab1");
    // Walks the focus chain once round from the tab bar. It keeps the first visit to each expected
    // name and ignores all other widgets, giving the order in which these controls are reached.
    do {
        if (expected.contains(w->objectName()) && !visited.contains(w->objectName()))
            visited << w->objectName();
        w = w->nextInFocusChain();
    } while (w != child<QTabWidget>(view, "SSTab1"));
    EXPECT_EQ(visited, expected);
}

TEST_F(FrmPropertiesTest, EveryControlOnEveryTabHasAnAccessibleName) {
    auto view = loadedView();
    auto* tabs = child<QTabWidget>(*view, "SSTab1");
    for (int i = 0; i < tabs->count(); ++i) {
        // Each tab is made current in turn before its controls are checked.
        tabs->setCurrentIndex(i);
        EXPECT_TRUE(UnnamedControls(view.get()).isEmpty())
            << tabs->tabText(i).toStdString() << ": "
            << UnnamedControls(view.get()).join(", ").toStdString();
    }
    // The add view opened by Add File is checked as well.
    click(*view, "cmdAdd");
    auto* add = view->findChild<FrmAddFile*>("frmAddFile");
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(UnnamedControls(add).isEmpty()) << UnnamedControls(add).join(", ").toStdString();
}

// ---- Loading and saving ----------------------------------------------------------

TEST_F(FrmPropertiesTest, ANewTestLoadsWithEveryDefault) {
    auto view = loadedView();
    EXPECT_EQ(view->windowTitle(), "Properties : " + testPath());
    PropertiesValues expected;
    expected.owner = "Ms Rivera";
    expected.password = "secret";
    // By default the instructions file is the test's path with .txt in place of .tst.
    expected.instructionsFile = ui::ToFileText(dir.filePath("Algebra 1.txt"));
    EXPECT_EQ(view->shownValues(), expected);
    EXPECT_TRUE(checked(*view, "optShuffle"));
    EXPECT_EQ(text(*view, "lblNumOfQs"), "1");
    EXPECT_EQ(text(*view, "lblSecondsPerQ"), "30");
    // After loading, 75 percent is shown with three leading spaces.
    EXPECT_EQ(text(*view, "Label5"), "   75%");
    EXPECT_EQ(child<QLineEdit>(*view, "txtInstructionsFileName")->text(), dir.filePath("Algebra 1.txt"));
    for (const char* off : {"lblNumOfQs", "scrNumOfQs", "lblSecondsPerQ", "scrSecondsPerQ",
                            "txtInstructionsFileName", "cmdEdit", "chkNoIdReq"})
        EXPECT_FALSE(child(*view, off)->isEnabled()) << off;
    EXPECT_FALSE(test->EncryptionActive);
    // The dependency list starts with the test's own file.
    EXPECT_EQ(listed(*view), QStringList{"Algebra 1.tst"});
}

TEST_F(FrmPropertiesTest, SavingTheDefaultsWritesTheStoredFormsAndLoadsBackTheSame) {
    addQuestions();
    // Record 2, the first question, is kept to show that the save writes only record 1.
    const std::string question1 = recordBytes(2);
    auto view = loadedView();
    click(*view, "Command1");
    EXPECT_TRUE(services.dialogs.shown.empty());

    const TestRecord h = record(1);
    // Eleven option characters are followed by the seconds per question, 30, and padded with
    // spaces to the 100-character field.
    std::string options = "00011111000" "30";
    options.resize(100, ' ');
    EXPECT_EQ(FieldText(h.Options), options);
    EXPECT_EQ(TrimRight(FieldText(h.VersionMark)), "version 2.0");
    EXPECT_EQ(TrimRight(FieldText(header::QuestionsToAsk(h))), "1");
    // The passing score is stored right-aligned in three characters, so 75 is written as " 75".
    EXPECT_EQ(TrimRight(FieldText(header::PassingScore(h))), " 75");
    EXPECT_EQ(TrimRight(FieldText(header::CorrectFeedback(h))), "1000");
    EXPECT_EQ(TrimRight(FieldText(header::IncorrectFeedback(h))), "1110");
    EXPECT_EQ(TrimRight(FieldText(header::Owner(h))), "Ms Rivera");
    EXPECT_EQ(TrimRight(FieldText(header::InstructionsFile(h))),
              ui::ToFileText(dir.filePath("Algebra 1.txt")));
    EXPECT_EQ(h.ShuffleAnswers, 1);
    EXPECT_EQ(recordBytes(2), question1);  // only the header is written

    // A fresh view over the saved file shows the same values and labels.
    auto again = loadedView();
    EXPECT_EQ(again->shownValues(), view->shownValues());
    for (const char* label : {"lblNumOfQs", "lblSecondsPerQ", "Label5"})
        EXPECT_EQ(text(*again, label), text(*view, label)) << label;
}

TEST_F(FrmPropertiesTest, ChangedSettingsAreSavedAndLoadedBack) {
    auto view = loadedView();
    child<QLineEdit>(*view, "txtOwner")->setText("Mr Okafor");
    click(*view, "optNoShuffle");
    for (const char* box : {"chkSameNumQs", "chkTimeLimit", "chkAllowExit", "chkCorrect4", "chkIncorrect1"})
        click(*view, box);
    child<QScrollBar>(*view, "scrNumOfQs")->setValue(12);
    child<QScrollBar>(*view, "scrSecondsPerQ")->setValue(9000);
    child<QScrollBar>(*view, "VScroll1")->setValue(60);
    click(*view, "Command1");

    const TestRecord h = record(1);
    // Against the defaults 00011111000 and 30, three flag characters change, one for each clicked
    // option box, and the seconds become 9000.
    EXPECT_EQ(TrimRight(FieldText(h.Options)), "01011011001" "9000");
    EXPECT_EQ(TrimRight(FieldText(header::QuestionsToAsk(h))), "12");
    EXPECT_EQ(TrimRight(FieldText(header::PassingScore(h))), " 60");
    // chkCorrect4 sets the fourth character of 1000, and chkIncorrect1 clears the first character
    // of 1110.
    EXPECT_EQ(TrimRight(FieldText(header::CorrectFeedback(h))), "1001");
    EXPECT_EQ(TrimRight(FieldText(header::IncorrectFeedback(h))), "0110");
    EXPECT_EQ(TrimRight(FieldText(header::Owner(h))), "Mr Okafor");
    // optNoShuffle stores 0 in ShuffleAnswers.
    EXPECT_EQ(h.ShuffleAnswers, 0);

    auto again = loadedView();
    EXPECT_EQ(again->shownValues(), view->shownValues());
    EXPECT_EQ(text(*again, "lblNumOfQs"), "12");
    EXPECT_EQ(text(*again, "lblSecondsPerQ"), "9000");
    EXPECT_EQ(text(*again, "Label5"), "   60%");
    EXPECT_TRUE(child(*again, "scrNumOfQs")->isEnabled());
    EXPECT_TRUE(child(*again, "scrSecondsPerQ")->isEnabled());
}

TEST_F(FrmPropertiesTest, EachCheckBoxEnablesItsControls) {
    struct Rule {
        const char* box;
        std::vector<const char*> controls;
    };
    const Rule rules[] = {
        {"chkSameNumQs", {"lblNumOfQs", "scrNumOfQs"}},
        {"chkTimeLimit", {"lblSecondsPerQ", "scrSecondsPerQ"}},
        {"chkShowInstructions", {"txtInstructionsFileName", "cmdEdit"}},
    };
    auto view = loadedView();
    for (const Rule& rule : rules) {
        // Each box is clicked twice, on and then off, and its controls follow it.
        for (const bool on : {true, false}) {
            click(*view, rule.box);
            for (const char* control : rule.controls)
                EXPECT_EQ(child(*view, control)->isEnabled(), on) << rule.box << " " << control;
        }
    }
}

TEST_F(FrmPropertiesTest, LabelsFollowTheirBars) {
    auto view = loadedView();
    click(*view, "chkSameNumQs");
    auto* questions = child<QScrollBar>(*view, "scrNumOfQs");
    questions->setFocus();
    // Up from 1 gives 2, because on this bar Up raises the value.
    QTest::keyClick(questions, Qt::Key_Up);  // the top end is the largest value
    EXPECT_EQ(questions->value(), 2);
    // Labels updated by moving a bar carry a leading space, while a loaded label has none, as the
    // "1" shown after loading does.
    EXPECT_EQ(text(*view, "lblNumOfQs"), " 2");
    questions->setValue(12);
    EXPECT_EQ(text(*view, "lblNumOfQs"), " 12");
    child<QScrollBar>(*view, "scrSecondsPerQ")->setValue(600);
    EXPECT_EQ(text(*view, "lblSecondsPerQ"), " 600");
    child<QScrollBar>(*view, "VScroll1")->setValue(100);
    // While the bar moves, the pass label reads "   100%".
    EXPECT_EQ(text(*view, "Label5"), "   100%");
}

TEST_F(FrmPropertiesTest, StoredNumbersLoadAsTheirLabelsShowThem) {
    struct Case {
        const char* passing;
        const char* options;
        int score;
        const char* label5;
        const char* seconds;
    };
    // A stored pass of 50 shows 50. An empty pass, or 30, which is below the bar's minimum of 50,
    // shows 75. Seconds of 99999, above the bar's maximum, show 9000, and no seconds at all show
    // the minimum of 5.
    for (const Case& c : {Case{" 50", "00011111001" "60", 50, "   50%", "60"},
                          Case{"", "00011111001", 75, "   75%", "5"},
                          Case{" 30", "00011111001" "99999", 75, "   75%", "9000"}}) {
        changeHeader([&](TestRecord& h) {
            SetField(h.VersionMark, "version 2.0");
            SetField(h.Options, c.options);
            SetField(header::PassingScore(h), c.passing);
        });
        auto view = loadedView();
        EXPECT_EQ(child<QScrollBar>(*view, "VScroll1")->value(), c.score) << c.passing;
        EXPECT_EQ(text(*view, "Label5"), c.label5) << c.passing;
        EXPECT_EQ(text(*view, "lblSecondsPerQ"), c.seconds) << c.options;
        EXPECT_EQ(child<QScrollBar>(*view, "scrSecondsPerQ")->value(),
                  QString(c.seconds).toInt()) << c.options;
        // Each options string here has its eleventh flag set, the flag chkTimeLimit saved above,
        // so the seconds label is enabled.
        EXPECT_TRUE(child(*view, "lblSecondsPerQ")->isEnabled());
    }
}

TEST_F(FrmPropertiesTest, EmptyOwnerAndPasswordBoxesKeepTheStoredOnes) {
    auto view = loadedView();
    child<QLineEdit>(*view, "txtOwner")->clear();
    child<QLineEdit>(*view, "txtPassword")->clear();
    // Saving with both boxes empty keeps the header's owner and password instead of blanking them.
    click(*view, "Command1");
    EXPECT_EQ(TrimRight(FieldText(header::Owner(record(1)))), "Ms Rivera");
    EXPECT_EQ(TrimRight(FieldText(header::Password(record(1)))), "secret");
}

TEST_F(FrmPropertiesTest, TheNoIdentityOptionKeepsWhatTheHeaderHeld) {
    changeHeader([](TestRecord& h) {
        SetField(h.VersionMark, "version 2.0");
        // This string differs from the saved defaults only in the third flag. The disabled box
        // still shows it checked, and saving keeps it.
        SetField(h.Options, "00111111000" "30");
    });
    auto view = loadedView();
    EXPECT_TRUE(checked(*view, "chkNoIdReq"));
    EXPECT_FALSE(child(*view, "chkNoIdReq")->isEnabled());
    click(*view, "Command1");
    EXPECT_EQ(OptionChar(record(1), kNoIdReq), '1');
}

TEST_F(FrmPropertiesTest, AHeaderCutShortOrMissingLoadsWithoutHarm) {
    const std::string full = Bytes(testPath());
    {
        QFile f(testPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(full.substr(0, 800).data(), 800);  // the owner and password survive
    }
    auto view = loadedView();
    EXPECT_EQ(child<QLineEdit>(*view, "txtOwner")->text(), "Ms Rivera");
    EXPECT_EQ(child<QLineEdit>(*view, "txtPassword")->text(), "secret");
    // The pass bar falls back to 75, because the stored score is lost with the cut.
    EXPECT_EQ(child<QScrollBar>(*view, "VScroll1")->value(), 75);

    ASSERT_TRUE(QFile::remove(testPath()));
    // A missing file loads with empty fields.
    auto missing = loadedView();
    EXPECT_FALSE(QFileInfo::exists(testPath()));  // reading never creates the test
    EXPECT_EQ(child<QLineEdit>(*missing, "txtOwner")->text(), "");
}

// ---- Encryption -----------------------------------------------------------------

TEST_F(FrmPropertiesTest, TurningEncryptionOnConvertsEveryRecordOnceAndOffBringsThePlainTextsBack) {
    addQuestions();
    auto view = loadedView();
    click(*view, "chkEncrypt");
    click(*view, "Command1");
    EXPECT_TRUE(services.dialogs.shown.empty());
    EXPECT_TRUE(test->EncryptionActive);

    const TestRecord h = record(1);
    EXPECT_TRUE(OptionOn(h, kEncrypt));
    for (auto field : {FieldText(header::Owner(h)), FieldText(header::Password(h))}) {
        const int marker = static_cast<unsigned char>(field[0]);
        EXPECT_TRUE(marker >= 201 && marker <= 209);
    }
    EXPECT_EQ(DecryptField(FieldText(header::Owner(h)), true), "Ms Rivera");
    EXPECT_EQ(DecryptField(FieldText(header::Password(h)), true), "secret");
    // Questions 1 to 3 are records 2 to 4. Their numbers stay plain, while their texts decipher
    // back to the originals.
    for (int n = 1; n <= 3; ++n) {
        const TestRecord q = record(n + 1);
        const Question& plain = kQuestions[n - 1];
        EXPECT_EQ(q.Number, n);
        EXPECT_NE(TrimRight(FieldText(q.Question)), plain.text);
        EXPECT_EQ(DecryptField(FieldText(q.Question), true), plain.text);
        EXPECT_EQ(DecryptField(FieldText(q.Explanation), true), plain.explanation);
        EXPECT_EQ(DecryptField(FieldText(q.Answer), true), plain.answer);
        EXPECT_EQ(DecryptField(FieldText(q.Choice1), true), plain.choice1);
    }

    // Saved again with Encrypt unchanged: only the header is written.
    const std::string questions = Bytes(testPath()).substr(kTestRecordSize);
    click(*view, "Command1");
    EXPECT_EQ(Bytes(testPath()).substr(kTestRecordSize), questions);
    EXPECT_EQ(DecryptField(FieldText(header::Owner(record(1))), true), "Ms Rivera");

    // A new view shows the deciphered owner; turning encryption off brings the plain texts back.
    test->EncryptionActive = false;  // loading sets it from the header
    auto reloaded = loadedView();
    EXPECT_TRUE(test->EncryptionActive);
    EXPECT_EQ(child<QLineEdit>(*reloaded, "txtOwner")->text(), "Ms Rivera");
    EXPECT_TRUE(checked(*reloaded, "chkEncrypt"));
    click(*reloaded, "chkEncrypt");
    click(*reloaded, "Command1");
    EXPECT_FALSE(test->EncryptionActive);
    EXPECT_EQ(TrimRight(FieldText(header::Owner(record(1)))), "Ms Rivera");
    EXPECT_EQ(TrimRight(FieldText(header::Password(record(1)))), "secret");
    const char* const cutKinds[] = {"TRUE/FA", "TYPED", "MULTIPL"};  // the enciphered kind was cut
    for (int n = 1; n <= 3; ++n) {
        const TestRecord q = record(n + 1);
        EXPECT_EQ(TrimRight(FieldText(q.Question)), kQuestions[n - 1].text);
        // Kinds longer than seven characters come back cut: TRUE/FALSE becomes TRUE/FA and
        // MULTIPLE becomes MULTIPL, while TYPED fits whole.
        EXPECT_EQ(TrimRight(FieldText(q.Kind)), cutKinds[n - 1]);
        EXPECT_EQ(TrimRight(FieldText(q.Choice2)), kQuestions[n - 1].choice2);
        EXPECT_EQ(TrimRight(FieldText(q.Explanation)), kQuestions[n - 1].explanation);
    }
}

TEST_F(FrmPropertiesTest, AReadOnlyTestIsLeftAsItWasWithOneMessage) {
    addQuestions();
    struct Case {
        const char* change;  // the box clicked before Save, or none
        bool storedEncrypted;
    };
    // The three cases are turning encryption on, saving with it unchanged, and turning it off on a
    // file that is already encrypted.
    for (const Case& c : {Case{"chkEncrypt", false}, Case{nullptr, false}, Case{"chkEncrypt", true}}) {
        // In the encrypted case the file is first saved with Encrypt on, while it is still
        // writable.
        if (c.storedEncrypted) {
            auto setUp = loadedView();
            click(*setUp, "chkEncrypt");
            click(*setUp, "Command1");
        }
        auto view = loadedView();
        if (c.change) click(*view, c.change);
        child<QLineEdit>(*view, "txtOwner")->setText("Someone Else");
        // Read-only for owner and group, set after loading and after the changes, so only the save
        // meets the denial.
        ASSERT_TRUE(QFile::setPermissions(testPath(), QFile::ReadOwner | QFile::ReadGroup));
        const std::string before = Bytes(testPath());
        services.dialogs.shown.clear();

        click(*view, "Command1");
        EXPECT_EQ(Bytes(testPath()), before) << (c.change ? c.change : "unchanged");
        EXPECT_EQ(services.dialogs.messages(),
                  QStringList{"Access to change this test file was denied by your OS.\n"
                              "Make sure the file is not READ ONLY."});
        // EncryptionActive stays as stored because the save failed.
        EXPECT_EQ(test->EncryptionActive, c.storedEncrypted);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  (QStringList{"Algebra 1.ini", "Algebra 1.tst"}));  // no converted copy left
        // The file is made writable again before the next case.
        ASSERT_TRUE(QFile::setPermissions(testPath(), QFile::ReadOwner | QFile::WriteOwner));
    }
}

// ---- Instructions ---------------------------------------------------------------

TEST_F(FrmPropertiesTest, EditAsksForTheInstructionsEditorOnTheShownPath) {
    auto view = loadedView();
    QSignalSpy spy(view.get(), &FrmProperties::instructionsEditRequested);
    // Edit is enabled only after Show Instructions is ticked.
    click(*view, "chkShowInstructions");
    click(*view, "cmdEdit");
    ASSERT_EQ(spy.count(), 1);
    // The signal carries the path shown in the instructions box.
    EXPECT_EQ(spy.first().first().toString(), dir.filePath("Algebra 1.txt"));
}

TEST_F(FrmPropertiesTest, ShowInstructionsEntersAndRemovesItsFileAtOnce) {
    auto view = loadedView();
    click(*view, "chkShowInstructions");
    EXPECT_EQ(listed(*view), (QStringList{"Algebra 1.tst", "Algebra 1.txt"}));
    click(*view, "chkShowInstructions");
    EXPECT_EQ(listed(*view), QStringList{"Algebra 1.tst"});
    click(*view, "chkShowInstructions");
    EXPECT_EQ(listed(*view), (QStringList{"Algebra 1.tst", "Algebra 1.txt"}));
    // Each tick on appends "$Algebra 1.txt", and each tick off marks that entry "~". After on,
    // off, on, the fourth record is the marked entry and the fifth is the new one.
    const std::vector<std::string> r = infoRecords();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[3], InfoRecord("~"));
    EXPECT_EQ(r[4], InfoRecord("$Algebra 1.txt"));
    EXPECT_EQ(OptionChar(record(1), kShowInstructions), '\0');  // Save was not pressed
}

TEST_F(FrmPropertiesTest, LoadingWithShowInstructionsOnEntersTheFileOnce) {
    changeHeader([](TestRecord& h) {
        SetField(h.VersionMark, "version 2.0");
        // The ninth flag is set, the flag behind chkShowInstructions, which enables Edit.
        SetField(h.Options, "00011111100" "30");
    });
    auto view = loadedView();
    EXPECT_TRUE(child(*view, "cmdEdit")->isEnabled());
    EXPECT_EQ(listed(*view), (QStringList{"Algebra 1.tst", "Algebra 1.txt"}));
    // Loading the same header a second time adds no second entry, so four records remain.
    loadedView();
    EXPECT_EQ(infoRecords().size(), 4u);
    // Loading a header without the option into a view that showed it takes nothing away.
    changeHeader([](TestRecord& h) { SetField(h.Options, "00011111000" "30"); });
    view->LoadProperties();
    EXPECT_FALSE(checked(*view, "chkShowInstructions"));
    EXPECT_EQ(listed(*view), (QStringList{"Algebra 1.tst", "Algebra 1.txt"}));
}

// ---- Dependencies ---------------------------------------------------------------

TEST_F(FrmPropertiesTest, ATestWithoutInfoFileShowsAnEmptyListAndGetsAnEmptyFile) {
    ASSERT_TRUE(QFile::remove(infoPath()));
    // Building the view, even without loading, creates an empty info file when none exists.
    FrmProperties view(test);
    EXPECT_TRUE(listed(view).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(infoPath()));
    EXPECT_EQ(QFileInfo(infoPath()).size(), 0);
}

TEST_F(FrmPropertiesTest, TheListIsAlphabeticalWhateverTheLetterCase) {
    // The entries are appended out of alphabetical order.
    for (const char* name : {"zeta.bmp", "Beta.txt", "alpha.wav", "beta.txt"})
        ASSERT_TRUE(AppendInfoEntry(ui::ToPath(infoPath()), name).ok);
    FrmProperties view(test);
    // The list is sorted without regard to letter case, and Beta.txt comes before beta.txt.
    EXPECT_EQ(listed(view),
              (QStringList{"Algebra 1.tst", "alpha.wav", "Beta.txt", "beta.txt", "zeta.bmp"}));
}

TEST_F(FrmPropertiesTest, TheAddViewAddsTheChosenFileAndClosesOrSaysWhy) {
    // Creates two extra files in the test's folder for the add view to offer.
    for (const char* name : {"Logo.bmp", "notes"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto view = loadedView();
    click(*view, "cmdAdd");
    QPointer<FrmAddFile> add = view->addFileView();
    ASSERT_FALSE(add.isNull());
    EXPECT_EQ(add->windowTitle(), "Add File Dependancy");
    EXPECT_TRUE(add->isVisible());
    EXPECT_EQ(add->minimumSize(), add->maximumSize());
    auto* files = child<ui::FileListBox>(*add, "File1");
    QStringList shown;
    for (int i = 0; i < files->count(); ++i) shown << files->item(i)->text();
    // The add view lists every file in the folder in name order, the info file included.
    EXPECT_EQ(shown, (QStringList{"Algebra 1.ini", "Algebra 1.tst", "Logo.bmp", "notes"}));
    EXPECT_EQ(child<QPushButton>(*add, "Command1")->text(), "&Add");
    EXPECT_TRUE(child<QPushButton>(*add, "Command1")->isDefault());
    EXPECT_EQ(child<QPushButton>(*add, "Command2")->text(), "&Cancel");

    // Nothing chosen, then a file already listed: a message, and the view stays.
    click(*add, "Command1");
    files->setCurrentItem(files->findItems("Algebra 1.tst", Qt::MatchExactly).first());
    click(*add, "Command1");
    EXPECT_EQ(services.dialogs.messages(),
              (QStringList{"No File has been selected.",
                           "The file you selected is already in the list of file dependancies."}));
    EXPECT_TRUE(add->isVisible());
    // The info file still holds only the three entries the new test started with.
    EXPECT_EQ(infoRecords().size(), 3u);

    files->setCurrentItem(files->findItems("notes", Qt::MatchExactly).first());
    click(*add, "Command1");
    settle();
    EXPECT_TRUE(add.isNull());
    // A file not yet listed is added, and the add view closes.
    EXPECT_EQ(listed(*view), (QStringList{"Algebra 1.tst", "notes"}));

    // A double-click adds too; the list stays in alphabetical order.
    click(*view, "cmdAdd");
    add = view->addFileView();
    files = child<ui::FileListBox>(*add, "File1");
    QListWidgetItem* logo = files->findItems("Logo.bmp", Qt::MatchExactly).first();
    files->setCurrentItem(logo);
    // The double-click signal is emitted directly instead of simulating the mouse.
    emit files->itemDoubleClicked(logo);
    settle();
    EXPECT_TRUE(add.isNull());
    EXPECT_EQ(listed(*view), (QStringList{"Algebra 1.tst", "Logo.bmp", "notes"}));
    const std::vector<std::string> r = infoRecords();
    ASSERT_EQ(r.size(), 5u);
    // Entries are appended in the order they were added, while the list shows them sorted.
    EXPECT_EQ(r[3], InfoRecord("$notes"));
    EXPECT_EQ(r[4], InfoRecord("$Logo.bmp"));

    click(*view, "cmdAdd");
    add = view->addFileView();
    click(*add, "Command2");
    settle();
    // Cancel closes the add view without adding an entry.
    EXPECT_TRUE(add.isNull());
    EXPECT_EQ(infoRecords().size(), 5u);
}

TEST_F(FrmPropertiesTest, RemoveFileMarksTheEntryAndReAddingAppendsANewOne) {
    auto view = loadedView();
    click(*view, "cmdRemove");
    EXPECT_EQ(services.dialogs.messages(), QStringList{"No File has been selected."});

    selectListed(*view, "Algebra 1.tst");
    click(*view, "cmdRemove");
    EXPECT_TRUE(listed(*view).isEmpty());
    // Removing marks the test's entry, the third record, with "~" instead of deleting it.
    EXPECT_EQ(infoRecords()[2], InfoRecord("~"));

    click(*view, "cmdAdd");
    auto* files = child<ui::FileListBox>(*view->addFileView(), "File1");
    files->setCurrentItem(files->findItems("Algebra 1.tst", Qt::MatchExactly).first());
    click(*view->addFileView(), "Command1");
    EXPECT_EQ(listed(*view), QStringList{"Algebra 1.tst"});
    const std::vector<std::string> r = infoRecords();
    ASSERT_EQ(r.size(), 4u);
    // Re-adding appends a fresh entry after the marked one, making four records.
    EXPECT_EQ(r[2], InfoRecord("~"));
    EXPECT_EQ(r[3], InfoRecord("$Algebra 1.tst"));
}

TEST_F(FrmPropertiesTest, InTheFrameTheAddViewIsAChildWindow) {
    MDIForm1 frame;
    auto* view = new FrmProperties(test);
    // windowRequested sends the add view to showChild, which puts it in the frame as a subwindow.
    QObject::connect(view, &FrmProperties::windowRequested, &frame, &MDIForm1::showChild);
    view->LoadProperties();
    frame.showChild(view);
    click(*view, "cmdAdd");
    FrmAddFile* add = view->addFileView();
    ASSERT_NE(add, nullptr);
    QStringList children;
    for (QMdiSubWindow* sub : frame.area()->subWindowList()) children << sub->widget()->objectName();
    EXPECT_EQ(children, (QStringList{"frmProperties", "frmAddFile"}));
}

}  // namespace

// ---- Closing with unsaved settings --------------------------------------------

// Closing asks only when a save would change the stored header; a header that was
// never saved always would.
TEST_F(FrmPropertiesTest, ClosingAsksToSaveOnlySettingsThatDifferFromTheFile) {
    const QString question = "Save the changes to this test's properties?";
    {
        SCOPED_TRACE("a new test's header, as created");
        const std::string before = Bytes(testPath());
        auto view = loadedView();
        // No is queued as the answer to the one question expected.
        services.dialogs.yesNoCancelAnswers = {ui::Answer::No};
        EXPECT_TRUE(view->close());
        ASSERT_EQ(services.dialogs.shown.size(), 1u);
        EXPECT_EQ(services.dialogs.shown[0].kind, "yesnocancel");
        EXPECT_EQ(services.dialogs.shown[0].text, question);
        // Yes is the preset answer.
        EXPECT_EQ(services.dialogs.shown[0].defaultAnswer, ui::Answer::Yes);
        EXPECT_EQ(Bytes(testPath()), before);  // No: the creation bytes stay
    }
    services.dialogs.shown.clear();
    {
        SCOPED_TRACE("saved, then closed unchanged");
        auto view = loadedView();
        // After Save nothing differs from the file, so closing asks nothing.
        click(*view, "Command1");
        EXPECT_TRUE(view->close());
        EXPECT_TRUE(services.dialogs.shown.empty());
    }
    {
        SCOPED_TRACE("an encrypted test, owner and password shown as stored");
        auto view = loadedView();
        click(*view, "chkEncrypt");
        click(*view, "Command1");
        auto again = loadedView();
        // Loaded from an encrypted header, the deciphered owner and password compare equal to what
        // is stored.
        EXPECT_FALSE(again->hasUnsavedChanges());
        child<QLineEdit>(*again, "txtPassword")->setText("other");
        EXPECT_TRUE(again->hasUnsavedChanges());
        child<QLineEdit>(*again, "txtPassword")->setText("");  // an empty box keeps the stored one
        EXPECT_FALSE(again->hasUnsavedChanges());
        click(*again, "chkAllowPrint");
        EXPECT_TRUE(again->hasUnsavedChanges());
        // Ticking the box back restores equality with the file.
        click(*again, "chkAllowPrint");
        EXPECT_FALSE(again->hasUnsavedChanges());
    }
    {
        SCOPED_TRACE("a test saved in another folder names its instructions there");
        changeHeader([](TestRecord& h) { SetField(header::InstructionsFile(h), "C:\\Tests\\Algebra 1.txt"); });
        // An instructions path from another folder loads without counting as a change.
        EXPECT_FALSE(loadedView()->hasUnsavedChanges());
    }
}

TEST_F(FrmPropertiesTest, YesSavesNoDiscardsAndCancelKeepsTheViewOpen) {
    struct Case {
        ui::Answer answer;
        bool closes;
        bool saved;
    };
    for (const Case& c : {Case{ui::Answer::Yes, true, true}, Case{ui::Answer::No, true, false},
                          Case{ui::Answer::Cancel, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        TestRecord created = record(1);
        // Options and version mark are blanked in every round, so the header looks never saved
        // again even after the Yes case wrote it.
        SetField(created.Options, "");
        SetField(created.VersionMark, "");
        ASSERT_TRUE(WriteTestRecord(test->Path, 1, created).ok);
        const std::string before = Bytes(testPath());
        auto view = loadedView();
        click(*view, "chkTimeLimit");
        services.dialogs.yesNoCancelAnswers = {c.answer};
        view->show();
        // On Cancel, close returns false and the view stays visible.
        EXPECT_EQ(view->close(), c.closes);
        EXPECT_EQ(view->isVisible(), !c.closes);
        EXPECT_EQ(OptionOn(record(1), kTimeLimit), c.saved);
        if (!c.saved) {
            // No and Cancel leave the file's bytes untouched.
            EXPECT_EQ(Bytes(testPath()), before);
        }
    }
}

TEST_F(FrmPropertiesTest, AYesWhoseSaveFailsKeepsTheViewAndItsSettings) {
    auto view = loadedView();
    click(*view, "chkTimeLimit");
    const std::string before = Bytes(testPath());
    // With only owner-read permission left, the save after Yes fails.
    QFile::setPermissions(testPath(), QFile::ReadOwner);
    services.dialogs.yesNoCancelAnswers = {ui::Answer::Yes};
    view->show();
    // The failed save keeps the view open with its box still ticked, and the failure shows one
    // message.
    EXPECT_FALSE(view->close());
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(checked(*view, "chkTimeLimit"));
    EXPECT_EQ(Bytes(testPath()), before);
    EXPECT_EQ(services.dialogs.messages().size(), 1);
}

// ---- The password and the bars ---------------------------------------------------

TEST_F(FrmPropertiesTest, ThePasswordIsMaskedUntilShowIsPressed) {
    auto view = loadedView();
    auto* password = child<QLineEdit>(*view, "txtPassword");
    auto* show = child<QPushButton>(*view, "cmdShowPassword");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->text(), "secret");
    EXPECT_EQ(show->text(), "Show");
    EXPECT_TRUE(show->isCheckable());
    EXPECT_FALSE(show->accessibleName().isEmpty());
    // Show is a checkable toggle: checked unmasks the password, and unchecked masks it again.
    show->click();
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    show->click();
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
}

TEST_F(FrmPropertiesTest, TheSecondsBarStepsOneByItsArrowsAndTenBesideItsThumb) {
    auto view = loadedView();
    click(*view, "chkTimeLimit");
    auto* bar = child<QScrollBar>(*view, "scrSecondsPerQ");
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), 10);
    // One page step from 30 gives 40, and one arrow step down from there gives 39.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), 40);
    EXPECT_EQ(text(*view, "lblSecondsPerQ"), " 40");
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar->value(), 39);
}
