// Window helpers: centring, tiled backgrounds and text conversion.
#include "windows.h"

#include <QBrush>
#include <QFrame>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include "codepage.h"

namespace quorvel::ui {
namespace {

// Moves `window` so that the middle of its frame is `centre` (global coordinates).
void MoveFrameCentreTo(QWidget* window, const QPoint& centre) {
    const QSize size = window->frameGeometry().size();
    // For a 400 by 300 frame and centre (960, 540), the top left is (760, 390); integer halving
    // drops a pixel from odd sizes.
    QPoint topLeft(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
    // A child's move() takes coordinates in its parent, so the global corner is mapped into the
    // parent first.
    if (!window->isWindow() && window->parentWidget())
        topLeft = window->parentWidget()->mapFromGlobal(topLeft);
    window->move(topLeft);
}

}  // namespace

void CenterForm(QWidget* window) {
    if (!window) return;
    if (!window->isWindow() && window->parentWidget()) {
        // A window inside another (a child of a frame window): the middle of its parent.
        const QWidget* parent = window->parentWidget();
        const QSize size = window->frameGeometry().size();
        // Parent-local coordinates: a 300-wide child in an 800-wide parent goes to x = 250.
        window->move((parent->width() - size.width()) / 2, (parent->height() - size.height()) / 2);
        return;
    }
    QScreen* screen = window->screen();
    // Falls back to the primary screen; with no screen at all the window is left where it is.
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // The available area leaves out task bars, and adding its x and y keeps the result on a screen
    // that is not at the origin.
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

void CenterOnOwner(QWidget* window, QWidget* owner) {
    if (!window) return;
    if (!owner) {
        CenterForm(window);
        return;
    }
    const QWidget* frame = owner->window();
    QPoint centre;
    // An owner that is a window is centred by its whole frame; a widget inside one is centred by
    // its own rectangle mapped to global coordinates.
    if (owner == frame)
        centre = frame->frameGeometry().center();
    else
        centre = owner->mapToGlobal(owner->rect().center());
    MoveFrameCentreTo(window, centre);
}

void SetTiledBackground(QWidget* widget, const QPixmap& tile) {
    if (!widget) return;
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, QBrush(tile));  // a pixmap brush is tiled
    widget->setPalette(palette);
}

QString FromFileText(const std::string& bytes) {
    // The bytes go to UTF-8 first, then into a QString.
    return QString::fromStdString(quorvel::Cp1252ToUtf8(bytes));
}

std::string ToFileText(const QString& text) {
    return quorvel::Utf8ToCp1252(text.toStdString());
}

// Paths are plain UTF-8 both ways, with no code page involved.
std::string ToPath(const QString& path) { return path.toStdString(); }

QString FromPath(const std::string& path) { return QString::fromStdString(path); }

QFrame* AddWindowBorder(QWidget* window, const QString& name, int lineWidth) {
    auto* border = new QFrame(window);
    border->setObjectName(name);
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    border->setLineWidth(lineWidth);
    border->setGeometry(window->rect());
    border->setAttribute(Qt::WA_TransparentForMouseEvents);
    return border;
}

}  // namespace quorvel::ui
