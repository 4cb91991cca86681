// A main for the Google Benchmark programs: runs the benchmarks as usual, then prints
// each figure against its floor from the same run (see figure_table.h).
#pragma once

#include <string>
#include <vector>

#include "figure_table.h"

namespace quorvel::bench {

struct Figure {
    std::string figure;    // what is measured, in words
    std::string measured;  // the benchmark's run name, as Google Benchmark prints it
    std::string floor;     // what the floor is, in words
    std::string floorRun;  // the floor benchmark's run name
    double target = 1;     // the measured time is at most `target` times the floor's
    double floorFactor = 1;  // the floor's time is scaled by this first (10 for a tenth of the work)
};

// Runs the benchmarks selected on the command line and prints the figures whose two
// runs both ran, then the rows `measured` apart (memory, say). Real time per iteration;
// the median when repetitions are asked for.
int RunFigures(int argc, char** argv, const std::vector<Figure>& figures,
               const std::vector<FigureRow>& measured = {});

}  // namespace quorvel::bench
