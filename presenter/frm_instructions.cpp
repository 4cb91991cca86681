#include "frm_instructions.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include <string>

#include "paths.h"
#include "text_conversion.h"
#include "twips.h"
#include "window_decoration.h"
#include "window_placement.h"

namespace quorvel::presenter {

FrmInstructions::FrmInstructions(QWidget* parent)
    : ui::ButtonClosedDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    using ui::Px;
    constexpr int kWidth = 7335, kHeight = 6270;
    setObjectName("frmInstructions");
    setWindowTitle("Instructions");

    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName("Text1");
    text1_->setAccessibleName("Instructions");
    text1_->setReadOnly(true);
    // Read-only, yet reachable and scrollable from the keyboard.
    text1_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text1_->setFocusPolicy(Qt::StrongFocus);
    text1_->setTabChangesFocus(true);
    text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text1_->setGeometry(Px(120), Px(120), Px(kWidth - 240), Px(5250));

    auto* command1 = new QPushButton("BEGIN TEST", this);
    command1->setObjectName("Command1");
    QFont big = command1->font();
    big.setPointSizeF(15.75);
    big.setBold(true);
    command1->setFont(big);
    command1->setGeometry(Px(120), Px(5490), Px(kWidth - 240), Px(660));
    command1->setDefault(true);
    command1->setFocus();
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(command1, text1_);
    setFixedSize(Px(kWidth), Px(kHeight));
    ui::AddWindowBorder(this, "Shape1");
}

bool FrmInstructions::loadInstructions(const QString& path) {
    text1_->clear();
    std::string bytes;
    if (!ReadWholeFile(ui::ToPath(path), &bytes)) return false;
    QString text = ui::FromFileText(bytes);
    // The file's CR LF pairs are its line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text1_->setPlainText(text);
    return true;
}

void FrmInstructions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) ui::CenterForm(this);
}



}  // namespace quorvel::presenter
