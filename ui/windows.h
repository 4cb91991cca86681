// Window helpers: centring, twips, tiled backgrounds, text conversion.
#pragma once

#include <QPixmap>
#include <QString>

#include <string>

class QFrame;
class QWidget;

namespace quorvel::ui {

// Twips (1440 to the inch) to pixels at 96 dpi: 15 twips to a pixel, rounded.
constexpr int Px(double twips) { return static_cast<int>(twips / 15.0 + (twips >= 0 ? 0.5 : -0.5)); }

// Moves `window` to the middle of its screen. Errors are ignored.
void CenterForm(QWidget* window);
// Moves `window` to the middle of `owner` (of the screen when owner is null).
void CenterOnOwner(QWidget* window, QWidget* owner);

// Paints `tile` repeatedly over `widget`'s background, and keeps it painted.
void SetTiledBackground(QWidget* widget, const QPixmap& tile);

// A border of `lineWidth` pixels around the whole of a borderless window (sized
// before the call), drawn by a frame named `name` that lets the mouse through.
QFrame* AddWindowBorder(QWidget* window, const QString& name, int lineWidth = 2);

// File text (Windows-1252 bytes) to and from Unicode. A character Windows-1252 cannot
// hold becomes "?".
QString FromFileText(const std::string& bytes);
std::string ToFileText(const QString& text);

// A path for the core (UTF-8) and back.
std::string ToPath(const QString& path);
QString FromPath(const std::string& path);

}  // namespace quorvel::ui
