// How long the builder's file work takes on large tests:
//  - saving one question of a 32,000-question test, near the start and at the end
//    (a save should cost the same wherever the question lies);
//  - turning encryption on for a 10,000-question test (about 25 MB), against copying
//    the same test through the same safe pass without converting anything.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "figures_main.h"
#include "test_conversion.h"
#include "test_record.h"

using namespace quorvel;

namespace {

// A folder for one benchmark's files, removed when the program ends.
class BenchFolder {
public:
    explicit BenchFolder(const char* name) {
        std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Text of about `length` characters made of ordinary words, different for each seed.
std::string Prose(std::size_t length, unsigned seed) {
    static const char* const words[] = {"the", "answer", "which", "of", "these", "describes",
                                        "process", "best", "when", "a", "student", "reads",
                                        "chapter", "seven", "carefully", "and", "notes", "why"};
    constexpr unsigned kWords = sizeof words / sizeof words[0];
    std::string text;
    for (unsigned i = seed; text.size() < length; i = i * 7 + 3) {
        if (!text.empty()) text += ' ';
        text += words[i % kWords];
    }
    text.resize(length);
    text.back() = '.';
    return text;
}

// A question with texts of realistic length in every field.
TestRecord RealisticQuestion(int n) {
    const unsigned seed = static_cast<unsigned>(n);
    TestRecord q{};
    q.Number = static_cast<std::int16_t>(n);
    SetField(q.Question, Prose(320, seed));
    SetField(q.Kind, "MULTIPLE");
    SetField(q.Choice1, Prose(120, seed + 1));
    SetField(q.Choice2, Prose(90, seed + 2));
    SetField(q.Choice3, Prose(150, seed + 3));
    SetField(q.Choice4, Prose(60, seed + 4));
    SetField(q.Choice5, Prose(110, seed + 5));
    SetField(q.Answer, Prose(90, seed + 2));
    SetField(q.Explanation, Prose(420, seed + 6));
    return q;
}

std::string TestBytes(int questions) {
    TestRecord header{};
    SetField(header::Owner(header), "Ann Author");
    SetField(header::Password(header), "opensesame");
    const auto h = EncodeRecord(header);
    std::string bytes(h.begin(), h.end());
    bytes.reserve(static_cast<std::size_t>(questions + 1) * kTestRecordSize);
    for (int n = 1; n <= questions; ++n) {
        const auto q = EncodeRecord(RealisticQuestion(n));
        bytes.append(q.begin(), q.end());
    }
    return bytes;
}

// Writes `bytes` as the whole file and flushes it, so that no write-back of it is left
// to disturb what is measured next.
void PutFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) throw std::runtime_error("cannot write " + path);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) throw std::runtime_error("cannot flush " + path);
}

// ---- Saving one question ------------------------------------------------------------

constexpr int kLargeTestQuestions = 32000;

const std::string& LargeTest() {
    static BenchFolder folder("quorvel-bench-save");
    static const std::string path = [] {
        const std::string p = folder / "large.tst";
        PutFile(p, TestBytes(kLargeTestQuestions));
        return p;
    }();
    return path;
}

// Argument: the record written, 2 (the first question) or 32,001 (the last).
void SaveQuestionOf32000(benchmark::State& state) {
    const std::string& path = LargeTest();
    const long r = static_cast<long>(state.range(0));
    const TestRecord question = RealisticQuestion(static_cast<int>(r - 1));
    for (auto _ : state) {
        const IoStatus st = WriteTestRecord(path, r, question);
        if (!st) state.SkipWithError(st.message.c_str());
    }
}
BENCHMARK(SaveQuestionOf32000)->ArgName("record")->Arg(2)->Arg(kLargeTestQuestions + 1)
    ->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- Converting a whole test ----------------------------------------------------------

constexpr int kConvertedTestQuestions = 10000;

struct ConversionFiles {
    BenchFolder folder{"quorvel-bench-convert"};
    std::string path = folder / "convert.tst";
    std::string plain = TestBytes(kConvertedTestQuestions);
};

ConversionFiles& Files() {
    static ConversionFiles files;
    return files;
}

// Each pass starts from the same plain test, put in place outside the measured time.
template <typename Pass>
void MeasurePass(benchmark::State& state, Pass pass) {
    ConversionFiles& files = Files();
    for (auto _ : state) {
        state.PauseTiming();
        PutFile(files.path, files.plain);
        state.ResumeTiming();
        const IoStatus st = pass(files.path);
        if (!st) state.SkipWithError(st.message.c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(files.plain.size()));
}

void EncipherTestOf10000(benchmark::State& state) {
    MeasurePass(state, [](const std::string& path) { return ConvertTestFile(path, Conversion::Encipher); });
}
BENCHMARK(EncipherTestOf10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void RewriteTestOf10000Unchanged(benchmark::State& state) {
    MeasurePass(state, [](const std::string& path) { return RewriteTestFileUnchanged(path); });
}
BENCHMARK(RewriteTestOf10000Unchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    using bench::Figure;
    return bench::RunFigures(
        argc, argv,
        {
            Figure{"save the last question of a 32,000-question test", "SaveQuestionOf32000/record:32001/real_time",
                   "the first question", "SaveQuestionOf32000/record:2/real_time", 1.2},
            Figure{"encrypt a 10,000-question test", "EncipherTestOf10000/real_time",
                   "rewrite it unchanged, same safe pass", "RewriteTestOf10000Unchanged/real_time", 1.5},
        });
}
