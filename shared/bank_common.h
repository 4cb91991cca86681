// What the readers and writers of question banks share, whatever the format: the
// bank's lines as file text, fitting texts into a test's fields, the messages about a
// question, and preparing questions to be written. Internal to the core: programs use
// interchange.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interchange.h"
#include "question.h"

namespace quorvel::bank {

constexpr std::size_t npos = std::string_view::npos;

// ---- Texts -----------------------------------------------------------------------

// A space, a tab, or a no-break space (which word processors put into pasted text).
bool IsBlank(char c);
std::string TrimBlanks(std::string_view s);
bool StartsWith(std::string_view s, std::string_view prefix);
bool StartsWithNoCase(std::string_view s, std::string_view upperPrefix);

// Whether the eight bytes of `word` are all printable ASCII (20..7E): never true when
// one is not, now and then false when all are (after a byte FF), so a caller looks at
// the bytes one by one when it is false.
inline bool AllPrintableAscii(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const std::uint64_t below20 = (word - kOnes * 0x20) & ~word;
    const std::uint64_t above7E = (word + kOnes * (0x7F - 0x7E)) | word;
    return ((below20 | above7E) & kHigh) == 0;
}

// Bytes no question text holds: control characters (a line feed is a line break and a
// tab is kept) and the five bytes Windows-1252 leaves unassigned.
bool IsUnheldByte(char c);

std::string Number(std::size_t n);

// The lines of a text split at its line feeds.
std::vector<std::string_view> SplitLines(std::string_view text);

// Two choices with the same text (the first pair), which a test cannot tell apart: it
// stores the right answer as its text.
template <class Choices>
std::optional<std::pair<std::size_t, std::size_t>> SameChoices(const Choices& choices) {
    for (std::size_t i = 0; i < choices.size(); ++i) {
        for (std::size_t j = i + 1; j < choices.size(); ++j) {
            if (!choices[i].empty() && choices[i] == choices[j]) return std::make_pair(i, j);
        }
    }
    return std::nullopt;
}

std::string SameChoicesText(std::pair<std::size_t, std::size_t> pair);

// ---- Reading ---------------------------------------------------------------------

struct SourceLine {
    long number = 0;
    std::string text;  // file text, without its line end
};

// UTF-8 with each letter written as a base letter and a combining accent (e + U+0301)
// composed into one character, where Windows-1252 holds the composed letter (the
// canonical composition of Unicode, for the letters a test can hold). Bytes that are not
// UTF-8 are left as they are.
std::string ComposeAccents(std::string_view utf8);

// UTF-8 as file text (Windows-1252), accents composed first (ComposeAccents);
// `replaced` tells whether a character became "?".
std::string ToFileText(std::string_view utf8, bool* replaced);

// The lines of a bank as file text, or nothing (with the error) for a bank refused
// whole. A bank that is not UTF-8 is read as Windows-1252 with a warning; each line
// where a character became "?" gets a warning.
std::optional<std::vector<SourceLine>> BankLines(std::string_view bytes, ImportResult* result);

// The result with each sort of message in line order and kept to its first thousand.
ImportResult Capped(ImportResult result);

// The messages of one question being read. Skip and Fault return false so that a
// reader can end with `return item.Skip(...)`.
class Item {
public:
    Item(long line, ImportResult* result) : line_(line), result_(result) {}

    bool Skip(const std::string& why) {
        result_->warnings.push_back({line_, "skipped: " + why});
        return false;
    }
    bool Fault(const std::string& what) {
        result_->errors.push_back({line_, what});
        return false;
    }
    // A warning given only if the question is taken.
    void Note(std::string text) { notes_.push_back(std::move(text)); }
    void Take(QuestionValues&& question) {
        result_->questions.push_back(std::move(question));
        result_->questionLines.push_back(line_);
        for (std::string& note : notes_) result_->warnings.push_back({line_, std::move(note)});
        notes_.clear();
    }

private:
    long line_;
    ImportResult* result_;
    std::vector<std::string> notes_;
};

// Takes a read question when a test can hold it: it has a text, each text fits its field
// (3 bytes fewer in an encrypted test; a longer text is cut when the options say so,
// otherwise the question is skipped), and no two choices are the same.
void Admit(QuestionValues&& q, const ImportOptions& options, Item& item);

// ---- Writing ---------------------------------------------------------------------

// A question as a bank writes it: tidy texts, the choices in order without gaps.
struct Outgoing {
    QuestionKind kind = QuestionKind::MultipleChoice;
    std::string question;
    std::vector<std::string> choices;  // multiple choice: 2..5; typed: the answer; true/false: none
    int correct = 0;                   // the right choice; true/false: 0 TRUE, 1 FALSE
    std::string explanation;
};

// The messages about one question being written. LeaveOut returns false so that a
// writer can end with `return item.LeaveOut(...)`.
class OutItem {
public:
    OutItem(std::size_t number, std::vector<BankMessage>* warnings) : number_(number), warnings_(warnings) {}

    std::size_t number() const { return number_; }
    bool LeaveOut(const std::string& why) {
        notes_.clear();
        Add("left out: " + why);
        return false;
    }
    // A warning given only if the question is written (kept only when warnings are wanted).
    void Note(std::string_view text) {
        if (warnings_) notes_.emplace_back(text);
    }
    void Written() {
        for (const std::string& note : notes_) Add(note);
        notes_.clear();
    }

private:
    void Add(const std::string& text) {
        if (warnings_) warnings_->push_back({0, "question " + Number(number_) + ": " + text});
    }

    std::size_t number_;
    std::vector<BankMessage>* warnings_;
    std::vector<std::string> notes_;
};

// The question with tidy texts (CR LF and CR as line feeds, control characters as "?",
// no blanks at the ends; with `questionByLines`, no blanks at the ends of the question's
// lines and no empty lines), or nothing (with a warning) when it is not whole.
std::optional<Outgoing> Prepare(const QuestionValues& q, bool questionByLines, OutItem& item);
// The same into `out`, whose strings are reused from question to question; false when
// the question is not whole.
bool Prepare(const QuestionValues& q, bool questionByLines, OutItem& item, Outgoing* out);

// Appends a number in decimal.
void AppendNumber(std::string* out, std::size_t n);

// Writes each question the format holds, a blank line between them, as UTF-8. A writer
// appends the question's file text to `out` and returns false for a question it leaves
// out.
using Writer = bool (*)(Outgoing& question, OutItem& item, std::string* out);

std::string Export(const std::vector<QuestionValues>& questions, bool questionByLines, Writer write,
                   std::vector<BankMessage>* warnings, std::size_t* written);

}  // namespace quorvel::bank
