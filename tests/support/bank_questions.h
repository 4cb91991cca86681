// Questions of each kind made in one line, and readable forms of questions and bank
// messages, for the tests of the question-bank formats.
#pragma once

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "interchange.h"
#include "question.h"

namespace quorvel::testing {

using Texts = std::vector<std::string>;

inline QuestionValues Multiple(std::string question, std::vector<std::string> choices, int correct,
                               std::string explanation = "") {
    QuestionValues q;
    q.kind = QuestionKind::MultipleChoice;
    q.question = std::move(question);
    for (std::size_t i = 0; i < choices.size(); ++i) q.choices[i] = choices[i];
    q.correct = correct;
    q.explanation = std::move(explanation);
    return q;
}

inline QuestionValues TrueFalse(std::string question, bool isTrue, std::string explanation = "") {
    QuestionValues q = Multiple(std::move(question), {"TRUE", "FALSE"}, isTrue ? 0 : 1, std::move(explanation));
    q.kind = QuestionKind::TrueFalse;
    return q;
}

inline QuestionValues Typed(std::string question, std::string answer, std::string explanation = "") {
    QuestionValues q = Multiple(std::move(question), {std::move(answer)}, 0, std::move(explanation));
    q.kind = QuestionKind::Typed;
    return q;
}

// A readable form of a question, so that a failed comparison shows what differs.
inline std::string Show(const QuestionValues& q) {
    static const char* const kinds[] = {"TF", "TYPED", "MC"};
    std::string s = std::string(kinds[static_cast<int>(q.kind)]) + " [" + q.question + "]";
    for (const std::string& c : q.choices) s += " [" + c + "]";
    return s + " right " + std::to_string(q.correct) + " expl [" + q.explanation + "] #" + std::to_string(q.number);
}

inline Texts Show(const std::vector<QuestionValues>& questions) {
    Texts out;
    for (const QuestionValues& q : questions) out.push_back(Show(q));
    return out;
}

// "line 7: ..." or the text alone, for each message.
inline Texts Described(const std::vector<BankMessage>& messages) {
    Texts out;
    for (const BankMessage& m : messages) out.push_back(DescribeMessage(m));
    return out;
}

// The bytes of a bank in tests/fixtures/banks/.
inline std::string ReadFixture(const std::string& name) {
    const std::string here = __FILE__;
    const std::string folder = here.substr(0, here.find_last_of("/\\"));
    std::ifstream in(folder + "/../fixtures/banks/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The line (from 1) where `what` first stands in `text`; 0 when it does not.
inline long LineOf(const std::string& text, const std::string& what) {
    const std::size_t at = text.find(what);
    return at == std::string::npos ? 0 : 1 + static_cast<long>(std::count(text.begin(), text.begin() + at, '\n'));
}

}  // namespace quorvel::testing
