// The table every benchmark program ends with: for each figure, what it measured, its
// floor measured in the same run, the ratio (or the difference) and the target.
#pragma once

#include <string>
#include <vector>

namespace quorvel::bench {

struct FigureRow {
    std::string figure;    // what was measured
    double value = 0;      // in `unit`
    std::string floor;     // what the floor is
    double floorValue = 0; // in `unit`
    std::string unit;      // "ns", "us", "ms" or "MB"
    // A ratio target (value / floor at most `target`), or, with `difference`, a margin
    // (value - floor at most `target` units).
    double target = 0;
    bool difference = false;

    bool holds() const;
};

// Prints the rows as a table on standard output; returns how many targets were missed.
int PrintFigureTable(const std::vector<FigureRow>& rows);

// A duration in nanoseconds as a value in a readable unit: {value, unit}.
FigureRow InReadableUnit(FigureRow row);

}  // namespace quorvel::bench
