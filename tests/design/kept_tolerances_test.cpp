// The tolerances a design keeps from its last MonteCarlo run, in its extension block and across a
// save and a new program.
#include "design/kept_tolerances.h"

#include <gtest/gtest.h>

#include <string>

#include "support/headless_run.h"

namespace vdx {
namespace {

TEST(KeptTolerances, WrittenAndReadBackOrLeftAlone) {
    Extensions block;
    EXPECT_FALSE(keptTolerances(block));
    keepTolerances(block, {5, 0, 10, 0.5, 250, 1});
    ASSERT_NE(block.find(kTolerancesKey), nullptr);
    EXPECT_EQ(*block.find(kTolerancesKey), "5 0 10 0.5 250 1");
    EXPECT_EQ(keptTolerances(block), (TolerancesPercent{5, 0, 10, 0.5, 250, 1}));
    for (const char* bad :
         {"", "1 2 3 4 5", "1 2 3 4 5 6 7", "1 2 x 4 5 6", "1 2 3 4 5 inf", "1,2,3,4,5,6"}) {
        Extensions other;
        other.set(kTolerancesKey, bad);
        EXPECT_FALSE(keptTolerances(other)) << bad;
    }
}

TEST(KeptTolerances, TheNextProgramOffersTheDesignsLastValues) {
    test::TempDir dir;
    dir.write("vdx.cfg", test::kEnglishConfig);
    const std::string design = test::kToMainLoop + "II25{Enter}X-30{Enter}{F8}L0.05{Enter}S";
    test::HeadlessRun run(design + "{F10}7{Enter}3{Enter}{Ctrl-S}mc{Enter}");
    run.run();
    EXPECT_EQ(keptTolerances(run.state.design.extensions)->at(static_cast<std::size_t>(ToleranceSlot::l)), 7);
    // Another program: Enter keeps the value the design brought.
    test::HeadlessRun again(test::kToMainLoop + "{Ctrl-R}mc{Enter}{F10}{Enter}3{Enter}");
    again.run();
    EXPECT_EQ(again.state.monteCarlo.lastTolerancesPercent[static_cast<std::size_t>(ToleranceSlot::l)], 7);
}

}  // namespace
}  // namespace vdx
