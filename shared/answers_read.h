// Reading answers files back (`<taker>.answers.csv`, written by AppendAttempt): every
// attempt that the file holds whole, as the item statistics and `qvtool answers` need it.
//
// The file is untrusted: it is read a block at a time up to kMaxAnswersFileBytes, a line
// longer than kMaxAnswerLineBytes is skipped, and memory grows with the attempts and
// their questions, never with the file's length. A line that does not parse is skipped
// with a warning, and so is every attempt that any skipped line belonged to: an
// attempt is counted whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers_file.h"
#include "io_status.h"

namespace quorvel {

// The most of one answers file that is read: thousands of times what a taker's
// attempts fill. The rest of a longer file is left out with a warning.
constexpr long long kMaxAnswersFileBytes = 1LL << 30;
// The longest line read (its line end not counted); a longer one is skipped with a
// warning, and reading goes on after its line end.
constexpr std::size_t kMaxAnswerLineBytes = 64 * 1024;
// The most question lines one reading keeps over all its files (12 bytes each in memory,
// with their attempts' texts); what lies past them is left out with a warning.
constexpr std::size_t kMaxReadAnswerMarks = 20000000;
// The warnings about lines and attempts listed for one file; those past them are counted
// in one last warning. Why the reading of a file stopped short is always listed.
constexpr std::size_t kMaxAnswersWarningsPerFile = 100;

// One question of an attempt, without the text of the answer.
struct AnswerMark {
    std::int32_t seconds = -1;  // whole seconds on the question; -1 when not timed
    std::int16_t question = 0;  // its number in the test file, 1 .. kMaxTestRecords - 1
    std::int8_t choice = 0;     // the stored choice picked, 1..5; 0 none (and for typed answers)
    bool correct = false;
    QuestionKind kind = QuestionKind::TrueFalse;
};

// Every line of one attempt: they share the attempt's id, finishing time, taker and test.
struct Attempt {
    std::uint64_t id = 0;  // the 16 hex digits of the file as a number
    std::string finished;  // YYYY-MM-DDTHH:MM:SS
    std::string taker;
    std::string test;       // the test file's name as listed ("World Capitals.tst")
    std::uint32_t file = 0;  // the answers file it was read from, in AnswersRead::files
    std::vector<AnswerMark> marks;  // in the order asked, each question once

    // The id as the file writes it: 16 lowercase hex digits.
    std::string IdText() const;
    int CorrectCount() const;
};

struct AnswersWarning {
    std::string file;
    long line = 0;  // the line it concerns; 0 for the file as a whole
    std::string text;
};

// Attempt ids to their places in a list. The ids are spread over the table with a key
// drawn once per process, so that no file can pick ids that all land in one place and
// make every look-up a long search.
class AttemptPlaces {
public:
    // The place of `id`; when it has none yet, `place` becomes its place (*added true).
    std::size_t Place(std::uint64_t id, std::size_t place, bool* added);
    // The place of `id`, or nothing.
    std::optional<std::size_t> Find(std::uint64_t id) const;

private:
    struct Slot {
        std::uint64_t id = 0;
        std::size_t place = 0;  // 1 + the place; 0 for an empty slot
    };
    void Grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// What one or more readings gathered. Each reader adds to it.
struct AnswersRead {
    std::vector<Attempt> attempts;  // files in the order read, attempts in the order of their first line
    std::vector<std::string> files;  // the files read, in order
    std::vector<AnswersWarning> warnings;
    // Kept up by the readers: the question lines kept in all, and where the attempts of
    // the files before the last stand in `attempts` (by id; the first `indexed` of them).
    std::size_t marks = 0;
    AttemptPlaces attemptIndex;
    std::size_t indexed = 0;
};

// One line of an answers file (without its line end) as the values written: sealed cells
// opened, a doubled "~" undone. Nothing when it does not parse; `*why` then tells why.
std::optional<AnswerLine> ParseAnswerLine(std::string_view line, std::string* why = nullptr);

// Reads the answers file at `path` into `read`. Lines end in CR LF or LF; a first line
// equal to kAnswersHeader is skipped. Skipped, each with a warning naming its line: a
// line that does not parse (the cells, the id, the date, the kind, the choice, the
// correct and seconds cells, a seal that does not open), a line that disagrees with
// the attempt's other lines or repeats one of its questions, a line longer than
// kMaxAnswerLineBytes, and a last line without a line end (cut short). An attempt any of
// whose lines was skipped is left out whole, with a warning naming it; a line too damaged
// to name its attempt leaves out the attempts of the lines before and after it. A file
// with lines of more than 100,000 damaged attempts is read no further. An attempt
// already read from another file is left out here with a warning.
// The file not being readable at all (missing, a folder, no regular file: a pipe or a
// device is refused without waiting on it) is the error, and nothing is added.
IoStatus ReadAnswersFile(const std::string& path, AnswersRead* read);

// Reads every regular file of `folder` whose name ends in ".answers.csv" (any letter
// case), in name order. A file that cannot be read is a warning. The folder itself not
// being readable is the error.
IoStatus ReadAnswersFolder(const std::string& folder, AnswersRead* read);

}  // namespace quorvel
