// Centring windows on their screen or their owner.
#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quorvel::ui {
namespace {

// Moves `window` so that the middle of its frame is `centre` (global coordinates).
void MoveFrameCentreTo(QWidget* window, const QPoint& centre) {
    const QSize size = window->frameGeometry().size();
    QPoint topLeft(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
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
        window->move((parent->width() - size.width()) / 2, (parent->height() - size.height()) / 2);
        return;
    }
    QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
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
    if (owner == frame)
        centre = frame->frameGeometry().center();
    else
        centre = owner->mapToGlobal(owner->rect().center());
    MoveFrameCentreTo(window, centre);
}

}  // namespace quorvel::ui
