#include "view/band_edges.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vdx {
namespace {

// Enough halvings to go from any bracket of positive doubles down to neighbouring ones.
constexpr int kMaxHalvings = 200;
// Golden-section steps: each keeps 0.618 of the bracket, so 160 of them reach the last bit of any band.
constexpr int kMaxGoldenSteps = 160;

double magnitudeOf(Gamma g) {
    const double m = std::hypot(g.re, g.im);
    return std::isfinite(m) ? m : std::numeric_limits<double>::infinity();
}

}  // namespace

double swrEdgeBetween(const GammaAt& gammaAt, double insideMhz, double outsideMhz) {
    double inside = insideMhz, outside = outsideMhz;
    for (int i = 0; i < kMaxHalvings; ++i) {
        const double middle = inside + (outside - inside) / 2;
        if (middle == inside || middle == outside) break;
        (swrBelow2(gammaAt(middle)) ? inside : outside) = middle;
    }
    return inside;
}

BandMinimum smallestReflection(const GammaAt& gammaAt, double fromMhz, double toMhz) {
    const auto at = [&](double f) { return BandMinimum{f, magnitudeOf(gammaAt(f))}; };
    const BandMinimum lowEnd = at(fromMhz), highEnd = at(toMhz);
    BandMinimum best = highEnd.magnitude < lowEnd.magnitude ? highEnd : lowEnd;
    const double shrink = (std::sqrt(5.0) - 1) / 2;  // 0.618..
    double a = fromMhz, b = toMhz;
    BandMinimum c = at(b - shrink * (b - a)), d = at(a + shrink * (b - a));
    for (int i = 0; i < kMaxGoldenSteps && c.freqMhz < d.freqMhz; ++i) {
        if (c.magnitude < best.magnitude) best = c;
        if (d.magnitude < best.magnitude) best = d;
        if (c.magnitude <= d.magnitude) {
            b = d.freqMhz;
            d = c;
            c = at(b - shrink * (b - a));
        } else {
            a = c.freqMhz;
            c = d;
            d = at(a + shrink * (b - a));
        }
    }
    return best;
}

BandFigures bandFigures(std::span<const double> freqsMhz, std::span<const Gamma> columns,
                        const GammaAt& gammaAt) {
    BandFigures figures;
    const int n = static_cast<int>(std::min(freqsMhz.size(), columns.size()));
    if (n == 0) return figures;
    const auto freq = [&](int i) { return freqsMhz[static_cast<std::size_t>(std::clamp(i, 0, n - 1))]; };
    const BandSummary summary = summariseBand(columns.first(static_cast<std::size_t>(n)));
    const int bestColumn = summary.bestColumn;

    // The dip lies between the best column's neighbours; its bottom may be anywhere there.
    BandMinimum best = smallestReflection(gammaAt, freq(bestColumn - 1), freq(bestColumn + 1));
    const double columnMagnitude = magnitudeOf(columns[static_cast<std::size_t>(bestColumn)]);
    if (!(best.magnitude < columnMagnitude)) best = {freq(bestColumn), columnMagnitude};
    figures.bestMhz = best.freqMhz;
    figures.bestLossDb = returnLossDb(Gamma{best.magnitude, 0});

    BandRun& run = figures.run;
    run.matched = best.magnitude < 1.0 / 3.0;
    if (!run.matched) return figures;
    // The columns just inside the run, or none when only the dip between columns is.
    int first = bestColumn, last = bestColumn;
    if (summary.matched) {
        first = summary.runFirst;
        last = summary.runLast;
    } else {
        first = best.freqMhz < freq(bestColumn) ? bestColumn : bestColumn + 1;
        last = first - 1;
    }
    const double lowInside = first <= last ? freq(first) : best.freqMhz;
    const double highInside = first <= last ? freq(last) : best.freqMhz;
    run.cutBelow = first == 0 && first <= last;
    run.cutAbove = last == n - 1 && first <= last;
    run.fromMhz = run.cutBelow ? freq(0) : swrEdgeBetween(gammaAt, lowInside, freq(first - 1));
    run.toMhz = run.cutAbove ? freq(n - 1) : swrEdgeBetween(gammaAt, highInside, freq(last + 1));
    return figures;
}

}  // namespace vdx
