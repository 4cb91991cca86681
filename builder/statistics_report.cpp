/*
 * Works out what the test statistics window and its PDF show from the answers files of a folder.
 * ReadFolderAnswers reads the files and each test's figures, which find searches by name.
 * QuestionTexts reads one test file for its questions' texts. The chart makers return new charts
 * that their caller must delete; ChartImage lends a chart to a scene only while drawing it.
 * StatisticsPrintJob puts the figures, the questions and both charts into one print job and
 * deletes each chart once it has been drawn.
 */
#include "statistics_report.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QLegend>
#include <QPainter>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "test_contents.h"
#include "text_conversion.h"

namespace quorvel::builder {

const char* const kFlaggedBarColour = "#e66100";
const char* const kFacilityBarColour = "#3b75af";

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

QString Figure(double value) { return Text(TwoDecimals(value)); }

// Integer ticks from 0 on an axis up to `most` (at least 1), some five of them.
void CountAxis(QValueAxis* axis, long most) {
    // Rounds the top up to a whole number of steps: most 23 gives step 5 and a range of 0 to 25;
    // most 7 gives step 2 and 0 to 8; most 0 gives 0 to 1.
    const long top = std::max(1L, most);
    const long step = std::max(1L, static_cast<long>(std::ceil(top / 5.0)));
    axis->setRange(0, static_cast<double>(((top + step - 1) / step) * step));
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(static_cast<double>(step));
    axis->setLabelFormat(QStringLiteral("%d"));
}

QChart* NewChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    return chart;
}

// Category labels small enough for ten bands or a few dozen questions side by side;
// upright when there are many.
void SmallLabels(QBarCategoryAxis* axis) {
    QFont font = axis->labelsFont();
    // The font becomes two points smaller but not below 6, so 9 points becomes 7 and 7 points
    // becomes 6.
    font.setPointSizeF(qMax(6.0, font.pointSizeF() - 2));
    axis->setLabelsFont(font);
    // More than 20 categories, as with a long test's questions, turn the labels upright; the ten
    // score bands stay level.
    if (axis->count() > 20) axis->setLabelsAngle(-90);
}

// `series` in `chart` over the categories below and the values at the left.
void AddBars(QChart* chart, QAbstractBarSeries* series, const QStringList& categories, const QString& categoriesTitle,
             QValueAxis* values, const QString& valuesTitle) {
    // The series and both axes are added to the chart before attachAxis ties them together, which
    // Qt's charts need.
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    x->setTitleText(categoriesTitle);
    SmallLabels(x);
    values->setTitleText(valuesTitle);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(values);
}

// The flags a word each, for the report's table: "easy", "hard", "negative".
std::string FlagsInAWordEach(const QuestionFigures& q) {
    const QuestionFlags flags = FlagsOf(q);
    std::string words;
    // The words are joined by commas: a question that is both easy and negative gives "easy,
    // negative", and one with no flag gives an empty text.
    for (const auto& [on, word] : {std::pair{flags.easy, "easy"}, std::pair{flags.hard, "hard"},
                                   std::pair{flags.negative, "negative"}})
        if (on) words += (words.empty() ? "" : ", ") + std::string(word);
    return words;
}

// At most `width` characters, with an ellipsis where it was cut.
QString Cut(const QString& text, int width) {
    // With width 100, a text of 150 characters keeps 99 of them and an ellipsis, 100 in all; a
    // text of 100 or fewer is left as it is.
    return text.size() <= width ? text : text.left(width - 1) + QChar(0x2026);
}

}  // namespace

FolderAnswers ReadFolderAnswers(const std::string& folder) {
    FolderAnswers answers;
    // The figures are worked out from the attempts gathered in `read`, whatever status the folder
    // gave.
    answers.status = ReadAnswersFolder(folder, &answers.read);
    answers.tests = ItemStatistics(answers.read.attempts);
    return answers;
}

const TestFigures* FolderAnswers::find(const std::string& test) const {
    // This is a binary search, so `tests` must be in name order: lower_bound finds the first name
    // not below `test`, and only an equal name is returned.
    const auto at = std::lower_bound(tests.begin(), tests.end(), test,
                                     [](const TestFigures& t, const std::string& name) { return t.test < name; });
    return at != tests.end() && at->test == test ? &*at : nullptr;
}

QMap<int, QString> QuestionTexts(const std::string& folder, const std::string& test, QString* why) {
    QMap<int, QString> texts;
    // The name comes from the answers files: only a file of the folder itself is read.
    const QString name = Text(test);
    // Refuses an empty name, one holding "/" or a zero character, and "." or "..", so the path
    // built below names a file directly in `folder`.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0)) || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
        if (why) *why = QStringLiteral("\"%1\" names no test file of this folder.").arg(name);
        return texts;
    }
    const QString path = ui::FromPath(folder) + QLatin1Char('/') + name;
    TestContents contents;
    // A failed read leaves the map empty and, when `why` is given, puts the status's message in
    // it.
    if (IoStatus st = ReadTestContents(ui::ToPath(path), &contents); !st) {
        if (why) *why = ui::FromPath(st.message);
        return texts;
    }
    for (const QuestionValues& question : contents.questions) {
        // simplified turns line ends and runs of white space into single spaces and trims both
        // ends; a later question with the same number replaces an earlier one in the map.
        QString text = ui::FromFileText(question.question).simplified();
        texts.insert(question.number, text);
    }
    return texts;
}

QStringList WarningLines(const AnswersRead& read) {
    QStringList lines;
    for (const AnswersWarning& warning : read.warnings) {
        QString line = QFileInfo(ui::FromPath(warning.file)).fileName();
        // A line number of 0 or less stands for the file as a whole, so no ":line" is added.
        if (warning.line > 0) line += QLatin1Char(':') + QString::number(warning.line);
        lines << line + QStringLiteral(": ") + Text(warning.text);
    }
    return lines;
}

QString ScoreBandLabel(int band) {
    // Bands are ten points wide, so band 3 is "30-39"; band 9, and any band above it, is labelled
    // "90-100" and takes in full marks.
    return band >= 9 ? QStringLiteral("90-100") : QStringLiteral("%1-%2").arg(10 * band).arg(10 * band + 9);
}

QStringList TestFigureLines(const TestFigures& figures) {
    return {
        QStringLiteral("Attempts: %1").arg(figures.attempts),
        QStringLiteral("Mean score: %1%").arg(Figure(figures.mean)),
        QStringLiteral("Median score: %1%").arg(Figure(figures.median)),
        QStringLiteral("Standard deviation: ") +
            (figures.sd ? Figure(*figures.sd) : QStringLiteral("none (one attempt)")),
        QStringLiteral("Cronbach's alpha: ") +
            (figures.alpha ? Figure(*figures.alpha)
                           : QStringLiteral("none (it needs two attempts or more that drew the same two "
                                            "questions or more, and scores that differ)")),
    };
}

QChart* NewScoresChart(const TestFigures& figures) {
    QChart* chart = NewChart(QStringLiteral("Scores of the attempts"));
    auto* attempts = new QBarSet(QStringLiteral("Attempts"));
    attempts->setColor(QColor(QString::fromLatin1(kFacilityBarColour)));
    QStringList bands;
    long most = 0;
    for (int band = 0; band < 10; ++band) {
        const long count = figures.scoreBands[static_cast<std::size_t>(band)];
        *attempts << static_cast<double>(count);
        bands << ScoreBandLabel(band);
        most = std::max(most, count);
    }
    auto* series = new QBarSeries;
    series->append(attempts);
    series->setBarWidth(0.9);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    auto* y = new QValueAxis;
    CountAxis(y, most);
    AddBars(chart, series, bands, QStringLiteral("Score (percent correct)"), y, QStringLiteral("Attempts"));
    chart->legend()->hide();
    return chart;
}

QChart* NewFacilityChart(const TestFigures& figures) {
    QChart* chart = NewChart(QStringLiteral("Facility of each question"));
    auto* plain = new QBarSet(QStringLiteral("Facility"));
    plain->setColor(QColor(QString::fromLatin1(kFacilityBarColour)));
    auto* flagged = new QBarSet(QStringLiteral("Flagged (see the table)"));
    flagged->setColor(QColor(QString::fromLatin1(kFlaggedBarColour)));
    QStringList numbers;
    for (const QuestionFigures& q : figures.questions) {
        // Each question gets its facility in one set and 0 in the other, so its single stacked bar
        // takes the colour of its set: a facility of 95 flagged easy stacks 0 plain and 95
        // flagged.
        const bool marked = FlagsOf(q).any();
        *plain << (marked ? 0.0 : q.facility);
        *flagged << (marked ? q.facility : 0.0);
        numbers << QString::number(q.question);
    }
    auto* series = new QStackedBarSeries;
    series->append(plain);
    series->append(flagged);
    series->setBarWidth(0.8);
    auto* y = new QValueAxis;
    // Facility is a percentage, so the axis is fixed at 0 to 100 with six ticks: 0, 20, 40, 60, 80
    // and 100.
    y->setRange(0, 100);
    y->setTickCount(6);
    y->setLabelFormat(QStringLiteral("%d"));
    AddBars(chart, series, numbers, QStringLiteral("Question"), y, QStringLiteral("Facility (percent right)"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

QImage ChartImage(QChart* chart, int width, int height) {
    QGraphicsScene scene;
    // The scene holds the chart only while drawing and gives it back below, since a scene deletes
    // the items it still holds when it is destroyed.
    scene.addItem(chart);
    chart->setGeometry(QRectF(0, 0, width, height));
    const QRectF area(0, 0, width, height);
    scene.setSceneRect(area);
    // The scene area is drawn over the whole image, so 720 by 360 becomes an image of 2160 by
    // 1080, with three image pixels to each unit.
    constexpr int kFineness = 3;
    QImage image(width * kFineness, height * kFineness, QImage::Format_RGB32);
    // A new image's pixels are not set, so the image is filled white before drawing.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        scene.render(&painter, QRectF(image.rect()), area);
    }
    scene.removeItem(chart);
    return image;
}

ui::PrintJob StatisticsPrintJob(const TestFigures& figures, const QMap<int, QString>& texts,
                                const QString& folder, const QDateTime& made) {
    ui::PrintJobBuilder print;
    const QString test = Text(figures.test);
    print.setTitle(QStringLiteral("Statistics of ") + test);
    print.setFontName(QStringLiteral("Arial"));
    print.setFontSize(16);
    print.setBold(true);
    print.printLine(QStringLiteral("Statistics of ") + test);
    print.setBold(false);
    print.setFontSize(10);
    print.printLine(QStringLiteral("From the answers recorded in ") + folder + QStringLiteral(", ") +
                    made.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    print.printLine();
    for (const QString& line : TestFigureLines(figures)) print.printLine(line);
    print.printLine();

    // A fixed-width font keeps the table's columns lined up.
    print.setFontName(QStringLiteral("Courier New"));
    print.setFontSize(8);
    print.printLine(Text(QuestionsTable(figures, "Flag", FlagsInAWordEach)).chopped(1));
    print.printLine();
    print.setFontName(QStringLiteral("Arial"));
    print.setFontSize(9);
    print.printLine(QStringLiteral("Facility: percent of the attempts that got the question right; flagged "
                                   "\"easy\" above 90, \"hard\" below 20."));
    print.printLine(QStringLiteral("Discrimination: how getting it right goes with the rest of the test (by "
                                   "correlation), -100 to 100; flagged \"negative\" below 0."));
    print.printLine(QStringLiteral("Efficiency: the discrimination's covariance as a percent of the most those "
                                   "scores allow."));
    print.printLine(QStringLiteral("1-5: attempts that picked each choice; Blank: attempts that answered nothing."));
    print.printLine();

    print.setFontSize(12);
    print.setBold(true);
    print.printLine(QStringLiteral("The questions"));
    print.setBold(false);
    print.setFontSize(9);
    for (const QuestionFigures& q : figures.questions) {
        const QString flags = Text(FlagWords(q));
        QString line = QString::number(q.question) + QStringLiteral(". ") +
                       Cut(texts.value(q.question, QStringLiteral("(not in the test file)")), 100);
        print.printLine(line);
        if (!flags.isEmpty()) {
            print.setItalic(true);
            print.printLine(QStringLiteral("      Flagged: ") + flags);
            print.setItalic(false);
        }
    }
    print.printLine();

    QChart* scores = NewScoresChart(figures);
    print.printImage(ChartImage(scores, 720, 360));
    // The chart is deleted as soon as its image is made, since ChartImage has taken it back out of
    // the scene.
    delete scores;
    print.printLine();
    QChart* facility = NewFacilityChart(figures);
    print.printImage(ChartImage(facility, 720, 360));
    delete facility;
    return print.job();
}

}  // namespace quorvel::builder
