// The band ladder against the circuit formulas worked out here with std::complex (Z in ohm, Γ to Z0),
// column by column, for every kind and connection, Q included, and its worst column.
#include "rf/band_ladder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "rf/ladder.h"
#include "support/program_pi.h"

namespace vdx {
namespace {

using Complex = std::complex<double>;
using test::kProgramPi;

constexpr double kZ0 = 50, kC = 299.792;

Element lumped(double kind, double value, double connection, double ztx = 0, double q = 0) {
    Element e;
    e.kind = kind;
    e.value = value;
    e.connection = connection;
    e.ztx = ztx;
    e.quality = q;
    return e;
}
Element line(double length, int code, double zt, double speed, double dbPerMetre) {
    Element e;
    e.kind = kKindLine;
    e.value = length;
    e.connection = kLineCascade + code;
    e.ztx = zt;
    e.speedFactor = speed;
    e.attenuation = dbPerMetre;
    return e;
}

// The part's own impedance in ohm: R + jX, an L or C with its loss |X| / Q in series.
Complex partOhm(const Element& e, double f) {
    const double w = 2 * kProgramPi * f;
    if (e.kind == kKindImpedance) return {e.value, e.ztx};
    const double x = e.kind == kKindInductor ? w * e.value : -1 / (w * e.value * 1e-6);
    return {e.quality > 0 ? std::abs(x) / e.quality : 0, x};
}

Complex throughLine(const Element& e, Complex load, double f) {
    const double beta = 2 * kProgramPi * f / kC, alpha = e.attenuation / 8.68589;
    const double l = e.value / e.speedFactor;
    const Complex t = std::tanh(Complex(alpha * l, beta * l));
    const double zt = e.ztx;
    const int code = static_cast<int>(e.connection - kLineCascade);
    if (code == 0) return zt * (load + zt * t) / (zt + load * t);
    const Complex stub = code == 1 || code == 3 ? zt / t : zt * t;
    return code <= 2 ? load + stub : load * stub / (load + stub);
}

double reflectionOf(std::span<const Element> ladder, Complex start, double f) {
    Complex z = start;
    for (const Element& e : ladder) {
        if (e.kind == kKindLine)
            z = throughLine(e, z, f);
        else if (e.kind == kKindTransformer)
            z *= e.value * e.value;
        else if (e.connection == kConnectionSeries)
            z += partOhm(e, f);
        else
            z = z * partOhm(e, f) / (z + partOhm(e, f));
    }
    return std::abs((z - kZ0) / (z + kZ0));
}

Gamma gammaOfOhm(Complex z) {
    const Complex g = (z - kZ0) / (z + kZ0);
    return {g.real(), g.imag()};
}

TEST(BandLadder, EveryColumnIsTheCircuitsReflection) {
    const std::vector<std::vector<Element>> ladders = {
        {lumped(kKindInductor, 0.0875, kConnectionSeries), lumped(kKindCapacitor, 31.8, kConnectionParallel)},
        {lumped(kKindInductor, 0.05, kConnectionSeries, 0, 40),
         lumped(kKindCapacitor, 20, kConnectionParallel, 0, 200),
         lumped(kKindInductor, 0.2, kConnectionParallel, 0, 60),
         lumped(kKindCapacitor, 15, kConnectionSeries, 0, 90)},
        {line(0.4, 0, 75, 0.66, 0.3), line(0.2, 3, 50, 0.8, 0.1),
         lumped(kKindImpedance, 5, kConnectionSeries, 10), lumped(kKindTransformer, 1.3, kConnectionBlank),
         line(0.15, 2, 100, 0.9, 0), lumped(kKindCapacitor, 40, kConnectionSeries)},
        {line(0.3, 1, 60, 0.7, 0.05), line(0.25, 4, 40, 0.66, 0),
         lumped(kKindImpedance, 30, kConnectionParallel, -20), line(1.7, 0, 50, 1, 0)},
    };
    std::vector<double> freqs;
    for (int i = 0; i < 400; ++i) freqs.push_back(120 + 50.0 * i / 399);
    const Complex start(12.5, -30);
    const std::vector<Gamma> starts(freqs.size(), gammaOfOhm(start));
    for (std::size_t n = 0; n < ladders.size(); ++n) {
        const auto& ladder = ladders[n];
        BandLadder band(ladder, kZ0, kC, freqs, starts);
        std::vector<double> values, seconds;
        for (const Element& e : ladder) values.push_back(e.value), seconds.push_back(e.ztx);
        const double worst = band.worstReflection(values, seconds);
        double expectedWorst = 0;
        for (std::size_t c = 0; c < freqs.size(); ++c) {
            const double expected = reflectionOf(ladder, start, freqs[c]);
            expectedWorst = std::max(expectedWorst, expected);
            ASSERT_NEAR(band.reflectionAt(c), expected, 1e-12) << "ladder " << n << " column " << c;
        }
        EXPECT_NEAR(worst, expectedWorst, 1e-12) << "ladder " << n;
    }
}

TEST(BandLadder, AgreesWithTheLadderWalkLossyPartsIncluded) {
    // The engine's own walk (rf/ladder) on lossy L and C in series and in parallel, a lossy line and
    // a stub: the same |Γ| to rounding.
    const std::vector<Element> ladder = {lumped(kKindInductor, 0.05, kConnectionSeries, 0, 40),
                                         lumped(kKindCapacitor, 20, kConnectionParallel, 0, 25),
                                         line(0.4, 0, 75, 0.66, 0.3),
                                         lumped(kKindInductor, 0.2, kConnectionParallel, 0, 60),
                                         line(0.2, 3, 50, 0.8, 0.1),
                                         lumped(kKindCapacitor, 15, kConnectionSeries, 0, 90)};
    std::vector<double> freqs;
    for (int i = 0; i < 400; ++i) freqs.push_back(130 + 30.0 * i / 399);
    const Gamma start = gammaOfOhm({12.5, -30});
    BandLadder band(ladder, kZ0, kC, freqs, std::vector<Gamma>(freqs.size(), start));
    std::vector<double> values, seconds;
    for (const Element& e : ladder) values.push_back(e.value), seconds.push_back(e.ztx);
    band.worstReflection(values, seconds);
    std::vector<Gamma> nodes(ladder.size() + 1);
    for (std::size_t c = 0; c < freqs.size(); ++c) {
        ladderNodes(ladder, start, ElementContext{kZ0, freqs[c], kC}, nodes);
        EXPECT_NEAR(band.reflectionAt(c), std::hypot(nodes.back().re, nodes.back().im), 1e-12) << c;
    }
}

TEST(BandLadder, TrialValuesReplaceTheNominalOnesAndColumnsNeedNotBeEven) {
    // The nominal ladder is only the shape: a trial's values decide. Uneven columns take each phase
    // afresh.
    const std::vector<Element> ladder = {line(0.3, 0, 75, 0.66, 0.02),
                                         lumped(kKindCapacitor, 10, kConnectionParallel)};
    const std::vector<double> freqs = {100, 101, 137, 250.5};
    const Complex start(20, 15);
    BandLadder band(ladder, kZ0, kC, freqs, std::vector<Gamma>(freqs.size(), gammaOfOhm(start)));
    const std::vector<double> values = {0.37, 12.5}, seconds = {60, 0};
    std::vector<Element> trial = ladder;
    trial[0].value = 0.37, trial[0].ztx = 60, trial[1].value = 12.5;
    band.worstReflection(values, seconds);
    for (std::size_t c = 0; c < freqs.size(); ++c)
        EXPECT_NEAR(band.reflectionAt(c), reflectionOf(trial, start, freqs[c]), 1e-12) << c;
}

TEST(BandLadder, AnOpenOrNoNumberCountsAsTotalReflection) {
    const std::vector<double> freqs = {100, 110};
    const std::vector<Gamma> starts(2, Gamma{0, 0});
    // A series capacitor of 0 pF opens the ladder; one in parallel does nothing.
    const std::vector<Element> seriesC = {lumped(kKindCapacitor, 10, kConnectionSeries)};
    const std::vector<Element> parallelC = {lumped(kKindCapacitor, 10, kConnectionParallel)};
    const std::vector<Element> negativeR = {lumped(kKindImpedance, -100, kConnectionSeries)};
    BandLadder series(seriesC, kZ0, kC, freqs, starts);
    EXPECT_NEAR(series.worstReflection(std::vector<double>{0}, std::vector<double>{0}), 1, 1e-12);
    BandLadder parallel(parallelC, kZ0, kC, freqs, starts);
    EXPECT_EQ(parallel.worstReflection(std::vector<double>{0}, std::vector<double>{0}), 0);
    // z = -1 from a negative resistance: no finite Γ.
    BandLadder negative(negativeR, kZ0, kC, freqs, starts);
    EXPECT_EQ(negative.worstReflection(std::vector<double>{-100}, std::vector<double>{0}), 1);
}

}  // namespace
}  // namespace vdx
