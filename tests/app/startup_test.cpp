// The start-up sequence, the prompts of a new network, help, quit and restart, driven headless.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "design/network_file.h"
#include "support/headless_run.h"
#include "text/messages.h"

namespace vdx {
namespace {

using test::HeadlessRun;
using test::kToMainLoop;
using test::TempDir;

constexpr const char* kEnglishConfig = "299.792\n20\n\nE\n32\n32\n1\n2\n4\n56\n";

TEST(StartUp, WithoutConfigurationAsksTheLanguage) {
    TempDir dir;
    HeadlessRun run("");
    run.run();
    EXPECT_EQ(run.cells(1, 21, 29), "VELDRANOX");
    EXPECT_EQ(run.cells(15, 14, 55), "Language/Linguaggio   I=Italiano E=English");
    EXPECT_EQ(run.state.settings.language, 0);
}

TEST(StartUp, LanguageKeysOtherThanIAndEAreDiscarded) {
    TempDir dir;
    HeadlessRun run("xq1i");
    run.run();
    EXPECT_EQ(run.state.settings.language, 'I');
    const auto& italian = messageTableFor(Language::italian);
    EXPECT_EQ(run.cells(24, 2, 44), italian.msgPressKeyToContinue);
}

TEST(StartUp, ConfiguredLanguageSkipsThePromptAndShowsTheHelpPage) {
    TempDir dir;
    dir.write("vdx.cfg", kEnglishConfig);
    HeadlessRun run("");
    run.run();
    EXPECT_EQ(run.state.settings.language, 'E');
    EXPECT_EQ(run.cells(2, 16, 24), "VELDRANOX");
    EXPECT_EQ(run.cells(23, 14, 48), "press <q> to quit or <r> to restart");
    EXPECT_EQ(run.cells(24, 2, 44), messageTableFor(Language::english).msgPressKeyToContinue);
    EXPECT_EQ(run.screen.paletteRegister(7), 31);
    ASSERT_EQ(run.platform.events().size(), 1u);
    EXPECT_EQ(run.platform.events()[0], "0.000 beep");
}

TEST(StartUp, PromptsRepeatOnZeroAndLeadIntoTheMainLoop) {
    TempDir dir;
    dir.write("vdx.cfg", kEnglishConfig);
    HeadlessRun run(" 0{Enter}{Enter}50{Enter}0{Enter}100{Enter}");
    run.run();
    EXPECT_EQ(run.state.settings.referenceImpedance, 50);
    EXPECT_EQ(run.state.settings.workingFrequency, 100);
    EXPECT_EQ(run.cells(1, 65, 70), "Z0=50 ");
    EXPECT_EQ(run.cells(2, 60, 72), "f0(MHz)=100  ");
    EXPECT_EQ(run.cells(12, 60, 80), "Type Val Conn Key Sel");
    EXPECT_EQ(run.cells(13, 73, 76), " A-Z");
    EXPECT_EQ(run.cells(20, 73, 76), " K-,");
    EXPECT_EQ(run.cells(21, 60, 80), "start\xAA    cursor\xC4   *");
    EXPECT_EQ(run.cells(25, 61, 79), "q=quit r=new ?=help");
    // Colours: header and reminder yellow, the frame yellow, palette 1,2,4,8 from the settings.
    EXPECT_EQ(run.screen.at(0, 0), 14);
    EXPECT_EQ(run.screen.at(471, 349), 14);
    EXPECT_EQ(run.screen.paletteRegister(8), 56);
    EXPECT_EQ(run.state.panel.selectedRow, 9);
}

TEST(StartUp, HelpAndAKeyLeaveTheScreenPixelIdentical) {
    TempDir dir;
    dir.write("vdx.cfg", kEnglishConfig);
    HeadlessRun before(kToMainLoop);
    before.run();
    HeadlessRun after(kToMainLoop + "?q");  // the "q" only closes the page
    after.run();
    EXPECT_FALSE(after.ended);
    EXPECT_TRUE(test::sameScreen(before.screen, after.screen));
    EXPECT_EQ(after.screen.paletteRegister(7), 31);
}

TEST(StartUp, HelpCommandShowsThePageOverTheChart) {
    TempDir dir;
    dir.write("vdx.cfg", kEnglishConfig);
    HeadlessRun run(kToMainLoop + "?");
    run.run();
    EXPECT_EQ(run.cells(5, 6, 38), "arrow keys   ->  cursor movements");
    EXPECT_EQ(run.cells(24, 15, 38), messageTableFor(Language::english).msgPressKeyToExit);
    EXPECT_EQ(run.cells(1, 65, 69), "Z0=50");  // the panel stays
}

struct ConfirmCase {
    const char* name;
    const char* answer;
    bool quits;
};

class QuitAnswer : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(QuitAnswer, OnlyYesEndsTheProgram) {
    TempDir dir;
    dir.write("vdx.cfg", kEnglishConfig);
    HeadlessRun run(kToMainLoop + "q" + GetParam().answer);
    const int status = run.run();
    EXPECT_EQ(run.ended, GetParam().quits);
    EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitAnswer,
                         ::testing::Values(ConfirmCase{"upperY", "Y", true}, ConfirmCase{"lowerY", "y", true},
                                           ConfirmCase{"n", "n", false},
                                           ConfirmCase{"enter", "{Enter}", false},
                                           ConfirmCase{"timeout", "{wait 60}", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Confirmation, TimesOutAfterAboutFiftySecondsAndRestoresThePanel) {
    TempDir dir;
    dir.write("vdx.cfg", kEnglishConfig);
    HeadlessRun before(kToMainLoop);
    before.run();
    HeadlessRun run(kToMainLoop + "q{wait 49}{text during.txt}{wait 11}");
    run.run();
    EXPECT_FALSE(run.ended);
    EXPECT_TRUE(test::sameScreen(before.screen, run.screen));
    EXPECT_NEAR(run.platform.now(), 60.0, 1e-9);
}

TEST(Restart, AsksZ0AgainOnAnEmptyChartAndKeepsTheSettings) {
    TempDir dir;
    dir.write("vdx.cfg", "299.792\n12.5\n\nE\n");
    HeadlessRun run(kToMainLoop + "ry");
    run.state.settings.tuningStep = 1000;
    run.state.settings.componentMode = 2;
    run.run();
    EXPECT_FALSE(run.ended);
    EXPECT_EQ(run.cells(1, 65, 67), "Z0=");
    EXPECT_EQ(run.cells(1, 68, 80), std::string(13, ' ').replace(0, 1, "\xFE"));
    EXPECT_EQ(run.cells(2, 60, 80), std::string(21, ' '));
    EXPECT_EQ(run.state.design.elementCount, 0);
    EXPECT_EQ(run.state.settings.tuningStep, 1000);
    EXPECT_EQ(run.state.settings.componentMode, 2);
    EXPECT_EQ(run.state.settings.configuredPointsPerArc, 12.5);
    EXPECT_EQ(run.state.settings.workingFrequency, 1);
}

TEST(Restart, RestartNotConfirmedGoesOn) {
    TempDir dir;
    dir.write("vdx.cfg", kEnglishConfig);
    HeadlessRun before(kToMainLoop);
    before.run();
    HeadlessRun run(kToMainLoop + "rn");
    run.run();
    EXPECT_TRUE(test::sameScreen(before.screen, run.screen));
}

}  // namespace
}  // namespace vdx

namespace vdx {
namespace {

// What a dispatch point sees of a design reset under way, one letter per step already done: the
// elements gone (n), Z0 (z) and f0 (f) entered, the table header (h), the legend (l) and the key
// reminder (r) shown, the autotune exclusions cleared (x), the F-keys installed (k), the layer palette
// set (p). A typed-ahead
// F-key runs at a dispatch point, so this is what it finds.
struct ResetWatch {
    explicit ResetWatch(const std::string& keys) : run(keys) {
        auto& s = run.state;
        s.settings.language = 'E';
        s.messages = messageTableFor(Language::english);
        s.design.elementCount = 3;
        s.design.excludedCount = 2;
        s.settings.layerColours = {1, 2, 4, 40};
        run.platform.setObserver([this](HeadlessPlatform::Moment moment) {
            if (moment != HeadlessPlatform::Moment::pump) return;
            const std::string now = progress();
            if (seen.empty() || seen.back().first != now)
                seen.emplace_back(now, 1);
            else
                ++seen.back().second;
        });
    }

    std::string progress() const {
        const auto& s = run.state;
        std::string done;
        if (s.design.elementCount == 0) done += 'n';
        if (s.settings.referenceImpedance == 50) done += 'z';
        if (s.settings.workingFrequency == 100) done += 'f';
        if (run.cells(12, 60, 80) == "Type Val Conn Key Sel") done += 'h';
        if (run.cells(21, 60, 64) == "start") done += 'l';
        if (run.cells(25, 61, 79) == "q=quit r=new ?=help") done += 'r';
        if (s.design.excludedCount == 0) done += 'x';
        if (run.program.functionKeys.handlers[1]) done += 'k';
        if (run.screen.paletteRegister(8) == 40) done += 'p';
        return done;
    }

    // Runs the routine with F-key capture on, as it is from the second network on.
    void runWithCapture(const std::function<void(Program&)>& routine) {
        run.runWith([&](Program& p) {
            p.platform.keys().setCapture(true);
            routine(p);
        });
    }

    HeadlessRun run;
    // What the dispatch points saw, in order, and how many in a row saw it.
    std::vector<std::pair<std::string, int>> seen;
};

using Seen = std::vector<std::pair<std::string, int>>;

TEST(DesignReset, ANewNetworkHasDispatchPointsBetweenItsSteps) {
    TempDir dir;
    ResetWatch watch("50{Enter}100{Enter}");
    watch.runWithCapture(beginNewNetwork);
    ASSERT_TRUE(watch.run.ended);
    // The points inside the Z0 and f0 fields count too: one per key typed and more.
    const Seen expected = {{"", 1},      {"n", 10},     {"nz", 10},     {"nzf", 2},      {"nzfh", 1},
                           {"nzfhl", 4}, {"nzfhlk", 1}, {"nzfhlrk", 1}, {"nzfhlrxk", 1}, {"nzfhlrxkp", 1}};
    EXPECT_EQ(watch.seen, expected);
}

TEST(DesignReset, ALoadedDesignHasDispatchPointsOnlyAroundTheReset) {
    TempDir dir;
    ResetWatch watch("");
    NetworkFileRead design;
    design.signatureMatches = true;
    watch.runWithCapture([&](Program& p) { beginLoadedNetwork(p, design); });
    ASSERT_TRUE(watch.run.ended);
    const Seen expected = {{"", 1}, {"n", 1}, {"nxk", 1}, {"nhlrxkp", 1}};
    EXPECT_EQ(watch.seen, expected);
}

}  // namespace
}  // namespace vdx
