// "L" in the window: taking a solution, undoing and redoing it give the screens of the same ladder
// typed with F8; Esc and the preview's moves leave the screen exactly as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/headless_run.h"
#include "support/temp_dir.h"

namespace vdx {
namespace {

// 25 - j30 ohm at 100 MHz on 50 ohm; its first solution to the centre is series-first, X = 30 +
// sqrt(25 (50 - 25)) = 55 ohm then B = 1/50 S: the values below, as the list gives them,
// typed to 17 digits so that F8 makes the same doubles.
const std::string kStart = test::kToMainLoop + "II25{Enter}X-30{Enter}";
const std::string kByHand = kStart + "{F8}L0.08753521740739975{Enter}S{F8}C31.830988148145373{Enter}P";
const std::string kListed = kStart + "L{Enter}{Enter}{Enter}{Enter}";

class MatchCommand : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    std::unique_ptr<test::HeadlessRun> after(const std::string& keys) {
        auto run = std::make_unique<test::HeadlessRun>(keys);
        run->run();
        return run;
    }
    test::TempDir dir;
};

TEST_F(MatchCommand, TakingUndoAndRedoAreTheLadderTypedByHand) {
    const struct {
        const char* what;
        std::string taken, typed;
    } cases[] = {
        {"taken", kListed + "{Enter}", kByHand},
        {"undone", kListed + "{Enter}{Ctrl-Z}", kByHand + "{Ctrl-Z}{Ctrl-Z}"},
        {"redone", kListed + "{Enter}{Ctrl-Z}{Ctrl-Y}", kByHand + "{Ctrl-Z}{Ctrl-Z}{Ctrl-Y}{Ctrl-Y}"},
    };
    for (const auto& c : cases) {
        const auto taken = after(c.taken);
        const auto typed = after(c.typed);
        EXPECT_TRUE(test::sameScreen(taken->screen, typed->screen)) << c.what;
        EXPECT_EQ(taken->state.design.elementCount, typed->state.design.elementCount) << c.what;
        // The value field keeps 17 characters, a few digits short of the listed doubles.
        for (int i = 1; i <= taken->state.design.elementCount; ++i) {
            const auto row = static_cast<std::size_t>(i);
            EXPECT_NEAR(
                taken->state.design.elementTable[row].value / typed->state.design.elementTable[row].value, 1,
                1e-12)
                << c.what;
            EXPECT_NEAR(taken->state.engine.gammaTable[row][0], typed->state.engine.gammaTable[row][0], 1e-9);
            EXPECT_NEAR(taken->state.engine.gammaTable[row][1], typed->state.engine.gammaTable[row][1], 1e-9);
        }
    }
}

TEST_F(MatchCommand, EscAndThePreviewLeaveTheScreenAsItWas) {
    const auto before = after(kStart);
    for (const char* keys : {"L{Esc}", "L{Enter}{Enter}{Enter}{Enter}{Esc}",
                             "L{Enter}{Enter}{Enter}{Enter}{Down}{Down}{Down}{Up}{Esc}"}) {
        const auto run = after(kStart + keys);
        EXPECT_TRUE(test::sameScreen(before->screen, run->screen)) << keys;
        EXPECT_EQ(run->state.design.elementCount, 0) << keys;
    }
    // Moving down and back up shows the list exactly as it was first drawn.
    EXPECT_TRUE(test::sameScreen(after(kListed)->screen, after(kListed + "{Down}{Down}{Up}{Up}")->screen));
    EXPECT_FALSE(test::sameScreen(after(kListed)->screen, after(kListed + "{Down}")->screen));
}

TEST_F(MatchCommand, MoreThanEightElementsIsRefused) {
    std::string seven = kStart;
    for (int i = 0; i < 7; ++i) seven += "{F8}L0.001{Enter}S";
    const auto run = after(seven + "L{Enter}{Enter}{Enter}{Enter}{Enter}{Esc}");
    EXPECT_EQ(run->state.design.elementCount, 7);
    EXPECT_GE(test::beeps(run->platform), 1);
}

}  // namespace
}  // namespace vdx
