// The test statistics window: the answers recorded in a folder, one test at a time; the
// test's figures, a table of its questions (sortable, the flagged ones marked in words
// and colour), the attempts' scores in ten bands and each question's facility as
// charts, and a PDF of them all.
#pragma once

#include <QMap>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

#include "statistics_report.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace quorvel::builder {

class FrmStatistics : public QWidget {
    Q_OBJECT
public:
    // The table's columns, in order.
    enum Column {
        NumberColumn, TextColumn, KindColumn, AttemptsColumn, FacilityColumn, DiscriminationColumn,
        EfficiencyColumn, FlagsColumn, Choice1Column, BlankColumn = Choice1Column + 5, ColumnCount
    };

    // Opens on the answers recorded in `folder`, showing the test named `test` (a test
    // file's name, "World Capitals.tst") when it has any, else the first test that has.
    explicit FrmStatistics(const QString& folder, const QString& test = {}, QWidget* parent = nullptr);

    QString folder() const { return folder_; }
    // The size the window asks for when it opens: room for the table and both charts.
    static QSize preferredSize();
    // The test shown, as the answers files name it; empty when none is.
    QString test() const;
    const std::optional<TestFigures>& figures() const { return figures_; }

public slots:
    // Reads the answers files of `folder` and lists their tests, keeping the test shown
    // when the folder still has answers of it.
    void setFolder(const QString& folder);
    // Shows the test named `test` when the folder has answers of it.
    void showTest(const QString& test);
    // Reads the folder again: the answers of takers who finished since.
    void refresh();
    // "Save as PDF": the figures, the table and both charts through the printer.
    void saveAsPdf();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void showChosenTest();
    void fillTable();
    void showCharts();
    void sortChosen();

    QString folder_;
    FolderAnswers answers_;
    std::optional<TestFigures> figures_;
    QMap<int, QString> texts_;

    QLineEdit* folderBox_;
    QPushButton* browseButton_;
    QPushButton* refreshButton_;
    QComboBox* testList_;
    QLabel* readingLabel_;
    QListWidget* warningList_;
    QLabel* figuresLabel_;
    QComboBox* sortList_;
    QCheckBox* descendingCheck_;
    QStandardItemModel* model_;
    QSortFilterProxyModel* sorted_;
    QTableView* table_;
    QChartView* scoresChart_;
    QChartView* facilityChart_;
    QPushButton* pdfButton_;
    QPushButton* closeButton_;
};

}  // namespace quorvel::builder
