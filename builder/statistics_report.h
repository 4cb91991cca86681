// The test statistics window's work apart from its controls: the answers recorded in a
// folder, by test; one test's figures and its questions' texts; the charts; and the
// report a PDF of them holds.
#pragma once

#include <QDateTime>
#include <QMap>
#include <QImage>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "answers_read.h"
#include "io_status.h"
#include "item_stats.h"
#include "print_job.h"

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace quorvel::builder {

// Every answers file of a folder, read, and the figures of each test they hold.
struct FolderAnswers {
    AnswersRead read;
    IoStatus status;  // the folder itself not readable
    // The tests with recorded answers, in name order, with their attempts.
    std::vector<TestFigures> tests;
    // The figures of the test named `test` (as the answers files list it), or null.
    const TestFigures* find(const std::string& test) const;
};
FolderAnswers ReadFolderAnswers(const std::string& folder);

// The texts of the questions of the test file `test` in `folder`, by question number,
// each on one line (its line ends made spaces). When the file cannot be read, or `test`
// is no plain file name (it comes from the answers files), none, and `*why` says why.
QMap<int, QString> QuestionTexts(const std::string& folder, const std::string& test, QString* why);

// The reading's warnings, a line each: "file:line: text" (the file by its name alone;
// no line number for the file as a whole).
QStringList WarningLines(const AnswersRead& read);

// The label of a score band (TestFigures::scoreBands): "0-9", "10-19", ... "90-100".
QString ScoreBandLabel(int band);

// The figures of a test in words, as the window and the report show them: "Attempts: 3",
// "Mean score: 66.67%", ... A figure that cannot be worked out says why.
QStringList TestFigureLines(const TestFigures& figures);

// The charts, new and unparented: the attempts by score band, and each question's
// facility with the flagged questions (FlagsOf) in a set of their own.
QChart* NewScoresChart(const TestFigures& figures);
QChart* NewFacilityChart(const TestFigures& figures);
// The flagged questions' bars' colour, and the other bars'.
extern const char* const kFlaggedBarColour;
extern const char* const kFacilityBarColour;

// `chart` laid out at `width` x `height` (it takes that size) and drawn as an image
// three times as fine, for a print.
QImage ChartImage(QChart* chart, int width, int height);

// The report of a test's statistics: its name, the folder and when it was made, the
// test's figures, the questions' table with their texts and flags, and the two charts.
ui::PrintJob StatisticsPrintJob(const TestFigures& figures, const QMap<int, QString>& texts,
                                const QString& folder, const QDateTime& made);

}  // namespace quorvel::builder
