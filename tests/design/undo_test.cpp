// Undo and redo shown exactly as loading the same design from its file shows it, but for the cursor
// and the Z0 and f0 rows, which stay as they were.
#include <gtest/gtest.h>

#include <string>

#include "design/design_history.h"
#include "layout/panel_layout.h"
#include "support/headless_run.h"

namespace vdx {
namespace {

// Z0 50 ohm, f0 100 MHz, start 25 - j30 ohm, a series L, a parallel C.
const std::string kStart = test::kToMainLoop + "II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}C20{Enter}P";
const std::string kSave1 = "{Ctrl-S}1{Enter}";

// The arrow keys that take the cursor from the chart's centre to (x, y).
std::string arrowsTo(double x, double y) {
    const int dx = static_cast<int>(x) - kChartCentreX, dy = static_cast<int>(y) - kChartCentreY;
    std::string keys;
    if (dx != 0) keys += (dx > 0 ? "{Right*" : "{Left*") + std::to_string(std::abs(dx)) + "}";
    if (dy != 0) keys += (dy > 0 ? "{Down*" : "{Up*") + std::to_string(std::abs(dy)) + "}";
    return keys;
}

// The screen after a fresh run that loads file `number`, then moves the cursor with `moves`.
Raster loadedScreen(const std::string& number, const std::string& moves = "") {
    test::HeadlessRun run(test::kToMainLoop + "{Ctrl-R}" + number + "{Enter}" + moves);
    run.run();
    return run.screen;
}

// A step back or forth shows its design as a fresh load does, with the cursor where it was, and keeps
// the Z0 and f0 rows of the screen before it whose value it does not change: `loaded` with those rows of
// `before` (panel rows 1 and 2, columns 60-80).
Raster withHeaderOf(Raster loaded, const test::HeadlessRun& before, const ProgramState& after) {
    loaded.setFullViewport();
    const auto copyRow = [&](int row) {
        for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y)
            for (int x = 59 * kCellWidth; x < kScreenWidth; ++x)
                loaded.setPixel(x, y, before.screen.at(x, y));
    };
    if (before.state.settings.referenceImpedance == after.settings.referenceImpedance) copyRow(1);
    if (before.state.settings.workingFrequency == after.settings.workingFrequency) copyRow(2);
    return loaded;
}

// `expected` with the design's name and unsaved mark of `shown` (row 24, columns 71-80): a step shows
// the design of another file, but the design's own file stays.
Raster withNameOf(Raster expected, const Raster& shown) {
    expected.setFullViewport();
    for (int y = (kDesignNameRow - 1) * kCellHeight; y < kDesignNameRow * kCellHeight; ++y)
        for (int x = (kDesignNameColumn - 1) * kCellWidth; x < kScreenWidth; ++x)
            expected.setPixel(x, y, shown.at(x, y));
    return expected;
}

class Undo : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("vdx.cfg", test::kEnglishConfig);
        // A second design to load as a change: one inductor only.
        test::HeadlessRun other(test::kToMainLoop + "II40{Enter}X10{Enter}{F8}L0.1{Enter}P{Ctrl-S}7{Enter}");
        other.run();
    }
    test::TempDir dir;
};

struct ChangeCase {
    const char* name;
    std::string change;
};

TEST_F(Undo, EveryKindOfChangeComesBackAsAFreshLoadShowsIt) {
    const ChangeCase cases[] = {
        {"element added", "{F8}C5{Enter}S"},
        {"element rewritten", "{F6}{F8}L0.2{Enter}P"},
        {"element deleted", "{F6}{Del}"},
        {"tuning run of one element", "AAAAA{burst}AAA{/burst}"},
        {"typed-ahead keys of another element", "{burst}SSSX{/burst}"},
        {"autotune", "{Right*40}{Up*20}#"},
        {"new start impedance", "II10{Enter}X5{Enter}"},
        {"new working frequency", "{F5}150{Enter}"},
        {"frequency keys", "+++"},
        {"loaded design", "{Ctrl-R}7{Enter}"},
    };
    test::HeadlessRun save(kStart + kSave1);
    save.run();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeadlessRun before(kStart + kSave1 + c.change);
        before.run();
        test::HeadlessRun run(kStart + kSave1 + c.change + "{Ctrl-Z}");
        run.run();
        const Raster loaded =
            loadedScreen("1", arrowsTo(before.state.panel.cursorX, before.state.panel.cursorY));
        EXPECT_TRUE(
            test::sameScreen(run.screen, withNameOf(withHeaderOf(loaded, before, run.state), run.screen)));
        EXPECT_EQ(run.state.design.elementCount, 2);
    }
}

TEST_F(Undo, TheCursorAndTheHeaderStayAcrossAStep) {
    struct Case {
        const char* name;
        std::string keys;
        const char *referenceRow, *frequencyRow;  // columns 60-80 of rows 1 and 2 after the step
    };
    // Z0 and f0 as typed at start-up; f0 in the panel's format where the step changes it.
    const char* typedZ0 = "     Z0=50           ";
    const char* typedF0 = "f0(MHz)=100          ";
    const Case cases[] = {
        {"undo of an element", "{Right*25}{Up*12}{F8}C5{Enter}S{Ctrl-Z}", typedZ0, typedF0},
        {"redo of an element", "{Left*7}{F8}C5{Enter}S{Down*3}{Ctrl-Z}{Ctrl-Y}", typedZ0, typedF0},
        {"undo of a tuning run", "{Down*40}AAA{Ctrl-Z}", typedZ0, typedF0},
        // Each "+" adds 1 MHz; two in a row are one step, an arrow between them makes two.
        {"undo of frequency keys", "{Right*9}++{Ctrl-Z}", typedZ0, "    100.0000 MHz     "},
        {"undo of the second of two", "{Right*9}+{Left}+{Ctrl-Z}", typedZ0, "    101.0000 MHz     "},
        {"redo of a frequency step", "{Right*9}++{Ctrl-Z}{Ctrl-Y}", typedZ0, "    102.0000 MHz     "},
        {"undo of a loaded design", "{Up*5}{Ctrl-R}7{Enter}{Right*60}{Ctrl-Z}", "     50.0000 Ohm     ",
         "    100.0000 MHz     "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string beforeStep = c.keys.substr(0, c.keys.find("{Ctrl-Z}"));
        test::HeadlessRun before(kStart + beforeStep);
        before.run();
        test::HeadlessRun run(kStart + c.keys);
        run.run();
        EXPECT_EQ(run.state.panel.cursorX, before.state.panel.cursorX);
        EXPECT_EQ(run.state.panel.cursorY, before.state.panel.cursorY);
        EXPECT_EQ(run.cells(1, 60, 80), c.referenceRow);
        EXPECT_EQ(run.cells(2, 60, 80), c.frequencyRow);
    }
}

TEST_F(Undo, RedoShowsTheChangedDesignAsItsFileWould) {
    const ChangeCase cases[] = {
        {"element added", "{F8}C5{Enter}S"},
        {"element deleted", "{F6}{F6}{Del}"},
        {"tuning run", "ZZZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeadlessRun save(kStart + c.change + "{Ctrl-S}2{Enter}");
        save.run();
        test::HeadlessRun before(kStart + c.change);
        before.run();
        test::HeadlessRun run(kStart + c.change + "{Ctrl-Z}{Ctrl-Y}");
        run.run();
        EXPECT_TRUE(test::sameScreen(
            run.screen, withNameOf(withHeaderOf(loadedScreen("2"), before, run.state), run.screen)));
    }
}

TEST_F(Undo, ATuningRunIsOneStepAndAnotherKeyEndsIt) {
    test::HeadlessRun run(kStart + "AAAA{Left}AA{Ctrl-Z}");
    run.run();
    // The second run is undone, the first stays: four steps of 1 %.
    const double l = 0.05 * 1.01 * 1.01 * 1.01 * 1.01;
    EXPECT_NEAR(run.state.design.elementTable[1].value, l, 1e-15);
}

TEST_F(Undo, MarksStayAcrossAStepBack) {
    // A "Y" mark at the cursor, 30 pixels right of the centre, then a change and its undo.
    test::HeadlessRun save(kStart + kSave1);
    save.run();
    test::HeadlessRun before(kStart + kSave1 + "{Right*30}Y{F8}C5{Enter}S");
    before.run();
    test::HeadlessRun run(kStart + kSave1 + "{Right*30}Y{F8}C5{Enter}S{Ctrl-Z}");
    run.run();
    // The fresh load with the cursor moved there and the mark's XOR 10 on chart pixel (264, 173),
    // screen pixel (265, 174).
    Raster expected = withHeaderOf(loadedScreen("1", "{Right*30}"), before, run.state);
    expected.toggleBit(265, 174, 1);
    expected.toggleBit(265, 174, 3);
    EXPECT_TRUE(test::sameScreen(run.screen, expected));
}

// The layers are shown or hidden by the screen alone: a step back or forth leaves them as they were
// switched, as the same keys would after a fresh load.
TEST_F(Undo, TheLayersStayAsTheyWereSwitched) {
    const std::string change = "{F8}C5{Enter}S";
    test::HeadlessRun changed(kStart + change + "{Ctrl-S}2{Enter}");
    changed.run();
    for (const char* layers : {"{F2}", "{F1}{F3}", "{F4}", "{F2}{F4}{F3}{F2}"}) {
        SCOPED_TRACE(layers);
        test::HeadlessRun shown(kStart + kSave1 + layers);
        shown.run();
        test::HeadlessRun undone(kStart + kSave1 + layers + change + "{Ctrl-Z}");
        undone.run();
        EXPECT_TRUE(test::sameScreen(
            undone.screen,
            withNameOf(withHeaderOf(loadedScreen("1", layers), shown, undone.state), undone.screen)));
        test::HeadlessRun redone(kStart + kSave1 + layers + change + "{Ctrl-Z}{Ctrl-Y}");
        redone.run();
        EXPECT_TRUE(test::sameScreen(
            redone.screen,
            withNameOf(withHeaderOf(loadedScreen("2", layers), shown, redone.state), redone.screen)));
    }
    // With the Y grid on, the chart after a step back is the chart before the change, pixel for pixel.
    test::HeadlessRun before(kStart + "{F2}");
    before.run();
    test::HeadlessRun undone(kStart + "{F2}" + change + "{Ctrl-Z}");
    undone.run();
    EXPECT_TRUE(test::sameScreen(before.screen, undone.screen));
}

TEST_F(Undo, NothingToUndoOrRedoBeeps) {
    test::HeadlessRun run(test::kToMainLoop + "{Ctrl-Z}{Ctrl-Y}");
    run.run();
    EXPECT_EQ(test::beeps(run.platform), 3);  // the start-up beep, then one for each
}

TEST_F(Undo, AHundredStepsAndNoMore) {
    // 101 frequency changes, each its own step (an arrow between them ends each run).
    std::string keys = test::kToMainLoop;
    for (int i = 0; i < 101; ++i) keys += "+{Left}";
    for (int i = 0; i < 101; ++i) keys += "{Ctrl-Z}";
    test::HeadlessRun run(keys);
    run.run();
    // The oldest step kept is the first "+": 100 + 1 MHz.
    EXPECT_DOUBLE_EQ(run.state.settings.workingFrequency, 101);
    EXPECT_TRUE(run.platform.events().back().ends_with(" beep"));
}

TEST(DesignHistory, RingKeepsTheNewestAndForgetsRedoOnANewChange) {
    DesignHistory h;
    NetworkRecord r;
    startHistory(h, r);
    for (int i = 1; i <= 150; ++i) {
        r.workingFrequency = i;
        pushDesign(h, r);
    }
    int back = 0;
    const NetworkRecord* shown = nullptr;
    while (const NetworkRecord* step = stepBack(h)) {
        shown = step;
        ++back;
    }
    EXPECT_EQ(back, kUndoSteps);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->workingFrequency, 50);
    ASSERT_NE(stepForward(h), nullptr);
    EXPECT_EQ(currentDesign(h).workingFrequency, 51);
    r.workingFrequency = 1000;
    pushDesign(h, r);
    EXPECT_EQ(stepForward(h), nullptr);
    EXPECT_EQ(stepBack(h)->workingFrequency, 51);
}

TEST(DesignHistory, SameDesignIgnoresCalculatorAndSelectionButSeesNaN) {
    NetworkRecord a, b;
    b.calculatorFirst = {1, 2};
    b.elementSelected = 1;
    b.computeFrom = 3;
    EXPECT_TRUE(sameDesign(a, b));
    b.main[2][1] = 4.7;
    EXPECT_FALSE(sameDesign(a, b));
    a.main[2][1] = b.main[2][1] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(sameDesign(a, b));
}

}  // namespace
}  // namespace vdx
