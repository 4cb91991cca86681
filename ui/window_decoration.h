// What a window wears: a tiled background and a border around a borderless window.
#pragma once

#include <QPixmap>
#include <QString>

class QFrame;
class QWidget;

namespace quorvel::ui {

// Paints `tile` repeatedly over `widget`'s background, and keeps it painted.
void SetTiledBackground(QWidget* widget, const QPixmap& tile);

// A border of `lineWidth` pixels around the whole of a borderless window (sized
// before the call), drawn by a frame named `name` that lets the mouse through.
QFrame* AddWindowBorder(QWidget* window, const QString& name, int lineWidth = 2);

}  // namespace quorvel::ui
