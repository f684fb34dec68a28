// Ctrl-S and Ctrl-R by name, the list of design files, the unsaved-changes mark and the question
// before quitting, driven through key scripts.
#include "commands/design_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "layout/panel_layout.h"
#include "support/headless_run.h"
#include "support/temp_dir.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;

const std::string kStart = test::kToMainLoop + "II25{Enter}X-30{Enter}";
const std::string kL = "{F8}L0.05{Enter}S", kC = "{F8}C20{Enter}P";

int beepsOf(const test::HeadlessRun& run) {
    return test::beeps(run.platform);
}

class DesignFiles : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    test::TempDir dir;
};

TEST_F(DesignFiles, SavedUnderANameAndOpenedFromTheList) {
    test::HeadlessRun save(kStart + kL + "{Ctrl-S}amp-1{Enter}");
    save.run();
    ASSERT_TRUE(fs::exists("amp-1.vdx"));
    EXPECT_EQ(save.platform.title(), "amp-1.vdx");
    EXPECT_EQ(save.cells(kDesignNameRow, kDesignNameColumn, 80), "amp-1     ");
    test::HeadlessRun other(kStart + kL + kC + "{Ctrl-S}12{Enter}");
    other.run();

    // The list while N= waits: the design saved last first, with its kinds.
    test::HeadlessRun listing(test::kToMainLoop + "{Ctrl-R}{Down}{text listing.txt}");
    listing.run();
    std::vector<std::string> rows;
    for (std::istringstream in(test::fileContent("listing.txt")); rows.size() < 25;) {
        std::string row;
        if (!std::getline(in, row)) break;
        rows.push_back(row);
    }
    ASSERT_GE(rows.size(), static_cast<std::size_t>(kDesignListFirstRow + 1));
    // The screen text is UTF-8 (the frame): each row is looked at by what it holds.
    const auto holds = [&rows](int row, const std::string& text) {
        return rows[static_cast<std::size_t>(row - 1)].find(text) != std::string::npos;
    };
    EXPECT_TRUE(holds(kDesignListHeadingRow, "  Design files  (Down/Up, Enter)"));
    EXPECT_TRUE(holds(kDesignListFirstRow, "> 12     2"));
    EXPECT_TRUE(holds(kDesignListFirstRow, ":")) << "the date and time";
    EXPECT_TRUE(holds(kDesignListFirstRow, "  LC  "));
    EXPECT_TRUE(holds(kDesignListFirstRow + 1, "  amp-1  2"));
    EXPECT_TRUE(holds(kDesignListFirstRow + 1, "  L  "));

    test::HeadlessRun first(test::kToMainLoop + "{Ctrl-R}{Down}{Enter}");
    first.run();
    EXPECT_EQ(first.state.design.elementCount, 2);
    EXPECT_EQ(first.platform.title(), "12.vdx");
    test::HeadlessRun second(test::kToMainLoop + "{Ctrl-R}{Down}{Down}{Enter}");
    second.run();
    EXPECT_EQ(second.state.design.elementCount, 1);
    EXPECT_EQ(second.platform.title(), "amp-1.vdx");
    // Typed, the name opens the same file; typing wins over a highlight.
    test::HeadlessRun typed(test::kToMainLoop + "{Ctrl-R}{Down}amp-1{Enter}");
    typed.run();
    EXPECT_EQ(typed.state.design.elementCount, 1);
}

TEST_F(DesignFiles, CancellingTheListLeavesTheScreenAsItWas) {
    test::HeadlessRun save(kStart + kL + "{Ctrl-S}amp{Enter}");
    save.run();
    test::HeadlessRun before(kStart + kC);
    before.run();
    for (const char* keys :
         {"{Ctrl-R}{Esc}", "{Ctrl-R}{Enter}", "{Ctrl-R}{Down}{Up}{Enter}", "{Ctrl-R}{Down}{Esc}"}) {
        test::HeadlessRun run(kStart + kC + keys);
        run.run();
        EXPECT_TRUE(test::sameScreen(before.screen, run.screen)) << keys;
        EXPECT_EQ(run.state.design.elementCount, 1) << keys;
        EXPECT_EQ(run.state.design.elementTable[1].kind, 67) << keys;
    }
}

TEST_F(DesignFiles, NumbersTypeAsBeforeAndNamesStayInTheFolder) {
    const struct {
        std::string keys;
        std::string file;  // "" none
        int beeps;
    } cases[] = {
        {"1234567{Enter}", "123456.vdx", 1},  // a number: six characters, the seventh beeps
        {"1e3{Enter}", "1e3.vdx", 0},
        {"0{Enter}", "", 0},
        {"{Enter}", "", 0},
        {"abcdefghijklmnopqrstuvwxyz01234{Enter}", "abcdefghijklmnopqrstuvwxyz0123.vdx", 1},
        {"a/../b{Enter}", "ab.vdx", 0},  // a name takes no "/" or "."
        {"../x{Enter}", "", 0},          // a number: ".." is 0, which cancels
        {"ab{Bksp}{Bksp}12{Enter}", "12.vdx", 0},
    };
    for (const auto& c : cases) {
        test::TempDir fresh;
        fresh.write("vdx.cfg", test::kEnglishConfig);
        test::HeadlessRun before(kStart + kL);
        before.run();
        test::HeadlessRun run(kStart + kL + "{Ctrl-S}" + c.keys);
        run.run();
        std::vector<std::string> expected = {"vdx.cfg"};
        if (!c.file.empty()) expected.insert(c.file < "vdx.cfg" ? expected.begin() : expected.end(), c.file);
        EXPECT_EQ(test::namesIn(fresh.path()), expected) << c.keys;
        EXPECT_EQ(beepsOf(run) - beepsOf(before), c.beeps) << c.keys;
    }
}

TEST_F(DesignFiles, TheMarkFollowsWhatWasLastSavedOrOpened) {
    const struct {
        const char* name;
        std::string keys;
        const char* title;
    } cases[] = {
        {"new, nothing done", "", ""},
        {"new, a start set", "II25{Enter}X-30{Enter}", "*"},
        {"saved", kStart + kL + "{Ctrl-S}4{Enter}", "4.vdx"},
        {"changed after the save", kStart + kL + "{Ctrl-S}4{Enter}" + kC, "*4.vdx"},
        {"undone back to the save", kStart + kL + "{Ctrl-S}4{Enter}" + kC + "{Ctrl-Z}", "4.vdx"},
        {"redone", kStart + kL + "{Ctrl-S}4{Enter}" + kC + "{Ctrl-Z}{Ctrl-Y}", "*4.vdx"},
        {"opened", kStart + kL + "{Ctrl-S}4{Enter}" + kC + "{Ctrl-R}4{Enter}", "4.vdx"},
    };
    for (const auto& c : cases) {
        test::HeadlessRun run(test::kToMainLoop + c.keys);
        run.run();
        EXPECT_EQ(run.platform.title(), c.title) << c.name;
        EXPECT_EQ(run.platform.unsavedChanges(), c.title[0] == '*') << c.name;
        std::string shown = c.title;
        shown.resize(shown.find(".vdx") == std::string::npos ? shown.size() : shown.find(".vdx"));
        shown.resize(kDesignNameWidth, ' ');
        EXPECT_EQ(run.cells(kDesignNameRow, kDesignNameColumn, 80), shown) << c.name;
    }
}

TEST_F(DesignFiles, QuittingWithUnsavedChangesAsksFirst) {
    test::HeadlessRun saved(kStart + kL + "{Ctrl-S}4{Enter}");
    saved.run();
    const std::string savedText = test::fileContent("4.vdx");
    const std::string dirty = kStart + kL + "{Ctrl-S}4{Enter}" + kC;

    test::HeadlessRun asked(dirty + "qY");
    asked.run();
    EXPECT_FALSE(asked.ended);
    EXPECT_EQ(asked.cells(kTitleRow, 60, 80), "Save changes?        ");
    EXPECT_EQ(asked.cells(kEntryRow, 60, 80), "(Y/N/Esc)            ");

    // Esc: back to the design, as it was before q.
    test::HeadlessRun before(dirty);
    before.run();
    test::HeadlessRun back(dirty + "qY{Esc}");
    back.run();
    EXPECT_FALSE(back.ended);
    EXPECT_TRUE(test::sameScreen(before.screen, back.screen));
    EXPECT_EQ(back.state.design.elementCount, 2);

    test::HeadlessRun no(dirty + "qYN");
    no.run();
    EXPECT_TRUE(no.ended);
    EXPECT_EQ(test::fileContent("4.vdx"), savedText);

    test::HeadlessRun yes(dirty + "qYY");
    yes.run();
    EXPECT_TRUE(yes.ended);
    EXPECT_NE(test::fileContent("4.vdx"), savedText);
    EXPECT_EQ(test::fileContent("4.vdx").substr(0, 9), "K.ORDANIX");

    // A design never saved is asked a name; cancelling that goes back to the design.
    test::HeadlessRun named(kStart + kL + "qYYfirst{Enter}");
    named.run();
    EXPECT_TRUE(named.ended);
    EXPECT_TRUE(fs::exists("first.vdx"));
    test::HeadlessRun unnamed(kStart + kL + "qYY{Esc}");
    unnamed.run();
    EXPECT_FALSE(unnamed.ended);
    EXPECT_EQ(unnamed.state.design.elementCount, 1);

    // Nothing unsaved: q and Y quit at once, as ever.
    test::HeadlessRun clean(kStart + kL + "{Ctrl-S}4{Enter}qY");
    clean.run();
    EXPECT_TRUE(clean.ended);
}

// "r" drops the design for a new network: with unsaved changes it asks the same question first.
TEST_F(DesignFiles, ANewNetworkWithUnsavedChangesAsksFirst) {
    test::HeadlessRun saved(kStart + kL + "{Ctrl-S}4{Enter}");
    saved.run();
    const std::string savedText = test::fileContent("4.vdx");
    const std::string dirty = kStart + kL + "{Ctrl-S}4{Enter}" + kC;
    test::HeadlessRun before(dirty);
    before.run();

    test::HeadlessRun asked(dirty + "rY");
    asked.run();
    EXPECT_EQ(asked.cells(kTitleRow, 60, 80), "Save changes?        ");
    EXPECT_EQ(asked.state.design.elementCount, 2);

    test::HeadlessRun back(dirty + "rY{Esc}");
    back.run();
    EXPECT_TRUE(test::sameScreen(before.screen, back.screen));
    EXPECT_EQ(back.state.design.elementCount, 2);

    test::HeadlessRun no(dirty + "rYN");
    no.run();
    EXPECT_FALSE(no.ended);
    EXPECT_EQ(no.state.design.elementCount, 0);
    EXPECT_EQ(test::fileContent("4.vdx"), savedText);

    test::HeadlessRun yes(dirty + "rYY");
    yes.run();
    EXPECT_EQ(yes.state.design.elementCount, 0);
    EXPECT_NE(test::fileContent("4.vdx"), savedText);

    // Nothing unsaved: a new network at once, as ever.
    test::HeadlessRun clean(kStart + kL + "{Ctrl-S}4{Enter}rY");
    clean.run();
    EXPECT_EQ(clean.state.design.elementCount, 0);
}

TEST_F(DesignFiles, TheWindowsCloseAsksTheSameQuestion) {
    test::HeadlessRun asked(kStart + kL + "{Close}");
    asked.run();
    EXPECT_FALSE(asked.ended);
    EXPECT_EQ(asked.cells(kTitleRow, 60, 72), "Save changes?");
    test::HeadlessRun no(kStart + kL + "{Close}n");
    no.run();
    EXPECT_TRUE(no.ended);
    test::HeadlessRun back(kStart + kL + "{Close}{Esc}" + kC);
    back.run();
    EXPECT_FALSE(back.ended);
    EXPECT_EQ(back.state.design.elementCount, 2);
}

}  // namespace
}  // namespace vdx
