// Where a finished key script leaves the program, and the seams the soak undoes its drawing by:
// commands wrapped in place of the key table's, and the count of screen clears.
#include <gtest/gtest.h>

#include <string>

#include "panel/cursor_readout.h"
#include "support/headless_run.h"

namespace vdx {
namespace {

using test::HeadlessRun;
using test::kToMainLoop;

class ScriptEnd : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    test::TempDir dir;
};

TEST_F(ScriptEnd, AtRestOnlyWhenTheMainLoopWaits) {
    const struct {
        std::string keys;
        bool atRest;
    } cases[] = {
        {"", true},
        {"$", false},      // inside the calculator
        {"$$", true},      // and out of it again
        {"{F10}", false},  // at the first tolerance prompt
        {"!", false},      // at the sweep's start frequency
        {"!1{Enter}2{Enter}1{Enter}1{Enter}", true},
        {"r", false},  // at the confirmation
        {"rn", true},
    };
    for (const auto& c : cases) {
        HeadlessRun run(kToMainLoop + c.keys);
        EXPECT_EQ(run.run(), 0) << c.keys;
        EXPECT_EQ(run.program.waitingInMainLoop, c.atRest) << c.keys;
    }
}

int wrappedMarks = 0;
void countingMark(Program& p) {
    ++wrappedMarks;
    markPoint(p);
}

TEST_F(ScriptEnd, OverriddenCommandRunsInsteadOfTheTable) {
    HeadlessRun fresh(kToMainLoop);
    fresh.run();
    HeadlessRun run(kToMainLoop + "Y{Right}{Right}Y");
    wrappedMarks = 0;
    run.program.commandOverrides = {{"Y", countingMark}};
    run.run();
    EXPECT_EQ(wrappedMarks, 2);
    // Each wrapped "Y" still marked its point (XOR 10), at chart (234, 173) and (236, 173), and
    // the cursor (XOR 15) moved from the first to the second: screen pixels (235, 174) and
    // (237, 174) differ from the fresh chart by 10 XOR 15 = 5, no other chart pixel does (the
    // panel shows the moved cursor's readout).
    for (int y = 1; y <= 348; ++y)
        for (int x = 1; x <= 470; ++x) {
            const bool marked = y == 174 && (x == 235 || x == 237);
            EXPECT_EQ(fresh.screen.at(x, y) ^ run.screen.at(x, y), marked ? 5 : 0) << x << ", " << y;
        }
}

TEST_F(ScriptEnd, RestartClearsTheScreenOnce) {
    HeadlessRun before(kToMainLoop);
    before.run();
    HeadlessRun after(kToMainLoop + "ry" + kToMainLoop.substr(1));
    after.run();
    EXPECT_TRUE(after.program.waitingInMainLoop);
    EXPECT_EQ(after.screen.clearCount(), before.screen.clearCount() + 1);
}

}  // namespace
}  // namespace vdx
