// The large feedback window "frmBig": the verdict, the explanation, the correct answer and
// the number of correct answers so far, each shown as the test's feedback code asks.
#pragma once

#include <QString>

#include "feedback_dialog.h"

class QGroupBox;
class QLabel;

namespace quorvel::presenter {

struct DetailedFeedback {
    QString heading;             // " CORRECT ANSWER" / " INCORRECT ANSWER"; empty: none
    bool correct = false;        // which icons are shown
    QString countLine;           // "# CORRECT:  3"; empty: none
    bool showExplanation = false;
    QString explanation;
    bool showCorrectAnswer = false;
    QString correctAnswer;
};

class DetailedFeedbackDialog : public FeedbackDialog {
    Q_OBJECT
public:
    explicit DetailedFeedbackDialog(QWidget* parent = nullptr);

    // Empties the heading and the count line, hides both frames, sets the icons, then
    // shows what `feedback` asks for.
    void fill(const DetailedFeedback& feedback);

private:
    // The controls, with their object names.
    QLabel* headingLabel_;             // "Label1": the verdict heading
    QGroupBox* explanationFrame_;      // "Frame1"
    QLabel* explanationLabel_;         // "Label2"
    QGroupBox* correctAnswerFrame_;    // "Frame2"
    QLabel* correctAnswerLabel_;       // "Label3"
    QLabel* countLabel_;               // "Label4": "# CORRECT:  3"
};

}  // namespace quorvel::presenter
