// Ctrl-O in the whole program: the band it optimises is the requirement's, its result is the design it
// leaves (one undo step, never worse, the excluded elements as they were), Esc typed ahead keeps the
// best found, and without a requirement it only beeps.
#include "commands/band_optimise_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/headless_run.h"
#include "support/program_pi.h"
#include "support/test_picture.h"

namespace vdx {
namespace {

using Complex = std::complex<double>;

// 25 ohm and 53.05 pF in series as the start; an L match far from its values; the requirement 90..110 MHz
// below SWR 1.5.
const std::string kStart = test::kToMainLoop + "II25{Enter}C53.05{Enter}{F8}L0.06{Enter}S{F8}C20{Enter}P";
const std::string kRequirement = "{Ctrl-B}90{Enter}110{Enter}1.5{Enter}";

// The worst SWR over the requirement's 400 columns of the L match with these values, from the formulas.
double worstSwr(double lUh, double cPf) {
    double worst = 0;
    for (int i = 0; i < 400; ++i) {
        const double f = 90 + 20.0 * i / 399, w = 2 * test::kProgramPi * f;
        const Complex zs = Complex(25, -1 / (w * 53.05e-6)) + Complex(0, w * lUh);
        const Complex z = 1.0 / (1.0 / zs + Complex(0, w * cPf * 1e-6));
        const double m = std::abs((z - 50.0) / (z + 50.0));
        worst = std::max(worst, (1 + m) / (1 - m));
    }
    return worst;
}

class BandOptimise : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("vdx.cfg", test::kEnglishConfig);
        dir.write("vdx.pic", test::designPictureFile());
    }
    test::TempDir dir;
};

double valueOf(const test::HeadlessRun& run, int i) {
    return run.state.design.elementTable[static_cast<std::size_t>(i)].value;
}

TEST_F(BandOptimise, LeavesABetterDesignInOneUndoStep) {
    test::HeadlessRun run(kStart + kRequirement + "{Ctrl-O}");
    run.run();
    const double before = worstSwr(0.06, 20), after = worstSwr(valueOf(run, 1), valueOf(run, 2));
    EXPECT_LT(after, 1.5);
    EXPECT_LT(after, before);
    // The panel: the worst SWR before and after, and the verdict.
    char expected[40];
    std::snprintf(expected, sizeof expected, "SWR %.3f->%.3f", before, after);
    EXPECT_EQ(run.cells(22, 60, 60 + static_cast<int>(std::strlen(expected)) - 1), expected);
    EXPECT_EQ(run.cells(23, 60, 78), "   spec met        ");
    // A key closes the result and the panel rows come back; Ctrl-Z gives the start values back at once.
    test::HeadlessRun undone(kStart + kRequirement + "{Ctrl-O}x{Ctrl-Z}");
    undone.run();
    EXPECT_EQ(valueOf(undone, 1), 0.06);
    EXPECT_EQ(valueOf(undone, 2), 20);
    test::HeadlessRun plain(kStart + kRequirement);
    plain.run();
    EXPECT_EQ(plain.cells(22, 60, 80), undone.cells(22, 60, 80));
}

TEST_F(BandOptimise, ExcludedElementsStayAndEscKeepsTheBest) {
    // "/" on the L: only the C moves.
    test::HeadlessRun run(kStart + kRequirement + "{F6}/{Ctrl-O}");
    run.run();
    ASSERT_EQ(run.state.design.autotuneExcluded[1], 1);
    EXPECT_EQ(valueOf(run, 1), 0.06);
    EXPECT_LE(worstSwr(0.06, valueOf(run, 2)), worstSwr(0.06, 20));
    // Esc typed ahead stops the run at its first look: what it keeps is no worse than the start.
    test::HeadlessRun stopped(kStart + kRequirement + "{burst}{Ctrl-O}{Esc}{/burst}");
    stopped.run();
    EXPECT_LE(worstSwr(valueOf(stopped, 1), valueOf(stopped, 2)), worstSwr(0.06, 20));
}

TEST_F(BandOptimise, WithStandardValuesOnItLeavesThemInTheSeries) {
    // "E" turns E12 on; the L and C found are E12 values (0.082 uH and 33 pF are the ones near the
    // match), and no worse than the start.
    test::HeadlessRun run(kStart + "E12{Enter}" + kRequirement + "{Ctrl-O}");
    run.run();
    ASSERT_EQ(run.state.settings.standardSeries, 12);
    const auto inE12 = [](double v) {
        const double mantissa = v / std::pow(10.0, std::floor(std::log10(v)));
        for (const double m : {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2})
            if (std::fabs(mantissa - m) < 1e-9) return true;
        return false;
    };
    EXPECT_TRUE(inE12(valueOf(run, 1))) << valueOf(run, 1);
    EXPECT_TRUE(inE12(valueOf(run, 2))) << valueOf(run, 2);
    EXPECT_LT(worstSwr(valueOf(run, 1), valueOf(run, 2)), worstSwr(0.06, 20));
}

TEST_F(BandOptimise, WithoutARequirementItOnlyBeeps) {
    test::HeadlessRun plain(kStart);
    plain.run();
    test::HeadlessRun refused(kStart + "{Ctrl-O}");
    refused.run();
    EXPECT_EQ(test::beeps(refused.platform), test::beeps(plain.platform) + 1);
    EXPECT_TRUE(test::sameScreen(plain.screen, refused.screen));
    EXPECT_EQ(valueOf(refused, 1), 0.06);
}

}  // namespace
}  // namespace vdx
