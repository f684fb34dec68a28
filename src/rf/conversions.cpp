#include "rf/conversions.h"

#include <algorithm>
#include <cmath>

#include "rf/numbers.h"

namespace vdx {
namespace {

// Γ = (z - 1) / (z + 1) of a normalised impedance u + jv, or Γ = (1 - y) / (1 + y) of a normalised
// admittance u + jv: the same quotient negated, but each numerator keeps its own order of terms so that
// it rounds exactly as its formula is written.
Gamma gammaFromNormalised(double u, double v, bool admittance) {
    if (!std::isfinite(u) || !std::isfinite(v)) return {admittance ? -1.0 : 1.0, 0};
    const double sign = admittance ? -1 : 1;
    const double den = (1 + u) * (1 + u) + v * v;
    if (std::isinf(den)) {
        // Squares overflow: divide numerator and denominator by s².
        const double s = std::max(std::fabs(u), std::fabs(v));
        const double us = u / s, vs = v / s, t = 1 / s;
        const double dens = (t + us) * (t + us) + vs * vs;
        return {sign * (us * us + vs * vs - t * t) / dens, sign * 2 * vs * t / dens};
    }
    if (den == 0) return {sign * kHuge, 0};  // the pole at -1
    if (admittance) return {(1 - u * u - v * v) / den, -2 * v / den};
    return {(u * u + v * v - 1) / den, 2 * v / den};
}

}  // namespace

Impedance impedanceFromGamma(Gamma g, double z0Ohm) {
    const double d = (1 - g.re) * (1 - g.re) + g.im * g.im;
    if (d == 0) return {kHuge, 0};
    Impedance z;
    if (std::isinf(d)) {
        // |Γ| beyond about 1e154: the same quotients with numerator and denominator divided by s².
        const double s = std::max(std::fabs(g.re), std::fabs(g.im));
        const double a = g.re / s, b = g.im / s, t = 1 / s;
        const double ds = (t - a) * (t - a) + b * b;
        z = {z0Ohm * (t * t - a * a - b * b) / ds, 2 * z0Ohm * b * t / ds};
    } else {
        z = {z0Ohm * (1 - g.re * g.re - g.im * g.im) / d, 2 * z0Ohm * g.im / d};
    }
    return {finiteOr(z.r, kHuge), finiteOr(z.x, kHuge)};
}

Gamma gammaFromImpedance(double rOhm, double xOhm, double z0Ohm) {
    if (z0Ohm == 0) return rOhm == 0 && xOhm == 0 ? Gamma{-1, 0} : Gamma{1, 0};
    return gammaFromNormalised(rOhm / z0Ohm, xOhm / z0Ohm, false);
}

Gamma gammaFromAdmittance(double gSiemens, double bSiemens, double z0Ohm) {
    return gammaFromNormalised(gSiemens * z0Ohm, bSiemens * z0Ohm, true);
}

}  // namespace vdx
