// A real matching design typed as a user would, checked against circuit formulas computed here.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <string>

#include "commands/element_editor.h"
#include "commands/tuning.h"
#include "rf/conversions.h"
#include "support/headless_run.h"
#include "support/program_pi.h"
#include "view/engine.h"

namespace vdx {
namespace {

using test::kProgramPi;

using cd = std::complex<double>;

// Z0 = 50, f0 = 100 MHz, start 25 - j30 ohm entered with "I", then a series inductor of 0.05 uH, a
// parallel capacitor of 20 pF and a short stub in parallel (Zt 50 ohm, 0.3 m, velocity factor 0.66).
const std::string kDesign = test::kToMainLoop +
                            "II25{Enter}X-30{Enter}"
                            "{F8}L0.05{Enter}S"
                            "{F8}C20{Enter}P"
                            "{F8}T0.3{Enter}50{Enter}0.66{Enter}{Enter}4";

struct Expected {
    cd z[4];
};

Expected designByFormula() {
    Expected e;
    const double w = 2 * kProgramPi * 100e6;
    e.z[0] = cd(25, -30);
    e.z[1] = e.z[0] + cd(0, w * 0.05e-6);
    e.z[2] = 1.0 / (1.0 / e.z[1] + cd(0, w * 20e-12));
    const double beta = 2 * kProgramPi / (299.792 / 100);
    const cd stub = 50.0 * std::tanh(cd(0, beta) * (0.3 / 0.66));
    e.z[3] = 1.0 / (1.0 / e.z[2] + 1.0 / stub);
    return e;
}

// The number printed after a five-character label, e.g. " R = +2.5000E+01".
double printedValue(const test::HeadlessRun& run, int row) {
    const std::string text = run.cells(row, 65, 75);
    return std::strtod(text.c_str(), nullptr);
}

void expectPrinted(double printed, double expected, const std::string& what) {
    // Five significant digits are printed.
    const double tolerance = std::max(std::fabs(expected), 1e-12) * 6e-5;
    EXPECT_NEAR(printed, expected, tolerance) << what;
}

class Design : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    test::TempDir dir;
};

TEST_F(Design, ElementsAreStoredAsTyped) {
    test::HeadlessRun run(kDesign);
    run.run();
    const auto& s = run.state;
    ASSERT_EQ(s.design.elementCount, 3);
    EXPECT_EQ(s.design.elementTable[1].kind, 'L');
    EXPECT_EQ(s.design.elementTable[1].connection, 'S');
    EXPECT_EQ(s.design.elementTable[2].kind, 'C');
    EXPECT_EQ(s.design.elementTable[2].connection, 'P');
    EXPECT_EQ(s.design.elementTable[3].kind, 'T');
    EXPECT_EQ(s.design.elementTable[3].connection, '4');
    EXPECT_EQ(s.design.elementTable[3].ztx, 50);
    EXPECT_EQ(s.design.elementTable[3].speedFactor, 0.66);
    EXPECT_EQ(s.design.elementTable[3].attenuation, 0);
    EXPECT_EQ(run.cells(13, 60, 72), "L +5.00E-02 S");
    EXPECT_EQ(run.cells(15, 60, 72), "T +3.00E-01 4");
}

TEST_F(Design, EverySelectedNodeReadsAsTheCircuitFormulaSays) {
    const Expected e = designByFormula();
    for (int node = 1; node <= 3; ++node) {
        std::string keys = kDesign;
        for (int i = 0; i < node; ++i) keys += "{F6}";
        test::HeadlessRun run(keys);
        run.run();
        const cd z = e.z[node];
        const std::string what = "node " + std::to_string(node);
        EXPECT_EQ(run.cells(12 + node, 80, 80), "*") << what;
        expectPrinted(printedValue(run, 3), z.real(), what + " R");
        expectPrinted(printedValue(run, 4), z.imag(), what + " X");
        expectPrinted(printedValue(run, 5), std::abs(z), what + " |z|");
        const cd y = 1.0 / z;
        expectPrinted(printedValue(run, 6), y.real(), what + " G");
        expectPrinted(printedValue(run, 7), y.imag(), what + " B");
        const cd gamma = (z - 50.0) / (z + 50.0);
        expectPrinted(printedValue(run, 8), std::abs(gamma), what + " |r|");
        const double swr = (1 + std::abs(gamma)) / (1 - std::abs(gamma));
        expectPrinted(printedValue(run, 11), swr, what + " SWR");
        expectPrinted(printedValue(run, 10), std::fabs(z.imag() / z.real()), what + " Q");
    }
}

TEST_F(Design, SelectionWalksTheNodesAndReturnsToTheStart) {
    test::HeadlessRun run(kDesign + "{F6}{F6}{F6}{F6}");
    run.run();
    EXPECT_EQ(run.state.panel.selectedRow, 9);
    EXPECT_EQ(run.state.panel.elementSelected, 0);
    EXPECT_EQ(run.cells(21, 80, 80), "*");
    // Back on the cursor: the chart centre.
    expectPrinted(printedValue(run, 3), 50, "cursor R");
}

TEST_F(Design, PointsPerArcChangeRedrawsTheNetworkWithTheNewCount) {
    test::HeadlessRun before(kDesign);
    before.run();
    test::HeadlessRun run(kDesign + "{Ctrl-P}5{Enter}");
    run.run();
    const auto& s = run.state;
    EXPECT_EQ(s.settings.pointsPerArc, 5);
    EXPECT_EQ(s.engine.drawnPointsPerArc, 5);
    // Five points per arc now: point 5 is the node, nothing stored beyond it from this drawing.
    for (int i = 1; i <= 3; ++i) {
        const auto& row = s.engine.arcPointStore[static_cast<std::size_t>(i)];
        EXPECT_NEAR(row[10], 232 * s.engine.gammaTable[static_cast<std::size_t>(i)][0] + 234, 1e-9) << i;
    }
    EXPECT_EQ(s.engine.gammaTable[3], before.state.engine.gammaTable[3]);
    EXPECT_FALSE(test::sameScreen(before.screen, run.screen));
    // Back to 20 points: the picture is the one drawn with 20 in the first place.
    test::HeadlessRun back(kDesign + "{Ctrl-P}5{Enter}{Ctrl-P}20{Enter}");
    back.run();
    EXPECT_TRUE(test::sameScreen(before.screen, back.screen));
}

TEST_F(Design, TuningKeyThenFrequencyStepTypedAheadGiveTheSamePicture) {
    // "a" then "+" typed ahead: the frequency step recomputes the whole network, covering "a".
    test::HeadlessRun run(kDesign + "{burst}a+{/burst}");
    run.run();
    EXPECT_EQ(run.state.engine.recomputePending, 0);
    EXPECT_EQ(run.state.settings.workingFrequency, 101);
    test::HeadlessRun direct(kDesign + "a+");
    direct.run();
    EXPECT_EQ(run.state.engine.gammaTable[3], direct.state.engine.gammaTable[3]);
    EXPECT_TRUE(test::sameScreen(run.screen, direct.screen));
}

TEST_F(Design, AnEditBetweenATuningKeyAndItsRecomputationLeavesNoStaleNode) {
    // "A" raises the inductor; an F8 serviced at the end of that tuning step appends an element and
    // recomputes from element 4 before the loop gets to the pending recomputation.
    test::HeadlessRun run(kDesign);
    run.run();
    run.runWith([](Program& p) {
        tuneValueUp(p, 1);
        for (const char* key : {"C", "3", "3", "\r", "S"}) p.platform.keys().press(key);
        editElement(p);
        ASSERT_EQ(p.state.engine.recomputePending, 1);
        p.state.engine.recomputePending = 0;  // what the main loop does next
        computeNetwork(p, pendingRange(p.state.engine));
    });
    ASSERT_EQ(run.state.design.elementCount, 4);
    const double w = 2 * kProgramPi * 100e6;
    const cd z1 = cd(25, -30) + cd(0, w * 0.05e-6 * 1.01);
    const Gamma expected = gammaFromImpedance(z1.real(), z1.imag(), 50);
    EXPECT_NEAR(run.state.engine.gammaTable[1][0], expected.re, 1e-12);
    EXPECT_NEAR(run.state.engine.gammaTable[1][1], expected.im, 1e-12);
    EXPECT_EQ(run.state.engine.staleFrom, 0);
}

TEST_F(Design, ASweepMarksTheLocusAlsoWhenTheLastElementLeavesThePointWhereItWas) {
    // A 1:1 transformer puts its one point on the stub's: that pixel is inverted twice per pass.
    const std::string sweep = "!{burst}90{Enter}110{Enter}2{Enter}100{Enter}{/burst}";
    test::HeadlessRun plain(kDesign + sweep);
    plain.run();
    test::HeadlessRun withTransformer(kDesign + "{F8}M1{Enter}" + sweep);
    withTransformer.run();
    EXPECT_GT(plain.state.marks.markedCount, 5);
    EXPECT_EQ(withTransformer.state.marks.markedCount, plain.state.marks.markedCount);
    EXPECT_EQ(withTransformer.state.marks.markedPoints, plain.state.marks.markedPoints);
}

}  // namespace
}  // namespace vdx
