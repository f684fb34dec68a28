#include "rf/readout_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "support/program_pi.h"

namespace vdx {
namespace {

using test::kProgramPi;

using Complex = std::complex<double>;

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMinNormal = std::numeric_limits<double>::min();
constexpr double kDenormal = std::numeric_limits<double>::denorm_min();
constexpr double kOpen = 1e23;
constexpr double kHugeRatioValue = 9.99999e+24;
constexpr double kHugeCapacitanceValue = 9.9999999e+22;
constexpr double kTinyValue = 9.99999e-24;

void expectRelative(double actual, double expected, double tolerance, const char* what) {
    EXPECT_NEAR(actual, expected, tolerance * std::max(std::fabs(expected), 1e-300)) << what;
}

struct ImpedanceCase {
    const char* name;
    double rOhm, xOhm, z0Ohm, freqMhz;
};

// Each quantity from its textbook definition: Γ = (Z - Z0)/(Z + Z0), Y = 1/Z, series Q = |X|/R, parallel
// elements from Y = G + jB (Rp = 1/G, Lp = -1/(ωB), Cp = B/ω), series elements from X (Ls = X/ω, Cs =
// -1/(ωX)), with ω in Mrad/s so that L is in µH and C in µF (times 1e6 for pF).
TEST(ComputeReadout, GeneralPointsMatchTextbookFormulas) {
    const ImpedanceCase cases[] = {
        {"capacitiveAt100MHz", 25, -30, 50, 100},  {"inductiveAt14MHz", 100, 75, 50, 14.2},
        {"seventyFiveOhmAt1MHz", 10, 5, 75, 1},    {"highImpedanceCapacitive", 1000, -2000, 50, 435},
        {"lowResistanceHighQ", 0.5, 40, 50, 7.05}, {"negativeResistance", -20, 10, 50, 100},
        {"negativeReference", 30, 20, -50, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Complex z(c.rOhm, c.xOhm);
        const Complex gamma = (z - c.z0Ohm) / (z + c.z0Ohm);
        const Complex y = 1.0 / z;
        const double omega = 2 * kProgramPi * c.freqMhz;
        const double absGamma = std::abs(gamma);
        double phi = std::arg(gamma) * 180 / std::acos(-1.0);
        if (phi < 0) phi += 360;

        const Readout rd = computeReadout({gamma.real(), gamma.imag()}, c.z0Ohm, c.freqMhz);
        const double tol = 1e-10;
        expectRelative(rd.r, c.rOhm, tol, "R");
        expectRelative(rd.x, c.xOhm, tol, "X");
        expectRelative(rd.absZ, std::abs(z), tol, "|Z|");
        expectRelative(rd.g, y.real(), tol, "G");
        expectRelative(rd.b, y.imag(), tol, "B");
        expectRelative(rd.q, std::fabs(c.xOhm) / std::fabs(c.rOhm), tol, "Q");
        expectRelative(rd.absGamma, absGamma, tol, "|Gamma|");
        expectRelative(rd.phiDeg, phi, 1e-7, "phi");  // 57.29578 degrees per radian
        expectRelative(rd.swr, (1 + absGamma) / (1 - absGamma), tol, "SWR");
        expectRelative(rd.rp, 1 / y.real(), tol, "Rp");
        expectRelative(rd.xp, -1 / y.imag(), tol, "Xp");
        expectRelative(rd.ls, c.xOhm / omega, tol, "Ls");
        expectRelative(rd.lp, -1 / (omega * y.imag()), tol, "Lp");
        expectRelative(rd.cs, -1e6 / (omega * c.xOhm), tol, "Cs");
        expectRelative(rd.cp, 1e6 * y.imag() / omega, tol, "Cp");
        EXPECT_EQ(rd.gamma.re, gamma.real());
        EXPECT_EQ(rd.gamma.im, gamma.imag());
    }
}

TEST(ComputeReadout, PhaseInEveryQuadrant) {
    struct Case {
        const char* name;
        double re, im;
    } const cases[] = {
        {"first", 0.3, 0.4},      {"second", -0.3, 0.4},     {"third", -0.3, -0.4},  {"fourth", 0.3, -0.4},
        {"positiveReal", 0.7, 0}, {"negativeReal", -0.5, 0}, {"plusJAxis", 0, 0.25}, {"minusJAxis", 0, -0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double expected = std::atan2(c.im, c.re) * 180 / std::acos(-1.0);
        if (expected < 0) expected += 360;
        EXPECT_NEAR(computeReadout({c.re, c.im}, 50, 100).phiDeg, expected, 1e-5);
    }
}

// The points where the formulas divide by zero, with the values shown for them.
TEST(ComputeReadout, SpecialPoints) {
    const double z0 = 50, f = 100;
    const double omega = 2 * kProgramPi * f;
    struct Case {
        const char* name;
        Gamma g;
        double r, x, q, absGamma, phiDeg, swr, rp, xp, ls, cs, cp, gPrime, bPrime;
    } const cases[] = {
        // Z = Z0: G = 1/Z0, B = 0 so Xp is the fixed value; X = 0 so Cs is too.
        {"centre",
         {0, 0},
         50,
         0,
         0,
         0,
         0,
         1,
         50,
         kHugeRatioValue,
         0,
         kHugeCapacitanceValue,
         -1e6 / (kHugeRatioValue * omega),
         1 / 50.0,
         0},
        // Short: |Z| = 0 so G = B = the tiny value; G' shown as 1e23.
        {"short",
         {-1, 0},
         0,
         0,
         1,
         1,
         180,
         kHugeRatioValue,
         1 / kTinyValue,
         -1 / kTinyValue,
         0,
         kHugeCapacitanceValue,
         -1e6 / (-1 / kTinyValue * omega),
         1e23,
         0},
        // Open: R = 1e23, B = 0.
        {"open",
         {1, 0},
         kOpen,
         0,
         0,
         1,
         0,
         kHugeRatioValue,
         kOpen,
         kHugeRatioValue,
         0,
         kHugeCapacitanceValue,
         -1e6 / (kHugeRatioValue * omega),
         0,
         0},
        // +j: R = 0, X = Z0 so G = 0: Q and Rp infinite, shown as the fixed value; G' shown as 0.
        {"plusJ",
         {0, 1},
         0,
         50,
         kHugeRatioValue,
         1,
         90,
         kHugeRatioValue,
         kHugeRatioValue,
         50,
         50 / omega,
         -1e6 / (50 * omega),
         -1e6 / (50 * omega),
         0,
         -1 / 50.0},
        {"minusJ",
         {0, -1},
         0,
         -50,
         kHugeRatioValue,
         1,
         270,
         kHugeRatioValue,
         kHugeRatioValue,
         -50,
         -50 / omega,
         1e6 / (50 * omega),
         1e6 / (50 * omega),
         0,
         1 / 50.0},
        // Γ = -0.5: Z = Z0/3, purely resistive.
        {"negativeRealAxis",
         {-0.5, 0},
         50.0 / 3,
         0,
         0,
         0.5,
         180,
         3,
         50.0 / 3,
         kHugeRatioValue,
         0,
         kHugeCapacitanceValue,
         -1e6 / (kHugeRatioValue * omega),
         3 / 50.0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Readout rd = computeReadout(c.g, z0, f);
        const double tol = 1e-12;
        expectRelative(rd.r, c.r, tol, "R");
        expectRelative(rd.x, c.x, tol, "X");
        expectRelative(rd.q, c.q, tol, "Q");
        expectRelative(rd.absGamma, c.absGamma, tol, "|Gamma|");
        expectRelative(rd.phiDeg, c.phiDeg, tol, "phi");
        expectRelative(rd.swr, c.swr, tol, "SWR");
        expectRelative(rd.rp, c.rp, tol, "Rp");
        expectRelative(rd.xp, c.xp, tol, "Xp");
        expectRelative(rd.ls, c.ls, tol, "Ls");
        expectRelative(rd.cs, c.cs, tol, "Cs");
        expectRelative(rd.cp, c.cp, tol, "Cp");
        const ReadoutDisplay shown = displayValues(rd);
        expectRelative(shown.gPrime, c.gPrime, tol, "G'");
        expectRelative(shown.bPrime, c.bPrime, tol, "B'");
    }
}

// A pure reactance (R = 0, X ≠ 0) has G = 0 of either sign: Q and Rp are infinite and shown as the fixed
// value, never with a sign.
TEST(ComputeReadout, PurelyReactivePointsHaveInfiniteQAndRp) {
    struct Case {
        const char* name;
        Gamma g;
        double z0Ohm;
    } const cases[] = {
        {"plusJ", {0, 1}, 50},
        {"minusJ", {0, -1}, 50},
        {"plusJNegativeReference", {0, 1}, -50},
        {"minusJNegativeReference", {0, -1}, -50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Readout rd = computeReadout(c.g, c.z0Ohm, 100);
        ASSERT_EQ(rd.r, 0);
        EXPECT_EQ(rd.q, kHugeRatioValue);
        EXPECT_EQ(rd.rp, kHugeRatioValue);
        EXPECT_EQ(displayValues(rd).gPrime, 0);
    }
}

// Far outside the chart the squares overflow; the quantities must still follow their definitions.
TEST(ComputeReadout, HugeValuesKeepTheirMeaning) {
    // Γ = 1 + j·5e-154: |1 - Γ|² = Γi², X = 2 Z0 Γi / Γi² = 2e155 ohm and R = -Z0 Γi² / Γi² = -Z0, so
    // |Z|² = X² + R² overflows; B = -X/|Z|² = -1/(X + R²/X), G = R/|Z|², Xp = -1/B.
    const double x = 2e155;
    const Readout nearOpen = computeReadout({1, 5e-154}, 50, 100);
    expectRelative(nearOpen.r, -50, 1e-12, "R");
    expectRelative(nearOpen.x, x, 1e-12, "X");
    expectRelative(nearOpen.b, -1 / (x + 2500 / x), 1e-12, "B");
    expectRelative(nearOpen.g, -50 / x / (x + 2500 / x), 1e-12, "G");
    expectRelative(nearOpen.xp, x + 2500 / x, 1e-12, "Xp");
    expectRelative(nearOpen.absZ, x, 1e-12, "|Z|");
    // |Γ| = √2 · 1e200, and z tends to -1 so R = -Z0.
    const Readout huge = computeReadout({1e200, 1e200}, 50, 100);
    expectRelative(huge.absGamma, std::sqrt(2.0) * 1e200, 1e-12, "|Gamma|");
    expectRelative(huge.swr, -1, 1e-12, "SWR");
    expectRelative(huge.r, -50, 1e-12, "R");
}

TEST(ComputeReadout, ShortCircuitConductanceIsTheTinyValue) {
    const Readout rd = computeReadout({-1, 0}, 50, 100);
    EXPECT_EQ(rd.g, kTinyValue);
    EXPECT_EQ(rd.b, kTinyValue);
}

std::vector<double> extremeValues() {
    std::vector<double> v = {0,          1,         0.5,   1 - 0x1p-53, 1 + 0x1p-52, 1e-160, 1e-300,
                             kMinNormal, kDenormal, 1e160, 1e300,       kMax,        0.6,    0.8};
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) v.push_back(-v[i]);
    return v;
}

bool allFinite(const Readout& rd) {
    for (const double v : {rd.r, rd.x, rd.absZ, rd.g, rd.b, rd.q, rd.absGamma, rd.phiDeg, rd.swr, rd.rp,
                           rd.xp, rd.ls, rd.lp, rd.cs, rd.cp})
        if (!std::isfinite(v)) return false;
    const ReadoutDisplay d = displayValues(rd);
    for (const double v : {d.gPrime, d.bPrime, d.r, d.x, d.q, d.absZ, d.swr, d.lp, d.cp, d.ls, d.cs})
        if (!std::isfinite(v)) return false;
    const ReflectionDisplay f = reflectionValues(rd);
    for (const double v : {f.db, f.absGamma, f.phiDeg, f.re, f.im})
        if (!std::isfinite(v)) return false;
    return true;
}

TEST(ComputeReadout, EveryFieldFiniteForExtremeGamma) {
    const std::vector<double> parts = extremeValues();
    for (const double z0 : {50.0, -50.0, 1e-300, 1e300}) {
        for (const double f : {100.0, 1e-300, 1e300, -3.5}) {
            for (const double re : parts) {
                for (const double im : parts) {
                    ASSERT_TRUE(allFinite(computeReadout({re, im}, z0, f)))
                        << "gamma " << re << "," << im << " z0 " << z0 << " f " << f;
                }
            }
        }
    }
}

TEST(ComputeReadout, EveryFieldFiniteOnTheUnitCircle) {
    // Points where 1 - |Γ|² rounds to exactly 0 make G = 0.
    const double pi = std::acos(-1.0);
    for (int k = 0; k < 3600; ++k) {
        const double t = k * pi / 1800;
        const Gamma g{std::cos(t), std::sin(t)};
        ASSERT_TRUE(allFinite(computeReadout(g, 50, 100))) << "angle step " << k;
    }
}

TEST(ComputeReadout, WorkingFrequencyOfZeroGivesFixedValues) {
    const Readout rd = computeReadout({0.2, 0.3}, 50, 0);
    EXPECT_TRUE(allFinite(rd));
    EXPECT_EQ(std::fabs(rd.ls), kOpen);
    EXPECT_EQ(std::fabs(rd.cs), kHugeCapacitanceValue);
}

TEST(DisplayValues, ConductanceAndSusceptanceFromParallelParts) {
    struct Case {
        const char* name;
        double r, x, rp, xp;
        double gPrime, bPrime;
    } const cases[] = {
        {"ordinary", 25, -30, 61, -50.833333333333336, 1 / 61.0, 1 / 50.833333333333336},
        {"tinyConductanceShownAsZero", 1e20, 0, 1e20, 40, 0, -1 / 40.0},
        {"tinySusceptanceShownAsZero", 40, 0, 40, 1e19, 1 / 40.0, 0},
        {"shortShowsOpenConductance", 0, 0, 1 / kTinyValue, -1 / kTinyValue, 1e23, 0},
        {"negativeTinyShownAsZero", 1, 1, -1e30, 1e25, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Readout rd;
        rd.r = c.r;
        rd.x = c.x;
        rd.rp = c.rp;
        rd.xp = c.xp;
        const ReadoutDisplay d = displayValues(rd);
        EXPECT_DOUBLE_EQ(d.gPrime, c.gPrime);
        EXPECT_DOUBLE_EQ(d.bPrime, c.bPrime);
    }
}

// Nothing is scaled for display: a value just below a rounding boundary is shown as computed and the
// template rounds it, and the record keeps what was computed.
TEST(DisplayValues, ShownValuesAreTheComputedOnes) {
    const double nearBoundary = 49.99999, plain = 1.234549;
    Readout rd;
    rd.r = rd.x = rd.q = rd.absZ = rd.swr = rd.lp = rd.cp = rd.ls = rd.cs = nearBoundary;
    rd.rp = 1 / 0.0199999;
    rd.xp = -1 / plain;
    const Readout before = rd;
    const ReadoutDisplay d = displayValues(rd);
    EXPECT_EQ(d.gPrime, 1 / (1 / 0.0199999));
    EXPECT_EQ(d.bPrime, -1 / (-1 / plain));
    for (const double v : {d.r, d.x, d.q, d.absZ, d.swr, d.lp, d.cp, d.ls, d.cs}) EXPECT_EQ(v, nearBoundary);
    for (const double v : {rd.r, rd.x, rd.q, rd.absZ, rd.swr, rd.lp, rd.cp, rd.ls, rd.cs})
        EXPECT_EQ(v, nearBoundary);
    EXPECT_EQ(rd.rp, before.rp);
    EXPECT_EQ(rd.xp, before.xp);
}

TEST(ReflectionValues, Decibels) {
    struct Case {
        const char* name;
        double absGamma;
        double db;  // 20 log10 |Γ|
    } const cases[] = {
        {"matched", 0, -1e23},
        {"total", 1, 0},
        {"half", 0.5, 20 * std::log10(0.5)},
        // 20 x 0.4342944819 x ln 0.1 = -19.99999999985: shown as computed, the template rounds it.
        {"tenth", 0.1, -19.99999999985},
        {"nearMinus20", std::pow(10, -19.99999 / 20), -19.99999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Readout rd;
        rd.absGamma = c.absGamma;
        EXPECT_NEAR(reflectionValues(rd).db, c.db, 1e-9 * std::max(1.0, std::fabs(c.db)));
    }
}

TEST(ReflectionValues, GammaPartsShownAsComputed) {
    Readout rd;
    rd.absGamma = 0.4999999;
    rd.phiDeg = 123.4549;
    rd.gamma = {0.4999999, -0.3999999};
    const ReflectionDisplay d = reflectionValues(rd);
    EXPECT_EQ(d.absGamma, 0.4999999);
    EXPECT_EQ(d.phiDeg, 123.4549);
    EXPECT_EQ(d.re, 0.4999999);
    EXPECT_EQ(d.im, -0.3999999);
}

// φ is shown in 0 <= φ < 360: only a phase whose text in the template would read 360 becomes 0. The
// boundaries: 359.995 is held as 359.99500000000000455 (rounds up to 360.00 in two places), 359.994999
// rounds to 359.99; 359.99995 is held as 359.99995000000001 (360.0000 in four places).
TEST(ShownPhase, RoundingUpTo360ShowsZero) {
    struct Case {
        const char* name;
        const char* tmpl;
        double phiDeg, shown;
    } const cases[] = {
        {"zero", "+###.##", 0, 0},
        {"half", "+###.##", 180, 180},
        {"belowTheBoundary", "+###.##", 359.994999, 359.994999},
        {"atTheBoundary", "+###.##", 359.995, 0},
        {"justBelow360", "+###.##", 360 - 0x1p-44, 0},
        {"exactly360", "+###.##", 360, 0},
        {"fourPlacesBelow", "+###.####", 359.99994, 359.99994},
        {"fourPlacesAt", "+###.####", 359.99995, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownPhase(c.tmpl, c.phiDeg), c.shown);
    }
}

}  // namespace
}  // namespace vdx
