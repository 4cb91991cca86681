/*
 * Runs the benchmarks chosen on the command line through a reporter that prints as the console
 * reporter does and also keeps each run's real time per iteration in nanoseconds, keyed by run
 * name. RunFigures then looks up each figure's measured run and floor run in that map, scales the
 * floor, puts the row in a readable unit and prints the table after adding the caller's ready-made
 * rows.
 */
#include "figures_main.h"

#include <benchmark/benchmark.h>

#include <map>

#include "figure_table.h"

namespace quorvel::bench {

namespace {

// The console output as usual, and the real time per iteration of each run kept.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0) continue;
            // Only a lone run is kept, or with repetitions only the median aggregate, so the mean
            // and deviation aggregates and the single repetitions never reach the map.
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!single && !median) continue;
            // An aggregate's time is in its display unit: 12.5 ms gives 12.5 / 1e3 = 0.0125 s,
            // then 1.25e7 ns.
            const double seconds = median ? run.GetAdjustedRealTime() / TimeUnitMultiplier(run.time_unit)
                                          : run.real_accumulated_time / static_cast<double>(run.iterations);
            nanoseconds[run.run_name.str()] = seconds * 1e9;
        }
    }
    std::map<std::string, double> nanoseconds;

private:
    static double TimeUnitMultiplier(benchmark::TimeUnit unit) { return benchmark::GetTimeUnitMultiplier(unit); }
};

}  // namespace

int RunFigures(int argc, char** argv, const std::vector<Figure>& figures, const std::vector<FigureRow>& measured) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::vector<FigureRow> rows;
    for (const Figure& f : figures) {
        const auto measured = reporter.nanoseconds.find(f.measured);
        const auto floor = reporter.nanoseconds.find(f.floorRun);
        if (measured == reporter.nanoseconds.end() || floor == reporter.nanoseconds.end()) continue;
        FigureRow row;
        row.figure = f.figure;
        row.value = measured->second;
        row.floor = f.floor;
        // With a factor of 10, a 4 ms floor run becomes a 40 ms floor.
        row.floorValue = floor->second * f.floorFactor;
        row.unit = "ns";
        row.target = f.target;
        rows.push_back(InReadableUnit(row));
    }
    rows.insert(rows.end(), measured.begin(), measured.end());
    PrintFigureTable(rows);
    return 0;
}

}  // namespace quorvel::bench
