#include "frm_big.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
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
    icon->setGeometry(x, y, 32, 32);
    icon->hide();
    return icon;
}

// A frame holding a white, word-wrapped text area that scrolls when the text is
// longer than the area.
QLabel* TextArea(QGroupBox* frame, const QString& name, const QString& accessibleName) {
    using ui::Px;
    auto* scroll = new QScrollArea(frame);
    scroll->setGeometry(Px(120), Px(300), frame->width() - Px(240), frame->height() - Px(420));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    scroll->setFocusPolicy(Qt::StrongFocus);
    scroll->setAccessibleName(accessibleName);
    QPalette white = scroll->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    scroll->setPalette(white);
    scroll->viewport()->setAutoFillBackground(true);
    scroll->viewport()->setPalette(white);

    auto* text = new QLabel;
    text->setObjectName(name);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setTextFormat(Qt::PlainText);
    text->setMargin(Px(60));
    text->setAutoFillBackground(true);
    text->setPalette(white);
    text->setAccessibleName(accessibleName);
    scroll->setWidget(text);
    return text;
}

}  // namespace

FrmBig::FrmBig(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    using ui::Px;
    setObjectName("frmBig");
    setWindowTitle("Your Answer");

    const int width = Px(6600);
    const int margin = Px(120);
    const int panelHeight = Px(840);

    auto* label5 = new QLabel(this);
    label5->setObjectName("Label5");
    label5->setAutoFillBackground(true);
    QPalette panel = label5->palette();
    panel.setColor(QPalette::Window, kDarkBlue);
    label5->setPalette(panel);
    label5->setGeometry(0, 0, width, panelHeight);

    const int iconTop = (panelHeight - 32) / 2;
    const int leftIcon = Px(240);
    const int rightIcon = width - Px(240) - 32;
    imgCorrect_[0] = Icon("imgCorrect(0)", "Correct", ui::CorrectIcon(), leftIcon, iconTop, this);
    imgIncorrect_[0] =
        Icon("imgIncorrect(0)", "Incorrect", ui::IncorrectIcon(), leftIcon, iconTop, this);
    imgCorrect_[1] = Icon("imgCorrect(1)", "Correct", ui::CorrectIcon(), rightIcon, iconTop, this);
    imgIncorrect_[1] =
        Icon("imgIncorrect(1)", "Incorrect", ui::IncorrectIcon(), rightIcon, iconTop, this);

    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    label1_->setAlignment(Qt::AlignCenter);
    QFont heading = label1_->font();
    heading.setPointSizeF(15.75);
    heading.setBold(true);
    label1_->setFont(heading);
    QPalette yellow = label1_->palette();
    yellow.setColor(QPalette::WindowText, kYellow);
    label1_->setPalette(yellow);
    const int headingLeft = leftIcon + 32 + Px(120);
    label1_->setGeometry(headingLeft, 0, rightIcon - Px(120) - headingLeft, panelHeight);

    frame1_ = new QGroupBox("Explanation of Answer", this);
    frame1_->setObjectName("Frame1");
    frame1_->setGeometry(margin, panelHeight + margin, width - 2 * margin, Px(1920));
    label2_ = TextArea(frame1_, "Label2", "Explanation of Answer");

    frame2_ = new QGroupBox("Correct Answer is ", this);
    frame2_->setObjectName("Frame2");
    frame2_->setGeometry(margin, frame1_->geometry().bottom() + 1 + margin, width - 2 * margin,
                         Px(1200));
    label3_ = TextArea(frame2_, "Label3", "Correct Answer");

    const int buttonTop = frame2_->geometry().bottom() + 1 + Px(180);
    label4_ = new QLabel(this);
    label4_->setObjectName("Label4");
    label4_->setGeometry(margin, buttonTop, Px(2760), Px(420));
    QFont bold = label4_->font();
    bold.setBold(true);
    label4_->setFont(bold);

    auto* command1 = new QPushButton("&Ok", this);
    command1->setObjectName("Command1");
    command1->setGeometry(width - margin - Px(1335), buttonTop, Px(1335), Px(420));
    command1->setDefault(true);
    command1->setFocus();
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);

    command2_ = new QPushButton("&Print Question", this);
    command2_->setObjectName("Command2");
    command2_->setGeometry(command1->x() - Px(120) - Px(2040), buttonTop, Px(2040), Px(420));
    connect(command2_, &QPushButton::clicked, this, &FrmBig::printRequested);

    setTabOrder(command1, command2_);
    setFixedSize(width, buttonTop + Px(420) + Px(180));
}

void FrmBig::fill(const BigFeedback& feedback) {
    label1_->clear();
    label4_->clear();
    frame1_->hide();
    frame2_->hide();
    for (int i = 0; i < 2; ++i) {
        imgCorrect_[i]->setVisible(feedback.correct);
        imgIncorrect_[i]->setVisible(!feedback.correct);
    }
    label1_->setText(feedback.heading);
    label4_->setText(feedback.countLine);
    if (feedback.showExplanation) {
        frame1_->show();
        label2_->setText(feedback.explanation);
    }
    if (feedback.showCorrectAnswer) {
        frame2_->show();
        label3_->setText(feedback.correctAnswer);
    }
}

void FrmBig::setAllowPrint(bool allow) { command2_->setEnabled(allow); }

void FrmBig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) ui::CenterOnOwner(this, parentWidget());
}

}  // namespace quorvel::presenter
