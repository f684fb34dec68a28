/*
 * Turns each node's reflection coefficient into an impedance, then an admittance, and weights its
 * squared susceptance-to-conductance ratio; the penalty is the largest term plus a third of the
 * mean.
 */
#include "rf/q_penalty.h"

#include <algorithm>
#include <cmath>

#include "rf/numbers.h"

namespace vdx {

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
    // On the rim, as at Γ = j, the conductance is 0 and the ratio infinite.
    return std::isfinite(q) ? q : kHugeRatio;
}

double qPenalty(std::span<const Gamma> nodes, double z0Ohm, double weight, int count) {
    if (weight == 0) return 0;  // every term is 0
    double qMax = 0, qSum = 0;
    for (const Gamma node : nodes) {
        const double q = qTerm(node, z0Ohm, weight);
        qMax = std::max(qMax, q);
        qSum += q;
    }
    // The divisor is the caller's count, not nodes.size(); without a positive count only the
    // maximum remains.
    const double qMean = count > 0 ? qSum / count : 0;
    return qMax + qMean / 3;
}

}  // namespace vdx
