// How long `qvtool stats` takes for a large class: reading an answers file of 100,000
// attempts of a 40-question test (4,000,001 lines, some 370 MB) and working out the item
// statistics, against reading the same file in the same blocks and finding its lines
// (the least any reader of it does).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "answers_read.h"
#include "figures_main.h"
#include "item_stats.h"

using namespace quorvel;

namespace {

constexpr int kAttempts = 100000;
constexpr int kQuestions = 40;

// An answers file of `attempts` attempts of the 40-question test, each answer text
// `padding` characters longer than the class's own: made once in the temporary folder
// under `name` and kept for the next run.
std::string MakeClassFile(const std::string& name, int attempts, std::size_t padding) {
    const std::string p = (std::filesystem::temp_directory_path() / name).string();
    const std::string done = p + ".done";
    if (std::filesystem::exists(done) && std::filesystem::exists(p)) return p;
    std::FILE* out = std::fopen(p.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + p);
    std::fputs((std::string(kAnswersHeader) + "\r\n").c_str(), out);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    const char* const answers[] = {"Paris", "Lyon", "\"Nice\", France", "Lille", "Nantes"};
    std::vector<AnswerLine> lines(kQuestions);
    for (int a = 0; a < attempts; ++a) {
        char id[17];
        std::snprintf(id, sizeof id, "%016x", 0x51f0000u + static_cast<unsigned>(a));
        char finished[20];
        std::snprintf(finished, sizeof finished, "2026-%02d-%02dT%02d:%02d:%02d", 1 + a % 12, 1 + a % 28,
                      8 + a % 9, a % 60, (a * 7) % 60);
        const double ability = unit(random);
        for (int q = 0; q < kQuestions; ++q) {
            AnswerLine& line = lines[static_cast<std::size_t>(q)];
            line.attempt = id;
            line.finished = finished;
            line.taker = "Taker " + std::to_string(a % 700);
            line.test = "World Capitals.tst";
            line.question = (q * 17 + a) % kQuestions + 1;  // asked in an order of its own
            line.kind = line.question % 8 == 1 ? QuestionKind::TrueFalse
                        : line.question % 8 == 2 ? QuestionKind::Typed : QuestionKind::MultipleChoice;
            line.correct = unit(random) < 0.3 + 0.6 * ability;
            const int choices = line.kind == QuestionKind::TrueFalse ? 2 : 5;
            line.choice = line.kind == QuestionKind::Typed ? 0 : 1 + static_cast<int>(unit(random) * choices);
            line.answer = answers[static_cast<std::size_t>(line.choice == 0 ? a % 5 : line.choice - 1)];
            line.answer.append(padding, '.');
            line.seconds = 5 + a % 50;
        }
        const std::string text = AnswerLinesText(lines, false);
        std::fwrite(text.data(), 1, text.size(), out);
    }
    if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + p);
    std::fclose(std::fopen(done.c_str(), "wb"));
    return p;
}

const std::string& ClassFile() {
    static const std::string path = MakeClassFile("quorvel_bench_class.answers.csv", kAttempts, 0);
    return path;
}

// The peak resident memory, in MB, of a process of its own that reads `path` (when given)
// and works out its statistics.
double PeakMegabytes(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 0;
        if (!path.empty()) {
            AnswersRead read;
            code = ReadAnswersFile(path, &read) && ItemStatistics(read.attempts).size() == 1 ? 0 : 1;
        }
        ::_exit(code);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the statistics of " + path + " could not be worked out");
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Memory that grows with the attempts and their questions, not with the file: the
// peak of 50,000 attempts against 25,000 (the process's own start taken off both), and
// against the same attempts with answers long enough to make the file 2.5 times as big.
std::vector<bench::FigureRow> MemoryFigures() {
    const std::string half = MakeClassFile("quorvel_bench_half.answers.csv", kAttempts / 2, 0);
    const std::string quarter = MakeClassFile("quorvel_bench_quarter.answers.csv", kAttempts / 4, 0);
    const std::string padded = MakeClassFile("quorvel_bench_padded.answers.csv", kAttempts / 2, 140);
    const double start = PeakMegabytes({});
    const double halfPeak = PeakMegabytes(half) - start;
    bench::FigureRow growth;
    growth.figure = "peak memory of the statistics of 50,000 attempts x 40 questions (the start taken off)";
    growth.value = halfPeak;
    growth.floor = "2 x that of 25,000 attempts";
    growth.floorValue = 2 * (PeakMegabytes(quarter) - start);
    growth.unit = "MB";
    growth.target = 1.2;
    bench::FigureRow fileSize;
    fileSize.figure = "the same 50,000 attempts with answers 140 characters longer (file " +
                      std::to_string(std::filesystem::file_size(padded) >> 20) + " MB)";
    fileSize.value = PeakMegabytes(padded) - start;
    fileSize.floor = "the same with short answers (file " + std::to_string(std::filesystem::file_size(half) >> 20) +
                     " MB)";
    fileSize.floorValue = halfPeak;
    fileSize.unit = "MB";
    fileSize.target = 1.1;
    return {growth, fileSize};
}

// `qvtool stats`' work: the file read and the statistics worked out.
void ReadAndWorkOutTheStatistics(benchmark::State& state) {
    const std::string& path = ClassFile();
    for (auto _ : state) {
        AnswersRead read;
        if (!ReadAnswersFile(path, &read) || read.attempts.size() != kAttempts || !read.warnings.empty())
            state.SkipWithError("the class was not read whole");
        const std::vector<TestFigures> figures = ItemStatistics(read.attempts);
        if (figures.size() != 1 || figures[0].questions.size() != kQuestions) state.SkipWithError("no figures");
        benchmark::DoNotOptimize(figures.data());
    }
    state.SetItemsProcessed(state.iterations() * kAttempts * kQuestions);
}
BENCHMARK(ReadAndWorkOutTheStatistics)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The floor: the same file read in the same blocks, and every line end found.
void ReadAndSplitTheLines(benchmark::State& state) {
    const std::string& path = ClassFile();
    std::vector<char> block(1024 * 1024);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        long long lines = 0;
        off_t offset = 0;
        for (ssize_t got; (got = ::pread(fd, block.data(), block.size(), offset)) > 0; offset += got) {
            const char* at = block.data();
            const char* const end = at + got;
            while ((at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at))))) {
                ++lines;
                ++at;
            }
        }
        ::close(fd);
        if (lines != 1LL + kAttempts * kQuestions) state.SkipWithError("the lines were not all found");
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * kAttempts * kQuestions);
}
BENCHMARK(ReadAndSplitTheLines)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    using quorvel::bench::Figure;
    return quorvel::bench::RunFigures(
        argc, argv,
        {
            Figure{"item statistics of 100,000 attempts x 40 questions (qvtool stats: read + figures)",
                   "ReadAndWorkOutTheStatistics/min_time:3.000/real_time", "read the file and find its lines",
                   "ReadAndSplitTheLines/min_time:3.000/real_time", 3},
        },
        MemoryFigures());
}
