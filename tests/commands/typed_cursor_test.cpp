// Ctrl-G: the cursor at a typed point, and readouts that are the typed values themselves.
#include "commands/typed_cursor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "layout/panel_layout.h"
#include "support/headless_run.h"
#include "view/chart_mapping.h"

namespace vdx {
namespace {

class TypedCursor : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    test::TempDir dir;
};

// Each case types a pair in one mode and reads two panel rows, some of them derived. G = 0.02 with
// B = -0.005 gives R = 0.02 / 0.000425 = 47.059; 0.5 at 135 degrees gives a real part of -0.35355;
// 0.5 is -6.0206 dB, and -90 degrees is shown as 270.
TEST_F(TypedCursor, TheReadoutShowsWhatWasTypedInTheModeInForce) {
    const struct {
        const char* name;
        std::string keys;
        int row;
        const char* shown;
        int secondRow;
        const char* secondShown;
    } cases[] = {
        {"R and X", "{Ctrl-G}37.3{Enter}-12.5{Enter}", kResistanceRow, " R = +3.7300E+01", kReactanceRow,
         " X = -1.2500E+01"},
        // The same parser as every field: prefixes and unit names.
        {"R and X with prefixes", "{Ctrl-G}1k{Enter}470ohm{Enter}", kResistanceRow, " R = +1.0000E+03",
         kReactanceRow, " X = +4.7000E+02"},
        {"G and B with Cs/Cp shown", "O{Ctrl-G}20m{Enter}-5m{Enter}", kConductanceRow, " G = +2.0000E-02",
         kResistanceRow, " R = +4.7059E+01"},
        {"|r| and phi with Re/Im shown", "PP{Ctrl-G}.5{Enter}135{Enter}", kReflectionRow, "Rer= -3.5355E-01",
         kPhaseRow, "Imr= +3.5355E-01"},
        {"|r| and phi with dB shown", "P{Ctrl-G}.5{Enter}-90{Enter}", kReflectionRow, " dB= -60.206E-01",
         kPhaseRow, "phi= +270.00    "},
    };
    for (const auto& c : cases) {
        // A fresh program for each case, since the "P" and "O" keys change the display mode.
        test::HeadlessRun run(test::kToMainLoop + c.keys);
        run.run();
        EXPECT_EQ(run.cells(c.row, 60, 75), c.shown) << c.name;
        EXPECT_EQ(run.cells(c.secondRow, 60, 75), c.secondShown) << c.name;
    }
    // The values themselves, not a pixel's: autotune aims at them.
    test::HeadlessRun run(test::kToMainLoop + "{Ctrl-G}37.3{Enter}-12.5{Enter}");
    run.run();
    // Compared exactly, because a value worked back from a pixel would be rounded.
    EXPECT_EQ(run.state.panel.readout.r, 37.3);
    EXPECT_EQ(run.state.panel.readout.x, -12.5);
    // Γ of 37.3 - j12.5 against 50 ohm, and the cursor on its pixel.
    const double d = 87.3 * 87.3 + 12.5 * 12.5;
    // (Z - 50) / (Z + 50) multiplied out with the conjugate of the denominator: (-12.7 -
    // j12.5)(87.3 + j12.5) / d, about -0.1225 - j0.1607.
    const Gamma g{(-12.7 * 87.3 + 12.5 * 12.5) / d, (-12.5 * 87.3 - 12.7 * 12.5) / d};
    EXPECT_NEAR(run.state.panel.readout.gamma.re, g.re, 1e-15);
    EXPECT_NEAR(run.state.panel.readout.gamma.im, g.im, 1e-15);
    EXPECT_EQ(run.state.panel.cursorX, std::round(kChartCentreX + kPixelsPerUnitX * g.re));
    // The imaginary part is subtracted because screen y grows downwards.
    EXPECT_EQ(run.state.panel.cursorY, std::round(kChartCentreY - kPixelsPerUnitY * g.im));
    EXPECT_EQ(run.state.marks.markX, run.state.panel.cursorX);
}

// Right then Left returns to the same pixel, yet the readout now comes from that pixel and no
// longer from the typed numbers.
TEST_F(TypedCursor, MovingOnGivesThePixelsReadoutAndCancelsChangeNothing) {
    test::HeadlessRun moved(test::kToMainLoop + "{Ctrl-G}37.3{Enter}-12.5{Enter}{Right}{Left}{F5}100{Enter}");
    moved.run();
    EXPECT_NE(moved.state.panel.readout.r, 37.3);
    test::HeadlessRun before(test::kToMainLoop);
    before.run();
    // Three ways out: Esc at the first field, an empty first field, and Esc at the second field
    // after the first was filled in.
    for (const char* keys : {"{Ctrl-G}{Esc}", "{Ctrl-G}{Enter}", "{Ctrl-G}40{Enter}{Esc}"}) {
        test::HeadlessRun run(test::kToMainLoop + keys);
        run.run();
        EXPECT_TRUE(test::sameScreen(before.screen, run.screen)) << keys;
        EXPECT_EQ(test::beeps(run.platform), test::beeps(before.platform)) << keys;
    }
    // Off the chart: a beep, and the cursor stays.
    test::HeadlessRun off(test::kToMainLoop + "{Ctrl-G}-5{Enter}0{Enter}");
    off.run();
    // With R = -5 and X = 0, Γ is -55 / 45 = -1.22, outside the unit circle. The beep is counted
    // above those of a plain start.
    EXPECT_EQ(test::beeps(off.platform), test::beeps(before.platform) + 1);
    EXPECT_EQ(off.state.panel.cursorX, kChartCentreX);
}

}  // namespace
}  // namespace vdx
