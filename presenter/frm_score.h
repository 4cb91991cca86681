// The score report: the final score against the passing score, as two bars.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QLocale>
#include <QString>

#include "test_run.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvel::presenter {

// The report's date and time: the locale's own short date, and its short time with
// the seconds, whatever their length or letters. (The score log keeps forms cut to
// fit its fields: ui::ShortDateText and ui::TimeText.)
QString ReportDateText(const QDateTime& when, const QLocale& locale = QLocale::system());
QString ReportTimeText(const QDateTime& when, const QLocale& locale = QLocale::system());

class FrmScore : public QDialog {
    Q_OBJECT
public:
    explicit FrmScore(QWidget* parent = nullptr);

    // Test name, "Name: " + taker, date and time, and the two bars from `report`.
    void fill(const QString& testName, const QString& takerName, const QString& dateText,
              const QString& timeText, const ScoreReport& report);
    // "Print" is disabled when printing is not allowed.
    void setAllowPrint(bool allow);
    // Where a PDF is proposed when the system has no printer.
    void setPdfFolder(const QString& folder) { pdfFolder_ = folder; }

public slots:
    // "Print": prints an image of the window on white, without its buttons.
    void PrintScoreSheet();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void placeBesideText(QLabel* bar, QLabel* beside);

    // The controls, with their object names.
    QLabel* testNameLabel_;     // "Label1"
    QLabel* takerLabel_;        // "Label2": "Name: " and the taker
    QLabel* dateLabel_;         // "Label3"
    QLabel* timeLabel_;         // "Label4"
    QGroupBox* chartFrame_;     // "Frame1": the chart of the two bars
    QLabel* requiredBar_;       // "barRequired": the passing score
    QLabel* myScoreBar_;        // "barMyScore": the taker's score
    QLabel* requiredBeside_;    // "lblRequiredBeside": a short bar's text
    QLabel* myScoreBeside_;     // "lblMyScoreBeside"
    QPushButton* okButton_;     // "Command1"
    QPushButton* printButton_;  // "Command2"
    QString pdfFolder_;
};

}  // namespace quorvel::presenter
