// Moodle XML banks from any bytes: every question read is one a test can hold and fits
// its fields, and writing the questions out as Moodle XML and reading them back gives
// the same questions without a message.
#include "fuzz_support.h"
#include "interchange.h"
#include "test_record.h"

#include <vector>

using namespace quorvel;

namespace {

constexpr std::size_t kOverhead = 3;  // an enciphered value's marker and repeated bytes

bool Fits(const std::string& text, std::size_t width, const ImportOptions& options) {
    return text.size() <= width - (options.encrypt ? kOverhead : 0);
}

// The shape each kind has in a test, and the field widths.
void CheckQuestion(const QuestionValues& q, const ImportOptions& options) {
    fuzz::Check(!q.question.empty(), "a question has text");
    fuzz::Check(q.number == 0, "imported questions are not numbered");
    fuzz::Check(Fits(q.question, sizeof(TestRecord::Question), options), "the question fits its field");
    fuzz::Check(Fits(q.explanation, sizeof(TestRecord::Explanation), options), "the explanation fits its field");
    std::size_t filled = 0;
    for (const std::string& choice : q.choices) {
        fuzz::Check(Fits(choice, sizeof(TestRecord::Choice1), options), "a choice fits its field");
        if (!choice.empty()) {
            fuzz::Check(filled == static_cast<std::size_t>(&choice - q.choices.data()), "choices have no gaps");
            ++filled;
        }
    }
    for (const std::string* text : {&q.question, &q.explanation, &q.choices[0], &q.choices[1], &q.choices[2],
                                    &q.choices[3], &q.choices[4]}) {
        for (char c : *text) {
            const auto b = static_cast<unsigned char>(c);
            fuzz::Check(b >= 0x20 || c == '\n' || c == '\t', "texts hold no control characters");
            fuzz::Check(b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D, "texts hold assigned bytes");
        }
        fuzz::Check(text->empty() || (text->front() != ' ' && text->back() != ' '), "texts are trimmed");
    }
    switch (q.kind) {
    case QuestionKind::TrueFalse:
        fuzz::Check(q.choices[0] == "TRUE" && q.choices[1] == "FALSE" && filled == 2, "true/false choices");
        fuzz::Check(q.correct == 0 || q.correct == 1, "true/false mark");
        break;
    case QuestionKind::Typed:
        fuzz::Check(filled == 1 && q.correct == 0, "a typed question holds its answer in choice 1");
        break;
    case QuestionKind::MultipleChoice:
        fuzz::Check(filled >= 2 && filled <= 5, "two to five choices");
        fuzz::Check(q.correct >= 0 && static_cast<std::size_t>(q.correct) < filled, "a filled choice is right");
        break;
    }
}

bool Same(const std::vector<QuestionValues>& a, const std::vector<QuestionValues>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameQuestion(a[i], b[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t flags = in.Byte();
    ImportOptions options;
    options.encrypt = (flags & 1) != 0;
    options.cut = (flags & 2) != 0;
    const std::string bytes = in.Rest();

    const ImportResult result = ImportMoodleXml(bytes, options);
    fuzz::Check(result.questionLines.size() == result.questions.size(), "a line for each question");
    for (const QuestionValues& q : result.questions) CheckQuestion(q, options);

    std::vector<BankMessage> warnings;
    std::size_t written = 0;
    const std::string file = ExportMoodleXml(result.questions, &warnings, &written);
    fuzz::Check(warnings.empty(), "questions read from a bank are written back without a warning");
    fuzz::Check(written == result.questions.size(), "every question read is written");
    const ImportResult back = ImportMoodleXml(file, options);
    fuzz::Check(back.errors.empty() && back.warnings.empty(), "a written bank reads back without a message");
    fuzz::Check(Same(back.questions, result.questions), "a written bank reads back as the same questions");
    return 0;
}
