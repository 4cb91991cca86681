/*
 * Judges benchmark figures against their floors and prints them as a table. Each row compares
 * either the ratio of value to floor or, when marked as a difference, the gap between them, with
 * its target. Nanosecond rows can first be rescaled to microseconds or milliseconds, and the
 * printer returns how many rows missed their target.
 */
#include "figure_table.h"

#include <algorithm>
#include <cstdio>

namespace quorvel::bench {

bool FigureRow::holds() const {
    if (difference) return value - floorValue <= target;
    // A floor of zero or less never holds, so the ratio is never divided by zero.
    return floorValue > 0 && value / floorValue <= target;
}

FigureRow InReadableUnit(FigureRow row) {
    if (row.unit != "ns") return row;
    const double larger = std::max(row.value, row.floorValue);
    double divisor = 1;
    if (larger >= 1e7) {
        divisor = 1e6;
        row.unit = "ms";
    } else if (larger >= 1e4) {
        divisor = 1e3;
        row.unit = "us";
    }
    row.value /= divisor;
    row.floorValue /= divisor;
    // A ratio target has no unit, so only a difference target is rescaled; for example, 2.5e7 ns
    // against 1.2e7 ns becomes 25 ms against 12 ms.
    if (row.difference) row.target /= divisor;
    return row;
}

namespace {

std::string Number(double v, const std::string& unit) {
    char text[64];
    std::snprintf(text, sizeof text, v >= 100 ? "%.0f %s" : v >= 10 ? "%.1f %s" : "%.2f %s", v, unit.c_str());
    return text;
}

}  // namespace

int PrintFigureTable(const std::vector<FigureRow>& rows) {
    // The widths start at the lengths of the headings "Figure" and "Floor".
    std::size_t figureWidth = 6, floorWidth = 5;
    for (const FigureRow& r : rows) {
        figureWidth = std::max(figureWidth, r.figure.size());
        floorWidth = std::max(floorWidth, r.floor.size());
    }
    const int fw = static_cast<int>(figureWidth), lw = static_cast<int>(floorWidth);
    std::printf("\n%-*s  %11s  %-*s  %11s  %9s  %9s  %s\n", fw, "Figure", "Value", lw, "Floor", "Floor value",
                "Ratio", "Target", "");
    int missed = 0;
    for (const FigureRow& r : rows) {
        char ratio[32], target[32];
        if (r.difference) {
            std::snprintf(ratio, sizeof ratio, "%+.1f %s", r.value - r.floorValue, r.unit.c_str());
            std::snprintf(target, sizeof target, "<= +%.0f %s", r.target, r.unit.c_str());
        } else {
            std::snprintf(ratio, sizeof ratio, "%.2fx", r.floorValue > 0 ? r.value / r.floorValue : 0.0);
            std::snprintf(target, sizeof target, "<= %.2fx", r.target);
        }
        const bool holds = r.holds();
        if (!holds) ++missed;
        std::printf("%-*s  %11s  %-*s  %11s  %9s  %9s  %s\n", fw, r.figure.c_str(), Number(r.value, r.unit).c_str(),
                    lw, r.floor.c_str(), Number(r.floorValue, r.unit).c_str(), ratio, target,
                    holds ? "holds" : "MISSED");
    }
    std::fflush(stdout);
    return missed;
}

}  // namespace quorvel::bench
