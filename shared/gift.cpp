// Question banks in GIFT: reading and writing.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bank_common.h"
#include "interchange.h"
#include "test_record.h"

namespace quorvel {

using namespace bank;

namespace {

// ---- GIFT: reading ---------------------------------------------------------------

constexpr std::string_view kGiftSpecials = "~=#{}:";
constexpr std::string_view kMissingWord = "_____";
constexpr std::array<std::string_view, 4> kFormatTags = {"[HTML]", "[MOODLE]", "[PLAIN]", "[MARKDOWN]"};

// The first place from `from` on, outside escapes ("\" and the byte after it), where
// `at(i)` holds.
template <class Test>
std::size_t FindUnescapedWhere(std::string_view s, std::size_t from, Test at) {
    for (std::size_t i = from; i < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
        } else if (at(i)) {
            return i;
        }
    }
    return npos;
}

std::size_t FindUnescaped(std::string_view s, std::string_view what, std::size_t from = 0) {
    return FindUnescapedWhere(s, from, [&](std::size_t i) { return s.compare(i, what.size(), what) == 0; });
}

std::size_t FindUnescapedAny(std::string_view s, std::string_view chars, std::size_t from) {
    return FindUnescapedWhere(s, from, [&](std::size_t i) { return chars.find(s[i]) != npos; });
}

// The text of GIFT source: "\~" "\=" "\#" "\{" "\}" "\:" "\\" give the character,
// "\n" a line break; any other backslash stays. Blanks at the ends go.
std::string DecodeGift(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\\' && i + 1 < raw.size()) {
            const char next = raw[i + 1];
            if (next == 'n' || next == '\\' || kGiftSpecials.find(next) != npos) {
                out += next == 'n' ? '\n' : next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return TrimBlanks(out);
}

// The length of the weight GIFT allows at the start of an answer ("%50%", "%-33.3%"),
// 0 when it has none.
std::size_t WeightLength(std::string_view text) {
    if (text.empty() || text[0] != '%') return 0;
    std::size_t i = 1;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t digits = i;
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) ++i;
    return i > digits && i < text.size() && text[i] == '%' ? i + 1 : 0;
}

bool StartsWithWeight(std::string_view text) { return WeightLength(text) > 0; }

// "%100%" (or "%100.0%"): full credit, which is what "=" alone gives.
bool IsFullWeight(std::string_view weight) {
    if (weight.size() < 5 || weight.substr(0, 4) != "%100") return false;
    std::string_view rest = weight.substr(4, weight.size() - 5);
    if (rest.empty()) return true;
    return rest[0] == '.' && rest.find_first_not_of('0', 1) == npos;
}

bool StartsWithFormatTag(std::string_view text) {
    if (text.empty() || text[0] != '[') return false;
    for (std::string_view tag : kFormatTags) {
        if (StartsWithNoCase(text, tag)) return true;
    }
    return false;
}

// A text of the question (its text, an answer, the explanation) without the format tag
// it may start with; `name` names it in the note on HTML.
std::string GiftText(std::string_view raw, const std::string& name, Item& item) {
    std::string text = TrimBlanks(raw);
    for (std::string_view tag : kFormatTags) {
        if (!StartsWithNoCase(text, tag)) continue;
        if (tag == "[HTML]") item.Note(name + " is HTML, its tags are kept as text");
        text.erase(0, tag.size());
        break;
    }
    return DecodeGift(text);
}

struct GiftAnswer {
    char mark;              // '=' right, '~' wrong
    std::string_view text;  // source, escapes not yet read
    bool feedback;          // "#text" followed the answer
};

// The answers of a list that starts with "=" or "~".
std::vector<GiftAnswer> SplitAnswers(std::string_view list) {
    std::vector<GiftAnswer> answers;
    for (std::size_t start = 0; start != npos;) {
        const std::size_t next = FindUnescapedAny(list, "=~", start + 1);
        const std::string_view body = list.substr(start + 1, next == npos ? npos : next - start - 1);
        const std::size_t hash = FindUnescaped(body, "#");
        const bool feedback = hash != npos && !TrimBlanks(body.substr(hash + 1)).empty();
        answers.push_back({list[start], body.substr(0, hash), feedback});
        start = next;
    }
    return answers;
}

constexpr std::string_view kFeedbackDropped =
    "the feedback on single answers was dropped, a test holds one explanation per question";

// {T}, {F}, {TRUE}, {FALSE}, with feedback or not. False when the answers are not these.
bool ReadTrueFalse(std::string_view answers, QuestionValues* q, Item& item) {
    const std::size_t hash = FindUnescaped(answers, "#");
    const std::string word = ToUpperAscii(TrimBlanks(answers.substr(0, hash)));
    if (word != "T" && word != "TRUE" && word != "F" && word != "FALSE") return false;
    q->kind = QuestionKind::TrueFalse;
    q->choices = {"TRUE", "FALSE", "", "", ""};
    q->correct = word[0] == 'T' ? 0 : 1;
    if (hash != npos && !TrimBlanks(answers.substr(hash + 1)).empty()) item.Note(std::string(kFeedbackDropped));
    return true;
}

// A typed question ({=answer}) or multiple choice (one "=", one to four "~").
// An answer marked right with full credit ("=%100%") is read as marked with "=" alone.
bool ReadChoices(std::string_view list, QuestionValues* q, Item& item) {
    std::vector<GiftAnswer> answers = SplitAnswers(list);
    std::size_t rights = 0;
    bool matching = false;
    bool weights = false;
    bool feedback = false;
    for (GiftAnswer& a : answers) {
        const std::size_t start = a.text.find_first_not_of(" \t\xA0");
        bool fullCredit = false;
        if (start != npos && a.mark == '=') {
            const std::size_t weight = WeightLength(a.text.substr(start));
            fullCredit = weight > 0 && IsFullWeight(a.text.substr(start, weight));
            if (fullCredit) a.text.remove_prefix(start + weight);
        }
        const std::string text = TrimBlanks(a.text);
        rights += a.mark == '=';
        matching = matching || (a.mark == '=' && text.find("->") != npos);
        weights = weights || (!fullCredit && StartsWithWeight(text));
        feedback = feedback || a.feedback;
    }
    const std::size_t count = answers.size();
    const std::size_t wrongs = count - rights;
    if (matching && wrongs == 0) return item.Skip("matching questions cannot be held by a test");
    if (weights) return item.Skip("answers with weights (such as %50%) cannot be held by a test");
    if (wrongs == 0 && rights > 1)
        return item.Skip("a typed question in a test accepts one answer, this one has " + Number(rights));
    if (rights == 0) return item.Skip("no answer is marked right with \"=\"");
    if (rights > 1) return item.Skip("a test marks one answer right, this question has " + Number(rights));
    if (count > q->choices.size())
        return item.Skip("a test holds at most five choices, this question has " + Number(count));
    q->kind = wrongs == 0 ? QuestionKind::Typed : QuestionKind::MultipleChoice;
    for (std::size_t i = 0; i < count; ++i) {
        q->choices[i] = GiftText(answers[i].text, count == 1 ? "the answer" : "choice " + Number(i + 1), item);
        if (q->choices[i].empty())
            return item.Fault(count == 1 ? "the answer is empty" : "choice " + Number(i + 1) + " is empty");
        if (answers[i].mark == '=') q->correct = static_cast<int>(i);
    }
    if (feedback) item.Note(std::string(kFeedbackDropped));
    return true;
}

// The answers of "{...}", before any "####" explanation.
bool ReadGiftAnswers(std::string_view answers, QuestionValues* q, Item& item) {
    const std::string list = TrimBlanks(answers);
    if (list.empty()) return item.Skip("essay questions (no answers) cannot be held by a test");
    if (list[0] == '#') return item.Skip("numerical questions cannot be held by a test");
    if (ReadTrueFalse(list, q, item)) return true;
    if (list[0] != '=' && list[0] != '~') return item.Fault("the answers must start with \"=\" or \"~\"");
    if (FindUnescaped(list, "~=") != npos)
        return item.Fault(
            "\"~=\" marks no answer: write \"=\" before the right answer and \"~\" before each wrong one");
    return ReadChoices(list, q, item);
}

// The inside of "{...}": the answers and "####" the explanation.
bool ReadGiftBlock(std::string_view block, QuestionValues* q, Item& item) {
    const std::size_t general = FindUnescaped(block, "####");
    if (!ReadGiftAnswers(block.substr(0, general), q, item)) return false;
    if (general != npos) q->explanation = GiftText(block.substr(general + 4), "the explanation", item);
    return true;
}

// One question: its source lines joined by single spaces.
void ReadGiftQuestion(std::string_view source, const ImportOptions& options, Item& item) {
    std::string_view rest = source;
    if (StartsWith(rest, "::")) {  // a title, which a test has no place for
        const std::size_t end = FindUnescaped(rest, "::", 2);
        if (end == npos) {
            item.Fault("the title has no closing \"::\"");
            return;
        }
        rest.remove_prefix(end + 2);
    }
    const std::size_t open = FindUnescaped(rest, "{");
    if (FindUnescaped(rest.substr(0, open), "}") != npos) {
        item.Fault("a \"}\" comes before the answers' \"{\" (write \\} for the character)");
        return;
    }
    if (open == npos) {
        item.Skip("a description without answers cannot be held by a test");
        return;
    }
    const std::size_t close = FindUnescaped(rest, "}", open + 1);
    if (close == npos) {
        item.Fault("the answers' \"{\" is never closed by \"}\"");
        return;
    }
    const std::string_view block = rest.substr(open + 1, close - open - 1);
    if (FindUnescaped(block, "{") != npos) {
        item.Fault("a \"{\" inside the answers (write \\{ for the character)");
        return;
    }
    const std::string_view after = rest.substr(close + 1);
    if (FindUnescapedAny(after, "{}", 0) != npos) {
        item.Fault("a \"{\" or \"}\" after the answers (write \\{ or \\} for the character)");
        return;
    }
    QuestionValues q;
    if (TrimBlanks(after).empty()) {
        q.question = GiftText(rest.substr(0, open), "the question text", item);
    } else {  // a missing-word question: the answers' place in the text shown as a blank to fill
        q.question = GiftText(std::string(rest.substr(0, open)) + std::string(kMissingWord) + std::string(after),
                              "the question text", item);
        item.Note("the answers stand inside the text (a missing-word question): their place is shown as \"" +
                  std::string(kMissingWord) + "\"");
    }
    if (ReadGiftBlock(block, &q, item)) Admit(std::move(q), options, item);
}

bool IsGiftIgnoredLine(std::string_view trimmed) {
    return StartsWith(trimmed, "//") || StartsWith(trimmed, "$CATEGORY:");
}

// ---- GIFT: writing ---------------------------------------------------------------

// The bytes GIFT writes after a backslash (a line feed as "\n").
struct GiftEscapes {
    bool escaped[256] = {};
    constexpr GiftEscapes() {
        for (char c : {'~', '=', '#', '{', '}', ':', '\\', '\n'}) escaped[static_cast<unsigned char>(c)] = true;
    }
};
constexpr GiftEscapes kGiftEscapes;

// Where the first byte GIFT escapes stands in `text` from `i` on; the end of `text`
// when none does. Sixteen bytes are looked at at once where the processor allows.
std::size_t NextGiftEscape(std::string_view text, std::size_t i) {
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n'), tilde = _mm_set1_epi8('~'), equals = _mm_set1_epi8('='),
                  hash = _mm_set1_epi8('#'), open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}'),
                  colon = _mm_set1_epi8(':'), backslash = _mm_set1_epi8('\\');
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, tilde)),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes, equals), _mm_cmpeq_epi8(bytes, hash))),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, close)),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes, colon), _mm_cmpeq_epi8(bytes, backslash))));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    for (; i < text.size(); ++i) {
        if (kGiftEscapes.escaped[static_cast<unsigned char>(text[i])]) return i;
    }
    return text.size();
}

// The text escaped, appended to `out` in one pass: runs of plain bytes are copied at once.
void AppendEscapedGift(std::string* out, std::string_view text) {
    std::size_t run = 0;
    for (std::size_t i = NextGiftEscape(text, 0); i < text.size(); i = NextGiftEscape(text, i + 1)) {
        out->append(text.data() + run, i - run);
        *out += '\\';
        *out += text[i] == '\n' ? 'n' : text[i];
        run = i + 1;
    }
    out->append(text.data() + run, text.size() - run);
}

// A text escaped, after "[plain]" when it starts like a format tag (its own "[...]" is no tag).
void AppendGiftText(std::string* out, std::string_view text) {
    if (StartsWithFormatTag(text)) *out += "[plain]";
    AppendEscapedGift(out, text);
}

// Answers GIFT would read as something else.
bool GiftHolds(const Outgoing& q, OutItem& item) {
    if (q.kind == QuestionKind::Typed && q.choices[0].find("->") != npos)
        return item.LeaveOut("its answer holds \"->\", which GIFT reads as a matching question");
    return true;
}

// The right answer: after full credit ("%100%") when it starts like a weight itself.
void AppendGiftRight(std::string* out, std::string_view text) {
    *out += StartsWithWeight(text) ? "=%100%" : "=";
    AppendGiftText(out, text);
}

// A wrong answer: after "[plain]" when it starts like a weight, which is then no weight.
void AppendGiftWrong(std::string* out, std::string_view text) {
    if (StartsWithWeight(text)) {
        *out += "~[plain]";
        AppendEscapedGift(out, text);
    } else {
        *out += '~';
        AppendGiftText(out, text);
    }
}

void AppendGiftExplanation(std::string* out, const Outgoing& q) {
    if (q.explanation.empty()) return;
    *out += "####";
    AppendGiftText(out, q.explanation);
}

// "::Q3:: text {\n=right\n~wrong\n####explanation\n}", "::Q4:: text {TRUE####explanation}".
bool WriteGift(Outgoing& q, OutItem& item, std::string* out) {
    if (!GiftHolds(q, item)) return false;
    *out += "::Q";
    AppendNumber(out, item.number());
    *out += ":: ";
    AppendGiftText(out, q.question);
    *out += " {";
    switch (q.kind) {
    case QuestionKind::TrueFalse:
        *out += q.correct == 0 ? "TRUE" : "FALSE";
        AppendGiftExplanation(out, q);
        *out += "}\n";
        return true;
    case QuestionKind::Typed:
        AppendGiftRight(out, q.choices[0]);
        AppendGiftExplanation(out, q);
        *out += "}\n";
        return true;
    case QuestionKind::MultipleChoice: break;
    }
    *out += '\n';
    for (std::size_t i = 0; i < q.choices.size(); ++i) {
        if (static_cast<int>(i) == q.correct) {
            AppendGiftRight(out, q.choices[i]);
        } else {
            AppendGiftWrong(out, q.choices[i]);
        }
        *out += '\n';
    }
    if (!q.explanation.empty()) {
        AppendGiftExplanation(out, q);
        *out += '\n';
    }
    *out += "}\n";
    return true;
}

}  // namespace

ImportResult ImportGift(std::string_view bytes, const ImportOptions& options) {
    ImportResult result;
    const std::optional<std::vector<SourceLine>> lines = BankLines(bytes, &result);
    if (!lines) return result;
    std::string source;  // the question's lines joined by single spaces
    long start = 0;
    const auto endQuestion = [&] {
        if (start == 0) return;
        Item item(start, &result);
        ReadGiftQuestion(source, options, item);
        source.clear();
        start = 0;
    };
    for (const SourceLine& line : *lines) {
        const std::string trimmed = TrimBlanks(line.text);
        if (trimmed.empty()) {
            endQuestion();
        } else if (!IsGiftIgnoredLine(trimmed)) {
            if (start == 0) start = line.number;
            if (!source.empty()) source += ' ';
            source += trimmed;
        }
    }
    endQuestion();
    return Capped(std::move(result));
}

std::string ExportGift(const std::vector<QuestionValues>& questions, std::vector<BankMessage>* warnings,
                       std::size_t* written) {
    return Export(questions, false, WriteGift, warnings, written);
}

}  // namespace quorvel
