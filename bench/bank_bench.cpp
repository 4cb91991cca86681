// How long question banks take for a large bank of 10,000 questions:
//  - importing it from Moodle XML, against parsing the same bytes with pugixml alone
//    (the least a reader of the XML does);
//  - exporting it as Moodle XML, as GIFT and as Aiken and saving the file, each against
//    saving the same bytes alone: one buffered write of them to a file.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "figures_main.h"
#include "interchange.h"

using namespace quorvel;

namespace {

constexpr int kQuestions = 10000;

// 10,000 questions as a teacher writes them: six in ten multiple choice, two true/false,
// two typed; prose of 100-200 characters with now and then an accent, "&", "<" or a
// line break; most with an explanation.
const std::vector<QuestionValues>& Questions() {
    static const std::vector<QuestionValues> questions = [] {
        const std::string prose[] = {
            "Which of these planets has the shortest day, measured as one turn about its axis?",
            "In the experiment described above, what happens to the pressure when the volume halves & the "
            "temperature stays the same?",
            "Le caf\xE9 du coin: which word in this French sentence carries an acute accent?",
            "If x < 5 and y > 2, which of the following must be true?\nRead each choice with care.",
            "The author of the passage argues that rivers shape the land more than the wind does. Which "
            "sentence supports that best?",
        };
        const std::string choices[] = {"Jupiter", "Saturn", "It doubles", "It halves", "caf\xE9",
                                       "x + y > 7", "The second one", "None of these", "\x80 5,00", "Mars"};
        std::vector<QuestionValues> out;
        out.reserve(kQuestions);
        for (int n = 1; n <= kQuestions; ++n) {
            QuestionValues q;
            q.number = static_cast<std::int16_t>(n);
            q.question = prose[n % 5] + " (" + std::to_string(n) + ")";
            if (n % 4 != 0)
                q.explanation = "See chapter " + std::to_string(n % 12 + 1) + ": " + prose[(n + 2) % 5];
            switch (n % 5) {
            case 0:
                q.kind = QuestionKind::TrueFalse;
                q.choices[0] = "TRUE";
                q.choices[1] = "FALSE";
                q.correct = n % 2;
                break;
            case 1:
                q.kind = QuestionKind::Typed;
                q.choices[0] = choices[n % 10];
                break;
            default:
                q.kind = QuestionKind::MultipleChoice;
                for (int c = 0; c < 2 + n % 4; ++c) q.choices[c] = choices[(n + c) % 10];
                q.correct = n % (2 + n % 4);
            }
            out.push_back(std::move(q));
        }
        return out;
    }();
    return questions;
}

const std::string& MoodleBank() {
    static const std::string bank = ExportMoodleXml(Questions());
    return bank;
}

std::string OutputPath() { return (std::filesystem::temp_directory_path() / "quorvel_bench_bank.out").string(); }

// One buffered write of the bytes to a new file.
void Save(const std::string& bytes, benchmark::State& state) {
    std::FILE* out = std::fopen(OutputPath().c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0)
        state.SkipWithError("the file was not written");
}

void ImportMoodle(benchmark::State& state) {
    const std::string& bank = MoodleBank();
    for (auto _ : state) {
        const ImportResult result = ImportMoodleXml(bank);
        if (result.questions.size() != kQuestions || !result.warnings.empty() || !result.errors.empty())
            state.SkipWithError("the bank was not read whole");
        benchmark::DoNotOptimize(result.questions.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bank.size()));
}
BENCHMARK(ImportMoodle)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The floor: the same bytes parsed by pugixml into its document, nothing more.
void ParseWithPugixml(benchmark::State& state) {
    const std::string& bank = MoodleBank();
    for (auto _ : state) {
        pugi::xml_document document;
        if (!document.load_buffer(bank.data(), bank.size(), pugi::parse_default, pugi::encoding_utf8))
            state.SkipWithError("the bank was not parsed");
        benchmark::DoNotOptimize(document.first_child().internal_object());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bank.size()));
}
BENCHMARK(ParseWithPugixml)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Exports the questions in the format named by the argument (0 Moodle XML, 1 GIFT,
// 2 Aiken) and saves the file; the floor saves the same bytes alone.
std::string Exported(int format) {
    switch (format) {
    case 0: return ExportMoodleXml(Questions());
    case 1: return ExportGift(Questions());
    default: return ExportAiken(Questions());
    }
}

void ExportAndSave(benchmark::State& state) {
    const int format = static_cast<int>(state.range(0));
    for (auto _ : state) Save(Exported(format), state);
}
BENCHMARK(ExportAndSave)->ArgName("format")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void SaveTheBytes(benchmark::State& state) {
    const std::string bytes = Exported(static_cast<int>(state.range(0)));
    for (auto _ : state) Save(bytes, state);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(SaveTheBytes)->ArgName("format")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
    using bench::Figure;
    const int result = bench::RunFigures(
        argc, argv,
        {
            Figure{"import a 10,000-question Moodle XML bank", "ImportMoodle/min_time:2.000/real_time",
                   "parse the same bytes with pugixml alone", "ParseWithPugixml/min_time:2.000/real_time", 2},
            Figure{"export 10,000 questions as Moodle XML and save them",
                   "ExportAndSave/format:0/min_time:2.000/real_time", "one buffered write of the bytes to a file",
                   "SaveTheBytes/format:0/min_time:2.000/real_time", 2},
            Figure{"export 10,000 questions as GIFT and save them", "ExportAndSave/format:1/min_time:2.000/real_time",
                   "one buffered write of the bytes to a file", "SaveTheBytes/format:1/min_time:2.000/real_time", 2},
            Figure{"export 10,000 questions as Aiken and save them", "ExportAndSave/format:2/min_time:2.000/real_time",
                   "one buffered write of the bytes to a file", "SaveTheBytes/format:2/min_time:2.000/real_time", 2},
        });
    std::filesystem::remove(OutputPath());
    return result;
}
