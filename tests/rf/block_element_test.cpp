// A block in the ladder: its transform against the chain-matrix route of rf/two_port, which does not
// use S-parameters at all once the matrix is made (ABCD does not depend on a reference).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>

#include "rf/elements.h"
#include "rf/ladder.h"
#include "rf/two_port.h"

namespace vdx {
namespace {

using cd = std::complex<double>;

Element blockOf(double referenceOhm, double connection = kConnectionBlank) {
    auto d = std::make_shared<BlockData>();
    d->referenceOhm = referenceOhm;
    d->points = {{100, {{0.5, -0.3}, {2.0, 1.5}, {0.05, 0.02}, {-0.1, 0.4}}},
                 {200, {{0.3, -0.5}, {1.2, 2.0}, {0.08, -0.01}, {-0.3, 0.2}}}};
    Element e;
    e.kind = kKindBlock;
    e.connection = connection;
    e.block = d;
    return e;
}

cd asComplex(Gamma g) {
    return {g.re, g.im};
}

TEST(BlockElement, OutputIsTheChainMatrixInputOnTheLoad) {
    for (const double reference : {50.0, 75.0}) {
        for (const double connection : {kConnectionBlank, kConnectionReversed}) {
            const Element e = blockOf(reference, connection);
            const ElementContext ctx{50, 130, 299.792};
            // The file's S at 130 MHz by hand, turned when reversed; the matrix to the file's reference.
            const SParameters a = e.block->points[0].s, b = e.block->points[1].s;
            const auto mix = [](cd x, cd y) { return x + 0.3 * (y - x); };
            SParameters s{mix(a.s11, b.s11), mix(a.s21, b.s21), mix(a.s12, b.s12), mix(a.s22, b.s22)};
            if (connection == kConnectionReversed) s = {s.s22, s.s12, s.s21, s.s11};
            const ChainMatrix m = chainMatrixOf(s, reference);
            for (const Gamma load : {Gamma{0, 0}, Gamma{0.3, -0.6}, Gamma{-0.9, 0.1}}) {
                const Gamma got = elementOutput(prepareElement(e, ctx), load, 1);
                const Gamma want = inputGamma(m, load, 50);
                EXPECT_LT(std::abs(asComplex(got) - asComplex(want)), 1e-12)
                    << reference << " ohm, connection " << connection;
            }
            // The element's own chain matrix gives the same node.
            const Gamma viaMatrix = inputGamma(elementChainMatrix(e, ctx), Gamma{0.3, -0.6}, 50);
            EXPECT_LT(std::abs(asComplex(viaMatrix) -
                               asComplex(elementOutput(prepareElement(e, ctx), {0.3, -0.6}, 1))),
                      1e-12);
        }
    }
}

TEST(BlockElement, ItsArcIsStraightAndOutsideItsDataEveryLaterNodeIsNone) {
    const Element e = blockOf(50);
    const ElementContext ctx{50, 150, 299.792};
    const PreparedElement pe = prepareElement(e, ctx);
    const Gamma in{0.2, 0.1};
    const cd out = asComplex(elementOutput(pe, in, 1)), half = asComplex(elementOutput(pe, in, 0.5));
    EXPECT_LT(std::abs(half - (asComplex(in) + out) / 2.0), 1e-15);

    Element inductor;
    inductor.kind = kKindInductor;
    inductor.connection = kConnectionSeries;
    inductor.value = 0.1;
    const Element ladder[] = {inductor, e, inductor};
    Gamma nodes[4];
    for (const double f : {99.0, 201.0}) {
        ladderNodes(ladder, Gamma{0.1, 0.1}, ElementContext{50, f, 299.792}, nodes);
        EXPECT_TRUE(std::isfinite(nodes[1].re)) << f;
        EXPECT_TRUE(std::isnan(nodes[2].re) && std::isnan(nodes[3].re) && std::isnan(nodes[3].im)) << f;
    }
    // A block without data is out of range everywhere.
    Element empty = e;
    empty.block = nullptr;
    EXPECT_TRUE(std::isnan(elementOutput(prepareElement(empty, ctx), in, 1).re));
}

}  // namespace
}  // namespace vdx
