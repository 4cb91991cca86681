#include "answers_read.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <random>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// The attempts of one file whose lines could not all be read, at most: a file with more
// is too damaged to go on reading (and each takes memory to remember).
constexpr std::size_t kMaxDamagedAttempts = 100000;

// A line's length without the CR of its line end.
std::size_t Length(std::string_view line) { return line.size() - (!line.empty() && line.back() == '\r' ? 1 : 0); }

// ---- One line ------------------------------------------------------------------------

// A table of the bytes that end a cell of a line (or, in `plain`, where the presenter
// writes one without quotes, also a line end, which it never writes there).
struct CellEnds {
    bool table[256] = {};
    constexpr explicit CellEnds(bool plain) : table{} {
        table[static_cast<unsigned char>(',')] = table[static_cast<unsigned char>('"')] = true;
        if (plain) table[static_cast<unsigned char>('\n')] = true;
    }
    constexpr bool operator[](unsigned char c) const { return table[c]; }
};
constexpr CellEnds kEndsCell(false), kEndsPlainCell(true);

enum class SplitResult {
    Cells,       // kCells cells
    Malformed,   // not RFC 4180, or another count of cells
    OpenAtEnd,   // a quoted cell still open where the text ends: it may hold a line end
};

// The cells of one line as RFC 4180 reads them. A cell without doubled quotes is a view
// into the line; one with them is unquoted into a text of the splitter's own.
class CellSplitter {
public:
    // Splits `line` from byte `from` on, which starts cell `first` (the cells before it
    // are kept as they are).
    SplitResult Split(std::string_view line, std::string* why, std::size_t from = 0, std::size_t first = 0) {
        const char* const begin = line.data();
        const char* const end = begin + line.size();
        const char* p = begin + from;
        std::size_t n = first;
        for (;;) {
            if (n == kCells) return Fail(why, "more than " + std::to_string(kCells) + " cells");
            start_[n] = static_cast<std::size_t>(p - begin);
            if (p < end && *p == '"') {
                const char* const open = p + 1;
                const char* at = open;
                bool doubled = false;
                const char* close;
                for (;;) {
                    close = static_cast<const char*>(std::memchr(at, '"', static_cast<std::size_t>(end - at)));
                    if (!close) {
                        if (why) *why = "a quoted cell is not closed";
                        return SplitResult::OpenAtEnd;
                    }
                    if (close + 1 < end && close[1] == '"') {
                        if (!doubled) unquoted_[n].assign(open, static_cast<std::size_t>(close + 1 - open));
                        else unquoted_[n].append(at, static_cast<std::size_t>(close + 1 - at));
                        doubled = true;
                        at = close + 2;
                        continue;
                    }
                    break;
                }
                if (doubled) {
                    unquoted_[n].append(at, static_cast<std::size_t>(close - at));
                    cells_[n] = unquoted_[n];
                } else {
                    cells_[n] = std::string_view(open, static_cast<std::size_t>(close - open));
                }
                ++n;
                p = close + 1;
                if (p == end) break;
                if (*p != ',') return Fail(why, "a quote inside a quoted cell is not doubled");
                ++p;
            } else {
                const char* const cell = p;
                while (p < end && !kEndsCell[static_cast<unsigned char>(*p)]) ++p;
                if (p < end && *p == '"') return Fail(why, "a quote in a cell that is not quoted");
                cells_[n++] = std::string_view(cell, static_cast<std::size_t>(p - cell));
                if (p == end) break;
                ++p;
            }
        }
        if (n != kCells)
            return Fail(why, std::to_string(n) + (n == 1 ? " cell" : " cells") + " where " +
                                 std::to_string(kCells) + " are expected");
        return SplitResult::Cells;
    }

    std::string_view operator[](std::size_t i) const { return cells_[i]; }
    // Where cell i starts in the line split, its quote included.
    std::size_t Start(std::size_t i) const { return start_[i]; }

private:
    static SplitResult Fail(std::string* why, std::string text) {
        if (why) *why = std::move(text);
        return SplitResult::Malformed;
    }

    std::array<std::string_view, kCells> cells_;
    std::array<std::size_t, kCells> start_{};
    std::array<std::string, kCells> unquoted_;
};

// Digits of at most `maxDigits` as a number; -1 when the text is not that.
long long Number(std::string_view text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return -1;
    long long value = 0;
    for (char c : text) {
        const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
        if (digit > 9) return -1;
        value = value * 10 + digit;
    }
    return value;
}

// The attempt's id as a number: 16 lowercase hex digits, nothing else.
std::optional<std::uint64_t> AttemptId(std::string_view text) {
    if (text.size() != 16) return std::nullopt;
    std::uint64_t id = 0;
    for (char c : text) {
        const int digit = LowerHexDigit(c);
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
    // The digits' values; `notDigit` gathers any of them that is no digit.
    unsigned notDigit = 0;
    const auto digits = [&](std::size_t at, std::size_t count) {
        unsigned value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(t[i])) - '0';
            notDigit |= digit > 9 ? 1 : 0;
            value = value * 10 + digit;
        }
        return value;
    };
    const unsigned year = digits(0, 4), month = digits(5, 2), day = digits(8, 2), hour = digits(11, 2),
                   minute = digits(14, 2), second = digits(17, 2);
    if (notDigit != 0 || year < 1 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return false;
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const unsigned days = month == 2 && LeapYear(static_cast<long>(year)) ? 29 : kDays[month - 1];
    return day <= days;
}

std::optional<QuestionKind> KindNamed(std::string_view word) {
    switch (word.size()) {
    case 10: if (word == "TRUE/FALSE") return QuestionKind::TrueFalse; break;
    case 8: if (word == "MULTIPLE") return QuestionKind::MultipleChoice; break;
    case 5: if (word == "TYPED") return QuestionKind::Typed; break;
    default: break;
    }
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

bool Fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

// The cells that tell the attempt: its id, finishing time, taker and test.
bool ParseHead(const CellSplitter& cells, ParsedLine* line, std::string* why) {
    const std::optional<std::uint64_t> id = AttemptId(cells[0]);
    if (!id) return Fail(why, "the attempt is not 16 lowercase hexadecimal digits");
    line->id = *id;
    line->idText = cells[0];
    if (!IsFinishingTime(cells[1])) return Fail(why, "the finishing time is not a date and time YYYY-MM-DDTHH:MM:SS");
    line->finished = cells[1];
    line->taker = cells[2];
    line->test = cells[3];
    if (line->test.empty()) return Fail(why, "the test's name is empty");
    return true;
}

// The cells of the question: its number, kind, the choice and answer, correct, seconds.
bool ParseTail(const CellSplitter& cells, ParsedLine* line, std::string* why) {
    const long long question = Number(cells[4], 5);
    if (question < 1 || question > kHighestQuestion)
        return Fail(why, "the question number is not one of 1 to 32767");
    line->mark.question = static_cast<std::int16_t>(question);
    const std::optional<QuestionKind> kind = KindNamed(cells[5]);
    if (!kind) return Fail(why, "the kind is not TRUE/FALSE, MULTIPLE or TYPED");
    line->mark.kind = *kind;

    std::string_view choice = cells[6];
    std::optional<std::string> opened;
    if (!choice.empty() && choice[0] == '~') {
        opened = OpenedCell(std::string(choice));
        if (!opened) return Fail(why, "the sealed choice does not open");
        choice = *opened;
    }
    if (choice.empty()) {
        line->mark.choice = 0;
    } else {
        if (choice.size() != 1 || choice[0] < '1' || choice[0] > '5') return Fail(why, "the choice is not one of 1 to 5");
        line->mark.choice = static_cast<std::int8_t>(choice[0] - '0');
        if (*kind == QuestionKind::Typed) return Fail(why, "a typed answer has a choice");
        if (*kind == QuestionKind::TrueFalse && line->mark.choice > 2)
            return Fail(why, "the choice of a true/false question is not 1 or 2");
    }
    line->answerCell = cells[7];
    if (IsSealed(line->answerCell) && !OpenedCell(std::string(line->answerCell)))
        return Fail(why, "the sealed answer does not open");
    if (cells[8] != "0" && cells[8] != "1") return Fail(why, "the correct cell is not 0 or 1");
    line->mark.correct = cells[8] == "1";
    if (cells[9].empty()) {
        line->mark.seconds = -1;
    } else {
        const long long seconds = Number(cells[9], 9);
        if (seconds < 0) return Fail(why, "the seconds are not a whole number");
        line->mark.seconds = static_cast<std::int32_t>(seconds);
    }
    return true;
}

// The first byte from `p` on (before `end`) that ends a cell the presenter writes without
// quotes (kEndsPlainCell); `end` when there is none. Eight bytes at a time where the
// processor keeps its lowest byte first.
[[gnu::always_inline]] inline const char* PlainCellEnd(const char* p, const char* const end) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        // A byte equal to c gives a zero byte in word ^ (c in every byte); the lowest zero
        // byte sets its high bit in (x - 1s) & ~x.
        const std::uint64_t comma = word ^ (kOnes * ','), quote = word ^ (kOnes * '"'), lf = word ^ (kOnes * '\n');
        const std::uint64_t hits =
            (((comma - kOnes) & ~comma) | ((quote - kOnes) & ~quote) | ((lf - kOnes) & ~lf)) & kHighs;
        if (hits != 0) return p + (__builtin_ctzll(hits) >> 3);
        p += 8;
    }
#endif
    while (p < end && !kEndsPlainCell[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

// `p` (before `end`) starts with `text`.
template <std::size_t N>
bool At(const char* p, const char* end, const char (&text)[N]) {
    return static_cast<std::size_t>(end - p) >= N - 1 && std::memcmp(p, text, N - 1) == 0;
}

// At most `most` digits (and at least one) from *p on as a number; *p moves past them.
[[gnu::always_inline]] inline bool Digits(const char** p, const char* end, std::ptrdiff_t most, long* value) {
    const char* at = *p;
    // One or two digits and a comma or line end, the most usual, at a glance.
    if (end - at >= 3) {
        const unsigned first = static_cast<unsigned char>(at[0]) - 48u, second = static_cast<unsigned char>(at[1]) - 48u;
        if (first <= 9 && second > 9 && (at[1] == ',' || at[1] == '\r' || at[1] == '\n')) {
            *value = first;
            *p = at + 1;
            return true;
        }
        if (first <= 9 && second <= 9 && most >= 2 &&
            (at[2] == ',' || at[2] == '\r' || at[2] == '\n')) {
            *value = first * 10 + second;
            *p = at + 2;
            return true;
        }
    }
    const char* const stop = end - at < most ? end : at + most;
    long n = 0;
    for (unsigned digit; at < stop && (digit = static_cast<unsigned char>(*at) - 48u) <= 9; ++at) n = n * 10 + digit;
    *value = n;
    const bool some = at > *p;
    *p = at;
    return some;
}

// The cells of the question from `p` on, as the presenter writes them: a number, a kind,
// a choice of one digit or none, an answer not sealed, 0 or 1, seconds or none. Returns
// where they end: `end` itself, or with `throughLineEnd`, just past the line end that
// follows them ("\n" or "\r\n"; the answer holds none). Anything else, or more, is
// nullptr, and left to the general reading (which tells what is wrong with it).
[[gnu::always_inline]] inline const char* ParseUsualTail(const char* p, const char* const end, bool throughLineEnd,
                                                          AnswerMark* mark) {
    long question = 0;
    if (!Digits(&p, end, 5, &question) || !At(p, end, ",") || question < 1 || question > kHighestQuestion) return nullptr;
    ++p;
    mark->question = static_cast<std::int16_t>(question);
    if (At(p, end, "MULTIPLE,")) {
        mark->kind = QuestionKind::MultipleChoice;
        p += 9;
    } else if (At(p, end, "TRUE/FALSE,")) {
        mark->kind = QuestionKind::TrueFalse;
        p += 11;
    } else if (At(p, end, "TYPED,")) {
        mark->kind = QuestionKind::Typed;
        p += 6;
    } else {
        return nullptr;
    }
    if (At(p, end, ",")) {
        mark->choice = 0;
        ++p;
    } else {
        if (end - p < 2 || *p < '1' || *p > (mark->kind == QuestionKind::TrueFalse ? '2' : '5') || p[1] != ',' ||
            mark->kind == QuestionKind::Typed)
            return nullptr;
        mark->choice = static_cast<std::int8_t>(*p - '0');
        p += 2;
    }
    if (p < end && *p == '~') return nullptr;
    if (p < end && *p == '"') {  // quoted: up to the quote that is not doubled, and no line end
        if (++p < end && *p == '~') return nullptr;
        for (;; ++p) {
            p = PlainCellEnd(p, end);
            if (p == end || *p == '\n') return nullptr;
            if (*p == '"') {
                if (end - p >= 2 && p[1] == '"') ++p;  // doubled
                else break;
            }
        }
        ++p;
    } else {
        p = PlainCellEnd(p, end);
    }
    if (!At(p, end, ",")) return nullptr;
    ++p;
    if (end - p < 2 || (*p != '0' && *p != '1') || p[1] != ',') return nullptr;
    mark->correct = *p == '1';
    p += 2;
    long seconds = -1;
    if (p < end && *p >= '0' && *p <= '9' && !Digits(&p, end, 9, &seconds)) return nullptr;
    mark->seconds = static_cast<std::int32_t>(seconds);
    if (!throughLineEnd) return p == end ? p : nullptr;
    if (p < end && *p == '\r') ++p;
    return p < end && *p == '\n' ? p + 1 : nullptr;
}

#if defined(__SSE2__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define QUORVEL_QUICK_LINES 1

// Eight bytes from `p` as a number, the first byte lowest.
[[gnu::always_inline]] inline std::uint64_t Word8(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// The first N - 1 (at most 8) characters of `text` as Word8 reads them.
template <std::size_t N>
constexpr std::uint64_t WordOf(const char (&text)[N]) {
    static_assert(N >= 2 && N <= 9, "one to eight characters");
    std::uint64_t word = 0;
    for (std::size_t i = 0; i + 1 < N; ++i)
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    return word;
}

// PlainCellEnd sixteen bytes at a time.
[[gnu::always_inline]] inline const char* PlainCellEnd16(const char* p, const char* const end) {
    const __m128i comma = _mm_set1_epi8(','), quote = _mm_set1_epi8('"'), lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, comma), _mm_cmpeq_epi8(b, quote)), _mm_cmpeq_epi8(b, lf))));
        if (hits != 0) return p + __builtin_ctz(hits);
        p += 16;
    }
    return PlainCellEnd(p, end);
}

// The first quote or LF from `p` on (before `end`); `end` when there is none. Sixteen
// bytes at a time.
[[gnu::always_inline]] inline const char* QuoteOrLf16(const char* p, const char* const end) {
    const __m128i quote = _mm_set1_epi8('"'), lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned hits =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, quote), _mm_cmpeq_epi8(b, lf))));
        if (hits != 0) return p + __builtin_ctz(hits);
    }
    while (p < end && *p != '"' && *p != '\n') ++p;
    return p;
}

// Four bytes from `p` as a number, the first byte lowest.
[[gnu::always_inline]] inline std::uint32_t Word4(const char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}

// Where the first comma, quote or LF among the 16 bytes from `p` is: bit i for byte i.
[[gnu::always_inline]] inline unsigned PlainCellEnds16(const char* p) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(',')), _mm_cmpeq_epi8(b, _mm_set1_epi8('"'))),
                     _mm_cmpeq_epi8(b, _mm_set1_epi8('\n')))));
}

// The bytes from its start that ParseQuickTail may read without a look at `end`.
constexpr std::ptrdiff_t kQuickTailBytes = 64;
// The longest first four cells that the quick reading compares in registers.
constexpr std::size_t kQuickPrefixBytes = 80;

// ParseUsualTail with `throughLineEnd`, for the way the presenter writes a line: the
// same lines read to the same values, in fewer steps (the kind's word eight bytes at a
// time, the answer sixteen). Returns nullptr (and then the line is left to
// ParseUsualTail) for every line ParseUsualTail would not read, and for some it would:
// within kQuickTailBytes of `end`, a question number of more than two digits, seconds of
// nine digits.
[[gnu::always_inline]] inline const char* ParseQuickTail(const char* p, const char* const end, AnswerMark* mark) {
    if (end - p < kQuickTailBytes) return nullptr;
    // 16 bytes may be read from anywhere before this without a look at `end`.
    const char* const window = p + kQuickTailBytes - 16;
    // The question: one or two digits and a comma.
    unsigned question = static_cast<unsigned char>(p[0]) - unsigned{'0'};
    if (question > 9) return nullptr;
    if (const unsigned ones = static_cast<unsigned char>(p[1]) - unsigned{'0'}; ones <= 9) {
        question = question * 10 + ones;
        ++p;
    }
    if (p[1] != ',' || question == 0) return nullptr;
    p += 2;
    mark->question = static_cast<std::int16_t>(question);
    // The kind and its comma.
    const std::uint64_t word = Word8(p);
    char most;  // the highest choice the kind allows
    if (word == WordOf("MULTIPLE") && p[8] == ',') {
        mark->kind = QuestionKind::MultipleChoice;
        most = '5';
        p += 9;
    } else if (word == WordOf("TRUE/FAL") && (Word4(p + 7) & 0xFFFFFF00u) == (WordOf("LSE,") & 0xFFFFFF00u)) {
        mark->kind = QuestionKind::TrueFalse;
        most = '2';
        p += 11;
    } else if ((word & 0xFFFFFFFFFFFFULL) == WordOf("TYPED,")) {
        mark->kind = QuestionKind::Typed;
        most = 0;  // none
        p += 6;
    } else {
        return nullptr;
    }
    // The choice: none, or one digit the kind allows, and a comma.
    if (*p == ',') {
        mark->choice = 0;
        ++p;
    } else {
        if (*p < '1' || *p > most || p[1] != ',') return nullptr;
        mark->choice = static_cast<std::int8_t>(*p - '0');
        p += 2;
    }
    // The answer, as ParseUsualTail reads it; most often its end is among the 16 bytes
    // from its start (which lie within the window).
    if (*p == '~') return nullptr;
    if (*p != '"') {
        if (const unsigned ends = PlainCellEnds16(p); ends != 0) {
            p += __builtin_ctz(ends);
        } else {
            p = PlainCellEnd16(p + 16, end);
            if (end - p < 16) return nullptr;
        }
    } else {
        // Within the quotes only a quote or a line end matters.
        if (*++p == '~') return nullptr;
        for (;; p += 2) {
            p = QuoteOrLf16(p, end);
            if (p == end || *p == '\n') return nullptr;
            if (end - p < 2 || p[1] != '"') break;  // not doubled: the closing quote
        }
        ++p;
        if (p > window && end - p < 16) return nullptr;
    }
    // ",0," or ",1,"; seconds (up to eight digits, or none) and the line end, within the
    // 16 bytes from `p`. The digits are taken one by one: where the line ends is then most
    // often foreseen, and the next line's reading need not wait on the count.
    if ((Word4(p) & 0x00FFFEFFu) != (WordOf(",0,") & 0x00FFFEFFu)) return nullptr;
    mark->correct = p[1] == '1';
    p += 3;
    std::int32_t seconds = -1;
    if (unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'}; digit <= 9) {
        const char* const first = p;
        seconds = static_cast<std::int32_t>(digit);
        while (++p - first < 8 && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9)
            seconds = seconds * 10 + static_cast<std::int32_t>(digit);
    }
    mark->seconds = seconds;
    if (*p == '\r') ++p;
    return *p == '\n' ? p + 1 : nullptr;
}
#endif

// The first four cells of a line from `p` on as the presenter writes them: an id, a
// finishing time, a taker and a test without quotes. Returns where they end, just past
// the comma after the test; nullptr for anything else (left to the general reading).
const char* ParseUsualHead(const char* p, const char* const end, ParsedLine* line) {
    if (end - p < 37 || p[16] != ',' || p[36] != ',') return nullptr;
    const std::optional<std::uint64_t> id = AttemptId(std::string_view(p, 16));
    const std::string_view finished(p + 17, 19);
    if (!id || !IsFinishingTime(finished)) return nullptr;
    line->id = *id;
    line->idText = std::string_view(p, 16);
    line->finished = finished;
    p += 37;
    const char* const taker = p;
    p = PlainCellEnd(p, end);
    if (!At(p, end, ",")) return nullptr;
    line->taker = std::string_view(taker, static_cast<std::size_t>(p - taker));
    const char* const test = ++p;
    p = PlainCellEnd(p, end);
    if (!At(p, end, ",") || p == test) return nullptr;
    line->test = std::string_view(test, static_cast<std::size_t>(p - test));
    return p + 1;
}

// `text` starts with `prefix` (no longer than it). The first cells of a line are compared
// at every line: without the call of a library compare where the processor allows.
[[gnu::always_inline]] inline bool StartsWith(std::string_view text, const std::string& prefix) {
    const char* const a = text.data();
    const char* const b = prefix.data();
    const std::size_t n = prefix.size();
#if defined(__SSE2__)
    if (n >= 16) {
        // Sixteen bytes at a time, the last sixteen overlapping the ones before.
        const auto load = [](const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
        __m128i same = _mm_cmpeq_epi8(load(a + n - 16), load(b + n - 16));
        for (std::size_t i = 0; i + 16 < n; i += 16) same = _mm_and_si128(same, _mm_cmpeq_epi8(load(a + i), load(b + i)));
        return _mm_movemask_epi8(same) == 0xFFFF;
    }
#endif
    return std::memcmp(a, b, n) == 0;
}

// A name from the file in a message: control characters shown as "?".
std::string Shown(std::string_view text) {
    std::string shown(text);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
    return shown;
}

// The key AttemptPlaces spreads ids with: drawn once, from the system's random source when it has one.
std::uint64_t HashKey() {
    static const std::uint64_t key = [] {
        std::uint64_t k = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        try {
            std::random_device device;
            k ^= static_cast<std::uint64_t>(device()) << 32 ^ device();
        } catch (...) {
        }
        return k;
    }();
    return key;
}

std::uint64_t Mixed(std::uint64_t id) {
    std::uint64_t x = id + HashKey();
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// ---- One file --------------------------------------------------------------------------

class FileReading {
public:
    FileReading(const std::string& path, AnswersRead* read)
        : path_(path), read_(read), file_(static_cast<std::uint32_t>(read->files.size())),
          first_(read->attempts.size()) {
        read->files.push_back(path);
    }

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
                read_->warnings.push_back({path_, 0, st.message + ": read up to byte " + std::to_string(offset)});
                end = true;
            } else if (got < wanted) {
                end = true;
            } else if (offset == kMaxAnswersFileBytes) {
                end = true;
                unsigned char more = 0;
                std::size_t past = 0;
                if (fd.ReadAt(&more, 1, offset, &past) && past > 0)
                    read_->warnings.push_back({path_, 0, "longer than " + std::to_string(kMaxAnswersFileBytes >> 20) +
                                                             " MB: read up to there, and the rest is left out"});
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
#if defined(QUORVEL_QUICK_LINES)
            if (current_ < Count()) {
                pos = TakeQuickLines(bytes, pos);
                if (pos == bytes.size() || stopped_) break;
            }
#endif
            const std::string_view rest = bytes.substr(pos);
            if (current_ < Count() && rest.size() > prefix_.size() && StartsWith(rest, prefix_)) {
                // The next line of the attempt read last, as usual: read as its line end is found.
                AnswerMark mark;
                const char* const next =
                    ParseUsualTail(rest.data() + prefix_.size(), rest.data() + rest.size(), true, &mark);
                // The line's length without its line end: the LF before `next`, and a CR before it.
                if (next && static_cast<std::size_t>(next - 1 - (next[-2] == '\r' ? 1 : 0) - rest.data()) <=
                                kMaxAnswerLineBytes) {
                    KeepMark(current_, mark);
                    pos += static_cast<std::size_t>(next - rest.data());
                    ++line_;
                    continue;
                }
            }
#if defined(QUORVEL_QUICK_LINES)
            {
                // The first line of an attempt as the presenter writes it, read as its line
                // end is found (what TakeLine would make of it).
                ParsedLine parsed;
                const char* const end = rest.data() + rest.size();
                const char* const tail = ParseUsualHead(rest.data(), end, &parsed);
                const char* const next = tail ? ParseQuickTail(tail, end, &parsed.mark) : nullptr;
                if (next && static_cast<std::size_t>(next - 1 - (next[-2] == '\r' ? 1 : 0) - rest.data()) <=
                                kMaxAnswerLineBytes) {
                    Keep(parsed, rest.substr(0, static_cast<std::size_t>(tail - rest.data())));
                    pos += static_cast<std::size_t>(next - rest.data());
                    ++line_;
                    atStart_ = false;
                    continue;
                }
            }
#endif
            const void* found = std::memchr(rest.data(), '\n', std::min(rest.size(), kHeldLine + 1));
            if (!found) {
                if (rest.size() <= kHeldLine && !end) return pos;  // the rest of the line comes with the next block
                if (rest.size() <= kHeldLine) {
                    SkipLine(rest, "the last line has no line end: it was cut short");
                    pos = bytes.size();
                } else {
                    SkipLine(rest.substr(0, 17), "longer than " + std::to_string(kMaxAnswerLineBytes) +
                                                     " bytes: skipped");
                    const std::size_t lf = rest.find('\n', kHeldLine + 1);
                    skipping_ = lf == std::string_view::npos && !end;
                    pos = lf == std::string_view::npos ? bytes.size() : pos + lf + 1;
                    if (lf != std::string_view::npos) ++line_;
                }
                atStart_ = false;
                continue;
            }
            const std::size_t lf = static_cast<std::size_t>(static_cast<const char*>(found) - rest.data());
            const std::string_view line = rest.substr(0, lf);
            if (Length(line) > kMaxAnswerLineBytes) {
                SkipLine(line.substr(0, 17), "longer than " + std::to_string(kMaxAnswerLineBytes) + " bytes: skipped");
            } else if (!TakeLine(line)) {
                // A quoted cell holds a line end: the line goes on to the first one outside quotes.
                std::size_t inner = 0;
                const std::size_t recordEnd = RecordEnd(rest, &inner);
                if (recordEnd == std::string_view::npos && rest.size() <= kHeldLine && !end) return pos;
                if (recordEnd != std::string_view::npos && TakeRecord(rest.substr(0, recordEnd))) {
                    pos += recordEnd + 1;
                    line_ += static_cast<long>(inner) + 1;
                    atStart_ = false;
                    continue;
                }
                // Only the first line is skipped: a stray quote does not take the lines after it along.
                SkipLine(WithoutCr(line), "a quoted cell is not closed");
            }
            pos += lf + 1;
            ++line_;
            atStart_ = false;
        }
        return pos;
    }

#if defined(QUORVEL_QUICK_LINES)
    // The lines from `pos` on that are further lines of the attempt read last, as the
    // presenter writes them (the same first four cells, ParseQuickTail), all kept in a
    // row; returns where the first other line starts (`pos` itself when there is none).
    // What KeepMark would warn about, or stop at, is left to it.
    std::size_t TakeQuickLines(std::string_view bytes, std::size_t pos) {
        const std::size_t prefix = prefix_.size();
        if (orphanBefore_ || prefix < 32 || read_->marks + marks_ >= kMaxReadAnswerMarks) return pos;
        // The first four cells, compared sixteen bytes at a time: the first 32, 16 more up to
        // 48 at most, and the last 32 (overlapping those before); more than 80 by StartsWith.
        const bool longPrefix = prefix > kQuickPrefixBytes;
        const auto load = [](const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
        const std::size_t middle = std::min<std::size_t>(32, prefix - 16);
        const char* const cells = prefix_.data();
        const __m128i head0 = load(cells), head1 = load(cells + 16), head2 = load(cells + middle),
                      head3 = load(cells + prefix - 32), head4 = load(cells + prefix - 16);

        const char* const start = bytes.data() + pos;
        const char* const end = bytes.data() + bytes.size();
        // Lines are taken while the first four cells and 16 bytes more lie before `stop`.
        const char* const stop = end - std::min(bytes.size() - pos, prefix + 16);
        const std::uint32_t block = static_cast<std::uint32_t>(current_ + 1);
        std::uint32_t* const seen = seenIn_.data();
        // Each line kept takes the next place from `out`. At `limit` blockMarks_ is full, or
        // the bound on question lines is reached: `room` more may be kept past it.
        std::size_t room = kMaxReadAnswerMarks - (read_->marks + marks_);
        AnswerMark* out = blockMarks_.data() + blockCount_;
        AnswerMark* limit = out + std::min(room, blockMarks_.size() - blockCount_);
        room -= static_cast<std::size_t>(limit - out);
        const char* p = start;
        while (p < stop) {
            const char* const tail = p + prefix;
            if (longPrefix) {
                if (!StartsWith(std::string_view(p, prefix), prefix_)) break;
            } else {
                const __m128i same = _mm_and_si128(
                    _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(load(p), head0), _mm_cmpeq_epi8(load(p + 16), head1)),
                                  _mm_and_si128(_mm_cmpeq_epi8(load(p + middle), head2),
                                                _mm_cmpeq_epi8(load(tail - 32), head3))),
                    _mm_cmpeq_epi8(load(tail - 16), head4));
                if (_mm_movemask_epi8(same) != 0xFFFF) break;
            }
            if (out == limit) {
                if (room == 0) break;
                const std::size_t count = static_cast<std::size_t>(out - blockMarks_.data());
                blockMarks_.resize(std::max<std::size_t>(64, 2 * blockMarks_.size()));
                const std::size_t more = std::min(room, blockMarks_.size() - count);
                out = blockMarks_.data() + count;
                limit = out + more;
                room -= more;
            }
            // Read into its place at once (a copy made of the parts just written would wait on them).
            const char* const next = ParseQuickTail(tail, end, out);
            // Too long: the line's length without its line end, as in TakeLines.
            if (!next || static_cast<std::size_t>(next - 1 - (next[-2] == '\r' ? 1 : 0) - p) > kMaxAnswerLineBytes)
                break;
            std::uint32_t& question = seen[static_cast<std::size_t>(out->question)];
            if (question == block) break;  // twice in the attempt: KeepMark warns
            question = block;
            ++out;
            p = next;
        }
        const std::size_t taken = static_cast<std::size_t>(out - blockMarks_.data()) - blockCount_;
        if (taken > 0) {
            blockCount_ += taken;
            lastId_ = currentId_;
            haveLastId_ = true;
            marks_ += taken;
            line_ += static_cast<long>(taken);
        }
        return pos + static_cast<std::size_t>(p - start);
    }
#endif

    static std::string_view WithoutCr(std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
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

    // One line of the file, without its LF. False, having done nothing, when a quoted
    // cell is still open at its end: the line may go on past its line end.
    bool TakeLine(std::string_view line) {
        line = WithoutCr(line);
        if (atStart_ && line.substr(0, 8) == "attempt,") {
            if (line != kAnswersHeader) Warn(line_, "the first line is not the header this program writes: skipped");
            return true;
        }
        if (line.empty()) {
            Warn(line_, "an empty line: skipped");
            return true;
        }
        // The next line of the attempt read last: the same first four cells, byte for byte.
        const bool next = current_ < Count() && line.size() > prefix_.size() && StartsWith(line, prefix_);
        if (next) {
            AnswerMark mark;
            if (ParseUsualTail(line.data() + prefix_.size(), line.data() + line.size(), false, &mark)) {
                KeepMark(current_, mark);
                return true;
            }
        }
        // The first line of an attempt, as usual.
        ParsedLine parsed;
        const char* const end = line.data() + line.size();
        if (const char* const tail = ParseUsualHead(line.data(), end, &parsed);
            tail && ParseUsualTail(tail, end, false, &parsed.mark)) {
            Keep(parsed, line.substr(0, static_cast<std::size_t>(tail - line.data())));
            return true;
        }
        return TakeOtherLine(line, next);
    }

    // A line TakeLine cannot read at a glance.
    bool TakeOtherLine(std::string_view line, bool next) {
        std::string why;
        ParsedLine parsed;
        if (next) {
            const SplitResult split = splitter_.Split(line, &why, prefix_.size(), 4);
            if (split == SplitResult::OpenAtEnd) return false;
            if (split != SplitResult::Cells || !ParseTail(splitter_, &parsed, &why)) {
                SkipKnown(currentId_, why);
                return true;
            }
            parsed.id = currentId_;
            KeepMark(current_, parsed.mark);
            return true;
        }
        const SplitResult split = splitter_.Split(line, &why);
        if (split == SplitResult::OpenAtEnd) return false;
        if (split != SplitResult::Cells || !ParseHead(splitter_, &parsed, &why) ||
            !ParseTail(splitter_, &parsed, &why)) {
            SkipLine(line, why);
            return true;
        }
        Keep(parsed, line.substr(0, splitter_.Start(4)));
        return true;
    }

    // A line over several lines of the file (a quoted cell holds a line end), without its
    // last line end. False when it does not split: then its first line is to be skipped.
    bool TakeRecord(std::string_view record) {
        record = WithoutCr(record);
        std::string why;
        ParsedLine parsed;
        if (splitter_.Split(record, &why) != SplitResult::Cells) return false;
        if (!ParseHead(splitter_, &parsed, &why) || !ParseTail(splitter_, &parsed, &why)) {
            SkipLine(record, why);
            return true;
        }
        Keep(parsed, record.substr(0, splitter_.Start(4)));
        return true;
    }

    // A line that parsed; `head` is its first four cells as the file holds them.
    void Keep(const ParsedLine& parsed, std::string_view head) {
        if (current_ >= Count() || currentId_ != parsed.id) {
            // A block of lines starts: a new attempt, or more lines of one whose lines came
            // before other attempts' (the blocks are joined at the end).
            EndBlock();
            Attempt& attempt = read_->attempts.emplace_back();
            attempt.id = parsed.id;
            attempt.finished.assign(parsed.finished);
            attempt.taker.assign(parsed.taker);
            attempt.test.assign(parsed.test);
            attempt.file = file_;
            firstLines_.push_back(line_);
            blockIds_.push_back(parsed.id);
            current_ = Count() - 1;
            currentId_ = parsed.id;
            prefix_.assign(head.data(), head.size());
        } else if (const Attempt& attempt = At(current_); attempt.finished != parsed.finished ||
                                                            attempt.taker != parsed.taker || attempt.test != parsed.test) {
            SkipKnown(parsed.id, "its finishing time, taker or test differs from line " +
                                     std::to_string(firstLines_[current_]) + " of the same attempt");
            return;
        }
        KeepMark(current_, parsed.mark);
    }

    // The question of a line of block `index`, the current block.
    [[gnu::always_inline]] void KeepMark(std::size_t index, const AnswerMark& mark) {
        if (orphanBefore_) {
            Taint(currentId_, orphanLine_);
            orphanBefore_ = false;
        }
        lastId_ = currentId_;
        haveLastId_ = true;
        if (read_->marks + marks_ >= kMaxReadAnswerMarks) {
            Stop(line_, "more than " + std::to_string(kMaxReadAnswerMarks) +
                            " question lines read in all: the rest of this file is left out");
            return;
        }
        std::uint32_t& seen = seenIn_[static_cast<std::size_t>(mark.question)];
        if (seen == index + 1) {
            SkipKnown(currentId_, "question " + std::to_string(mark.question) + " is there twice in the same attempt");
            return;
        }
        seen = static_cast<std::uint32_t>(index + 1);
        AddMark(mark);
        ++marks_;
    }

    // The current block's question lines are gathered in blockMarks_, and given to its
    // attempt when the block ends: one allocation of the size they take.
    [[gnu::always_inline]] void AddMark(const AnswerMark& mark) {
        if (blockCount_ == blockMarks_.size()) blockMarks_.resize(std::max<std::size_t>(64, 2 * blockMarks_.size()));
        blockMarks_[blockCount_++] = mark;
    }
    void EndBlock() {
        if (current_ < Count()) At(current_).marks.assign(blockMarks_.data(), blockMarks_.data() + blockCount_);
        blockCount_ = 0;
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

    // A line that names its attempt but is not to be kept.
    void SkipKnown(std::uint64_t id, const std::string& why) {
        Warn(line_, why);
        if (orphanBefore_) {
            Taint(id, orphanLine_);
            orphanBefore_ = false;
        }
        Taint(id, line_);
        lastId_ = id;
        haveLastId_ = true;
    }

    // Marks the attempt `id` to be left out, for its line `line`. Past kMaxDamagedAttempts
    // such attempts the file is too damaged to go on with: the rest is left out.
    void Taint(std::uint64_t id, long line) {
        bool added = false;
        tainted_.Place(id, static_cast<std::size_t>(line), &added);
        if (added) taintOrder_.push_back(id);
        if (taintOrder_.size() > kMaxDamagedAttempts && !stopped_) {
            Stop(line_, "more than " + std::to_string(kMaxDamagedAttempts) +
                            " attempts with lines that cannot be read: the rest of this file is left out");
        }
    }

    // Reading ends here. The lines not read may belong to the attempt read last: it is
    // left out too. The reason is listed whatever the warnings before it.
    void Stop(long line, std::string why) {
        stopped_ = true;
        read_->warnings.push_back({path_, line, std::move(why)});
        if (current_ < Count()) Taint(currentId_, line);
    }

    void Warn(long line, std::string text) {
        if (warnings_ < kMaxAnswersWarningsPerFile) read_->warnings.push_back({path_, line, std::move(text)});
        ++warnings_;
    }

    // Blocks of lines of the same attempt are joined; attempts with a skipped line are
    // left out, and so are attempts read already from another file. The rest stay.
    void Finish() {
        EndBlock();
        std::vector<bool> out(Count(), false);
        // The blocks by attempt, in the order read within each: a later block of an attempt
        // joins its first.
        std::vector<std::pair<std::uint64_t, std::size_t>> byId(Count());
        for (std::size_t i = 0; i < Count(); ++i) byId[i] = {blockIds_[i], i};
        std::sort(byId.begin(), byId.end());
        bool joined = false;
        for (std::size_t g = 0; g < byId.size();) {
            std::size_t e = g + 1;
            while (e < byId.size() && byId[e].first == byId[g].first) ++e;
            if (e - g > 1) {
                Join(byId, g, e, &out);
                joined = true;
            }
            g = e;
        }

        // Earlier files' attempts are looked up by id, from the second file on.
        const bool earlier = first_ > 0;
        if (earlier) {
            bool added = false;
            for (std::size_t j = read_->indexed; j < first_; ++j)
                read_->attemptIndex.Place(read_->attempts[j].id, j, &added);
            read_->indexed = first_;
        }
        // Every block is an attempt of its own, none left out: kept as read, their question
        // lines counted as they were read.
        const bool whole = !joined && taintOrder_.empty() && !earlier;
        if (whole) read_->marks += marks_;
        std::size_t kept = whole ? first_ + Count() : first_;
        for (std::size_t i = 0; i < Count() && !whole; ++i) {
            if (out[i]) continue;
            Attempt& attempt = At(i);
            const std::uint64_t id = attempt.id;
            if (const std::optional<std::size_t> bad = taintOrder_.empty() ? std::nullopt : tainted_.Find(id)) {
                Warn(0, "attempt " + attempt.IdText() + " (" + Shown(attempt.taker) + ", " + Shown(attempt.test) + ", " +
                            attempt.finished + ") left out whole: its line " + std::to_string(*bad) +
                            " could not be read");
                continue;
            }
            if (const std::optional<std::size_t> place = earlier ? read_->attemptIndex.Find(id) : std::nullopt) {
                Warn(0, "attempt " + attempt.IdText() + " was read already from " +
                            read_->files[read_->attempts[*place].file] + ": left out here");
                continue;
            }
            read_->marks += attempt.marks.size();
            if (kept != first_ + i) read_->attempts[kept] = std::move(attempt);
            ++kept;
        }
        read_->attempts.erase(read_->attempts.begin() + static_cast<std::ptrdiff_t>(kept), read_->attempts.end());
        // Attempts none of whose lines could be read are named too.
        for (const std::uint64_t id : taintOrder_)
            if (!std::binary_search(byId.begin(), byId.end(), std::make_pair(id, std::size_t{0}),
                                    [](const auto& a, const auto& b) { return a.first < b.first; }))
                Warn(0, "attempt " + AttemptIdText(id) + " left out whole: its line " + std::to_string(*tainted_.Find(id)) +
                            " could not be read");
        if (warnings_ > kMaxAnswersWarningsPerFile)
            read_->warnings.push_back({path_, 0, std::to_string(warnings_ - kMaxAnswersWarningsPerFile) +
                                                     " more problems in this file are not listed"});
    }

    // Joins the blocks byId[g..e) (one attempt's, in the order read) into the first. A block
    // that tells another finishing time, taker or test, or a question twice, leaves the
    // attempt out.
    void Join(const std::vector<std::pair<std::uint64_t, std::size_t>>& byId, std::size_t g, std::size_t e,
              std::vector<bool>* out) {
        Attempt& first = At(byId[g].second);
        for (std::size_t b = g + 1; b < e; ++b) {
            Attempt& more = At(byId[b].second);
            (*out)[byId[b].second] = true;
            if (more.finished != first.finished || more.taker != first.taker || more.test != first.test) {
                Warn(firstLines_[byId[b].second], "its finishing time, taker or test differs from line " +
                                                      std::to_string(firstLines_[byId[g].second]) +
                                                      " of the same attempt");
                Taint(first.id, firstLines_[byId[b].second]);
            }
            first.marks.insert(first.marks.end(), more.marks.begin(), more.marks.end());
            more.marks = {};
        }
        std::vector<std::int16_t> questions;
        for (const AnswerMark& mark : first.marks) questions.push_back(mark.question);
        std::sort(questions.begin(), questions.end());
        const auto twice = std::adjacent_find(questions.begin(), questions.end());
        if (twice != questions.end()) {
            Warn(0, "attempt " + first.IdText() + " holds question " + std::to_string(*twice) + " twice: left out whole");
            (*out)[byId[g].second] = true;
        }
    }

    const std::string path_;
    AnswersRead* const read_;
    const std::uint32_t file_;  // the file's place in read_->files
    long line_ = 1;          // the line the next byte handled is on
    bool atStart_ = true;    // nothing handled yet
    bool skipping_ = false;  // within a line too long to read
    bool stopped_ = false;   // the reading's bound is reached
    CellSplitter splitter_;

    // The file's attempts, in the order of their first lines: read_->attempts from first_ on.
    const std::size_t first_;
    std::size_t Count() const { return read_->attempts.size() - first_; }
    Attempt& At(std::size_t i) { return read_->attempts[first_ + i]; }
    std::vector<long> firstLines_;  // the first line of each
    std::vector<std::uint64_t> blockIds_;  // and its attempt's id
    std::size_t current_ = static_cast<std::size_t>(-1);  // the block of the line kept last
    std::vector<AnswerMark> blockMarks_;  // its question lines: the first blockCount_
    std::size_t blockCount_ = 0;
    std::uint64_t currentId_ = 0;
    std::string prefix_;  // its first four cells as the file holds them, with the comma after
    // For each question number, 1 + the index of the block that last had it: a question
    // twice in a block is found as its line is read (in two blocks, as they are joined).
    std::vector<std::uint32_t> seenIn_ = std::vector<std::uint32_t>(static_cast<std::size_t>(kHighestQuestion) + 1, 0);
    std::size_t marks_ = 0;

    AttemptPlaces tainted_;                  // attempt -> its first skipped line
    std::vector<std::uint64_t> taintOrder_;  // the same attempts, as their lines came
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

std::string Attempt::IdText() const { return AttemptIdText(id); }

std::size_t AttemptPlaces::Place(std::uint64_t id, std::size_t place, bool* added) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Mixed(id) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.place == 0) {
            slot = {id, place + 1};
            ++used_;
            *added = true;
            return place;
        }
        if (slot.id == id) {
            *added = false;
            return slot.place - 1;
        }
    }
}

std::optional<std::size_t> AttemptPlaces::Find(std::uint64_t id) const {
    if (slots_.empty()) return std::nullopt;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Mixed(id) & mask;; i = (i + 1) & mask) {
        if (slots_[i].place == 0) return std::nullopt;
        if (slots_[i].id == id) return slots_[i].place - 1;
    }
}

void AttemptPlaces::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    used_ = 0;
    bool added;
    for (const Slot& slot : old)
        if (slot.place != 0) Place(slot.id, slot.place - 1, &added);
}

int Attempt::CorrectCount() const {
    return static_cast<int>(std::count_if(marks.begin(), marks.end(), [](const AnswerMark& m) { return m.correct; }));
}

std::optional<AnswerLine> ParseAnswerLine(std::string_view line, std::string* why) {
    CellSplitter cells;
    ParsedLine parsed;
    if (cells.Split(line, why) != SplitResult::Cells || !ParseHead(cells, &parsed, why) ||
        !ParseTail(cells, &parsed, why))
        return std::nullopt;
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
    std::vector<std::string> names;
    if (IoStatus st = RegularFilesIn(folder, EndsWithAnswersCsv, &names); !st) return st;
    for (const std::string& name : names) {
        const std::string path = JoinPath(folder, name);
        if (IoStatus st = ReadAnswersFile(path, read); !st) read->warnings.push_back({path, 0, st.message});
    }
    return IoStatus::Success();
}

}  // namespace quorvel
