/*
 * Builds the small verdict window on the shared FeedbackDialog parts: one verdict panel, a Print
 * button and an OK button, placed in twips that Px converts. showVerdict then sets the verdict
 * text and the matching icons.
 */
#include "verdict_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "twips.h"

namespace quorvel::presenter {

VerdictDialog::VerdictDialog(QWidget* parent) : FeedbackDialog(parent, "frmCI") {
    using ui::Px;
    const int width = Px(4800);
    const int panelLeft = Px(120), panelTop = Px(120);
    const int panelWidth = width - 2 * panelLeft, panelHeight = Px(840);

    verdictLabel_ = addVerdictPanel("Label2", QRect(panelLeft, panelTop, panelWidth, panelHeight),
                                    Px(180), Px(60), 14.25);
    // The buttons sit 180 twips below the panel, and the window ends 180 twips below them: 120 +
    // 840 + 180 + 420 + 180 gives a height of about 1740 twips.
    const int buttonTop = panelTop + panelHeight + Px(180);
    QPushButton* print = addPrintButton(QRect(panelLeft, buttonTop, Px(2040), Px(420)));
    QPushButton* ok =
        addOkButton(QRect(panelLeft + panelWidth - Px(1335), buttonTop, Px(1335), Px(420)));
    // OK comes before Print when tabbing.
    setTabOrder(ok, print);
    setFixedSize(width, buttonTop + Px(420) + Px(180));
}

void VerdictDialog::showVerdict(bool correct) {
    verdictLabel_->setText(correct ? "CORRECT!" : "INCORRECT!");
    showIcons(correct);
}

}  // namespace quorvel::presenter
