// How long the work behind one user action takes: reading a question of a large
// test, drawing the last question of a 500-question run, deciphering and wrapping.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "field_cipher.h"
#include "test_record.h"
#include "test_run.h"
#include "wrap_text.h"

using namespace quorvel;

namespace {

std::string LargeTest() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / "quorvel_bench_500.tst";
        TestRecord header{};
        CreateTestFile(p.string(), header);
        for (int n = 1; n <= 500; ++n) {
            TestRecord q{};
            q.Number = static_cast<std::int16_t>(n);
            SetField(q.Question, std::string(400, 'q'));
            SetField(q.Kind, "MULTIPLE");
            AppendTestRecord(p.string(), q);
        }
        return p.string();
    }();
    return path;
}

void ReadOneQuestionOf500(benchmark::State& state) {
    const std::string path = LargeTest();
    TestRecord record{};
    long r = 2;
    for (auto _ : state) {
        ReadTestRecord(path, r, &record);
        r = r == 501 ? 2 : r + 1;
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(ReadOneQuestionOf500);

void DrawEveryQuestionOf500AtRandom(benchmark::State& state) {
    std::mt19937 engine;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    TestSettings settings;
    settings.RandomQuestions = 1;
    // The worst second of the clock: 59 values thrown away before every draw.
    const presenter::RunSources sources{[&] { return unit(engine); }, [] { return 59; }};
    for (auto _ : state) {
        presenter::TestRun run;
        run.AvailableCount = 500;
        run.QuestionCount = 500;
        presenter::ResetDraws(run);
        for (int i = 0; i < 500; ++i) presenter::DrawNextRecord(run, settings, sources);
        benchmark::DoNotOptimize(run.CurrentRecord);
    }
}
BENCHMARK(DrawEveryQuestionOf500AtRandom)->Unit(benchmark::kMillisecond);

void EncipherAndDecipherAField(benchmark::State& state) {
    const std::string text(497, 'x');
    for (auto _ : state) {
        const std::string stored = EncryptField(text, true, {});
        benchmark::DoNotOptimize(DecryptField(stored, true));
    }
}
BENCHMARK(EncipherAndDecipherAField);

void WrapAQuestion(benchmark::State& state) {
    std::string text;
    while (text.size() < 500) text += "lorem ipsum dolor ";
    for (auto _ : state) benchmark::DoNotOptimize(WrapText(text, 70, 0));
}
BENCHMARK(WrapAQuestion);

}  // namespace

BENCHMARK_MAIN();
