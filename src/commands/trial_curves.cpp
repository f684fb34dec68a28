/*
 * Recreates return-loss curves of the last MonteCarlo run and turns them into pixels. The run is
 * known only by the generator's state before and after it, so trialsBetween recovers the number of
 * trials, and lastRunCurves runs the first of them again from the same state. curvePixels then
 * joins the columns of each curve into a set of dots, which toggleCurvePixels flips on the screen.
 */
#include "commands/trial_curves.h"

#include <cmath>
#include <set>

#include "design/band_requirement.h"
#include "design/start_values.h"

namespace vdx {
namespace {

constexpr std::uint8_t kDimCurveBits = 8;
constexpr std::uint64_t kDrawStep = 0x9E3779B97F4A7C15ULL;  // what one draw adds to the state
constexpr long long kMostTrials = 99999;                    // F10's bound

}  // namespace

std::optional<long long> trialsBetween(std::uint64_t before, std::uint64_t after, int draws) {
    if (draws <= 0) return std::nullopt;
    // Unsigned arithmetic wraps at 64 bits, here and in the sum below, just as the generator's
    // state does.
    const std::uint64_t perTrial = kDrawStep * static_cast<std::uint64_t>(draws);
    std::uint64_t state = before;
    // Steps trial by trial: with 3 draws each, a state 6 steps further on is found at k = 2, and
    // equal states give 0. A distance that is no whole number of trials, as after a change of the
    // design, finds nothing.
    for (long long k = 0; k <= kMostTrials; ++k, state += perTrial)
        if (state == after) return k;
    return std::nullopt;
}

LossCurve trialLossCurve(const YieldTrial& trial) {
    LossCurve curve;
    for (std::size_t c = 0; c < curve.size(); ++c) {
        const double m = trial.ladder->reflectionAt(c);
        // A magnitude of 0.1 gives 20 dB. The test is false for 0 and for NaN alike, so neither
        // reaches the logarithm.
        curve[c] = m > 0 ? -20 * std::log10(m) : kReturnLossLimitDb;
    }
    return curve;
}

std::vector<LossCurve> lastRunCurves(const ProgramState& s, double f1Mhz, double f2Mhz) {
    const auto& run = s.monteCarlo;
    const std::optional<BandRequirement> requirement = bandRequirementOf(s.design.extensions);
    // The negated comparison also turns away band edges that are not numbers.
    if (!requirement || run.lastRunFrom == run.lastRunTo || !nodeDrawn(s.engine, 0) || !(f2Mhz > f1Mhz))
        return {};
    const std::optional<long long> trials =
        trialsBetween(run.lastRunFrom, run.lastRunTo, drawsPerTrial(s.design));
    if (!trials || *trials == 0) return {};
    TolerancePercents tolerances{};
    // Copies no more than the shorter of the two arrays holds; the remaining tolerances stay 0.
    std::copy_n(run.lastTolerancesPercent.begin(),
                std::min(tolerances.size(), run.lastTolerancesPercent.size()), tolerances.begin());
    const long long shown = std::min<long long>(*trials, static_cast<long long>(kTrialCurvesShown));
    // Starting from the state before the run makes the draws repeat. The limits are the band asked
    // for here, only the SWR comes from the requirement.
    const YieldRequest request{BandRequirement{f1Mhz, f2Mhz, requirement->swrMax}, tolerances, shown,
                               run.lastRunFrom};
    std::vector<LossCurve> curves;
    bandYield(s.design, s.settings, storedStartGamma(s.engine), request,
              [&curves](const YieldTrial& t) { curves.push_back(trialLossCurve(t)); });
    return curves;
}

std::vector<std::array<int, 2>> curvePixels(const std::vector<LossCurve>& curves) {
    // Curves often cross the same pixel. Under exclusive or a dot listed twice would cancel
    // itself, so the set keeps each one once.
    std::set<std::array<int, 2>> lit;
    for (const LossCurve& curve : curves) {
        int previous = 0;
        bool joined = false;  // to the column before: none at the first and after an empty one
        for (int i = 0; i < kBandColumns; ++i) {
            const double loss = curve[static_cast<std::size_t>(i)];
            if (std::isnan(loss)) {
                joined = false;
                continue;
            }
            const int row = bandPlotRow(loss);
            // A joined column is drawn as a run from the row before it, so steep parts have no
            // gaps; a lone one is a single dot.
            const ColumnRun r = joined ? curveColumnRun(previous, row) : ColumnRun{row, row};
            for (int y = r.top; y <= r.bottom; ++y) lit.insert({kBandPlotLeft + i, y});
            joined = true;
            previous = row;
        }
    }
    return {lit.begin(), lit.end()};
}

void toggleCurvePixels(Program& p, const std::vector<std::array<int, 2>>& pixels) {
    for (const auto& [x, y] : pixels) p.screen.xorDot(x, y, kDimCurveBits);
}

}  // namespace vdx
