/*
 * Sets up the builder's About box with the logo, the caption line, bold 9-point Arial and a
 * dark-blue product line.
 */
#include "frm_about.h"

#include <QLabel>

#include "artwork.h"
#include "twips.h"

namespace quorvel::builder {

FrmAbout::FrmAbout(QWidget* parent)
    : ui::AboutBox(ui::ProductLogo(), QSize(ui::Px(4800), ui::Px(2880)), true,
                   "Quorvel BUILDER v 2.0", parent) {
    QFont arial(QStringLiteral("Arial"));
    arial.setStyleHint(QFont::SansSerif);
    arial.setPointSize(9);
    arial.setBold(true);
    setFont(arial);
    QPalette darkBlue = productLine()->palette();
    darkBlue.setColor(QPalette::WindowText, QColor(0, 0, 128));
    productLine()->setPalette(darkBlue);
    // Fixing the size to the size hint only after the font and palette are set makes the box fit
    // the bold text.
    setFixedSize(sizeHint());
}

}  // namespace quorvel::builder
