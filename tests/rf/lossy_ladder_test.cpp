// Lossy L and C in the ladder walk, their arcs, and the loss a ladder burns (rf/ladder_loss), against
// circuit formulas written here: Z in series adds, Y in parallel adds, a part of Q is X in series with
// |X| / Q, and the power through a series part goes as Re Z (same current), through a parallel one as
// Re Y (same voltage).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "rf/ladder.h"
#include "rf/ladder_loss.h"
#include "support/program_pi.h"
#include "support/test_elements.h"

namespace vdx {
namespace {

using Complex = std::complex<double>;
using test::makeElement;

// 50 ohm at 100 MHz; ω L[µH] is in ohm, ω C[pF] 1e-6 in S.
constexpr double kZ0 = 50, kFreqMhz = 100, kOmega = 2 * test::kProgramPi * kFreqMhz;
const ElementContext kCtx{kZ0, kFreqMhz, 299.792};

Gamma gammaOf(Complex zOhm) {
    const Complex g = (zOhm - kZ0) / (zOhm + kZ0);
    return {g.real(), g.imag()};
}
Complex impedanceOf(Gamma g) {
    const Complex c{g.re, g.im};
    return kZ0 * (1.0 + c) / (1.0 - c);
}
void expectImpedanceNear(Gamma actual, Complex expectedOhm, double relative = 1e-12) {
    const Complex z = impedanceOf(actual);
    EXPECT_NEAR(z.real(), expectedOhm.real(), relative * std::abs(expectedOhm));
    EXPECT_NEAR(z.imag(), expectedOhm.imag(), relative * std::abs(expectedOhm));
}

Element part(double kind, double connection, double value, double q) {
    Element e = makeElement(kind, connection, value);
    e.quality = q;
    return e;
}

// The full reactance of an L (µH) or C (pF) and the part's R + jX at share f of its arc: the
// reactance of a series part grows with f, the susceptance of a parallel one.
double reactanceOf(const Element& e) {
    return e.kind == kKindInductor ? kOmega * e.value : -1 / (kOmega * e.value * 1e-6);
}
Complex partAt(const Element& e, double share) {
    const double x = e.connection == kConnectionSeries ? share * reactanceOf(e) : reactanceOf(e) / share;
    const double r = e.quality > 0 ? std::fabs(x) / e.quality : 0;
    return {r, x};
}
Complex afterPart(const Element& e, Complex loadOhm, double share = 1) {
    const Complex z = partAt(e, share);
    return e.connection == kConnectionSeries ? loadOhm + z : 1.0 / (1.0 / loadOhm + 1.0 / z);
}

struct PartCase {
    std::string name;
    Element element;
};
std::vector<PartCase> partCases() {
    const double s = kConnectionSeries, p = kConnectionParallel;
    return {{"L series Q 40", part(kKindInductor, s, 0.0875, 40)},
            {"L parallel Q 60", part(kKindInductor, p, 0.12, 60)},
            {"C series Q 200", part(kKindCapacitor, s, 31.8, 200)},
            {"C parallel Q 15", part(kKindCapacitor, p, 47, 15)},
            {"L series Q 0.5", part(kKindInductor, s, 0.3, 0.5)}};
}

TEST(LossyLadder, NodesAndArcPointsAreTheCircuitsImpedance) {
    const Complex loads[] = {{25, -30}, {50, 0}, {200, 75}, {3, 1}};
    for (const PartCase& c : partCases()) {
        SCOPED_TRACE(c.name);
        for (const Complex load : loads) {
            std::vector<Gamma> nodes(2);
            const Element ladder[] = {c.element};
            ladderNodes(ladder, gammaOf(load), kCtx, nodes);
            expectImpedanceNear(nodes[1], afterPart(c.element, load));
            // The arc: the part's impedance path as it grows to its value, ending on the node.
            std::vector<Gamma> arc(8);
            elementArc(c.element, kCtx, nodes[0], true, nodes[1], arc);
            for (std::size_t k = 1; k <= arc.size(); ++k)
                expectImpedanceNear(arc[k - 1], afterPart(c.element, load, static_cast<double>(k) / 8));
        }
    }
}

TEST(LossyLadder, TheQOfOtherKindsAndAnIdealQChangeNothing) {
    const Gamma start = gammaOf({25, -30});
    const std::vector<Element> ideal = {makeElement(kKindInductor, kConnectionSeries, 0.0875),
                                        makeElement(kKindCapacitor, kConnectionParallel, 31.8),
                                        makeElement(kKindImpedance, kConnectionSeries, 5, 10),
                                        test::line(kLineCascade, 0.4, 75, 0.66, 0.2)};
    std::vector<Element> marked = ideal;
    marked[2].quality = 40;  // a Z, a line: no Q
    marked[3].quality = 40;
    std::vector<Gamma> a(5), b(5);
    ladderNodes(ideal, start, kCtx, a);
    ladderNodes(marked, start, kCtx, b);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].re, b[i].re) << i;
        EXPECT_EQ(a[i].im, b[i].im) << i;
    }
}

TEST(LadderLoss, HandCasesAndTheCircuitFormula) {
    // A series 5 ohm in front of a 50 ohm load: 10 log10(55/50) = 0.414 dB.
    const Element series5[] = {makeElement(kKindImpedance, kConnectionSeries, 5, 0)};
    const std::optional<double> hand = ladderLossDb(series5, gammaOf(50), kCtx, 1);
    ASSERT_TRUE(hand);
    EXPECT_NEAR(*hand, 10 * std::log10(55.0 / 50), 1e-12);
    EXPECT_NEAR(*hand, 0.414, 5e-4);

    // An L of Q 40 in series and a C of Q 200 in parallel on 25 - j30 ohm at 100 MHz: the power ratio
    // is Re Z1 / Re ZL through the series part, Re Y2 / Re Y1 through the parallel one.
    const Complex load{25, -30};
    const Element ladder[] = {part(kKindInductor, kConnectionSeries, 0.0875, 40),
                              part(kKindCapacitor, kConnectionParallel, 31.8, 200)};
    const Complex z1 = afterPart(ladder[0], load), z2 = afterPart(ladder[1], z1);
    const double node1 = 10 * std::log10(z1.real() / load.real());
    const double node2 = node1 + 10 * std::log10((1.0 / z2).real() / (1.0 / z1).real());
    const std::optional<double> at1 = ladderLossDb(ladder, gammaOf(load), kCtx, 1);
    const std::optional<double> at2 = ladderLossDb(ladder, gammaOf(load), kCtx, 2);
    ASSERT_TRUE(at1 && at2);
    EXPECT_NEAR(*at1, node1, 1e-12);
    EXPECT_NEAR(*at2, node2, 1e-12);
    EXPECT_GT(*at2, *at1);

    // Node 0 is the load itself, and an ideal ladder burns nothing, whatever the load.
    EXPECT_EQ(ladderLossDb(ladder, gammaOf(load), kCtx, 0), 0.0);
    const Element ideal[] = {makeElement(kKindInductor, kConnectionSeries, 0.0875),
                             makeElement(kKindCapacitor, kConnectionParallel, 31.8)};
    EXPECT_EQ(ladderLossDb(ideal, gammaOf(load), kCtx, 2), 0.0);
    // A node the ladder does not have has no loss.
    EXPECT_FALSE(ladderLossDb(ladder, gammaOf(load), kCtx, 3));
    EXPECT_FALSE(ladderLossDb(ladder, gammaOf(load), kCtx, -1));
}

}  // namespace
}  // namespace vdx
