// MonteCarlo's elements prepared once and given each trial's values: the same transform, to the bit,
// as the element prepared afresh with those values, for every kind and for the values that make an
// element singular or take its line away.
#include "rf/trial_elements.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "rf/ladder.h"
#include "support/test_elements.h"

namespace vdx {
namespace {

using test::line;
using test::makeElement;

const ElementContext kCtx{50, 145, 299.792};

std::uint64_t bitsOf(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

Element lossy(Element e, double q) {
    e.quality = q;
    return e;
}

struct TrialCase {
    const char* what;
    Element nominal;
};

const std::vector<TrialCase> kCases = {
    {"series L", makeElement(kKindInductor, kConnectionSeries, 0.05)},
    {"parallel C", makeElement(kKindCapacitor, kConnectionParallel, 15)},
    {"series Z", makeElement(kKindImpedance, kConnectionSeries, 5, 10)},
    {"parallel Z", makeElement(kKindImpedance, kConnectionParallel, 30, -20)},
    {"cascade line", line(kLineCascade, 0.4, 75, 0.66, 0.3)},
    {"parallel short stub", line(kLineCascade + 4, 0.2, 50, 0.8, 0.1)},
    {"series open stub", line(kLineCascade + 1, 0.15, 100, 0.9, 0)},
    {"transformer", makeElement(kKindTransformer, kConnectionBlank, 1.3)},
    {"line without speed", line(kLineCascade, 0.4, 75, 0, 0)},
    {"L without connection", makeElement(kKindInductor, kConnectionBlank, 0.05)},
    {"series L of Q 40", lossy(makeElement(kKindInductor, kConnectionSeries, 0.05), 40)},
    {"parallel C of Q 200", lossy(makeElement(kKindCapacitor, kConnectionParallel, 15), 200)},
};

// Each nominal pair of values scaled as trials scale them; 0 makes a C an open, a parallel Z a short
// and a line without impedance no line.
constexpr std::array<std::array<double, 2>, 5> kFactors = {
    {{1, 1}, {0.95, 1.04}, {1.1, 0.9}, {0, 1}, {1, 0}}};

constexpr std::array<Gamma, 4> kInputs = {Gamma{0.25, -0.5}, Gamma{-0.3, 0.1}, Gamma{1, 0}, Gamma{-1, 0}};

TEST(TrialElements, GiveTheTransformOfTheElementPreparedWithTheTrialsValues) {
    for (const TrialCase& c : kCases) {
        const TrialElement t = trialElement(c.nominal, kCtx);
        for (const auto& f : kFactors) {
            Element varied = c.nominal;
            varied.value = c.nominal.value * f[0];
            varied.ztx = c.nominal.ztx * f[1];
            const PreparedElement fresh = prepareElement(varied, kCtx);
            const PreparedElement trial = prepareTrial(t, varied.value, varied.ztx, kCtx);
            for (const Gamma in : kInputs) {
                const Gamma a = elementOutput(trial, in, 1), b = elementOutput(fresh, in, 1);
                EXPECT_EQ(bitsOf(a.re), bitsOf(b.re)) << c.what << " x" << f[0] << " x" << f[1];
                EXPECT_EQ(bitsOf(a.im), bitsOf(b.im)) << c.what << " x" << f[0] << " x" << f[1];
            }
        }
    }
}

TEST(TrialElements, LaddersOfPreparedElementsWalkAsTheElementLadder) {
    // Every case in one ladder, walked side by side in groups of up to four with different values.
    std::vector<Element> nominal;
    for (const TrialCase& c : kCases) nominal.push_back(c.nominal);
    const std::size_t n = nominal.size();
    constexpr std::size_t kLadders = 6;
    std::vector<std::vector<Element>> varied(kLadders, nominal);
    std::vector<std::vector<PreparedElement>> prepared(kLadders);
    std::vector<std::vector<Gamma>> expected(kLadders, std::vector<Gamma>(n + 1)), got = expected;
    std::vector<std::span<const PreparedElement>> ladders;
    std::vector<std::span<Gamma>> nodes;
    for (std::size_t v = 0; v < kLadders; ++v) {
        for (std::size_t i = 0; i < n; ++i) {
            varied[v][i].value *= 1 + 0.01 * static_cast<double>(v);
            varied[v][i].ztx *= 1 - 0.02 * static_cast<double>(v);
            prepared[v].push_back(
                prepareTrial(trialElement(nominal[i], kCtx), varied[v][i].value, varied[v][i].ztx, kCtx));
        }
        ladderNodes(varied[v], Gamma{0.2, 0.3}, kCtx, expected[v]);
        got[v][0] = Gamma{0.2, 0.3};
        ladders.push_back(prepared[v]);
        nodes.push_back(got[v]);
    }
    ladderNodesSideBySide(ladders, nodes, {1, static_cast<int>(n)});
    for (std::size_t v = 0; v < kLadders; ++v)
        for (std::size_t i = 0; i <= n; ++i) {
            EXPECT_EQ(bitsOf(got[v][i].re), bitsOf(expected[v][i].re)) << v << " " << i;
            EXPECT_EQ(bitsOf(got[v][i].im), bitsOf(expected[v][i].im)) << v << " " << i;
        }
}

TEST(TrialElements, TheReferenceNetworkAgreesWithTheReferenceSolver) {
    // The network of the numpy yardstick: its nodes as
    // ladder_numpy.py computes them with chain matrices on a (v, i) pair and pi = 3.1415927, printed
    // with repr. The element walk and the trials' prepared elements (at factor 1) agree with them to
    // the rounding of two different forms of the arithmetic.
    const std::vector<Element> elements = test::referenceLadder();
    constexpr std::array<Gamma, 9> kSolver = {{
        {-0.30039011703511054, -0.624187256176853},
        {-0.5066962144558165, 0.37494060926207845},
        {-0.37447052575717626, 0.30911282087619935},
        {0.5291891379925764, -0.40470863834640286},
        {-0.21524457791808269, -0.81395665888835},
        {-0.3417000985873742, -0.6088659935291073},
        {0.020266388100741307, -0.6638894049863706},
        {-0.4107880471303198, 0.16290968098521633},
        {-0.32785111260873423, -0.36756940289343465},
    }};
    const Gamma start = gammaFromImpedance(12.5, -30, 50);
    std::vector<Gamma> walked(9), trial(9);
    ladderNodes(elements, start, kCtx, walked);
    std::vector<PreparedElement> prepared;
    for (const Element& e : elements)
        prepared.push_back(prepareTrial(trialElement(e, kCtx), e.value, e.ztx, kCtx));
    trial[0] = start;
    const std::array<std::span<const PreparedElement>, 1> ladders = {prepared};
    const std::array<std::span<Gamma>, 1> nodes = {trial};
    ladderNodesSideBySide(ladders, nodes, {1, 8});
    for (std::size_t i = 0; i < kSolver.size(); ++i) {
        EXPECT_NEAR(walked[i].re, kSolver[i].re, 1e-14) << i;
        EXPECT_NEAR(walked[i].im, kSolver[i].im, 1e-14) << i;
        EXPECT_EQ(bitsOf(trial[i].re), bitsOf(walked[i].re)) << i;
        EXPECT_EQ(bitsOf(trial[i].im), bitsOf(walked[i].im)) << i;
    }
}

}  // namespace
}  // namespace vdx
