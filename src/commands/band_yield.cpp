#include "commands/band_yield.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/montecarlo.h"
#include "commands/random.h"
#include "design/band_response.h"
#include "design/start_values.h"
#include "view/band_plot.h"

namespace vdx {
namespace {

// z of the two-sided 95 % normal quantile.
constexpr double kZ95 = 1.959963984540054;

double toleranceOf(ToleranceSlot slot, const TolerancePercents& percent) {
    return slot == ToleranceSlot::none ? 0 : percent[static_cast<std::size_t>(slot)] / 100;
}

// What F10 varies of an element, and by how much: kinds the engine does not know keep their value
// (but a factor is still drawn for them, as F10 draws it).
struct Variation {
    double mainTolerance = 0, secondTolerance = 0;
    bool secondVaries = false;
};

Variation variationOf(const Element& e, const TolerancePercents& percent) {
    const ElementKind* kind = elementKindOfCode(e.kind);
    if (kind == nullptr) return {};
    return {toleranceOf(kind->valueTolerance, percent), toleranceOf(kind->secondTolerance, percent),
            kind->secondTolerance != ToleranceSlot::none};
}

std::vector<Gamma> startsAt(const Design& design, const Settings& settings, Gamma storedStart,
                            std::span<const double> freqsMhz) {
    std::vector<Gamma> starts;
    for (const double f : freqsMhz) starts.push_back(startGammaAt(design, settings, storedStart, f));
    return starts;
}

}  // namespace

WilsonInterval wilsonInterval95(long long passed, long long trials) {
    if (trials <= 0) return {};
    const double n = static_cast<double>(trials), p = static_cast<double>(passed) / n;
    const double z2 = kZ95 * kZ95;
    const double denominator = 1 + z2 / n;
    const double centre = (p + z2 / (2 * n)) / denominator;
    const double half = kZ95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / denominator;
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

int drawsPerTrial(const Design& design) {
    const int count = std::clamp(design.elementCount, 0, kMaxElements);
    int draws = 0;
    for (int i = 1; i <= count; ++i)
        draws += 1 + (variationOf(design.elementTable[static_cast<std::size_t>(i)], {}).secondVaries ? 1 : 0);
    return draws;
}

YieldSummary bandYield(const Design& design, const Settings& settings, Gamma storedStart,
                       const YieldRequest& request, const YieldTrialSink& sink) {
    const int count = std::clamp(design.elementCount, 0, kMaxElements);
    const std::span<const Element> nominal =
        std::span<const Element>(design.elementTable).subspan(1, static_cast<std::size_t>(count));
    const std::vector<double> freqs =
        bandFrequencies(request.requirement.f1Mhz, request.requirement.f2Mhz, kBandColumns);
    BandLadder band(nominal, settings.referenceImpedance, settings.lightSpeed, freqs,
                    startsAt(design, settings, storedStart, freqs));
    const double f0 = settings.workingFrequency;
    BandLadder atF0(nominal, settings.referenceImpedance, settings.lightSpeed, std::span(&f0, 1),
                    startsAt(design, settings, storedStart, std::span(&f0, 1)));

    std::vector<Variation> variations;
    for (const Element& e : nominal) variations.push_back(variationOf(e, request.tolerances));
    std::vector<double> values(nominal.size()), seconds(nominal.size());
    const double limit = request.requirement.swrMax;

    YieldSummary summary;
    summary.trials = std::max(0LL, request.trials);
    std::uint64_t state = request.seed;
    // Welford's running mean and sum of squared deviations of the return loss.
    double lossMean = 0, lossSquares = 0;
    for (long long trial = 1; trial <= summary.trials; ++trial) {
        // The draws of F10: element by element, the main value before the second.
        for (std::size_t i = 0; i < nominal.size(); ++i) {
            const Variation& v = variations[i];
            values[i] = nominal[i].value * toleranceFactor(nextUniform(state), v.mainTolerance);
            seconds[i] =
                v.secondVaries ? nominal[i].ztx * toleranceFactor(nextUniform(state), v.secondTolerance) : 0;
        }
        const double worstSwr = swrOfReflection(band.worstReflection(values, seconds));
        if (worstSwr < limit) ++summary.passed;
        summary.worstSwr = std::max(summary.worstSwr, worstSwr);
        atF0.worstReflection(values, seconds);
        const double m = atF0.reflectionAt(0);
        const double lossDb = m > 0 ? std::min(-20 * std::log10(m), kReturnLossLimitDb) : kReturnLossLimitDb;
        const double delta = lossDb - lossMean;
        lossMean += delta / static_cast<double>(trial);
        lossSquares += delta * (lossDb - lossMean);
        if (sink) sink(YieldTrial{trial, values, seconds, worstSwr, &band});
    }
    if (summary.trials > 0) {
        summary.yield = static_cast<double>(summary.passed) / static_cast<double>(summary.trials);
        summary.lossMeanDb = lossMean;
        summary.lossStdDb =
            summary.trials > 1 ? std::sqrt(lossSquares / static_cast<double>(summary.trials - 1)) : 0;
    }
    const WilsonInterval interval = wilsonInterval95(summary.passed, summary.trials);
    summary.low95 = interval.low;
    summary.high95 = interval.high;
    return summary;
}

}  // namespace vdx
