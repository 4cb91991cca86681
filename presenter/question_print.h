// What "Print Question" puts on paper, built as a print job of text items.
#pragma once

#include <QString>

#include <array>

#include "print_job.h"

namespace quorvel::presenter {

// The question as the test window shows it, and the deciphered fields of its record.
struct QuestionOnScreen {
    QString testName;
    QString counter;                    // the question counter label, e.g. " 3 of  12"
    QString question;                   // as shown
    std::array<QString, 5> choices;     // labelA..labelE as shown
    int selected = -1;                  // 0..4 for answerA..answerE, -1 for none
    QString typedAnswer;                // txtANswer
    QString kind;                       // deciphered Kind
    QString correctAnswer;              // deciphered Answer
    QString explanation;                // deciphered Explanation
};

// The print of one question; with `markAnswers` the correct choice is in bold and the
// correct answer and the explanation follow.
ui::PrintJob BuildQuestionPrint(const QuestionOnScreen& shown, bool markAnswers);

}  // namespace quorvel::presenter
