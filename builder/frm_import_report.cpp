/*
 * A dialog reporting a question-bank import or export: the summary on top, the messages below,
 * then the buttons. Continue or OK accepts the dialog. Cancel exists only when canCancel is set
 * and rejects it, so the caller reads the choice from the dialog's result.
 */
#include "frm_import_report.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "twips.h"

namespace quorvel::builder {

FrmImportReport::FrmImportReport(const QString& summary, const QStringList& messages, bool canCancel,
                                 QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmImportReport");
    setWindowTitle(QStringLiteral("Question Bank"));
    lblSummary = new QLabel(summary, this);
    lblSummary->setObjectName("lblSummary");
    lblSummary->setWordWrap(true);
    lstMessages = new QListWidget(this);
    lstMessages->setObjectName("lstMessages");
    lstMessages->setAccessibleName(QStringLiteral("Messages"));
    // Long messages wrap rather than scroll sideways; the bar that scrolls a long list
    // is named for screen readers like every other control.
    lstMessages->setWordWrap(true);
    lstMessages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstMessages->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the messages"));
    lstMessages->addItems(messages);
    // With no messages the list is hidden, leaving only the summary and the buttons.
    lstMessages->setVisible(!messages.isEmpty());
    cmdContinue = new QPushButton(canCancel ? QStringLiteral("&Continue") : QStringLiteral("&OK"), this);
    cmdContinue->setObjectName("cmdContinue");
    cmdContinue->setDefault(true);
    connect(cmdContinue, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdContinue);
    if (canCancel) {
        cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
        cmdCancel->setObjectName("cmdCancel");
        // cmdCancel stays null when canCancel is false, so any use of it must check for that.
        connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(cmdCancel);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    // Stretch factor 1 gives the list any height the dialog gains beyond its minimum.
    layout->addWidget(lstMessages, 1);
    layout->addLayout(buttons);
    lblSummary->setMinimumWidth(ui::Px(7200));
    if (!messages.isEmpty()) lstMessages->setMinimumHeight(ui::Px(2400));
    // The focus starts on the default button, so Enter takes Continue or OK at once.
    cmdContinue->setFocus();
}

}  // namespace quorvel::builder
