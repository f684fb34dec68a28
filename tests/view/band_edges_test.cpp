// The band view's figures on the exact response: SWR = 2 edges by bisection and the best return loss
// by golden section, against a series R-L-C load whose edges and best point have closed forms, and the
// figures of a whole band whatever its columns.
#include "view/band_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "design/band_response.h"
#include "support/program_pi.h"

namespace vdx {
namespace {

using test::kProgramPi;
using Complex = std::complex<double>;

// R + j (w L - 1 / (w C)) into 50 ohm, f in MHz, L in uH, C in pF.
struct SeriesRlc {
    double rOhm, lUh, cPf;

    Gamma operator()(double f) const {
        const double x = 2 * kProgramPi * f * lUh - 1e6 / (2 * kProgramPi * f * cPf);
        const Complex g = (Complex(rOhm, x) - 50.0) / (Complex(rOhm, x) + 50.0);
        return {g.real(), g.imag()};
    }
    // |Γ| = 1/3 where 9 ((R - 50)^2 + X^2) = (R + 50)^2 + X^2, so X = +-X2 with
    // X2^2 = ((R + 50)^2 - 9 (R - 50)^2) / 8; with X = a f - b / f (a = 2 pi L, b = 1e6 / (2 pi C)),
    // a f^2 -+ X2 f - b = 0 and f = (+-X2 + sqrt(X2^2 + 4 a b)) / (2 a).
    double edgeMhz(int side) const {
        const double x2 = std::sqrt((std::pow(rOhm + 50, 2) - 9 * std::pow(rOhm - 50, 2)) / 8);
        const double a = 2 * kProgramPi * lUh, b = 1e6 / (2 * kProgramPi * cPf);
        return (side * x2 + std::sqrt(x2 * x2 + 4 * a * b)) / (2 * a);
    }
    // The best point is the resonance, X = 0: f = 1 / (2 pi sqrt(L C)), |Γ| = |R - 50| / (R + 50).
    double resonanceMhz() const { return 1e3 / (2 * kProgramPi * std::sqrt(lUh * cPf)); }
    double bestLossDb() const { return -20 * std::log10(std::abs(rOhm - 50) / (rOhm + 50)); }
};

// 40 ohm, 0.1 uH, 25 pF: X2 = 30 ohm, resonance at 100.66 MHz, SWR < 2 from 79.58 to 127.32 MHz.
const SeriesRlc kLoad{40, 0.1, 25};

BandFigures figuresOver(const GammaAt& gammaAt, double f1, double f2) {
    const std::vector<double> freqs = bandFrequencies(f1, f2, kBandColumns);
    std::vector<Gamma> columns;
    for (const double f : freqs) columns.push_back(gammaAt(f));
    return bandFigures(freqs, columns, gammaAt);
}

TEST(BandEdges, SwrEdgeIsWhereTheMagnitudeIsAThird) {
    struct Case {
        double inside, outside;
        int side;
    };
    // From either side, over a wide or a narrow bracket; the edge lies to the last bits of 80 or 127 MHz.
    const Case cases[] = {{100, 50, -1}, {100, 79, -1}, {79.6, 79.5, -1}, {100, 150, 1}, {127.3, 127.4, 1}};
    for (const Case& c : cases) {
        const double edge = swrEdgeBetween(kLoad, c.inside, c.outside);
        EXPECT_NEAR(edge, kLoad.edgeMhz(c.side), 1e-12 * edge) << c.inside << " " << c.outside;
        EXPECT_TRUE(swrBelow2(kLoad(edge))) << c.inside << " " << c.outside;
    }
    EXPECT_NEAR(kLoad.edgeMhz(-1), 79.577, 5e-4);
    EXPECT_NEAR(kLoad.edgeMhz(1), 127.324, 5e-4);
}

TEST(BandEdges, SmallestReflectionFindsTheResonance) {
    for (const auto& [from, to] : {std::pair{99.0, 102.0}, std::pair{100.6, 100.7}, std::pair{60.0, 140.0}}) {
        const BandMinimum m = smallestReflection(kLoad, from, to);
        EXPECT_NEAR(m.freqMhz, kLoad.resonanceMhz(), 1e-5) << from;
        EXPECT_NEAR(m.magnitude, 10.0 / 90, 1e-13) << from;
    }
    // A dip outside the bracket: the better end.
    const BandMinimum end = smallestReflection(kLoad, 110, 120);
    EXPECT_EQ(end.freqMhz, 110);
    EXPECT_DOUBLE_EQ(end.magnitude, std::hypot(kLoad(110).re, kLoad(110).im));
}

TEST(BandEdges, FiguresDoNotDependOnTheColumns) {
    struct Case {
        double f1, f2;
        bool cutBelow, cutAbove;
    };
    const Case cases[] = {{50, 150, false, false},  {70, 140, false, false}, {75.3, 131.9, false, false},
                          {79.7, 160, true, false}, {60, 127, false, true},  {90, 110, true, true}};
    for (const Case& c : cases) {
        const BandFigures f = figuresOver(kLoad, c.f1, c.f2);
        EXPECT_NEAR(f.bestMhz, kLoad.resonanceMhz(), 1e-5) << c.f1;
        EXPECT_NEAR(f.bestLossDb, kLoad.bestLossDb(), 1e-9) << c.f1;
        ASSERT_TRUE(f.run.matched) << c.f1;
        EXPECT_EQ(f.run.cutBelow, c.cutBelow) << c.f1;
        EXPECT_EQ(f.run.cutAbove, c.cutAbove) << c.f1;
        EXPECT_NEAR(f.run.fromMhz, c.cutBelow ? c.f1 : kLoad.edgeMhz(-1), 1e-9) << c.f1;
        EXPECT_NEAR(f.run.toMhz, c.cutAbove ? c.f2 : kLoad.edgeMhz(1), 1e-9) << c.f1;
    }
    EXPECT_EQ(bandRangeText(figuresOver(kLoad, 50, 150).run), "SWR<2:79.577-127.324");
    EXPECT_EQ(bandRangeText(figuresOver(kLoad, 70, 140).run), "SWR<2:79.577-127.324");
    EXPECT_EQ(bandRangeText(figuresOver(kLoad, 90, 140).run), "SWR<2:<90-127.324");
    EXPECT_EQ(bandPeakText(figuresOver(kLoad, 50, 150).bestLossDb), "RLmax=+19.08 dB");
}

TEST(BandEdges, ADipBetweenTwoColumnsStillCounts) {
    // A high-Q load, 49 ohm with 10 uH and 0.0253 pF: resonance at 316.4 MHz, SWR < 2 over only 0.6 MHz,
    // less than the 2.5 MHz between columns of 10 .. 1000 MHz, and none of them falls into it.
    const SeriesRlc sharp{49, 10, 0.0253};
    ASSERT_LT(sharp.edgeMhz(1) - sharp.edgeMhz(-1), 1000.0 / 399);
    const std::vector<double> freqs = bandFrequencies(10, 1000, kBandColumns);
    int inside = 0;
    for (const double f : freqs) inside += swrBelow2(sharp(f));
    ASSERT_EQ(inside, 0);
    const BandFigures f = figuresOver(sharp, 10, 1000);
    EXPECT_NEAR(f.bestMhz, sharp.resonanceMhz(), 1e-5);
    EXPECT_NEAR(f.bestLossDb, sharp.bestLossDb(), 1e-6);
    ASSERT_TRUE(f.run.matched);
    EXPECT_FALSE(f.run.cutBelow || f.run.cutAbove);
    EXPECT_NEAR(f.run.fromMhz, sharp.edgeMhz(-1), 1e-9);
    EXPECT_NEAR(f.run.toMhz, sharp.edgeMhz(1), 1e-9);
}

TEST(BandEdges, NoMatchAndResponsesThatAreNotFinite) {
    // 150 ohm at resonance: |Γ| = 0.5 at best, no run; the best loss is the resonance's 6.02 dB.
    const SeriesRlc mismatched{150, 0.1, 25};
    const BandFigures none = figuresOver(mismatched, 50, 150);
    EXPECT_FALSE(none.run.matched);
    EXPECT_NEAR(none.bestLossDb, 20 * std::log10(2.0), 1e-9);
    EXPECT_EQ(bandRangeText(none.run), "SWR<2: none");

    // Not finite below 90 MHz and from 110 MHz on: those frequencies count as outside the run.
    const GammaAt holed = [](double f) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return f < 90 || f >= 110 ? Gamma{nan, 0} : kLoad(f);
    };
    const BandFigures cut = figuresOver(holed, 50, 150);
    ASSERT_TRUE(cut.run.matched);
    EXPECT_NEAR(cut.run.fromMhz, 90, 1e-9);
    EXPECT_LT(cut.run.toMhz, 110);
    EXPECT_NEAR(cut.run.toMhz, 110, 1e-9);
    EXPECT_FALSE(cut.run.cutBelow || cut.run.cutAbove);
    const BandFigures nothing = figuresOver([](double) { return Gamma{std::nan(""), 1}; }, 50, 150);
    EXPECT_FALSE(nothing.run.matched);
    EXPECT_EQ(nothing.bestLossDb, 0);
}

}  // namespace
}  // namespace vdx
