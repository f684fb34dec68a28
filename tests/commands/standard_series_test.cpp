// Standard values for L and C, driven headless through the keys a user types: "E" and its prompt, the
// tuning keys and the wheel, the editor, autotune, MonteCarlo and "e" (snap all) with its undo step.
#include "commands/standard_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "text/number_format.h"

namespace vdx {
namespace {

using cd = std::complex<double>;
using test::HeadlessRun;
using test::kToMainLoop;

// Z0 50 ohm, f0 100 MHz, start 25 - j30 ohm.
const std::string kStart = kToMainLoop + "II25{Enter}X-30{Enter}";
const std::string kE12 = "E12{Enter}";

// Whether v is one of the published E12 values in some decade, from the published mantissas.
bool isE12(double v) {
    static const double mantissas[] = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
    const double decade = std::pow(10.0, std::floor(std::log10(v)));
    for (const double m : mantissas)
        if (std::abs(v - m * decade) <= 1e-9 * v) return true;
    return std::abs(v - 10 * decade) <= 1e-9 * v;
}

// Γ against 50 ohm at 100 MHz of the start 25 - j30 ohm, then a series L (uH), then a parallel C (pF).
cd seriesLThenShuntC(double lMicrohenry, double cPicofarad) {
    const double w = 2 * std::numbers::pi * 100e6;
    const cd z1 = cd(25, -30) + cd(0, w * lMicrohenry * 1e-6);
    const cd z2 = 1.0 / (1.0 / z1 + cd(0, w * cPicofarad * 1e-12));
    return (z2 - 50.0) / (z2 + 50.0);
}

// Runs the whole program and keeps panel rows 22 and 23 at every timed wait, where a notice is held.
void runSeeingWaits(HeadlessRun& run) {
    run.platform.setObserver([&run](HeadlessPlatform::Moment moment) {
        if (moment == HeadlessPlatform::Moment::wait)
            run.shownDuringWaits.push_back(run.cells(22, 60, 80) + "|" + run.cells(23, 60, 80));
    });
    run.run();
}

class StandardValues : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    static const Element& element(const HeadlessRun& run, int i) {
        return run.state.design.elementTable[static_cast<std::size_t>(i)];
    }
    test::TempDir dir;
};

TEST_F(StandardValues, ThePromptTakesTheSixSeriesAndOffAndAsksAgainOnAnythingElse) {
    struct Case {
        const char* keys;
        int series;
        int beeps;  // after the start-up screen's
    };
    const Case cases[] = {
        {"E12{Enter}", 12, 0},
        {"E192{Enter}", 192, 0},
        {"E6{Enter}E0{Enter}", 0, 0},
        {"E7{Enter}24{Enter}", 24, 1},
        {"E{Enter}5{Enter}1.5{Enter}96{Enter}", 96, 3},
        {"E48{Enter}E{Esc}", 48, 0},  // Esc keeps the series in force
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        HeadlessRun run(kStart + c.keys);
        run.run();
        EXPECT_EQ(run.state.settings.standardSeries, c.series);
        EXPECT_EQ(test::beeps(run.platform) - 1, c.beeps);
    }
    // The prompt in both languages, with the field after it.
    HeadlessRun english(kStart + "E");
    english.run();
    EXPECT_EQ(english.cells(23, 60, 75), "E-series(0=off)=");
    dir.write("vdx.cfg", "299.792\n20\n\nI\n");
    HeadlessRun italian(kStart + "E");
    italian.run();
    EXPECT_EQ(italian.cells(23, 60, 73), "Serie E(0=no)=");
}

TEST_F(StandardValues, TuningKeysAndTheWheelStepThroughTheSeriesWhateverTheStep) {
    // A 30 pF capacitor typed before E12 is on keeps its value until it is tuned.
    struct Case {
        std::string keys;
        double value;
    };
    const std::string c30 = kStart + "{F8}C30{Enter}P" + kE12;
    const Case cases[] = {
        {c30 + "A", 33},
        {c30 + "AA", 39},
        {c30 + "AAA", 47},
        {c30 + "Z", 27},
        {c30 + "ZZ", 22},
        {c30 + "{F7}{F7}AA", 39},  // a 10 % step changes nothing of it
        {c30 + "{F6}{wheel 3}", 47},
        {c30 + "{F6}{wheel -2}", 22},
        {c30 + "AAZZ", 27},
        // Across a decade, and an inductor in uH.
        {kStart + "{F8}C9{Enter}P" + kE12 + "AA", 12},
        {kStart + "{F8}L0.1{Enter}S" + kE12 + "Z", 0.082},
        // Standard values off: the tuning step as before.
        {kStart + "{F8}C30{Enter}P" + "A", 30 * 1.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        HeadlessRun run(c.keys);
        run.run();
        EXPECT_NEAR(element(run, 1).value, c.value, 1e-12 * c.value);
    }
    // Kinds that are not bought by value keep the percentage step.
    HeadlessRun z(kStart + "{F8}Z30{Enter}0{Enter}S" + kE12 + "A");
    z.run();
    EXPECT_NEAR(element(z, 1).value, 30 * 1.01, 1e-12);
}

TEST_F(StandardValues, TheEditorTakesTheNearestStandardValueAndShowsBoth) {
    struct Case {
        const char* element;
        double value;
        const char* shown;  // "" when the typed value is already standard
    };
    const Case cases[] = {
        {"C31.8{Enter}S", 33, "31.8 -> 33 pF"},
        {"C30{Enter}S", 33, "30 -> 33 pF"},      // above √(27·33) = 29.85
        {"C29.8{Enter}S", 27, "29.8 -> 27 pF"},  // below it
        {"L0.0875{Enter}S", 0.082, "0.0875 -> 0.082 uH"},
        {"C1500{Enter}P", 1500, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        HeadlessRun run(kStart + kE12 + "{F8}" + c.element);
        runSeeingWaits(run);
        EXPECT_NEAR(element(run, 1).value, c.value, 1e-12 * c.value);
        // Row 22 while the notice is held; nothing is held when there is nothing to show.
        const std::string wanted = *c.shown ? c.shown : "1500 ->";
        bool seen = false;
        for (const std::string& shown : run.shownDuringWaits)
            seen = seen || shown.find(wanted) != std::string::npos;
        EXPECT_EQ(seen, *c.shown != '\0');
    }
    HeadlessRun off(kStart + "{F8}C31.8{Enter}S");
    off.run();
    EXPECT_EQ(element(off, 1).value, 31.8);
}

TEST_F(StandardValues, SnapAllIsOneUndoStepAndShowsTheReturnLossBeforeAndAfter) {
    const std::string design = kStart + "{F8}L0.05{Enter}S{F8}C20{Enter}P";
    HeadlessRun run(design + kE12 + "e");
    runSeeingWaits(run);
    EXPECT_NEAR(element(run, 1).value, 0.047, 1e-15);
    EXPECT_NEAR(element(run, 2).value, 22, 1e-12);
    const auto returnLoss = [](cd g) { return formatUsing("+##.##", -20 * std::log10(std::abs(g))); };
    // Panel rows 22 and 23, columns 60-80.
    const auto row = [](std::string text) {
        text.resize(21, ' ');
        return text;
    };
    const std::string expected = row("RL before " + returnLoss(seriesLThenShuntC(0.05, 20)) + " dB") + "|" +
                                 row("RL after  " + returnLoss(seriesLThenShuntC(0.047, 22)) + " dB");
    bool seen = false;
    for (const std::string& shown : run.shownDuringWaits) seen = seen || shown == expected;
    EXPECT_TRUE(seen) << expected;

    HeadlessRun undone(design + kE12 + "e{Ctrl-Z}");
    undone.run();
    EXPECT_EQ(element(undone, 1).value, 0.05);
    EXPECT_EQ(element(undone, 2).value, 20);
    HeadlessRun redone(design + kE12 + "e{Ctrl-Z}{Ctrl-Y}");
    redone.run();
    EXPECT_TRUE(test::sameScreen(redone.screen, run.screen));
    // A second undo goes back past the capacitor: the snap was a single step.
    HeadlessRun twice(design + kE12 + "e{Ctrl-Z}{Ctrl-Z}");
    twice.run();
    EXPECT_EQ(twice.state.design.elementCount, 1);
    EXPECT_EQ(element(twice, 1).value, 0.05);

    // Off: nothing changes, a beep says why.
    HeadlessRun off(design + "e");
    off.run();
    EXPECT_EQ(element(off, 1).value, 0.05);
    EXPECT_EQ(element(off, 2).value, 20);
    EXPECT_EQ(test::beeps(off.platform) - 1, 1);
}

TEST_F(StandardValues, AutotuneEndsOnStandardValuesNoNeighbourImproves) {
    // Two elements: the search weighs no Q, so it ends where no single step in the series brings the
    // output closer to the cursor (the chart centre).
    HeadlessRun run(kStart + "{F8}L0.05{Enter}S{F8}C20{Enter}P" + kE12 + "#");
    run.run();
    const double l = element(run, 1).value, c = element(run, 2).value;
    EXPECT_TRUE(isE12(l)) << l;
    EXPECT_TRUE(isE12(c)) << c;
    const double here = std::abs(seriesLThenShuntC(l, c));
    // The E12 neighbours of each value, from the published ratio table.
    const auto neighbours = [](double v) {
        static const double mantissas[] = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2, 10.0};
        const double decade = std::pow(10.0, std::floor(std::log10(v) + 1e-9));
        for (int i = 0; i < 12; ++i)
            if (std::abs(v - mantissas[i] * decade) <= 1e-9 * v)
                return std::vector<double>{i == 0 ? 0.82 * decade : mantissas[i - 1] * decade,
                                           mantissas[i + 1] * decade};
        return std::vector<double>{};
    };
    for (const double other : neighbours(l)) EXPECT_GE(std::abs(seriesLThenShuntC(other, c)), here) << other;
    for (const double other : neighbours(c)) EXPECT_GE(std::abs(seriesLThenShuntC(l, other)), here) << other;
    EXPECT_LT(here, std::abs(seriesLThenShuntC(0.05, 20)));
}

TEST_F(StandardValues, MonteCarloVariesAPartAroundItsStandardValue) {
    // With no tolerance every trial is the part as bought: the design typed in standard values marks
    // the same point, and the design keeps the values typed.
    const std::string trials = "{F10}0{Enter}0{Enter}3{Enter}";
    HeadlessRun nominal(kStart + "{F8}L0.05{Enter}S{F8}C20{Enter}P" + kE12 + trials);
    nominal.run();
    HeadlessRun bought(kStart + "{F8}L0.047{Enter}S{F8}C22{Enter}P" + trials);
    bought.run();
    ASSERT_EQ(nominal.state.marks.markedCount, 1);
    ASSERT_EQ(bought.state.marks.markedCount, 1);
    EXPECT_EQ(nominal.state.marks.markedPoints[0], bought.state.marks.markedPoints[0]);
    HeadlessRun off(kStart + "{F8}L0.05{Enter}S{F8}C20{Enter}P" + trials);
    off.run();
    EXPECT_NE(off.state.marks.markedPoints[0], bought.state.marks.markedPoints[0]);
    EXPECT_EQ(element(nominal, 1).value, 0.05);
    EXPECT_EQ(element(nominal, 2).value, 20);
}

}  // namespace
}  // namespace vdx
