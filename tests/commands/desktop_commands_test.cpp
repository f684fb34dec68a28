// Del, the mouse, Ctrl+arrows, F12 and the window title, driven through key scripts.
#include "commands/desktop_commands.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/headless_run.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;

const std::string kStart = test::kToMainLoop + "II25{Enter}X-30{Enter}";
const std::string kL = "{F8}L0.05{Enter}S", kC = "{F8}C20{Enter}P",
                  kT = "{F8}T0.3{Enter}50{Enter}0.66{Enter}{Enter}4";

int beepsOf(const test::HeadlessRun& run) {
    return test::beeps(run.platform);
}

// The chart viewport and the element list rows of two screens agree pixel for pixel.
bool sameChartAndList(const Raster& a, const Raster& b) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool chart = x >= 1 && x <= 470 && y >= 1 && y <= 348;
            const bool list = x >= 472 && y >= 12 * 14 && y < 21 * 14;
            if ((chart || list) && a.at(x, y) != b.at(x, y)) return false;
        }
    return true;
}

class Desktop : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    test::TempDir dir;
};

TEST_F(Desktop, DelLeavesTheNetworkAsIfTheElementWasNeverThere) {
    struct Case {
        const char* name;
        std::string select;  // F6 presses
        std::string without;
    };
    const Case cases[] = {
        {"first", "{F6}", kC + kT},
        {"middle", "{F6}{F6}", kL + kT},
        {"last", "{F6}{F6}{F6}", kL + kC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeadlessRun del(kStart + kL + kC + kT + c.select + "{Del}");
        del.run();
        test::HeadlessRun typed(kStart + c.without + "{F6}{F6}{F6}");  // back on the start row
        typed.run();
        EXPECT_EQ(del.state.design.elementCount, 2);
        EXPECT_EQ(del.state.panel.selectedRow, 9);
        EXPECT_EQ(del.state.panel.elementSelected, 0);
        EXPECT_EQ(del.cells(21, 80, 80), "*");
        EXPECT_EQ(del.cells(15, 60, 72), std::string(13, ' '));
        EXPECT_TRUE(sameChartAndList(del.screen, typed.screen));
    }
}

TEST_F(Desktop, DelOfTheOnlyElementLeavesTheStartAlone) {
    test::HeadlessRun del(kStart + kL + "{F6}{Del}");
    del.run();
    test::HeadlessRun none(kStart + "{F6}");
    none.run();
    EXPECT_EQ(del.state.design.elementCount, 0);
    EXPECT_TRUE(sameChartAndList(del.screen, none.screen));
}

TEST_F(Desktop, DelWithNothingSelectedBeepsAndChangesNothing) {
    test::HeadlessRun before(kStart + kL);
    before.run();
    test::HeadlessRun del(kStart + kL + "{Del}");
    del.run();
    EXPECT_EQ(beepsOf(del), beepsOf(before) + 1);
    EXPECT_EQ(del.state.design.elementCount, 1);
    EXPECT_TRUE(test::sameScreen(del.screen, before.screen));
}

TEST_F(Desktop, AClickOnTheChartIsTheArrowsToThatPixel) {
    struct Case {
        const char* name;
        std::string click, arrows;
    };
    const Case cases[] = {
        // Chart pixel = screen pixel - 1; the centre is chart (234, 173).
        {"right and up", "{click 265,154}", "{Right*30}{Up*20}"},
        {"left and down", "{click 35,300}", "{Left*200}{Down*126}"},
        {"clamped at the left edge", "{click 1,174}", "{Left*300}"},
        {"clamped at the bottom", "{click 235,348}", "{Down*300}"},
        {"outside the chart: nothing", "{click 600,100}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeadlessRun click(kStart + kL + c.click + "{wait 1}");
        click.run();
        test::HeadlessRun arrows(kStart + kL + c.arrows + "{wait 1}");
        arrows.run();
        EXPECT_EQ(click.state.panel.cursorX, arrows.state.panel.cursorX);
        EXPECT_EQ(click.state.panel.cursorY, arrows.state.panel.cursorY);
        EXPECT_TRUE(test::sameScreen(click.screen, arrows.screen));
    }
}

TEST_F(Desktop, CtrlArrowsMoveEightPixelsWithinTheArrowLimits) {
    struct Case {
        const char* name;
        std::string ctrl, arrows;
    };
    const Case cases[] = {
        {"right", "{Ctrl-Right*3}", "{Right*24}"},
        {"up", "{Ctrl-Up}", "{Up*8}"},
        {"left to the limit", "{Ctrl-Left*40}", "{Left*320}"},
        {"down to the limit", "{Ctrl-Down*30}", "{Down*240}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeadlessRun ctrl(kStart + c.ctrl + "{wait 1}");
        ctrl.run();
        test::HeadlessRun arrows(kStart + c.arrows + "{wait 1}");
        arrows.run();
        EXPECT_EQ(ctrl.state.panel.cursorX, arrows.state.panel.cursorX);
        EXPECT_EQ(ctrl.state.panel.cursorY, arrows.state.panel.cursorY);
        EXPECT_TRUE(test::sameScreen(ctrl.screen, arrows.screen));
    }
}

TEST_F(Desktop, AClickOnAListRowSelectsAsF6Would) {
    // Row r spans screen pixels 14 (r - 1) .. 14 r - 1; column 60 starts at x = 472.
    struct Case {
        const char* name;
        std::string click, f6;
    };
    const Case cases[] = {
        {"element 1", "{click 480,175}", "{F6}"},
        {"element 3", "{click 600,203}", "{F6}{F6}{F6}"},
        {"element 2 from element 3", "{F6}{F6}{F6}{click 500,189}", "{F6}{F6}"},
        {"the start row", "{F6}{click 500,287}", "{F6}{F6}{F6}{F6}"},
        {"a row without element: nothing", "{click 500,231}", ""},
        {"the frame between chart and list: nothing", "{click 471,175}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeadlessRun click(kStart + kL + kC + kT + c.click);
        click.run();
        test::HeadlessRun f6(kStart + kL + kC + kT + c.f6);
        f6.run();
        EXPECT_EQ(click.state.panel.selectedRow, f6.state.panel.selectedRow);
        EXPECT_TRUE(test::sameScreen(click.screen, f6.screen));
    }
}

TEST_F(Desktop, TheWheelTunesTheSelectedElementAndKeepsItSelected) {
    struct Case {
        const char* name;
        std::string keys;
        double value, ztx;
        int selected;
    };
    const double v = 0.3, zt = 50, up = 1.01, down = 0.99;
    const Case cases[] = {
        {"two notches up", "{F6}{F6}{F6}{wheel 2}", v * up * up, zt, 3},
        {"one notch down", "{F6}{F6}{F6}{wheel -1}", v * down, zt, 3},
        {"shift: the line impedance", "{F6}{F6}{F6}{wheel 3 shift}{wheel -1 shift}", v,
         zt * up * up * up * down, 3},
        {"nothing selected: nothing", "{wheel 5}", v, zt, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeadlessRun run(kStart + kL + kC + kT + c.keys);
        run.run();
        EXPECT_NEAR(run.state.design.elementTable[3].value, c.value, 1e-14);
        EXPECT_NEAR(run.state.design.elementTable[3].ztx, c.ztx, 1e-12);
        EXPECT_EQ(run.state.panel.selectedRow, c.selected);
    }
}

TEST_F(Desktop, AfterTheWheelTheReadoutShowsTheTunedElement) {
    // The wheel, then F6 round to the same element, shows the same readout.
    test::HeadlessRun wheel(kStart + kL + kC + kT + "{F6}{F6}{wheel 4}");
    wheel.run();
    test::HeadlessRun keys(kStart + kL + kC + kT + "SSSS{F6}{F6}");
    keys.run();
    for (int row = 3; row <= 11; ++row) EXPECT_EQ(wheel.line(row), keys.line(row)) << row;
    EXPECT_TRUE(test::sameScreen(wheel.screen, keys.screen));
}

struct Png {
    bool ok = false;
    int width = 0, height = 0;
};
Png pngSize(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Png out;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    out = {true, static_cast<int>(image.width), static_cast<int>(image.height)};
    png_image_free(&image);
    return out;
}

TEST_F(Desktop, F12SavesNewPicturesAndShowsItOnRow23ForTwoSeconds) {
    dir.write("vdx-shot-002.png", "kept");
    test::HeadlessRun run(kStart + "{F12}{F12}");
    run.run();
    for (const char* name : {"vdx-shot-001.png", "vdx-shot-003.png"}) {
        const Png png = pngSize(dir.path() / name);
        EXPECT_TRUE(png.ok) << name;
        EXPECT_EQ(png.width, 1280);
        EXPECT_EQ(png.height, 960);
    }
    std::ifstream kept(dir.path() / "vdx-shot-002.png");
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "kept");
    EXPECT_FALSE(fs::exists(dir.path() / "vdx-shot-004.png"));

    int notices = 0;
    for (const auto& e : run.platform.events()) notices += e.ends_with(" wait 2.000");
    EXPECT_EQ(notices, 2);
    // Row 23 is back as it was: the start entry's second line.
    test::HeadlessRun before(kStart);
    before.run();
    EXPECT_TRUE(test::sameScreen(run.screen, before.screen));
}

TEST_F(Desktop, F12NoticeTextAndFailure) {
    for (const Language language : {Language::english, Language::italian}) {
        test::HeadlessRun shown("", language);
        ASSERT_TRUE(shown.run(savePictureCommand));
        ASSERT_EQ(shown.shownDuringWaits.size(), 1u);
        const std::string row23 = shown.shownDuringWaits[0].substr(22);
        EXPECT_EQ(row23.substr(0, 19),
                  language == Language::english ? "  Picture saved    " : "  Immagine salvata ");
    }
    // Failure: a folder that cannot be written.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    ::chmod(dir.path().c_str(), 0555);
    test::HeadlessRun failed(kStart + "{F12}");
    failed.run();
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_FALSE(fs::exists(dir.path() / "vdx-shot-001.png"));
    test::HeadlessRun before(kStart);
    before.run();
    EXPECT_EQ(beepsOf(failed), beepsOf(before) + 1);
}

TEST_F(Desktop, TheTitleNamesTheDesignSavedOrLoaded) {
    test::HeadlessRun save(kStart + "{Ctrl-S}12{Enter}");
    save.run();
    EXPECT_EQ(save.platform.title(), "12.vdx");
    test::HeadlessRun load(test::kToMainLoop + "{Ctrl-R}12{Enter}");
    load.run();
    EXPECT_EQ(load.platform.title(), "12.vdx");
    test::HeadlessRun none(test::kToMainLoop + "{Ctrl-R}13{Enter}");
    none.run();
    EXPECT_EQ(none.platform.title(), "");
}

}  // namespace
}  // namespace vdx
