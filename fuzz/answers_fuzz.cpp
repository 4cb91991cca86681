// An answers file of any bytes, read as the statistics read it: what is kept is well
// formed, every line that parses is written back to the same values, and the figures of
// what was kept can be worked out.
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "answers_read.h"
#include "fuzz_support.h"
#include "item_stats.h"
#include "test_record.h"

using namespace quorvel;

namespace {

bool IsId(const std::string& id) {
    return id.size() == 16 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool Finite(const std::optional<double>& value) { return !value || std::isfinite(*value); }

// A line that parses is written as the presenter writes it and parses to the same values.
void CheckRoundTrip(std::string_view line) {
    const std::optional<AnswerLine> parsed = ParseAnswerLine(line);
    if (!parsed) return;
    for (const bool sealed : {false, true}) {
        std::string text = AnswerLinesText({*parsed}, sealed, [] { return 0.5; });
        fuzz::Check(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0, "a line ends in CR LF");
        text.resize(text.size() - 2);
        const std::optional<AnswerLine> again = ParseAnswerLine(text);
        // A sealed answer is written in Windows-1252: text beyond it does not come back.
        if (sealed && !again) continue;
        fuzz::Check(again.has_value(), "a line written parses");
        if (!sealed) fuzz::Check(*again == *parsed, "a line written parses to the same values");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::WriteScratchFile("taker.answers.csv", file);

    AnswersRead read;
    fuzz::Check(static_cast<bool>(ReadAnswersFile(path, &read)), "a regular file reads");
    fuzz::Check(read.warnings.size() <= kMaxAnswersWarningsPerFile + 4, "the warnings are bounded");
    std::size_t marks = 0;
    std::set<std::uint64_t> ids;  // of the attempts kept
    for (const Attempt& attempt : read.attempts) {
        fuzz::Check(IsId(attempt.IdText()), "an attempt's id is 16 lowercase hex digits");
        fuzz::Check(attempt.file == 0 && read.files.size() == 1, "one file read");
        fuzz::Check(ids.insert(attempt.id).second, "each attempt once");
        fuzz::Check(!attempt.marks.empty() && !attempt.test.empty(), "an attempt has a test and questions");
        fuzz::Check(attempt.finished.size() == 19, "a finishing time is YYYY-MM-DDTHH:MM:SS");
        std::set<int> questions;
        for (const AnswerMark& m : attempt.marks) {
            fuzz::Check(m.question >= 1, "a question number a test can hold");
            fuzz::Check(questions.insert(m.question).second, "each question once in an attempt");
            fuzz::Check(m.choice >= 0 && m.choice <= 5, "a choice 1 to 5, or none");
            fuzz::Check(m.kind != QuestionKind::Typed || m.choice == 0, "a typed answer picks no choice");
        }
        marks += attempt.marks.size();
    }
    fuzz::Check(marks == read.marks, "the lines kept are counted");
    for (const AnswersWarning& w : read.warnings) fuzz::Check(w.file == path, "a warning names the file");

    const std::vector<TestFigures> tests = ItemStatistics(read.attempts);
    for (const TestFigures& t : tests) {
        fuzz::Check(std::isfinite(t.mean) && std::isfinite(t.median) && Finite(t.sd) && Finite(t.alpha),
                    "a test's figures are numbers");
        for (const QuestionFigures& q : t.questions) {
            fuzz::Check(q.facility >= 0 && q.facility <= 100, "a facility is a percentage");
            fuzz::Check(!q.discrimination || std::fabs(*q.discrimination) <= 100 + 1e-9,
                        "a discrimination index is a correlation");
            fuzz::Check(!q.efficiency || *q.efficiency <= 100 + 1e-9, "an efficiency is at most the most");
            fuzz::Check(Finite(q.discrimination) && Finite(q.efficiency), "a question's figures are numbers");
        }
    }
    ItemStatisticsCsv(tests);
    AttemptsCsv(read.attempts);

    // Without quotes every line is a line of the file: an attempt kept holds exactly the
    // values of the lines that name it, as the general parse of a line reads them.
    if (file.find('"') == std::string::npos) {
        std::multiset<std::tuple<std::uint64_t, int, int, int, bool, long>> parsed, kept;
        std::size_t start = file.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        while (start < file.size()) {
            std::size_t end = file.find('\n', start);
            if (end == std::string::npos) end = file.size();
            std::string_view line(file.data() + start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (const std::optional<AnswerLine> values = ParseAnswerLine(line)) {
                const std::uint64_t id = std::stoull(values->attempt, nullptr, 16);
                if (ids.count(id))
                    parsed.insert({id, static_cast<int>(values->question), static_cast<int>(values->kind),
                                   values->choice, values->correct, values->seconds ? *values->seconds : -1L});
            }
            start = end + 1;
        }
        for (const Attempt& attempt : read.attempts)
            for (const AnswerMark& m : attempt.marks)
                kept.insert({attempt.id, m.question, static_cast<int>(m.kind), m.choice, m.correct,
                             static_cast<long>(m.seconds)});
        fuzz::Check(parsed == kept, "the lines kept are read as a line is parsed alone");
    }

    // Each line of the input, and the whole input as one line.
    for (std::size_t start = 0; start <= file.size();) {
        std::size_t end = file.find('\n', start);
        if (end == std::string::npos) end = file.size();
        std::string_view line(file.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        CheckRoundTrip(line);
        start = end + 1;
    }
    CheckRoundTrip(file);
    return 0;
}
