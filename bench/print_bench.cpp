// How long the paper test of a 500-question test takes to build:
//  - the print job as "&Print" builds it (wrapped texts, labels, headings, italics and
//    explanations), from the questions in memory and from the test file;
//  - against the same number of print items with the texts left unwrapped, from the
//    same questions read the same way: the yardstick. The wrapping and layout should
//    cost at most as much again (a ratio of 2 or less).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "field_cipher.h"
#include "figures_main.h"
#include "print_test.h"
#include "test_access.h"
#include "test_record.h"
#include "text_conversion.h"

using namespace quorvel;
using namespace quorvel::builder;

namespace {

constexpr int kQuestions = 500;

// A sentence of about `length` characters, different for each seed.
std::string Sentence(std::size_t length, unsigned seed) {
    static const std::array<const char*, 16> words = {
        "river", "delta", "carries", "sediment", "toward", "coastal", "plains", "where",
        "farmers", "grow", "rice", "during", "monsoon", "season", "each", "year"};
    std::string text;
    for (unsigned i = seed * 5 + 1; text.size() < length; i = i * 11 + 7) {
        if (!text.empty()) text += ' ';
        text += words[i % words.size()];
    }
    text.resize(length);
    text.back() = '?';
    return text;
}

// Every third question of each kind, texts of the lengths authors write.
TestRecord Question(int n) {
    const auto seed = static_cast<unsigned>(n);
    TestRecord q{};
    q.Number = static_cast<std::int16_t>(n);
    SetField(q.Question, Sentence(180 + (n % 7) * 30, seed));
    SetField(q.Explanation, Sentence(240 + (n % 5) * 40, seed + 9));
    switch (n % 3) {
    case 0:
        SetField(q.Kind, "MULTIPLE");
        SetField(q.Choice1, Sentence(40, seed + 1));
        SetField(q.Choice2, Sentence(95, seed + 2));
        SetField(q.Choice3, Sentence(60, seed + 3));
        SetField(q.Choice4, Sentence(130, seed + 4));
        SetField(q.Choice5, Sentence(25, seed + 5));
        SetField(q.Answer, Sentence(95, seed + 2));
        break;
    case 1:
        SetField(q.Kind, "TRUE/FALSE");
        SetField(q.Choice1, "TRUE");
        SetField(q.Choice2, "FALSE");
        SetField(q.Answer, "FALSE");
        break;
    default:
        SetField(q.Kind, "TYPED");
        SetField(q.Choice1, Sentence(70, seed + 6));
        SetField(q.Answer, Sentence(70, seed + 6));
        break;
    }
    return q;
}

struct PrintedTest {
    QTemporaryDir folder;
    std::string path;
    std::vector<TestRecord> questions;
    PrintSetup setup;

    PrintedTest() {
        if (!folder.isValid()) throw std::runtime_error("no temporary folder");
        path = ui::ToPath(folder.filePath("Geography.tst"));
        if (!CreateTestFile(path, NewTestHeader("Ann Author", "opensesame")))
            throw std::runtime_error("cannot write " + path);
        for (int n = 1; n <= kQuestions; ++n) {
            questions.push_back(Question(n));
            if (!AppendTestRecord(path, questions.back()))
                throw std::runtime_error("cannot append to " + path);
        }
        setup.testPath = ui::FromPath(path);
        setup.owner = "Ann Author";
        setup.password = "opensesame";
        setup.italicAnswers = true;
        setup.explanations = true;
    }
};

PrintedTest& Test() {
    static PrintedTest test;
    return test;
}

std::string Text(std::string_view field) { return Trim(DecryptField(field, false)); }
template <std::size_t N>
QString Plain(const char (&field)[N]) { return ui::FromFileText(Text(std::string_view(field, N))); }

// The job's items in the same order and number, each text as it is, unwrapped.
void PrintUnwrapped(ui::PrintJobBuilder& out, const TestRecord& q, long number) {
    out.printLine(" ");
    out.printOnLine("    ");
    out.printLine("QUESTION #" + QString::number(number) + QString(50, ' '));
    out.printLine(Plain(q.Question));
    out.printLine(" ");
    const std::string kind = DecryptField(std::string_view(q.Kind, sizeof q.Kind), false);
    if (kind.compare(0, 4, "TYPE") == 0) {
        out.printLine(">> " + Plain(q.Choice1));
        out.printLine(" ");
    } else {
        const std::array<QString, 5> choices = {Plain(q.Choice1), Plain(q.Choice2), Plain(q.Choice3),
                                                Plain(q.Choice4), Plain(q.Choice5)};
        for (std::size_t i = 0; i < choices.size(); ++i) {
            if (choices[i].isEmpty()) continue;
            out.printOnLine(QStringLiteral("(%1) ").arg(QChar('A' + static_cast<int>(i))));
            out.printLine(choices[i]);
        }
    }
    out.printLine();
    out.printOnLine("    ");
    out.printLine("Explanation:");
    out.printLine(Plain(q.Explanation));
}

void Report(benchmark::State& state, qsizetype items) {
    state.counters["items"] = static_cast<double>(items);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kQuestions);
}

void PaperTestFromRecords(benchmark::State& state) {
    PrintedTest& test = Test();
    qsizetype items = 0;
    for (auto _ : state) {
        ui::PrintJobBuilder out;
        long number = 0;
        for (const TestRecord& q : test.questions)
            PrintQuestionRecord(out, q, ++number, test.setup, false);
        items = out.job().items.size();
        benchmark::DoNotOptimize(items);
    }
    Report(state, items);
}
BENCHMARK(PaperTestFromRecords)->Unit(benchmark::kMillisecond);

void UnwrappedLinesFromRecords(benchmark::State& state) {
    PrintedTest& test = Test();
    qsizetype items = 0;
    for (auto _ : state) {
        ui::PrintJobBuilder out;
        long number = 0;
        for (const TestRecord& q : test.questions) PrintUnwrapped(out, q, ++number);
        items = out.job().items.size();
        benchmark::DoNotOptimize(items);
    }
    Report(state, items);
}
BENCHMARK(UnwrappedLinesFromRecords)->Unit(benchmark::kMillisecond);

// The whole of "&Print" after its checks: the title and every record read from the file.
void PaperTestFromFile(benchmark::State& state) {
    PrintedTest& test = Test();
    const PrintPlan plan{test.path, false, kQuestions + 1};
    qsizetype items = 0;
    for (auto _ : state) {
        ui::PrintJob job;
        const std::string refusal = BuildTestPrint(test.setup, plan, &job);
        if (!refusal.empty()) state.SkipWithError(refusal.c_str());
        items = job.items.size();
        benchmark::DoNotOptimize(items);
    }
    Report(state, items);
}
BENCHMARK(PaperTestFromFile)->Unit(benchmark::kMillisecond);

// Its yardstick: the same records read the same way, their texts printed unwrapped.
void UnwrappedLinesFromFile(benchmark::State& state) {
    PrintedTest& test = Test();
    qsizetype items = 0;
    for (auto _ : state) {
        ui::PrintJobBuilder out;
        TestRecord q;
        for (long r = 2; r <= kQuestions + 1; ++r) {
            if (!ReadTestRecord(test.path, r, &q)) state.SkipWithError("cannot read the test");
            PrintUnwrapped(out, q, r - 1);
        }
        items = out.job().items.size();
        benchmark::DoNotOptimize(items);
    }
    Report(state, items);
}
BENCHMARK(UnwrappedLinesFromFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    using quorvel::bench::Figure;
    return quorvel::bench::RunFigures(
        argc, argv,
        {
            Figure{"paper test of 500 questions, from memory", "PaperTestFromRecords",
                   "the same items unwrapped", "UnwrappedLinesFromRecords", 2},
            Figure{"paper test of 500 questions, from the file", "PaperTestFromFile",
                   "the same items unwrapped", "UnwrappedLinesFromFile", 2},
        });
}
