// Live tuning: the step arithmetic, which key moves which number, the deferred recomputation it
// leaves for the main loop, F7 and the autotune exclusion mark.
#include "commands/tuning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/startup.h"
#include "support/design.h"
#include "support/headless_run.h"
#include "support/test_elements.h"
#include "view/engine.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

using test::HeadlessRun;

// A network of `count` elements after Γ = (0.1, 0.2), drawn once, Z0 = 50 at 100 MHz.
struct TuningFixture {
    // Values are set apart by index so each element is recognisable: element 2 has value 20.25 and
    // ztx 10.5, element 3 has 30.25 and 15.5. The quarter and half offsets keep value and ztx from
    // being mistaken for each other.
    explicit TuningFixture(int count, const std::string& keys = "") : run(keys) {
        test::Design design;
        design.startAt({0.1, 0.2});
        // Alternating series Z and parallel line stubs, so both second parameters matter: value in
        // ohm or m, ztx in ohm.
        for (int i = 1; i <= count; ++i)
            design.add(test::makeElement(i % 2 == 1 ? kKindImpedance : kKindLine,
                                         i % 2 == 1 ? kConnectionSeries : 52, 10.0 * i + 0.25, 5.0 * i + 0.5,
                                         0.66));
        // Drawing here fills the node table and the screen, so a test can compare against a
        // finished picture and read gammaTable before any key is pressed.
        run.runWith([&](Program& p) {
            design.setUp(p);
            test::drawNetwork(p);
        });
    }
    // The command is looked up and run directly, without the main loop. Whatever recomputation it
    // asks for therefore stays pending, and a test can inspect the request or carry it out itself.
    void press(const char* key) {
        const TuningCommand command = tuningKeyCommand(key);
        ASSERT_NE(command, nullptr) << key;
        run.runWith(command);
    }
    // Returns a reference into the live table; copy the element first if the value before a key
    // press is needed.
    const Element& element(int i) const { return run.state.design.elementTable[static_cast<std::size_t>(i)]; }
    HeadlessRun run;
};

// The position in the string encodes the expectation. For k = 10, "d": 10 / 4 + 1 is element 3, 10
// % 4 = 2 means the second parameter, and an even k means up, so only the ztx of element 3 may
// grow by 1.01.
TEST(TuningKeys, EachKeyMovesItsElementsNumberOnly) {
    // Per element: value up, value down, second parameter up, second parameter down.
    const std::string keys = "AZazSXsxDCdcFVfvGBgbHNhnJMjmK,k;";
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const int element = static_cast<int>(k / 4) + 1;
        const bool isValue = k % 4 < 2, up = k % 2 == 0;
        // A new network for each key, so that factors do not accumulate and the untouched elements
        // can be checked against their starting formula.
        TuningFixture f(8);
        const std::string key(1, keys[k]);
        const Element before = f.element(element);
        f.press(key.c_str());
        const double factor = up ? 1.01 : 0.99;
        for (int i = 1; i <= 8; ++i) {
            const Element& e = f.element(i);
            if (i != element) {
                EXPECT_DOUBLE_EQ(e.value, 10.0 * i + 0.25) << key << " touched element " << i;
                EXPECT_DOUBLE_EQ(e.ztx, 5.0 * i + 0.5) << key << " touched element " << i;
                continue;
            }
            EXPECT_DOUBLE_EQ(e.value, isValue ? before.value * factor : before.value) << key;
            EXPECT_DOUBLE_EQ(e.ztx, isValue ? before.ztx : before.ztx * factor) << key;
        }
        // The request runs from the tuned element to the last one: nodes before it do not depend
        // on it, those after it do.
        EXPECT_EQ(f.run.state.engine.computeFrom, element) << key;
        EXPECT_EQ(f.run.state.engine.computeTo, 8) << key;
        EXPECT_EQ(f.run.state.engine.recomputePending, 1) << key;
    }
}

// Steps are multiplicative, so up and down do not cancel: (1 + s)(1 - s) = 1 - s², where s is the
// step over 10000. Step 100 leaves 0.9999, step 1000 leaves 0.99.
TEST(TuningKeys, UpThenDownLeavesOneMinusTheStepSquared) {
    for (const int step : {100, 10, 1000}) {
        TuningFixture f(2);
        f.run.state.settings.tuningStep = step;
        f.press("S");
        f.press("X");
        f.press("s");
        f.press("x");
        const double factor = 1 - (step / 10000.0) * (step / 10000.0);
        // Divided by the starting number of element 2, so that only the accumulated factor is
        // compared.
        EXPECT_NEAR(f.element(2).value / 20.25, factor, 1e-15) << step;
        EXPECT_NEAR(f.element(2).ztx / 10.5, factor, 1e-15) << step;
    }
}

// Multiplying cannot leave zero or cross it. At step 1000 the five "z" presses take -20 to -20 x
// 0.59049 = -11.8098, still negative, while "A" works on a value of 0.
TEST(TuningKeys, ZeroStaysZeroAndNoStepChangesTheSign) {
    TuningFixture f(1);
    // A reference on purpose: it sets the numbers the keys will tune and later reads their
    // results.
    auto& e = f.run.state.design.elementTable[1];
    e.value = 0;
    e.ztx = -20;
    f.run.state.settings.tuningStep = 1000;
    for (int k = 0; k < 5; ++k) {
        f.press("A");
        f.press("z");
    }
    EXPECT_EQ(e.value, 0);
    EXPECT_NEAR(e.ztx, -20 * std::pow(0.9, 5), 1e-12);
}

TEST(TuningKeys, TheListRowShowsTheNumberLastTuned) {
    TuningFixture f(1);
    f.press("A");  // 10.25 x 1.01 = 10.3525
    // Element 1 is listed on screen row 13. The row has room for one number, so value and ztx
    // share the same columns and the latest key decides which is shown.
    EXPECT_EQ(f.run.cells(13, 60, 72), "Z +1.04E+01 S");
    f.press("a");  // 5.5 x 1.01 = 5.555
    EXPECT_EQ(f.run.cells(13, 60, 72), "Z +5.55E+00 S");
}

TEST(TuningKeys, KeyBeyondTheNetworkDoesNothingAtAll) {
    TuningFixture f(2);
    auto& s = f.run.state;
    s.design.elementTable[3].value = 7;  // left over from an earlier, longer network
    s.design.elementTable[3].ztx = 7;
    // A recognisable setting: a key that is ignored must leave the start of the recomputation
    // alone too, not only the pending flag.
    s.engine.computeFrom = 2;
    const Raster before = f.run.screen;
    // The first four keys belong to element 3, just past the end of this network of two; "K" and
    // ";" belong to element 8.
    for (const char* key : {"D", "C", "d", "c", "K", ";"}) f.press(key);
    EXPECT_EQ(s.design.elementTable[3].value, 7);
    EXPECT_EQ(s.design.elementTable[3].ztx, 7);
    EXPECT_EQ(s.engine.recomputePending, 0);
    EXPECT_EQ(s.engine.computeFrom, 2);
    EXPECT_EQ(test::beeps(f.run.platform), 0);
    EXPECT_TRUE(test::sameScreen(before, f.run.screen));
}

TEST(TuningKeys, KeysTypedAheadRecomputeFromTheLowestElementChanged) {
    // "F" on element 4, then "S" on element 2, then "G" on element 5, before one recomputation:
    // every node from 2 on must come out as a full recomputation gives it.
    TuningFixture f(6);
    // The start goes 4, then 2, and stays 2 when "G" asks for 5. Taking the latest element instead
    // would leave nodes 2 to 4 out of date.
    for (const char* key : {"F", "S", "G"}) f.press(key);
    EXPECT_EQ(f.run.state.engine.computeFrom, 2);
    f.run.state.engine.recomputePending = 0;
    f.run.runWith(test::computePending);

    TuningFixture full(6);
    // The same three changes made straight in the table, without keys, so that the reference does
    // not depend on the code that merges the requests.
    for (const int i : {4, 2, 5})
        full.run.state.design.elementTable[static_cast<std::size_t>(i)].value *= 1.01;
    full.run.state.engine.computeFrom = 1;
    full.run.runWith(test::computePending);
    for (int i = 1; i <= 6; ++i) {
        // Exact equality is meant: a partial recomputation must repeat the same arithmetic from
        // the same node, not merely come close.
        EXPECT_EQ(f.run.state.engine.gammaTable[static_cast<std::size_t>(i)][0],
                  full.run.state.engine.gammaTable[static_cast<std::size_t>(i)][0])
            << i;
        EXPECT_EQ(f.run.state.engine.gammaTable[static_cast<std::size_t>(i)][1],
                  full.run.state.engine.gammaTable[static_cast<std::size_t>(i)][1])
            << i;
    }
    // The arcs on the chart are the same too (the panel differs by the rows the keys rewrote).
    int differing = 0;
    // The panel starts at column 60, and with cells 8 pixels wide that is x = 59 x 8 = 472; only
    // what lies left of it is compared.
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < 472; ++x) differing += f.run.screen.at(x, y) != full.run.screen.at(x, y);
    EXPECT_EQ(differing, 0);
}

// Since keys keep the lowest start, the recomputation has to clear it. Otherwise the 1 left by "A"
// would win over 4, and later keys would recompute from element 1.
TEST(TuningKeys, AfterARecomputationTheNextKeyStartsAtItsOwnElement) {
    TuningFixture f(4);
    f.press("A");
    f.run.state.engine.recomputePending = 0;  // as the main loop does before computing
    f.run.runWith(test::computePending);
    f.press("F");
    EXPECT_EQ(f.run.state.engine.computeFrom, 4);
}

TEST(TuningKeys, TuningCancelsASelectionAndTheReadoutFollowsTheCursorAgain) {
    TuningFixture f(3);
    auto& s = f.run.state;
    s.panel.cursorX = 250;
    s.panel.cursorY = 150;
    s.panel.selectedRow = 2;
    s.panel.elementSelected = 1;
    // The readout is put on node 2, away from the cursor, so that its return to the cursor's pixel
    // can be seen.
    s.panel.readout.gamma = Gamma{s.engine.gammaTable[2][0], s.engine.gammaTable[2][1]};
    // The selection was set directly in the state, so its marker must be drawn by hand for the
    // command to have something to erase.
    f.run.runWith([](Program& p) { printAt(p, 14, 80, "*"); });
    f.press("d");
    EXPECT_EQ(s.panel.elementSelected, 0);
    // Row 9 is the start row. Markers sit 12 screen rows below their index: element 2 on row 14,
    // the start on row 21.
    EXPECT_EQ(s.panel.selectedRow, 9);
    EXPECT_EQ(f.run.cells(14, 80, 80), " ");
    EXPECT_EQ(f.run.cells(21, 80, 80), "*");
    // The cursor is 16 pixels right of x = 234 and 23 above y = 173, divided by 232 and 172 pixels
    // per unit.
    EXPECT_NEAR(s.panel.readout.gamma.re, 16.0 / 232, 1e-12);
    EXPECT_NEAR(s.panel.readout.gamma.im, 23.0 / 172, 1e-12);
    EXPECT_DOUBLE_EQ(s.design.elementTable[3].ztx, 15.5 * 1.01);
}

TEST(TuningKeys, ElementZeroStepsTheWorkingFrequency) {
    TuningFixture f(1);
    f.run.runWith([](Program& p) { tuneValueUp(p, 0); });
    EXPECT_EQ(f.run.state.settings.workingFrequency, 101);
    f.run.runWith([](Program& p) { tuneValueDown(p, 0); });
    f.run.runWith([](Program& p) { tuneValueDown(p, 0); });
    EXPECT_EQ(f.run.state.settings.workingFrequency, 99);
    EXPECT_EQ(f.run.cells(2, 60, 75), "     99.0000 MHz");
    // There is no second parameter of the frequency.
    const double ztx = f.element(1).ztx;
    f.run.runWith([](Program& p) { tuneZtxUp(p, 0); });
    EXPECT_EQ(f.run.state.settings.workingFrequency, 99);
    EXPECT_EQ(f.element(1).ztx, ztx);
}

class TuningStepKey : public ::testing::Test {
  protected:
    // The whole program with F7 bound, after the keys.
    static std::unique_ptr<HeadlessRun> runWith(const std::string& keys) {
        // The handler is bound after construction but before run(), because the typed keys are
        // consumed during the run.
        auto run = std::make_unique<HeadlessRun>(test::kToMainLoop + keys);
        run->program.functionKeys.handlers[7] = changeTuningStep;
        run->run();
        return run;
    }
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    test::TempDir dir;
};

// The steps go round 100, 10, 1000 and back to 100, and the saved step follows each time.
TEST_F(TuningStepKey, ThreePressesComeBackAndEachBeeps) {
    // A run without F7 gives the beeps of reaching the main loop, which are subtracted below.
    const auto none = runWith("");
    struct Case {
        const char* keys;
        int step;
    };
    for (const Case c : {Case{"{F7}", 10}, Case{"{F7}{F7}", 1000}, Case{"{F7}{F7}{F7}", 100}}) {
        const auto run = runWith(c.keys);
        EXPECT_EQ(run->state.settings.tuningStep, c.step) << c.keys;
        EXPECT_EQ(run->state.settings.savedTuningStep, c.step) << c.keys;
        // Each "{F7}" is four characters, so the length over 4 is the number of presses.
        EXPECT_EQ(test::beeps(run->platform) - test::beeps(none->platform),
                  static_cast<int>(std::string(c.keys).size() / 4))
            << c.keys;
    }
}

// A step outside the cycle of 100, 10 and 1000 has no successor.
TEST(TuningStep, AStepSetElsewhereIsKeptButStillSaved) {
    HeadlessRun run("");
    run.state.settings.tuningStep = 37;  // autotune's own steps are only ever 10 or the saved one
    run.runWith(changeTuningStep);
    EXPECT_EQ(run.state.settings.tuningStep, 37);
    EXPECT_EQ(run.state.settings.savedTuningStep, 37);
}

TEST(AutotuneExclusion, NothingWithTheMarkerOnTheStartRow) {
    TuningFixture f(3);
    f.run.state.panel.selectedRow = 9;
    const Raster before = f.run.screen;
    f.run.runWith(toggleAutotuneExclusion);
    EXPECT_EQ(f.run.state.design.excludedCount, 0);
    for (const int flag : f.run.state.design.autotuneExcluded) EXPECT_EQ(flag, 0);
    EXPECT_TRUE(test::sameScreen(before, f.run.screen));
}

TEST(AutotuneExclusion, MarksInRedCountsAndComesOffAgain) {
    TuningFixture f(3);
    auto& s = f.run.state;
    const auto redPixels = [&](int row, int column) {
        int red = 0;
        // Text cells are 8 by 14 pixels and counted from 1: row 14, column 78 covers y 182 to 195
        // and x 616 to 623.
        for (int y = (row - 1) * 14; y < row * 14; ++y)
            for (int x = (column - 1) * 8; x < column * 8; ++x) red += f.run.screen.at(x, y) == 12;
        return red;
    };
    s.panel.selectedRow = 2;
    f.run.runWith(toggleAutotuneExclusion);
    EXPECT_EQ(f.run.cells(14, 78, 78), "X");
    EXPECT_GT(redPixels(14, 78), 5);
    // The red must not leak into later drawing, so the current colour has to be 15 again.
    EXPECT_EQ(f.run.program.colour, 15);
    s.panel.selectedRow = 3;
    f.run.runWith(toggleAutotuneExclusion);
    EXPECT_EQ(s.design.excludedCount, 2);
    EXPECT_EQ(s.design.autotuneExcluded[2], 1);
    EXPECT_EQ(s.design.autotuneExcluded[3], 1);

    s.panel.selectedRow = 2;
    f.run.runWith(toggleAutotuneExclusion);
    EXPECT_EQ(f.run.cells(14, 78, 78), " ");
    EXPECT_EQ(redPixels(14, 78), 0);
    // Removing one mark lowers the count by one and leaves the mark of element 3 alone.
    EXPECT_EQ(s.design.autotuneExcluded[2], 0);
    EXPECT_EQ(s.design.excludedCount, 1);
    EXPECT_EQ(f.run.cells(15, 78, 78), "X");
}

}  // namespace
}  // namespace vdx
