// A taker's answers file (`<taker>.answers.csv`, beside the score log): one line for
// every question of every finished attempt, so that a teacher can see which questions
// a class got wrong and which choices it picked.
//
// The file is UTF-8 CSV (RFC 4180 quoting, CR LF line ends) whose first line is
// kAnswersHeader. When the test is stored encrypted, the `choice` and `answer` cells
// are sealed: "~" and the lowercase hex of the value enciphered with the test's field
// cipher (its Windows-1252 bytes), so that the file tells a reader no more than the
// test does. A plain cell that starts with "~" is written with the "~" doubled; an
// empty cell stays empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "field_cipher.h"
#include "io_status.h"
#include "question.h"

namespace quorvel {

constexpr const char* kAnswersHeader = "attempt,finished,taker,test,question,kind,choice,answer,correct,seconds";

// One question of one attempt. Texts are UTF-8.
struct AnswerLine {
    std::string attempt;    // 16 lowercase hex digits, the same on every line of an attempt
    std::string finished;   // the end of the attempt, local time: YYYY-MM-DDTHH:MM:SS
    std::string taker;      // the name typed
    std::string test;       // the test file's name as listed ("World Capitals.tst")
    long question = 0;      // the question's number in the test file (record - 1)
    QuestionKind kind = QuestionKind::TrueFalse;
    int choice = 0;         // the stored choice picked, 1..5 (true/false: 1 TRUE, 2 FALSE); 0 none
    std::string answer;     // the text picked or typed; empty when none
    bool correct = false;
    std::optional<long> seconds;  // whole seconds on the question; none when not timed

    bool operator==(const AnswerLine& other) const;
};

// An attempt's id as the file holds it: 16 lowercase hex digits.
std::string AttemptIdText(std::uint64_t id);
// The value of a lowercase hex digit (0..15); -1 for any other character.
inline int LowerHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The word the `kind` cell holds: "TRUE/FALSE", "MULTIPLE" or "TYPED".
std::string_view AnswerKindWord(QuestionKind kind);

// The cell as the file holds it: sealed when `sealed` (the test is stored encrypted),
// else a leading "~" doubled. The shifts of a seal are drawn from `random` (empty: as
// EncryptField draws them).
std::string SealedCell(const std::string& value, bool sealed, const UnitRandom& random = {});
// The value of a cell as read (after CSV unquoting): a seal opened, a doubled "~"
// undone. Nothing when the cell is a seal that is not well formed.
std::optional<std::string> OpenedCell(const std::string& cell);

// The lines of one attempt as the file holds them, each ending in CR LF, without the
// header line.
std::string AnswerLinesText(const std::vector<AnswerLine>& attempt, bool sealed,
                            const UnitRandom& random = {});

// Appends one attempt to the answers file at `path` in one write, under an exclusive
// lock: a new (or empty) file gets kAnswersHeader first; a file whose last line has no
// line end gets one before the attempt. The lines are flushed to the disk before
// success is reported; a write or flush that fails leaves the file as it was. Only a
// regular file is written (never a pipe or a device).
IoStatus AppendAttempt(const std::string& path, const std::vector<AnswerLine>& attempt, bool sealed);

}  // namespace quorvel
