// How long showing a score log takes, for logs of 10,000 and 100,000 records:
//  - building the text of the log from the file (reading and formatting);
//  - the viewer's ShowScoreLog, from the file to the text set in the text area.
// Both should grow in proportion to the number of records (within 30%).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <QApplication>
#include <QPlainTextEdit>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "figures_main.h"
#include "frm_log.h"
#include "score_log.h"
#include "score_log_text.h"

using namespace quorvel;
using namespace quorvel::builder;

namespace {

// A folder with one log of `records` records, removed when the program ends.
class LogFolder {
public:
    explicit LogFolder(long records) {
        std::string pattern = (std::filesystem::temp_directory_path() / "log-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        std::ofstream log(logPath(), std::ios::binary);
        for (long n = 1; n <= records; ++n)
            log << EncodeScoreLogRecord(MakeScoreLogRecord(
                "Chapter " + std::to_string(n % 40) + " review", "12/11/98", "3:45:12 PM",
                static_cast<int>(n % 101), static_cast<int>(n % 50)));
    }
    ~LogFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string logPath() const { return path_ + "/Taker.log"; }

private:
    std::string path_;
};

void BM_ScoreLogText(benchmark::State& state) {
    const LogFolder folder(state.range(0));
    for (auto _ : state) {
        const ScoreLogText log = ReadScoreLogText(folder.logPath());
        if (!log.complete || log.records != state.range(0)) state.SkipWithError("log not read");
        benchmark::DoNotOptimize(log.text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScoreLogText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ShowScoreLog(benchmark::State& state) {
    const LogFolder folder(state.range(0));
    FrmLog viewer(folder.path() + "/Current.tst");  // the lists start at the log
    auto* text = viewer.findChild<QPlainTextEdit*>("Text1");
    for (auto _ : state) {
        viewer.ShowScoreLog("Taker.log");
        if (text->document()->characterCount() < 100 * state.range(0)) state.SkipWithError("log not shown");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShowScoreLog)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using quorvel::bench::Figure;
    return quorvel::bench::RunFigures(
        argc, argv,
        {
            Figure{"score log text of 100,000 records", "BM_ScoreLogText/100000",
                   "10 x that of 10,000 records", "BM_ScoreLogText/10000", 1.3, 10},
            Figure{"show a score log of 100,000 records", "BM_ShowScoreLog/100000",
                   "10 x that of 10,000 records", "BM_ShowScoreLog/10000", 1.3, 10},
        });
}
