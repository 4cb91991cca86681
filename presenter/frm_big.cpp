/*
 * Builds the large feedback window: a verdict panel on top, framed scrolling areas for the
 * explanation and the correct answer, then a row holding the count of correct answers and the two
 * buttons. Each control is placed below the bottom edge of the one before it, and the window's
 * fixed height comes from the button row. fill resets the dialog, then shows only what one
 * BigFeedback asks for.
 */
#include "frm_big.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include "twips.h"

namespace quorvel::presenter {

namespace {

// A frame holding a white, word-wrapped text area that scrolls when the text is
// longer than the area.
QLabel* TextArea(QGroupBox* frame, const QString& name, const QString& accessibleName) {
    using ui::Px;
    auto* scroll = new QScrollArea(frame);
    // Px(300) from the top clears the frame's title. The width and height leave Px(120) at each
    // side and at the bottom (420 - 300 = 120).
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

    // Created without a parent; setWidget below hands it to the scroll area.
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

FrmBig::FrmBig(QWidget* parent) : FeedbackDialog(parent, "frmBig") {
    using ui::Px;
    const int width = Px(6600);
    const int margin = Px(120);
    const int panelHeight = Px(840);

    label1_ = addVerdictPanel("Label5", QRect(0, 0, width, panelHeight), Px(240), Px(120), 15.75);

    frame1_ = new QGroupBox("Explanation of Answer", this);
    frame1_->setObjectName("Frame1");
    frame1_->setGeometry(margin, panelHeight + margin, width - 2 * margin, Px(1920));
    label2_ = TextArea(frame1_, "Label2", "Explanation of Answer");

    frame2_ = new QGroupBox("Correct Answer is ", this);
    frame2_->setObjectName("Frame2");
    frame2_->setGeometry(margin, frame1_->geometry().bottom() + 1 + margin, width - 2 * margin,
                         Px(1200));
    label3_ = TextArea(frame2_, "Label3", "Correct Answer");

    // The button row starts Px(180) below the second frame; bottom() is the last row inside the
    // frame, hence the + 1.
    const int buttonTop = frame2_->geometry().bottom() + 1 + Px(180);
    label4_ = new QLabel(this);
    label4_->setObjectName("Label4");
    label4_->setGeometry(margin, buttonTop, Px(2760), Px(420));
    QFont bold = label4_->font();
    bold.setBold(true);
    label4_->setFont(bold);

    QPushButton* ok = addOkButton(QRect(width - margin - Px(1335), buttonTop, Px(1335), Px(420)));
    QPushButton* print =
        addPrintButton(QRect(ok->x() - Px(120) - Px(2040), buttonTop, Px(2040), Px(420)));
    setTabOrder(ok, print);
    // The height is the button row's top plus its Px(420) height plus a Px(180) gap at the bottom.
    setFixedSize(width, buttonTop + Px(420) + Px(180));
}

void FrmBig::fill(const BigFeedback& feedback) {
    label1_->clear();
    label4_->clear();
    frame1_->hide();
    frame2_->hide();
    showIcons(feedback.correct);
    label1_->setText(feedback.heading);
    label4_->setText(feedback.countLine);
    // A frame whose flag is false stays hidden by the reset above, which keeps any text it still
    // holds out of sight.
    if (feedback.showExplanation) {
        frame1_->show();
        label2_->setText(feedback.explanation);
    }
    if (feedback.showCorrectAnswer) {
        frame2_->show();
        label3_->setText(feedback.correctAnswer);
    }
}

}  // namespace quorvel::presenter
