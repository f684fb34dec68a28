// Numbers typed into the program's fields: the element editor and the prompts store what the text
// means in the field's unit, and refuse what is no number of the field, showing why and storing
// nothing.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "panel/panel.h"
#include "support/headless_run.h"

namespace vdx {
namespace {

class PrefixedEditor : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    test::TempDir dir;
};

TEST_F(PrefixedEditor, ValueFieldsTakePrefixesOtherFieldsDoNot) {
    test::HeadlessRun run(test::kToMainLoop +
                          "II25{Enter}X-30{Enter}"
                          "{F8}L87.5n{Enter}S"
                          "{F8}C2.2n{Enter}P"
                          "{F8}T150m{Enter}50{Enter}0.66m{Enter}{Enter}4"
                          "{F8}Z4.7k{Enter}1k{Enter}S");
    run.run();
    const auto& s = run.state;
    ASSERT_EQ(s.design.elementCount, 4);
    EXPECT_EQ(s.design.elementTable[1].value, 0.0875);
    EXPECT_EQ(s.design.elementTable[2].value, 2200);
    EXPECT_EQ(s.design.elementTable[3].value, 0.15);
    EXPECT_EQ(s.design.elementTable[3].speedFactor, 0.66);  // the speed field takes no prefix: "m" not typed
    EXPECT_EQ(s.design.elementTable[4].value, 4700);
    EXPECT_EQ(s.design.elementTable[4].ztx, 1000);
    EXPECT_EQ(run.cells(13, 60, 72), "L +8.75E-02 S");
}

// A whole run on the keys, with what a row showed at every timed wait (where a held message is
// seen) kept.
struct WatchedRun {
    WatchedRun(const std::string& keys, int row, int columnFrom, int columnTo) : run(keys) {
        run.platform.setObserver([this, row, columnFrom, columnTo](HeadlessPlatform::Moment moment) {
            if (moment == HeadlessPlatform::Moment::wait)
                held.push_back(run.cells(row, columnFrom, columnTo));
        });
        run.run();
    }
    int timesHeld(const std::string& text) const {
        int n = 0;
        for (const std::string& shown : held) n += shown == text;
        return n;
    }
    test::HeadlessRun run;
    std::vector<std::string> held;
};

constexpr const char* kBadNumber = "  Bad number       ";
// A start impedance of 25 - j30 ohm typed through "I", so that F8 may add elements.
constexpr const char* kStart = "II25{Enter}X-30{Enter}";

TEST_F(PrefixedEditor, ValuesInTheFormsOfPartsListsAreStoredAsMeant) {
    struct Typed {
        const char* keys;
        double value;  // stored before as noted
    };
    const Typed typed[] = {
        {"{F8}Z2k2{Enter}{Enter}S", 2200},                      // 2000
        {"{F8}Z4k7ohm{Enter}R47{Enter}S", 4700},                // 4000, reactance 47
        {"{F8}Z1M{Enter}{Enter}P", 1e6},                        // 1
        {"{F8}Z1meg{Enter}{Enter}P", 1e6},                      // 0.001
        {"{F8}C4,7{Enter}S", 4.7},                              // 47
        {"{F8}T7cm{Enter}50{Enter}0,66{Enter}{Enter}0", 0.07},  // 0.007, speed 66
        {"{F8}L100nH{Enter}S", 0.1},                            // 100 nH in the µH field
    };
    std::string keys = test::kToMainLoop + kStart;
    for (const Typed& t : typed) keys += t.keys;
    test::HeadlessRun run(keys);
    run.run();
    const auto& s = run.state;
    ASSERT_EQ(s.design.elementCount, static_cast<int>(std::size(typed)));
    for (std::size_t i = 0; i < std::size(typed); ++i)
        EXPECT_EQ(s.design.elementTable[i + 1].value, typed[i].value) << typed[i].keys;
    EXPECT_EQ(s.design.elementTable[2].ztx, 0.47);
    EXPECT_EQ(s.design.elementTable[6].speedFactor, 0.66);
}

TEST_F(PrefixedEditor, ARefusedValueBeepsShowsWhyAndAsksAgain) {
    const std::string start = test::kToMainLoop + kStart;
    test::HeadlessRun before(start);
    before.run();
    const int beepsBefore = test::beeps(before.platform);

    // "7c" is no length; the field asks again and takes 7cm.
    WatchedRun retyped(start + "{F8}T7c{Enter}7cm{Enter}50{Enter}.66{Enter}{Enter}0", 23, 60, 78);
    EXPECT_EQ(retyped.timesHeld(kBadNumber), 1);
    EXPECT_EQ(test::beeps(retyped.run.platform), beepsBefore + 1);
    ASSERT_EQ(retyped.run.state.design.elementCount, 1);
    EXPECT_EQ(retyped.run.state.design.elementTable[1].value, 0.07);
    EXPECT_EQ(retyped.run.state.editorTexts.valueText, "7cm");

    // Two decimal marks, then an empty answer: the dialog ends and nothing is stored.
    WatchedRun given(start + "{F8}Z4,7.1{Enter}{Enter}", 23, 60, 78);
    EXPECT_EQ(given.timesHeld(kBadNumber), 1);
    EXPECT_EQ(given.run.state.design.elementCount, 0);
    EXPECT_EQ(given.run.state.design.elementTable[1].value, 0);
    EXPECT_TRUE(given.run.state.editorTexts.valueText.empty());
    // The prompt rows are as they were before the editor opened.
    EXPECT_EQ(given.run.cells(22, 60, 80), before.cells(22, 60, 80));
    EXPECT_EQ(given.run.cells(23, 60, 80), before.cells(23, 60, 80));
}

TEST(TypedPrompt, ZeroAndFrequencyRefuseAndAskAgainInTheirLanguage) {
    struct Case {
        const char* config;
        const char* message;
    };
    const Case cases[] = {
        {test::kEnglishConfig, kBadNumber},
        {"299.792\n20\n\nI\n", " Numero errato     "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        test::TempDir dir;
        dir.write("vdx.cfg", c.config);
        // A letter O for the zero of 50 is typed, seen and refused; then 50,5 ohm and 2.4 GHz.
        WatchedRun z0(" 5O{Enter}50,5{Enter}2.4GHz{Enter}", 1, 60, 78);
        EXPECT_EQ(z0.timesHeld(c.message), 1);
        EXPECT_EQ(z0.run.state.settings.referenceImpedance, 50.5);
        EXPECT_EQ(z0.run.state.settings.workingFrequency, 2400);

        WatchedRun f0(" 50{Enter}1..5{Enter}14,2{Enter}", 2, 60, 78);
        EXPECT_EQ(f0.timesHeld(c.message), 1);
        EXPECT_EQ(f0.run.state.settings.workingFrequency, 14.2);
    }
}

TEST(TypedPrompt, CalculatorShowsTheRefusalOverItsField) {
    test::TempDir dir;
    dir.write("vdx.cfg", test::kEnglishConfig);
    // Field 0 of the calculator is at row 10, column 4, as wide as the message.
    WatchedRun calc(test::kToMainLoop + "${Enter}2k2x{Enter}2k2{Enter}", 10, 4, 22);
    EXPECT_EQ(calc.timesHeld(kBadNumber), 1);
    EXPECT_EQ(calc.run.state.calculator.first[0], 2200);
    EXPECT_EQ(calc.run.cells(10, 4, 8), "2k2  ");
}

}  // namespace
}  // namespace vdx
