// Ctrl-B in the whole program: the requirement it keeps with the design (and saves), Enter at f1 taking it
// away, Esc leaving it, a refused requirement asked again, and the band view's limit line where the return
// loss of the limit puts it.
#include "commands/band_requirement_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "design/band_requirement.h"
#include "support/headless_run.h"
#include "support/test_picture.h"

namespace vdx {
namespace {

const std::string kStart = test::kToMainLoop + "II25{Enter}C53.05{Enter}";

class BandRequirementCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("vdx.cfg", test::kEnglishConfig);
        dir.write("vdx.pic", test::designPictureFile());
    }
    std::optional<BandRequirement> requirementAfter(const std::string& keys, int* beeps = nullptr) {
        test::HeadlessRun run(kStart + keys);
        run.run();
        if (beeps) *beeps = test::beeps(run.platform);
        return bandRequirementOf(run.state.design.extensions);
    }
    test::TempDir dir;
};

TEST_F(BandRequirementCommand, TypedRequirementIsKeptClearedOrLeft) {
    const BandRequirement typed{140, 150, 1.5};
    EXPECT_EQ(requirementAfter("{Ctrl-B}140{Enter}150{Enter}1.5{Enter}"), typed);
    // An empty limit is SWR 2.
    EXPECT_EQ(requirementAfter("{Ctrl-B}140{Enter}150{Enter}{Enter}"), (BandRequirement{140, 150, 2}));
    // Enter at f1 takes the requirement away; Esc at any prompt keeps what was there.
    const std::string set = "{Ctrl-B}140{Enter}150{Enter}1.5{Enter}";
    EXPECT_FALSE(requirementAfter(set + "{Ctrl-B}{Enter}"));
    EXPECT_EQ(requirementAfter(set + "{Ctrl-B}{Esc}"), typed);
    EXPECT_EQ(requirementAfter(set + "{Ctrl-B}100{Enter}{Esc}"), typed);
    EXPECT_EQ(requirementAfter(set + "{Ctrl-B}100{Enter}200{Enter}{Esc}"), typed);
    // A falling band or a limit of 1: a beep, and f1 is asked again.
    int plain = 0, refused = 0;
    requirementAfter("", &plain);
    EXPECT_FALSE(requirementAfter("{Ctrl-B}150{Enter}140{Enter}{Enter}", &refused));
    EXPECT_EQ(refused, plain + 1);
    EXPECT_EQ(requirementAfter("{Ctrl-B}140{Enter}150{Enter}1{Enter}130{Enter}160{Enter}3{Enter}", &refused),
              (BandRequirement{130, 160, 3}));
    EXPECT_EQ(refused, plain + 1);
}

TEST_F(BandRequirementCommand, PanelComesBackAndTheRequirementIsSavedAndUndone) {
    test::HeadlessRun before(kStart);
    before.run();
    test::HeadlessRun after(kStart +
                            "{Ctrl-B}140{Enter}150{Enter}1.5{Enter}{Ctrl-S}7{Enter}{Ctrl-R}7{Enter}");
    after.run();
    EXPECT_EQ(bandRequirementOf(after.state.design.extensions), (BandRequirement{140, 150, 1.5}));
    EXPECT_EQ(before.cells(22, 60, 80), after.cells(22, 60, 80));
    EXPECT_EQ(before.cells(23, 60, 80), after.cells(23, 60, 80));
    const std::string file = test::fileContent(dir.path() / "7.vdx");
    EXPECT_NE(file.find("\r\n[extensions]\r\nband.f1=140\r\nband.f2=150\r\nband.swr=1.5\r\n"),
              std::string::npos);
    // One step of the history.
    test::HeadlessRun undone(kStart + "{Ctrl-B}140{Enter}150{Enter}1.5{Enter}{Ctrl-Z}");
    undone.run();
    EXPECT_FALSE(bandRequirementOf(undone.state.design.extensions));
}

TEST_F(BandRequirementCommand, BandViewDrawsTheLimitOverTheRequirementColumns) {
    // View 100..200 MHz, requirement 125..175 MHz at SWR 1.5: columns (f - 100) / 100 * 399 from 99.75 and
    // to 299.25, so 100..299; the limit's return loss 20 log10 5 = 13.98 dB, row 30 + 279 * 13.98 / 40.
    test::HeadlessRun run(kStart + "{Ctrl-B}125{Enter}175{Enter}1.5{Enter}R100{Enter}200{Enter}");
    run.run();
    const int row = 30 + static_cast<int>(std::lround(20 * std::log10(5.0) / 40 * 279));
    const auto colour = [&](int x, int y) { return run.screen.at(x + 1, y + 1); };
    int onLine = 0;
    for (int x = 40; x < 440; ++x) onLine += colour(x, row) == 13;
    // The curve may cross the line; the line stays inside the requirement's columns.
    EXPECT_GE(onLine, 190);
    EXPECT_NE(colour(40 + 100, row), 0);
    EXPECT_EQ(colour(40 + 99, row), 0);
    EXPECT_EQ(colour(40 + 300, row), 0);
    // The edges, dotted on every other row from the top of the plot.
    EXPECT_EQ(colour(40 + 100, 32), 13);
    EXPECT_EQ(colour(40 + 299, 32), 13);
    EXPECT_EQ(colour(40 + 299, 33), 0);
}

}  // namespace
}  // namespace vdx
