#include "rf/readout_math.h"

#include <algorithm>
#include <cmath>

#include "rf/numbers.h"
#include "text/number_format.h"

namespace vdx {
namespace {

constexpr double kDisplayZero = 1e-18;  // |G'| and |B'| below this are shown as 0

// √(a² + b²) as written; hypot only where the squares overflow, so ordinary values keep their digits.
double magnitude(double a, double b) {
    const double m = std::sqrt(a * a + b * b);
    return std::isfinite(m) ? m : std::hypot(a, b);
}

// Angle of Γ in degrees, 0 at the positive real axis, counter-clockwise. The tests run in this order
// and a later true one overrides an earlier one.
double phaseDegrees(Gamma g) {
    double a = 90;
    if (std::fabs(g.re) > 0) a = std::atan(std::fabs(g.im) / std::fabs(g.re)) * kDegreesPerRadian;
    double phi = 0;
    if (g.re >= 0 && g.im >= 0) phi = a;
    if (g.re < 0 && g.im >= 0) phi = 180 - a;
    if (g.re <= 0 && g.im <= 0) phi = 180 + a;
    if (g.re > 0 && g.im < 0) phi = 360 - a;
    if (g.re == 0 && g.im == 0) phi = 0;
    return phi;
}

}  // namespace

Readout computeReadout(Gamma g, double z0Ohm, double freqMhz) {
    Readout rd;
    rd.gamma = g;

    const Impedance z = impedanceFromGamma(g, z0Ohm);  // finite: 1e23 at Γ = +1, ±1e23 on overflow
    rd.r = z.r;
    rd.x = z.x;

    const double z2 = rd.r * rd.r + rd.x * rd.x;
    if (z2 == 0) {
        rd.g = rd.b = kTiny;
    } else if (std::isinf(z2)) {
        // |Z| beyond about 1e154: G + jB = 1/Z with the parts scaled down first.
        const double m = std::max(std::fabs(rd.r), std::fabs(rd.x));
        const double rs = rd.r / m, xs = rd.x / m;
        const double n = (rs * rs + xs * xs) * m;
        rd.g = rs / n;
        rd.b = -xs / n;
    } else {
        rd.g = rd.r / z2;
        rd.b = -rd.x / z2;
    }

    // G = 0 on the unit circle (R = 0, X ≠ 0): a pure reactance has infinite Q.
    rd.q = finiteOr(std::fabs(rd.b / rd.g), kHugeRatio);

    // Only a Γ beyond the double range in magnitude overflows here.
    rd.absGamma = finiteOr(magnitude(g.re, g.im), kHugeRatio);
    rd.swr = rd.absGamma != 1 ? (1 + rd.absGamma) / (1 - rd.absGamma) : kHugeRatio;

    rd.phiDeg = phaseDegrees(g);

    // G = 0 is an infinite parallel resistance whatever the sign of the zero.
    rd.rp = rd.g == 0 ? kHugeRatio : finiteOr(1 / rd.g, kHugeRatio);
    rd.xp = rd.b != 0 ? finiteOr(-1 / rd.b, kHugeRatio) : kHugeRatio;

    rd.absZ = finiteOr(magnitude(rd.x, rd.r), kHuge);
    // The working frequency is never 0 (its entry refuses 0); if it were, the L and C values below
    // would take their fixed values.
    const double omega = freqMhz * kTwoPi;

    rd.lp = finiteOr(rd.xp / omega, kHuge);
    rd.ls = finiteOr(rd.x / omega, kHuge);
    rd.cp = rd.xp != 0 ? finiteOr(-1e6 / (rd.xp * omega), kHugeCapacitance) : kHugeCapacitance;
    rd.cs = rd.x != 0 ? finiteOr(-1e6 / (rd.x * omega), kHugeCapacitance) : kHugeCapacitance;
    return rd;
}

ReadoutDisplay displayValues(const Readout& rd) {
    double gPrime = finiteOr(1 / rd.rp, kHuge);
    double bPrime = finiteOr(-1 / rd.xp, kHuge);
    if (rd.r == 0 && rd.x == 0) gPrime = kHuge;
    if (std::fabs(bPrime) < kDisplayZero) bPrime = 0;
    if (std::fabs(gPrime) < kDisplayZero) gPrime = 0;
    return {gPrime, bPrime, rd.r, rd.x, rd.q, rd.absZ, rd.swr, rd.lp, rd.cp, rd.ls, rd.cs};
}

ReflectionDisplay reflectionValues(const Readout& rd) {
    const double db = rd.absGamma != 0 ? kDecibelsPerNeper * std::log(rd.absGamma) : -kHuge;
    return {db, rd.absGamma, rd.phiDeg, rd.gamma.re, rd.gamma.im};
}

double shownPhase(std::string_view tmpl, double phiDeg) {
    return numericValue(formatUsing(tmpl, phiDeg)) == 360 ? 0.0 : phiDeg;
}

}  // namespace vdx
