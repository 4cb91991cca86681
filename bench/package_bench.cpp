// How long exporting a 10,000-question test as a QTI content package takes, QTI 1.2 and
// QTI 2.1, each written to a file:
//  - against one buffered write of the package's bytes to a file (the least an export
//    to a file can cost);
//  - against zipping the package's own files with libzip and writing the zip, deflated
//    (what compressing costs without making any XML) and stored (the zip's container
//    without compressing), which tell where the time goes.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "content_package.h"
#include "figures_main.h"
#include "interchange.h"

using namespace quorvel;

namespace {

constexpr int kQuestions = 10000;
constexpr std::int64_t kTime = 1700000000;

// A folder for the benchmark's file, removed when the program ends.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-bench-package-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file() const { return path_ + "/package.zip"; }

private:
    std::string path_;
};

const std::string& OutputFile() {
    static BenchFolder folder;
    static const std::string path = folder.file();
    return path;
}

// One buffered write of the bytes to a new file.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot create " + path);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

// File text (Windows-1252) of about `length` characters of ordinary words, different for
// each seed, with now and then an ampersand, an accent, a euro sign or a line break.
std::string Prose(std::size_t length, unsigned seed) {
    static const char* const words[] = {"the",   "answer", "which", "of",      "these", "describes",
                                        "process", "best", "when",  "a",       "student", "reads",
                                        "chapter", "seven", "caf\xE9", "&", "costs \x80" "5", "carefully\n"};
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

// A test of every kind in turn, texts of realistic length in every field.
const std::vector<QuestionValues>& Questions() {
    static const std::vector<QuestionValues> questions = [] {
        std::vector<QuestionValues> qs(kQuestions);
        for (int n = 0; n < kQuestions; ++n) {
            QuestionValues& q = qs[static_cast<std::size_t>(n)];
            const auto seed = static_cast<unsigned>(n);
            q.number = static_cast<std::int16_t>(n + 1);
            q.question = Prose(320, seed);
            q.explanation = Prose(420, seed + 6);
            switch (n % 3) {
            case 0:
                q.kind = QuestionKind::MultipleChoice;
                q.choices = {Prose(120, seed + 1), Prose(90, seed + 2), Prose(150, seed + 3), Prose(60, seed + 4),
                             Prose(110, seed + 5)};
                q.correct = n % 5;
                break;
            case 1:
                q.kind = QuestionKind::TrueFalse;
                q.choices = {"TRUE", "FALSE", "", "", ""};
                q.correct = n % 2;
                break;
            default:
                q.kind = QuestionKind::Typed;
                q.choices = {Prose(30, seed + 7), "", "", "", ""};
                break;
            }
        }
        return qs;
    }();
    return questions;
}

ExportOptions Options() {
    ExportOptions options;
    options.title = "Ten thousand questions";
    options.zipTime = kTime;
    return options;
}

using Exporter = std::string (*)(const std::vector<QuestionValues>&, const ExportOptions&,
                                 std::vector<BankMessage>*, std::size_t*);

Exporter ExporterOf(benchmark::State& state) { return state.range(0) == 12 ? ExportQti12 : ExportQti21; }

// The package's bytes, made once per format.
const std::string& PackageOf(int format) {
    static const std::string qti12 = ExportQti12(Questions(), Options(), nullptr, nullptr);
    static const std::string qti21 = ExportQti21(Questions(), Options(), nullptr, nullptr);
    return format == 12 ? qti12 : qti21;
}

// The files a package holds, read back from its zip.
std::vector<package::PackageFile> FilesOf(const std::string& bytes) {
    std::vector<package::PackageFile> files;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) throw std::runtime_error(zip_error_strerror(&error));
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        package::PackageFile file{stat.name, std::string(stat.size, '\0')};
        zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fread(entry, file.bytes.data(), stat.size);
        zip_fclose(entry);
        files.push_back(std::move(file));
    }
    zip_discard(archive);
    return files;
}

const std::vector<package::PackageFile>& PackageFiles(int format) {
    static const std::vector<package::PackageFile> qti12 = FilesOf(PackageOf(12));
    static const std::vector<package::PackageFile> qti21 = FilesOf(PackageOf(21));
    return format == 12 ? qti12 : qti21;
}

// Argument: the format, 12 or 21.
void ExportPackage(benchmark::State& state) {
    const Exporter exporter = ExporterOf(state);
    const std::vector<QuestionValues>& questions = Questions();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string package = exporter(questions, Options(), nullptr, nullptr);
        WriteBytes(OutputFile(), package);
        bytes = package.size();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(ExportPackage)->ArgName("qti")->Arg(12)->Arg(21)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The floor: the package's bytes written to a file.
void WriteThePackage(benchmark::State& state) {
    const int format = static_cast<int>(state.range(0));
    const std::string& package = PackageOf(format);
    for (auto _ : state) WriteBytes(OutputFile(), package);
    std::size_t unzipped = 0;
    for (const package::PackageFile& file : PackageFiles(format)) unzipped += file.bytes.size();
    state.counters["MB"] = static_cast<double>(package.size()) / 1e6;
    state.counters["files_MB"] = static_cast<double>(unzipped) / 1e6;
}
BENCHMARK(WriteThePackage)->ArgName("qti")->Arg(12)->Arg(21)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The package's files, already made, zipped and written: deflated (argument 1) or stored (0).
void ZipTheFiles(benchmark::State& state, int format) {
    const std::vector<package::PackageFile>& files = PackageFiles(format);
    const bool deflate = state.range(0) == 1;
    for (auto _ : state) WriteBytes(OutputFile(), package::Zip(files, kTime, nullptr, deflate));
}
void ZipTheFilesOf12(benchmark::State& state) { ZipTheFiles(state, 12); }
void ZipTheFilesOf21(benchmark::State& state) { ZipTheFiles(state, 21); }
BENCHMARK(ZipTheFilesOf12)->ArgName("deflated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(ZipTheFilesOf21)->ArgName("deflated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Four figures a format: the export against writing its bytes (the target), against
// zipping its files stored and against zipping them deflated (what making the XML
// adds), and the deflated zip alone against writing the bytes (what compressing costs).
std::vector<bench::Figure> FiguresOf(const std::string& format, const std::string& arg) {
    using bench::Figure;
    const std::string run = "/min_time:2.000/real_time";
    const std::string exported = "ExportPackage/qti:" + arg + run;
    const std::string written = "WriteThePackage/qti:" + arg + run;
    const std::string zip = "ZipTheFilesOf" + arg + "/deflated:";
    const std::string what = "export 10,000 questions as " + format + " to a file";
    return {
        Figure{what, exported, "one buffered write of its bytes", written, 2},
        Figure{what, exported, "zip its files stored (libzip) and write", zip + "0" + run, 2},
        Figure{what, exported, "zip its files deflated and write", zip + "1" + run, 2},
        Figure{"zip the " + format + " files deflated and write", zip + "1" + run,
               "one buffered write of the bytes", written, 2},
    };
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench::Figure> figures = FiguresOf("QTI 1.2", "12");
    for (bench::Figure& f : FiguresOf("QTI 2.1", "21")) figures.push_back(std::move(f));
    return bench::RunFigures(argc, argv, figures);
}
