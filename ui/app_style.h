// The programs' style: the desktop's own, except that the pictures of the menu bar's and
// toolbar's overflow buttons are made when they are first shown rather than when the
// bars are made (making one reads an image and looks up the image plugins, at start-up,
// for a button that is hidden unless a bar is too narrow for its items).
#pragma once

#include <QProxyStyle>

namespace quorvel::ui {

class ApplicationStyle : public QProxyStyle {
public:
    ApplicationStyle();  // over the desktop's default style
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace quorvel::ui
