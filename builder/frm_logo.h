// frmLogo: the product logo panel in the middle of the main window's client area.
#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

namespace quorvel::builder {

// Borderless, 201 x 120 pixels, disabled (it takes no mouse or keyboard input): the
// logo picture on the window colour, with a bevel (light top and left edges, a dark
// outline).
class FrmLogo : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 201;   // 3015 twips
    static constexpr int kHeight = 120;  // 1800 twips

    explicit FrmLogo(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Where the logo goes (PlaceLogo), in pixels: centred across the main window's outer
// width, and two thirds of its height above the middle of the outer height,
// corrected by half the toolbar's height.
//   left = W / 2 - w / 2,  top = H / 2 - h + h / 3 - T / 2
QPoint LogoPosition(QSize frameOuter, QSize logo, int toolbarHeight);

}  // namespace quorvel::builder
