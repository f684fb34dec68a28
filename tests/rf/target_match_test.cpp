// The mismatch against a complex target, against formulas written out here: the power-wave
// reflection (Z - Zt*)/(Z + Zt) in real arithmetic, and the power it lets through.
#include "rf/target_match.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vdx {
namespace {

// Γ of Z against Z0, the textbook (Z - Z0)/(Z + Z0) in real and imaginary parts.
Gamma gammaOf(double r, double x, double z0) {
    const double nr = r - z0, ni = x, dr = r + z0, di = x;
    const double d = dr * dr + di * di;
    return {(nr * dr + ni * di) / d, (ni * dr - nr * di) / d};
}

// (Z - Zt*)/(Z + Zt) with Z = R + jX, Zt = Rt + jXt, written out.
Gamma powerWaveGamma(double r, double x, double rt, double xt) {
    const double nr = r - rt, ni = x + xt, dr = r + rt, di = x + xt;
    const double d = dr * dr + di * di;
    return {(nr * dr + ni * di) / d, (ni * dr - nr * di) / d};
}

TEST(TargetMatch, AgreesWithThePowerWaveFormulaAndItsPowerBalance) {
    const double z0 = 50;
    const struct {
        double r, x, rt, xt;
    } cases[] = {
        {25, -10, 25, 10},   // the conjugate match of a complex source: no mismatch at all
        {25, 10, 25, 10},    // the same impedance, not its conjugate
        {100, 40, 12, -30},  // an interstage with a capacitive source
        {3, 0, 75, 0},       // a real target other than Z0
        {50, 0, 50, 0},      // Zt = Z0: the ordinary reflection
        {0, 80, 20, 5},      // a pure reactance reflects everything
        {1e4, -2e3, 8, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "+j" << c.x << " vs " << c.rt << "+j" << c.xt);
        const Gamma t = mismatchAgainst(gammaOf(c.r, c.x, z0), z0, Impedance{c.rt, c.xt});
        const Gamma expected = powerWaveGamma(c.r, c.x, c.rt, c.xt);
        EXPECT_NEAR(t.re, expected.re, 1e-12);
        EXPECT_NEAR(t.im, expected.im, 1e-12);
        // The power delivered into Z from a source Zt: 1 - |Γt|² = 4 R Rt / |Z + Zt|².
        const double through = 4 * c.r * c.rt / (std::pow(c.r + c.rt, 2) + std::pow(c.x + c.xt, 2));
        EXPECT_NEAR(1 - (t.re * t.re + t.im * t.im), through, 1e-12);
    }
    const Gamma conjugate = mismatchAgainst(gammaOf(25, -10, z0), z0, Impedance{25, 10});
    EXPECT_NEAR(std::hypot(conjugate.re, conjugate.im), 0, 1e-15);
}

TEST(TargetMatch, TheOpenCircuitReflectsWhollyAndTargetsNeedAResistance) {
    const Gamma open = mismatchAgainst(Gamma{1, 0}, 50, Impedance{30, -20});
    EXPECT_DOUBLE_EQ(open.re, 1);
    EXPECT_DOUBLE_EQ(open.im, 0);
    EXPECT_TRUE(usableTarget({25, -10}));
    for (const Impedance bad :
         {Impedance{0, 10}, Impedance{-5, 0}, Impedance{NAN, 0}, Impedance{5, INFINITY}})
        EXPECT_FALSE(usableTarget(bad)) << bad.r << " " << bad.x;
    EXPECT_EQ(targetText({25, -10}), "25-j10");
    EXPECT_EQ(targetText({12.5, 0}), "12.5+j0");
}

}  // namespace
}  // namespace vdx
