/*
 * Shows the test's instructions in a frameless dialog: a read-only scrolling text box above a
 * large "BEGIN TEST" button that accepts the dialog. loadInstructions fills the box from a file,
 * and each show made by the program centres the window.
 */
#include "frm_instructions.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include <string>

#include "instructions.h"
#include "paths.h"
#include "text_conversion.h"
#include "twips.h"
#include "window_decoration.h"
#include "window_placement.h"

namespace quorvel::presenter {

FrmInstructions::FrmInstructions(QWidget* parent)
    : ui::ButtonClosedDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    using ui::Px;
    // Before Px is applied, the box spans 120 to 5370 (120 + 5250) and the button 5490 to 6150,
    // and kHeight 6270 leaves 120 below the button.
    constexpr int kWidth = 7335, kHeight = 6270;
    setObjectName("frmInstructions");
    setWindowTitle("Instructions");

    instructionsBox_ = new QPlainTextEdit(this);
    instructionsBox_->setObjectName("Text1");
    instructionsBox_->setAccessibleName("Instructions");
    instructionsBox_->setReadOnly(true);
    // Read-only, yet reachable and scrollable from the keyboard.
    instructionsBox_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    instructionsBox_->setFocusPolicy(Qt::StrongFocus);
    // Tab moves the focus out of the box instead of being taken as input.
    instructionsBox_->setTabChangesFocus(true);
    // Lines are not wrapped, so long lines scroll sideways.
    instructionsBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
    instructionsBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    instructionsBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    instructionsBox_->setGeometry(Px(120), Px(120), Px(kWidth - 240), Px(5250));

    auto* beginButton = new QPushButton("BEGIN TEST", this);
    beginButton->setObjectName("Command1");
    QFont big = beginButton->font();
    big.setPointSizeF(15.75);
    big.setBold(true);
    beginButton->setFont(big);
    beginButton->setGeometry(Px(120), Px(5490), Px(kWidth - 240), Px(660));
    beginButton->setDefault(true);
    beginButton->setFocus();
    connect(beginButton, &QPushButton::clicked, this, &QDialog::accept);

    // BEGIN TEST comes before the text box in tab order, so Tab from the button reaches the box.
    setTabOrder(beginButton, instructionsBox_);
    setFixedSize(Px(kWidth), Px(kHeight));
    ui::AddWindowBorder(this, "Shape1");
}

bool FrmInstructions::loadInstructions(const QString& path) {
    // Cleared first, so a failed read leaves the box empty rather than showing an earlier file.
    instructionsBox_->clear();
    // The screen only shows the file: a file longer than the limit shows its first
    // kMaxInstructionsBytes bytes. (ReadInstructionsFile refuses such a file whole, as
    // the editor must, so that a save can never write it back shortened.)
    std::string bytes;
    if (!ReadWholeFile(ui::ToPath(path), &bytes, kMaxInstructionsBytes)) return false;
    // The capped bytes are turned into box text, and then into a QString.
    instructionsBox_->setPlainText(ui::FromFileText(InstructionsBoxText(bytes)));
    return true;
}

void FrmInstructions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) ui::CenterForm(this);
}



}  // namespace quorvel::presenter
