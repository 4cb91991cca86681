// Question banks in Aiken: reading and writing.
#include <string>
#include <string_view>

#include "bank_common.h"
#include "interchange.h"
#include "test_record.h"

namespace quorvel {

using namespace bank;

namespace {

// ---- Aiken: reading --------------------------------------------------------------

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The letter of a choice line ("A) text", "B. text", "C)text"), or 0. A line that starts
// like an abbreviation ("A.D. 79") is text.
char ChoiceLetter(std::string_view line) {
    // Only an uppercase A to Z followed by ')' or '.' counts: "a) x" is text, and "A.D. 79" is
    // text since it has a letter and a dot at positions 2 and 3; "A.B" has only three characters,
    // so it is choice A.
    if (line.size() < 2 || line[0] < 'A' || line[0] > 'Z' || (line[1] != ')' && line[1] != '.')) return 0;
    const bool abbreviation = line[1] == '.' && line.size() > 3 && IsAsciiLetter(line[2]) && line[3] == '.';
    return abbreviation ? 0 : line[0];
}

// "ANSWER: B" (any case, blanks before the colon): true, with what follows the colon.
bool IsAnswerLine(std::string_view line, std::string_view* rest = nullptr) {
    constexpr std::string_view kWord = "ANSWER";
    // The word is matched without regard to case, and blanks may follow it, but nothing else:
    // "ANSWERS: B" fails at 'S', which is neither blank nor colon.
    if (!StartsWithNoCase(line, kWord)) return false;
    std::size_t i = kWord.size();
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size() || line[i] != ':') return false;
    // The rest can be empty or blank; Answer trims it and reports a line that names no letter.
    if (rest) *rest = line.substr(i + 1);
    return true;
}

// Reads Aiken line by line: text lines, choices A.. in order, then the ANSWER line,
// which ends the question (blank lines between questions are optional after it).
class AikenReader {
public:
    // The reader keeps a reference to the options and a pointer to the result, so both must
    // outlive it, as they do in ImportAiken.
    AikenReader(const ImportOptions& options, ImportResult* result) : options_(options), result_(result) {}

    void Read(const SourceLine& source) {
        const std::string line = TrimBlanks(source.text);
        if (line.empty()) {
            lastWasChoice_ = false;
            // A blank line ends any question under way; one that never reached its ANSWER line is
            // reported once, unless it was already reported.
            return EndWithoutAnswer();
        }
        std::string_view rest;
        const bool answer = IsAnswerLine(line, &rest);
        const char letter = answer ? 0 : ChoiceLetter(line);
        // The flag is read before it is updated, so afterChoice describes the previous non-blank
        // line, not this one.
        const bool afterChoice = lastWasChoice_;
        lastWasChoice_ = letter != 0;
        if (faulty_) {  // passed over up to its ANSWER line, a blank line, or a new question
            if (answer) Reset();
            if (answer || letter != 0 || !afterChoice) return;
            // Text right after a choice line is taken as the first line of a new question, so a
            // faulty question does not swallow the next one.
            Reset();  // text after choices: the next question starts without a blank line
        }
        if (answer) return Answer(source.number, rest);
        // A choice line opens the choice list only with A; B to Z before any choice is question
        // text, and a second A after choices is reported as out of order.
        if (letter == 'A' || (letter != 0 && !choices_.empty())) return Choice(source.number, letter, line);
        if (!choices_.empty()) EndWithoutAnswer();  // the next question starts without a blank line
        // start_ marks the first text line, which is the line that faults about the whole question
        // point to; later text lines are joined with '\n'.
        if (start_ == 0) {
            start_ = source.number;
        } else {
            text_ += '\n';
        }
        text_ += line;
    }
    void Finish() { EndWithoutAnswer(); }

private:
    void Reset() {
        start_ = 0;
        text_.clear();
        choices_.clear();
        faulty_ = false;
    }
    // One fault per question: faulty_ makes Read pass over the rest of its lines, and
    // EndWithoutAnswer adds no second report.
    void Fault(long line, const std::string& what) {
        result_->errors.push_back({line, what});
        faulty_ = true;
    }
    void EndWithoutAnswer() {
        if (start_ != 0 && !faulty_)
            Fault(start_, choices_.empty() ? "the question has no choices" : "the ANSWER line is missing");
        Reset();
    }
    void Choice(long number, char letter, std::string_view line) {
        const std::string name(1, letter);
        const std::size_t count = choices_.size();
        if (start_ == 0) return Fault(number, "choice " + name + " has no question before it");
        // After five choices any letter but F is reported as out of order (G: "F was expected"),
        // so choices_ never holds more than five.
        if (count == 5 && letter == 'F') return Fault(number, "more than five choices, a test holds at most five");
        const char expected = static_cast<char>('A' + count);
        if (letter != expected)
            return Fault(number, "choice " + name + " is out of order, " + std::string(1, expected) + " was expected");
        // The letter and its delimiter are dropped, so "C)text" and "C) text" both give "text".
        std::string text = TrimBlanks(line.substr(2));
        if (text.empty()) return Fault(number, "choice " + name + " is empty");
        choices_.push_back(std::move(text));
    }
    void Answer(long number, std::string_view rest) {
        std::string letter = ToUpperAscii(TrimBlanks(rest));
        // "ANSWER: b)" becomes "B)" and then "B"; "ANSWER: AB" stays two letters and is refused
        // below.
        if (letter.size() == 2 && (letter[1] == '.' || letter[1] == ')')) letter.pop_back();  // "ANSWER: B."
        if (start_ == 0) {
            Fault(number, "an ANSWER line with no question before it");
        } else if (choices_.empty()) {
            Fault(start_, "the question has no choices");
        } else if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') {
            Fault(number, "the ANSWER line must name one letter, such as \"ANSWER: B\"");
        } else if (static_cast<std::size_t>(letter[0] - 'A') >= choices_.size()) {
            Fault(number, "the answer " + letter + " is not among the choices");
        } else if (choices_.size() < 2) {
            Fault(start_, "the question has one choice, a test needs at least two");
        } else {
            Item item(start_, result_);
            // The answer letter becomes an index, B to 1; Admit receives the question together
            // with the import options and its Item for line start_.
            Admit(Question(letter[0] - 'A'), options_, item);
        }
        // Every ANSWER line closes its question, admitted or faulty, so the next line always
        // starts fresh.
        Reset();
    }
    QuestionValues Question(int correct) const {
        QuestionValues q;
        q.kind = QuestionKind::MultipleChoice;
        q.question = text_;
        for (std::size_t i = 0; i < choices_.size(); ++i) q.choices[i] = choices_[i];
        q.correct = correct;
        return q;
    }

    const ImportOptions& options_;
    ImportResult* result_;
    // True when the last non-blank line was a choice; a blank line clears it.
    bool lastWasChoice_ = false;
    long start_ = 0;  // the line the question under way starts on; 0 = none
    std::string text_;
    std::vector<std::string> choices_;
    bool faulty_ = false;  // its fault is reported, its lines are passed over
};


// ---- Aiken: writing --------------------------------------------------------------

// Aiken holds multiple choice only, without explanations, each choice on one line.
bool AikenHolds(Outgoing* q, OutItem& item) {
    if (q->kind == QuestionKind::Typed) return item.LeaveOut("Aiken cannot hold typed questions");
    // Each line of the question text is checked, because on reading, a line starting like choice A
    // or an ANSWER line would end the text there; other letters are safe, since they read as text
    // before any choices.
    for (std::string_view rest = q->question;;) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        if (ChoiceLetter(line) == 'A' || IsAnswerLine(line))
            return item.LeaveOut("a line of its text would be read as a choice or as the ANSWER line");
        if (end == npos) break;
        rest.remove_prefix(end + 1);
    }
    // The conversion changes only the caller's Outgoing, and WriteAiken then writes the two
    // choices like any multiple choice question.
    if (q->kind == QuestionKind::TrueFalse) {
        q->kind = QuestionKind::MultipleChoice;
        q->choices.resize(2);
        q->choices[0] = "TRUE";
        q->choices[1] = "FALSE";
        item.Note("true/false is written as multiple choice (A) TRUE, B) FALSE) and comes back as multiple choice");
    }
    for (std::size_t i = 0; i < q->choices.size(); ++i) {
        // A line break inside a choice would split it into a choice line and a text line on
        // reading.
        if (q->choices[i].find('\n') != npos)
            return item.LeaveOut("choice " + Number(i + 1) + " holds a line break, which Aiken cannot hold");
    }
    if (!q->explanation.empty()) item.Note("its explanation was dropped, Aiken holds none");
    return true;
}

bool WriteAiken(Outgoing& q, OutItem& item, std::string* out) {
    if (!AikenHolds(&q, item)) return false;
    *out += q.question;
    *out += '\n';
    for (std::size_t i = 0; i < q.choices.size(); ++i) {
        // The array has no terminating zero, so sizeof is 3 and exactly "A) " is appended.
        const char choice[] = {static_cast<char>('A' + i), ')', ' '};
        out->append(choice, sizeof choice);
        *out += q.choices[i];
        *out += '\n';
    }
    *out += "ANSWER: ";
    *out += static_cast<char>('A' + q.correct);
    *out += '\n';
    return true;
}

}  // namespace

ImportResult ImportAiken(std::string_view bytes, const ImportOptions& options) {
    ImportResult result;
    const std::optional<std::vector<SourceLine>> lines = BankLines(bytes, &result);
    // When the bytes cannot be split into lines, the result is returned with no questions read.
    if (!lines) return result;
    AikenReader reader(options, &result);
    for (const SourceLine& line : *lines) reader.Read(line);
    // Finish reports a last question that ends without an ANSWER line.
    reader.Finish();
    return Capped(std::move(result));
}

std::string ExportAiken(const std::vector<QuestionValues>& questions, std::vector<BankMessage>* warnings,
                        std::size_t* written) {
    return Export(questions, true, WriteAiken, warnings, written);
}

}  // namespace quorvel
