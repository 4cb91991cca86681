/*
 * Holds the parts shared by the feedback dialogs. Subclass constructors call the add... builders
 * to create the dark-blue verdict panel with its icons and yellow label, plus the two buttons, and
 * then call showIcons to pick the verdict icons. The class keeps pointers to the icons and the
 * print button so later calls can show, hide or disable them. It re-centres the dialog over its
 * parent whenever the program shows it.
 */
#include "feedback_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "artwork.h"
#include "controls.h"
#include "window_placement.h"

namespace quorvel::presenter {

namespace {

const QColor kDarkBlue(0, 0, 128);
const QColor kYellow(255, 255, 0);
constexpr int kIconSize = 32;

ui::PictureBox* Icon(const QString& name, const QString& accessibleName, const QPixmap& picture,
                     int x, int y, QWidget* parent) {
    auto* icon = new ui::PictureBox(parent);
    icon->setObjectName(name);
    icon->setAccessibleName(accessibleName);
    icon->setPicture(picture);
    icon->setGeometry(x, y, kIconSize, kIconSize);
    // Created hidden; showIcons later makes one icon of each overlapping pair visible.
    icon->hide();
    return icon;
}

}  // namespace

FeedbackDialog::FeedbackDialog(QWidget* parent, const QString& name)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(name);
    setWindowTitle("Your Answer");
}

QLabel* FeedbackDialog::addVerdictPanel(const QString& panelName, const QRect& panel,
                                        int iconInset, int textGap, double pointSize) {
    auto* background = new QLabel(this);
    background->setObjectName(panelName);
    background->setAutoFillBackground(true);
    QPalette blue = background->palette();
    blue.setColor(QPalette::Window, kDarkBlue);
    background->setPalette(blue);
    background->setGeometry(panel);

    // Centres the icons vertically: in a 56-high panel at 0, (56 - 32) / 2 puts them at 12.
    const int iconTop = panel.top() + (panel.height() - kIconSize) / 2;
    const int leftIcon = panel.left() + iconInset;
    const int rightIcon = panel.left() + panel.width() - iconInset - kIconSize;
    for (int i = 0; i < 2; ++i) {
        const int x = i == 0 ? leftIcon : rightIcon;
        const QString index = QString("(%1)").arg(i);
        correctIcons_[i] = Icon("imgCorrect" + index, "Correct", ui::CorrectIcon(), x, iconTop, this);
        incorrectIcons_[i] = Icon("imgIncorrect" + index, "Incorrect", ui::IncorrectIcon(), x, iconTop, this);
    }

    auto* verdict = new QLabel(this);
    verdict->setObjectName("Label1");
    verdict->setAlignment(Qt::AlignCenter);
    QFont font = verdict->font();
    font.setPointSizeF(pointSize);
    font.setBold(true);
    verdict->setFont(font);
    QPalette yellow = verdict->palette();
    yellow.setColor(QPalette::WindowText, kYellow);
    verdict->setPalette(yellow);
    // The label fills the space between the icons, less textGap on each side. For example, with
    // left 0, width 440 and inset 16, the icons sit at 16 and 392, textLeft is 16 + 32 + 8 = 56,
    // and the width is 392 - 8 - 56 = 328.
    const int textLeft = leftIcon + kIconSize + textGap;
    verdict->setGeometry(textLeft, panel.top(), rightIcon - textGap - textLeft, panel.height());
    return verdict;
}

QPushButton* FeedbackDialog::addPrintButton(const QRect& geometry) {
    printButton_ = new QPushButton("&Print Question", this);
    printButton_->setObjectName("Command2");
    printButton_->setGeometry(geometry);
    connect(printButton_, &QPushButton::clicked, this, &FeedbackDialog::printRequested);
    return printButton_;
}

QPushButton* FeedbackDialog::addOkButton(const QRect& geometry) {
    auto* ok = new QPushButton("&Ok", this);
    ok->setObjectName("Command1");
    ok->setGeometry(geometry);
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    return ok;
}

void FeedbackDialog::showIcons(bool correct) {
    // Must follow addVerdictPanel, because until then both arrays hold null.
    for (int i = 0; i < 2; ++i) {
        correctIcons_[i]->setVisible(correct);
        incorrectIcons_[i]->setVisible(!correct);
    }
}

void FeedbackDialog::setAllowPrint(bool allow) {
    // A dialog that never called addPrintButton has no print button, so this call does nothing.
    if (printButton_) printButton_->setEnabled(allow);
}

void FeedbackDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window.
    // Centring only on shows made by the program leaves a moved window where it is.
    if (!event->spontaneous()) ui::CenterOnOwner(this, parentWidget());
}

}  // namespace quorvel::presenter
