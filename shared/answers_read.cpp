#include "answers_read.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "file_io.h"
#include "paths.h"
#include "test_record.h"

namespace quorvel {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCells = 10;
constexpr std::size_t kReadBlock = 1024 * 1024;
constexpr long kHighestQuestion = kMaxTestRecords - 1;
// A line as long as it may be, and the CR of its line end.
constexpr std::size_t kHeldLine = kMaxAnswerLineBytes + 1;

// A line's length without the CR of its line end.
std::size_t Length(std::string_view line) { return line.size() - (!line.empty() && line.back() == '\r' ? 1 : 0); }

// ---- One line ------------------------------------------------------------------------

// The cells of one line as RFC 4180 reads them. A cell without doubled quotes is a view
// into the line; one with them is unquoted into a text of the splitter's own.
class CellSplitter {
public:
    bool Split(std::string_view line, std::string* why) {
        std::size_t pos = 0, n = 0;
        for (;;) {
            if (n == kCells) return Fail(why, "more than " + std::to_string(kCells) + " cells");
            if (pos < line.size() && line[pos] == '"') {
                const std::size_t start = pos + 1;
                std::size_t i = start;
                bool doubled = false;
                std::size_t close;
                for (;;) {
                    close = line.find('"', i);
                    if (close == std::string_view::npos) return Fail(why, "a quoted cell is not closed");
                    if (close + 1 < line.size() && line[close + 1] == '"') {
                        if (!doubled) unquoted_[n].assign(line.substr(start, close + 1 - start));
                        else unquoted_[n].append(line.substr(i, close + 1 - i));
                        doubled = true;
                        i = close + 2;
                        continue;
                    }
                    break;
                }
                if (doubled) {
                    unquoted_[n].append(line.substr(i, close - i));
                    cells_[n] = unquoted_[n];
                } else {
                    cells_[n] = line.substr(start, close - start);
                }
                ++n;
                pos = close + 1;
                if (pos == line.size()) break;
                if (line[pos] != ',') return Fail(why, "a quote inside a quoted cell is not doubled");
                ++pos;
            } else {
                const std::size_t comma = line.find(',', pos);
                const std::string_view cell =
                    line.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
                if (cell.find('"') != std::string_view::npos)
                    return Fail(why, "a quote in a cell that is not quoted");
                cells_[n++] = cell;
                if (comma == std::string_view::npos) break;
                pos = comma + 1;
            }
        }
        if (n != kCells)
            return Fail(why, std::to_string(n) + (n == 1 ? " cell" : " cells") + " where " +
                                 std::to_string(kCells) + " are expected");
        return true;
    }

    std::string_view operator[](std::size_t i) const { return cells_[i]; }

private:
    static bool Fail(std::string* why, std::string text) {
        if (why) *why = std::move(text);
        return false;
    }

    std::array<std::string_view, kCells> cells_;
    std::array<std::string, kCells> unquoted_;
};

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits of at most `maxDigits` as a number; -1 when the text is not that.
long long Number(std::string_view text, std::size_t maxDigits) {
    if (!AllDigits(text) || text.size() > maxDigits) return -1;
    long long value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The attempt's id as a number: 16 lowercase hex digits, nothing else.
std::optional<std::uint64_t> AttemptId(std::string_view text) {
    if (text.size() != 16) return std::nullopt;
    std::uint64_t id = 0;
    for (char c : text) {
        const int digit = HexValue(c);
        if (digit < 0) return std::nullopt;
        id = id << 4 | static_cast<std::uint64_t>(digit);
    }
    return id;
}

// The id at the start of a line that did not parse, when it can still be read there.
std::optional<std::uint64_t> IdAtStart(std::string_view line) {
    if (line.size() > 16 && line[16] != ',') return std::nullopt;
    return AttemptId(line.substr(0, 16));
}

bool LeapYear(long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// YYYY-MM-DDTHH:MM:SS, a day of the calendar and a time of the day.
bool IsFinishingTime(std::string_view t) {
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':') return false;
    const long long year = Number(t.substr(0, 4), 4), month = Number(t.substr(5, 2), 2),
                    day = Number(t.substr(8, 2), 2), hour = Number(t.substr(11, 2), 2),
                    minute = Number(t.substr(14, 2), 2), second = Number(t.substr(17, 2), 2);
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int days = month == 2 && LeapYear(static_cast<long>(year)) ? 29 : kDays[month - 1];
    return day <= days;
}

std::optional<QuestionKind> KindNamed(std::string_view word) {
    for (QuestionKind kind : {QuestionKind::TrueFalse, QuestionKind::MultipleChoice, QuestionKind::Typed})
        if (word == KindWord(kind)) return kind;
    return std::nullopt;
}

// A sealed cell ("~" and hex, not "~~") opens; a plain one needs nothing.
bool IsSealed(std::string_view cell) { return cell.size() >= 1 && cell[0] == '~' && !(cell.size() >= 2 && cell[1] == '~'); }

// The values of one line's cells; the texts are views into the cells.
struct ParsedLine {
    std::uint64_t id = 0;
    std::string_view idText, finished, taker, test, answerCell;
    AnswerMark mark;
};

bool ParseCells(const CellSplitter& cells, ParsedLine* line, std::string* why) {
    const auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    const std::optional<std::uint64_t> id = AttemptId(cells[0]);
    if (!id) return fail("the attempt is not 16 lowercase hexadecimal digits");
    line->id = *id;
    line->idText = cells[0];
    if (!IsFinishingTime(cells[1])) return fail("the finishing time is not a date and time YYYY-MM-DDTHH:MM:SS");
    line->finished = cells[1];
    line->taker = cells[2];
    line->test = cells[3];
    if (line->test.empty()) return fail("the test's name is empty");
    const long long question = Number(cells[4], 5);
    if (question < 1 || question > kHighestQuestion)
        return fail("the question number is not one of 1 to 32767");
    line->mark.question = static_cast<std::int16_t>(question);
    const std::optional<QuestionKind> kind = KindNamed(cells[5]);
    if (!kind) return fail("the kind is not TRUE/FALSE, MULTIPLE or TYPED");
    line->mark.kind = *kind;

    std::string_view choice = cells[6];
    std::optional<std::string> opened;
    if (!choice.empty() && choice[0] == '~') {
        opened = OpenedCell(std::string(choice));
        if (!opened) return fail("the sealed choice does not open");
        choice = *opened;
    }
    if (choice.empty()) {
        line->mark.choice = 0;
    } else {
        if (choice.size() != 1 || choice[0] < '1' || choice[0] > '5') return fail("the choice is not one of 1 to 5");
        line->mark.choice = static_cast<std::int8_t>(choice[0] - '0');
        if (*kind == QuestionKind::Typed) return fail("a typed answer has a choice");
        if (*kind == QuestionKind::TrueFalse && line->mark.choice > 2)
            return fail("the choice of a true/false question is not 1 or 2");
    }
    line->answerCell = cells[7];
    if (IsSealed(line->answerCell) && !OpenedCell(std::string(line->answerCell)))
        return fail("the sealed answer does not open");
    if (cells[8] != "0" && cells[8] != "1") return fail("the correct cell is not 0 or 1");
    line->mark.correct = cells[8] == "1";
    if (cells[9].empty()) {
        line->mark.seconds = -1;
    } else {
        const long long seconds = Number(cells[9], 9);
        if (seconds < 0) return fail("the seconds are not a whole number");
        line->mark.seconds = static_cast<std::int32_t>(seconds);
    }
    return true;
}

// A name from the file in a message: control characters shown as "?".
std::string Shown(std::string_view text) {
    std::string shown(text);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
    return shown;
}

std::string IdText(std::uint64_t id) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (std::size_t i = 16; i-- > 0; id >>= 4) text[i] = kDigits[id & 0xF];
    return text;
}

// ---- One file --------------------------------------------------------------------------

class FileReading {
public:
    FileReading(const std::string& path, AnswersRead* read) : path_(path), read_(read) {}

    // Takes the bytes of the file from `fd`, a block at a time.
    void ReadFrom(detail::Fd& fd) {
        // What is held between blocks is part of one line, at most kHeldLine bytes.
        std::vector<char> buffer(kReadBlock + kHeldLine);
        std::size_t held = 0;  // bytes at the start of `buffer` not handled yet
        long long offset = 0;
        bool end = false;
        while (!end && !stopped_) {
            const std::size_t wanted =
                static_cast<std::size_t>(std::min<long long>(kReadBlock, kMaxAnswersFileBytes - offset));
            std::size_t got = 0;
            const IoStatus st =
                fd.ReadAt(reinterpret_cast<unsigned char*>(buffer.data() + held), wanted, offset, &got);
            offset += static_cast<long long>(got);
            held += got;
            if (!st) {
                Warn(0, st.message + ": read up to byte " + std::to_string(offset));
                end = true;
            } else if (got < wanted) {
                end = true;
            } else if (offset == kMaxAnswersFileBytes) {
                end = true;
                unsigned char more = 0;
                std::size_t past = 0;
                if (fd.ReadAt(&more, 1, offset, &past) && past > 0)
                    Warn(0, "longer than " + std::to_string(kMaxAnswersFileBytes >> 20) +
                                " MB: read up to there, and the rest is left out");
            }
            const std::size_t used = TakeLines(std::string_view(buffer.data(), held), end);
            std::memmove(buffer.data(), buffer.data() + used, held - used);
            held -= used;
        }
        Finish();
    }

private:
    // Handles every line of `bytes` that ends in it (every line, at the end of the file);
    // returns how many bytes it handled.
    std::size_t TakeLines(std::string_view bytes, bool end) {
        std::size_t pos = 0;
        while (pos < bytes.size() && !stopped_) {
            if (skipping_) {  // the rest of a line too long to read
                const void* lf = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
                if (!lf) return bytes.size();
                pos = static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data()) + 1;
                ++line_;
                skipping_ = false;
                continue;
            }
            if (atStart_) {
                if (bytes.size() - pos < 3 && !end) return pos;  // a byte-order mark may follow
                if (bytes.substr(pos, 3) == "\xEF\xBB\xBF") pos += 3;
            }
            const std::string_view rest = bytes.substr(pos);
            std::size_t inner = 0;
            const std::size_t lf = RecordEnd(rest, &inner);
            if (lf == std::string_view::npos && rest.size() <= kHeldLine && !end)
                return pos;  // the rest of the line comes with the next block
            const std::size_t firstLf = rest.find('\n');
            if (lf == std::string_view::npos || Length(rest.substr(0, lf)) > kMaxAnswerLineBytes) {
                if (firstLf == std::string_view::npos && rest.size() <= kHeldLine) {
                    SkipLine(rest, "the last line has no line end: it was cut short");
                } else if (firstLf != std::string_view::npos &&
                           Length(rest.substr(0, firstLf)) <= kMaxAnswerLineBytes) {
                    // The line itself is short: a quote in it opens a cell that never ends.
                    SkipLine(rest.substr(0, firstLf), "a quoted cell is not closed");
                } else {
                    SkipLine(rest.substr(0, 17), "longer than " + std::to_string(kMaxAnswerLineBytes) +
                                                     " bytes: skipped");
                }
                if (firstLf == std::string_view::npos) {
                    skipping_ = !end;
                    pos = bytes.size();
                } else {
                    pos += firstLf + 1;
                    ++line_;
                }
            } else if (TakeRecord(rest.substr(0, lf), inner > 0)) {
                pos += lf + 1;
                line_ += static_cast<long>(inner) + 1;
            } else {
                // Only its first line is skipped: a stray quote does not take the lines
                // after it along.
                pos += firstLf + 1;
                ++line_;
            }
            atStart_ = false;
        }
        return pos;
    }

    // Where the line that starts `bytes` ends: the first LF outside quotes, or npos when
    // none comes within kHeldLine bytes. *inner counts the LFs in quotes before it.
    static std::size_t RecordEnd(std::string_view bytes, std::size_t* inner) {
        bool quoted = false;
        *inner = 0;
        const char* const data = bytes.data();
        std::size_t scan = 0;
        while (scan < bytes.size()) {
            const void* found = std::memchr(data + scan, '\n', bytes.size() - scan);
            if (!found) return std::string_view::npos;
            const std::size_t lf = static_cast<std::size_t>(static_cast<const char*>(found) - data);
            // Each quote before it opens or closes a quoted stretch.
            const char* q = data + scan;
            while ((q = static_cast<const char*>(std::memchr(q, '"', static_cast<std::size_t>(data + lf - q)))))
                quoted = !quoted, ++q;
            if (!quoted) return lf;
            if (lf > kHeldLine) return std::string_view::npos;
            ++*inner;
            scan = lf + 1;
        }
        return std::string_view::npos;
    }

    // One line (perhaps over several lines of the file, a quoted cell holding line ends),
    // without its line end. False when it spans several lines and its cells cannot be
    // told apart: then only its first line is skipped.
    bool TakeRecord(std::string_view record, bool spansLines) {
        if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
        if (atStart_ && record.substr(0, 8) == "attempt,") {
            if (record != kAnswersHeader) Warn(line_, "the first line is not the header this program writes: skipped");
            return true;
        }
        if (record.empty()) {
            Warn(line_, "an empty line: skipped");
            return true;
        }
        std::string why;
        ParsedLine parsed;
        if (!splitter_.Split(record, &why)) {
            if (!spansLines) {
                SkipLine(record, why);
                return true;
            }
            std::string_view first = record.substr(0, record.find('\n'));
            if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
            // The first line alone leaves a quote open: it never splits.
            if (!splitter_.Split(first, &why)) SkipLine(first, why);
            return false;
        }
        if (!ParseCells(splitter_, &parsed, &why)) {
            SkipLine(record, why);
            return true;
        }
        Keep(parsed);
        return true;
    }

    void Keep(const ParsedLine& parsed) {
        if (orphanBefore_) {
            Taint(parsed.id, orphanLine_);
            orphanBefore_ = false;
        }
        lastId_ = parsed.id;
        haveLastId_ = true;
        if (read_->marks + marks_ >= kMaxReadAnswerMarks) {
            Warn(line_, "more than " + std::to_string(kMaxReadAnswerMarks) +
                            " question lines read in all: the rest of this file is left out");
            Taint(parsed.id, line_);
            stopped_ = true;
            return;
        }
        std::size_t index;
        if (current_ < attempts_.size() && currentId_ == parsed.id) {
            index = current_;
        } else {
            const auto [where, added] = index_.emplace(parsed.id, attempts_.size());
            index = where->second;
            if (added) {
                Attempt attempt;
                attempt.id = std::string(parsed.idText);
                attempt.finished = std::string(parsed.finished);
                attempt.taker = std::string(parsed.taker);
                attempt.test = std::string(parsed.test);
                attempt.file = path_;
                attempts_.push_back(std::move(attempt));
                firstLines_.push_back(line_);
                interleaved_.push_back(false);
            } else {
                interleaved_[index] = true;  // its lines are not all together: checked at the end
            }
            current_ = index;
            currentId_ = parsed.id;
        }
        Attempt& attempt = attempts_[index];
        if (attempt.finished != parsed.finished || attempt.taker != parsed.taker || attempt.test != parsed.test) {
            SkipKnown(parsed.id, "its finishing time, taker or test differs from line " +
                                     std::to_string(firstLines_[index]) + " of the same attempt");
            return;
        }
        if (seenIn_.empty()) seenIn_.assign(static_cast<std::size_t>(kHighestQuestion) + 1, 0);
        std::uint32_t& seen = seenIn_[static_cast<std::size_t>(parsed.mark.question)];
        if (seen == index + 1 && !interleaved_[index]) {
            SkipKnown(parsed.id, "question " + std::to_string(parsed.mark.question) +
                                     " is there twice in the same attempt");
            return;
        }
        seen = static_cast<std::uint32_t>(index + 1);
        attempt.marks.push_back(parsed.mark);
        ++marks_;
    }

    // A line that does not parse: its attempt is left out, when the line still names it;
    // else those of the lines just before and after it, as it may be either's.
    void SkipLine(std::string_view text, const std::string& why) {
        Warn(line_, why);
        if (const std::optional<std::uint64_t> id = IdAtStart(text)) {
            if (orphanBefore_) {
                Taint(*id, orphanLine_);
                orphanBefore_ = false;
            }
            Taint(*id, line_);
            lastId_ = *id;
            haveLastId_ = true;
            return;
        }
        if (haveLastId_) Taint(lastId_, line_);
        orphanBefore_ = true;
        orphanLine_ = line_;
    }

    void SkipKnown(std::uint64_t id, const std::string& why) {
        Warn(line_, why);
        Taint(id, line_);
    }

    void Taint(std::uint64_t id, long line) {
        if (tainted_.emplace(id, line).second) taintOrder_.push_back(id);
    }

    void Warn(long line, std::string text) {
        if (warnings_ < kMaxAnswersWarningsPerFile) read_->warnings.push_back({path_, line, std::move(text)});
        ++warnings_;
    }

    // Attempts with a skipped line are left out; the rest join what was read.
    void Finish() {
        for (std::size_t i = 0; i < attempts_.size(); ++i) {
            Attempt& attempt = attempts_[i];
            if (interleaved_[i]) {
                std::vector<std::int16_t> questions;
                for (const AnswerMark& mark : attempt.marks) questions.push_back(mark.question);
                std::sort(questions.begin(), questions.end());
                const auto twice = std::adjacent_find(questions.begin(), questions.end());
                if (twice != questions.end()) {
                    Warn(0, "attempt " + attempt.id + " holds question " + std::to_string(*twice) +
                                " twice: left out whole");
                    continue;
                }
            }
            const std::uint64_t id = *AttemptId(attempt.id);
            if (const auto bad = tainted_.find(id); bad != tainted_.end()) {
                Warn(0, "attempt " + attempt.id + " (" + Shown(attempt.taker) + ", " + Shown(attempt.test) + ", " +
                            attempt.finished + ") left out whole: its line " + std::to_string(bad->second) +
                            " could not be read");
                continue;
            }
            if (const auto earlier = read_->attemptIndex.find(id); earlier != read_->attemptIndex.end()) {
                Warn(0, "attempt " + attempt.id + " was read already from " +
                            read_->attempts[earlier->second].file + ": left out here");
                continue;
            }
            read_->attemptIndex.emplace(id, read_->attempts.size());
            read_->marks += attempt.marks.size();
            read_->attempts.push_back(std::move(attempt));
        }
        // Attempts none of whose lines could be read are named too.
        for (const std::uint64_t id : taintOrder_)
            if (index_.find(id) == index_.end())
                Warn(0, "attempt " + IdText(id) + " left out whole: its line " + std::to_string(tainted_[id]) +
                            " could not be read");
        if (warnings_ > kMaxAnswersWarningsPerFile)
            read_->warnings.push_back({path_, 0, std::to_string(warnings_ - kMaxAnswersWarningsPerFile) +
                                                     " more problems in this file are not listed"});
    }

    const std::string path_;
    AnswersRead* const read_;
    long line_ = 1;          // the line the next byte handled is on
    bool atStart_ = true;    // nothing handled yet
    bool skipping_ = false;  // within a line too long to read
    bool stopped_ = false;   // the reading's bound is reached
    CellSplitter splitter_;

    std::vector<Attempt> attempts_;
    std::vector<long> firstLines_;
    std::vector<bool> interleaved_;
    std::unordered_map<std::uint64_t, std::size_t> index_;
    std::size_t current_ = static_cast<std::size_t>(-1);
    std::uint64_t currentId_ = 0;
    // For each question number, 1 + the index of the attempt that last had it: a question
    // twice in the same attempt is found as its line is read.
    std::vector<std::uint32_t> seenIn_;
    std::size_t marks_ = 0;

    std::unordered_map<std::uint64_t, long> tainted_;  // attempt -> its first skipped line
    std::vector<std::uint64_t> taintOrder_;            // the same attempts, as their lines came
    std::uint64_t lastId_ = 0;
    bool haveLastId_ = false;
    bool orphanBefore_ = false;  // a skipped line that named no attempt waits for the next one
    long orphanLine_ = 0;
    std::size_t warnings_ = 0;
};

bool EndsWithAnswersCsv(const std::string& name) {
    constexpr std::string_view kEnd = ".ANSWERS.CSV";
    return name.size() > kEnd.size() && ToUpperAscii(name.substr(name.size() - kEnd.size())) == kEnd;
}

}  // namespace

int Attempt::CorrectCount() const {
    return static_cast<int>(std::count_if(marks.begin(), marks.end(), [](const AnswerMark& m) { return m.correct; }));
}

std::optional<AnswerLine> ParseAnswerLine(std::string_view line, std::string* why) {
    CellSplitter cells;
    ParsedLine parsed;
    if (!cells.Split(line, why) || !ParseCells(cells, &parsed, why)) return std::nullopt;
    AnswerLine answer;
    answer.attempt = std::string(parsed.idText);
    answer.finished = std::string(parsed.finished);
    answer.taker = std::string(parsed.taker);
    answer.test = std::string(parsed.test);
    answer.question = parsed.mark.question;
    answer.kind = parsed.mark.kind;
    answer.choice = parsed.mark.choice;
    answer.answer = *OpenedCell(std::string(parsed.answerCell));
    answer.correct = parsed.mark.correct;
    if (parsed.mark.seconds >= 0) answer.seconds = parsed.mark.seconds;
    return answer;
}

IoStatus ReadAnswersFile(const std::string& path, AnswersRead* read) {
    if (read->marks >= kMaxReadAnswerMarks) {
        read->warnings.push_back({path, 0, "not read: the files before it hold " +
                                               std::to_string(kMaxReadAnswerMarks) + " question lines"});
        return IoStatus::Success();
    }
    detail::Fd fd;
    if (IoStatus st = fd.Open(path, O_RDONLY); !st) return st;
    FileReading reading(path, read);
    reading.ReadFrom(fd);
    return IoStatus::Success();
}

IoStatus ReadAnswersFolder(const std::string& folder, AnswersRead* read) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return IoStatus::Failure("Cannot read the folder " + folder + ": " + ec.message());
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        if (EndsWithAnswersCsv(name) && entry.is_regular_file(typeError)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = JoinPath(folder, name);
        if (IoStatus st = ReadAnswersFile(path, read); !st) read->warnings.push_back({path, 0, st.message});
    }
    return IoStatus::Success();
}

}  // namespace quorvel
