// What every question-bank fuzz target checks of the questions a reader gives: the
// shape each kind has in a test, the field widths, and whether two lists of questions
// are the same.
#pragma once

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "interchange.h"
#include "test_record.h"

namespace quorvel::fuzz {

constexpr std::size_t kOverhead = 3;  // an enciphered value's marker and repeated bytes

inline bool Fits(const std::string& text, std::size_t width, const ImportOptions& options) {
    return text.size() <= width - (options.encrypt ? kOverhead : 0);
}

// The shape each kind has in a test, and the field widths.
inline void CheckQuestion(const QuestionValues& q, const ImportOptions& options) {
    Check(!q.question.empty(), "a question has text");
    Check(q.number == 0, "imported questions are not numbered");
    Check(Fits(q.question, sizeof(TestRecord::Question), options), "the question fits its field");
    Check(Fits(q.explanation, sizeof(TestRecord::Explanation), options), "the explanation fits its field");
    std::size_t filled = 0;
    for (const std::string& choice : q.choices) {
        Check(Fits(choice, sizeof(TestRecord::Choice1), options), "a choice fits its field");
        if (!choice.empty()) {
            Check(filled == static_cast<std::size_t>(&choice - q.choices.data()), "choices have no gaps");
            ++filled;
        }
    }
    for (const std::string* text : {&q.question, &q.explanation, &q.choices[0], &q.choices[1], &q.choices[2],
                                    &q.choices[3], &q.choices[4]}) {
        for (char c : *text) {
            const auto b = static_cast<unsigned char>(c);
            Check(b >= 0x20 || c == '\n' || c == '\t', "texts hold no control characters");
            Check(b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D, "texts hold assigned bytes");
        }
        Check(text->empty() || (text->front() != ' ' && text->back() != ' '), "texts are trimmed");
    }
    switch (q.kind) {
    case QuestionKind::TrueFalse:
        Check(q.choices[0] == "TRUE" && q.choices[1] == "FALSE" && filled == 2, "true/false choices");
        Check(q.correct == 0 || q.correct == 1, "true/false mark");
        break;
    case QuestionKind::Typed:
        Check(filled == 1 && q.correct == 0, "a typed question holds its answer in choice 1");
        break;
    case QuestionKind::MultipleChoice:
        Check(filled >= 2 && filled <= 5, "two to five choices");
        Check(q.correct >= 0 && static_cast<std::size_t>(q.correct) < filled, "a filled choice is right");
        break;
    }
}

inline bool Same(const std::vector<QuestionValues>& a, const std::vector<QuestionValues>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameQuestion(a[i], b[i])) return false;
    }
    return true;
}

}  // namespace quorvel::fuzz
