// The engine over whole ladders: node values against circuit formulas, the arcs it draws and erases.
#include "view/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "app/startup.h"
#include "layout/constants.h"
#include "rf/conversions.h"
#include "rf/numbers.h"
#include "rf/readout_math.h"
#include "support/design.h"
#include "support/headless_run.h"
#include "support/program_pi.h"
#include "support/test_elements.h"
#include "view/arc_store.h"
#include "view/chart_mapping.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

using test::makeElement;

using test::kProgramPi;

using cd = std::complex<double>;

cd impedanceOf(const std::array<double, 3>& node, double z0) {
    const cd g(node[0], node[1]);
    return z0 * (1.0 + g) / (1.0 - g);
}

// A program with the chart viewport set, the sprites made and a start point, ready for the engine.
struct EngineFixture {
    explicit EngineFixture(cd startZ, double z0 = 50, double freqMhz = 100) : run("") {
        const Gamma g = gammaFromImpedance(startZ.real(), startZ.imag(), z0);
        const test::Design design = test::Design().withZ0(z0).at(freqMhz).startAt({g.re, g.im});
        run.runWith([&](Program& p) { design.setUp(p); });
    }
    void add(const Element& e) {
        auto& s = run.state;
        s.design.elementTable[static_cast<std::size_t>(++s.design.elementCount)] = e;
    }
    void compute(int from = 1) {
        run.state.engine.computeFrom = from;
        run.state.engine.computeTo = run.state.design.elementCount;
        run.runWith(test::computePending);
    }
    cd nodeZ(int i) const {
        return impedanceOf(run.state.engine.gammaTable[static_cast<std::size_t>(i)],
                           run.state.settings.referenceImpedance);
    }
    test::HeadlessRun run;
};

void expectNear(cd actual, cd expected, const char* what) {
    EXPECT_NEAR(std::abs(actual - expected) / std::max(1.0, std::abs(expected)), 0, 1e-9)
        << what << ": " << actual << " vs " << expected;
}

TEST(Engine, MatchingLadderAgainstCircuitFormulas) {
    // 25 - j30 ohm at 100 MHz: series L 0.1 uH, parallel C 20 pF, short stub in parallel (Zt 50, 0.3 m, v
    // 0.66), cascade line with loss, and a transformer.
    EngineFixture f(cd(25, -30));
    f.add(makeElement(kKindInductor, kConnectionSeries, 0.1));
    f.add(makeElement(kKindCapacitor, kConnectionParallel, 20));
    f.add(makeElement(kKindLine, 52, 0.3, 50, 0.66, 0));
    f.add(makeElement(kKindLine, 48, 1.2, 75, 0.8, 0.05));
    f.add(makeElement(kKindTransformer, kConnectionBlank, 1.5));
    f.compute();

    const double w = 2 * kProgramPi * 100e6;
    cd z(25, -30);
    z += cd(0, w * 0.1e-6);
    expectNear(f.nodeZ(1), z, "series L");
    z = 1.0 / (1.0 / z + cd(0, w * 20e-12));
    expectNear(f.nodeZ(2), z, "parallel C");
    const double lambda = 299.792 / 100;
    const cd gammaStub(0, 2 * kProgramPi / lambda);
    const cd stub = 50.0 * std::tanh(gammaStub * (0.3 / 0.66));
    z = 1.0 / (1.0 / z + 1.0 / stub);
    expectNear(f.nodeZ(3), z, "parallel short stub");
    const cd gammaLine(0.05 / 8.68589, 2 * kProgramPi / lambda);
    const cd t = std::tanh(gammaLine * (1.2 / 0.8));
    z = 75.0 * (z + 75.0 * t) / (75.0 + z * t);
    expectNear(f.nodeZ(4), z, "lossy cascade line");
    z *= 1.5 * 1.5;
    expectNear(f.nodeZ(5), z, "transformer");
    EXPECT_EQ(f.run.state.engine.outputGamma.re, f.run.state.engine.gammaTable[5][0]);
}

TEST(Engine, ArcPointsAreStoredExactAndEveryElementEndsAtItsOutput) {
    EngineFixture f(cd(25, -30));
    f.run.state.settings.pointsPerArc = 2.5;  // two points, at f = 0.5 and f = 1
    f.run.state.engine.drawnPointsPerArc = 2.5;
    f.add(makeElement(kKindInductor, kConnectionSeries, 0.1));
    f.compute();
    const auto& store = f.run.state.engine.arcPointStore[1];
    const cd half = cd(25, -30) + cd(0, 2 * kProgramPi * 100e6 * 0.05e-6);
    const Gamma g = gammaFromImpedance(half.real(), half.imag(), 50);
    EXPECT_NEAR(store[2], 232 * g.re + 234, 1e-9);
    EXPECT_NEAR(store[3], 173 - 172 * g.im, 1e-9);
    const auto& node = f.run.state.engine.gammaTable[1];
    EXPECT_NEAR(store[4], 232 * node[0] + 234, 1e-9);
    EXPECT_EQ(store[6], 0);  // no third point
    EXPECT_EQ(f.run.state.engine.endPointX, store[4]);
    EXPECT_EQ(f.run.state.marks.markX, store[4]);
}

TEST(Engine, OnePointPerArcAndTheEndMarker) {
    EngineFixture f(cd(50, 50));
    f.run.state.settings.pointsPerArc = f.run.state.engine.drawnPointsPerArc = 1;
    f.add(makeElement(kKindCapacitor, kConnectionSeries, 30));
    const Raster before = f.run.screen;
    f.compute();
    int changed = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) changed += f.run.screen.at(x, y) != before.at(x, y);
    EXPECT_EQ(changed, 5);  // the output point and the four marker dots
    const int ex = static_cast<int>(std::lround(f.run.state.engine.endPointX)) + 1;
    const int ey = static_cast<int>(std::lround(f.run.state.engine.endPointY)) + 1;
    EXPECT_EQ(f.run.screen.at(ex, ey), 15);
    EXPECT_EQ(f.run.screen.at(ex - 1, ey - 1), 14);
    EXPECT_EQ(f.run.screen.at(ex + 1, ey + 1), 14);
}

TEST(Engine, TransformerOfOneWithEvenPointsLeavesNoVisibleArc) {
    EngineFixture f(cd(30, 10));
    f.run.state.settings.pointsPerArc = f.run.state.engine.drawnPointsPerArc = 20;
    f.add(makeElement(kKindTransformer, kConnectionBlank, 1));
    const Raster before = f.run.screen;
    f.compute();
    f.run.runWith(toggleEndMarker);
    EXPECT_TRUE(test::sameScreen(before, f.run.screen));
}

TEST(Engine, RecomputingFromThreeKeepsArcsOneAndTwo) {
    EngineFixture f(cd(25, -30));
    f.run.state.engine.qWeight = 1;
    for (int i = 0; i < 4; ++i) f.add(makeElement(kKindInductor, kConnectionSeries, 0.02 * (i + 1)));
    f.compute();
    const auto rowsBefore = f.run.state.engine.arcPointStore;
    const auto nodesBefore = f.run.state.engine.gammaTable;
    f.run.state.design.elementTable[3].value *= 2;
    f.compute(3);
    EXPECT_EQ(f.run.state.engine.arcPointStore[1], rowsBefore[1]);
    EXPECT_EQ(f.run.state.engine.arcPointStore[2], rowsBefore[2]);
    EXPECT_EQ(f.run.state.engine.gammaTable[2], nodesBefore[2]);
    EXPECT_NE(f.run.state.engine.gammaTable[3], nodesBefore[3]);
    // The Q penalty covers elements 3 and 4 but its mean divides by 4.
    double q3 = 0, q4 = 0;
    for (const auto& [i, q] : {std::pair{3, &q3}, std::pair{4, &q4}}) {
        const cd z = f.nodeZ(i);
        *q = std::pow(z.imag() / z.real(), 2);  // (B/G)^2 = (X/R)^2
    }
    EXPECT_NEAR(f.run.state.engine.qPenalty, std::max(q3, q4) + (q3 + q4) / 4 / 3, 1e-9);
}

TEST(Engine, StartAtTheOpenCircuitAndUnguardedDivisionsStayConsistent) {
    EngineFixture f(cd(50, 0));
    f.run.state.engine.gammaTable[0] = {1, 0, 1};
    f.add(makeElement(kKindInductor, kConnectionSeries, 0.1));
    f.add(makeElement(kKindCapacitor, kConnectionSeries, 0));  // divides by zero
    f.add(makeElement(kKindLine, 48, 1, 0, 0, 0));             // speed factor 0, Zt 0
    const Raster before = f.run.screen;
    f.compute();
    f.compute();
    // A large but finite z after the guarded start.
    EXPECT_TRUE(std::isfinite(f.nodeZ(1).real()));
    EXPECT_GT(std::abs(f.nodeZ(1)), 1e9);
    // Erasing everything that was drawn restores the screen, whatever points were not drawable.
    f.run.runWith([](Program& p) {
        toggleEndMarker(p);
        for (int i = 1; i <= 3; ++i)
            for (int k = 1; k <= 20; ++k) {
                int x = 0, y = 0;
                const auto& row = p.state.engine.arcPointStore[static_cast<std::size_t>(i)];
                if (chartPixel(ChartPoint{row[static_cast<std::size_t>(2 * k)],
                                          row[static_cast<std::size_t>(2 * k + 1)]},
                               x, y))
                    for (const int plane : {0, 1, 2, 3}) p.screen.toggleBit(x + 1, y + 1, plane);
            }
    });
    EXPECT_TRUE(test::sameScreen(before, f.run.screen));
}

TEST(Engine, SingularElementsOpenOrShortTheLadderAndTheNextNodeComputesFromThere) {
    // At Z0 50 and 100 MHz from a start of 100 ohm. Expected Γ from the circuit: an open is +1, a short
    // -1, and the next element sees that open or short as its load.
    const double w = 2 * kProgramPi * 100e6;
    const cd xC20 = 1.0 / cd(0, w * 20e-12), xL01 = cd(0, w * 0.1e-6);
    const double zt = 70.7107, quarterWaveM = 0.74947999;
    auto gamma = [](cd z) { return (z - 50.0) / (z + 50.0); };
    auto parallel = [](cd a, cd b) { return 1.0 / (1.0 / a + 1.0 / b); };
    const cd open = 1, shorted = -1;
    struct Ladder {
        const char* name;
        Element first, second;
        cd node1, node2;  // Γ
    };
    const Ladder ladders[] = {
        {"series C 0 then parallel C", makeElement(kKindCapacitor, kConnectionSeries, 0),
         makeElement(kKindCapacitor, kConnectionParallel, 20), open, gamma(xC20)},
        {"parallel L 0 then series L", makeElement(kKindInductor, kConnectionParallel, 0),
         makeElement(kKindInductor, kConnectionSeries, 0.1), shorted, gamma(xL01)},
        {"parallel Z 0 then series Z", makeElement(kKindImpedance, kConnectionParallel, 0, 0),
         makeElement(kKindImpedance, kConnectionSeries, 30, 40), shorted, gamma(cd(30, 40))},
        {"quarter wave then series L", makeElement(kKindLine, kLineCascade, quarterWaveM, zt, 1, 0),
         makeElement(kKindInductor, kConnectionSeries, 0.1), gamma(zt * zt / 100),
         gamma(zt * zt / 100 + xL01)},
        {"overflowing loss then parallel C", makeElement(kKindLine, kLineCascade, 1, 50, 1, 4000),
         makeElement(kKindCapacitor, kConnectionParallel, 20), 0, gamma(parallel(50, xC20))},
        {"series C 0 then quarter wave", makeElement(kKindCapacitor, kConnectionSeries, 0),
         makeElement(kKindLine, kLineCascade, quarterWaveM, zt, 1, 0), open, shorted},
        {"speed factor 0 then series C", makeElement(kKindLine, kLineCascade, 1, 50, 0, 0),
         makeElement(kKindCapacitor, kConnectionSeries, 20), gamma(100), gamma(100.0 + xC20)},
        {"line impedance 0 then series C", makeElement(kKindLine, kLineCascade + 3, 1, 0, 0.66, 0),
         makeElement(kKindCapacitor, kConnectionSeries, 20), gamma(100), gamma(100.0 + xC20)},
    };
    for (const Ladder& l : ladders) {
        SCOPED_TRACE(l.name);
        EngineFixture f(cd(100, 0));
        f.add(l.first);
        f.add(l.second);
        f.compute();
        const auto& s = f.run.state;
        const cd expected[] = {l.node1, l.node2};
        for (int i = 1; i <= 2; ++i) {
            const auto& node = s.engine.gammaTable[static_cast<std::size_t>(i)];
            EXPECT_LE(std::abs(cd(node[0], node[1]) - expected[i - 1]), 1e-9) << "node " << i;
            for (int k = 1; k <= wholePointsPerArc(s.settings.pointsPerArc); ++k) {
                const auto& row = s.engine.arcPointStore[static_cast<std::size_t>(i)];
                EXPECT_TRUE(std::isfinite(row[static_cast<std::size_t>(2 * k)]) &&
                            std::isfinite(row[static_cast<std::size_t>(2 * k + 1)]))
                    << "node " << i << " point " << k;
            }
            // The readout of the node: the open's fixed R of 1e23 and nothing else out of range.
            const Readout rd = computeReadout(Gamma{node[0], node[1]}, 50, 100);
            const bool isOpen = expected[i - 1] == open;
            EXPECT_EQ(rd.r == kHuge, isOpen) << "node " << i;
            EXPECT_LT(std::fabs(rd.x), 1e6) << "node " << i;
            EXPECT_LE(rd.absGamma, 1 + 1e-12) << "node " << i;
            EXPECT_GE(rd.swr, 1) << "node " << i;
        }
        EXPECT_TRUE(std::isfinite(s.engine.qPenalty));
    }
}

TEST(Engine, ReadoutAfterAnOpenShowsTheParallelCapacitorAlone) {
    // 100 ohm, series C 0 pF, parallel C 20 pF at 100 MHz: 0 - j79.577 ohm, a pure reactance.
    EngineFixture f(cd(100, 0));
    f.add(makeElement(kKindCapacitor, kConnectionSeries, 0));
    f.add(makeElement(kKindCapacitor, kConnectionParallel, 20));
    f.compute();
    const auto& node = f.run.state.engine.gammaTable[2];
    const Readout rd = computeReadout(Gamma{node[0], node[1]}, 50, 100);
    EXPECT_NEAR(rd.r, 0, 1e-9);
    EXPECT_NEAR(rd.x, -1 / (2 * kProgramPi * 100e6 * 20e-12), 1e-9);
    EXPECT_NEAR(rd.absGamma, 1, 1e-12);
    EXPECT_NEAR(rd.cs, 20, 1e-9);
}

// The end marker's dots are rounded from its centre where that gives the same pixels; at and beyond
// the edges of that range (halves, zero, negatives, the drawable limit, NaN) every dot is rounded
// for itself. Both must equal the four sprites XORed at x - 1 and x + 1.
TEST(Engine, EndMarkerDotsLandWhereFourSeparateSpritesWould) {
    EngineFixture f(cd(50, 0));
    const double edges[] = {
        -30001, -29999.5, -1.5,  -0.5,        -0.25, 0,     0.5,   1,       1.5,   1.9999999999999998,
        2,      2.5,      3.5,   233.5,       346.5, 469.5, 470.5, 29997.5, 29998, 29998.5,
        29999,  29999.5,  30001, std::nan("")};
    std::vector<std::pair<double, double>> points;
    for (const double x : edges)
        for (const double y : edges) points.emplace_back(x, y);
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> around(-5, 480);
    for (int k = 0; k < 2000; ++k) {
        // Whole and half values are where roundings part, so a share of them.
        const double x = around(random), y = around(random);
        points.emplace_back(k % 3 == 0 ? std::round(x * 2) / 2 : x, k % 5 == 0 ? std::round(y * 2) / 2 : y);
    }
    Program& p = f.run.program;
    Raster expected = p.screen;
    for (const auto& [x, y] : points) {
        std::swap(expected, p.screen);
        xorSprite(p.screen, p.state.pictures.endMarkerDot, x - 1, y - 1);
        xorSprite(p.screen, p.state.pictures.endMarkerDot, x + 1, y + 1);
        xorSprite(p.screen, p.state.pictures.endMarkerDot, x - 1, y + 1);
        xorSprite(p.screen, p.state.pictures.endMarkerDot, x + 1, y - 1);
        std::swap(expected, p.screen);
        toggleEndMarkerAt(p, x, y);
        ASSERT_EQ(expected.version(), p.screen.version()) << x << "," << y;
    }
    EXPECT_TRUE(test::sameScreen(expected, p.screen));
}

}  // namespace
}  // namespace vdx
