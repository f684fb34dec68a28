// The yield of a band requirement: the factors each trial draws (splitmix64 as docs/montecarlo.md gives it,
// written again here), how many F10 draws for the same design, the Wilson interval's closed forms, and
// the return loss at f0 of a run without tolerances.
#include "commands/band_yield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "design/start_values.h"
#include "support/headless_run.h"
#include "support/program_pi.h"
#include "support/test_picture.h"

namespace vdx {
namespace {

constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ULL;

// splitmix64, top 53 bits as a double in [0, 1).
double splitmixUniform(std::uint64_t& state) {
    state += kGoldenGamma;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return std::ldexp(static_cast<double>(z >> 11), -53);
}

// Z0 50, f0 100 MHz; start 25 - j30 ohm; a series Z (two draws: R, then X), a series L and a
// parallel C (one draw each).
const std::string kDesign =
    test::kToMainLoop + "II25{Enter}X-30{Enter}{F8}Z5{Enter}2{Enter}S{F8}L0.0875{Enter}S{F8}C31.8{Enter}P";

class BandYield : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("vdx.cfg", test::kEnglishConfig);
        dir.write("vdx.pic", test::designPictureFile());
    }
    test::TempDir dir;
};

TEST_F(BandYield, TrialsDrawWhatF10DrawsInItsOrder) {
    // F10 with Z 1 %, C 5 %, L 2 % and 3 trials takes 4 numbers a trial.
    test::HeadlessRun f10(kDesign + "{F10}1{Enter}5{Enter}2{Enter}3{Enter}");
    f10.run();
    const std::uint64_t before = MonteCarloState{}.randomState;
    EXPECT_EQ(f10.state.monteCarlo.randomState, before + 3 * 4 * kGoldenGamma);

    test::HeadlessRun design(kDesign);
    design.run();
    YieldRequest request;
    request.requirement = {90, 110, 2};
    request.tolerances = {1, 5, 2, 0, 0, 0};
    request.trials = 3;
    request.seed = 1234567;
    std::uint64_t state = request.seed;
    int seen = 0;
    const ProgramState& s = design.state;
    bandYield(s.design, s.settings, storedStartGamma(s.engine), request, [&](const YieldTrial& t) {
        ++seen;
        EXPECT_EQ(t.trial, seen);
        const auto factor = [&](double t) { return 1 + 2 * (splitmixUniform(state) - 0.5) * t; };
        const double r = 5 * factor(0.01), x = 2 * factor(0.01), l = 0.0875 * factor(0.02),
                     c = 31.8 * factor(0.05);
        EXPECT_EQ(t.values[0], r);
        EXPECT_EQ(t.seconds[0], x);
        EXPECT_EQ(t.values[1], l);
        EXPECT_EQ(t.seconds[1], 0);
        EXPECT_EQ(t.values[2], c);
        EXPECT_EQ(t.seconds[2], 0);
    });
    EXPECT_EQ(seen, 3);
}

TEST_F(BandYield, WithoutTolerancesEveryTrialIsTheNominalDesign) {
    test::HeadlessRun design(kDesign);
    design.run();
    const ProgramState& s = design.state;
    // |Γ| at 100 MHz of 25 - j30 + 5 + j2 + j w 0.0875, then 31.8 pF in parallel.
    const double w = 2 * test::kProgramPi * 100;
    const std::complex<double> zs(30, -28 + w * 0.0875);
    const std::complex<double> z = 1.0 / (1.0 / zs + std::complex<double>(0, w * 31.8e-6));
    const double lossDb = -20 * std::log10(std::abs((z - 50.0) / (z + 50.0)));
    YieldRequest request;
    request.requirement = {99, 101, 3};
    request.trials = 20;
    const YieldSummary summary = bandYield(s.design, s.settings, storedStartGamma(s.engine), request);
    EXPECT_EQ(summary.trials, 20);
    EXPECT_NEAR(summary.lossMeanDb, lossDb, 1e-9);
    EXPECT_NEAR(summary.lossStdDb, 0, 1e-9);
    // The limit decides: with SWR 1.0001 nothing passes.
    request.requirement.swrMax = 1.0001;
    EXPECT_EQ(bandYield(s.design, s.settings, storedStartGamma(s.engine), request).passed, 0);
}

TEST_F(BandYield, F10WithARequirementShowsTheYieldOfItsOwnTrialsThenGivesTheScreenBack) {
    // The L match of the band view's tests, 90..110 MHz below SWR 1.5, L and C at 5 %.
    const std::string design =
        test::kToMainLoop + "II25{Enter}C53.05{Enter}{F8}L0.0875{Enter}S{F8}C31.8{Enter}P";
    const std::string requirement = "{Ctrl-B}90{Enter}110{Enter}1.5{Enter}";
    const std::string f10 = "{F10}5{Enter}5{Enter}300{Enter}";
    test::HeadlessRun shown(design + requirement + f10);
    shown.run();
    // The same trials: F10's first run draws from the generator's first state.
    YieldRequest request;
    request.requirement = {90, 110, 1.5};
    request.tolerances = {0, 5, 5, 0, 0, 0};
    request.trials = 300;
    request.seed = MonteCarloState{}.randomState;
    const ProgramState& s = shown.state;
    const YieldSummary expected = bandYield(s.design, s.settings, storedStartGamma(s.engine), request);
    char row22[32];
    std::snprintf(row22, sizeof row22, "yield %.2f %%", 100 * expected.yield);
    EXPECT_EQ(shown.cells(22, 60, 60 + static_cast<int>(std::strlen(row22)) - 1), row22);
    // A key puts back what F10 left: the same screen as the requirement typed after the run.
    test::HeadlessRun closed(design + requirement + f10 + "x");
    closed.run();
    test::HeadlessRun requirementAfter(design + f10 + requirement);
    requirementAfter.run();
    EXPECT_TRUE(test::sameScreen(closed.screen, requirementAfter.screen));
}

TEST_F(BandYield, CInTheBandViewLaysTheRunsFirstTrialsOverThePlotAndTakesThemOff) {
    const std::string design =
        test::kToMainLoop + "II25{Enter}C53.05{Enter}{F8}L0.0875{Enter}S{F8}C31.8{Enter}P";
    const std::string run = "{Ctrl-B}90{Enter}110{Enter}1.5{Enter}{F10}5{Enter}5{Enter}60{Enter}x";
    const std::string view = "R80{Enter}120{Enter}";
    test::HeadlessRun plain(design + run + view);
    plain.run();
    test::HeadlessRun overlaid(design + run + view + "C");
    overlaid.run();
    // Only the trials' pixels change, each by the dim colour's bits.
    int changed = 0;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            if (plain.screen.at(x, y) != overlaid.screen.at(x, y)) {
                ++changed;
                EXPECT_EQ(plain.screen.at(x, y) ^ 8, overlaid.screen.at(x, y)) << x << " " << y;
            }
    EXPECT_GT(changed, 0);
    // The first 50 of the 60 trials, L then C drawn from the first state, against Z0 50, on the
    // plot's rows (0 dB at y 30, 40 dB at y 309) over 80..120 MHz.
    std::uint64_t state = MonteCarloState{}.randomState;
    for (int trial = 0; trial < 50; ++trial) {
        const auto factor = [&] { return 1 + 2 * (splitmixUniform(state) - 0.5) * 0.05; };
        const double l = 0.0875 * factor(), c = 31.8 * factor();
        for (const int column : {0, 133, 266, 399}) {
            const double f = 80 + 40.0 * column / 399;
            const double w = 2 * test::kProgramPi * f;
            const std::complex<double> zs(25, -1 / (w * 53.05e-6) + w * l);
            const std::complex<double> z = 1.0 / (1.0 / zs + std::complex<double>(0, w * c * 1e-6));
            const double db = std::clamp(-20 * std::log10(std::abs((z - 50.0) / (z + 50.0))), 0.0, 40.0);
            const int x = 40 + column + 1, y = 30 + static_cast<int>(std::lround(db / 40 * 279)) + 1;
            EXPECT_EQ(overlaid.screen.at(x, y), plain.screen.at(x, y) ^ 8) << trial << " " << column;
        }
    }
    // C again takes them off to the pixel; without a run, C beeps and changes nothing.
    test::HeadlessRun again(design + run + view + "CC");
    again.run();
    EXPECT_TRUE(test::sameScreen(plain.screen, again.screen));
    test::HeadlessRun noRun(design + "{Ctrl-B}90{Enter}110{Enter}1.5{Enter}" + view);
    noRun.run();
    test::HeadlessRun noRunC(design + "{Ctrl-B}90{Enter}110{Enter}1.5{Enter}" + view + "C");
    noRunC.run();
    EXPECT_TRUE(test::sameScreen(noRun.screen, noRunC.screen));
    EXPECT_EQ(test::beeps(noRunC.platform), test::beeps(noRun.platform) + 1);
}

TEST(WilsonInterval, ClosedFormsAtTheEnds) {
    // No success in n: (0, z² / (n + z²)); all of them: (n / (n + z²), 1).
    const double z2 = 1.959963984540054 * 1.959963984540054;
    const WilsonInterval none = wilsonInterval95(0, 10), all = wilsonInterval95(10, 10);
    EXPECT_NEAR(none.low, 0, 1e-15);
    EXPECT_NEAR(none.high, z2 / (10 + z2), 1e-15);
    EXPECT_NEAR(all.low, 10 / (10 + z2), 1e-15);
    EXPECT_NEAR(all.high, 1, 1e-15);
    // Symmetric about 1/2 for half the trials.
    const WilsonInterval half = wilsonInterval95(50, 100);
    EXPECT_NEAR(half.low + half.high, 1, 1e-15);
    EXPECT_EQ(wilsonInterval95(0, 0).high, 1);
}

}  // namespace
}  // namespace vdx
