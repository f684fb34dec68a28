// The input field and the saved panel regions, driven headless.
#include "panel/panel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/headless_run.h"

namespace vdx {
namespace {

using test::HeadlessRun;

struct FieldCase {
    const char* name;
    const char* keys;
    int column;
    int rightLimit;
    const char* text;
    double value;
    int beeps = 0;  // a character refused by a full field beeps; one the field never takes does not
};

class InputFieldCases : public ::testing::TestWithParam<FieldCase> {};

TEST_P(InputFieldCases, ReturnsTheTypedTextAndItsValue) {
    const FieldCase& c = GetParam();
    HeadlessRun run(c.keys);
    run.state.panel.inputRightLimit = c.rightLimit;
    InputResult result;
    run.runWith([&](Program& p) { result = inputField(p, 23, c.column); });
    ASSERT_TRUE(run.ended) << "the field did not end on Enter";
    EXPECT_EQ(result.text, c.text);
    EXPECT_DOUBLE_EQ(result.value, c.value);
    // The typed text stays visible, followed by a blank where the block stood.
    const std::string shown = run.cells(23, c.column, c.column + static_cast<int>(result.text.size()));
    EXPECT_EQ(shown, std::string(c.text) + " ");
    EXPECT_EQ(test::beeps(run.platform), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, InputFieldCases,
    ::testing::Values(
        FieldCase{"backspaceRetypes", "12{Bksp}5{Enter}", 68, 79, "15", 15},
        FieldCase{"backspaceOnEmpty", "{Bksp}{Bksp}7{Enter}", 68, 79, "7", 7},
        FieldCase{"elevenAtDefaultLimit", "123456789012345{Enter}", 68, 79, "12345678901", 12345678901, 4},
        FieldCase{"sixAtLimit68", "123456789{Enter}", 62, 68, "123456", 123456, 3},
        FieldCase{"backspaceMakesRoomAgain", "1234567{Bksp}9{Enter}", 62, 68, "123459", 123459, 1},
        FieldCase{"lettersInAFullFieldAreOnlyIgnored", "123456x+{Up}{Enter}", 62, 68, "123456", 123456, 0},
        FieldCase{"everyFieldCharacterIsRefused", "123456-.Ee0{Enter}", 62, 68, "123456", 123456, 5},
        FieldCase{"plusCannotBeTyped", "+5{Enter}", 68, 79, "5", 5},
        FieldCase{"exponent", "1e3{Enter}", 68, 79, "1e3", 1000},
        FieldCase{"loneMinus", "-{Enter}", 68, 79, "-", 0}, FieldCase{"empty", "{Enter}", 68, 79, "", 0},
        FieldCase{"lettersAndKeysIgnored", "a2{Up}{Space}x.5{F8}{Enter}", 68, 79, "2.5", 2.5},
        FieldCase{"trailingJunkIgnored", "1-2{Enter}", 68, 79, "1-2", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputField, BlockColoursFollowTheClock) {
    HeadlessRun run("{wait 0.1}");
    run.runWith([&](Program& p) { inputField(p, 23, 68); });
    // Script ended while waiting: the block shows in colour 12 (first phase).
    EXPECT_EQ(run.cells(23, 68, 68), "\xFE");
    EXPECT_EQ(run.screen.at(67 * 8 + 3, 22 * 14 + 6), 12);

    HeadlessRun later("{wait 0.4}");
    later.runWith([&](Program& p) { inputField(p, 23, 68); });
    EXPECT_EQ(later.screen.at(67 * 8 + 3, 22 * 14 + 6), 14);
}

TEST(PanelBlock, SaveAndRestorePutRowsTwentyTwoAndThreeBack) {
    HeadlessRun run("");
    run.runWith([&](Program& p) {
        printAt(p, 22, 60, "before the command  ");
        savePanelBlock(p);
        clearPromptRows(p);
        printAt(p, 23, 60, "a prompt");
        restorePanelBlock(p);
    });
    EXPECT_EQ(run.cells(22, 60, 79), "before the command  ");
    EXPECT_EQ(run.cells(23, 60, 80), std::string(21, ' '));
}

}  // namespace
}  // namespace vdx
