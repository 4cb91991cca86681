/*
 * A disabled, fixed-size widget that paints a bevelled frame around the product logo picture.
 * LogoPosition places a logo within an outer frame.
 */
#include "frm_logo.h"

#include <QPainter>

#include <cmath>

#include "artwork.h"
#include "controls.h"

namespace quorvel::builder {

namespace {
constexpr int kBevel = 2;  // the light edges' width
}

FrmLogo::FrmLogo(QWidget* parent) : QWidget(parent) {
    setObjectName("frmLogo");
    setFixedSize(kWidth, kHeight);
    setEnabled(false);
    // With this attribute Qt does not clear the background first, so paintEvent must fill every
    // pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* picture = new ui::PictureBox(this);
    picture->setObjectName("Image1");
    picture->setPicture(ui::ProductLogo());
    picture->setAccessibleName("Quorvel BUILDER logo");
    // An inset of kBevel + 1 = 3 pixels per side keeps the bevel and the outline from being
    // covered by the picture.
    const int inset = kBevel + 1;
    picture->setGeometry(inset, inset, kWidth - 2 * inset, kHeight - 2 * inset);
}

void FrmLogo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& colours = palette();
    // Active colours are read explicitly, since a disabled widget's palette otherwise gives its
    // Disabled ones.
    p.fillRect(rect(), colours.color(QPalette::Active, QPalette::Base));
    p.fillRect(QRect(0, 0, width(), kBevel), colours.color(QPalette::Active, QPalette::Midlight));
    p.fillRect(QRect(0, 0, kBevel, height()), colours.color(QPalette::Active, QPalette::Midlight));
    p.setPen(colours.color(QPalette::Active, QPalette::Shadow));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

QPoint LogoPosition(QSize frameOuter, QSize logo, int toolbarHeight) {
    const double W = frameOuter.width(), H = frameOuter.height();
    const double w = logo.width(), h = logo.height(), T = toolbarHeight;
    const double left = W / 2 - w / 2;
    // Top is H/2 - 2h/3 - T/2: for an 800x600 frame, a 300x150 logo and a 40-pixel toolbar, left =
    // 400 - 150 = 250 and top = 300 - 150 + 50 - 20 = 180.
    const double top = H / 2 - h + h / 3 - T / 2;
    return QPoint(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

}  // namespace quorvel::builder
