#include "view/engine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "rf/elements.h"
#include "rf/numbers.h"
#include "view/arc_store.h"
#include "view/chart_mapping.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

void toggleStoredPoint(Program& p, double x, double y) {
    int xPx = 0, yPx = 0;
    if (chartPixel(ChartPoint{x, y}, xPx, yPx)) invertChartPixel(p.screen, xPx, yPx);
}

// The autotune weight of one node: (B/G)^2 w, with the fixed values of the readout where the
// impedance has no finite admittance. A node whose term is not finite counts as very bad.
double qTerm(Gamma g, double z0Ohm, double weight) {
    if (weight == 0) return 0;
    const double d = (1 - g.re) * (1 - g.re) + g.im * g.im;
    double r = kHuge, x = 0;
    if (d != 0) {
        r = (1 - (g.im * g.im + g.re * g.re)) * z0Ohm / d;
        x = 2 * z0Ohm * g.im / d;
    }
    const double m = x * x + r * r;
    double conductance = kTiny, susceptance = kTiny;
    if (m != 0) {
        conductance = r / m;
        susceptance = -x / m;
    }
    const double ratio = susceptance / conductance;
    const double q = ratio * ratio * weight;
    return std::isfinite(q) ? q : kHugeRatio;
}

}  // namespace

void toggleEndMarker(Program& p) {
    toggleEndMarkerAt(p, p.state.engine.endPointX, p.state.engine.endPointY);
}

void eraseArcs(Program& p, int from, int to) {
    auto& s = p.state;
    const int drawn = wholePointsPerArc(s.engine.drawnPointsPerArc);
    for (int i = std::max(from, 1); i <= std::min(to, kMaxElements); ++i) {
        if (!nodeDrawn(s.engine, i)) continue;
        const auto& store = s.engine.arcPointStore[static_cast<std::size_t>(i)];
        for (int k = 1; k <= drawn; ++k)
            toggleStoredPoint(p, store[static_cast<std::size_t>(2 * k)],
                              store[static_cast<std::size_t>(2 * k + 1)]);
        setNodeDrawn(s.engine, i, false);
    }
}

namespace {

// The pixels of the four end-marker dots: each dot's top-left corner, or nothing where it is not
// drawable (as xorSprite rounds them).
struct MarkerPixels {
    std::array<int, 8> xy{};
    std::array<bool, 4> drawable{};
    bool operator==(const MarkerPixels&) const = default;
};

MarkerPixels markerPixels(double x, double y) {
    static constexpr std::array<double, 4> kDx = {-1, 1, -1, 1}, kDy = {-1, 1, 1, -1};
    MarkerPixels m;
    // From 2 on, x - 1 and x + 1 are exact and keep x's fraction, so they round to x's pixel - 1
    // and + 1: one rounding instead of four.
    constexpr double kLow = 2, kHigh = kMaxPixelCoordinate - 2;
    int cx = 0, cy = 0;
    if (x >= kLow && x <= kHigh && y >= kLow && y <= kHigh && chartPixel(ChartPoint{x, y}, cx, cy)) {
        for (std::size_t d = 0; d < 4; ++d) {
            m.xy[2 * d] = cx + static_cast<int>(kDx[d]);
            m.xy[2 * d + 1] = cy + static_cast<int>(kDy[d]);
            m.drawable[d] = true;
        }
        return m;
    }
    for (std::size_t d = 0; d < 4; ++d)
        m.drawable[d] = chartPixel(ChartPoint{x + kDx[d], y + kDy[d]}, m.xy[2 * d], m.xy[2 * d + 1]);
    return m;
}

// toggleEndMarkerAt with the dots already rounded.
void toggleMarkerPixels(Program& p, const MarkerPixels& m) {
    for (std::size_t d = 0; d < 4; ++d)
        if (m.drawable[d])
            xorSpriteAtPixel(p.screen, p.state.pictures.endMarkerDot, m.xy[2 * d], m.xy[2 * d + 1]);
}

}  // namespace

void toggleEndMarkerAt(Program& p, double x, double y) {
    toggleMarkerPixels(p, markerPixels(x, y));
}

namespace {

// computeNetwork with the outputs of the elements taken from `output(element, input, k, points)`.
// All the drawing is XOR and nothing reads the chart meanwhile, so an old point erased where its
// new one is drawn (and the end marker where it stays) is left as it is: the same pixels, less work.
template <typename Output>
void drawNetwork(Program& p, Output output) {
    auto& s = p.state;
    const bool markerShown = nodeDrawn(s.engine, 1);
    const double oldEndX = s.engine.endPointX, oldEndY = s.engine.endPointY;
    if (s.engine.forceFullCompute == 1) s.engine.computeFrom = 1;

    const ElementContext context{s.settings.referenceImpedance, s.settings.workingFrequency,
                                 s.settings.lightSpeed};
    const int points = wholePointsPerArc(s.settings.pointsPerArc);
    int first = std::max(s.engine.computeFrom, 1);
    if (s.engine.staleFrom > 0) first = std::min(first, s.engine.staleFrom);
    const int last = std::min(s.engine.computeTo, kMaxElements);
    if (first <= last) s.engine.staleFrom = 0;
    double qMax = 0, qSum = 0;
    for (int i = first; i <= last; ++i) {
        auto& node = s.engine.gammaTable[static_cast<std::size_t>(i)];
        auto& store = s.engine.arcPointStore[static_cast<std::size_t>(i)];
        int erase = 0;  // old points still to erase
        if (!nodeDrawn(s.engine, i)) {
            setNodeDrawn(s.engine, i, true);
        } else {
            erase = wholePointsPerArc(s.engine.drawnPointsPerArc);
            if (i == s.engine.computeTo) s.engine.drawnPointsPerArc = s.settings.pointsPerArc;
        }

        Gamma in{};
        if constexpr (Output::kTakesInput) {
            const auto& previous = s.engine.gammaTable[static_cast<std::size_t>(i - 1)];
            in = elementInputGamma(Gamma{previous[0], previous[1]}, i == 1);
        }
        auto element = output.prepare(s.design.elementTable[static_cast<std::size_t>(i)], context);
        ChartPoint at;
        for (int k = 1; k <= points; ++k) {
            const Gamma out = output(element, i, in, k, points);
            node[0] = out.re;
            node[1] = out.im;
            s.engine.outputGamma = out;
            at = chartFromGamma(out);
            double& storedX = store[static_cast<std::size_t>(2 * k)];
            double& storedY = store[static_cast<std::size_t>(2 * k + 1)];
            // Each point rounded once: the old one is erased and the new one drawn unless both
            // fall on the same pixel.
            int oldX = 0, oldY = 0, newX = 0, newY = 0;
            const bool oldDrawn = k <= erase && chartPixel(ChartPoint{storedX, storedY}, oldX, oldY);
            const bool newDrawn = chartPixel(at, newX, newY);
            if (!(oldDrawn && newDrawn && oldX == newX && oldY == newY)) {
                if (oldDrawn) invertChartPixel(p.screen, oldX, oldY);
                if (newDrawn) invertChartPixel(p.screen, newX, newY);
            }
            storedX = at.x;
            storedY = at.y;
        }
        for (int k = points + 1; k <= erase; ++k)
            toggleStoredPoint(p, store[static_cast<std::size_t>(2 * k)],
                              store[static_cast<std::size_t>(2 * k + 1)]);
        s.engine.endPointX = at.x;
        s.engine.endPointY = at.y;

        const double q = qTerm(Gamma{node[0], node[1]}, s.settings.referenceImpedance, s.engine.qWeight);
        qMax = std::max(qMax, q);
        qSum += q;
    }
    const double qMean = s.engine.computeTo > 0 ? qSum / s.engine.computeTo : 0;
    s.engine.qPenalty = qMax + qMean / 3;

    const bool markerDrawn = nodeDrawn(s.engine, 1);
    const MarkerPixels oldMarker = markerShown ? markerPixels(oldEndX, oldEndY) : MarkerPixels{};
    const MarkerPixels newMarker =
        markerDrawn ? markerPixels(s.engine.endPointX, s.engine.endPointY) : MarkerPixels{};
    // Unless the marker stays where it is.
    if (!(markerShown && markerDrawn && oldMarker == newMarker)) {
        if (markerShown) toggleMarkerPixels(p, oldMarker);
        if (markerDrawn) toggleMarkerPixels(p, newMarker);
    }
    if (!markerDrawn) return;
    s.marks.markX = s.engine.endPointX;
    s.marks.markY = s.engine.endPointY;
}

// Computes every point as it is drawn, a line's shares by recurrence.
struct ComputedOutput {
    static constexpr bool kTakesInput = true;
    struct Arc {
        PreparedElement element;
        ArcSteps steps;
    };
    static Arc prepare(const Element& e, const ElementContext& context) {
        return {prepareElement(e, context), {}};
    }
    Gamma operator()(Arc& arc, int, Gamma in, int k, int points) const {
        return arc.steps.output(arc.element, in, k, points);
    }
};

// Takes the one point of each arc from a ladder computed ahead.
struct OutputAhead {
    static constexpr bool kTakesInput = false;
    const LadderOutputs& ahead;
    static int prepare(const Element&, const ElementContext&) { return 0; }
    Gamma operator()(int, int i, Gamma, int, int) const { return ahead.node[static_cast<std::size_t>(i)]; }
};

// Ladders computed side by side: the steps of different variants do not depend on each other, so
// the processor overlaps their long chains of divisions.
constexpr std::size_t kSideBySide = 4;

}  // namespace

void computeLadders(const ProgramState& s, std::span<const std::array<Element, kElementRows>> variants,
                    int count, std::span<LadderOutputs> out) {
    const ElementContext context{s.settings.referenceImpedance, s.settings.workingFrequency,
                                 s.settings.lightSpeed};
    const Gamma start{s.engine.gammaTable[0][0], s.engine.gammaTable[0][1]};
    const std::size_t n = std::min(variants.size(), out.size());
    const int last = std::min(count, kMaxElements);
    for (std::size_t v0 = 0; v0 < n; v0 += kSideBySide) {
        const std::size_t v1 = std::min(n, v0 + kSideBySide);
        for (int i = 1; i <= last; ++i) {
            const auto row = static_cast<std::size_t>(i);
            for (std::size_t v = v0; v < v1; ++v) {
                const Gamma in = elementInputGamma(i == 1 ? start : out[v].node[row - 1], i == 1);
                out[v].node[row] = elementOutput(prepareElement(variants[v][row], context), in, 1.0);
            }
        }
    }
}

void computeNetwork(Program& p) {
    drawNetwork(p, ComputedOutput{});
}

void computeNetworkAhead(Program& p, const LadderOutputs& ahead) {
    const auto& s = p.state;
    const int from = s.engine.forceFullCompute == 1 ? 1 : std::max(s.engine.computeFrom, 1);
    const bool wholeLadder =
        (from == 1 || s.engine.staleFrom == 1) && wholePointsPerArc(s.settings.pointsPerArc) == 1;
    if (!wholeLadder) return computeNetwork(p);
    drawNetwork(p, OutputAhead{ahead});
}

}  // namespace vdx
