// What the bank formats share: reading a bank's lines, fitting questions into a test,
// preparing questions to be written.
#include "bank_common.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "codepage.h"
#include "test_record.h"

namespace quorvel::bank {

namespace {

constexpr std::size_t kCipherOverhead = 3;  // an enciphered value: a marker and its last two bytes again
constexpr std::size_t kChoiceWidth = sizeof(TestRecord::Choice1);
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// ---- Texts -----------------------------------------------------------------------

// A space, a tab, or a no-break space (which word processors put into pasted text).
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\xA0'; }

std::string TrimBlanks(std::string_view s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && IsBlank(s[begin])) ++begin;
    while (end > begin && IsBlank(s[end - 1])) --end;
    return std::string(s.substr(begin, end - begin));
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool StartsWithNoCase(std::string_view s, std::string_view upperPrefix) {
    if (s.size() < upperPrefix.size()) return false;
    for (std::size_t i = 0; i < upperPrefix.size(); ++i) {
        const char c = s[i] >= 'a' && s[i] <= 'z' ? static_cast<char>(s[i] - 'a' + 'A') : s[i];
        if (c != upperPrefix[i]) return false;
    }
    return true;
}

// Bytes no question text holds: control characters (a line feed is a line break and a
// tab is kept) and the five bytes Windows-1252 leaves unassigned.
bool IsUnheldByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && c != '\t' && c != '\n') || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 ||
           b == 0x9D;
}

std::string Number(std::size_t n) { return std::to_string(n); }

// The lines of a text split at its line feeds.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == npos) return lines;
        text.remove_prefix(end + 1);
    }
}

std::string SameChoicesText(std::pair<std::size_t, std::size_t> pair) {
    return "choices " + Number(pair.first + 1) + " and " + Number(pair.second + 1) +
           " are the same, a test cannot tell them apart";
}

// ---- Reading ---------------------------------------------------------------------

namespace {

// A letter and a combining accent after it that make one letter Windows-1252 holds.
struct Composition {
    char32_t base;
    char32_t accent;
    char32_t letter;
};

// grave U+0300, acute U+0301, circumflex U+0302, tilde U+0303, diaeresis U+0308,
// ring U+030A, caron U+030C, cedilla U+0327
constexpr Composition kCompositions[] = {
    {'A', 0x300, 0xC0},  {'E', 0x300, 0xC8},  {'I', 0x300, 0xCC},  {'O', 0x300, 0xD2},  {'U', 0x300, 0xD9},
    {'a', 0x300, 0xE0},  {'e', 0x300, 0xE8},  {'i', 0x300, 0xEC},  {'o', 0x300, 0xF2},  {'u', 0x300, 0xF9},
    {'A', 0x301, 0xC1},  {'E', 0x301, 0xC9},  {'I', 0x301, 0xCD},  {'O', 0x301, 0xD3},  {'U', 0x301, 0xDA},
    {'Y', 0x301, 0xDD},  {'a', 0x301, 0xE1},  {'e', 0x301, 0xE9},  {'i', 0x301, 0xED},  {'o', 0x301, 0xF3},
    {'u', 0x301, 0xFA},  {'y', 0x301, 0xFD},  {'A', 0x302, 0xC2},  {'E', 0x302, 0xCA},  {'I', 0x302, 0xCE},
    {'O', 0x302, 0xD4},  {'U', 0x302, 0xDB},  {'a', 0x302, 0xE2},  {'e', 0x302, 0xEA},  {'i', 0x302, 0xEE},
    {'o', 0x302, 0xF4},  {'u', 0x302, 0xFB},  {'A', 0x303, 0xC3},  {'N', 0x303, 0xD1},  {'O', 0x303, 0xD5},
    {'a', 0x303, 0xE3},  {'n', 0x303, 0xF1},  {'o', 0x303, 0xF5},  {'A', 0x308, 0xC4},  {'E', 0x308, 0xCB},
    {'I', 0x308, 0xCF},  {'O', 0x308, 0xD6},  {'U', 0x308, 0xDC},  {'Y', 0x308, 0x178}, {'a', 0x308, 0xE4},
    {'e', 0x308, 0xEB},  {'i', 0x308, 0xEF},  {'o', 0x308, 0xF6},  {'u', 0x308, 0xFC},  {'y', 0x308, 0xFF},
    {'A', 0x30A, 0xC5},  {'a', 0x30A, 0xE5},  {'S', 0x30C, 0x160}, {'Z', 0x30C, 0x17D}, {'s', 0x30C, 0x161},
    {'z', 0x30C, 0x17E}, {'C', 0x327, 0xC7},  {'c', 0x327, 0xE7},
};

// The character at the start of well-formed UTF-8 and its length in bytes.
char32_t DecodeAt(std::string_view utf8, std::size_t i, std::size_t* length) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    *length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (*length == 1 || i + *length > utf8.size()) {
        *length = 1;
        return b;
    }
    char32_t c = b & (0x7F >> *length);
    for (std::size_t k = 1; k < *length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    return c;
}

std::string EncodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

std::string ComposeAccents(std::string_view utf8) {
    // The combining accents are U+0300..U+033F, whose UTF-8 starts with byte CC.
    if (utf8.find('\xCC') == npos) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    std::size_t lastStart = npos;  // where the last character written to `out` starts
    char32_t last = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 0;
        const char32_t c = DecodeAt(utf8, i, &length);
        const Composition* composed = nullptr;
        if (lastStart != npos && c >= 0x300 && c <= 0x327) {
            for (const Composition& k : kCompositions) {
                if (k.base == last && k.accent == c) composed = &k;
            }
        }
        if (composed) {
            out.resize(lastStart);
            out += EncodeUtf8(composed->letter);
            last = composed->letter;
        } else {
            lastStart = out.size();
            out.append(utf8.substr(i, length));
            last = c;
        }
        i += length;
    }
    return out;
}

// One line of UTF-8 as file text; `replaced` tells whether a character became "?".
std::string ToFileText(std::string_view utf8, bool* replaced) {
    const std::string source = ComposeAccents(utf8);
    std::string text = Utf8ToCp1252(source);
    *replaced = Cp1252ToUtf8(text) != source;
    for (char& c : text) {
        if (IsUnheldByte(c)) {
            c = '?';
            *replaced = true;
        }
    }
    return text;
}

namespace {

// The lines of a bank as file text, each without its line end (LF; CRs before it are
// dropped). Each line where a character became "?" gets a warning.
std::vector<SourceLine> ReadLines(std::string_view utf8, std::vector<BankMessage>* warnings) {
    if (StartsWith(utf8, kByteOrderMark)) utf8.remove_prefix(kByteOrderMark.size());
    std::vector<SourceLine> lines;
    long number = 0;
    while (!utf8.empty()) {
        const std::size_t end = utf8.find('\n');
        std::string_view raw = utf8.substr(0, end);
        utf8.remove_prefix(end == npos ? utf8.size() : end + 1);
        while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        bool replaced = false;
        lines.push_back({++number, ToFileText(raw, &replaced)});
        if (replaced) warnings->push_back({number, "a character a test cannot hold became \"?\""});
    }
    return lines;
}

struct Field {
    const char* name;
    std::size_t choice;  // from 1 for a choice of multiple choice, whose name is "choice <n>"; 0 otherwise
    std::string* text;
    std::size_t width;

    std::string Name() const { return choice == 0 ? std::string(name) : "choice " + Number(choice); }
};

// The fields of the question's kind (at most seven: the question, five choices, the explanation).
std::size_t FieldsOf(QuestionValues* q, Field (&fields)[7]) {
    std::size_t count = 0;
    fields[count++] = {"the question", 0, &q->question, sizeof(TestRecord::Question)};
    if (q->kind == QuestionKind::Typed) fields[count++] = {"the answer", 0, &q->choices[0], kChoiceWidth};
    if (q->kind == QuestionKind::MultipleChoice) {
        for (std::size_t i = 0; i < q->choices.size(); ++i) fields[count++] = {"", i + 1, &q->choices[i], kChoiceWidth};
    }
    fields[count++] = {"the explanation", 0, &q->explanation, sizeof(TestRecord::Explanation)};
    return count;
}

// Fits each text into its field (3 bytes fewer in an encrypted test, for the cipher's
// marker and repeated bytes): a longer text is cut when the options say so, otherwise
// the question is skipped.
bool FitFields(QuestionValues* q, const ImportOptions& options, Item& item) {
    const std::size_t overhead = options.encrypt ? kCipherOverhead : 0;
    const char* const test = options.encrypt ? "an encrypted test" : "a test";
    Field fields[7];
    const std::size_t count = FieldsOf(q, fields);
    for (std::size_t f = 0; f < count; ++f) {
        const Field& field = fields[f];
        const std::size_t limit = field.width - overhead;
        const std::size_t length = field.text->size();
        if (length <= limit) continue;
        if (!options.cut)
            return item.Skip(field.Name() + " is " + Number(length) + " characters, " + test + " holds " +
                             Number(limit));
        std::string_view kept = std::string_view(*field.text).substr(0, limit);
        while (!kept.empty() && (IsBlank(kept.back()) || kept.back() == '\n')) kept.remove_suffix(1);
        *field.text = TrimBlanks(kept);
        item.Note(field.Name() + " was cut from " + Number(length) + " to " + Number(limit) + " characters, the most " +
                  test + " holds");
    }
    return true;
}

}  // namespace

// Takes a read question when a test can hold it.
void Admit(QuestionValues&& q, const ImportOptions& options, Item& item) {
    if (q.question.empty()) {
        item.Skip("the question has no text");
        return;
    }
    if (!FitFields(&q, options, item)) return;
    if (const auto same = SameChoices(q.choices)) {
        item.Skip(SameChoicesText(*same));
        return;
    }
    item.Take(std::move(q));
}

// ---- Writing ---------------------------------------------------------------------

namespace {

// What tidying texts for a bank changed.
struct Tidying {
    bool blanks = false;      // blanks at the ends went
    bool lineEnds = false;    // CR LF or CR became a line feed
    bool characters = false;  // a control character became "?"
    bool emptyLines = false;  // an empty line went
};

// Bytes a text cannot be written with as it stands: CR and the bytes no text holds.
struct TidyTable {
    bool needs[256] = {};
    constexpr TidyTable() {
        for (int b = 0; b < 256; ++b) {
            needs[b] = b == '\r' || (b < 0x20 && b != '\t' && b != '\n') || b == 0x7F || b == 0x81 || b == 0x8D ||
                       b == 0x8F || b == 0x90 || b == 0x9D;
        }
    }
};
constexpr TidyTable kTidy;

bool NeedsTidying(std::string_view text) {
    std::size_t i = 0;
    // Eight bytes at a time; only eight that are not all printable ASCII are looked at
    // one by one.
    for (std::uint64_t word = 0; i + sizeof word <= text.size(); i += sizeof word) {
        std::memcpy(&word, text.data() + i, sizeof word);
        if (AllPrintableAscii(word)) continue;
        for (std::size_t k = i; k < i + sizeof word; ++k) {
            if (kTidy.needs[static_cast<unsigned char>(text[k])]) return true;
        }
    }
    for (; i < text.size(); ++i) {
        if (kTidy.needs[static_cast<unsigned char>(text[i])]) return true;
    }
    return false;
}

std::string_view TrimmedView(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string_view TrimmedNoting(std::string_view text, bool* changed) {
    const std::string_view trimmed = TrimmedView(text);
    if (trimmed.size() != text.size()) *changed = true;
    return trimmed;
}

// A text without CR or the bytes no text holds into `out`: with `eachLine`, no blanks
// at the ends of each line and no empty lines; otherwise no blanks at its ends.
void TidyPlain(std::string_view plain, bool eachLine, Tidying* t, std::string* out) {
    if (!eachLine || plain.find('\n') == npos) {
        const std::string_view trimmed = TrimmedNoting(plain, &t->blanks);
        if (eachLine && trimmed.empty() && !plain.empty()) t->emptyLines = true;
        out->assign(trimmed.data(), trimmed.size());
        return;
    }
    out->clear();
    for (std::string_view rest = plain;;) {
        const std::size_t end = rest.find('\n');
        const std::string_view trimmed = TrimmedNoting(rest.substr(0, end), &t->blanks);
        if (trimmed.empty()) {
            t->emptyLines = true;
        } else {
            if (!out->empty()) *out += '\n';
            out->append(trimmed.data(), trimmed.size());
        }
        if (end == npos) break;
        rest.remove_prefix(end + 1);
    }
}

// The text as a bank can hold it, into `out`: CR LF and CR as line feeds, control
// characters as "?", no blanks at its ends; with `eachLine`, no blanks at the ends of
// each line and no empty lines. A text that needs none of this is copied at once.
void Tidy(std::string_view text, bool eachLine, Tidying* t, std::string* out) {
    if (!NeedsTidying(text)) return TidyPlain(text, eachLine, t, out);
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            t->lineEnds = true;
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            plain += '\n';
        } else if (IsUnheldByte(text[i])) {
            t->characters = true;
            plain += '?';
        } else {
            plain += text[i];
        }
    }
    TidyPlain(plain, eachLine, t, out);
}

void NoteTidying(const Tidying& t, OutItem& item) {
    if (t.blanks) item.Note("blanks at the start or end of its texts were dropped");
    if (t.lineEnds) item.Note("its CR line ends were written as line breaks");
    if (t.characters) item.Note("control characters in its texts were written as \"?\"");
    if (t.emptyLines) item.Note("empty lines in its text were dropped, Aiken reads one as the end of a question");
}

bool SettleTyped(const QuestionValues& q, Outgoing* out, Tidying* t, OutItem& item) {
    const bool marked = q.correct >= 0 && q.correct < static_cast<int>(q.choices.size());
    out->choices.resize(1);
    if (marked) {
        Tidy(q.choices[q.correct], false, t, &out->choices[0]);
    } else {
        out->choices[0].clear();
    }
    if (out->choices[0].empty()) return item.LeaveOut("it has no answer");
    return true;
}

// The filled choices in order; empty ones between them are left out with a note.
bool SettleChoices(const QuestionValues& q, Outgoing* out, Tidying* t, OutItem& item) {
    bool sawEmpty = false;
    bool gaps = false;
    int marked = -1;
    std::size_t count = 0;
    out->choices.resize(q.choices.size());
    for (std::size_t i = 0; i < q.choices.size(); ++i) {
        std::string& choice = out->choices[count];
        Tidy(q.choices[i], false, t, &choice);
        if (choice.empty()) {
            sawEmpty = true;
            continue;
        }
        gaps = gaps || sawEmpty;
        if (static_cast<int>(i) == q.correct) marked = static_cast<int>(count);
        ++count;
    }
    out->choices.resize(count);
    if (marked < 0) return item.LeaveOut("no filled choice is marked right");
    if (out->choices.size() < 2) return item.LeaveOut("it has fewer than two choices");
    if (const auto same = SameChoices(out->choices)) return item.LeaveOut(SameChoicesText(*same));
    if (gaps) item.Note("its empty choices were left out");
    out->correct = marked;
    return true;
}

}  // namespace

void AppendNumber(std::string* out, std::size_t n) {
    char digits[20];
    char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out->append(digits, static_cast<std::size_t>(end - digits));
}

// The question with tidy texts into `out`, or false (with a warning) when it is not whole.
bool Prepare(const QuestionValues& q, bool questionByLines, OutItem& item, Outgoing* out) {
    Tidying t;
    out->kind = q.kind;
    out->correct = 0;
    Tidy(q.question, questionByLines, &t, &out->question);
    Tidy(q.explanation, false, &t, &out->explanation);
    if (out->question.empty()) return item.LeaveOut("it has no text");
    bool settled = true;
    switch (q.kind) {
    case QuestionKind::TrueFalse:
        out->choices.clear();
        settled = q.correct == 0 || q.correct == 1 || item.LeaveOut("neither TRUE nor FALSE is marked right");
        out->correct = q.correct;
        break;
    case QuestionKind::Typed: settled = SettleTyped(q, out, &t, item); break;
    case QuestionKind::MultipleChoice: settled = SettleChoices(q, out, &t, item); break;
    }
    if (!settled) return false;
    NoteTidying(t, item);
    return true;
}

// The question with tidy texts, or nothing (with a warning) when it is not whole.
std::optional<Outgoing> Prepare(const QuestionValues& q, bool questionByLines, OutItem& item) {
    Outgoing out;
    if (!Prepare(q, questionByLines, item, &out)) return std::nullopt;
    return out;
}

namespace {

bool IsAscii(std::string_view text) {
    std::size_t i = 0;
    std::uint64_t any = 0;
    for (std::uint64_t word = 0; i + sizeof word <= text.size(); i += sizeof word) {
        std::memcpy(&word, text.data() + i, sizeof word);
        any |= word;
    }
    for (; i < text.size(); ++i) any |= static_cast<unsigned char>(text[i]);
    return (any & 0x8080808080808080ull) == 0;
}

}  // namespace

std::string Export(const std::vector<QuestionValues>& questions, bool questionByLines, Writer write,
                   std::vector<BankMessage>* warnings, std::size_t* written) {
    // Room for the whole file at once: the texts, a quarter more for characters that
    // take two or three bytes in UTF-8, and what a format writes around them. Pages that
    // are never written cost nothing.
    std::size_t room = 0;
    for (const QuestionValues& q : questions) {
        room += q.question.size() + q.explanation.size() + 64;
        for (const std::string& choice : q.choices) room += choice.size() + 16;
    }
    std::string file;
    file.reserve(room + room / 4);
    if (written) *written = 0;
    Outgoing out;
    std::string text;  // a question's file text that is not all ASCII
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const std::int16_t number = questions[i].number;
        OutItem item(number > 0 ? static_cast<std::size_t>(number) : i + 1, warnings);
        if (!Prepare(questions[i], questionByLines, item, &out)) continue;
        // Written as file text straight into the file, which is UTF-8 as it stands
        // where it is ASCII; otherwise it is converted.
        const std::size_t mark = file.size();
        if (!file.empty()) file += '\n';
        if (!write(out, item, &file)) {
            file.resize(mark);
            continue;
        }
        const std::string_view added = std::string_view(file).substr(mark);
        if (!IsAscii(added)) {
            text.assign(added.data(), added.size());
            file.resize(mark);
            AppendCp1252AsUtf8(&file, text);
        }
        item.Written();
        if (written) ++*written;
    }
    return file;
}

namespace {

// A bank as UTF-8. Editors that save in the system's old code page write Windows-1252,
// which is read as such with one warning; UTF-16 is refused.
std::optional<std::string> BankAsUtf8(std::string_view bytes, ImportResult* result) {
    if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) {
        result->errors.push_back({0, "the bank is UTF-16 text: save it as UTF-8"});
        return std::nullopt;
    }
    if (IsUtf8(bytes)) return std::string(bytes);
    result->warnings.push_back({0, "the bank is not UTF-8: read as Windows-1252 (Western European) text"});
    return Cp1252ToUtf8(std::string(bytes));
}

// A bank far longer than any test's questions take is refused whole, before its lines
// are read; the messages of a bank are kept to the first kMaxMessages of each sort.
constexpr std::size_t kMaxBankLines = 1000000;
constexpr std::size_t kMaxMessages = 1000;

bool RefuseHugeBank(std::string_view utf8, ImportResult* result) {
    if (static_cast<std::size_t>(std::count(utf8.begin(), utf8.end(), '\n')) < kMaxBankLines) return false;
    result->errors.push_back({0, "the bank has more than " + Number(kMaxBankLines) +
                                     " lines, more than any test takes: split it into smaller banks"});
    return true;
}

void CapMessages(std::vector<BankMessage>* messages, const char* sort) {
    if (messages->size() <= kMaxMessages) return;
    const std::size_t more = messages->size() - kMaxMessages;
    messages->resize(kMaxMessages);
    messages->push_back({0, "... and " + Number(more) + " more " + sort});
}

}  // namespace

ImportResult Capped(ImportResult result) {
    // Lines are read before their questions, so a line's warning can follow a later
    // question's: each sort goes in line order, those tied to no line first.
    for (std::vector<BankMessage>* messages : {&result.warnings, &result.errors}) {
        std::stable_sort(messages->begin(), messages->end(),
                         [](const BankMessage& a, const BankMessage& b) { return a.line < b.line; });
    }
    CapMessages(&result.warnings, "warnings");
    CapMessages(&result.errors, "errors");
    return result;
}

// The lines of a bank as file text, or nothing (with the error) for a bank refused whole.
std::optional<std::vector<SourceLine>> BankLines(std::string_view bytes, ImportResult* result) {
    if (RefuseHugeBank(bytes, result)) return std::nullopt;
    const std::optional<std::string> utf8 = BankAsUtf8(bytes, result);
    if (!utf8) return std::nullopt;
    return ReadLines(*utf8, &result->warnings);
}

}  // namespace quorvel::bank
