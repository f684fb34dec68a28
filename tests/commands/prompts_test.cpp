// Prompts in the whole program: Esc cancels them and leaves the screen and the design as they were,
// the tuning step is always on view, MonteCarlo asks only what the design uses and offers its last
// answers, F12's notice names its file, and a refused file says why.
#include <gtest/gtest.h>

#include <string>

#include "app/key_table.h"
#include "support/headless_run.h"
#include "support/temp_dir.h"
#include "text/messages.h"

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

TEST_F(Prompts, ARefusedFileSaysWhyAcrossTheChartsBottomRowAndGivesTheRowBack) {
    dir.write("7.vdx", "not a design\r\n");
    dir.write("3.s1p", "# MHz S RI R 50\n100 0 0\n200 0\n");
    dir.write("4.s1p", "# MHz S RI R 50\n100 0 0 1 2\n");
    dir.write("5.inp", "0\n");
    const std::string kBadFile = messageTableFor(Language::english).msgBadFile;
    // Columns 2-58 of row 24: 57 cells inside the chart frame.
    const auto shortened = [](std::string text) { return text.substr(0, 57); };
    const struct {
        std::string keys;
        std::string reason;
        std::string notice;  // row 22, columns 60-78, when a notice is shown there
    } cases[] = {
        {"{Ctrl-R}7{Enter}", "not a design file (its first line is not the signature)", ""},
        {"IF3{Enter}", "line 3: a data line needs a frequency and two values", kBadFile},
        {"IF4{Enter}", shortened("line 2: more than one port's data on a line: not a one-port file"),
         kBadFile},
        {"IF5{Enter}", "no rows of frequency, R and X", ""},
    };
    for (const auto& c : cases) {
        const std::string asked = c.keys.substr(0, c.keys.find_first_of("0123456789"));
        test::HeadlessRun before(kDesign + asked);
        before.run();
        test::HeadlessRun run(kDesign + c.keys);
        std::vector<std::string> reasons, notices;
        run.platform.setObserver([&](HeadlessPlatform::Moment moment) {
            if (moment != HeadlessPlatform::Moment::wait) return;
            reasons.push_back(run.cells(24, 2, 58));
            notices.push_back(run.cells(22, 60, 78));
        });
        run.run();
        // The design's own waits come first; the refusal is held once, with one beep.
        ASSERT_FALSE(reasons.empty()) << c.keys;
        EXPECT_EQ(reasons.back().substr(0, c.reason.size()), c.reason) << c.keys;
        if (!c.notice.empty()) {
            EXPECT_EQ(notices.back(), c.notice) << c.keys;
        }
        EXPECT_EQ(test::countEvents(run.platform, " wait 3.000"),
                  test::countEvents(before.platform, " wait 3.000") + 1)
            << c.keys;
        EXPECT_EQ(test::beeps(run.platform), test::beeps(before.platform) + 1) << c.keys;
        // The chart's bottom row is as it was; Ctrl-R gives the whole screen back.
        for (int y = 23 * 14; y < 24 * 14; ++y)
            for (int x = 8; x < 58 * 8; ++x)
                ASSERT_EQ(run.screen.at(x, y), before.screen.at(x, y)) << c.keys << " " << x << "," << y;
        if (c.keys[0] == '{') {
            test::HeadlessRun design(kDesign);
            design.run();
            EXPECT_TRUE(test::sameScreen(design.screen, run.screen));
        }
    }
}

TEST_F(Prompts, PgDnTurnsTheHelpPageToTheOtherKeysAndAnyKeyGivesTheChartBack) {
    test::HeadlessRun before(kDesign);
    before.run();
    test::HeadlessRun first(kDesign + "?");
    first.run();
    EXPECT_EQ(first.cells(24, 43, 56), "PgDn=more keys");
    test::HeadlessRun second(kDesign + "?{PgDn}");
    second.run();
    EXPECT_EQ(second.cells(2, 16, 24), "VELDRANOX");
    const std::vector<std::string> page = secondHelpPageLines();
    for (std::size_t i = 0; i < page.size(); ++i) {
        const int row = 4 + static_cast<int>(i);
        const int end = 1 + static_cast<int>(page[i].size());
        EXPECT_EQ(second.cells(row, 2, end), page[i]) << row;
        // Nothing of the first page is left beside it.
        EXPECT_EQ(second.cells(row, end + 1, 58), std::string(static_cast<std::size_t>(58 - end), ' '))
            << row;
    }
    // PgUp goes back to the first page; any other key ends, on either page.
    test::HeadlessRun back(kDesign + "?{PgDn}{PgUp}");
    back.run();
    EXPECT_EQ(back.cells(5, 6, 38), "arrow keys   ->  cursor movements");
    for (const char* keys : {"?{PgDn}x", "?{PgDn}{PgUp}q", "?{PgUp}"}) {
        test::HeadlessRun ended(kDesign + keys);
        ended.run();
        EXPECT_TRUE(test::sameScreen(before.screen, ended.screen)) << keys;
        EXPECT_FALSE(ended.ended) << keys;
    }
}

}  // namespace
}  // namespace vdx
