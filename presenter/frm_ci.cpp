/*
 * Builds the small verdict window. It has a dark-blue panel inset from the window edges, two
 * overlapping pairs of correct and incorrect icons at the panel's ends, a yellow verdict label
 * between them, and a row with "&Print Question" and "&Ok" below. showVerdict sets the text and
 * the visible icons together, and setAllowPrint enables or disables the print button. The window
 * re-centres over its parent whenever the program shows it.
 */
#include "frm_ci.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "artwork.h"
#include "controls.h"
#include "windows.h"

namespace quorvel::presenter {

namespace {

const QColor kDarkBlue(0, 0, 128);
const QColor kYellow(255, 255, 0);

ui::PictureBox* Icon(const QString& name, const QString& accessibleName, const QPixmap& picture,
                     int x, int y, QWidget* parent) {
    auto* icon = new ui::PictureBox(parent);
    icon->setObjectName(name);
    icon->setAccessibleName(accessibleName);
    icon->setPicture(picture);
    // Stays hidden until showVerdict picks which icon of each pair is seen.
    icon->setGeometry(x, y, 32, 32);
    icon->hide();
    return icon;
}

}  // namespace

FrmCI::FrmCI(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    using ui::Px;
    setObjectName("frmCI");
    setWindowTitle("Your Answer");

    const int width = Px(4800);
    const int panelLeft = Px(120), panelTop = Px(120);
    const int panelWidth = width - 2 * panelLeft, panelHeight = Px(840);

    auto* label2 = new QLabel(this);
    label2->setObjectName("Label2");
    label2->setAutoFillBackground(true);
    QPalette panel = label2->palette();
    panel.setColor(QPalette::Window, kDarkBlue);
    label2->setPalette(panel);
    label2->setGeometry(panelLeft, panelTop, panelWidth, panelHeight);

    // 32 is the icon size. For example, a 56-high panel at 8 puts the icons at 8 + (56 - 32) / 2 =
    // 20, centred vertically.
    const int iconTop = panelTop + (panelHeight - 32) / 2;
    const int leftIcon = panelLeft + Px(180);
    const int rightIcon = panelLeft + panelWidth - Px(180) - 32;
    imgCorrect_[0] = Icon("imgCorrect(0)", "Correct", ui::CorrectIcon(), leftIcon, iconTop, this);
    imgIncorrect_[0] =
        Icon("imgIncorrect(0)", "Incorrect", ui::IncorrectIcon(), leftIcon, iconTop, this);
    imgCorrect_[1] = Icon("imgCorrect(1)", "Correct", ui::CorrectIcon(), rightIcon, iconTop, this);
    imgIncorrect_[1] =
        Icon("imgIncorrect(1)", "Incorrect", ui::IncorrectIcon(), rightIcon, iconTop, this);

    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    label1_->setAlignment(Qt::AlignCenter);
    QFont verdict = label1_->font();
    verdict.setPointSizeF(14.25);
    verdict.setBold(true);
    label1_->setFont(verdict);
    QPalette text = label1_->palette();
    text.setColor(QPalette::WindowText, kYellow);
    label1_->setPalette(text);
    // The label spans from Px(60) right of the left icon to Px(60) left of the right icon.
    const int textLeft = leftIcon + 32 + Px(60);
    label1_->setGeometry(textLeft, panelTop, rightIcon - Px(60) - textLeft, panelHeight);

    command2_ = new QPushButton("&Print Question", this);
    command2_->setObjectName("Command2");
    command2_->setGeometry(panelLeft, panelTop + panelHeight + Px(180), Px(2040), Px(420));
    connect(command2_, &QPushButton::clicked, this, &FrmCI::printRequested);

    auto* command1 = new QPushButton("&Ok", this);
    command1->setObjectName("Command1");
    // Ok is right-aligned with the panel's right edge and shares the print button's row.
    command1->setGeometry(panelLeft + panelWidth - Px(1335), command2_->y(), Px(1335), Px(420));
    command1->setDefault(true);
    command1->setFocus();
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(command1, command2_);
    // The window ends Px(180) below the button row.
    setFixedSize(width, command2_->y() + command2_->height() + Px(180));
}

void FrmCI::showVerdict(bool correct) {
    label1_->setText(correct ? "CORRECT!" : "INCORRECT!");
    for (int i = 0; i < 2; ++i) {
        imgCorrect_[i]->setVisible(correct);
        imgIncorrect_[i]->setVisible(!correct);
    }
}

// command2_ is always created in the constructor, so it exists here.
void FrmCI::setAllowPrint(bool allow) { command2_->setEnabled(allow); }

void FrmCI::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows made by the program re-centre the window; spontaneous ones from the window system
    // leave it where it is.
    if (!event->spontaneous()) ui::CenterOnOwner(this, parentWidget());
}

}  // namespace quorvel::presenter
