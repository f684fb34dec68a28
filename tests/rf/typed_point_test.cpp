// A typed point: its Γ by the textbook conversions written here, and a readout that holds the typed
// values themselves.
#include "rf/typed_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vdx {
namespace {

TEST(TypedPoint, GammaOfEachKindAndTheReadoutKeepsTheTypedPair) {
    const double z0 = 50, f = 100;
    {
        const std::optional<Gamma> g = gammaOfTypedPoint(TypedPointKind::impedance, 37.3, -12.5, z0);
        ASSERT_TRUE(g);
        // (Z - Z0)/(Z + Z0) with Z = 37.3 - j12.5.
        const double d = (87.3 * 87.3 + 12.5 * 12.5);
        EXPECT_NEAR(g->re, (-12.7 * 87.3 + 12.5 * 12.5) / d, 1e-15);
        EXPECT_NEAR(g->im, (-12.5 * 87.3 - 12.7 * 12.5) / d, 1e-15);
        const Readout rd = typedPointReadout(TypedPointKind::impedance, 37.3, -12.5, z0, f);
        EXPECT_EQ(rd.r, 37.3);
        EXPECT_EQ(rd.x, -12.5);
        // The readout's ω takes the program's rounded π: agreement to its 7 digits.
        const double cs = -1e6 / (-12.5 * 2 * std::numbers::pi * f);
        EXPECT_NEAR(rd.cs, cs, cs * 1e-6);
    }
    {
        const Readout rd = typedPointReadout(TypedPointKind::admittance, 0.02, 0.01, z0, f);
        EXPECT_EQ(rd.g, 0.02);
        EXPECT_EQ(rd.b, 0.01);
        EXPECT_EQ(rd.q, 0.5);
        // Y = 0.02 + j0.01 is Z = 1/Y = 40 - j20.
        const Gamma g = *gammaOfTypedPoint(TypedPointKind::admittance, 0.02, 0.01, z0);
        const Impedance z = impedanceFromGamma(g, z0);
        EXPECT_NEAR(z.r, 40, 1e-12);
        EXPECT_NEAR(z.x, -20, 1e-12);
    }
    {
        const Readout rd = typedPointReadout(TypedPointKind::reflection, 0.5, -90, z0, f);
        EXPECT_EQ(rd.absGamma, 0.5);
        EXPECT_EQ(rd.phiDeg, 270);
        EXPECT_EQ(rd.swr, 3);
        EXPECT_NEAR(rd.gamma.re, 0, 1e-15);
        EXPECT_NEAR(rd.gamma.im, -0.5, 1e-15);
    }
}

TEST(TypedPoint, PointsOffTheChartHaveNoGamma) {
    const struct {
        TypedPointKind kind;
        double first, second;
    } off[] = {
        {TypedPointKind::impedance, -1, 0},    {TypedPointKind::admittance, -0.01, 0},
        {TypedPointKind::reflection, 1.01, 0}, {TypedPointKind::reflection, -0.2, 0},
        {TypedPointKind::impedance, NAN, 0},   {TypedPointKind::impedance, 10, INFINITY},
    };
    for (const auto& c : off)
        EXPECT_FALSE(gammaOfTypedPoint(c.kind, c.first, c.second, 50)) << c.first << " " << c.second;
    EXPECT_TRUE(gammaOfTypedPoint(TypedPointKind::impedance, 0, 30, 50));  // the rim is on the chart
}

}  // namespace
}  // namespace vdx
