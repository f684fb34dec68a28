// The band optimiser on ladders whose minimax optimum is known in closed form, its bounds, its
// standard values, and what it keeps when the watch stops it.
#include "rf/band_optimiser.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include "rf/e_series.h"

namespace vdx {
namespace {

constexpr double kZ0 = 50, kC = 299.792;

Gamma gammaOfOhm(std::complex<double> z) {
    const std::complex<double> g = (z - kZ0) / (z + kZ0);
    return {g.real(), g.imag()};
}

std::vector<double> band(double f1, double f2) {
    std::vector<double> f;
    for (int i = 0; i < 400; ++i) f.push_back(i == 399 ? f2 : f1 + (f2 - f1) * i / 399);
    return f;
}

struct Fixture {
    std::vector<Element> ladder;
    std::vector<double> freqs;
    std::vector<Gamma> starts;
    std::vector<double> values, seconds;
    std::array<bool, 8> free{true, true, true, true, true, true, true, true}, standard{};
    Fixture(std::vector<Element> elements, std::complex<double> load, double f1, double f2)
        : ladder(std::move(elements)), freqs(band(f1, f2)), starts(freqs.size(), gammaOfOhm(load)) {
        for (const Element& e : ladder) values.push_back(e.value), seconds.push_back(e.ztx);
    }
    BandOptimiserResult run(int series = 0, const BandOptimiserWatch& watch = {}) {
        BandLadder l(ladder, kZ0, kC, freqs, starts);
        const BandOptimiserInput input{values, seconds, std::span(free).first(ladder.size()),
                                       std::span(standard).first(ladder.size()), series};
        return optimiseBand(l, input, watch);
    }
};

Element quarterWaveLine(double length, double zt) {
    Element e;
    e.kind = kKindLine;
    e.value = length;
    e.connection = kLineCascade;
    e.ztx = zt;
    e.speedFactor = 1;
    return e;
}

TEST(BandOptimiser, QuarterWaveTransformerReachesItsMinimaxLength) {
    // 100 ohm to 50 ohm through Zt = sqrt(5000) over 90..110 MHz, from 0.9 of a quarter wave. The
    // optimum puts the band's edges symmetric about a quarter wave, theta(f1) + theta(f2) = pi with
    // theta = 2 pi' f l / c (pi' = 3.1415927, the program's): l = pi c / (2 pi' 200). There
    // |Γ| = 1 / sqrt(1 + (2 sqrt(Z0 ZL) / ((ZL - Z0) cos theta(f1)))^2).
    const double zt = std::sqrt(5000.0), pi = 3.141592653589793, programPi = 3.1415927;
    const double optimum = pi * kC / (2 * programPi * 200);
    Fixture f({quarterWaveLine(0.9 * optimum, zt)}, 100, 90, 110);
    const BandOptimiserResult r = f.run();
    const double theta = 2 * programPi * 90 * optimum / kC;
    const double worst = 1 / std::sqrt(1 + std::pow(2 * std::sqrt(5000.0) / (50 * std::cos(theta)), 2));
    EXPECT_NEAR(r.values[0] / optimum, 1, 1e-6);
    EXPECT_NEAR(r.bestWorst, worst, 1e-9);
    EXPECT_LT(r.bestWorst, r.startWorst);
    EXPECT_LE(r.evaluations, kMaxEvaluations);
    EXPECT_FALSE(r.stopped);
}

TEST(BandOptimiser, TransformerMatchesAResistanceExactly) {
    // 100 ohm through N: N^2 100 = 50 at every frequency, N = 1/sqrt(2), |Γ| = 0.
    Element m;
    m.kind = kKindTransformer;
    m.value = 1;
    Fixture f({m}, 100, 10, 20);
    const BandOptimiserResult r = f.run();
    EXPECT_NEAR(r.values[0], 1 / std::sqrt(2.0), 1e-8);
    EXPECT_NEAR(r.bestWorst, 0, 1e-8);
}

// A series L and a parallel C from 25 - j30 ohm over f1..f2.
Fixture lMatch(double lUh, double cPf, double f1, double f2) {
    Element l, c;
    l.kind = kKindInductor, l.value = lUh, l.connection = kConnectionSeries;
    c.kind = kKindCapacitor, c.value = cPf, c.connection = kConnectionParallel;
    return Fixture({l, c}, {25, -30}, f1, f2);
}

TEST(BandOptimiser, FixedElementsKeepTheirValuesAndNothingGetsWorse) {
    {
        // Nothing free: the start comes back as it was.
        Fixture f = lMatch(0.0875, 31.8, 90, 110);
        f.free = {false, false};
        const BandOptimiserResult r = f.run();
        EXPECT_EQ(r.values, f.values);
        EXPECT_EQ(r.bestWorst, r.startWorst);
    }
    {
        // The C alone may move: the L keeps its value to the bit, and the band gets no worse.
        Fixture f = lMatch(0.0875, 31.8, 90, 110);
        f.free = {false, true};
        const BandOptimiserResult r = f.run();
        EXPECT_EQ(r.values[0], 0.0875);
        EXPECT_LE(r.bestWorst, r.startWorst);
        // Within the stretch bounds.
        EXPECT_GE(r.values[1], 31.8 / kMaxStretch);
        EXPECT_LE(r.values[1], 31.8 * kMaxStretch);
    }
}

TEST(BandOptimiser, StandardValuesComeFromTheSeries) {
    Fixture f = lMatch(0.06, 20, 95, 105);
    f.standard = {true, true};
    const BandOptimiserResult r = f.run(12);
    // From 0.06 uH and 20 pF, no E12 values, far from the match: the values found are E12 values
    // (0.082 and 33 lie near the match) and better than the start.
    ASSERT_LT(r.bestWorst, r.startWorst);
    for (const double v : r.values) EXPECT_EQ(nearestStandardValue(v, 12), v) << v;
}

TEST(BandOptimiser, AStoppedRunKeepsTheBestItHadSeen) {
    const double optimum = 3.141592653589793 * kC / (2 * 3.1415927 * 200);
    Fixture f({quarterWaveLine(0.7 * optimum, std::sqrt(5000.0))}, 100, 90, 110);
    std::vector<double> seen;
    double seenWorst = 0;
    int looks = 0;
    const BandOptimiserResult r = f.run(0, [&](const BandOptimiserProgress& p) {
        seen.assign(p.bestValues.begin(), p.bestValues.end());
        seenWorst = p.bestWorst;
        return ++looks < 2;
    });
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(looks, 2);
    EXPECT_LE(r.bestWorst, seenWorst);
    EXPECT_LE(r.bestWorst, r.startWorst);
    EXPECT_LT(r.evaluations, kMaxEvaluations);
    // The run ends within one look of the watch: what it keeps is at least what the watch saw.
    EXPECT_FALSE(seen.empty());
}

}  // namespace
}  // namespace vdx
