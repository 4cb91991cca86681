// The test statistics window over a small class worked by hand: the tests listed, the
// figures, the question table with texts and flags, sorting, both charts, the PDF, the
// folder (chosen, empty, missing, damaged), the keyboard, and the one window in the frame.
#include <QAbstractItemModel>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStackedBarSeries>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

#include "../presenter/accessibility.h"
#include "answers_file.h"
#include "frm_statistics.h"
#include "mdi_form1.h"
#include "statistics_report.h"
#include "test_conversion.h"
#include "test_doubles.h"
#include "test_properties.h"
#include "text_conversion.h"
#include "work_folder.h"

// Lets GoogleTest print a QString in a failed expectation as its text in quotes rather than as raw
// bytes.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

using namespace quorvel;
using namespace quorvel::builder;

namespace {

// A frame whose endProgram does nothing, so the base class's handling there does not run while a
// test drives the frame's menu.
class Frame : public MDIForm1 {
public:
    using MDIForm1::MDIForm1;

protected:
    void endProgram() override {}
};

// One question as an attempt drew it. A choice of 0 means nothing was picked; append stores that
// as an empty answer.
struct Drawn {
    int question;
    QuestionKind kind;
    int choice;
    bool correct;
};
// Short names so each drawn question in kCapitals fits on one line.
constexpr QuestionKind TF = QuestionKind::TrueFalse;
constexpr QuestionKind MC = QuestionKind::MultipleChoice;
constexpr QuestionKind TY = QuestionKind::Typed;

// The class of "Capitals.tst" (four questions; the fourth, typed, drawn by three of the
// five attempts). Worked by hand:
//            q1 q2 q3 q4   score  band
//   Ann       1  0  0  0   25     2
//   Ben       1  0  1  0   50     5
//   Cy        1  1  0  1   75     7
//   Dee       1  0  0  -   33.33  3
//   Eve       1  1  0  -   66.67  6
// q1 facility 100 (easy; no discrimination), q2 40 (discrimination 16.67), q3 20
// (discrimination -37.50: negative), q4 33.33 (50.00). Mean 50, median 50, sd 21.25.
const struct {
    // Each id is turned into the attempt's text by AttemptIdText, and every answer line of the
    // attempt carries that text.
    std::uint64_t id;
    const char* taker;
    const char* finished;
    // The drawn order is the order the attempt met the questions. The second and fourth rows list
    // them out of number order, yet the figures above are per question number.
    std::vector<Drawn> drawn;
} kCapitals[] = {
    {0xa1, "Ann", "2026-12-13T09:10:00", {{1, TF, 1, true}, {2, MC, 1, false}, {3, MC, 2, false}, {4, TY, 0, false}}},
    {0xa2, "Ben", "2026-12-13T09:11:00", {{2, MC, 2, false}, {1, TF, 1, true}, {3, MC, 4, true}, {4, TY, 0, false}}},
    {0xa3, "Cy", "2026-12-13T09:12:00", {{1, TF, 1, true}, {2, MC, 3, true}, {3, MC, 0, false}, {4, TY, 0, true}}},
    {0xa4, "Dee", "2026-12-13T09:13:00", {{3, MC, 2, false}, {2, MC, 1, false}, {1, TF, 1, true}}},
    {0xa5, "Eve", "2026-12-13T09:14:00", {{1, TF, 1, true}, {2, MC, 3, true}, {3, MC, 5, false}}},
};

// The answers files are written into the folder that BuilderWorkFolderTest gives, through append.
// The test file sits beside them, so the window can read the questions' texts for Capitals.tst but
// not for Quiz.tst.
class FrmStatisticsTest : public BuilderWorkFolderTest {
protected:
    // The base SetUp runs first because path and append both use its dir.
    void SetUp() override {
        BuilderWorkFolderTest::SetUp();
        // The test file, stored enciphered: the window shows its questions deciphered,
        // each on one line.
        std::vector<QuestionValues> questions;
        for (const char* text : {"Is Paris the capital of France?", "The capital of Peru?",
                                 "The capital of\r\nAustralia?", "Type the capital of Japan."}) {
            QuestionValues q;
            // The kind depends on the position: the first question is true/false, the fourth
            // typed, and the middle two multiple choice, matching the Kind column of the expected
            // rows.
            q.kind = questions.size() == 0 ? TF : questions.size() == 3 ? TY : MC;
            q.question = text;
            // A true/false question fills only two of the five choice slots. Every question's
            // correct choice is the first.
            q.choices = q.kind == TF ? std::array<std::string, 5>{"TRUE", "FALSE", "", "", ""}
                                     : std::array<std::string, 5>{"Lima", "Quito", "Canberra", "Tokyo", "Oslo"};
            q.correct = 0;
            questions.push_back(q);
        }
        const std::string test = path("Capitals.tst");
        // ASSERT stops the test here if the file cannot be written, so no later check runs against
        // a folder without it.
        ASSERT_TRUE(WriteWholeTestFile(test, NewTestRecords(questions, "Ms Ode", "atlas", true, test), true));
        // Each attempt goes to "<taker>.answers.csv", one file per taker.
        for (const auto& attempt : kCapitals) append(attempt.taker, "Capitals.tst", attempt.id, attempt.finished,
                                                     attempt.drawn);
        // One attempt of a test whose file is not in the folder.
        append("Ann", "Quiz.tst", 0xb1, "2026-12-13T10:00:00", {{1, MC, 1, true}, {2, MC, 2, false}});
    }

    // Joins a name to the fixture's folder and converts it to the path form the library functions
    // take.
    std::string path(const char* name) const { return ui::ToPath(dir.filePath(QString::fromUtf8(name))); }

    // Writes one attempt as one AnswerLine per drawn question. All the lines share the attempt's
    // id text, finish time, taker and test, and each has a fixed time of five seconds.
    void append(const char* taker, const char* test, std::uint64_t id, const char* finished,
                const std::vector<Drawn>& drawn) {
        std::vector<AnswerLine> lines;
        for (const Drawn& d : drawn) {
            AnswerLine line;
            line.attempt = AttemptIdText(id);
            line.finished = finished;
            line.taker = taker;
            line.test = test;
            line.question = d.question;
            line.kind = d.kind;
            line.choice = d.choice;
            // A picked choice is given a placeholder answer text. A choice of 0 gives an empty
            // answer, which the table counts as Blank.
            line.answer = d.choice ? "picked" : "";
            line.correct = d.correct;
            line.seconds = 5;
            lines.push_back(line);
        }
        ASSERT_TRUE(AppendAttempt(path((std::string(taker) + ".answers.csv").c_str()), lines, false));
    }

    // Finds a descendant by object name. A missing one fails the test with the name in the
    // message.
    template <typename T = QWidget>
    static T* child(QWidget* form, const char* name) {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The table as shown, a row of cell texts each, from the top.
    static std::vector<QStringList> Rows(FrmStatistics& window) {
        // The view's own model is read, so the rows come in the order that sorting gives them.
        const QAbstractItemModel* model = child<QTableView>(&window, "tblQuestions")->model();
        std::vector<QStringList> rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            // Each cell is read in its display role, which is the text the user sees.
            for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
            rows.push_back(cells);
        }
        return rows;
    }

    // The values of a bar set, in bar order, so that a whole chart can be compared in one
    // expectation.
    static QList<qreal> Values(QBarSet* set) {
        QList<qreal> values;
        for (int i = 0; i < set->count(); ++i) values << set->at(i);
        return values;
    }

    // Doubles for the printer and the dialogs. Tests script answers into it and read back what the
    // window asked of it.
    ui::TestServices services;
};

TEST_F(FrmStatisticsTest, TheTestsWithAnswersAreListedAndTheChosenOnesFiguresShown) {
    FrmStatistics window(dir.path());

    auto* tests = child<QComboBox>(&window, "cboTest");
    // Each entry gives the attempt count, with "attempt" singular for one.
    ASSERT_EQ(tests->count(), 2);
    EXPECT_EQ(tests->itemText(0), "Capitals.tst (5 attempts)");
    EXPECT_EQ(tests->itemText(1), "Quiz.tst (1 attempt)");
    // With no test named, the first listed test is shown.
    EXPECT_EQ(window.test(), "Capitals.tst");
    EXPECT_EQ(child<QLabel>(&window, "lblReading")->text(), "6 attempts of 2 tests in 5 answers files.");
    // No answers file has a bad line yet, so the warnings list stays hidden.
    EXPECT_FALSE(child<QListWidget>(&window, "lstWarnings")->isVisibleTo(&window));
    // The standard deviation is the sample one. The squared differences of the five scores from 50
    // sum to about 1805.6, and dividing by 4 gives 451.4, whose root is 21.25.
    EXPECT_EQ(child<QLabel>(&window, "lblFigures")->text(),
              "Attempts: 5\nMean score: 50.00%\nMedian score: 50.00%\nStandard deviation: 21.25\n"
              "Cronbach's alpha: none (it needs two attempts or more that drew the same two questions or more, "
              "and scores that differ)");

    // Chosen by name, with or without ".tst"; a test without a file in the folder is
    // shown by question number, and the window says why.
    FrmStatistics quiz(dir.path(), QStringLiteral("Quiz"));
    // A name given without ".tst" still finds the test.
    EXPECT_EQ(quiz.test(), "Quiz.tst");
    EXPECT_TRUE(child<QLabel>(&quiz, "lblFigures")->text().contains("Attempts: 1\n"));
    EXPECT_TRUE(child<QLabel>(&quiz, "lblFigures")->text().contains("The questions' texts are not shown: "))
        << child<QLabel>(&quiz, "lblFigures")->text().toStdString();
    // Quiz has two rows because its single attempt drew two questions.
    EXPECT_EQ(Rows(quiz).size(), 2u);
    // There is no Quiz.tst in the folder, so the text cell is empty.
    EXPECT_EQ(Rows(quiz)[0][FrmStatistics::TextColumn], "");
    // Picking another entry in the list switches the shown test.
    tests->setCurrentIndex(1);
    EXPECT_EQ(window.test(), "Quiz.tst");
}

TEST_F(FrmStatisticsTest, EachQuestionIsARowWithItsTextItsFiguresAndItsFlagsInWordsAndColour) {
    FrmStatistics window(dir.path());
    const std::vector<QStringList> rows = Rows(window);
    // The columns are number, text, kind, attempts, facility, discrimination, efficiency, flags,
    // then how often choices 1 to 5 were picked and how often none was. For question 3, the picks
    // 2, 4, 0, 2 and 5 give 0, 2, 0, 1, 1 and one blank.
    const std::vector<QStringList> expected = {
        {"1", "Is Paris the capital of France?", "True/false", "5", "100.00", "", "",
         "easy (above 90)", "5", "0", "0", "0", "0", "0"},
        {"2", "The capital of Peru?", "Multiple choice", "5", "40.00", "16.67", "16.67", "", "2", "1", "2", "0",
         "0", "0"},
        {"3", "The capital of Australia?", "Multiple choice", "5", "20.00", "-37.50", "-42.86",
         "negative discrimination", "0", "2", "0", "1", "1", "1"},
        {"4", "Type the capital of Japan.", "Typed", "3", "33.33", "50.00", "100.00", "", "", "", "", "", "", ""},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r], expected[r]) << "row " << r;

    // A flagged row stands out in colour as well as in words (in full in its tool tip);
    // the others do not.
    const QAbstractItemModel* model = child<QTableView>(&window, "tblQuestions")->model();
    // The cell shows the short flag, while its tool tip gives the reason too.
    EXPECT_EQ(model->index(2, FrmStatistics::FlagsColumn).data(Qt::ToolTipRole).toString(),
              "negative discrimination (weaker takers did better on it)");
    // Only the rows of questions 1 and 3 carry flags, and every cell of those rows has a
    // background set.
    for (int r = 0; r < model->rowCount(); ++r) {
        const bool flagged = !model->index(r, FrmStatistics::FlagsColumn).data().toString().isEmpty();
        for (int c = 0; c < model->columnCount(); ++c)
            EXPECT_EQ(model->index(r, c).data(Qt::BackgroundRole).isValid(), flagged) << r << "," << c;
    }
}

TEST_F(FrmStatisticsTest, TheQuestionsSortByTheListOrByAColumnsHeadingAndTheListFollows) {
    FrmStatistics window(dir.path());
    auto* sortBy = child<QComboBox>(&window, "cboSort");
    auto* highestFirst = child<QCheckBox>(&window, "chkDescending");
    // Reads the number column from top to bottom on each call, so every call sees the current
    // sort.
    const auto numbers = [&] {
        QStringList column;
        for (const QStringList& row : Rows(window)) column << row[FrmStatistics::NumberColumn];
        return column;
    };
    // The table starts in question-number order.
    EXPECT_EQ(numbers(), (QStringList{"1", "2", "3", "4"}));

    sortBy->setCurrentIndex(sortBy->findText("Facility"));
    // Ascending facility runs 20, 33.33, 40, 100, which is questions 3, 4, 2, 1.
    EXPECT_EQ(numbers(), (QStringList{"3", "4", "2", "1"}));
    highestFirst->setChecked(true);
    // The check box reverses the order.
    EXPECT_EQ(numbers(), (QStringList{"1", "2", "4", "3"}));
    // By figure, not by text; a question without one comes last.
    sortBy->setCurrentIndex(sortBy->findText("Discrimination"));
    // Descending discrimination runs 50, 16.67, -37.50, and question 1 comes last with none, even
    // in descending order.
    EXPECT_EQ(numbers(), (QStringList{"4", "2", "3", "1"}));

    auto* table = child<QTableView>(&window, "tblQuestions");
    // Clicking a heading is modelled by moving the header's sort indicator. The list and the check
    // box then follow it.
    table->horizontalHeader()->setSortIndicator(FrmStatistics::AttemptsColumn, Qt::AscendingOrder);
    EXPECT_EQ(sortBy->currentText(), "Attempts");
    EXPECT_FALSE(highestFirst->isChecked());
    // Question 4 has 3 attempts against 5 for the others, so it leads in ascending order.
    EXPECT_EQ(numbers().first(), "4");
}

TEST_F(FrmStatisticsTest, TheChartsShowTheScoreBandsAndEachQuestionsFacilityWithTheFlaggedApart) {
    FrmStatistics window(dir.path());

    auto* scores = child<QChartView>(&window, "chtScores");
    const auto bars = scores->chart()->series();
    ASSERT_EQ(bars.size(), 1);
    const QList<QBarSet*> bandSets = qobject_cast<QBarSeries*>(bars[0])->barSets();
    ASSERT_EQ(bandSets.size(), 1);
    // The bands are tenths of the score. The scores 25, 50, 75, 33.33 and 66.67 fall in bands 2,
    // 5, 7, 3 and 6.
    EXPECT_EQ(Values(bandSets[0]), (QList<qreal>{0, 0, 1, 1, 0, 1, 1, 1, 0, 0}));

    auto* facility = child<QChartView>(&window, "chtFacility");
    // Each question has a bar in both stacked sets. Its facility goes in one set and zero in the
    // other, depending on whether it is flagged.
    const QList<QBarSet*> sets = qobject_cast<QStackedBarSeries*>(facility->chart()->series().value(0))->barSets();
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[0]->label(), "Facility");
    EXPECT_EQ(Values(sets[0]), (QList<qreal>{0, 40, 0, 100.0 / 3}));
    EXPECT_EQ(sets[1]->label(), "Flagged (see the table)");
    // Questions 1 and 3 are flagged as easy and negative, so their facilities stand in the second
    // set.
    EXPECT_EQ(Values(sets[1]), (QList<qreal>{100, 0, 20, 0}));
    // Flagged bars are told apart by colour as well as by the legend.
    EXPECT_NE(sets[0]->color(), sets[1]->color());

    // A screen reader hears the same values.
    EXPECT_TRUE(scores->accessibleDescription().contains("20-29 percent: 1 attempt; 30-39 percent: 1 attempt"))
        << scores->accessibleDescription().toStdString();
    EXPECT_TRUE(facility->accessibleDescription().contains("question 3: 20.00, flagged; question 4: 33.33"))
        << facility->accessibleDescription().toStdString();

    // Another test: the charts are made anew for it.
    child<QComboBox>(&window, "cboTest")->setCurrentIndex(1);
    EXPECT_EQ(Values(qobject_cast<QBarSeries*>(scores->chart()->series()[0])->barSets()[0]),
              (QList<qreal>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST_F(FrmStatisticsTest, SaveAsPdfHandsThePrinterTheFiguresTheTableAndBothCharts) {
    FrmStatistics window(dir.path());
    child<QPushButton>(&window, "cmdSavePdf")->click();

    // One click gives one PDF job.
    ASSERT_EQ(services.printer.pdfJobs.size(), 1u);
    // The proposed file name is the test's name without ".tst" plus " statistics.pdf", placed in
    // the folder.
    EXPECT_EQ(services.printer.proposedPdfPaths, QStringList{dir.filePath("Capitals statistics.pdf")});
    const ui::PrintJob& job = services.printer.pdfJobs[0];
    EXPECT_EQ(job.title, "Statistics of Capitals.tst");
    QString text;
    int pictures = 0;
    // Joins the texts of the job's items, with a line break after each item that ends a line, and
    // counts the items that carry a picture.
    for (const ui::PrintItem& item : job.items) {
        text += item.text + (item.endsLine ? "\n" : "");
        if (!item.image.isNull()) ++pictures;
    }
    // The two pictures are the two charts.
    EXPECT_EQ(pictures, 2);
    // In the PDF the table is laid out in padded text columns, with kinds in capitals and short
    // flags. The flagged questions' texts and reasons are listed after it.
    for (const char* expected :
         {"Statistics of Capitals.tst\n", "2026-03-14 15:45\n", "Attempts: 5\n", "Standard deviation: 21.25\n",
          "Question  Kind        Attempts  Facility  Discrimination  Efficiency  1  2  3  4  5  Blank  Flag\n",
          "       3  MULTIPLE           5     20.00          -37.50      -42.86  0  2  0  1  1      1  negative\n",
          "       4  TYPED              3     33.33           50.00      100.00\n", "3. The capital of Australia?\n",
          "      Flagged: negative discrimination (weaker takers did better on it)\n"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\nin\n" << text.toStdString();
}

TEST_F(FrmStatisticsTest, AChosenEmptyMissingOrDamagedFolderIsSaidSoAndTheWindowKeepsWorking) {
    FrmStatistics window(dir.path());
    auto* reading = child<QLabel>(&window, "lblReading");

    QTemporaryDir empty;
    // The scripted folder dialog answers with the empty folder.
    services.dialogs.folderAnswers = {empty.path()};
    child<QPushButton>(&window, "cmdBrowse")->click();
    ASSERT_EQ(services.dialogs.shown.size(), 1u);
    EXPECT_EQ(services.dialogs.shown[0].kind, "folder");
    // The dialog opens at the folder currently shown.
    EXPECT_EQ(services.dialogs.shown[0].defaultText, dir.path());
    EXPECT_EQ(window.folder(), empty.path());
    EXPECT_TRUE(reading->text().startsWith("No answers are recorded in this folder.")) << reading->text().toStdString();
    EXPECT_EQ(child<QComboBox>(&window, "cboTest")->count(), 0);
    EXPECT_TRUE(Rows(window).empty());
    // With nothing to report, the PDF button and the charts are disabled rather than left showing
    // old figures.
    EXPECT_FALSE(child<QPushButton>(&window, "cmdSavePdf")->isEnabled());
    EXPECT_FALSE(child<QChartView>(&window, "chtScores")->isEnabled());

    auto* folderBox = child<QLineEdit>(&window, "txtFolder");
    folderBox->setText(dir.filePath("no such folder"));
    // Return in the folder box reads the typed folder, just as Browse reads a chosen one.
    QTest::keyClick(folderBox, Qt::Key_Return);
    EXPECT_TRUE(reading->text().startsWith("The folder could not be read: ")) << reading->text().toStdString();

    // A cut line leaves its attempt out and names the line; the rest is shown.
    std::ofstream(path("Eve.answers.csv"), std::ios::app) << "00000000000000a6,2026-12-13T09:20:00,Eve,Capitals.tst,1";
    services.dialogs.folderAnswers = {dir.path()};
    child<QPushButton>(&window, "cmdBrowse")->click();
    // Reading the fixture folder again shows its first test.
    EXPECT_EQ(window.test(), "Capitals.tst");
    auto* warnings = child<QListWidget>(&window, "lstWarnings");
    EXPECT_TRUE(warnings->isVisibleTo(&window));
    ASSERT_GE(warnings->count(), 1);
    EXPECT_TRUE(warnings->item(0)->text().startsWith("Eve.answers.csv:5: ")) << warnings->item(0)->text().toStdString();
    EXPECT_TRUE(reading->text().contains("could not be read and is left out")) << reading->text().toStdString();
    // The cut attempt is left out, yet all four questions still have rows.
    EXPECT_EQ(Rows(window).size(), 4u);
    // The damaged line is reported only in the window, with no message box.
    EXPECT_TRUE(services.dialogs.messages().isEmpty());
}

TEST_F(FrmStatisticsTest, RefreshReadsTheAttemptsFinishedSinceAndKeepsTheTestShown) {
    FrmStatistics window(dir.path(), QStringLiteral("Quiz.tst"));
    // Written after the window has read the folder, so it is seen only after Refresh.
    append("Fay", "Quiz.tst", 0xb2, "2026-12-13T11:00:00", {{1, MC, 2, false}, {2, MC, 2, true}});
    child<QPushButton>(&window, "cmdRefresh")->click();
    EXPECT_EQ(window.test(), "Quiz.tst");
    ASSERT_TRUE(window.figures().has_value());
    EXPECT_EQ(window.figures()->attempts, 2);
    // The list entry's count follows the newly read attempt.
    EXPECT_EQ(child<QComboBox>(&window, "cboTest")->currentText(), "Quiz.tst (2 attempts)");
}

TEST_F(FrmStatisticsTest, EveryControlIsNamedAndReachedByTabAndEscapeCloses) {
    FrmStatistics window(dir.path());
    // A damaged line makes the warnings list visible, which puts it on the tab path checked below.
    std::ofstream(path("Eve.answers.csv"), std::ios::app) << "damaged\r\n";
    window.refresh();  // the warnings list shows
    window.show();
    // The window must be shown before isVisibleTo gives the state the tab walk relies on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(UnnamedControls(&window).isEmpty()) << UnnamedControls(&window).join(", ").toStdString();
    for (const char* name : {"chtScores", "chtFacility", "lblFigures", "tblQuestions"})
        EXPECT_FALSE(child(&window, name)->accessibleName().isEmpty()) << name;

    // Walks the focus chain from the folder box. It skips widgets that take no Tab focus or are
    // hidden, and stops on coming back to the start or after 30 steps.
    QSet<QString> reached;
    QWidget* start = child(&window, "txtFolder");
    start->setFocus();
    QWidget* at = start;
    for (int i = 0; i < 30; ++i) {
        reached.insert(at->objectName());
        at = at->nextInFocusChain();
        while (at != start && ((at->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !at->isVisibleTo(&window)))
            at = at->nextInFocusChain();
        if (at == start) break;
    }
    for (const char* name : {"txtFolder", "cmdBrowse", "cmdRefresh", "cboTest", "lstWarnings", "lblFigures",
                             "cboSort", "chkDescending", "tblQuestions", "chtScores", "chtFacility", "cmdSavePdf",
                             "cmdClose"})
        EXPECT_TRUE(reached.contains(QString::fromLatin1(name))) << name;

    // The access keys of the window's labels, check box and buttons are all different.
    QSet<QChar> keys;
    // The access key is the character after the first '&' in a label or button caption, compared
    // in lower case. A caption with no '&', or ending in one, is skipped.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(w)) caption = label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) caption = button->text();
        const qsizetype amp = caption.indexOf('&');
        if (amp < 0 || amp + 1 >= caption.size()) continue;
        EXPECT_FALSE(keys.contains(caption.at(amp + 1).toLower())) << caption.toStdString();
        keys.insert(caption.at(amp + 1).toLower());
    }

    // Escape hides the window.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(FrmStatisticsTest, TheFrameOpensOneWindowOnItsTestsFolderShowingTheTestAtHand) {
    StartupPaths paths;
    paths.TestsFolder = ui::ToPath(dir.path());
    // The menu action opens the window on the frame's tests folder.
    Frame frame(paths);
    // The test at hand decides which test the window shows first.
    frame.setTestAtHand(dir.filePath("Quiz.tst"));
    frame.findChild<QAction*>("mnuStatistics")->trigger();

    // QPointer becomes null once the window is deleted, which the end of the test relies on.
    QPointer<FrmStatistics> window = frame.findChild<FrmStatistics*>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->folder(), dir.path());
    EXPECT_EQ(window->test(), "Quiz.tst");
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->objectName(), "frmStatisticsWindow");
    // The new sub-window is the active one.
    EXPECT_EQ(frame.area()->activeSubWindow(), sub);

    frame.findChild<QAction*>("mnuStatistics")->trigger();
    // A second trigger brings back the same window instead of opening another.
    EXPECT_EQ(frame.findChildren<FrmStatistics*>().size(), 1);
    EXPECT_EQ(frame.showStatistics(), window.data());

    child<QPushButton>(window, "cmdClose")->click();
    // Close deletes the window later, so deferred deletes are run before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    // Once the old window is gone, showStatistics gives a new one.
    EXPECT_NE(frame.showStatistics(), nullptr);
}

// The report on its own: the figures in words, the bands' labels, and a chart drawn
// three times as fine as it was laid out.
TEST(StatisticsReport, TheFigureLinesAndTheChartPictures) {
    // Hand-made figures for one attempt in band 5, with no standard deviation or alpha set.
    TestFigures figures;
    figures.test = "Quiz.tst";
    figures.attempts = 1;
    figures.mean = figures.median = 50;
    figures.scoreBands[5] = 1;
    // With one attempt, the standard deviation is given as none together with its reason.
    EXPECT_EQ(TestFigureLines(figures).join('|'),
              "Attempts: 1|Mean score: 50.00%|Median score: 50.00%|Standard deviation: none (one attempt)|"
              "Cronbach's alpha: none (it needs two attempts or more that drew the same two questions or more, "
              "and scores that differ)");
    figures.sd = 12.345;
    figures.alpha = 0.6364;
    // Both figures are shown to two decimals: 12.345 as 12.35 and 0.6364 as 0.64.
    EXPECT_EQ(TestFigureLines(figures).mid(3).join('|'), "Standard deviation: 12.35|Cronbach's alpha: 0.64");
    const QStringList labels = {ScoreBandLabel(0), ScoreBandLabel(1), ScoreBandLabel(9)};
    // The last band takes in 100 as well, so its label runs to 100.
    EXPECT_EQ(labels, (QStringList{"0-9", "10-19", "90-100"}));

    QChart* chart = NewScoresChart(figures);
    // Only a file of the folder itself gives the questions' texts: the name comes from
    // the answers files.
    QTemporaryDir folder;
    // Each of the names reaches outside the "tests" folder, through a parent step, an absolute
    // path or the folder itself, or names nothing. Each gives no texts and a reason.
    QDir(folder.path()).mkdir("tests");
    for (const char* name : {"../Capitals.tst", "/etc/hostname", "..", ""}) {
        QString why;
        EXPECT_TRUE(QuestionTexts(ui::ToPath(folder.filePath("tests")), name, &why).isEmpty()) << name;
        EXPECT_TRUE(why.endsWith("names no test file of this folder.")) << why.toStdString();
    }

    const QImage image = ChartImage(chart, 800, 400);
    delete chart;
    // The image is three times the laid-out size: 800 by 400 becomes 2400 by 1200.
    EXPECT_EQ(image.size(), QSize(2400, 1200));
    // The attempt's bar is drawn, in the bars' colour.
    const QRgb bar = QColor(QString::fromLatin1(kFacilityBarColour)).rgb();
    long barPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) barPixels += image.pixel(x, y) == bar ? 1 : 0;
    EXPECT_GT(barPixels, 10000);
}

}  // namespace
