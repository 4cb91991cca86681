// Question banks in GIFT and Aiken.
#include "interchange.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "codepage.h"
#include "test_record.h"

namespace quorvel {

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::size_t kCipherOverhead = 3;  // an enciphered value: a marker and its last two bytes again
constexpr std::size_t kChoiceWidth = sizeof(TestRecord::Choice1);
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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
    return ToUpperAscii(s.substr(0, upperPrefix.size())) == upperPrefix;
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

std::string SameChoicesText(std::pair<std::size_t, std::size_t> pair) {
    return "choices " + Number(pair.first + 1) + " and " + Number(pair.second + 1) +
           " are the same, a test cannot tell them apart";
}

// ---- Reading ---------------------------------------------------------------------

struct SourceLine {
    long number = 0;
    std::string text;  // file text, without its line end
};

// One line of UTF-8 as file text; `replaced` tells whether a character became "?".
std::string ToFileText(std::string_view utf8, bool* replaced) {
    const std::string source(utf8);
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
    void Take(QuestionValues question) {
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

struct Field {
    std::string name;
    std::string* text;
    std::size_t width;
};

std::vector<Field> FieldsOf(QuestionValues* q) {
    std::vector<Field> fields{{"the question", &q->question, sizeof(TestRecord::Question)}};
    if (q->kind == QuestionKind::Typed) fields.push_back({"the answer", &q->choices[0], kChoiceWidth});
    if (q->kind == QuestionKind::MultipleChoice) {
        for (std::size_t i = 0; i < q->choices.size(); ++i)
            fields.push_back({"choice " + Number(i + 1), &q->choices[i], kChoiceWidth});
    }
    fields.push_back({"the explanation", &q->explanation, sizeof(TestRecord::Explanation)});
    return fields;
}

// Fits each text into its field (3 bytes fewer in an encrypted test, for the cipher's
// marker and repeated bytes): a longer text is cut when the options say so, otherwise
// the question is skipped.
bool FitFields(QuestionValues* q, const ImportOptions& options, Item& item) {
    const std::size_t overhead = options.encrypt ? kCipherOverhead : 0;
    const std::string test = options.encrypt ? "an encrypted test" : "a test";
    for (Field& field : FieldsOf(q)) {
        const std::size_t limit = field.width - overhead;
        const std::size_t length = field.text->size();
        if (length <= limit) continue;
        if (!options.cut)
            return item.Skip(field.name + " is " + Number(length) + " characters, " + test + " holds " + Number(limit));
        std::string_view kept = std::string_view(*field.text).substr(0, limit);
        while (!kept.empty() && (IsBlank(kept.back()) || kept.back() == '\n')) kept.remove_suffix(1);
        *field.text = TrimBlanks(kept);
        item.Note(field.name + " was cut from " + Number(length) + " to " + Number(limit) + " characters, the most " +
                  test + " holds");
    }
    return true;
}

// Takes a read question when a test can hold it.
void Admit(QuestionValues q, const ImportOptions& options, Item& item) {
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

// ---- GIFT: reading ---------------------------------------------------------------

constexpr std::string_view kGiftSpecials = "~=#{}:";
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

// "%50%", "%-33.3%": the weight GIFT allows at the start of an answer.
bool StartsWithWeight(std::string_view text) {
    if (text.empty() || text[0] != '%') return false;
    std::size_t i = 1;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t digits = i;
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) ++i;
    return i > digits && i < text.size() && text[i] == '%';
}

bool StartsWithFormatTag(std::string_view text) {
    for (std::string_view tag : kFormatTags) {
        if (StartsWithNoCase(text, tag)) return true;
    }
    return false;
}

// The question text before the answers, without its format tag.
std::string GiftQuestionText(std::string_view raw, Item& item) {
    std::string text = TrimBlanks(raw);
    for (std::string_view tag : kFormatTags) {
        if (!StartsWithNoCase(text, tag)) continue;
        if (tag == "[HTML]") item.Note("the question text is HTML, its tags are kept as text");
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
bool ReadChoices(std::string_view list, QuestionValues* q, Item& item) {
    const std::vector<GiftAnswer> answers = SplitAnswers(list);
    std::size_t rights = 0;
    bool matching = false;
    bool weights = false;
    bool feedback = false;
    for (const GiftAnswer& a : answers) {
        const std::string text = TrimBlanks(a.text);
        rights += a.mark == '=';
        matching = matching || (a.mark == '=' && text.find("->") != npos);
        weights = weights || StartsWithWeight(text);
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
        q->choices[i] = DecodeGift(answers[i].text);
        if (q->choices[i].empty())
            return item.Fault(count == 1 ? "the answer is empty" : "choice " + Number(i + 1) + " is empty");
        if (answers[i].mark == '=') q->correct = static_cast<int>(i);
    }
    if (feedback) item.Note(std::string(kFeedbackDropped));
    return true;
}

// The inside of "{...}": the answers and "####" the explanation.
bool ReadGiftBlock(std::string_view block, QuestionValues* q, Item& item) {
    std::string_view answers = block;
    const std::size_t general = FindUnescaped(block, "####");
    if (general != npos) {
        q->explanation = DecodeGift(block.substr(general + 4));
        answers = block.substr(0, general);
    }
    const std::string list = TrimBlanks(answers);
    if (list.empty()) return item.Skip("essay questions (no answers) cannot be held by a test");
    if (list[0] == '#') return item.Skip("numerical questions cannot be held by a test");
    if (ReadTrueFalse(list, q, item)) return true;
    if (list[0] != '=' && list[0] != '~') return item.Fault("the answers must start with \"=\" or \"~\"");
    return ReadChoices(list, q, item);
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
    if (!TrimBlanks(rest.substr(close + 1)).empty()) {
        item.Skip("text after the answers (a missing-word question) cannot be held by a test");
        return;
    }
    QuestionValues q;
    q.question = GiftQuestionText(rest.substr(0, open), item);
    if (ReadGiftBlock(block, &q, item)) Admit(std::move(q), options, item);
}

bool IsGiftIgnoredLine(std::string_view trimmed) {
    return StartsWith(trimmed, "//") || StartsWith(trimmed, "$CATEGORY:");
}

// ---- Aiken: reading --------------------------------------------------------------

// The letter of a choice line ("A) text", "B. text"), or 0.
char ChoiceLetter(std::string_view line) {
    if (line.size() < 2 || line[0] < 'A' || line[0] > 'Z' || (line[1] != ')' && line[1] != '.')) return 0;
    return line.size() == 2 || IsBlank(line[2]) ? line[0] : 0;
}

// "ANSWER: B" (any case, blanks before the colon): true, with what follows the colon.
bool IsAnswerLine(std::string_view line, std::string_view* rest = nullptr) {
    constexpr std::string_view kWord = "ANSWER";
    if (!StartsWithNoCase(line, kWord)) return false;
    std::size_t i = kWord.size();
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size() || line[i] != ':') return false;
    if (rest) *rest = line.substr(i + 1);
    return true;
}

// Reads Aiken line by line: text lines, choices A.. in order, then the ANSWER line,
// which ends the question (blank lines between questions are optional after it).
class AikenReader {
public:
    AikenReader(const ImportOptions& options, ImportResult* result) : options_(options), result_(result) {}

    void Read(const SourceLine& source) {
        const std::string line = TrimBlanks(source.text);
        if (line.empty()) {
            lastWasChoice_ = false;
            return EndWithoutAnswer();
        }
        std::string_view rest;
        const bool answer = IsAnswerLine(line, &rest);
        const char letter = answer ? 0 : ChoiceLetter(line);
        const bool afterChoice = lastWasChoice_;
        lastWasChoice_ = letter != 0;
        if (faulty_) {  // passed over up to its ANSWER line, a blank line, or a new question
            if (answer) Reset();
            if (answer || letter != 0 || !afterChoice) return;
            Reset();  // text after choices: the next question starts without a blank line
        }
        if (answer) return Answer(source.number, rest);
        if (letter == 'A' || (letter != 0 && !choices_.empty())) return Choice(source.number, letter, line);
        if (!choices_.empty()) EndWithoutAnswer();  // the next question starts without a blank line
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
        if (count == 5 && letter == 'F') return Fault(number, "more than five choices, a test holds at most five");
        const char expected = static_cast<char>('A' + count);
        if (letter != expected)
            return Fault(number, "choice " + name + " is out of order, " + std::string(1, expected) + " was expected");
        std::string text = TrimBlanks(line.substr(2));
        if (text.empty()) return Fault(number, "choice " + name + " is empty");
        choices_.push_back(std::move(text));
    }
    void Answer(long number, std::string_view rest) {
        std::string letter = ToUpperAscii(TrimBlanks(rest));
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
            Admit(Question(letter[0] - 'A'), options_, item);
        }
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
    bool lastWasChoice_ = false;
    long start_ = 0;  // the line the question under way starts on; 0 = none
    std::string text_;
    std::vector<std::string> choices_;
    bool faulty_ = false;  // its fault is reported, its lines are passed over
};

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
    // A warning given only if the question is written.
    void Note(std::string text) { notes_.push_back(std::move(text)); }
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

// What tidying texts for a bank changed.
struct Tidying {
    bool blanks = false;      // blanks at the ends went
    bool lineEnds = false;    // CR LF or CR became a line feed
    bool characters = false;  // a control character became "?"
    bool emptyLines = false;  // an empty line went
};

std::string TrimmedNoting(std::string_view text, bool* changed) {
    std::string trimmed = TrimBlanks(text);
    if (trimmed.size() != text.size()) *changed = true;
    return trimmed;
}

// The text as a bank can hold it: CR LF and CR as line feeds, control characters as
// "?", no blanks at its ends; with `eachLine`, no blanks at the ends of each line and no
// empty lines.
std::string Tidy(std::string_view text, bool eachLine, Tidying* t) {
    std::string plain;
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
    if (!eachLine) return TrimmedNoting(plain, &t->blanks);
    std::string out;
    for (std::string_view line : SplitLines(plain)) {
        const std::string trimmed = TrimmedNoting(line, &t->blanks);
        if (trimmed.empty()) {
            t->emptyLines = t->emptyLines || !plain.empty();
            continue;
        }
        if (!out.empty()) out += '\n';
        out += trimmed;
    }
    return out;
}

void NoteTidying(const Tidying& t, OutItem& item) {
    if (t.blanks) item.Note("blanks at the start or end of its texts were dropped");
    if (t.lineEnds) item.Note("its CR line ends were written as line breaks");
    if (t.characters) item.Note("control characters in its texts were written as \"?\"");
    if (t.emptyLines) item.Note("empty lines in its text were dropped, Aiken reads one as the end of a question");
}

bool SettleTyped(const QuestionValues& q, Outgoing* out, Tidying* t, OutItem& item) {
    const bool marked = q.correct >= 0 && q.correct < static_cast<int>(q.choices.size());
    const std::string answer = marked ? Tidy(q.choices[q.correct], false, t) : std::string();
    if (answer.empty()) return item.LeaveOut("it has no answer");
    out->choices = {answer};
    return true;
}

// The filled choices in order; empty ones between them are left out with a note.
bool SettleChoices(const QuestionValues& q, Outgoing* out, Tidying* t, OutItem& item) {
    bool sawEmpty = false;
    bool gaps = false;
    int marked = -1;
    for (std::size_t i = 0; i < q.choices.size(); ++i) {
        std::string choice = Tidy(q.choices[i], false, t);
        if (choice.empty()) {
            sawEmpty = true;
            continue;
        }
        gaps = gaps || sawEmpty;
        if (static_cast<int>(i) == q.correct) marked = static_cast<int>(out->choices.size());
        out->choices.push_back(std::move(choice));
    }
    if (marked < 0) return item.LeaveOut("no filled choice is marked right");
    if (out->choices.size() < 2) return item.LeaveOut("it has fewer than two choices");
    if (const auto same = SameChoices(out->choices)) return item.LeaveOut(SameChoicesText(*same));
    if (gaps) item.Note("its empty choices were left out");
    out->correct = marked;
    return true;
}

// The question with tidy texts, or nothing (with a warning) when it is not whole.
std::optional<Outgoing> Prepare(const QuestionValues& q, bool questionByLines, OutItem& item) {
    Tidying t;
    Outgoing out;
    out.kind = q.kind;
    out.question = Tidy(q.question, questionByLines, &t);
    out.explanation = Tidy(q.explanation, false, &t);
    if (out.question.empty()) {
        item.LeaveOut("it has no text");
        return std::nullopt;
    }
    bool settled = true;
    switch (q.kind) {
    case QuestionKind::TrueFalse:
        settled = q.correct == 0 || q.correct == 1 || item.LeaveOut("neither TRUE nor FALSE is marked right");
        out.correct = q.correct;
        break;
    case QuestionKind::Typed: settled = SettleTyped(q, &out, &t, item); break;
    case QuestionKind::MultipleChoice: settled = SettleChoices(q, &out, &t, item); break;
    }
    if (!settled) return std::nullopt;
    NoteTidying(t, item);
    return out;
}

// Writes each question the format holds, a blank line between them. A writer returns
// nothing for a question it leaves out.
using Writer = std::optional<std::string> (*)(Outgoing& question, OutItem& item);

std::string Export(const std::vector<QuestionValues>& questions, bool questionByLines, Writer write,
                   std::vector<BankMessage>* warnings, std::size_t* written) {
    std::string file;
    if (written) *written = 0;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const std::int16_t number = questions[i].number;
        OutItem item(number > 0 ? static_cast<std::size_t>(number) : i + 1, warnings);
        std::optional<Outgoing> out = Prepare(questions[i], questionByLines, item);
        if (!out) continue;
        const std::optional<std::string> text = write(*out, item);
        if (!text) continue;
        if (!file.empty()) file += '\n';
        file += *text;
        item.Written();
        if (written) ++*written;
    }
    return Cp1252ToUtf8(file);
}

// ---- GIFT: writing ---------------------------------------------------------------

std::string EscapeGift(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '\\' || kGiftSpecials.find(c) != npos) out += '\\';
        out += c;
    }
    return out;
}

// Answers GIFT would read as something else.
bool GiftHolds(const Outgoing& q, OutItem& item) {
    if (q.kind == QuestionKind::Typed && q.choices[0].find("->") != npos)
        return item.LeaveOut("its answer holds \"->\", which GIFT reads as a matching question");
    for (std::size_t i = 0; i < q.choices.size(); ++i) {
        if (StartsWithWeight(q.choices[i]))
            return item.LeaveOut("choice " + Number(i + 1) + " starts like a weight (%50%), which GIFT reads as one");
    }
    return true;
}

// "::Q3:: text {\n=right\n~wrong\n####explanation\n}", "::Q4:: text {TRUE####explanation}".
std::optional<std::string> WriteGift(Outgoing& q, OutItem& item) {
    if (!GiftHolds(q, item)) return std::nullopt;
    std::string text = "::Q" + Number(item.number()) + ":: ";
    if (StartsWithFormatTag(q.question)) text += "[plain]";  // the text's own "[...]" is no tag
    text += EscapeGift(q.question) + " {";
    const std::string explanation = q.explanation.empty() ? "" : "####" + EscapeGift(q.explanation);
    switch (q.kind) {
    case QuestionKind::TrueFalse: return text + (q.correct == 0 ? "TRUE" : "FALSE") + explanation + "}\n";
    case QuestionKind::Typed: return text + "=" + EscapeGift(q.choices[0]) + explanation + "}\n";
    case QuestionKind::MultipleChoice: break;
    }
    text += '\n';
    for (std::size_t i = 0; i < q.choices.size(); ++i)
        text += (static_cast<int>(i) == q.correct ? "=" : "~") + EscapeGift(q.choices[i]) + "\n";
    if (!explanation.empty()) text += explanation + "\n";
    return text + "}\n";
}

// ---- Aiken: writing --------------------------------------------------------------

// Aiken holds multiple choice only, without explanations, each choice on one line.
bool AikenHolds(Outgoing* q, OutItem& item) {
    if (q->kind == QuestionKind::Typed) return item.LeaveOut("Aiken cannot hold typed questions");
    for (std::string_view line : SplitLines(q->question)) {
        if (ChoiceLetter(line) == 'A' || IsAnswerLine(line))
            return item.LeaveOut("a line of its text would be read as a choice or as the ANSWER line");
    }
    if (q->kind == QuestionKind::TrueFalse) {
        q->kind = QuestionKind::MultipleChoice;
        q->choices = {"TRUE", "FALSE"};
        item.Note("true/false is written as multiple choice (A) TRUE, B) FALSE) and comes back as multiple choice");
    }
    for (std::size_t i = 0; i < q->choices.size(); ++i) {
        if (q->choices[i].find('\n') != npos)
            return item.LeaveOut("choice " + Number(i + 1) + " holds a line break, which Aiken cannot hold");
    }
    if (!q->explanation.empty()) item.Note("its explanation was dropped, Aiken holds none");
    return true;
}

std::optional<std::string> WriteAiken(Outgoing& q, OutItem& item) {
    if (!AikenHolds(&q, item)) return std::nullopt;
    std::string text = q.question + "\n";
    const auto letter = [](std::size_t i) { return std::string(1, static_cast<char>('A' + i)); };
    for (std::size_t i = 0; i < q.choices.size(); ++i) text += letter(i) + ") " + q.choices[i] + "\n";
    return text + "ANSWER: " + letter(static_cast<std::size_t>(q.correct)) + "\n";
}

}  // namespace

// ---- The interface ---------------------------------------------------------------

std::string DescribeMessage(const BankMessage& message) {
    return message.line > 0 ? "line " + std::to_string(message.line) + ": " + message.text : message.text;
}

std::optional<BankFormat> BankFormatForPath(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    const std::string extension = ToUpperAscii(name.substr(dot));
    if (extension == ".GIFT") return BankFormat::Gift;
    if (extension == ".TXT" || extension == ".AIKEN") return BankFormat::Aiken;
    return std::nullopt;
}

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

ImportResult Capped(ImportResult result) {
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

ImportResult ImportAiken(std::string_view bytes, const ImportOptions& options) {
    ImportResult result;
    const std::optional<std::vector<SourceLine>> lines = BankLines(bytes, &result);
    if (!lines) return result;
    AikenReader reader(options, &result);
    for (const SourceLine& line : *lines) reader.Read(line);
    reader.Finish();
    return Capped(std::move(result));
}

ImportResult ImportBank(BankFormat format, std::string_view utf8, const ImportOptions& options) {
    return format == BankFormat::Gift ? ImportGift(utf8, options) : ImportAiken(utf8, options);
}

std::string ExportGift(const std::vector<QuestionValues>& questions, std::vector<BankMessage>* warnings,
                       std::size_t* written) {
    return Export(questions, false, WriteGift, warnings, written);
}

std::string ExportAiken(const std::vector<QuestionValues>& questions, std::vector<BankMessage>* warnings,
                        std::size_t* written) {
    return Export(questions, true, WriteAiken, warnings, written);
}

std::string ExportBank(BankFormat format, const std::vector<QuestionValues>& questions,
                       std::vector<BankMessage>* warnings, std::size_t* written) {
    return format == BankFormat::Gift ? ExportGift(questions, warnings, written)
                                      : ExportAiken(questions, warnings, written);
}

bool SameQuestion(const QuestionValues& a, const QuestionValues& b) {
    return a.kind == b.kind && a.question == b.question && a.choices == b.choices && a.correct == b.correct &&
           a.explanation == b.explanation && a.number == b.number;
}

}  // namespace quorvel
