/*
 * A dialog that ignores Escape and spontaneous close requests, so only its own buttons, which
 * close it programmatically, can dismiss it.
 */
#include "button_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace quorvel::ui {

void ButtonClosedDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ButtonClosedDialog::closeEvent(QCloseEvent* event) {
    if (event->spontaneous()) {  // the window system's close box or shortcut
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace quorvel::ui
