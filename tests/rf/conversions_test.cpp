#include "rf/conversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "view/chart_mapping.h"

namespace vdx {
namespace {

using Complex = std::complex<double>;

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Textbook relations, written independently of the code under test.
Complex textbookGamma(Complex z, double z0) {
    return (z - z0) / (z + z0);
}
Complex textbookImpedance(Complex gamma, double z0) {
    return z0 * (1.0 + gamma) / (1.0 - gamma);
}

struct ChartCase {
    const char* name;
    double xPx, yPx;
    double re, im;  // Γ read off the chart's scale: 232 px per unit right, 172 px per unit up from (234, 173)
    double rOhm, xOhm;
};

TEST(ChartMapping, ChartPointsToGammaAndImpedance) {
    const double z0 = 50;
    const ChartCase cases[] = {
        {"centreIsMatched", 234, 173, 0, 0, 50, 0},
        {"leftEndIsShort", 2, 173, -1, 0, 0, 0},
        {"rightEndIsOpen", 466, 173, 1, 0, 1e23, 0},
        {"topIsPlusJ", 234, 1, 0, 1, 0, 50},
        {"bottomIsMinusJ", 234, 345, 0, -1, 0, -50},
        // Γ = 0.5 + 0.5j: z = (1.5 + 0.5j) / (0.5 - 0.5j) = 1 + 2j.
        {"upperRightQuarter", 350, 87, 0.5, 0.5, 50, 100},
        // Γ = -0.5: z = 0.5 / 1.5 = 1/3.
        {"halfwayToShort", 118, 173, -0.5, 0, 50.0 / 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Gamma g = gammaFromChart({c.xPx, c.yPx});
        EXPECT_DOUBLE_EQ(g.re, c.re);
        EXPECT_DOUBLE_EQ(g.im, c.im);
        const Impedance z = impedanceFromGamma(g, z0);
        EXPECT_NEAR(z.r, c.rOhm, 1e-12 * std::max(1.0, c.rOhm));
        EXPECT_NEAR(z.x, c.xOhm, 1e-12);
    }
}

TEST(ChartMapping, GammaToChart) {
    struct Case {
        const char* name;
        double re, im, xPx, yPx;
    } const cases[] = {
        {"centre", 0, 0, 234, 173},  {"halfOnRealAxis", 0.5, 0, 350, 173},
        {"short", -1, 0, 2, 173},    {"plusJ", 0, 1, 234, 1},
        {"minusJ", 0, -1, 234, 345}, {"outsideUnitCircleLeavesViewport", 2, -2, 698, 517},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartPoint p = chartFromGamma({c.re, c.im});
        EXPECT_DOUBLE_EQ(p.x, c.xPx);
        EXPECT_DOUBLE_EQ(p.y, c.yPx);
    }
}

TEST(ChartMapping, EveryCursorPixelRoundTrips) {
    for (int y = 1; y <= 345; y += 4) {
        for (int x = 2; x <= 466; x += 4) {
            const ChartPoint p = chartFromGamma(gammaFromChart({double(x), double(y)}));
            int xPx = -1, yPx = -1;
            ASSERT_TRUE(chartPixel(p, xPx, yPx));
            ASSERT_EQ(xPx, x);
            ASSERT_EQ(yPx, y);
        }
    }
}

struct ImpedanceCase {
    const char* name;
    double rOhm, xOhm, z0Ohm;
};

const ImpedanceCase kImpedances[] = {
    {"matched", 50, 0, 50},
    {"short", 0, 0, 50},
    {"capacitive", 25, -30, 50},
    {"inductive", 100, 75, 50},
    {"seventyFiveOhmSystem", 10, 5, 75},
    {"pureReactance", 0, 120, 50},
    {"highImpedance", 5000, -2000, 50},
    {"negativeResistance", -20, 10, 50},
    {"negativeReference", 30, 20, -50},
};

TEST(ImpedanceConversion, GammaFromImpedanceMatchesTextbook) {
    for (const auto& c : kImpedances) {
        SCOPED_TRACE(c.name);
        const Complex expected = textbookGamma({c.rOhm, c.xOhm}, c.z0Ohm);
        const Gamma g = gammaFromImpedance(c.rOhm, c.xOhm, c.z0Ohm);
        EXPECT_NEAR(g.re, expected.real(), 1e-14 * std::max(1.0, std::abs(expected)));
        EXPECT_NEAR(g.im, expected.imag(), 1e-14 * std::max(1.0, std::abs(expected)));
    }
}

TEST(ImpedanceConversion, ImpedanceRoundTripsThroughGamma) {
    for (const auto& c : kImpedances) {
        SCOPED_TRACE(c.name);
        const Impedance z = impedanceFromGamma(gammaFromImpedance(c.rOhm, c.xOhm, c.z0Ohm), c.z0Ohm);
        const double scale = std::max(1.0, std::hypot(c.rOhm, c.xOhm));
        EXPECT_NEAR(z.r, c.rOhm, 1e-12 * scale);
        EXPECT_NEAR(z.x, c.xOhm, 1e-12 * scale);
    }
}

TEST(ImpedanceConversion, ImpedanceFromGammaMatchesTextbook) {
    const Gamma points[] = {{0.3, -0.4}, {-0.7, 0.2}, {0.95, 0.05}, {-0.2, -0.9}, {1.5, 0.5}, {0.6, 0.8}};
    for (const double z0 : {50.0, 75.0, -50.0}) {
        for (const auto& p : points) {
            SCOPED_TRACE(testing::Message() << "z0 " << z0 << " gamma " << p.re << "," << p.im);
            const Complex expected = textbookImpedance({p.re, p.im}, z0);
            const Impedance z = impedanceFromGamma(p, z0);
            const double scale = std::max(1.0, std::abs(expected));
            EXPECT_NEAR(z.r, expected.real(), 1e-12 * scale);
            EXPECT_NEAR(z.x, expected.imag(), 1e-12 * scale);
        }
    }
}

TEST(AdmittanceConversion, GammaFromAdmittanceMatchesTextbook) {
    struct Case {
        const char* name;
        double gSiemens, bSiemens, z0Ohm;
    } const cases[] = {
        {"matchedConductance", 1.0 / 50, 0, 50},
        {"capacitiveSusceptance", 0.01, 0.02, 50},
        {"inductiveSusceptance", 0.004, -0.01, 75},
        {"pureSusceptance", 0, 0.05, 50},
        {"open", 0, 0, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Complex y = Complex(c.gSiemens, c.bSiemens) * c.z0Ohm;
        const Complex expected = (1.0 - y) / (1.0 + y);
        const Gamma g = gammaFromAdmittance(c.gSiemens, c.bSiemens, c.z0Ohm);
        EXPECT_NEAR(g.re, expected.real(), 1e-14);
        EXPECT_NEAR(g.im, expected.imag(), 1e-14);
    }
}

TEST(AdmittanceConversion, AdmittanceAndItsImpedanceGiveTheSameGamma) {
    for (const auto& c : kImpedances) {
        if (c.rOhm == 0 && c.xOhm == 0) continue;
        SCOPED_TRACE(c.name);
        const Complex y = 1.0 / Complex(c.rOhm, c.xOhm);
        const Gamma fromY = gammaFromAdmittance(y.real(), y.imag(), c.z0Ohm);
        const Gamma fromZ = gammaFromImpedance(c.rOhm, c.xOhm, c.z0Ohm);
        EXPECT_NEAR(fromY.re, fromZ.re, 1e-13);
        EXPECT_NEAR(fromY.im, fromZ.im, 1e-13);
    }
}

// Entries that would divide by zero or overflow must still give a usable, finite Γ.
TEST(ImpedanceConversion, ExtremeEntriesGiveFiniteGamma) {
    struct Case {
        const char* name;
        bool admittance;
        double a, b, z0Ohm;
        double re, im;        // expected Γ, when it is a limit point
        bool poleOfMinusOne;  // Γ has no finite value: it must convert back to z = -1
    } const cases[] = {
        {"impedancePole", false, -50, 0, 50, 0, 0, true},
        {"admittancePole", true, -0.02, 0, 50, 0, 0, true},
        {"hugeResistance", false, 1e300, 0, 50, 1, 0, false},
        {"hugeBothParts", false, 1e200, -1e200, 50, 1, 0, false},
        {"largestDoubles", false, kMax, kMax, 50, 1, 0, false},
        {"normalisedOverflow", false, 1e300, 1e300, 1e-300, 1, 0, false},
        {"zeroReferenceNonZeroImpedance", false, 10, 5, 0, 1, 0, false},
        {"zeroReferenceShort", false, 0, 0, 0, -1, 0, false},
        {"hugeAdmittanceIsShort", true, 1e300, 1e300, 50, -1, 0, false},
        {"largestAdmittance", true, kMax, -kMax, 50, -1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Gamma g =
            c.admittance ? gammaFromAdmittance(c.a, c.b, c.z0Ohm) : gammaFromImpedance(c.a, c.b, c.z0Ohm);
        ASSERT_TRUE(std::isfinite(g.re) && std::isfinite(g.im));
        if (c.poleOfMinusOne) {
            int xPx = 0, yPx = 0;
            EXPECT_FALSE(chartPixel(chartFromGamma(g), xPx, yPx));
            const Impedance z = impedanceFromGamma(g, c.z0Ohm);
            EXPECT_NEAR(z.r, -c.z0Ohm, 1e-9);
            EXPECT_NEAR(z.x, 0, 1e-9);
        } else {
            EXPECT_NEAR(g.re, c.re, 1e-12);
            EXPECT_NEAR(g.im, c.im, 1e-12);
        }
    }
}

TEST(ImpedanceConversion, HugeGammaTendsToMinusOneNormalised) {
    // z = (1 + Γ) / (1 - Γ) tends to -1 as |Γ| grows without bound, in every direction.
    const Gamma points[] = {{1e200, 1e200}, {-1e300, 0}, {0, 1e160}, {kMax, -kMax}, {-kMax, kMax}, {kMax, 0}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.re << "," << p.im);
        const Impedance z = impedanceFromGamma(p, 50);
        EXPECT_NEAR(z.r, -50, 1e-9);
        EXPECT_NEAR(z.x, 0, 1e-9);
    }
}

TEST(ImpedanceConversion, OpenCircuitAndBeyondRangeGiveFixedValues) {
    struct Case {
        const char* name;
        Gamma g;
        double z0Ohm;
    } const cases[] = {
        {"exactOpen", {1, 0}, 50},
        {"distanceSquaresToZero", {1, 1e-200}, 50},
        {"resistanceBeyondRange", {1 - 0x1p-52, 0}, 1e300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Impedance z = impedanceFromGamma(c.g, c.z0Ohm);
        EXPECT_EQ(z.r, 1e23);
        EXPECT_EQ(z.x, 0);
    }
}

TEST(ChartPixel, RoundsOrRefuses) {
    struct Case {
        const char* name;
        double xPx, yPx;
        bool drawable;
        int x, y;
    } const cases[] = {
        {"whole", 350, 173, true, 350, 173},
        {"nearest", 1.4, 2.6, true, 1, 3},
        {"halvesAwayFromZero", 2.5, -2.5, true, 3, -3},
        {"negative", -7.6, -0.4, true, -8, 0},
        {"limits", 30000, -30000, true, 30000, -30000},
        {"beyondX", 30000.5, 0, false, 0, 0},
        {"beyondY", 0, -30001, false, 0, 0},
        {"nanX", kNan, 10, false, 0, 0},
        {"nanY", 10, kNan, false, 0, 0},
        {"infinity", kInf, 10, false, 0, 0},
        {"minusInfinity", 10, -kInf, false, 0, 0},
        {"hugeGamma", 232e23, 173, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int xPx = 12345, yPx = 54321;
        ASSERT_EQ(chartPixel({c.xPx, c.yPx}, xPx, yPx), c.drawable);
        if (c.drawable) {
            EXPECT_EQ(xPx, c.x);
            EXPECT_EQ(yPx, c.y);
        } else {
            EXPECT_EQ(xPx, 12345);  // untouched
            EXPECT_EQ(yPx, 54321);
        }
    }
}

// The neighbours of every half, where adding 0.5 before truncating goes wrong, rounded as the
// library's lround rounds them, across the whole drawable range.
TEST(ChartPixel, RoundsAsLround) {
    std::vector<double> values = {0.0, -0.0, 0.49999999999999994, -0.49999999999999994, 29999.5, -29999.5};
    for (const double half : {0.5, 1.5, 2.5, 233.5, 4095.5, 16383.5, 29998.5}) {
        for (const double sign : {1.0, -1.0}) {
            const double v = sign * half;
            values.insert(values.end(), {v, std::nextafter(v, 0.0), std::nextafter(v, sign * 1e9)});
        }
    }
    for (const double v : values) {
        SCOPED_TRACE(v);
        int xPx = 0, yPx = 0;
        ASSERT_TRUE(chartPixel({v, -v}, xPx, yPx));
        EXPECT_EQ(xPx, std::lround(v));
        EXPECT_EQ(yPx, std::lround(-v));
    }
}

}  // namespace
}  // namespace vdx
