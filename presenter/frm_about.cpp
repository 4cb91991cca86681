/*
 * Sets up the About box from the shared AboutBox with the presenter's artwork and product line,
 * shows that line in bold at 12 points, and fixes the window size.
 */
#include "frm_about.h"

#include <QLabel>

#include "artwork.h"
#include "twips.h"

namespace quorvel::presenter {

FrmAbout::FrmAbout(QWidget* parent)
    : ui::AboutBox(ui::AboutArtwork(), QSize(ui::Px(5040), ui::Px(2400)), false,
                   "Quorvel DOVETTO  v 2.01", parent) {
    QFont bold = productLine()->font();
    bold.setBold(true);
    bold.setPointSizeF(12);
    productLine()->setFont(bold);
    setFixedSize(ui::Px(5400), ui::Px(4000));
}

}  // namespace quorvel::presenter
