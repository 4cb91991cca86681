// The report of a question-bank import or export: every message, one a row.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace quorvel::builder {

// A list of an import's or an export's messages. With `canCancel`, "&Continue" and
// "&Cancel" (accepted / rejected); without, "&OK".
class FrmImportReport : public QDialog {
    Q_OBJECT
public:
    FrmImportReport(const QString& summary, const QStringList& messages, bool canCancel,
                    QWidget* parent = nullptr);

private:
    QLabel* lblSummary;
    QListWidget* lstMessages;
    QPushButton* cmdContinue;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace quorvel::builder
