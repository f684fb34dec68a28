// Prompts in the whole program: Esc cancels them and leaves the screen and the design as they were,
// the tuning step is always on view, MonteCarlo asks only what the design uses and offers its last
// answers, and F12's notice names its file.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_run.h"
#include "support/temp_dir.h"

namespace vdx {
namespace {

class Prompts : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    test::TempDir dir;
};

// A start at 25 ohm and one series inductor.
const std::string kDesign = test::kToMainLoop + "II25{Enter}X0{Enter}{F8}L0.05{Enter}S";

TEST_F(Prompts, EscAtAnyPromptLeavesTheScreenAndTheDesignAsTheyWere) {
    test::HeadlessRun before(kDesign);
    before.run();
    const std::string cases[] = {
        "R{Esc}",           // f1
        "R80{Enter}{Esc}",  // f2
        "!{Esc}",
        "!90{Enter}{Esc}",                    // the sweep's first and second question
        "!90{Enter}110{Enter}5{Enter}{Esc}",  // its steps per marker
        "{F10}{Esc}",
        "{F10}5{Enter}{Esc}",  // the L tolerance, the trial count
    };
    for (const std::string& keys : cases) {
        test::HeadlessRun run(kDesign + keys);
        run.run();
        EXPECT_TRUE(test::sameScreen(before.screen, run.screen)) << keys;
        EXPECT_EQ(run.state.settings.workingFrequency, 100) << keys;
        EXPECT_EQ(run.state.design.elementTable[1].value, 0.05) << keys;
        EXPECT_EQ(run.state.marks.markedCount, 0) << keys;
    }
    // A cancelled MonteCarlo keeps the last run's tolerances.
    test::HeadlessRun cancelled(kDesign + "{F10}5{Enter}0{Enter}{F10}7{Enter}{Esc}");
    cancelled.run();
    EXPECT_EQ(cancelled.state.monteCarlo.lastTolerancesPercent[2], 5);
}

TEST_F(Prompts, TheTuningStepIsOnViewAndF7ShowsTheNewOne) {
    const struct {
        std::string keys;
        const char* shown;
    } cases[] = {
        {"", "step 1 %           "},
        {"{F7}", "step 0.1 %         "},
        {"{F7}{F7}", "step 10 %          "},
        {"{F7}{F7}{F7}", "step 1 %           "},
        // A sweep borrows the row for its Esc hint and gives it back.
        {"{F7}!90{Enter}110{Enter}10{Enter}1{Enter}", "step 0.1 %         "},
    };
    for (const auto& c : cases) {
        test::HeadlessRun run(kDesign + c.keys);
        run.run();
        EXPECT_EQ(run.cells(24, 60, 78), c.shown) << c.keys;
    }
}

TEST_F(Prompts, MonteCarloAsksOnlyTheDesignsKindsAndOffersTheLastValues) {
    // An inductor and a line: L, T length and T impedance are asked, in that order; Z, C and N not.
    const std::string design = kDesign + "{F8}T0.1{Enter}60{Enter}1{Enter}0{Enter}0";
    test::HeadlessRun first(design + "{F10}2{Enter}3{Enter}4{Enter}0{Enter}");
    first.run();
    EXPECT_EQ(first.state.monteCarlo.lastTolerancesPercent, (std::array<double, 6>{0, 0, 2, 3, 4, 0}));
    // Enter keeps a value, a typed one replaces it; the value offered is shown beside the field.
    const std::string again = design + "{F10}2{Enter}3{Enter}4{Enter}0{Enter}{F10}{Enter}7{Enter}";
    test::HeadlessRun asking(again);
    asking.run();
    EXPECT_EQ(asking.cells(22, 60, 78), "Tol. impedance of T");
    EXPECT_EQ(asking.cells(23, 74, 80), "(4)    ");
    test::HeadlessRun second(again + "{Enter}0{Enter}");
    second.run();
    EXPECT_EQ(second.state.monteCarlo.lastTolerancesPercent, (std::array<double, 6>{0, 0, 2, 7, 4, 0}));
}

TEST_F(Prompts, F12NamesThePictureItWrote) {
    dir.write("vdx-shot-001.png", "taken");
    dir.write("vdx-shot-002.png", "taken");
    test::HeadlessRun run(test::kToMainLoop + "{F12}");
    std::vector<std::string> shown;
    run.platform.setObserver([&](HeadlessPlatform::Moment moment) {
        if (moment == HeadlessPlatform::Moment::wait) shown.push_back(run.cells(22, 60, 80));
    });
    run.run();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "  vdx-shot-003.png   ");
}

}  // namespace
}  // namespace vdx
