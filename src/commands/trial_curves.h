#pragma once
// The return-loss curves of MonteCarlo trials over a band's 400 columns: what the yield view draws
// after F10, and what "C" in the band view lays over its plot by exclusive or.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "commands/band_yield.h"
#include "program/program.h"
#include "view/band_plot.h"

namespace vdx {

inline constexpr std::size_t kTrialCurvesShown = 50;

// How many trials of draws numbers each take the generator's state from before to after (at most
// F10's bound); nothing when none does.
std::optional<long long> trialsBetween(std::uint64_t before, std::uint64_t after, int draws);

using LossCurve = std::array<double, kBandColumns>;

// A trial's return loss in dB at each column (kReturnLossLimitDb where |Γ| is 0 or no number).
LossCurve trialLossCurve(const YieldTrial& trial);

// The first kTrialCurvesShown trials of the last F10 run (ProgramState::monteCarlo), of the design
// as it is now, over f1..f2 MHz; none without such a run, a requirement or a start.
std::vector<LossCurve> lastRunCurves(const ProgramState& s, double f1Mhz, double f2Mhz);

// The pixels of the band plot (chart viewport) the curves light, each once, so that toggling them
// twice leaves the plot as it was; columns without a number are left out.
std::vector<std::array<int, 2>> curvePixels(const std::vector<LossCurve>& curves);

// Band view "C": the curves' pixels toggled in the dim colour.
void toggleCurvePixels(Program& p, const std::vector<std::array<int, 2>>& pixels);

}  // namespace vdx
