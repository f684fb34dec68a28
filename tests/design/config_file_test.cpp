// vdx.cfg: defaults, limits, early ends, and what start-up does with the values.
#include "design/config_file.h"

#include <gtest/gtest.h>

#include "support/headless_run.h"

namespace vdx {
namespace {

// Two settings get other values first, which shows that an empty text overwrites what the state
// held and does not merely leave a new state as it is. Language 0 means that none is configured.
TEST(Configuration, NoFileGivesTheDefaults) {
    ProgramState s;
    s.settings.configuredPointsPerArc = 3;
    s.settings.language = 'I';
    applyConfiguration(s.settings, "");
    EXPECT_EQ(s.settings.lightSpeed, 299.792);
    EXPECT_EQ(s.settings.configuredPointsPerArc, 20);
    EXPECT_EQ(s.settings.filePrefix, "");
    EXPECT_EQ(s.settings.language, 0);
    EXPECT_EQ(s.settings.repeatRateAtStart, 32);
    EXPECT_EQ(s.settings.repeatRateAtExit, 32);
    EXPECT_EQ(s.settings.layerColours, (std::array<int, 4>{1, 2, 4, 56}));
}

// The items come in a fixed order: light speed, points per arc, file prefix, language, the repeat
// rates at start and at exit, then four layer colours. The quotes keep the comma inside the prefix
// from ending that item.
TEST(Configuration, AllTenItems) {
    ProgramState s;
    applyConfiguration(s.settings, "300\r\n50\r\n\"nets/a,b/\"\r\ni\r\n31\r\n0\r\n0\r\n73\r\n4\r\n7\r\n");
    EXPECT_EQ(s.settings.lightSpeed, 300);
    EXPECT_EQ(s.settings.configuredPointsPerArc, 50);
    EXPECT_EQ(s.settings.filePrefix, "nets/a,b/");
    EXPECT_EQ(s.settings.language, 'i');
    EXPECT_EQ(s.settings.repeatRateAtStart, 31);
    EXPECT_EQ(s.settings.repeatRateAtExit, 0);
    // 73 is 64 + 9, so dropping the bits above the low 6 leaves 9.
    EXPECT_EQ(s.settings.layerColours, (std::array<int, 4>{0, 9, 4, 7}));  // only the low 6 bits count
}

// The content is the whole text of a configuration file; the numbers after it are the settings
// expected once defaults and limits are applied.
struct LimitCase {
    const char* name;
    const char* content;
    double lightSpeed;
    double pointsPerArc;
    int repeatAtStart;
    int repeatAtExit;
};

class ConfigurationLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ConfigurationLimits, AreApplied) {
    const LimitCase& c = GetParam();
    ProgramState s;
    applyConfiguration(s.settings, c.content);
    EXPECT_EQ(s.settings.lightSpeed, c.lightSpeed);
    EXPECT_EQ(s.settings.configuredPointsPerArc, c.pointsPerArc);
    EXPECT_EQ(s.settings.repeatRateAtStart, c.repeatAtStart);
    EXPECT_EQ(s.settings.repeatRateAtExit, c.repeatAtExit);
}

// A missing item takes its default, but one that is no number reads as 0 and then meets the
// limits: points per arc become 20 without the item and 1 for "x". Points are held within 1 to 100
// with fractions kept, and a light speed of 0 falls back to 299.792. Repeat rates are rounded with
// ties to even, so 2.5 gives 2 and 3.5 gives 4, then held within 0 to 32. 99999 does not fit 16
// bits and gives the default 32, while the item after it is still read.
INSTANTIATE_TEST_SUITE_P(
    Items, ConfigurationLimits,
    ::testing::Values(LimitCase{"zeroLightSpeed", "0\n", 299.792, 20, 32, 32},
                      LimitCase{"onlyTwoItems", "299.792\n50\n", 299.792, 50, 32, 32},
                      LimitCase{"pointsZero", "1\n0\n", 1, 1, 32, 32},
                      LimitCase{"pointsHalf", "1\n0.5\n", 1, 1, 32, 32},
                      LimitCase{"pointsTooMany", "1\n250\n", 1, 100, 32, 32},
                      LimitCase{"pointsThousand", "1\n1000\n", 1, 100, 32, 32},
                      LimitCase{"pointsFraction", "1\n12.5\n", 1, 12.5, 32, 32},
                      LimitCase{"notANumberReadsAsZero", "abc\nx\n", 299.792, 1, 32, 32},
                      LimitCase{"repeatNegative", "1\n20\n\nE\n-5\n40\n", 1, 20, 0, 32},
                      LimitCase{"repeatTiesToEven", "1\n20\n\nE\n2.5\n3.5\n", 1, 20, 2, 4},
                      LimitCase{"repeatOutOfSixteenBits", "1\n20\n\nE\n99999\n7\n", 1, 20, 32, 7}),
    [](const auto& info) { return std::string(info.param.name); });

struct LanguageCase {
    const char* name;
    const char* item;
    bool asked;
};

class ConfiguredLanguage : public ::testing::TestWithParam<LanguageCase> {};

// With no keys to play, the run ends with the start-up screen still there to read. Columns 14 to
// 32 are exactly the 19 characters of the prompt. A whole word such as "English" does not count as
// its first letter, so the question is still asked.
TEST_P(ConfiguredLanguage, PromptShownUnlessIOrE) {
    test::TempDir dir;
    dir.write("vdx.cfg", std::string("299.792\n20\n\n") + GetParam().item + "\n");
    test::HeadlessRun run("");
    run.run();
    const bool prompt = run.cells(15, 14, 32) == "Language/Linguaggio";
    EXPECT_EQ(prompt, GetParam().asked);
}

INSTANTIATE_TEST_SUITE_P(Items, ConfiguredLanguage,
                         ::testing::Values(LanguageCase{"lowerE", "e", false},
                                           LanguageCase{"upperI", "I", false}, LanguageCase{"x", "x", true},
                                           LanguageCase{"empty", "", true},
                                           LanguageCase{"word", "English", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The limits come before the test against 32: -5 becomes 0 and is applied, while 40 becomes 32 and
// sends nothing to the platform.
TEST(Configuration, RepeatCodeAtStartIsAppliedOnlyBelow32) {
    for (const auto& [content, expected] :
         std::vector<std::pair<std::string, std::string>>{{"1\n20\n\nE\n-5\n", "0.000 key-repeat 0"},
                                                          {"1\n20\n\nE\n40\n", ""},
                                                          {"1\n20\n\nE\n31\n", "0.000 key-repeat 31"}}) {
        test::TempDir dir;
        dir.write("vdx.cfg", content);
        test::HeadlessRun run("");
        run.run();
        std::string repeat;
        // Keeps the last key-repeat event; the text stays empty if there was none, which is what
        // the case with 40 expects.
        for (const auto& event : run.platform.events())
            if (event.find("key-repeat") != std::string::npos) repeat = event;
        EXPECT_EQ(repeat, expected) << content;
    }
}

// The four colours go to palette registers 1, 2, 4 and 8 in the order of the file, with 73 again
// cut to 9.
TEST(Configuration, LayerColoursReachThePaletteAtTheFirstNetwork) {
    test::TempDir dir;
    dir.write("vdx.cfg", "299.792\n20\n\nE\n32\n32\n0\n73\n36\n63\n");
    test::HeadlessRun run(test::kToMainLoop);
    run.run();
    EXPECT_EQ(run.screen.paletteRegister(1), 0);
    EXPECT_EQ(run.screen.paletteRegister(2), 9);
    EXPECT_EQ(run.screen.paletteRegister(4), 36);
    EXPECT_EQ(run.screen.paletteRegister(8), 63);
    EXPECT_EQ(run.screen.paletteRegister(3), 3);  // the others keep the standard assignment
}

}  // namespace
}  // namespace vdx
