// How long the work behind one user action takes, each next to a floor:
//  - reading a question of a 32,000-question test: the last against the first (a read
//    costs the same wherever the question lies), and counting the records of a 32,000-
//    and of a 500-question test (the count costs the same for both);
//  - enciphering and deciphering 500-character fields, against copying the same bytes
//    one by one into a new text;
//  - drawing every question of a 500-question run at random, against drawing as many
//    random numbers alone as the draws take (a question already asked is drawn again,
//    and in the clock's worst second 59 numbers are thrown away before every draw);
//  - wrapping a question's text, against copying it byte by byte.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "field_cipher.h"
#include "figures_main.h"
#include "test_conversion.h"
#include "test_record.h"
#include "test_run.h"
#include "wrap_text.h"

using namespace quorvel;

namespace {

// A test of `questions` questions in the temporary folder, made once.
std::string TestOf(int questions) {
    const auto path =
        (std::filesystem::temp_directory_path() / ("quorvel_bench_" + std::to_string(questions) + ".tst")).string();
    long count = 0;
    if (CountTestRecords(path, &count) && count == questions + 1) return path;
    std::filesystem::remove(path);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(questions + 1) * kTestRecordSize);
    for (int n = 0; n <= questions; ++n) {
        TestRecord q{};
        if (n > 0) {
            q.Number = static_cast<std::int16_t>(n);
            SetField(q.Question, std::string(400, 'q'));
            SetField(q.Kind, "MULTIPLE");
        }
        const auto encoded = EncodeRecord(q);
        bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    }
    if (!WriteWholeFile(path, bytes)) std::abort();
    return path;
}

void ReadRecordOf32000(benchmark::State& state) {
    const std::string path = TestOf(32000);
    const long r = static_cast<long>(state.range(0));
    TestRecord record{};
    for (auto _ : state) {
        ReadTestRecord(path, r, &record);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(ReadRecordOf32000)->ArgName("record")->Arg(2)->Arg(32000);

void CountRecords(benchmark::State& state) {
    const std::string path = TestOf(static_cast<int>(state.range(0)));
    long count = 0;
    for (auto _ : state) {
        CountTestRecords(path, &count);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(CountRecords)->ArgName("questions")->Arg(500)->Arg(32000);

// Prose of 500 characters, as a question or an explanation holds.
std::string Field() {
    std::string text;
    while (text.size() < 500) text += "Which of these describes the process best, when a student reads? ";
    text.resize(500);
    return text;
}

void EncipherAField(benchmark::State& state) {
    const std::string text = Field();
    for (auto _ : state) benchmark::DoNotOptimize(EncryptField(text, true, {}));
}
BENCHMARK(EncipherAField);

void DecipherAField(benchmark::State& state) {
    const std::string stored = EncryptField(Field(), true, {});
    for (auto _ : state) benchmark::DoNotOptimize(DecryptField(stored, true));
}
BENCHMARK(DecipherAField);

// The floor of both: the same bytes copied one by one into a new text.
void CopyAFieldByteByByte(benchmark::State& state) {
    const std::string text = Field();
    for (auto _ : state) {
        std::string copy;
        copy.reserve(text.size());
        for (char c : text) copy.push_back(c);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(CopyAFieldByteByByte);

constexpr int kRunQuestions = 500;
constexpr int kDiscarded = 59;  // the worst second of the clock

// Draws every question of a 500-question run at random; returns how many random
// numbers the draws took.
long long DrawARun(const std::function<double()>& random) {
    long long used = 0;
    TestSettings settings;
    settings.RandomQuestions = 1;
    const presenter::RunSources sources{[&] {
                                            ++used;
                                            return random();
                                        },
                                        [] { return kDiscarded; }};
    presenter::TestRun run;
    run.AvailableCount = kRunQuestions;
    run.QuestionCount = kRunQuestions;
    presenter::ResetDraws(run);
    for (int i = 0; i < kRunQuestions; ++i) presenter::DrawNextRecord(run, settings, sources);
    benchmark::DoNotOptimize(run.CurrentRecord);
    return used;
}

void DrawEveryQuestionOf500AtRandom(benchmark::State& state) {
    std::mt19937 engine;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const std::function<double()> random = [&] { return unit(engine); };
    long long used = 0;
    for (auto _ : state) used += DrawARun(random);
    state.counters["randoms"] = static_cast<double>(used) / static_cast<double>(state.iterations());
}
BENCHMARK(DrawEveryQuestionOf500AtRandom)->Unit(benchmark::kMicrosecond);

// Its floor: as many random numbers as the draws of a run take on average (a question
// already asked is drawn again, and 59 numbers are thrown away before every draw),
// drawn alone through the same kind of source.
void DrawTheRandomNumbersOfARun(benchmark::State& state) {
    std::mt19937 engine;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const std::function<double()> random = [&] { return unit(engine); };
    static const long long perRun = [] {
        std::mt19937 counting;
        std::uniform_real_distribution<double> u(0.0, 1.0);
        long long used = 0;
        constexpr int kRuns = 50;
        for (int i = 0; i < kRuns; ++i) used += DrawARun([&] { return u(counting); });
        return used / kRuns;
    }();
    for (auto _ : state) {
        double sum = 0;
        for (long long i = 0; i < perRun; ++i) sum += random();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["randoms"] = static_cast<double>(perRun);
}
BENCHMARK(DrawTheRandomNumbersOfARun)->Unit(benchmark::kMicrosecond);

void WrapAQuestion(benchmark::State& state) {
    const std::string text = Field();
    for (auto _ : state) benchmark::DoNotOptimize(WrapText(text, 70, 0));
}
BENCHMARK(WrapAQuestion);

}  // namespace

int main(int argc, char** argv) {
    using bench::Figure;
    return bench::RunFigures(
        argc, argv,
        {
            Figure{"read record 32,000 of a 32,000-question test", "ReadRecordOf32000/record:32000",
                   "record 2 of it", "ReadRecordOf32000/record:2", 1.2},
            Figure{"count the records of a 32,000-question test", "CountRecords/questions:32000",
                   "of a 500-question test", "CountRecords/questions:500", 1.2},
            Figure{"encipher a 500-character field", "EncipherAField", "copy it byte by byte",
                   "CopyAFieldByteByByte", 3},
            Figure{"decipher a 500-character field", "DecipherAField", "copy it byte by byte",
                   "CopyAFieldByteByByte", 3},
            Figure{"draw a 500-question run at random", "DrawEveryQuestionOf500AtRandom",
                   "the random numbers it takes, alone", "DrawTheRandomNumbersOfARun", 1.5},
            Figure{"wrap a 500-character question", "WrapAQuestion", "copy it byte by byte",
                   "CopyAFieldByteByByte", 3},
        });
}
