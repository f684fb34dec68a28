/*
 * Turns a point typed as impedance, admittance or reflection into Γ, and into a full readout. The
 * readout is first computed from Γ, then the fields that follow directly from the typed pair are
 * written over it, so that they don't carry the rounding of the trip through Γ.
 */
#include "rf/typed_point.h"

#include <cmath>
#include <numbers>

#include "rf/numbers.h"

namespace vdx {

std::optional<Gamma> gammaOfTypedPoint(TypedPointKind kind, double first, double second, double z0Ohm) {
    // Written as a negated comparison so that a NaN z0Ohm is refused too.
    if (!std::isfinite(first) || !std::isfinite(second) || !(z0Ohm > 0)) return std::nullopt;
    Gamma g;
    switch (kind) {
        case TypedPointKind::impedance:
            if (first < 0) return std::nullopt;
            g = gammaFromImpedance(first, second, z0Ohm);
            break;
        case TypedPointKind::admittance:
            if (first < 0) return std::nullopt;
            g = gammaFromAdmittance(first, second, z0Ohm);
            break;
        case TypedPointKind::reflection:
            if (first < 0 || first > 1) return std::nullopt;
            // The typed angle exactly (the readout's own π is the chart's rounded one).
            g = Gamma{first * std::cos(second * std::numbers::pi / 180),
                      first * std::sin(second * std::numbers::pi / 180)};
            break;
    }
    if (!std::isfinite(g.re) || !std::isfinite(g.im) || std::hypot(g.re, g.im) > 1) return std::nullopt;
    return g;
}

Readout typedPointReadout(TypedPointKind kind, double first, double second, double z0Ohm, double freqMhz) {
    const std::optional<Gamma> g = gammaOfTypedPoint(kind, first, second, z0Ohm);
    // A refused point leaves no mark in the result: the base comes from a default Gamma and the
    // typed fields still go on top. gammaOfTypedPoint is what tells a refusal.
    Readout rd = computeReadout(g.value_or(Gamma{}), z0Ohm, freqMhz);
    const double omega = freqMhz * kTwoPi;
    switch (kind) {
        case TypedPointKind::impedance:
            rd.r = first;
            rd.x = second;
            rd.absZ = finiteOr(std::hypot(first, second), kHuge);
            rd.ls = finiteOr(second / omega, kHuge);
            rd.cs = second != 0 ? finiteOr(-1e6 / (second * omega), kHugeCapacitance) : kHugeCapacitance;
            break;
        case TypedPointKind::admittance:
            rd.g = first;
            rd.b = second;
            rd.q = finiteOr(std::fabs(second / first), kHugeRatio);
            rd.rp = first == 0 ? kHugeRatio : finiteOr(1 / first, kHugeRatio);
            rd.xp = second != 0 ? finiteOr(-1 / second, kHugeRatio) : kHugeRatio;
            // Lp and Cp read the Xp set just above, so they must come after it.
            rd.lp = finiteOr(rd.xp / omega, kHuge);
            rd.cp = rd.xp != 0 ? finiteOr(-1e6 / (rd.xp * omega), kHugeCapacitance) : kHugeCapacitance;
            break;
        case TypedPointKind::reflection:
            rd.absGamma = first;
            // The inner fmod keeps the sign of the angle, hence the added turn and the second
            // fmod: -90 becomes 270, and 360 becomes 0.
            rd.phiDeg = first == 0 ? 0 : std::fmod(std::fmod(second, 360.0) + 360.0, 360.0);
            rd.swr = first != 1 ? (1 + first) / (1 - first) : kHugeRatio;
            break;
    }
    return rd;
}

}  // namespace vdx
