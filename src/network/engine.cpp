#include "network/engine.h"

#include <algorithm>
#include <cmath>

#include "chart/raster_primitives.h"
#include "core/constants.h"
#include "rf/elements.h"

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

int wholePointsPerArc(double pointsPerArc) {
    if (!(pointsPerArc >= 1)) return 1;
    return static_cast<int>(std::min(std::floor(pointsPerArc), static_cast<double>(kMaxPointsPerArc)));
}

void toggleEndMarker(Program& p) {
    const auto& s = p.state;
    const double x = s.endPointX, y = s.endPointY;
    xorSprite(p, s.endMarkerDot, x - 1, y - 1);
    xorSprite(p, s.endMarkerDot, x + 1, y + 1);
    xorSprite(p, s.endMarkerDot, x - 1, y + 1);
    xorSprite(p, s.endMarkerDot, x + 1, y - 1);
}

void eraseArcs(Program& p, int from, int to) {
    auto& s = p.state;
    const int drawn = wholePointsPerArc(s.drawnPointsPerArc);
    for (int i = std::max(from, 1); i <= std::min(to, kMaxElements); ++i) {
        auto& node = s.gammaTable[static_cast<std::size_t>(i)];
        if (node[2] == 0) continue;
        const auto& store = s.arcPointStore[static_cast<std::size_t>(i)];
        for (int k = 1; k <= drawn; ++k)
            toggleStoredPoint(p, store[static_cast<std::size_t>(2 * k)],
                              store[static_cast<std::size_t>(2 * k + 1)]);
        node[2] = 0;
    }
}

void computeNetwork(Program& p) {
    auto& s = p.state;
    if (s.gammaTable[1][2] == 1) toggleEndMarker(p);
    if (s.forceFullCompute == 1) s.computeFrom = 1;

    const ElementContext context{s.referenceImpedance, s.workingFrequency, s.lightSpeed};
    const int points = wholePointsPerArc(s.pointsPerArc);
    int first = std::max(s.computeFrom, 1);
    if (s.staleFrom > 0) first = std::min(first, s.staleFrom);
    const int last = std::min(s.computeTo, kMaxElements);
    if (first <= last) s.staleFrom = 0;
    double qMax = 0, qSum = 0;
    for (int i = first; i <= last; ++i) {
        auto& node = s.gammaTable[static_cast<std::size_t>(i)];
        auto& store = s.arcPointStore[static_cast<std::size_t>(i)];
        if (node[2] == 0) {
            node[2] = 1;
        } else {
            const int drawn = wholePointsPerArc(s.drawnPointsPerArc);
            for (int k = 1; k <= drawn; ++k)
                toggleStoredPoint(p, store[static_cast<std::size_t>(2 * k)],
                                  store[static_cast<std::size_t>(2 * k + 1)]);
            if (i == s.computeTo) s.drawnPointsPerArc = s.pointsPerArc;
        }

        const auto& previous = s.gammaTable[static_cast<std::size_t>(i - 1)];
        const Gamma in = elementInputGamma(Gamma{previous[0], previous[1]}, i == 1);
        const PreparedElement element = prepareElement(s.elementTable[static_cast<std::size_t>(i)], context);
        ChartPoint at;
        for (int k = 1; k <= points; ++k) {
            const Gamma out = elementOutput(element, in, static_cast<double>(k) / points);
            node[0] = out.re;
            node[1] = out.im;
            s.outputGamma = out;
            at = chartFromGamma(out);
            toggleStoredPoint(p, at.x, at.y);
            store[static_cast<std::size_t>(2 * k)] = at.x;
            store[static_cast<std::size_t>(2 * k + 1)] = at.y;
        }
        s.endPointX = at.x;
        s.endPointY = at.y;

        const double q = qTerm(Gamma{node[0], node[1]}, s.referenceImpedance, s.qWeight);
        qMax = std::max(qMax, q);
        qSum += q;
    }
    const double qMean = s.computeTo > 0 ? qSum / s.computeTo : 0;
    s.qPenalty = qMax + qMean / 3;

    if (s.gammaTable[1][2] == 0) return;
    toggleEndMarker(p);
    s.markX = s.endPointX;
    s.markY = s.endPointY;
}

}  // namespace vdx
