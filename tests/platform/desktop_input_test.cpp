// The mouse and the extra keys on their way in: key texts, key scripts, window geometry.
#include <gtest/gtest.h>

#include "platform/key_script.h"
#include "platform/keys.h"
#include "platform/raster.h"
#include "platform/window_policy.h"

namespace vdx {
namespace {

TEST(MouseKeys, RoundTripAndStayApartFromKeys) {
    for (const auto& [x, y] : {std::pair{0, 0}, {639, 349}, {255, 256}, {32767, 1}}) {
        MouseClick click;
        ASSERT_TRUE(mouseClickOf(mouseClickKey(x, y), click));
        EXPECT_EQ(click.xPx, x);
        EXPECT_EQ(click.yPx, y);
        EXPECT_EQ(scanCodeOf(mouseClickKey(x, y)), 0);
    }
    for (const int n : {1, -1, 100, -100}) {
        MouseWheel wheel;
        ASSERT_TRUE(mouseWheelOf(mouseWheelKey(n, true), wheel));
        EXPECT_EQ(wheel.notches, n);
        EXPECT_TRUE(wheel.shift);
    }
    MouseWheel wheel;
    ASSERT_TRUE(mouseWheelOf(mouseWheelKey(1000, false), wheel));
    EXPECT_EQ(wheel.notches, kMaxWheelNotches);
    MouseClick click;
    EXPECT_FALSE(mouseClickOf(extendedKey(kScanDel), click));
    EXPECT_FALSE(mouseWheelOf("a", wheel));
}

TEST(KeyScript, MouseDirectivesAndCtrlArrows) {
    const auto script = parseKeyScript("{click 234,173}{wheel -3 shift}{wheel 2}{Ctrl-Left}{Ctrl-Down*2}");
    ASSERT_TRUE(script.message().empty()) << script.message();
    ASSERT_TRUE(script.ok());
    const std::vector<ScriptStep>& steps = *script;
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].key, mouseClickKey(234, 173));
    EXPECT_EQ(steps[1].key, mouseWheelKey(-3, true));
    EXPECT_EQ(steps[2].key, mouseWheelKey(2, false));
    EXPECT_EQ(steps[3].key, extendedKey(kScanCtrlLeft));
    EXPECT_EQ(steps[5].key, extendedKey(kScanCtrlDown));
    for (const char* bad : {"{click}", "{click 3}", "{click -1,4}", "{click 1,2,3}", "{wheel}", "{wheel 0}",
                            "{wheel 101}", "{wheel 2 ctrl}", "{wheel x}"})
        EXPECT_FALSE(parseKeyScript(bad).message().empty()) << bad;
}

TEST(KeyTranslation, CtrlArrowsAndF11) {
    KeyModifiers ctrl;
    ctrl.ctrl = true;
    EXPECT_EQ(keyTextOfSdlKey(kSdlKeyLeft, 0, ctrl), extendedKey(kScanCtrlLeft));
    EXPECT_EQ(keyTextOfSdlKey(kSdlKeyRight, 0, ctrl), extendedKey(kScanCtrlRight));
    EXPECT_EQ(keyTextOfSdlKey(kSdlKeyUp, 0, ctrl), extendedKey(kScanCtrlUp));
    EXPECT_EQ(keyTextOfSdlKey(kSdlKeyDown, 0, ctrl), extendedKey(kScanCtrlDown));
    EXPECT_EQ(keyTextOfSdlKey(kSdlKeyUp, 0, KeyModifiers{}), extendedKey(kScanUp));
    EXPECT_TRUE(isFullscreenToggle(kSdlKeyF1 + 10, KeyModifiers{}));
    EXPECT_FALSE(isFullscreenToggle(kSdlKeyF12, KeyModifiers{}));
    EXPECT_EQ(keyTextOfSdlKey(kSdlKeyF12, 0, KeyModifiers{}), extendedKey(kScanF12));
}

TEST(WindowGeometry, FramedPictureLeavesAFrameAndKeepsFourToThree) {
    for (const auto& [w, h] : {std::pair{1280, 960}, {1920, 1080}, {800, 1000}, {640, 480}, {100, 75}}) {
        const PixelRect outer = letterboxRect(w, h);
        const PixelRect inner = framedPictureRect(w, h);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EXPECT_GE(inner.x - outer.x, 2);
        EXPECT_GE(inner.y - outer.y, 2);
        EXPECT_LE(inner.x + inner.w, outer.x + outer.w - 2);
        EXPECT_LE(inner.y + inner.h, outer.y + outer.h - 2);
        EXPECT_NEAR(inner.w * 3.0, inner.h * 4.0, 4.0);
    }
    EXPECT_EQ(framedPictureRect(0, 0).w, 0);
}

TEST(WindowGeometry, ScreenPixelUnderTheMouse) {
    const PixelRect picture{20, 10, 1280, 700};  // an exact 2 x 2
    int x = -1, y = -1;
    ASSERT_TRUE(screenPixelAt(picture, 20, 10, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(screenPixelAt(picture, 20 + 469, 10 + 347, x, y));
    EXPECT_EQ(x, 234);
    EXPECT_EQ(y, 173);
    ASSERT_TRUE(screenPixelAt(picture, 20 + 1279, 10 + 699, x, y));
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 349);
    EXPECT_FALSE(screenPixelAt(picture, 19, 10, x, y));
    EXPECT_FALSE(screenPixelAt(picture, 20 + 1280, 10, x, y));
    EXPECT_FALSE(screenPixelAt(PixelRect{}, 0, 0, x, y));
}

}  // namespace
}  // namespace vdx
