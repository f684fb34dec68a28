#pragma once
// The matching networks of a design, each with the figures the list shows: the return loss at f0 and
// the SWR < 2 run of the ladder it makes, from the same band response and band columns as the band
// view ("R"), over f0/2 ... 3 f0/2. Pure functions; both the "L" list and `--match` read them.
#include <span>
#include <string_view>
#include <vector>

#include "design/program_state.h"
#include "rf/matching.h"
#include "view/band_plot.h"

namespace vdx {

// What a match reads of the program: the design, the settings and the start Γ as stored.
struct MatchDesign {
    const Design& design;
    const Settings& settings;
    Gamma storedStart;
};

// Where a match starts: the design's output at f0 (its start when it has no elements), the target the
// chart centre, the loaded Q minimumLoadedQ's and lines of Z0 with velocity factor 1, as the prompts'
// defaults are.
MatchRequest matchRequestOf(const MatchDesign& design);

struct MatchEntry {
    MatchSolution solution;
    Gamma outputAtF0{};       // of the design's ladder followed by the solution
    double returnLossDb = 0;  // -20 log10 |Γ| at f0 against Z0, as the band view measures it
    // The SWR < 2 run around the best point, with its edges on the exact response, as the band view finds
    // them; swr2Run, swr2LowMhz and swr2HighMhz repeat it for the CSV.
    BandRun swr2Band;
    bool swr2Run = false;
    double swr2LowMhz = 0, swr2HighMhz = 0;
};

// The design's own elements followed by the solution's: the ladder taking it makes.
std::vector<Element> ladderWith(const Design& design, std::span<const Element> solution);

// What an element of a solution is, in words the list and the CSV share: "L series", "C shunt",
// "line", "open stub", "short stub" ("" for a kind no solution has).
std::string_view matchElementName(const Element& e);

// Every solution of result in its order, with its figures.
std::vector<MatchEntry> matchEntries(const MatchDesign& design, const MatchResult& result);

}  // namespace vdx
