#pragma once
// The yield of a design against its band requirement: MonteCarlo trials drawn exactly as F10 draws them (the
// same generator, the same factors in the same order, commands/random.h), each trial's worst SWR over
// the band view's 400 columns of the requirement's band (rf/band_ladder), and the share of trials that keep
// below the limit everywhere. Pure; the window and `--yield` show it.
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "design/band_requirement.h"
#include "design/program_state.h"
#include "rf/band_ladder.h"
#include "rf/element_kinds.h"

namespace vdx {

// Tolerances in percent by ToleranceSlot, as F10 asks them.
using TolerancePercents = std::array<double, kToleranceSlotCount>;

struct YieldRequest {
    BandRequirement requirement;
    TolerancePercents tolerances{};
    long long trials = 0;
    std::uint64_t seed = 0;  // the generator's state before the first draw
};

struct YieldSummary {
    long long trials = 0, passed = 0;
    double yield = 0, low95 = 0, high95 = 0;  // passed / trials and its Wilson interval
    double worstSwr = 0;                      // of the worst trial; infinity for a total reflection
    double lossMeanDb = 0, lossStdDb = 0;     // return loss at f0 over the trials (sample deviation)
};

// One trial: its number (from 1), each element's value and second value after the factors (0 for a
// second value no tolerance varies), its worst SWR over the band, and the ladder, whose reflectionAt
// holds the trial's |Γ| at each column.
struct YieldTrial {
    long long trial = 0;
    std::span<const double> values, seconds;
    double worstSwr = 0;
    const BandLadder* ladder = nullptr;
};
using YieldTrialSink = std::function<void(const YieldTrial&)>;

// The Wilson score interval of `passed` successes in `trials` at 95 %; (0, 1) for no trials.
struct WilsonInterval {
    double low = 0, high = 1;
};
WilsonInterval wilsonInterval95(long long passed, long long trials);

// The numbers a trial draws for the design, as F10 draws them: one an element, two for a Z or a line.
int drawsPerTrial(const Design& design);

// Runs the trials on elements 1..elementCount from the start at each column (startGammaAt with
// storedStart), calling sink (when set) for each trial in turn.
YieldSummary bandYield(const Design& design, const Settings& settings, Gamma storedStart,
                       const YieldRequest& request, const YieldTrialSink& sink = {});

}  // namespace vdx
