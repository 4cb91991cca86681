/*
 * Shows the answers recorded in a folder, one test at a time, as a summary line, a test list, a
 * sortable question table and two charts. setFolder reads the folder into answers_, refills the
 * test list and then calls showChosenTest. That call copies the chosen test's figures into
 * figures_ and its question texts into texts_, and then fillTable and showCharts rebuild the table
 * and both charts from those two members. The table is a QStandardItemModel seen through a
 * QSortFilterProxyModel that sorts on kSortRole, so each cell made here carries a sort value under
 * that role. The sort list, the Highest first box and the header's sort indicator follow one
 * another, and signal blockers keep each change from coming back round.
 */
#include "frm_statistics.h"

#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <limits>

#include "form_parts.h"
#include "services.h"
#include "text_conversion.h"
#include "twips.h"

namespace quorvel::builder {

namespace {

// The role the proxy sorts on. Figures and counts store a number under it, so 10 sorts after 9 and
// not between 1 and 2; the text columns store their own text.
constexpr int kSortRole = Qt::UserRole;
// Where a figure that cannot be worked out sorts: below every figure.
constexpr double kNoFigure = -std::numeric_limits<double>::infinity();
// The flagged rows' background, a pale shade of the flagged bars' colour.
const QColor kFlaggedRow(0xfd, 0xe3, 0xcc);

// Joins a count to the word that suits it: Plural(1, "test", "tests") gives "1 test", and
// Plural(0, "test", "tests") gives "0 tests", because only exactly one takes the singular.
QString Plural(long count, const char* one, const char* many) {
    return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(count == 1 ? one : many);
}

// The kind's caption for the Kind column and its sort text; a value outside the three cases falls
// through the switch and gives an empty string.
QString KindName(QuestionKind kind) {
    switch (kind) {
    case QuestionKind::TrueFalse: return QStringLiteral("True/false");
    case QuestionKind::MultipleChoice: return QStringLiteral("Multiple choice");
    case QuestionKind::Typed: return QStringLiteral("Typed");
    }
    return {};
}

// The flags in the table's few words: "easy (above 90)", "hard (below 20)", "negative
// discrimination"; the whole words are the cell's tool tip.
QString ShortFlagWords(const QuestionFigures& q) {
    const QuestionFlags flags = FlagsOf(q);
    // The three flags are checked on their own, so a question can carry more than one; with no
    // flag the result is empty, and fillTable takes that as an unflagged row.
    QStringList words;
    if (flags.easy) words << QStringLiteral("easy (above 90)");
    if (flags.hard) words << QStringLiteral("hard (below 20)");
    if (flags.negative) words << QStringLiteral("negative discrimination");
    return words.join(QStringLiteral("; "));
}

// Makes a read-only cell whose shown text and sort value are set apart, with numbers aligned
// right. The model takes ownership of the item once its row is appended.
QStandardItem* Cell(const QString& text, double sortValue, bool number) {
    auto* item = new QStandardItem(text);
    item->setData(sortValue, kSortRole);
    item->setEditable(false);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QStandardItem* FigureCell(const std::optional<double>& value) {
    // A figure that could not be worked out shows blank and sorts as kNoFigure, so it comes first
    // in ascending order and last in descending order.
    return value ? Cell(QString::fromStdString(TwoDecimals(*value)), *value, true) : Cell({}, kNoFigure, true);
}

QStandardItem* CountCell(long count, bool shown) {
    // Counts that are not shown (the choice and blank counts of typed questions) are blank and
    // sort like a missing figure.
    return shown ? Cell(QString::number(count), static_cast<double>(count), true) : Cell({}, kNoFigure, true);
}

// The sort choices: what the list says, and the column it sorts by.
struct SortChoice {
    const char* caption;
    int column;
};
// The list shows these in this order, and each item's data is its column. sortChosen turns an item
// into a column and the header handler turns a column back into an item, so a column left out here
// cannot be picked from the list.
const SortChoice kSortChoices[] = {
    {"Question number", FrmStatistics::NumberColumn},
    {"Facility", FrmStatistics::FacilityColumn},
    {"Discrimination", FrmStatistics::DiscriminationColumn},
    {"Efficiency", FrmStatistics::EfficiencyColumn},
    {"Attempts", FrmStatistics::AttemptsColumn},
    {"Kind", FrmStatistics::KindColumn},
    {"Flags", FrmStatistics::FlagsColumn},
};

QChartView* NewChartView(QWidget* form, const char* name, const QString& accessibleName) {
    auto* view = NewControl<QChartView>(form, name, accessibleName);
    view->setRenderHint(QPainter::Antialiasing);
    // StrongFocus gives each chart a place in the tab order that buildControls sets, where its
    // accessible description can be reached.
    view->setFocusPolicy(Qt::StrongFocus);
    // The chart fits the view: nothing to scroll.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setMinimumSize(ui::Px(4000), ui::Px(3200));
    return view;
}

// A chart view's chart is replaced and the old one deleted.
void ShowChart(QChartView* view, QChart* chart) {
    // setChart releases the chart it replaces without deleting it, so the old one is read first
    // and deleted only after the view has switched to the new chart.
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

}  // namespace

// The order matters. The controls must exist before setFolder fills them, and showTest can only
// find a test once setFolder has listed the folder's tests. With an empty test the first listed
// test stays chosen.
FrmStatistics::FrmStatistics(const QString& folder, const QString& test, QWidget* parent) : QWidget(parent) {
    setObjectName("frmStatistics");
    setWindowTitle(QStringLiteral("Test Statistics"));
    buildControls();
    resize(preferredSize());
    setFolder(folder);
    if (!test.isEmpty()) showTest(test);
    testList_->setFocus();
}

void FrmStatistics::buildControls() {
    // Makes every control, lays them out, sets the tab order and connects the signals. It runs
    // once, from the constructor, and every other method relies on the member pointers it sets.
    QLabel* folderLabel = NewLabel(this, QStringLiteral("F&older:"), "lblFolder");
    folderBox_ = NewControl<QLineEdit>(this, "txtFolder", QStringLiteral("Folder"));
    folderLabel->setBuddy(folderBox_);
    browseButton_ = NewButton(this, QStringLiteral("&Browse\u2026"), "cmdBrowse");
    browseButton_->setAccessibleName(QStringLiteral("Browse for the folder"));
    refreshButton_ = NewButton(this, QStringLiteral("&Refresh"), "cmdRefresh");
    refreshButton_->setAccessibleName(QStringLiteral("Read the folder again"));

    QLabel* testLabel = NewLabel(this, QStringLiteral("&Test:"), "lblTest");
    testList_ = NewControl<QComboBox>(this, "cboTest", QStringLiteral("Test"));
    testLabel->setBuddy(testList_);
    testList_->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    readingLabel_ = NewLabel(this, {}, "lblReading");
    readingLabel_->setWordWrap(true);
    warningList_ = NewControl<QListWidget>(this, "lstWarnings", QStringLiteral("What could not be read"));
    warningList_->setMaximumHeight(ui::Px(1200));
    warningList_->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll what could not be read"));
    warningList_->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll what could not be read sideways"));
    // Hidden until setFolder has warnings to list.
    warningList_->hide();

    figuresLabel_ = NewControl<QLabel>(this, "lblFigures", QStringLiteral("Test figures"));
    // Selectable and focusable, so the keyboard can reach the figures and copy them.
    figuresLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    figuresLabel_->setFocusPolicy(Qt::StrongFocus);
    figuresLabel_->setWordWrap(true);

    QLabel* sortLabel = NewLabel(this, QStringLiteral("&Sort by:"), "lblSort");
    sortList_ = NewControl<QComboBox>(this, "cboSort", QStringLiteral("Sort the questions by"));
    sortLabel->setBuddy(sortList_);
    // Each item's data is the column it sorts by, which sortChosen reads back.
    for (const SortChoice& choice : kSortChoices) sortList_->addItem(QString::fromLatin1(choice.caption), choice.column);
    descendingCheck_ = NewControl<QCheckBox>(this, "chkDescending", QStringLiteral("Highest first"));
    descendingCheck_->setText(QStringLiteral("&Highest first"));

    QLabel* questionsLabel = NewLabel(this, QStringLiteral("&Questions:"), "lblQuestions");
    // 14 columns: the eight named ones, five choice counts and Blank, in the order of the Column
    // enum and of the headings below.
    model_ = new QStandardItemModel(0, ColumnCount, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Question"), QStringLiteral("Kind"),
                                       QStringLiteral("Attempts"), QStringLiteral("Facility"),
                                       QStringLiteral("Discrimination"), QStringLiteral("Efficiency"),
                                       QStringLiteral("Flags"), QStringLiteral("Choice 1"), QStringLiteral("Choice 2"),
                                       QStringLiteral("Choice 3"), QStringLiteral("Choice 4"),
                                       QStringLiteral("Choice 5"), QStringLiteral("Blank")});
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    // Sorting reads kSortRole and not the shown text, so figures sort by value and blank figures
    // sort below every number.
    sorted_->setSortRole(kSortRole);
    table_ = NewControl<QTableView>(this, "tblQuestions", QStringLiteral("Questions"));
    questionsLabel->setBuddy(table_);
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    // Starts ordered by question number, ascending, which matches the sort list's first item and
    // the unchecked Highest first box.
    table_->sortByColumn(NumberColumn, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table instead of moving from cell to cell, so the window's tab order still
    // holds.
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the questions"));
    table_->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll the questions sideways"));
    // Each row is one line high, plus a margin; word wrap is off, so long question texts stay on
    // that line.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + ui::Px(90));
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setSortIndicatorShown(true);
    table_->setAccessibleDescription(
        QStringLiteral("One row a question. Facility: percent of the attempts that got it right. Discrimination: "
                       "how getting it right goes with the rest of the test, -100 to 100. Flags: easy above 90, "
                       "hard below 20, negative discrimination."));

    scoresChart_ = NewChartView(this, "chtScores", QStringLiteral("Chart of the scores"));
    facilityChart_ = NewChartView(this, "chtFacility", QStringLiteral("Chart of each question's facility"));

    pdfButton_ = NewButton(this, QStringLiteral("Save as &PDF\u2026"), "cmdSavePdf");
    pdfButton_->setAccessibleName(QStringLiteral("Save as PDF"));
    closeButton_ = NewButton(this, QStringLiteral("&Close"), "cmdClose");
    closeButton_->setAccessibleName(QStringLiteral("Close"));

    auto* top = new QGridLayout;
    top->addWidget(folderLabel, 0, 0);
    top->addWidget(folderBox_, 0, 1);
    top->addWidget(browseButton_, 0, 2);
    top->addWidget(refreshButton_, 0, 3);
    top->addWidget(testLabel, 1, 0);
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(testList_);
    testRow->addStretch(1);
    top->addLayout(testRow, 1, 1, 1, 3);
    top->setColumnStretch(1, 1);

    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(questionsLabel);
    sortRow->addStretch(1);
    sortRow->addWidget(sortLabel);
    sortRow->addWidget(sortList_);
    sortRow->addWidget(descendingCheck_);
    auto* tablePane = new QWidget(this);
    auto* tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addLayout(sortRow);
    tableLayout->addWidget(table_, 1);

    // The two charts sit side by side under the table, and neither can be dragged down to nothing.
    auto* charts = new QSplitter(Qt::Horizontal, this);
    charts->setObjectName("splCharts");
    charts->addWidget(scoresChart_);
    charts->addWidget(facilityChart_);
    charts->setChildrenCollapsible(false);
    auto* panes = new QSplitter(Qt::Vertical, this);
    panes->setObjectName("splPanes");
    panes->addWidget(tablePane);
    panes->addWidget(charts);
    panes->setChildrenCollapsible(false);
    // Equal stretch factors share the height equally between the table and the charts.
    panes->setStretchFactor(0, 1);
    panes->setStretchFactor(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pdfButton_);
    buttons->addWidget(closeButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(readingLabel_);
    layout->addWidget(warningList_);
    layout->addWidget(figuresLabel_);
    layout->addWidget(panes, 1);
    layout->addLayout(buttons);

    // The keyboard goes through the window from top to bottom.
    const QList<QWidget*> order = {folderBox_, browseButton_, refreshButton_, testList_, warningList_,
                                   figuresLabel_, sortList_, descendingCheck_, table_, scoresChart_,
                                   facilityChart_, pdfButton_, closeButton_};
    // Each control is linked to the next one in the list, giving a tab order from the folder box
    // down to Close.
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    // Enter in the folder box reads the folder as it is typed.
    connect(folderBox_, &QLineEdit::returnPressed, this, [this] { setFolder(folderBox_->text()); });
    connect(browseButton_, &QPushButton::clicked, this, [this] {
        const QString chosen = ui::services().dialogs->folderName(
            this, QStringLiteral("Choose the folder of the answers files"), folder_);
        // An empty name from the dialog leaves the folder as it was.
        if (!chosen.isEmpty()) setFolder(chosen);
    });
    connect(refreshButton_, &QPushButton::clicked, this, &FrmStatistics::refresh);
    // A change of test, whether made by hand or by showTest, rebuilds the view. setFolder blocks
    // this signal while it refills the list and then calls showChosenTest once itself.
    connect(testList_, &QComboBox::currentIndexChanged, this, [this] { showChosenTest(); });
    connect(sortList_, &QComboBox::currentIndexChanged, this, [this] { sortChosen(); });
    connect(descendingCheck_, &QCheckBox::toggled, this, [this] { sortChosen(); });
    // Clicking a heading sorts the table through the proxy, and the sort controls are set to match
    // while blocked, so sortChosen does not run again. A column that kSortChoices does not list,
    // such as the text or a choice count, leaves the sort list as it was but still sets the check
    // box.
    connect(table_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                // A click on a column's heading: the sort controls follow it.
                const QSignalBlocker quietList(sortList_), quietCheck(descendingCheck_);
                const int at = sortList_->findData(column);
                if (at >= 0) sortList_->setCurrentIndex(at);
                descendingCheck_->setChecked(order == Qt::DescendingOrder);
            });
    connect(pdfButton_, &QPushButton::clicked, this, &FrmStatistics::saveAsPdf);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
}

// Window size, worked out by Px from fixed figures in the units of twips.h.
QSize FrmStatistics::preferredSize() { return {ui::Px(17400), ui::Px(13800)}; }

// Empty when no test's figures are shown, as when the folder has no answers.
QString FrmStatistics::test() const { return figures_ ? QString::fromStdString(figures_->test) : QString(); }

void FrmStatistics::setFolder(const QString& folder) {
    // Read before the list is cleared, so a refresh keeps the test shown when the folder still has
    // answers of it.
    const QString keep = testList_->currentData().toString();
    folder_ = QDir::cleanPath(folder);
    folderBox_->setText(QDir::toNativeSeparators(folder_));
    // The wait cursor covers only the folder read, which goes through every answers file.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    answers_ = ReadFolderAnswers(ui::ToPath(folder_));
    QApplication::restoreOverrideCursor();

    QStringList lines;
    // A folder that cannot be read gives one line with its message; the warnings sentence can
    // still follow it.
    if (!answers_.status) {
        lines << QStringLiteral("The folder could not be read: ") + ui::FromPath(answers_.status.message);
    } else if (answers_.tests.empty()) {
        lines << QStringLiteral("No answers are recorded in this folder. Quorvel Dovetto records a taker's "
                                "answers in the tests folder when the taker finishes a test.");
    } else {
        long attempts = 0;
        for (const TestFigures& test : answers_.tests) attempts += test.attempts;
        // Sums the attempts over all tests, giving for example "12 attempts of 2 tests in 3
        // answers files."
        lines << Plural(attempts, "attempt", "attempts") + QStringLiteral(" of ") +
                     Plural(static_cast<long>(answers_.tests.size()), "test", "tests") + QStringLiteral(" in ") +
                     Plural(static_cast<long>(answers_.read.files.size()), "answers file", "answers files") +
                     QLatin1Char('.');
    }
    const QStringList warnings = WarningLines(answers_.read);
    if (!warnings.isEmpty())
        lines << QStringLiteral("Some of what the answers files hold could not be read and is left out:");
    // Joined with spaces into one paragraph that the label wraps.
    readingLabel_->setText(lines.join(QLatin1Char(' ')));
    warningList_->clear();
    warningList_->addItems(warnings);
    warningList_->setVisible(!warnings.isEmpty());

    {
        // Blocked so that clearing and refilling the list do not call showChosenTest at each step;
        // it is called once, after the block ends.
        const QSignalBlocker quiet(testList_);
        testList_->clear();
        for (const TestFigures& figures : answers_.tests) {
            const QString test = QString::fromStdString(figures.test);
            // Each item shows the test and its attempts, "World Capitals.tst (5 attempts)", while
            // its data holds only the test's name, which findData and showChosenTest use.
            testList_->addItem(
                test + QStringLiteral(" (") + Plural(figures.attempts, "attempt", "attempts") + QLatin1Char(')'), test);
        }
        const int kept = testList_->findData(keep);
        // The test kept from before when it is still listed, else the first test, else no current
        // item (-1) when the folder has no tests.
        testList_->setCurrentIndex(kept >= 0 ? kept : (testList_->count() > 0 ? 0 : -1));
    }
    showChosenTest();
}

void FrmStatistics::showTest(const QString& test) {
    // The name of a test file as it is listed, or without its ".tst".
    int at = testList_->findData(test);
    // So "World Capitals" finds "World Capitals.tst".
    if (at < 0) at = testList_->findData(test + QStringLiteral(".tst"));
    if (at >= 0) testList_->setCurrentIndex(at);
}

// Reading the same folder again keeps the test shown, through setFolder's keep.
void FrmStatistics::refresh() { setFolder(folder_); }

void FrmStatistics::showChosenTest() {
    // figures_ and texts_ are reset first, so a test that is not found leaves nothing from the one
    // shown before.
    const QString test = testList_->currentData().toString();
    figures_.reset();
    texts_.clear();
    QString textsMissing;
    if (!test.isEmpty()) {
        // figures_ holds a copy and not the pointer, so it stays valid when setFolder replaces
        // answers_.
        if (const TestFigures* figures = answers_.find(test.toStdString())) figures_ = *figures;
        // The texts are read even when no figures are found; when they cannot be read,
        // textsMissing says why.
        texts_ = QuestionTexts(ui::ToPath(folder_), test.toStdString(), &textsMissing);
    }
    if (figures_) {
        QStringList lines = TestFigureLines(*figures_);
        if (!textsMissing.isEmpty())
            lines << QStringLiteral("The questions' texts are not shown: ") + textsMissing;
        figuresLabel_->setText(lines.join(QLatin1Char('\n')));
    } else {
        figuresLabel_->clear();
    }
    // With no test, the figures label is hidden and the PDF button disabled.
    figuresLabel_->setVisible(figures_.has_value());
    pdfButton_->setEnabled(figures_.has_value());
    fillTable();
    showCharts();
}

void FrmStatistics::fillTable() {
    // The rows are removed first, so with no figures the table stays empty.
    model_->removeRows(0, model_->rowCount());
    if (!figures_) return;
    for (const QuestionFigures& q : figures_->questions) {
        const bool typed = q.kind == QuestionKind::Typed;
        // A question with no text in texts_ gets an empty string.
        const QString text = texts_.value(q.question);
        const QString flags = ShortFlagWords(q);
        QList<QStandardItem*> row;
        row << Cell(QString::number(q.question), q.question, true);
        // The text, kind and flags cells sort by their text: the sort value given to Cell is
        // overwritten under kSortRole on the next line.
        row << Cell(text, 0, false);
        row.back()->setData(text, kSortRole);
        row.back()->setToolTip(text);
        row << Cell(KindName(q.kind), static_cast<double>(q.kind), false);
        row.back()->setData(KindName(q.kind), kSortRole);
        row << CountCell(q.attempts, true);
        row << FigureCell(q.facility);
        row << FigureCell(q.discrimination);
        row << FigureCell(q.efficiency);
        row << Cell(flags, 0, false);
        row.back()->setData(flags, kSortRole);
        row.back()->setToolTip(QString::fromStdString(FlagWords(q)));
        // One count for each choice, followed by Blank; for a typed question all of them are shown
        // blank.
        for (long count : q.choices) row << CountCell(count, !typed);
        row << CountCell(q.blank, !typed);
        // The whole row of a flagged question takes the pale shade, not just its Flags cell.
        if (!flags.isEmpty())
            for (QStandardItem* item : row) item->setBackground(kFlaggedRow);
        model_->appendRow(row);
    }
    table_->resizeColumnsToContents();
    // A long question text does not push the figures out of sight.
    table_->setColumnWidth(TextColumn, qMin(table_->columnWidth(TextColumn), ui::Px(4800)));
}

void FrmStatistics::showCharts() {
    // With no figures, the charts are built from a default-made TestFigures and disabled.
    const TestFigures none;
    const TestFigures& shown = figures_ ? *figures_ : none;
    ShowChart(scoresChart_, NewScoresChart(shown));
    ShowChart(facilityChart_, NewFacilityChart(shown));
    scoresChart_->setEnabled(figures_.has_value());
    facilityChart_->setEnabled(figures_.has_value());

    // What the charts show, in words, for a screen reader.
    QStringList bands;
    // Ten score bands, each labelled by ScoreBandLabel and given with its count of attempts,
    // joined into one sentence.
    for (int band = 0; band < 10; ++band)
        bands << ScoreBandLabel(band) + QStringLiteral(" percent: ") +
                     Plural(shown.scoreBands[static_cast<std::size_t>(band)], "attempt", "attempts");
    scoresChart_->setAccessibleDescription(QStringLiteral("Attempts by score. ") + bands.join(QStringLiteral("; ")));
    QStringList facilities;
    for (const QuestionFigures& q : shown.questions) {
        QString entry = QStringLiteral("question %1: %2").arg(q.question).arg(QString::fromStdString(TwoDecimals(q.facility)));
        // Marks a question that any flag is set on, as the table does with its shade.
        if (FlagsOf(q).any()) entry += QStringLiteral(", flagged");
        facilities << entry;
    }
    facilityChart_->setAccessibleDescription(QStringLiteral("Facility of each question. ") +
                                             facilities.join(QStringLiteral("; ")));
}

void FrmStatistics::sortChosen() {
    // The column comes from the sort item's data. sortByColumn also moves the header's indicator,
    // and the header handler then sets the controls to the same values while they are blocked.
    table_->sortByColumn(sortList_->currentData().toInt(),
                         descendingCheck_->isChecked() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void FrmStatistics::saveAsPdf() {
    // Does nothing when no test is shown; the button is disabled then as well.
    if (!figures_) return;
    // "World Capitals.tst" gives "World Capitals statistics.pdf" in the folder, as the name first
    // offered.
    const QString base = QFileInfo(QString::fromStdString(figures_->test)).completeBaseName();
    const QString proposed = QDir(folder_).filePath(base + QStringLiteral(" statistics.pdf"));
    ui::services().printer->saveJobAsPdf(
        this, StatisticsPrintJob(*figures_, texts_, QDir::toNativeSeparators(folder_), ui::services().clock->now()),
        proposed);
}

void FrmStatistics::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window; every other key goes to QWidget.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace quorvel::builder
