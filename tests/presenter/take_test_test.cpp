// Whole test runs through the real windows: the main window's Begin, the intro and
// instructions screens, the number-of-questions dialog, the questions, feedback,
// the clock and time limit, the score report and the score log's bytes. The clock,
// the random numbers and every modal window are scripted.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "accessibility.h"
#include "answers_file.h"
#include "controls.h"
#include "date_texts.h"
#include "field_cipher.h"
#include "frm_main.h"
#include "frm_take_test.h"
#include "open_test.h"
#include "paths.h"
#include "score_log.h"
#include "test_doubles.h"
#include "test_record.h"
#include "text_conversion.h"
#include "twips.h"

using namespace quorvel;
using namespace quorvel::presenter;

namespace {

struct Question {
    // Each question has five choice slots. Empty strings leave a slot blank, which the window
    // hides.
    std::string text, kind;  // kind: "TRUE/FALSE", "TYPED", "MULTIPLE"
    std::array<std::string, 5> choices;
    std::string answer, explanation;
};

struct TestDesign {
    std::string name = "Sample";
    std::vector<Question> questions;
    // flags[i] is option i + 1 of the header's Options. BuildOptions turns the flags and
    // secondsPerQuestion into the stored string.
    std::array<bool, 11> flags{};  // options 1..11
    int secondsPerQuestion = 0;
    std::string correctFeedback = "0000", incorrectFeedback = "0000";
    std::string passingScore = " 75";
    // questionsToAsk is only used when SameNumQs is set.
    std::string questionsToAsk = "0";
    std::int16_t shuffleAnswers = 0;
    std::string owner = "Ms Rivera";
    std::string instructions;  // written beside the test when not empty
};

// Flag positions, as in the header's Options.
enum { DontShuffle = 0, SameNumQs, NoIdReq, AllowPrint, AllowSelectNumQs, AllowExit,
       // These names index TestDesign::flags, which starts at 0, while the option numbers in the
       // header start at 1.
       AllowViewRealTimeScore, AllowEndScore, ShowInstructions, Encrypt, TimeLimit };

std::vector<Question> CapitalsQuestions(int n) {
    const char* cities[][2] = {{"France", "Paris"}, {"Italy", "Rome"},   {"Norway", "Oslo"},
                               {"Spain", "Madrid"}, {"Peru", "Lima"},    {"Japan", "Tokyo"},
                               {"Egypt", "Cairo"},  {"Chile", "Santiago"}, {"Kenya", "Nairobi"},
                               {"Cuba", "Havana"},  {"Iran", "Tehran"},  {"Mali", "Bamako"}};
    std::vector<Question> qs;
    for (int i = 0; i < n; ++i) {
        Question q;
        // The "(n)" suffix keeps each question's text unique even after the twelve cities wrap
        // around. The answers map and the asked list are both keyed by that text.
        q.text = std::string("What is the capital of ") + cities[i % 12][0] + "? (" + std::to_string(i + 1) + ")";
        q.kind = "MULTIPLE";
        // The right answer is always the first stored choice, followed by the next two cities, so
        // without answer shuffling it appears at position A.
        q.choices = {cities[i % 12][1], cities[(i + 1) % 12][1], cities[(i + 2) % 12][1], "", ""};
        q.answer = cities[i % 12][1];
        q.explanation = std::string(cities[i % 12][1]) + " is the capital.";
        qs.push_back(q);
    }
    return qs;
}

std::vector<Question> MixedQuestions() {
    return {
        {"Water boils at 100 degrees Celsius at sea level.", "TRUE/FALSE", {"TRUE", "FALSE", "", "", ""},
         "TRUE", "At one atmosphere."},
        {"Type the chemical symbol for gold.", "TYPED", {"Au", "", "", "", ""}, "Au", "From aurum."},
        {"Which planet is largest?", "MULTIPLE", {"Mars", "Jupiter", "", "Venus", ""}, "Jupiter",
         "Jupiter is a gas giant."},
    };
}

class TakeTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previousCwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // The main window is created later, by take, and by then it finds this folder already
        // present.
        QDir(dir.path()).mkdir("tests");
        // Every screen before the questions is left with its one button.
        services.modals.always["Form2"] = [this](QDialog* d) {
            introOwner = d->findChild<QLabel*>("Label2")->text();
            introName = d->findChild<QLabel*>("Label1")->text();
            d->findChild<QPushButton*>("Command1")->click();
        };
        services.modals.always["frmInstructions"] = [this](QDialog* d) {
            instructionsShown = true;
            d->findChild<QPushButton*>("Command1")->click();
        };
        services.modals.always["frmCI"] = [this](QDialog* d) {
            // Feedback is recorded as "small:" or "big:" plus the texts shown. The explanation and
            // answer parts are added only when their frames are visible.
            feedback.push_back("small:" + d->findChild<QLabel*>("Label1")->text());
            d->findChild<QPushButton*>("Command1")->click();
        };
        services.modals.always["frmBig"] = [this](QDialog* d) {
            QString seen = "big:" + d->findChild<QLabel*>("Label1")->text() + "|" +
                           d->findChild<QLabel*>("Label4")->text();
            if (d->findChild<QWidget*>("Frame1")->isVisible())
                seen += "|explanation:" + d->findChild<QLabel*>("Label2")->text();
            if (d->findChild<QWidget*>("Frame2")->isVisible())
                seen += "|answer:" + d->findChild<QLabel*>("Label3")->text();
            feedback.push_back(seen);
            d->findChild<QPushButton*>("Command1")->click();
        };
        services.modals.always["frmScore"] = [this](QDialog* d) {
            // Each bar shows, and stays inside the chart, whatever the numbers.
            auto* chart = d->findChild<QWidget*>("Frame1");
            for (const char* name : {"barRequired", "barMyScore"}) {
                const QRect bar = chart->findChild<QWidget*>(name)->geometry();
                EXPECT_GE(bar.width(), ui::Px(15)) << name;
                EXPECT_LT(bar.right(), chart->width()) << name;
            }
            reports.push_back(d->findChild<QLabel*>("barMyScore")->text());
            reportRequired = d->findChild<QLabel*>("barRequired")->text();
            reportName = d->findChild<QLabel*>("Label2")->text();
            reportDate = d->findChild<QLabel*>("Label3")->text();
            reportTime = d->findChild<QLabel*>("Label4")->text();
            d->findChild<QPushButton*>("Command1")->click();
        };
        // Seconds 0 is what the answers file's start time expects.
        services.clock.current = QDateTime(QDate(2026, 3, 14), QTime(15, 45, 0));  // seconds 0
    }
    void TearDown() override { QDir::setCurrent(previousCwd); }

    QString testsFolder() const { return dir.filePath("tests"); }
    QString logPath(const QString& taker = "Ana") const { return testsFolder() + "/" + taker + ".log"; }
    QString answersPath(const QString& taker = "Ana") const {
        return testsFolder() + "/" + taker + ".answers.csv";
    }
    static QString fileText(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    void write(const TestDesign& design) {
        // The test file is named after the design in the tests folder, the same name that take
        // later selects in the list.
        const std::string path = ui::ToPath(testsFolder() + "/" + QString::fromStdString(design.name) + ".tst");
        const bool encrypt = design.flags[Encrypt];
        // A repeatable series of values for the cipher, so a test's bytes are the same on every
        // run: 0.01, then 7/9 + 0.01, then 5/9 + 0.01, and so on.
        const UnitRandom shifts = [n = 0]() mutable { return ((n++ * 7) % 9) / 9.0 + 0.01; };
        // Each text field goes through EncryptField. It is enciphered only when the design's
        // Encrypt flag is set.
        auto stored = [&](const std::string& text) { return EncryptField(text, encrypt, shifts); };
        TestRecord h{};
        SetField(header::Owner(h), stored(design.owner));
        SetField(header::Password(h), stored("secret"));
        SetField(header::CorrectFeedback(h), design.correctFeedback);
        SetField(header::IncorrectFeedback(h), design.incorrectFeedback);
        SetField(header::PassingScore(h), design.passingScore);
        SetField(header::QuestionsToAsk(h), design.questionsToAsk);
        // The stored instructions path has a Windows folder. The window finds the file by its name
        // in the tests folder, where the block below writes it.
        SetField(header::InstructionsFile(h), "C:\\Quorvel\\tests\\" + design.name + ".txt");
        SetField(h.Options, BuildOptions(design.flags, design.secondsPerQuestion));
        SetField(h.VersionMark, kVersionMark);
        h.ShuffleAnswers = design.shuffleAnswers;
        ASSERT_TRUE(CreateTestFile(path, h).ok);
        std::int16_t n = 0;
        for (const Question& q : design.questions) {
            TestRecord r{};
            // Questions are numbered from 1 in file order. The answers file reports this number.
            r.Number = ++n;
            SetField(r.Question, stored(q.text));
            SetField(r.Kind, stored(q.kind));
            SetField(r.Choice1, stored(q.choices[0]));
            SetField(r.Choice2, stored(q.choices[1]));
            SetField(r.Choice3, stored(q.choices[2]));
            SetField(r.Choice4, stored(q.choices[3]));
            SetField(r.Choice5, stored(q.choices[4]));
            SetField(r.Answer, stored(q.answer));
            SetField(r.Explanation, stored(q.explanation));
            ASSERT_TRUE(AppendTestRecord(path, r).ok);
        }
        if (!design.instructions.empty()) {
            QFile f(testsFolder() + "/" + QString::fromStdString(design.name) + ".txt");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(design.instructions.c_str());
        }
        // Keys the questions by their plain text so answer can find the right reply from what is
        // on screen.
        for (const Question& q : design.questions) answers[q.text] = q;
    }

    // Picks the test and the name in the main window and presses Begin; `during`
    // plays the taker's part once the first question is on screen.
    void take(const QString& testName, const std::function<void(FrmTakeTest*)>& during,
              const QString& taker = "Ana") {
        // A new main window is made for every attempt, replacing the one before, so the list is
        // re-read and the new test file is found.
        main = std::make_unique<FrmMain>();
        auto* list = main->findChild<ui::FileListBox*>("File4");
        auto items = list->findItems(testName + ".tst", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        list->setCurrentItem(items.first());
        main->findChild<QLineEdit*>("txtName")->setText(taker);
        // Queued for the next showing of the test window; it captures by reference because the
        // modal runs inside the click below. During the run, window points at the test window.
        services.modals.handlers["frmTakeTest"].push_back([&](QDialog* d) {
            auto* w = static_cast<FrmTakeTest*>(d);
            window = w;
            w->startRun();
            // The taker plays only if the window is still shown and the run has not ended. A test
            // with no questions, or a fixed count of zero, ends before this point.
            if (w->isVisible() && !w->run().Ended) during(w);
            window = nullptr;
        });
        main->findChild<QPushButton*>("Command9")->click();
    }

    // ---- the taker's part ----
    static QString questionText(FrmTakeTest* w) { return w->findChild<QLabel*>("lblQuestion")->text(); }
    static QLabel* label(FrmTakeTest* w, char position) {
        return w->findChild<QLabel*>(QString("label") + position);
    }
    static QPushButton* button(FrmTakeTest* w, char position) {
        return w->findChild<QPushButton*>(QString("answer") + position);
    }
    static void next(FrmTakeTest* w) { QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton); }
    // Chooses the right answer (or, with `right` false, a wrong one) and presses Next.
    void answer(FrmTakeTest* w, bool right) {
        // Looking up a text the test did not write throws, which makes an unexpected question fail
        // the test.
        const Question& q = answers.at(questionText(w).toStdString());
        asked.push_back(q.text);
        if (q.kind == "TYPED") {
            // The right answer is typed in small letters, which shows that typed answers are
            // compared without regard to letter case. "lead" is always wrong.
            QTest::keyClicks(w->findChild<QLineEdit*>("txtANswer"),
                             right ? QString::fromStdString(q.answer).toLower() : "lead");
        } else {
            bool chosen = false;
            // Only visible buttons with non-empty text are candidates. Clicking the label, not the
            // button, checks that the text selects its button.
            for (char p : std::string("ABCDE")) {
                if (!button(w, p)->isVisible()) continue;
                const bool isRight = label(w, p)->text().toStdString() == q.answer;
                if (isRight == right && !label(w, p)->text().isEmpty()) {
                    QTest::mouseClick(label(w, p), Qt::LeftButton);  // the text selects its button
                    chosen = true;
                    break;
                }
            }
            EXPECT_TRUE(chosen) << q.text;
        }
        next(w);
    }
    void answerAll(FrmTakeTest* w, const std::function<bool(int)>& right) {
        // Stops when the window closes or the run ends. The 1000-step bound ends the loop even if
        // the run never does.
        for (int i = 0; w->isVisible() && !w->run().Ended && i < 1000; ++i) answer(w, right(i));
    }
    // Fires the clock `n` times.
    void tick(int n) {
        // Each fire stands for one second on the newest clock the test window registered.
        for (int i = 0; i < n; ++i) services.tickers.last()->fire();
    }

    std::vector<ScoreLogRecord> log(const QString& taker = "Ana") {
        std::vector<ScoreLogRecord> records;
        // With no log file an empty list is returned, which lets tests assert that nothing was
        // logged.
        if (QFile::exists(logPath(taker))) {
            EXPECT_TRUE(ReadScoreLog(ui::ToPath(logPath(taker)), &records).ok);
        }
        return records;
    }
    // Log fields are fixed-width and padded on the right, so they are cut to their width and
    // trimmed before comparing.
    static std::string text(const char* field, std::size_t width) { return TrimRight(std::string(field, width)); }

    QTemporaryDir dir;
    QString previousCwd;
    ui::TestServices services;
    std::unique_ptr<FrmMain> main;
    FrmTakeTest* window = nullptr;
    std::map<std::string, Question> answers;
    std::vector<std::string> asked;
    QStringList feedback, reports;
    QString introOwner, introName, reportRequired, reportName, reportDate, reportTime;
    bool instructionsShown = false;
};

TEST_F(TakeTestTest, APlainTestOfAllThreeKindsFromIntroToLog) {
    TestDesign design;
    design.name = "Science Basics";
    design.questions = MixedQuestions();
    design.flags[DontShuffle] = true;
    design.flags[AllowEndScore] = true;
    design.flags[AllowViewRealTimeScore] = true;
    design.flags[ShowInstructions] = true;
    design.instructions = "Answer every question.\r\nGood luck!";
    write(design);

    QStringList shownKinds;
    take("Science Basics", [&](FrmTakeTest* w) {
        EXPECT_EQ(w->windowTitle(), "[Quorvel] - TEST: " + testsFolder() + "/Science Basics.tst     NAME: Ana");
        // The counter pads both numbers with a blank, as " 1 of  3" shows.
        EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), " 1 of  3");
        EXPECT_EQ(w->findChild<QLabel*>("lblScore")->text(), "Score:  0%");
        // True/false: two buttons, TRUE and FALSE.
        EXPECT_EQ(label(w, 'A')->text(), "TRUE");
        EXPECT_EQ(label(w, 'B')->text(), "FALSE");
        EXPECT_FALSE(button(w, 'C')->isVisible());
        answer(w, true);
        // Typed: button A pressed beside an empty box.
        EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), " 2 of  3");
        EXPECT_TRUE(w->findChild<QLineEdit*>("txtANswer")->isVisible());
        EXPECT_TRUE(button(w, 'A')->isChecked());
        EXPECT_FALSE(button(w, 'B')->isVisible());
        EXPECT_FALSE(label(w, 'A')->isVisible());
        // After one right answer out of three the running score is 1/3, shown as 33%.
        EXPECT_EQ(w->findChild<QLabel*>("lblScore")->text(), "Score:  33%");
        answer(w, true);  // "au" in small letters
        // Multiple choice with a gap: Mars, Jupiter, Venus at A, B, C; D and E hidden.
        EXPECT_EQ(label(w, 'A')->text(), "Mars");
        EXPECT_EQ(label(w, 'B')->text(), "Jupiter");
        EXPECT_EQ(label(w, 'C')->text(), "Venus");
        EXPECT_FALSE(button(w, 'D')->isVisible());
        EXPECT_FALSE(button(w, 'E')->isVisible());
        answer(w, false);
    });
    EXPECT_EQ(introName, "Science Basics");
    EXPECT_EQ(introOwner, "Ms Rivera");
    EXPECT_TRUE(instructionsShown);
    EXPECT_EQ(services.modals.shown,
              (QStringList{"frmTakeTest", "Form2", "frmInstructions", "frmScore"}));
    // Two of three right gives 2/3, cut down to 66%, which is under the passing score of 75, so
    // FAIL.
    EXPECT_EQ(reports, QStringList{"Your Score =  66%     (FAIL)    "});
    EXPECT_EQ(reportRequired, "Passing Score =  75%   ");
    EXPECT_EQ(reportName, "Name: Ana");

    // The log: one record of 113 bytes, field by field.
    QFile f(logPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), 113);
    EXPECT_EQ(bytes.left(30), QByteArray(30, '\0'));
    const auto records = log();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(text(records[0].LogTestName, 50), "Science Basics");
    EXPECT_EQ(text(records[0].LogScore, 6), "66");
    EXPECT_EQ(records[0].LogQuestions, 3);
    // The log keeps only the first ten characters of the short date text.
    EXPECT_EQ(text(records[0].LogDate, 10), ui::ToFileText(ui::ShortDateText(services.clock.current)).substr(0, 10));
    EXPECT_FALSE(text(records[0].LogTime, 15).empty());
    // Back in the main window, ready for the next Begin, whose clock starts at 0.
    std::int32_t nextElapsed = -1;
    // A second attempt's clock starts at zero, not at what the first run left.
    take("Science Basics", [&](FrmTakeTest* w) { nextElapsed = w->run().ElapsedSeconds; });
    EXPECT_EQ(nextElapsed, 0);
}

TEST_F(TakeTestTest, TheTestSelectedIsTheOneTaken) {
    TestDesign capitals;
    capitals.name = "Capitals";
    capitals.questions = CapitalsQuestions(2);
    capitals.flags[DontShuffle] = true;
    write(capitals);
    TestDesign science;
    science.name = "Science";
    science.owner = "Mr Okafor";
    science.questions = MixedQuestions();
    science.flags[DontShuffle] = true;
    write(science);

    // Taking the tests in the opposite order to how they were written shows that the selected file
    // is the one read each time.
    for (const TestDesign* design : {&science, &capitals}) {  // the second listed, then the first
        const QString name = QString::fromStdString(design->name);
        asked.clear();
        QString title;
        take(name, [&](FrmTakeTest* w) {
            title = w->windowTitle();
            answerAll(w, [](int) { return true; });
        });
        std::vector<std::string> expected;
        for (const Question& q : design->questions) expected.push_back(q.text);
        EXPECT_EQ(asked, expected) << design->name;
        EXPECT_EQ(introName, name);
        EXPECT_EQ(introOwner, QString::fromStdString(design->owner));
        EXPECT_EQ(title, "[Quorvel] - TEST: " + testsFolder() + "/" + name + ".tst     NAME: Ana");
        ASSERT_FALSE(log().empty());
        EXPECT_EQ(text(log().back().LogTestName, 50), design->name);
    }
    EXPECT_EQ(log().size(), 2u);
}

TEST_F(TakeTestTest, AnEncryptedTestShowsItsDecipheredTexts) {
    TestDesign design;
    design.name = "Secret";
    design.questions = MixedQuestions();
    design.flags[DontShuffle] = true;
    design.flags[Encrypt] = true;
    design.correctFeedback = "1110";
    write(design);
    QStringList questions;
    bool enciphered = false;
    take("Secret", [&](FrmTakeTest* w) {
        enciphered = w->openTest().EncryptionActive;
        EXPECT_EQ(label(w, 'A')->text(), "TRUE");   // "TRUE/FA" once cut
        questions << questionText(w);
        answer(w, true);
        EXPECT_TRUE(w->findChild<QLineEdit*>("txtANswer")->isVisible());
        questions << questionText(w);
        answer(w, true);
        EXPECT_EQ(label(w, 'B')->text(), "Jupiter");  // "MULTIPL" once cut
        questions << questionText(w);
        answer(w, true);
    });
    EXPECT_EQ(introOwner, "Ms Rivera");
    EXPECT_EQ(questions, (QStringList{"Water boils at 100 degrees Celsius at sea level.",
                                      "Type the chemical symbol for gold.", "Which planet is largest?"}));
    EXPECT_EQ(feedback.size(), 3);
    // Code "1110" gives the big window for a correct answer, with the explanation and the answer
    // frames both shown.
    EXPECT_EQ(feedback[1], "big: CORRECT ANSWER||explanation:From aurum.|answer:Au");
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(text(log()[0].LogScore, 6), "100");
    EXPECT_TRUE(enciphered);  // taken from the test, for the run
}

TEST_F(TakeTestTest, FeedbackCodes) {
    struct Case { std::string onCorrect, onIncorrect; QStringList expected; QStringList sounds; };
    // The sounds show that each new question plays NewQuestion.wav. Correct.wav or wrong.wav play
    // before it only when a feedback code is set. The first question is answered right and the
    // second wrong.
    const Case cases[] = {
        {"0000", "0000", {}, {"NewQuestion.wav", "NewQuestion.wav"}},
        {"1000", "1000", {"small:CORRECT!", "small:INCORRECT!"},
         {"Correct.wav", "NewQuestion.wav", "wrong.wav", "NewQuestion.wav"}},
        {"1001", "1110", {"big: CORRECT ANSWER|# CORRECT:  1",
                          "big: INCORRECT ANSWER||explanation:Rome is the capital.|answer:Rome"},
         {"Correct.wav", "NewQuestion.wav", "wrong.wav", "NewQuestion.wav"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        TestDesign design;
        design.name = "Feedback" + std::to_string(++n);
        design.questions = CapitalsQuestions(2);
        design.flags[DontShuffle] = true;
        design.correctFeedback = c.onCorrect;
        design.incorrectFeedback = c.onIncorrect;
        write(design);
        feedback.clear();
        services.sound.played.clear();
        take(QString::fromStdString(design.name), [&](FrmTakeTest* w) { answerAll(w, [](int i) { return i == 0; }); });
        EXPECT_EQ(feedback, c.expected) << c.onCorrect << "/" << c.onIncorrect;
        QStringList sounds;
        for (const QString& p : services.sound.played) sounds << QFileInfo(p).fileName();
        EXPECT_EQ(sounds, c.sounds) << c.onCorrect;
    }
}

TEST_F(TakeTestTest, NoSoundsWhenTheBoxIsUnticked) {
    TestDesign design;
    design.questions = CapitalsQuestions(2);
    design.flags[DontShuffle] = true;
    design.correctFeedback = "1000";
    write(design);
    // Passes a null main window into take, which makes a new one before the run.
    main = nullptr;
    take("Sample", [&](FrmTakeTest* w) {
        main->findChild<QCheckBox*>("Check1")->setChecked(false);  // read at every sound
        answerAll(w, [](int) { return true; });
    });
    EXPECT_TRUE(services.sound.played.isEmpty());
}

TEST_F(TakeTestTest, TheNumberOfQuestionsDialog) {
    struct Case { const char* option; int scrollUps; int expected; };
    // With seven questions: All asks 7, Half asks 3 (7/2 rounded down), and Custom starts at 1,
    // where each Up key adds one, so four presses give 5.
    const Case cases[] = {{"optAll", 0, 7}, {"optHalf", 0, 3}, {"optCustom", 0, 1}, {"optCustom", 4, 5}};
    TestDesign design;
    design.questions = CapitalsQuestions(7);
    design.flags[DontShuffle] = true;
    design.flags[AllowSelectNumQs] = true;
    write(design);
    for (const Case& c : cases) {
        asked.clear();
        // One handler per attempt, queued before take so it answers that attempt's dialog.
        services.modals.handlers["frmNumOfQ"].push_back([&](QDialog* d) {
            EXPECT_EQ(d->findChild<QLabel*>("lblAvailQ")->text(), "7");
            d->findChild<QRadioButton*>(c.option)->click();
            auto* bar = d->findChild<QScrollBar*>("scrQtoTake");
            for (int i = 0; i < c.scrollUps; ++i) QTest::keyClick(bar, Qt::Key_Up);
            d->findChild<QPushButton*>("Command1")->click();
        });
        take("Sample", [&](FrmTakeTest* w) { answerAll(w, [](int) { return true; }); });
        EXPECT_EQ(static_cast<int>(asked.size()), c.expected) << c.option;
        EXPECT_EQ(log().back().LogQuestions, c.expected) << c.option;
    }
}

TEST_F(TakeTestTest, AFixedNumberOfQuestionsWhenTheTestHasEnough) {
    TestDesign design;
    design.questions = CapitalsQuestions(6);
    design.flags[DontShuffle] = true;
    design.flags[SameNumQs] = true;
    // The header asks for 4 and the file has 6, so 4 are asked. With DontShuffle set they come in
    // stored order.
    design.questionsToAsk = "4";
    write(design);
    take("Sample", [&](FrmTakeTest* w) { answerAll(w, [](int) { return true; }); });
    EXPECT_EQ(asked.size(), 4u);
    // Stored order: the first four questions of the file.
    EXPECT_EQ(asked[0], CapitalsQuestions(6)[0].text);
    EXPECT_EQ(asked[3], CapitalsQuestions(6)[3].text);
}

TEST_F(TakeTestTest, RandomOrderAsksEveryQuestionOnce) {
    TestDesign design;
    design.questions = CapitalsQuestions(12);
    write(design);  // option 1 "0": random order
    // Draws that repeat themselves force rejections of questions already asked.
    services.random.values = {0.5, 0.5, 0.1, 0.9, 0.1, 0.3, 0.0, 0.99, 0.7, 0.2, 0.6, 0.45, 0.8, 0.35};
    services.random.fallback = 0.0;
    std::vector<double> more;
    for (int i = 0; i < 400; ++i) services.random.values.push_back((i * 37 % 100) / 100.0);
    take("Sample", [&](FrmTakeTest* w) { answerAll(w, [](int) { return true; }); });
    ASSERT_EQ(asked.size(), 12u);
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), 12u);
    std::vector<std::string> stored;
    for (const Question& q : CapitalsQuestions(12)) stored.push_back(q.text);
    // Every question is asked once, and not in stored order.
    EXPECT_NE(asked, stored);
}

TEST_F(TakeTestTest, TheEightAnswerOrdersWithBlanksMovedToTheEnd) {
    TestDesign design;
    // Slot 3 is blank. Whatever the order, the blank is shown last, so E is hidden and D shows.
    design.questions = {{"Pick one.", "MULTIPLE", {"one", "two", "", "four", "five"}, "two", ""}};
    design.flags[DontShuffle] = true;
    design.shuffleAnswers = 1;
    write(design);
    const QStringList expected[8] = {
        {"one", "two", "four", "five", ""},  {"two", "one", "four", "five", ""},
        {"five", "one", "four", "two", ""},  {"five", "four", "two", "one", ""},
        {"five", "two", "one", "four", ""},  {"one", "five", "four", "two", ""},
        {"four", "two", "one", "five", ""},  {"one", "four", "five", "two", ""}};
    for (int order = 1; order <= 8; ++order) {
        // Each value falls in the eighth of [0, 1) for its order, and AnswerOrder confirms the
        // order. Order 3, for example, gets 2/8 + 0.01 = 0.26.
        services.random.values = {(order - 1) / 8.0 + 0.01};
        QStringList shown;
        take("Sample", [&](FrmTakeTest* w) {
            for (char p : std::string("ABCDE")) shown << label(w, p)->text();
            EXPECT_FALSE(button(w, 'E')->isVisible());
            EXPECT_TRUE(button(w, 'D')->isVisible());
            EXPECT_EQ(w->run().AnswerOrder, order);
            answer(w, true);
        });
        EXPECT_EQ(shown, expected[order - 1]) << "order " << order;
    }
}

TEST_F(TakeTestTest, ATimeOutAfterFourOfTenCorrectGivesForty) {
    TestDesign design;
    design.questions = CapitalsQuestions(10);
    design.flags[DontShuffle] = true;
    design.flags[TimeLimit] = true;
    design.flags[AllowEndScore] = true;
    // Ten questions at 6 seconds each gives the 60 seconds that the ticks below run through.
    design.secondsPerQuestion = 6;  // 60 seconds for the test
    write(design);
    take("Sample", [&](FrmTakeTest* w) {
        for (int i = 0; i < 4; ++i) answer(w, true);
        answer(w, false);
        tick(59);
        EXPECT_EQ(w->findChild<QLabel*>("lblElapsedTime")->text(), "Elapsed Time: 0:00:59");
        EXPECT_TRUE(services.dialogs.messages().isEmpty());
        // The sixtieth second ends the run with the time-up message.
        tick(1);
    });
    EXPECT_EQ(services.dialogs.messages(), QStringList{"Time is Up!\nTest is Over."});
    ASSERT_EQ(log().size(), 1u);
    // Four right out of all ten questions, not out of the five answered, gives 40. The log still
    // counts 10 questions.
    EXPECT_EQ(text(log()[0].LogScore, 6), "40");
    EXPECT_EQ(log()[0].LogQuestions, 10);
    EXPECT_EQ(reports, QStringList{"Your Score =  40%     (FAIL)    "});
}

TEST_F(TakeTestTest, ATimeOutDuringFeedbackEndsTheRunOnceWhenTheWindowCloses) {
    TestDesign design;
    design.questions = CapitalsQuestions(5);
    design.flags[DontShuffle] = true;
    design.flags[TimeLimit] = true;
    design.flags[AllowEndScore] = true;
    // Five questions at 2 seconds each make 10 seconds. The 15 ticks inside the feedback window
    // pass that limit.
    design.secondsPerQuestion = 2;  // 10 seconds
    design.correctFeedback = "1111";
    write(design);
    services.modals.handlers["frmBig"].push_back([&](QDialog* d) {
        tick(15);  // the limit passes while the window is open
        // No time-up message appears while the feedback window is open. It comes once the window
        // has closed.
        EXPECT_TRUE(services.dialogs.messages().isEmpty());
        d->findChild<QPushButton*>("Command1")->click();
    });
    int shownAfter = 0;
    take("Sample", [&](FrmTakeTest* w) {
        answer(w, true);
        // After the window closes the run has already ended, so no question is left to answer.
        if (w->isVisible() && !w->run().Ended) ++shownAfter;
    });
    EXPECT_EQ(shownAfter, 0);
    EXPECT_EQ(services.dialogs.messages(), QStringList{"Time is Up!\nTest is Over."});
    EXPECT_EQ(log().size(), 1u);
    EXPECT_EQ(reports.size(), 1);
    // One right answer out of five gives 20, logged and reported once.
    EXPECT_EQ(text(log()[0].LogScore, 6), "20");
}

TEST_F(TakeTestTest, ExitTestLeavesTheLogUnchanged) {
    TestDesign design;
    design.questions = CapitalsQuestions(6);
    design.flags[DontShuffle] = true;
    design.flags[AllowExit] = true;
    design.flags[AllowEndScore] = true;
    write(design);
    take("Sample", [&](FrmTakeTest* w) { answerAll(w, [](int) { return true; }); });
    ASSERT_EQ(log().size(), 1u);
    // The first run's log bytes are kept to show that the exit below adds nothing.
    const QByteArray before = [&] { QFile f(logPath()); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    // The answers to the two Exit confirmations, in order: No, then Yes.
    services.dialogs.yesNoAnswers = {false, true};
    take("Sample", [&](FrmTakeTest* w) {
        for (int i = 0; i < 4; ++i) answer(w, true);
        w->findChild<QPushButton*>("Command2")->click();  // No: the test goes on
        EXPECT_FALSE(w->run().Ended);
        EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), " 5 of  6");
        w->findChild<QPushButton*>("Command2")->click();  // Yes
        EXPECT_TRUE(w->run().Ended);
    });
    EXPECT_EQ(services.dialogs.shown.back().text, "Are you sure you want to end the test?");
    QFile f(logPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // An exited run shows no score report, even with AllowEndScore set.
    EXPECT_EQ(reports.size(), 1);  // only the first run's
}

TEST_F(TakeTestTest, ExitIsDisabledAndTheCloseBoxIgnoredWhenNotAllowed) {
    TestDesign design;
    design.questions = CapitalsQuestions(2);
    design.flags[DontShuffle] = true;
    write(design);
    take("Sample", [&](FrmTakeTest* w) {
        // Without AllowExit and AllowPrint, Command2 and Command3 are disabled, and the score bar
        // is hidden without AllowViewRealTimeScore.
        EXPECT_FALSE(w->findChild<QPushButton*>("Command2")->isEnabled());
        EXPECT_FALSE(w->findChild<QPushButton*>("Command3")->isEnabled());
        EXPECT_FALSE(w->findChild<QLabel*>("scoreBar")->isVisible());
        // Neither close() nor Escape can close the window, so the run continues and finishes
        // normally.
        w->close();
        EXPECT_TRUE(w->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        answerAll(w, [](int) { return true; });
    });
    EXPECT_TRUE(services.dialogs.shown.empty());
    EXPECT_EQ(log().size(), 1u);
}

TEST_F(TakeTestTest, ATestOfNoQuestions) {
    TestDesign design;
    design.name = "Empty";
    write(design);
    take("Empty", [&](FrmTakeTest*) { ADD_FAILURE() << "no question to show"; });
    // No log file is written for a test with no questions.
    EXPECT_EQ(services.dialogs.messages(), QStringList{"This test has 0 questions!"});
    EXPECT_FALSE(QFile::exists(logPath()));
}

TEST_F(TakeTestTest, AFixedCountOfZeroEndsAtOnceWithAZeroRecord) {
    TestDesign design;
    design.questions = CapitalsQuestions(3);
    design.flags[SameNumQs] = true;
    design.flags[AllowEndScore] = true;
    // With SameNumQs and "0" the run asks nothing. It still logs a zero score for zero questions
    // and shows the report.
    design.questionsToAsk = "0";
    write(design);
    take("Sample", [&](FrmTakeTest*) { ADD_FAILURE() << "no question to show"; });
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(text(log()[0].LogScore, 6), "0");
    EXPECT_EQ(log()[0].LogQuestions, 0);
    EXPECT_EQ(reports, QStringList{"Your Score =  0%     (FAIL)    "});
}

TEST_F(TakeTestTest, PassOrFailAgainstTheStoredPassingScore) {
    struct Case { std::string stored; QString required, mine; };
    // Three of four right is exactly 75, which passes a passing score of " 75". The second case
    // shows a passing score far beyond 100 being shown and applied unchanged.
    const Case cases[] = {
        {" 75", "Passing Score =  75%   ", "Your Score =  75%     (PASS)    "},  // exactly
        {" 999999999", "Passing Score =  999999999%   ", "Your Score =  75%     (FAIL)    "},
    };
    for (const Case& c : cases) {
        TestDesign design;
        design.questions = CapitalsQuestions(4);
        design.flags[DontShuffle] = true;
        design.flags[AllowEndScore] = true;
        design.passingScore = c.stored;
        write(design);
        reports.clear();
        // Every question except the third is answered right.
        take("Sample", [&](FrmTakeTest* w) { answerAll(w, [](int i) { return i != 2; }); });
        EXPECT_EQ(reports, QStringList{c.mine}) << c.stored;
        EXPECT_EQ(reportRequired, c.required);
    }
}

TEST_F(TakeTestTest, TheReportShowsTheSystemsDateAndTimeTheLogItsCutForms) {
    TestDesign design;
    design.questions = CapitalsQuestions(1);
    design.flags[AllowEndScore] = true;
    write(design);
    // A time with non-zero seconds shows that the report includes seconds.
    services.clock.current = QDateTime(QDate(2026, 3, 14), QTime(15, 45, 12));
    take("Sample", [&](FrmTakeTest* w) { answer(w, true); });
    const QLocale system = QLocale::system();
    const QTime time = services.clock.current.time();
    // The report uses the system locale's short date and its short time format with seconds added.
    // The log uses the ShortDateText and TimeText forms.
    EXPECT_EQ(reportDate, system.toString(services.clock.current.date(), QLocale::ShortFormat));
    EXPECT_EQ(reportTime,
              system.toString(time, ui::TimeFormatWithSeconds(system.timeFormat(QLocale::ShortFormat))));
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(text(log()[0].LogDate, 10), ui::ToFileText(ui::ShortDateText(services.clock.current)));
    EXPECT_EQ(text(log()[0].LogTime, 15), ui::ToFileText(ui::TimeText(services.clock.current)));
}

TEST_F(TakeTestTest, WithoutTheRunningScoreItsFrameStays) {
    for (const bool allowed : {true, false}) {
        OpenTest test;
        test.Settings.AllowViewRealTimeScore = allowed ? 1 : 0;
        // The window is built straight from a default OpenTest, without a run, to check only which
        // controls show.
        FrmTakeTest w(test, true);
        // The score bar and its label hide together without AllowViewRealTimeScore, while the
        // Shape1 frame stays either way.
        EXPECT_EQ(w.findChild<QWidget*>("scoreBar")->isHidden(), !allowed) << allowed;
        EXPECT_EQ(w.findChild<QWidget*>("lblScore")->isHidden(), !allowed) << allowed;
        EXPECT_FALSE(w.findChild<QWidget*>("Shape1")->isHidden()) << allowed;
    }
}

TEST_F(TakeTestTest, TheTextBesideAHiddenButtonSelectsNothing) {
    TestDesign design;
    design.questions = {{"Capital of France?", "MULTIPLE", {"Paris", "Rome", "", "", ""}, "Paris", ""}};
    design.flags[DontShuffle] = true;
    write(design);
    take("Sample", [&](FrmTakeTest* w) {
        for (char p : std::string("CDE")) {
            ASSERT_FALSE(button(w, p)->isVisible()) << p;
            // Clicking the text beside a hidden button must not check that button.
            QTest::mouseClick(label(w, p), Qt::LeftButton);
            EXPECT_FALSE(button(w, p)->isChecked()) << p;
        }
        next(w);
        EXPECT_EQ(services.dialogs.messages(), QStringList{"Please select an answer."});
        // Next with nothing selected asks for an answer and does not move on, so the count stays
        // at one.
        EXPECT_EQ(w->run().AskedCount, 1);
        EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), " 1 of  1");
        QTest::mouseClick(label(w, 'A'), Qt::LeftButton);  // a shown button's text still selects it
        EXPECT_TRUE(button(w, 'A')->isChecked());
        next(w);
    });
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(text(log()[0].LogScore, 6), "100");
}

TEST_F(TakeTestTest, TheTimeLimitCountsFromTheFirstQuestion) {
    TestDesign design;
    design.questions = CapitalsQuestions(10);
    design.flags[DontShuffle] = true;
    design.flags[TimeLimit] = true;
    design.secondsPerQuestion = 6;  // 60 seconds for the test
    write(design);
    // Seconds already on the run's counter before its clock starts, with no
    // activation of the main window since.
    services.modals.handlers["Form2"].push_back([&](QDialog* d) {
        auto* test = qobject_cast<FrmTakeTest*>(d->parentWidget());
        ASSERT_NE(test, nullptr);
        const_cast<TestRun&>(test->run()).ElapsedSeconds = 55;
        services.modals.always["Form2"](d);
    });
    take("Sample", [&](FrmTakeTest*) {
        tick(59);
        EXPECT_TRUE(services.dialogs.messages().isEmpty());
        tick(1);
    });
    EXPECT_EQ(services.dialogs.messages(), QStringList{"Time is Up!\nTest is Over."});
}

TEST_F(TakeTestTest, AFileOfMoreThan32767QuestionsIsTakenAsItsFirst32767) {
    TestDesign design;
    design.flags[DontShuffle] = true;
    design.flags[TimeLimit] = true;  // SecondsPerQ 0: the first tick ends the run
    write(design);
    // 32,768 question records after the header; the file is sparse, its records empty.
    QFile file(testsFolder() + "/Sample.tst");
    // The file is resized to 2514 × 32769 bytes, which per the comment above is the header plus
    // 32,768 records. No records are written, so the space is sparse.
    ASSERT_TRUE(file.resize(qint64{2514} * (1 + 32768)));
    take("Sample", [&](FrmTakeTest* w) {
        // Both counts stop at 32767, one below the number of records in the file.
        EXPECT_EQ(w->run().AvailableCount, 32767);
        EXPECT_EQ(w->run().QuestionCount, 32767);
        EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), " 1 of  32767");
        tick(1);
    });
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log()[0].LogQuestions, 32767);
}

TEST_F(TakeTestTest, AnswersCanBeChosenFromTheKeyboard) {
    TestDesign design;
    design.questions = CapitalsQuestions(2);
    design.flags[DontShuffle] = true;
    write(design);
    take("Sample", [&](FrmTakeTest* w) {
        // A letter key checks the button at that position, and Up moves the check to the one
        // above.
        QTest::keyClick(w, Qt::Key_C);
        EXPECT_TRUE(button(w, 'C')->isChecked());
        QTest::keyClick(w, Qt::Key_Up);
        EXPECT_TRUE(button(w, 'B')->isChecked());
        // Digit keys choose by position too: 1 is A.
        QTest::keyClick(w, Qt::Key_1);
        EXPECT_TRUE(button(w, 'A')->isChecked());  // Paris, the right answer
        QTest::keyClick(w, Qt::Key_E);              // position E has no answer
        EXPECT_TRUE(button(w, 'A')->isChecked());
        // Return presses Next because Next is the default button.
        QTest::keyClick(w, Qt::Key_Return);         // Next is the default button
        EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), " 2 of  2");
        // With nothing checked, Down checks the first answer.
        QTest::keyClick(w, Qt::Key_Down);
        EXPECT_TRUE(button(w, 'A')->isChecked());
        answer(w, true);
    });
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(text(log()[0].LogScore, 6), "100");
}

TEST_F(TakeTestTest, EveryControlHasANameForScreenReaders) {
    TestDesign design;
    design.questions = MixedQuestions();
    design.flags[DontShuffle] = true;
    design.flags[AllowPrint] = true;
    design.flags[AllowExit] = true;
    design.flags[AllowViewRealTimeScore] = true;
    design.flags[AllowEndScore] = true;
    design.flags[AllowSelectNumQs] = true;
    design.flags[ShowInstructions] = true;
    design.instructions = "Read carefully.";
    design.correctFeedback = "1000";
    // The right first answer brings up the small correct window, and the wrong answers after it
    // bring up the big window, so both feedback windows are checked.
    design.incorrectFeedback = "1111";
    write(design);
    QMap<QString, QStringList> unnamed;
    auto check = [&](QWidget* w) {
        const QStringList names = UnnamedControls(w);
        if (!names.isEmpty()) unnamed[w->objectName()] += names;
    };
    for (const char* screen : {"Form2", "frmInstructions", "frmNumOfQ", "frmCI", "frmBig", "frmScore"}) {
        // Each screen's first showing is checked, then handled by its usual handler.
        services.modals.handlers[screen].push_back([&, screen](QDialog* d) {
            check(d);
            services.modals.always[screen](d);
        });
    }
    // Accepts the number dialog with what it first offers.
    services.modals.always["frmNumOfQ"] = [](QDialog* d) { d->findChild<QPushButton*>("Command1")->click(); };
    main = std::make_unique<FrmMain>();
    check(main.get());
    take("Sample", [&](FrmTakeTest* w) {
        for (int i = 0; i < 3 && !w->run().Ended; ++i) {
            check(w);
            // The window is checked before each answer, once per kind of question.
            answer(w, i == 0);
        }
    });
    EXPECT_TRUE(unnamed.isEmpty()) << [&] {
        std::string all;
        for (auto it = unnamed.begin(); it != unnamed.end(); ++it)
            all += it.key().toStdString() + ": " + it.value().join(", ").toStdString() + "\n";
        return all;
    }();
}

TEST_F(TakeTestTest, MissingInstructionsSkipTheirScreen) {
    TestDesign design;
    design.questions = CapitalsQuestions(1);
    design.flags[DontShuffle] = true;
    // Show Instructions is on but no instructions are written. The list of shown modals below has
    // no instructions window.
    design.flags[ShowInstructions] = true;  // but no instructions file beside the test
    write(design);
    take("Sample", [&](FrmTakeTest* w) { answer(w, true); });
    EXPECT_EQ(services.modals.shown, (QStringList{"frmTakeTest", "Form2"}));
    EXPECT_EQ(log().size(), 1u);
}

TEST_F(TakeTestTest, ATestFileThatGoesAwayEndsTheRunWithoutALogRecord) {
    TestDesign design;
    design.questions = CapitalsQuestions(3);
    design.flags[DontShuffle] = true;
    write(design);
    const QString path = testsFolder() + "/Sample.tst";
    take("Sample", [&](FrmTakeTest* w) {
        answer(w, true);
        ASSERT_TRUE(QFile::remove(path));
        // Reading the next question from the removed file fails, which ends the run with the
        // message below.
        answer(w, true);  // the next question cannot be read
        EXPECT_TRUE(w->run().Ended);
    });
    EXPECT_EQ(services.dialogs.messages(), QStringList{"This test could not be opened.\n" + path});
    // A run that could not read its test writes no score log.
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_FALSE(QFile::exists(path));  // reading never creates it again
}

TEST_F(TakeTestTest, NoAnswerSelectedAsksForOne) {
    TestDesign design;
    design.questions = CapitalsQuestions(1);
    design.flags[DontShuffle] = true;
    write(design);
    take("Sample", [&](FrmTakeTest* w) {
        next(w);
        EXPECT_EQ(services.dialogs.messages(), QStringList{"Please select an answer."});
        EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), " 1 of  1");
        answer(w, true);
    });
    EXPECT_EQ(log().size(), 1u);
}

TEST_F(TakeTestTest, AScoreLogThatCannotBeWrittenIsReported) {
    TestDesign design;
    design.questions = CapitalsQuestions(1);
    design.flags[DontShuffle] = true;
    write(design);
    // A folder with the log's name makes the log impossible to write. The failure is told with the
    // log's path.
    QDir(testsFolder()).mkdir("Ana.log");  // a folder where the log should be
    take("Sample", [&](FrmTakeTest* w) { answer(w, true); });
    EXPECT_EQ(services.dialogs.messages(),
              QStringList{"Your score could not be saved to\n" + logPath()});
}

// ---- The answers file ------------------------------------------------------------

// Every question of a finished attempt, one line each in the order asked: its number
// in the file, the stored choice picked before any shuffling, the text, the verdict
// and the seconds from showing it to its Next.
TEST_F(TakeTestTest, AFinishedAttemptAppendsOneLinePerQuestion) {
    TestDesign design;
    design.name = "Science Basics";
    design.questions = MixedQuestions();
    design.flags[DontShuffle] = true;
    design.shuffleAnswers = 1;
    write(design);
    // Order 8 (stored 3, 1, 4, 5, 2 at A..E): Mars, Venus, Jupiter once the gaps close.
    services.random.values = {0.9};
    take("Science Basics", [&](FrmTakeTest* w) {
        // The seconds in each line are the ticks between showing a question and its Next: 3, then
        // 2, then 0.
        tick(3);
        QTest::mouseClick(label(w, 'B'), Qt::LeftButton);  // FALSE: wrong
        next(w);
        tick(2);
        // The trailing blanks are trimmed, giving "Au" in the file. A typed line has no stored
        // choice.
        QTest::keyClicks(w->findChild<QLineEdit*>("txtANswer"), "Au  ");
        next(w);
        ASSERT_EQ(label(w, 'C')->text(), "Jupiter");
        QTest::mouseClick(label(w, 'C'), Qt::LeftButton);
        next(w);
    });
    const QString id = "0123456789abcdf0";  // the test double's next unique number
    // Each line starts with the attempt's id, the fixed start time, the taker and the test file's
    // name.
    const QString start = id + ",2026-03-14T15:45:00,Ana,Science Basics.tst,";
    EXPECT_EQ(fileText(answersPath()), QString(kAnswersHeader) + "\r\n" +
                                           start + "1,TRUE/FALSE,2,FALSE,0,3\r\n" +
                                           start + "2,TYPED,,Au,1,2\r\n" +
                                           start + "3,MULTIPLE,2,Jupiter,1,0\r\n");
    // The next attempt is another one, in the same file.
    take("Science Basics", [&](FrmTakeTest* w) { answerAll(w, [](int) { return true; }); });
    const QStringList lines = fileText(answersPath()).split("\r\n", Qt::SkipEmptyParts);
    // The header line, three lines from the first attempt and three from the second.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[4].startsWith("0123456789abcdf1,"));
}

// An encrypted test's answers file tells no more than the test: what was picked and
// typed is sealed, and opens to the texts again.
TEST_F(TakeTestTest, AnEncryptedTestsAnswersAreSealed) {
    TestDesign design;
    design.questions = MixedQuestions();
    design.flags[DontShuffle] = true;
    design.flags[Encrypt] = true;
    write(design);
    take("Sample", [&](FrmTakeTest* w) { answerAll(w, [](int) { return true; }); });
    const QString text = fileText(answersPath());
    // The picked and typed texts do not appear in clear anywhere in the file.
    for (const char* hidden : {"Jupiter", "TRUE,", "au"}) EXPECT_FALSE(text.contains(hidden)) << hidden;
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    const QStringList cells = lines[3].split(',');
    // The ten cells are the id, time, name, file, question number, kind, stored choice, text,
    // verdict and seconds. Only the kind stays in clear.
    ASSERT_EQ(cells.size(), 10);
    EXPECT_EQ(cells[5], "MULTIPLE");
    EXPECT_EQ(OpenedCell(cells[6].toStdString()), "2");
    EXPECT_EQ(OpenedCell(cells[7].toStdString()), "Jupiter");
    EXPECT_EQ(OpenedCell(lines[2].split(',')[7].toStdString()), "au");
}

// The question on screen when the time ran out has a line with no answer; leaving
// with Exit Test writes nothing; a file that cannot be written is told and the score
// is logged all the same.
TEST_F(TakeTestTest, TimeOutExitAndAFailedAppend) {
    TestDesign design;
    design.questions = CapitalsQuestions(3);
    design.flags[DontShuffle] = true;
    design.flags[TimeLimit] = true;
    design.flags[AllowExit] = true;
    // Three questions at 4 seconds each gives 12 seconds, all of which the ticks below use up on
    // the second question.
    design.secondsPerQuestion = 4;  // 12 seconds for the test
    write(design);
    take("Sample", [&](FrmTakeTest* w) {
        answer(w, true);
        tick(12);
    });
    QStringList lines = fileText(answersPath()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].endsWith(",1,MULTIPLE,1,Paris,1,0")) << lines[1].toStdString();
    // The question showing at the time-out gets a line with no choice and no text, verdict 0 and
    // 12 seconds. The third question was never shown, so it has no line.
    EXPECT_TRUE(lines[2].endsWith(",2,MULTIPLE,,,0,12")) << lines[2].toStdString();

    const QString before = fileText(answersPath());
    services.dialogs.yesNoAnswers = {true};
    take("Sample", [&](FrmTakeTest* w) {
        answer(w, true);
        w->findChild<QPushButton*>("Command2")->click();  // Exit Test, Yes
    });
    EXPECT_EQ(fileText(answersPath()), before);

    services.dialogs.shown.clear();
    ASSERT_TRUE(QFile::remove(answersPath()));
    // A folder with the answers file's name blocks the append. The failure is told, but the score
    // is still logged.
    QDir(testsFolder()).mkdir("Ana.answers.csv");  // a folder where the file should be
    const std::size_t logged = log().size();
    take("Sample", [&](FrmTakeTest* w) { answerAll(w, [](int) { return true; }); });
    EXPECT_EQ(services.dialogs.messages(),
              QStringList{"Your answers could not be saved to\n" + answersPath()});
    EXPECT_EQ(log().size(), logged + 1);
}

TEST_F(TakeTestTest, PrintQuestionSendsAJobWhenAllowed) {
    TestDesign design;
    design.questions = CapitalsQuestions(1);
    design.flags[DontShuffle] = true;
    design.flags[AllowPrint] = true;
    design.correctFeedback = "1000";
    write(design);
    services.modals.handlers["frmCI"].push_back([&](QDialog* d) {
        // Command2 in the small feedback window prints the question with the answers marked,
        // before OK closes the window.
        d->findChild<QPushButton*>("Command2")->click();  // print with the answers marked
        d->findChild<QPushButton*>("Command1")->click();
    });
    take("Sample", [&](FrmTakeTest* w) {
        // Command3 in the test window prints before answering, without marking.
        w->findChild<QPushButton*>("Command3")->click();
        answer(w, true);
    });
    ASSERT_EQ(services.printer.jobs.size(), 2u);
    auto contains = [](const ui::PrintJob& job, const QString& text) {
        for (const auto& item : job.items)
            if (item.text.contains(text)) return true;
        return false;
    };
    EXPECT_TRUE(contains(services.printer.jobs[0], "What is the capital of France? (1)"));
    // The first job is unmarked, so it has no answer block, while the second, printed from the
    // feedback window, does.
    EXPECT_FALSE(contains(services.printer.jobs[0], "Correct Answer Is:"));
    EXPECT_TRUE(contains(services.printer.jobs[1], "Correct Answer Is:"));
}

}  // namespace
