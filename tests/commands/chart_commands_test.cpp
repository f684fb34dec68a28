// Layers, cursor, marks, display modes and construction circles, driven through the key map.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/layers.h"
#include "platform/keys.h"
#include "support/headless_run.h"
#include "support/test_picture.h"

namespace vdx {
namespace {

using test::HeadlessRun;
using test::kToMainLoop;
using test::TempDir;

// A grid picture whose three lists cover the chart with distinct pixel patterns, so that layer
// switches have something to toggle.
std::string testPicture() {
    return test::patternPictureFile({.firstRow = 10,
                                     .rowStep = 7,
                                     .rowLimit = 340,
                                     .firstColumn = 5,
                                     .columnShift = 3,
                                     .columnStep = 13,
                                     .columnLimit = 460});
}

class ChartCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("vdx.cfg", test::kEnglishConfig);
        dir.write("vdx.pic", testPicture());
    }
    // The final screen of the main loop after the keys.
    static Raster after(const std::string& keys) {
        HeadlessRun run(kToMainLoop + keys);
        run.run();
        return run.screen;
    }
    TempDir dir;
};

TEST_F(ChartCommands, LayerSwitchesPairedLeaveThePixelsIdentical) {
    // Cursor moved off centre and a mark made, so the layers cross them.
    const std::string base = "{Right*30}{Up*20}Y{Left*5}";
    const Raster before = after(base);
    for (const char* keys : {"{F1}{F1}", "{F4}{F4}", "{F2}{F3}{F3}{F2}", "{F4}{F1}{F4}{F1}"}) {
        EXPECT_TRUE(test::sameScreen(before, after(base + keys))) << keys;
    }
    EXPECT_FALSE(test::sameScreen(before, after(base + "{F2}")));
}

TEST_F(ChartCommands, F1HidesTheImpedanceGridAndItsLabel) {
    HeadlessRun run(kToMainLoop + "{F1}");
    run.run();
    HeadlessRun shown(kToMainLoop);
    shown.run();
    // The test picture's first Z row is screen row 10: pixels of bit 0 there are gone.
    int zPixelsShown = 0, zPixelsHidden = 0;
    for (int x = 0; x < 471; ++x) {
        zPixelsShown += shown.screen.at(x, 10) & 1;
        zPixelsHidden += run.screen.at(x, 10) & 1;
    }
    EXPECT_GT(zPixelsShown, 10);
    EXPECT_EQ(zPixelsHidden, 0);
    // The label "Z" sits at chart (398, 18), screen (399, 19) onwards, in colour 1.
    int label = 0;
    for (int y = 19; y < 34; ++y)
        for (int x = 399; x < 415; ++x) label += shown.screen.at(x, y) == 1;
    EXPECT_GT(label, 5);
}

TEST_F(ChartCommands, F4DrawsTheFourQArcsWithTheirLabels) {
    HeadlessRun run(kToMainLoop + "{F1}{F4}");
    run.run();
    // Highest points of the arcs: screen rows 133, 103, 68, 33 at column 234, also mirrored below.
    for (const int row : {133, 103, 68, 33}) {
        EXPECT_TRUE(run.screen.at(234, row) & 8) << row;
        EXPECT_TRUE(run.screen.at(234, 348 - row) & 8) << row;
    }
}

int f1RanInsideF4 = -1;
void f4PressingF1(Program& p) {
    // F1 pressed while the Q arcs are being drawn: serviced at the next of F4's own dispatch points.
    p.platform.keys().press(functionKey(1));
    f1RanInsideF4 = 0;
    toggleLayerQ(p);
    if (f1RanInsideF4 == 0) f1RanInsideF4 = 2;  // F1 had not run by the end of F4
}
void f1Noting(Program& p) {
    if (f1RanInsideF4 == 0) f1RanInsideF4 = 1;
    toggleLayerZ(p);
}

TEST_F(ChartCommands, AKeyPressedDuringF4RunsInsideItWithTheSameFinalPicture) {
    HeadlessRun run(kToMainLoop + "{F4}");
    run.program.functionKeys.handlers[4] = f4PressingF1;
    run.program.functionKeys.handlers[1] = f1Noting;
    run.run();
    EXPECT_EQ(f1RanInsideF4, 1);
    EXPECT_TRUE(test::sameScreen(run.screen, after("{F1}{F4}")));
}

TEST_F(ChartCommands, CursorStaysInsideTheSquare) {
    HeadlessRun run(kToMainLoop + "{burst}{Left*300}{Up*200}{/burst}");
    run.run();
    EXPECT_EQ(run.state.panel.cursorX, 2);
    EXPECT_EQ(run.state.panel.cursorY, 1);
    HeadlessRun other(kToMainLoop + "{burst}{Right*300}{Down*200}{/burst}");
    other.run();
    EXPECT_EQ(other.state.panel.cursorX, 466);
    EXPECT_EQ(other.state.panel.cursorY, 345);
    // The marking position follows every arrow key.
    EXPECT_EQ(other.state.marks.markX, 466);
    EXPECT_EQ(other.state.marks.markY, 345);
}

TEST_F(ChartCommands, ReadoutIsRefreshedOnceTheArrowsStopAndThatPassLosesItsKey) {
    // In a burst the arrows come faster than the loop: the readout waits for the first idle pass,
    // and the "O" that arrives in exactly that pass is lost.
    HeadlessRun run(kToMainLoop + "{burst}{Right*10}O{/burst}");
    run.run();
    EXPECT_EQ(run.state.settings.componentMode, 0);
    EXPECT_EQ(run.cells(3, 60, 64), " R = ");
    EXPECT_NEAR(run.state.panel.readout.gamma.re, 10.0 / 232, 1e-12);
}

TEST_F(ChartCommands, YTwiceRemovesItsMark) {
    const Raster before = after("{Right*7}");
    const Raster marked = after("{Right*7}Y");
    EXPECT_FALSE(test::sameScreen(before, marked));
    EXPECT_EQ(marked.at(234 + 7 + 1, 174) ^ before.at(234 + 7 + 1, 174), 10);
    EXPECT_TRUE(test::sameScreen(before, after("{Right*7}YY")));
}

TEST_F(ChartCommands, DisplayModesCycleInTheirOrder) {
    struct Step {
        const char* keys;
        const char* row4;
        const char* row7;
        const char* row8;
        const char* row9;
    };
    const Step steps[] = {
        {"", " X = ", " B = ", "|r|= ", "phi= "},    {"O", " Cs= ", " Cp= ", "|r|= ", "phi= "},
        {"OO", " Ls= ", " Lp= ", "|r|= ", "phi= "},  {"OOO", " X = ", " B = ", "|r|= ", "phi= "},
        {"P", " X = ", " B = ", " dB= ", "phi= "},   {"PP", " X = ", " B = ", "Rer= ", "Imr= "},
        {"PPP", " X = ", " B = ", "|r|= ", "phi= "},
    };
    for (const Step& step : steps) {
        HeadlessRun run(kToMainLoop + "{Right*5}{Up*3}" + step.keys);
        run.run();
        EXPECT_EQ(run.cells(4, 60, 64), step.row4) << step.keys;
        EXPECT_EQ(run.cells(7, 60, 64), step.row7) << step.keys;
        EXPECT_EQ(run.cells(8, 60, 64), step.row8) << step.keys;
        EXPECT_EQ(run.cells(9, 60, 64), step.row9) << step.keys;
    }
}

TEST_F(ChartCommands, CircleOfRadiusHalfHas450Dots) {
    const Raster before = after("");
    // "T" at the centre, then "T" at Γ = (0.5, 0): 116 pixels to the right.
    HeadlessRun run(kToMainLoop + "T{Right*116}T");
    run.run();
    EXPECT_EQ(run.state.marks.circle.pointCount, 450);
    EXPECT_DOUBLE_EQ(run.state.marks.circle.radius, 0.5);
    // Dots differ from the picture before by colour bit 1 (dotColour2); the cursor moved too.
    int changed = 0;
    for (int y = 1; y <= 348; ++y)
        for (int x = 1; x <= 470; ++x) changed += ((run.screen.at(x, y) ^ before.at(x, y)) & 2) != 0;
    EXPECT_GT(changed, 300);  // 450 dots, some of which share a pixel and cancel
    // k = 450 at chart (350, 173) under the moved cursor, the centre dot where the cursor was:
    // both differ by the cursor (15) and the dot (2); k = 225 at (118, 173) by the dot alone.
    EXPECT_EQ(run.screen.at(351, 174) ^ before.at(351, 174), 13);
    EXPECT_EQ(run.screen.at(235, 174) ^ before.at(235, 174), 13);
    EXPECT_EQ(run.screen.at(119, 174) ^ before.at(119, 174), 2);
}

TEST_F(ChartCommands, CircleTwiceAtOnePointLeavesNothingAndTRemovesTheLastCircle) {
    const Raster before = after("");
    EXPECT_TRUE(test::sameScreen(before, after("TT")));
    const Raster centreOnly = after("T");
    EXPECT_TRUE(test::sameScreen(centreOnly, after("T{Right*116}T{Left*116}t")));
    EXPECT_TRUE(test::sameScreen(after("T{Right*116}T"), after("T{Right*116}Ttt")));
}

}  // namespace
}  // namespace vdx
