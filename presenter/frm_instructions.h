// The instructions screen: the test's instructions text, then "BEGIN TEST".
#pragma once

#include "button_dialog.h"
#include <QString>

class QPlainTextEdit;

namespace quorvel::presenter {

class FrmInstructions : public ui::ButtonClosedDialog {
    Q_OBJECT
public:
    explicit FrmInstructions(QWidget* parent = nullptr);

    // Empties the text, then shows the file as stored (Windows-1252 text, its CR LF
    // pairs as line breaks, nothing deciphered; the first kMaxInstructionsBytes bytes
    // of a longer file). False when the file cannot be read; the text stays empty.
    bool loadInstructions(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* instructionsBox_;  // "Text1"
};

}  // namespace quorvel::presenter
