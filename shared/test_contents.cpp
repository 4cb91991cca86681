/*
 * Reads a test file into TestContents: record 1 is the header and every later record is one
 * question. It also describes the test as text, picks the questions fit for a bank and checks the
 * file for problems. ForEachRecord is the shared read path: it reads the usable records in one
 * pass, pads a short file with zero bytes and visits the records in order. That order matters
 * because the header's encrypt option, seen first, decides how every question field is deciphered.
 * questions and outcomes are parallel vectors, and entry i comes from record i + 2.
 */
#include "test_contents.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <string_view>

#include "codepage.h"
#include "field_cipher.h"
#include "paths.h"
#include "system_calls.h"
#include "test_properties.h"
#include "test_settings.h"

namespace quorvel {

namespace {

std::string Shown(const std::string& fileText) { return Cp1252ToUtf8(fileText); }

std::string YesNo(bool on) { return on ? "yes" : "no"; }

// The four feedback flags in words: "verdict, explanation, right answer".
std::string FeedbackWords(const std::string& field) {
    // The field must hold at least four characters. Only a '1' turns its item on, so "1010" gives
    // "verdict, right answer" and "0000" gives "nothing".
    static const char* const kFeedbackItems[] = {"verdict", "explanation", "right answer", "grade so far"};
    std::string words;
    for (std::size_t i = 0; i < 4; ++i) {
        if (field[i] != '1') continue;
        if (!words.empty()) words += ", ";
        words += kFeedbackItems[i];
    }
    return words.empty() ? "nothing" : words;
}

std::string KindName(QuestionKind kind) {
    // TrueFalse, and any value not named here, is described as "true/false".
    switch (kind) {
    case QuestionKind::Typed: return "typed answer";
    case QuestionKind::MultipleChoice: return "multiple choice";
    case QuestionKind::TrueFalse: break;
    }
    return "true/false";
}

// A text as a block: each line indented by `indent`.
std::string Indented(const std::string& text, const std::string& indent) {
    // Every line after a line end is indented too, so "a\nb" with two spaces becomes "  a\n  b".
    std::string out = indent;
    for (char c : text) {
        out += c;
        if (c == '\n') out += indent;
    }
    return out;
}

void DescribeSettings(const TestContents& t, std::string* out) {
    const TestRecord& h = t.header;
    const TestSettings s = SettingsFromHeader(h, ".");
    const auto line = [out](const std::string& label, const std::string& value) {
        *out += label + ": " + value + "\n";
    };
    // The owner is deciphered only when the test is encrypted; the password is never printed.
    line("Owner", Shown(Trim(DecryptField(FieldText(header::Owner(h)), t.encrypted))));
    line("Password", "(not shown)");
    line("Encrypted", YesNo(t.encrypted));
    line("Questions", std::to_string(t.questions.size()));
    // SameNumQs is checked before AllowSelectNumQs: when both are set, the fixed count is shown,
    // for example "20 each time".
    line("Questions asked", s.SameNumQs          ? std::to_string(s.NumOfQs) + " each time"
                            : s.AllowSelectNumQs ? "as many as the taker chooses"
                                                 : "all");
    line("Question order", s.RandomQuestions ? "shuffled" : "as stored");
    line("Choices shuffled", YesNo(s.RandomAnswers));
    line("Time limit", s.TimeLimit ? std::to_string(s.SecondsPerQ) + " seconds per question" : "none");
    line("Passing score", std::to_string(PassingScoreOf(h)) + "%");
    line("Instructions shown first", YesNo(s.ShowInstructions));
    line("Running score shown", YesNo(s.AllowViewRealTimeScore));
    line("Score shown at the end", YesNo(s.AllowEndScore));
    line("Taker may print", YesNo(s.AllowPrint));
    line("Taker may leave early", YesNo(s.AllowExit));
    line("After a right answer", FeedbackWords(FieldText(header::CorrectFeedback(h))));
    line("After a wrong answer", FeedbackWords(FieldText(header::IncorrectFeedback(h))));
}

void DescribeQuestion(const QuestionValues& q, const LoadOutcome& outcome, std::string* out) {
    *out += "\nQuestion " + std::to_string(q.number) + " (" +
            (outcome.kindRecognized ? KindName(q.kind) : "kind not known") + ")\n";
    *out += Indented(Shown(q.question), "  ") + "\n";
    // A typed answer is shown as such only when the kind was recognised. An unrecognised kind
    // falls to the list of choices, so its stored texts are still shown.
    if (q.kind == QuestionKind::Typed && outcome.kindRecognized) {
        *out += "  Answer: " + Shown(q.choices[0]) + "\n";
    } else {
        for (int i = 0; i < 5; ++i) {
            if (q.choices[i].empty()) continue;
            // A choice is starred only when the stored answer matched one of the choices; empty
            // choices are left out, keeping the letters A to E in their places.
            const bool right = outcome.correctFound && q.correct == i;
            *out += std::string(right ? "  * " : "    ") + static_cast<char>('A' + i) + ") " +
                    Shown(q.choices[i]) + "\n";
        }
        if (!outcome.correctFound) *out += "  (the stored answer is none of the choices)\n";
    }
    if (!q.explanation.empty()) *out += Indented("Explanation: " + Shown(q.explanation), "  ") + "\n";
}

// ---- Checks ----------------------------------------------------------------------

class Checker {
public:
    // Adds problems to a vector the caller owns, which must outlive the checker.
    explicit Checker(std::vector<TestProblem>* problems) : problems_(problems) {}

    void add(long record, const std::string& text) { problems_->push_back({record, text}); }

    // A number written as text: blank (or never written) is 0; otherwise digits after
    // optional leading spaces, within [low, high].
    void number(long record, const std::string& field, const char* name, int low, int high,
                bool blankAllowed) {
        // The value is cut at its first zero byte and then trimmed. After trimming, any non-digit
        // fails, so "-5" and "12 3" are both reported as not numbers. A passing score of 40 would
        // read "the passing score 40 is outside 50 to 100".
        std::string value = Trim(field.substr(0, field.find('\0')));
        if (value.empty()) {
            if (!blankAllowed) add(record, std::string(name) + " is empty");
            return;
        }
        for (char c : value) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                add(record, std::string(name) + " \"" + Shown(value) + "\" is not a number");
                return;
            }
        }
        const std::int32_t n = ReadNumber(value);
        if (n < low || n > high)
            add(record, std::string(name) + " " + std::to_string(n) + " is outside " +
                            std::to_string(low) + " to " + std::to_string(high));
    }

    // Flags of "0" and "1"; a field never written (a zero byte first) is allowed.
    void flags(long record, const std::string& field, std::size_t count, const char* name) {
        // An empty field or a zero first byte counts as never written. Otherwise the first `count`
        // characters are checked, and only the first bad position is reported, counted from 1.
        if (field.empty() || field[0] == '\0') return;
        for (std::size_t i = 0; i < count; ++i) {
            if (field[i] == '0' || field[i] == '1') continue;
            add(record, std::string(name) + " position " + std::to_string(i + 1) +
                            " is not \"0\" or \"1\"");
            return;
        }
    }

    template <std::size_t N>
    void enciphered(long record, const char (&field)[N], const std::string& name) {
        // The whole N-byte field is checked, padding included, not just the text before a zero
        // byte.
        if (!IsWellEnciphered(std::string_view(field, N)))
            add(record, name + " does not decipher to text");
    }

private:
    std::vector<TestProblem>* problems_;
};

void CheckHeader(const TestRecord& h, bool encrypted, Checker& check) {
    check.number(1, FieldText(header::QuestionsToAsk(h)), "the number of questions asked", 0, 500, true);
    const std::string passing = FieldText(header::PassingScore(h));
    // A passing score that reads as 0 (blank or "0") means none is set and is not range-checked.
    if (ReadNumber(passing) != 0)
        check.number(1, passing, "the passing score", 50, 100, true);
    check.flags(1, FieldText(h.Options), 11, "Options");
    if (OptionOn(h, kTimeLimit))
        check.number(1, std::string(h.Options + 11, 4), "the seconds per question", 5, 9000, false);
    check.flags(1, FieldText(header::CorrectFeedback(h)), 4, "the feedback after a right answer");
    check.flags(1, FieldText(header::IncorrectFeedback(h)), 4, "the feedback after a wrong answer");
    if (h.ShuffleAnswers != 0 && h.ShuffleAnswers != 1)
        check.add(1, "ShuffleAnswers is " + std::to_string(h.ShuffleAnswers) + ", not 0 or 1");
    if (encrypted) {
        check.enciphered(1, header::Owner(h), "the owner");
        check.enciphered(1, header::Password(h), "the password");
    }
}

void CheckQuestion(long r, const TestRecord& record, bool encrypted, Checker& check) {
    // Records are numbered from the header, so record r holds question r - 1.
    const std::string q = "question " + std::to_string(r - 1) + ": ";
    // The kind words do not fit their field enciphered (they come back cut), so the
    // kind is checked by being recognised, below.
    if (encrypted) {
        check.enciphered(r, record.Question, q + "the question");
        check.enciphered(r, record.Choice1, q + "choice A");
        check.enciphered(r, record.Choice2, q + "choice B");
        check.enciphered(r, record.Choice3, q + "choice C");
        check.enciphered(r, record.Choice4, q + "choice D");
        check.enciphered(r, record.Choice5, q + "choice E");
        check.enciphered(r, record.Answer, q + "the answer");
        check.enciphered(r, record.Explanation, q + "the explanation");
    }
    QuestionValues values;
    const LoadOutcome outcome = LoadQuestionValues(record, encrypted, &values);
    // An unknown kind is reported instead of an answer problem, since without the kind the answer
    // cannot be judged. The reported text is deciphered, trimmed and cut at its first zero byte.
    if (!outcome.kindRecognized) {
        const std::string kind = Trim(DecryptField(FieldText(record.Kind), encrypted));
        check.add(r, q + "the kind \"" + Shown(kind.substr(0, kind.find('\0'))) + "\" is not known");
    } else if (values.kind != QuestionKind::Typed && !outcome.correctFound) {
        const std::string answer = Trim(DecryptField(FieldText(record.Answer), encrypted));
        check.add(r, q + "the answer \"" + Shown(answer.substr(0, answer.find('\0'))) +
                         "\" is none of its choices");
    }
}

// Reads the records of the test at `path` whose true record count is `count` in one
// pass, the header and then every usable record (at least the header), and gives each
// to `visit` with its number. A record partly or wholly past the end of the file reads
// as zero bytes there, as ReadTestRecord reads it.
IoStatus ForEachRecord(const std::string& path, long count,
                       const std::function<void(long r, const TestRecord& record)>& visit) {
    // At least the header is read, even when the usable count is below one. resize pads a short
    // read with zero bytes and cuts anything read past the usable records.
    const std::size_t records = static_cast<std::size_t>(std::max(UsableRecordCount(count), 1L));
    std::string bytes;
    if (IoStatus st = ReadWholeFile(path, &bytes, records * kTestRecordSize); !st) return st;
    bytes.resize(records * kTestRecordSize, '\0');
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < records; ++i) visit(static_cast<long>(i) + 1, DecodeRecord(data + i * kTestRecordSize));
    return IoStatus::Success();
}

}  // namespace

IoStatus ReadTestContents(const std::string& path, TestContents* contents) {
    *contents = TestContents{};
    if (IoStatus st = CountTestRecords(path, &contents->recordCount); !st) return st;
    // A count below 1 means the file cannot hold the header.
    if (contents->recordCount < 1)
        return IoStatus::Failure(path + " is not a test: it is too short to hold a test's header");
    return ForEachRecord(path, contents->recordCount, [&](long r, const TestRecord& record) {
        // Record 1 is visited first, so `encrypted` is set before any question is deciphered.
        if (r == 1) {
            contents->header = record;
            contents->encrypted = OptionOn(record, kEncrypt);
            return;
        }
        QuestionValues values;
        contents->outcomes.push_back(LoadQuestionValues(record, contents->encrypted, &values));
        // The question number is set after loading, from the record position, so the numbers run
        // 1, 2, 3 in file order.
        values.number = static_cast<std::int16_t>(r - 1);
        contents->questions.push_back(std::move(values));
    });
}

std::vector<QuestionValues> BankableQuestions(const TestContents& contents, std::vector<TestProblem>* leftOut) {
    std::vector<QuestionValues> questions;
    for (std::size_t i = 0; i < contents.questions.size(); ++i) {
        const QuestionValues& q = contents.questions[i];
        const LoadOutcome& outcome = contents.outcomes[i];
        const std::string which = "question " + std::to_string(q.number) + ": ";
        // Question i came from record i + 2, because record 1 is the header and questions are
        // stored in record order.
        const long record = static_cast<long>(i) + 2;
        // Problems are appended to `leftOut`, which is not cleared first and must not be null. A
        // typed question is kept whether or not its answer matched a choice.
        if (!outcome.kindRecognized)
            leftOut->push_back({record, which + "its kind is not known; left out"});
        else if (q.kind != QuestionKind::Typed && !outcome.correctFound)
            leftOut->push_back({record, which + "its answer is none of its choices; left out"});
        else
            questions.push_back(q);
    }
    return questions;
}

std::string DescribeTest(const TestContents& contents, const std::string& testName) {
    std::string out = "Test: " + testName + "\n";
    DescribeSettings(contents, &out);
    // outcomes[i] must belong to questions[i], as ReadTestContents fills them.
    for (std::size_t i = 0; i < contents.questions.size(); ++i)
        DescribeQuestion(contents.questions[i], contents.outcomes[i], &out);
    return out;
}

std::vector<TestProblem> CheckTest(const std::string& path, IoStatus* status) {
    std::vector<TestProblem> problems;
    Checker check(&problems);
    struct stat st {};
    long count = 0;
    *status = CountTestRecords(path, &count);
    // A counting failure is returned in `status` with no problems; problems on record 0 concern
    // the file as a whole.
    if (!*status) return problems;
    // A failed stat is reported in the same way as an empty file, and the check stops there.
    if (SysCalls().stat(path.c_str(), &st) != 0 || st.st_size == 0) {
        check.add(0, "the file is empty: a test holds at least its header record");
        return problems;
    }
    // A length that is not a whole number of records is only a problem: the check goes on.
    if (st.st_size % static_cast<long long>(kTestRecordSize) != 0)
        check.add(0, "the length, " + std::to_string(st.st_size) + " bytes, is not a whole number of " +
                         std::to_string(kTestRecordSize) + "-byte records");
    if (count > kMaxTestRecords)
        check.add(0, "more than " + std::to_string(kMaxTestRecords - 1) +
                         " questions: the programs use the first " + std::to_string(kMaxTestRecords - 1));
    bool encrypted = false;
    *status = ForEachRecord(path, count, [&](long r, const TestRecord& record) {
        if (r == 1) {
            encrypted = OptionOn(record, kEncrypt);
            CheckHeader(record, encrypted, check);
        } else {
            CheckQuestion(r, record, encrypted, check);
        }
    });
    return problems;
}

}  // namespace quorvel
