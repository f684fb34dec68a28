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

TEST_F(MatchCommand, EscAtEachValuePromptCancelsTheCommand) {
    // After the Esc, an inductor typed with F8 must reach the main loop, not the next prompt.
    const std::string typed = "{F8}L0.05{Enter}S";
    const auto before = after(kStart);
    const auto typedAlone = after(kStart + typed);
    for (const char* keys :
         {"L{Enter}{Esc}", "L{Enter}2{Esc}", "L{Enter}{Enter}{Esc}", "L{Enter}{Enter}75{Esc}",
          "L{Enter}{Enter}{Enter}{Esc}", "LK3{Enter}60{Enter}0.66{Esc}"}) {
        const auto cancelled = after(kStart + keys);
        EXPECT_TRUE(test::sameScreen(before->screen, cancelled->screen)) << keys;
        EXPECT_EQ(cancelled->state.design.elementCount, 0) << keys;
        const auto then = after(kStart + keys + typed);
        EXPECT_TRUE(test::sameScreen(typedAlone->screen, then->screen)) << keys;
        EXPECT_EQ(then->state.design.elementCount, 1) << keys;
    }
}

TEST_F(MatchCommand, MoreThanEightElementsIsRefused) {
    std::string seven = kStart;
    for (int i = 0; i < 7; ++i) seven += "{F8}L0.001{Enter}S";
    const auto run = after(seven + "L{Enter}{Enter}{Enter}{Enter}{Enter}{Esc}");
    EXPECT_EQ(run->state.design.elementCount, 7);
    EXPECT_GE(test::beeps(run->platform), 1);
}

TEST_F(MatchCommand, ReplacingFromTheSelectedElementMatchesFromItsInput) {
    // A stray capacitor first, selected with F6: R lists the solutions from its input (the start), and
    // Enter puts the first in its place, as deleting it and typing the solution would.
    const std::string stray = kStart + "{F8}C5{Enter}P{F6}";
    const std::string replaced = stray + "L{Enter}{Enter}{Enter}{Enter}R{Enter}";
    const auto taken = after(replaced);
    const auto typed = after(stray + "{Del}{F8}L0.08753521740739975{Enter}S{F8}C31.830988148145373{Enter}P");
    ASSERT_EQ(taken->state.design.elementCount, 2);
    EXPECT_TRUE(test::sameScreen(taken->screen, typed->screen));
    for (int i = 1; i <= 2; ++i) {
        const auto row = static_cast<std::size_t>(i);
        EXPECT_NEAR(taken->state.design.elementTable[row].value / typed->state.design.elementTable[row].value,
                    1, 1e-12);
    }
    // One undo step gives the stray capacitor back.
    const auto undone = after(replaced + "{Ctrl-Z}");
    EXPECT_EQ(undone->state.design.elementCount, 1);
    EXPECT_EQ(undone->state.design.elementTable[1].value, 5);
    // A appends again (the default), and is what Enter takes without an element selected.
    const auto appended = after(stray + "L{Enter}{Enter}{Enter}{Enter}RA{Enter}");
    EXPECT_EQ(appended->state.design.elementCount, 3);
    EXPECT_EQ(appended->state.design.elementTable[1].value, 5);
    // The preview from the selected element's input, and Esc, leave the screen as it was.
    EXPECT_TRUE(test::sameScreen(after(stray)->screen,
                                 after(stray + "L{Enter}{Enter}{Enter}{Enter}R{Down}{Down}{Esc}")->screen));
    // The choice is offered only with an element selected, the one in force marked.
    const auto offered = after(stray + "L{Enter}{Enter}{Enter}{Enter}R");
    EXPECT_EQ(offered->cells(18, 32, 57), "A=append  R=replace from 1");
    EXPECT_EQ(after(kListed)->cells(18, 32, 57), std::string(26, ' '));
}

TEST_F(MatchCommand, WithStandardValuesOnEachSolutionIsFollowedByItsSnappedOne) {
    const auto run = after(kStart + "E12{Enter}L{Enter}{Enter}{Enter}{Enter}{Down}{Enter}");
    // The second row is the first solution in E12: 0.0875 uH -> 0.082, 31.8 pF -> 33.
    ASSERT_EQ(run->state.design.elementCount, 2);
    EXPECT_NEAR(run->state.design.elementTable[1].value, 0.082, 1e-15);
    EXPECT_NEAR(run->state.design.elementTable[2].value, 33, 1e-12);
    const auto listed = after(kStart + "E12{Enter}L{Enter}{Enter}{Enter}{Enter}");
    EXPECT_EQ(listed->cells(19, 1, 14), "L series-first");
    EXPECT_EQ(listed->cells(20, 1, 14), "  E12 values  ");
}

}  // namespace
}  // namespace vdx
