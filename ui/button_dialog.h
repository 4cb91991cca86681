// A dialog that only its own buttons close: Escape and the window system's close
// request are ignored, so the taker cannot skip a screen the test depends on.
#pragma once

#include <QDialog>

namespace quorvel::ui {

class ButtonClosedDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace quorvel::ui
