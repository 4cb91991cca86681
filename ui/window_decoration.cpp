// Tiled backgrounds and window borders.
#include "window_decoration.h"

#include <QBrush>
#include <QFrame>
#include <QPalette>
#include <QWidget>

namespace quorvel::ui {

// Without auto-fill the Window brush is not painted behind the widget, so the tile would not show.
void SetTiledBackground(QWidget* widget, const QPixmap& tile) {
    if (!widget) return;
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, QBrush(tile));  // a pixmap brush is tiled
    widget->setPalette(palette);
}

QFrame* AddWindowBorder(QWidget* window, const QString& name, int lineWidth) {
    auto* border = new QFrame(window);
    border->setObjectName(name);
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    border->setLineWidth(lineWidth);
    // Takes the window's size only now, so a later resize leaves the border at the old size.
    border->setGeometry(window->rect());
    // Clicks pass through to the widgets underneath.
    border->setAttribute(Qt::WA_TransparentForMouseEvents);
    return border;
}

}  // namespace quorvel::ui
