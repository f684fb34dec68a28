#pragma once
// The band optimiser: the main values of a ladder's free elements that make the worst |Γ| over a band
// least (minimax over the band ladder's columns), from the design's own values. Nelder–Mead on the
// logarithms of the values (each keeps its sign; a value of 0 cannot move, as in autotune), within a
// factor kMaxStretch either way of the start, from first simplexes of four sizes (so that a valley near
// the start is not passed over for a farther one), each restarted from its best point until a restart
// gains nothing; then a coordinate search with shrinking steps. With standard values on, the L and C values
// are then rounded to the series and stepped along it, one neighbour at a time, while that helps.
// The result is never worse than the start: when nothing better is found the start comes back. Pure.
#include <functional>
#include <span>
#include <vector>

#include "rf/band_ladder.h"

namespace vdx {

// Bounds of a run: each free value stays within start / kMaxStretch .. start × kMaxStretch, and a run
// evaluates the ladder at most kMaxEvaluations times (a few µs each for eight elements over 400
// columns: a run takes well under a second).
inline constexpr double kMaxStretch = 100;
inline constexpr int kMaxEvaluations = 60000;

struct BandOptimiserInput {
    std::span<const double> values;   // every element's main value at the start
    std::span<const double> seconds;  // every element's second value, kept as it is
    std::span<const bool> free;       // which main values may change
    std::span<const bool> standard;   // which of those are an L or C that standard values round
    int standardSeries = 0;           // 0: off; else 6, 12, ... 192 (rf/e_series)
};

struct BandOptimiserProgress {
    int evaluations = 0;
    double bestWorst = 0;  // the worst |Γ| of the best values so far
    std::span<const double> bestValues;
};
// Called now and then during a run; false stops it, which keeps the best values so far.
using BandOptimiserWatch = std::function<bool(const BandOptimiserProgress&)>;

struct BandOptimiserResult {
    std::vector<double> values;
    double startWorst = 0, bestWorst = 0;  // worst |Γ| before and after
    int evaluations = 0;
    bool stopped = false;  // the watch ended the run
};

BandOptimiserResult optimiseBand(BandLadder& ladder, const BandOptimiserInput& input,
                                 const BandOptimiserWatch& watch = {});

}  // namespace vdx
