/*
 * Builds the large feedback window on FeedbackDialog's shared parts: a verdict panel across the
 * top, two framed scrolling text areas for the explanation and the correct answer, then a row with
 * the count of correct answers, "&Print Question" and "&Ok". The constructor places each control
 * below the bottom edge of the one before it, and the window's fixed height comes from the last
 * row. fill resets every part, then shows only what one DetailedFeedback asks for, so the same
 * dialog can be refilled for each answer.
 */
#include "detailed_feedback_dialog.h"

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
    // The scroll area starts Px(300) down, which clears the frame's title. Subtracting Px(240) and
    // Px(420) leaves Px(120) on each side and Px(120) below (420 - 300 = 120).
    scroll->setGeometry(Px(120), Px(300), frame->width() - Px(240), frame->height() - Px(420));
    // A resizable content widget keeps the label as wide as the viewport, so word wrap follows the
    // viewport and only vertical scrolling is ever needed.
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

DetailedFeedbackDialog::DetailedFeedbackDialog(QWidget* parent) : FeedbackDialog(parent, "frmBig") {
    using ui::Px;
    const int width = Px(6600);
    const int margin = Px(120);
    const int panelHeight = Px(840);

    headingLabel_ =
        addVerdictPanel("Label5", QRect(0, 0, width, panelHeight), Px(240), Px(120), 15.75);

    explanationFrame_ = new QGroupBox("Explanation of Answer", this);
    explanationFrame_->setObjectName("Frame1");
    explanationFrame_->setGeometry(margin, panelHeight + margin, width - 2 * margin, Px(1920));
    explanationLabel_ = TextArea(explanationFrame_, "Label2", "Explanation of Answer");

    correctAnswerFrame_ = new QGroupBox("Correct Answer is ", this);
    correctAnswerFrame_->setObjectName("Frame2");
    // QRect::bottom() is top + height - 1, so adding 1 gives the first row below the explanation
    // frame. For example, a frame at 70 with height 200 ends at 269, and the next frame starts at
    // 270 plus the margin.
    correctAnswerFrame_->setGeometry(margin, explanationFrame_->geometry().bottom() + 1 + margin,
                                     width - 2 * margin, Px(1200));
    correctAnswerLabel_ = TextArea(correctAnswerFrame_, "Label3", "Correct Answer");

    const int buttonTop = correctAnswerFrame_->geometry().bottom() + 1 + Px(180);
    countLabel_ = new QLabel(this);
    countLabel_->setObjectName("Label4");
    countLabel_->setGeometry(margin, buttonTop, Px(2760), Px(420));
    QFont bold = countLabel_->font();
    bold.setBold(true);
    countLabel_->setFont(bold);

    QPushButton* ok = addOkButton(QRect(width - margin - Px(1335), buttonTop, Px(1335), Px(420)));
    QPushButton* print =
        addPrintButton(QRect(ok->x() - Px(120) - Px(2040), buttonTop, Px(2040), Px(420)));
    setTabOrder(ok, print);
    setFixedSize(width, buttonTop + Px(420) + Px(180));
}

void DetailedFeedbackDialog::fill(const DetailedFeedback& feedback) {
    headingLabel_->clear();
    countLabel_->clear();
    // Resetting first means a reused dialog shows nothing from an earlier answer. A label whose
    // flag is false keeps its old text, but its frame stays hidden.
    explanationFrame_->hide();
    correctAnswerFrame_->hide();
    showIcons(feedback.correct);
    headingLabel_->setText(feedback.heading);
    countLabel_->setText(feedback.countLine);
    if (feedback.showExplanation) {
        explanationFrame_->show();
        explanationLabel_->setText(feedback.explanation);
    }
    if (feedback.showCorrectAnswer) {
        correctAnswerFrame_->show();
        correctAnswerLabel_->setText(feedback.correctAnswer);
    }
}

}  // namespace quorvel::presenter
