// Printing a test as a paper test.
#include "print_test.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "field_cipher.h"
#include "paths.h"
#include "question.h"
#include "test_access.h"
#include "text_conversion.h"
#include "wrap_text.h"

namespace quorvel::builder {

// CheckPrint returns this when the password, owner or test box is empty.
const char* const kPrintEntriesRequired = "Test, Name AND password are required entries.";
// CheckPrint returns this when only the first questions are asked for and the count read is below
// 1 or above the test's question count.
const char* const kInvalidQuestionCount = "Invalid # questions to print.";

namespace {

const QString kCourier = QStringLiteral("Courier");
const QString kOneBlank = QStringLiteral(" ");
constexpr double kTitleSize = 20;
constexpr double kBodySize = 12;
// A size box beyond this (or below 1 point) is no font size a printer can use; the
// body then keeps 12.
constexpr double kLargestFontSize = 1000;

// Widths and indents of WrapText on the paper test.
constexpr std::int16_t kQuestionWidth = 75;
constexpr std::int16_t kLabelWidth = 75, kLabelIndent = 3;
constexpr std::int16_t kChoiceWidth = 55, kChoiceIndent = -11;
constexpr std::int16_t kTypedWidth = 60, kTypedIndent = -4;
constexpr std::int16_t kExplanationWidth = 65;

// WrapText works on file text, so the result is converted to a QString only after wrapping.
QString Wrapped(const std::string& text, std::int16_t width, std::int16_t indent) {
    return ui::FromFileText(WrapText(text, width, indent));
}

// "(A) " to "(E) " as printed before a choice: the label wrapped at 75, indent 3.
const std::array<QString, 5>& ChoiceLabels() {
    // Built once, on the first call, from 'A' + i for the five letters.
    static const std::array<QString, 5> labels = [] {
        std::array<QString, 5> made;
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = Wrapped(std::string("(") + char('A' + i) + ") ", kLabelWidth, kLabelIndent);
        return made;
    }();
    return labels;
}

// The view is exactly N bytes long and is not cut at a terminating zero, so the field's full fixed
// width reaches DecryptField.
template <std::size_t N>
std::string_view Field(const char (&field)[N]) { return std::string_view(field, N); }

// The deciphered text of a field, blanks removed at both ends.
class FieldReader {
public:
    // One reader per record, so every field of that record is deciphered in the same way.
    explicit FieldReader(bool encrypted) : encrypted_(encrypted) {}
    std::string operator()(std::string_view field) const {
        return Trim(DecryptField(field, encrypted_));
    }

private:
    bool encrypted_;
};

// A blank line, then the test name in 20-point bold Courier, then an underlined run of 42 blanks
// that prints as the rule. The body is left at 12-point Courier, not bold, for SetBodyFont to
// change.
void PrintTitle(ui::PrintJobBuilder& out, const QString& testName) {
    out.setFontSize(kTitleSize);
    out.printLine();
    out.printOnLine(QString(3, QLatin1Char(' ')));
    out.setBold(true);
    out.setFontName(kCourier);
    out.printLine(testName);
    out.printOnLine(QString(3, QLatin1Char(' ')));
    out.setUnderline(true);
    out.printLine(QString(42, QLatin1Char(' ')));  // the rule under the title
    out.setUnderline(false);
    out.setBold(false);
    out.setFontSize(kBodySize);
    out.setFontName(kCourier);
}

// The font boxes, when not empty, choose the body's font.
void SetBodyFont(ui::PrintJobBuilder& out, const PrintSetup& setup) {
    if (!setup.fontName.isEmpty()) out.setFontName(setup.fontName);
    if (setup.fontSize.isEmpty()) return;
    // Example: "  14.5pt" reads as 14.5 and is used, while "0", "abc" or "2000" leave the body at
    // 12.
    const double size = LeadingNumber(setup.fontSize);
    if (size >= 1 && size <= kLargestFontSize) out.setFontSize(size);
}

void PrintChoices(ui::PrintJobBuilder& out, const TestRecord& q, const std::string& correct,
                  const FieldReader& text, bool italicAnswers) {
    const std::array<std::string_view, 5> fields = {Field(q.Choice1), Field(q.Choice2),
                                                    Field(q.Choice3), Field(q.Choice4),
                                                    Field(q.Choice5)};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string choice = text(fields[i]);
        // Each choice is compared exactly, after trimming and deciphering, with the answer, so two
        // choices equal to it would both print in italics.
        out.setItalic(italicAnswers && choice == correct);
        if (choice.empty()) continue;  // an empty choice keeps its letter unused
        out.printOnLine(ChoiceLabels()[i]);
        out.printLine(Wrapped(choice, kChoiceWidth, kChoiceIndent));
    }
    out.setItalic(false);
}

void PrintTypedAnswer(ui::PrintJobBuilder& out, const TestRecord& q, const std::string& correct,
                      const FieldReader& text, bool italicAnswers) {
    out.setItalic(false);
    // A typed question's answer is held in Choice1. It prints after ">> " only when answers are
    // marked and it equals the Answer field; otherwise a single blank line stands in its place.
    const std::string answer = text(Field(q.Choice1));
    if (italicAnswers && answer == correct) {
        out.setItalic(true);
        out.printLine(Wrapped(">> " + answer, kTypedWidth, kTypedIndent));
    } else {
        out.setItalic(false);
        out.printLine(kOneBlank);
    }
    out.printLine(kOneBlank);
    // The italics end with the answer's lines: the next question's heading and text
    // must not look like a marked answer.
    out.setItalic(false);
}

void PrintExplanation(ui::PrintJobBuilder& out, const std::string& explanation) {
    out.printLine();
    out.printOnLine(QString(4, QLatin1Char(' ')));
    out.setBold(true);
    out.setItalic(true);
    out.setUnderline(true);
    out.printLine(QStringLiteral("Explanation:"));
    out.setUnderline(false);
    out.setBold(false);
    out.printLine(Wrapped(explanation, kExplanationWidth, 0));  // in italics
    out.setItalic(false);
}

}  // namespace

// Skips leading spaces (no other blanks), takes one optional sign, then digits and an optional
// fraction after '.', and stops at the first other character; no digits gives 0. Example: "
// -3.25x" gives -3.25, and "1e3" gives 1. A very long digit run can grow to infinity.
double LeadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && text.at(i) == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < size && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    const auto digit = [&](qsizetype at) {
        return at < size && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9');
    };
    double value = 0;
    for (; digit(i); ++i) value = value * 10 + (text.at(i).unicode() - '0');
    if (i < size && text.at(i) == QLatin1Char('.')) {
        double scale = 0.1;
        for (++i; digit(i); ++i, scale /= 10) value += scale * (text.at(i).unicode() - '0');
    }
    return negative ? -value : value;
}

// Record 1 is no question (printing starts at record 2), so the offer is records - 1. Example: 11
// records offer 10, and 0 records offer 0 through the max. A file that cannot be counted, or one
// holding only record 1, offers nothing.
std::optional<long> OfferedQuestionCount(const std::string& path) {
    long records = 0;
    if (!CountUsableTestRecords(path, &records) || records == 1) return std::nullopt;
    return std::max(0L, records - 1);
}

// Clears the plan, then checks in order: the required boxes, that the file can be counted, access
// by owner and password, and, for only-first printing, the count. The first failure returns its
// message with the plan partly filled. An empty result means the plan is ready for BuildTestPrint.
std::string CheckPrint(const PrintSetup& setup, PrintPlan* plan) {
    *plan = PrintPlan{};
    // The boxes as typed: a box of blanks is not empty.
    if (setup.password.isEmpty() || setup.owner.isEmpty() || setup.testPath.isEmpty())
        return kPrintEntriesRequired;
    const std::string path = ui::ToPath(setup.testPath);
    plan->path = path;

    // A missing test is reported, never created; a folder, a pipe or a device is no
    // test (the core opens regular files only).
    long records = 0;
    if (!CountUsableTestRecords(path, &records)) return CannotOpenMessage(path);

    const AccessResult access =
        CheckTestAccess(path, ui::ToFileText(setup.owner), ui::ToFileText(setup.password));
    if (access.outcome == AccessOutcome::Unreadable) return CannotOpenMessage(path);
    if (access.outcome == AccessOutcome::Denied) return kAccessDenied;
    plan->encrypted = access.encrypted;

    // The last record's number; questions are records 2 to this.
    const long lastRecord = records;
    if (!setup.onlyFirst) {
        plan->lastRecord = lastRecord;
        return {};
    }
    const double count = LeadingNumber(setup.count);
    // Example: with 10 records, counts 1 to 9 pass. A count of 3.5 gives nearbyint(4.5) = 4, so
    // records 2 to 4 print, three questions.
    if (!(count >= 1 && count <= static_cast<double>(lastRecord - 1))) return kInvalidQuestionCount;
    // The count and one more, rounded half to even; within 2 .. lastRecord here.
    plan->lastRecord = static_cast<long>(std::nearbyint(count + 1));
    return {};
}

// A blank line, the optional bold underlined "QUESTION #n" heading padded with 50 blanks, the
// question wrapped at 75, a blank line, then either choices or the typed answer depending on the
// kind field, and finally the optional explanation.
void PrintQuestionRecord(ui::PrintJobBuilder& out, const TestRecord& q, long number,
                         const PrintSetup& setup, bool encrypted) {
    const FieldReader text(encrypted);
    const std::string correct = text(Field(q.Answer));

    out.printLine(kOneBlank);
    out.setBold(true);
    out.setUnderline(false);
    if (setup.questionHeadings) {
        out.printOnLine(QString(4, QLatin1Char(' ')));
        out.setUnderline(true);
        out.printLine(QStringLiteral("QUESTION #") + QString::number(number) +
                      QString(50, QLatin1Char(' ')));
    }
    out.setBold(false);
    out.setUnderline(false);
    out.printLine(Wrapped(text(Field(q.Question)), kQuestionWidth, 0));
    out.printLine(kOneBlank);

    // The kind is deciphered but not trimmed, unlike the fields read through FieldReader.
    const std::string kind = DecryptField(Field(q.Kind), encrypted);
    if (!PrintedAsTyped(kind))
        PrintChoices(out, q, correct, text, setup.italicAnswers);
    else
        PrintTypedAnswer(out, q, correct, text, setup.italicAnswers);

    if (setup.explanations) PrintExplanation(out, text(Field(q.Explanation)));
}

// Counts again: if the file shrank after CheckPrint, `last` is capped at the current count so no
// record past the end is read, and without only-first the whole current file prints. Records 2 to
// last print numbered 1 to last - 1. A failed read returns the cannot-open message and leaves
// `job` unchanged.
std::string BuildTestPrint(const PrintSetup& setup, const PrintPlan& plan, ui::PrintJob* job) {
    // The count is read again: the entire test is what the file holds now.
    long records = 0;
    if (!CountUsableTestRecords(plan.path, &records)) return CannotOpenMessage(plan.path);
    const long last = std::min(setup.onlyFirst ? plan.lastRecord : records, records);

    ui::PrintJobBuilder out;
    out.setCopies(1);
    PrintTitle(out, ui::FromPath(TestNameOf(plan.path)));
    SetBodyFont(out, setup);
    TestRecord record;
    for (long r = 2; r <= last; ++r) {
        if (!ReadTestRecord(plan.path, r, &record)) return CannotOpenMessage(plan.path);
        PrintQuestionRecord(out, record, r - 1, setup, plan.encrypted);
    }
    *job = out.job();
    return {};
}

// `send` runs only when both the check and the build return empty, so a refusal sends nothing and
// is returned as it stands.
std::string PrintTest(const PrintSetup& setup,
                      const std::function<void(const ui::PrintJob&)>& send) {
    ui::PrintJob job;
    PrintPlan plan;
    if (std::string refusal = CheckPrint(setup, &plan); !refusal.empty()) return refusal;
    if (std::string refusal = BuildTestPrint(setup, plan, &job); !refusal.empty()) return refusal;
    send(job);
    return {};
}

}  // namespace quorvel::builder
