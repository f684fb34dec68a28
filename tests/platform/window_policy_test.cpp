#include "platform/window_policy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/raster.h"

namespace vdx {
namespace {

// ---- Geometry ------------------------------------------------------------------------------

struct LetterboxCase {
    int outputWidth, outputHeight;
    PixelRect expected;
};

TEST(WindowGeometry, LetterboxKeepsFourToThreeCentred) {
    const LetterboxCase cases[] = {
        {1280, 960, {0, 0, 1280, 960}},      // exact 2x
        {1920, 1080, {240, 0, 1440, 1080}},  // pillarbox: 1080 * 4 / 3 = 1440
        {1000, 1000, {0, 125, 1000, 750}},   // letterbox: 1000 * 3 / 4 = 750
        {640, 350, {86, 0, 467, 350}},       // 350 * 4 / 3 = 466.7
        {2560, 1600, {213, 0, 2133, 1600}},  // 1600 * 4 / 3 = 2133.3
        {0, 480, {0, 0, 0, 0}},              // minimised
        {640, -1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const PixelRect r = letterboxRect(c.outputWidth, c.outputHeight);
        EXPECT_EQ(r.x, c.expected.x) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(r.y, c.expected.y) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(r.w, c.expected.w) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(r.h, c.expected.h) << c.outputWidth << "x" << c.outputHeight;
    }
}

TEST(WindowGeometry, LetterboxFitsEveryOutput) {
    for (int w = 1; w <= 400; w += 7) {
        for (int h = 1; h <= 400; h += 5) {
            const PixelRect r = letterboxRect(w, h);
            ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h) << w << "x" << h;
            // Fills one axis, the other is within a pixel of 4:3 and centred.
            ASSERT_TRUE(r.w == w || r.h == h) << w << "x" << h;
            ASSERT_LE(std::abs(r.w * 3 - r.h * 4), 4) << w << "x" << h;
            ASSERT_LE(std::abs((w - r.w) - 2 * r.x), 1) << w << "x" << h;
            ASSERT_LE(std::abs((h - r.h) - 2 * r.y), 1) << w << "x" << h;
        }
    }
}

TEST(WindowGeometry, PreScaleIsLargestIntegerNotAboveTarget) {
    struct Case {
        int w, h, maxW, maxH, x, y;
    };
    const Case cases[] = {
        {1280, 960, 0, 0, 2, 2},                                 // 960 / 350 = 2.7
        {2560, 1920, 0, 0, 4, 5},                                // 1920 / 350 = 5.5
        {1440, 1080, 0, 0, 2, 3},                                // 1080 / 350 = 3.1
        {640, 480, 0, 0, 1, 1},         {500, 300, 0, 0, 1, 1},  // smaller than the raster: never 0
        {2880, 2160, 2048, 2048, 3, 5},                          // the renderer's texture limit wins
        {2880, 2160, 500, 300, 1, 1},
    };
    for (const auto& c : cases) {
        const PreScale s = preScaleFactors(c.w, c.h, c.maxW, c.maxH);
        EXPECT_EQ(s.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(s.y, c.y) << c.w << "x" << c.h;
    }
}

// Pictures as row-major colour indices, 640 x 350.
using Picture = std::vector<std::uint8_t>;
Picture blankPicture() {
    return Picture(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
}
void paint(Picture& p, int x, int y, std::uint8_t colour) {
    p[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] = colour;
}

TEST(WindowRedraw, ChangedAreaIsTheSmallestRectangleOfDifferences) {
    const Picture before = blankPicture();
    Picture after = before;
    EXPECT_TRUE(changedArea(before.data(), after.data()).empty());
    paint(after, 300, 10, 5);
    paint(after, 20, 200, 5);
    paint(after, 639, 349, 5);
    const RasterArea area = changedArea(before.data(), after.data());
    EXPECT_EQ(area.left, 20);
    EXPECT_EQ(area.top, 10);
    EXPECT_EQ(area.right, 639);
    EXPECT_EQ(area.bottom, 349);
}

TEST(WindowGeometry, DefaultSizeFitsTheDesktop) {
    struct Case {
        int usableW, usableH, width, height;
    };
    const Case cases[] = {
        {1400, 1050, 1280, 960},                           // fits: the exact 2x
        {1920, 1040, 1280, 960}, {3840, 2100, 1280, 960},  // bigger desktops keep 1280 x 960
        {1280, 960, 1280, 960},  {1280, 959, 1120, 840},   // one row short: 7 steps of 160 x 120
        {1366, 705, 800, 600},   {1024, 768, 960, 720},
        {400, 300, 320, 240},    {300, 200, 264, 198},  // below 320 x 240: exact 4:3
        {0, 0, 1280, 960},                              // unknown bounds
    };
    for (const auto& c : cases) {
        const PixelSize s = defaultWindowSize(c.usableW, c.usableH);
        EXPECT_EQ(s.width, c.width) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(s.height, c.height) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(s.width * 3, s.height * 4);
    }
}

TEST(WindowGeometry, RequestedSizeDerivesTheMissingSide) {
    struct Case {
        int w, h, width, height;
    };
    const Case cases[] = {
        {0, 0, 1280, 960},  // the default on a 1400 x 1050 desktop
        {800, 0, 800, 600},     {0, 600, 800, 600},
        {1000, 500, 1000, 500},  // both given: letterboxed inside
        {100, 0, 320, 240},      // too small to use
        {-5, -5, 1280, 960},    {99999, 0, 16384, 12288},
    };
    for (const auto& c : cases) {
        const PixelSize s = requestedWindowSize(c.w, c.h, 1400, 1050);
        EXPECT_EQ(s.width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, c.height) << c.w << "x" << c.h;
    }
}

// ---- Keyboard repeat -----------------------------------------------------------------------

TEST(Typematic, PeriodMatchesTheRateTable) {
    // Characters per second of the PC's rate codes 0..31, cut to one decimal.
    const double perSecond[32] = {30.0, 26.7, 24.0, 21.8, 20.0, 18.5, 17.1, 16.0, 15.0, 13.3, 12.0,
                                  10.9, 10.0, 9.2,  8.6,  8.0,  7.5,  6.7,  6.0,  5.5,  5.0,  4.6,
                                  4.3,  4.0,  3.7,  3.3,  3.0,  2.7,  2.5,  2.3,  2.1,  2.0};
    for (int code = 0; code < 32; ++code) {
        const double rate = 1.0 / typematicPeriodSeconds(code);
        EXPECT_NEAR(rate, perSecond[code], 0.06) << "code " << code;  // the table has one decimal
    }
    EXPECT_DOUBLE_EQ(typematicPeriodSeconds(-3), typematicPeriodSeconds(0));
    EXPECT_DOUBLE_EQ(typematicPeriodSeconds(99), typematicPeriodSeconds(31));
}

class KeyRepeaterTest : public ::testing::Test {
  protected:
    void SetUp() override { repeater.setCode(0); }
    // A printable key: the key-down has no text, the text event follows.
    void type(int sdlKey, const std::string& text, double at) {
        ASSERT_TRUE(repeater.keyDown(sdlKey, false, "", at));
        ASSERT_TRUE(repeater.textInput(text));
    }
    KeyRepeater repeater;
    const double period = (8 + 0) * 1 * 0.00417;  // code 0
};

TEST_F(KeyRepeaterTest, RepeatsTheHeldKeysTextAfterTheDelay) {
    type('a', "a", 10.0);
    EXPECT_DOUBLE_EQ(repeater.nextRepeatSeconds(), 10.25);
    EXPECT_EQ(repeater.takeDueRepeats(10.249), 0);
    EXPECT_EQ(repeater.takeDueRepeats(10.25), 1);
    EXPECT_EQ(repeater.repeatText(), "a");
    EXPECT_DOUBLE_EQ(repeater.nextRepeatSeconds(), 10.25 + period);
    // A busy program catches up with every repeat it missed, no more.
    EXPECT_EQ(repeater.takeDueRepeats(10.25 + 10.5 * period), 10);
    EXPECT_EQ(repeater.takeDueRepeats(10.25 + 10.5 * period), 0);
}

TEST_F(KeyRepeaterTest, SlowestCodeRepeatsTwiceASecond) {
    repeater.setCode(31);
    type('x', "x", 0.0);
    EXPECT_EQ(repeater.takeDueRepeats(0.25 + 2.0 - 0.01), 4);  // at 0.25, 0.75, 1.25, 1.75
}

TEST_F(KeyRepeaterTest, KeyDownTextRepeatsWithoutATextEvent) {
    ASSERT_TRUE(repeater.keyDown(kSdlKeyUp, false, extendedKey(kScanUp), 0.0));
    EXPECT_EQ(repeater.takeDueRepeats(0.3), 2);
    EXPECT_EQ(repeater.repeatText(), extendedKey(kScanUp));
}

TEST_F(KeyRepeaterTest, SystemRepeatsAndTheirTextAreDropped) {
    type('a', "a", 0.0);
    EXPECT_FALSE(repeater.keyDown('a', true, "", 0.5));
    EXPECT_FALSE(repeater.textInput("a"));
    // The drop was for that one event: the next text is a real keystroke.
    EXPECT_TRUE(repeater.textInput("b"));
}

TEST_F(KeyRepeaterTest, DroppedRepeatWithoutTextDoesNotEatTheNextKey) {
    ASSERT_TRUE(repeater.keyDown(kSdlKeyLeft, false, extendedKey(kScanLeft), 0.0));
    EXPECT_FALSE(repeater.keyDown(kSdlKeyLeft, true, extendedKey(kScanLeft), 0.5));
    repeater.keyUp(kSdlKeyLeft);
    type('q', "q", 1.0);

    ASSERT_TRUE(repeater.keyDown(kSdlKeyLeft, false, extendedKey(kScanLeft), 2.0));
    EXPECT_FALSE(repeater.keyDown(kSdlKeyLeft, true, extendedKey(kScanLeft), 2.5));
    repeater.otherEvent();  // a window event in between
    EXPECT_TRUE(repeater.textInput("r"));
}

TEST_F(KeyRepeaterTest, ReleaseFocusLossAndSystemCodeStopTheRepeat) {
    type('a', "a", 0.0);
    repeater.keyUp('b');  // another key: no effect
    EXPECT_GE(repeater.nextRepeatSeconds(), 0.0);
    repeater.keyUp('a');
    EXPECT_LT(repeater.nextRepeatSeconds(), 0.0);
    EXPECT_EQ(repeater.takeDueRepeats(5.0), 0);

    type('a', "a", 10.0);
    repeater.focusLost();
    EXPECT_EQ(repeater.takeDueRepeats(15.0), 0);

    type('a', "a", 20.0);
    repeater.setCode(kRepeatCodeSystem);
    EXPECT_EQ(repeater.takeDueRepeats(25.0), 0);
}

TEST_F(KeyRepeaterTest, TheLastKeyPressedRepeatsButModifiersDoNot) {
    type('a', "a", 0.0);
    type('b', "B", 0.1);
    ASSERT_TRUE(repeater.keyDown(kSdlKeyLCtrl, false, "", 0.2));
    EXPECT_EQ(repeater.takeDueRepeats(0.36), 1);  // b's delay ends at 0.35
    EXPECT_EQ(repeater.repeatText(), "B");
    repeater.keyUp('a');  // releasing the earlier key keeps b going
    EXPECT_GE(repeater.nextRepeatSeconds(), 0.0);
}

TEST_F(KeyRepeaterTest, KeysWithoutTextScheduleNothing) {
    ASSERT_TRUE(repeater.keyDown(kSdlKeyF12 + 1, false, "", 0.0));
    EXPECT_LT(repeater.nextRepeatSeconds(), 0.0);
    EXPECT_TRUE(repeater.textInput(""));  // a character with no code
    EXPECT_EQ(repeater.takeDueRepeats(3.0), 0);
}

TEST_F(KeyRepeaterTest, DeadKeyTextRepeatsTheLastCharacter) {
    ASSERT_TRUE(repeater.keyDown('^', false, "", 0.0));  // dead: no text yet
    repeater.keyUp('^');
    type('x', "^x", 0.5);  // the accent could not combine
    EXPECT_EQ(repeater.takeDueRepeats(0.75), 1);
    EXPECT_EQ(repeater.repeatText(), "x");
}

TEST(KeyRepeater, SystemCodePassesEverythingThrough) {
    KeyRepeater repeater;
    EXPECT_FALSE(repeater.emulating());
    EXPECT_TRUE(repeater.keyDown('a', false, "", 0.0));
    EXPECT_TRUE(repeater.textInput("a"));
    EXPECT_TRUE(repeater.keyDown('a', true, "", 0.5));
    EXPECT_TRUE(repeater.textInput("a"));
    EXPECT_LT(repeater.nextRepeatSeconds(), 0.0);
    EXPECT_EQ(repeater.takeDueRepeats(10.0), 0);

    repeater.setCode(-5);
    EXPECT_EQ(repeater.code(), 0);
    repeater.setCode(40);
    EXPECT_EQ(repeater.code(), kRepeatCodeSystem);
}

// ---- Key translation -----------------------------------------------------------------------

TEST(KeyTranslation, KeyDownsGiveTheirKeyTexts) {
    const KeyModifiers none;
    KeyModifiers ctrl;
    ctrl.ctrl = true;
    KeyModifiers ctrlAlt = ctrl;  // AltGr on Windows
    ctrlAlt.alt = true;
    KeyModifiers numLock;
    numLock.numLock = true;
    struct Case {
        int sdlKey;
        int scancode;
        KeyModifiers modifiers;
        std::string expected;
    };
    const std::string nul(1, '\0');
    const Case cases[] = {
        {13, 40, none, "\r"},
        {kSdlKeyKpEnter, 88, numLock, "\r"},
        {8, 42, none, "\b"},
        {27, 41, none, "\x1b"},
        {9, 43, none, "\t"},
        {kSdlKeyUp, 82, none, nul + "H"},          // 72
        {kSdlKeyDown, 81, none, nul + "P"},        // 80
        {kSdlKeyLeft, 80, none, nul + "K"},        // 75
        {kSdlKeyRight, 79, none, nul + "M"},       // 77
        {kSdlKeyHome, 74, none, nul + "G"},        // 71
        {kSdlKeyEnd, 77, none, nul + "O"},         // 79
        {kSdlKeyPageUp, 75, none, nul + "I"},      // 73
        {kSdlKeyPageDown, 78, none, nul + "Q"},    // 81
        {kSdlKeyInsert, 73, none, nul + "R"},      // 82
        {127, 76, none, nul + "S"},                // Delete, 83
        {kSdlKeyF1, 58, none, nul + ";"},          // 59
        {kSdlKeyF1 + 9, 67, none, nul + "D"},      // F10, 68
        {kSdlKeyF1 + 10, 68, none, nul + "\x85"},  // F11, 133
        {kSdlKeyF12, 69, none, nul + "\x86"},      // F12, 134
        {'a', 4, ctrl, "\x01"},
        {'p', 19, ctrl, "\x10"},
        {'z', 29, ctrl, "\x1a"},
        {'a', 4, none, ""},      // its character comes as text
        {'q', 20, ctrlAlt, ""},  // AltGr-Q gives "@" as text
        {'1', 30, ctrl, ""},
        {0x444, 4, ctrl, "\x01"},               // a Cyrillic layout: the key where A is
        {kSdlKeyKp1 + 7, 96, none, nul + "H"},  // keypad 8 without Num Lock
        {kSdlKeyKp1 + 2, 91, none, nul + "Q"},  // keypad 3
        {kSdlKeyKp0, 98, none, nul + "R"},
        {kSdlKeyKpPeriod, 99, none, nul + "S"},
        {kSdlKeyKp1 + 4, 93, none, ""},     // keypad 5
        {kSdlKeyKp1 + 7, 96, numLock, ""},  // with Num Lock: the digit as text
        {kSdlKeyLCtrl, 224, ctrl, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyTextOfSdlKey(c.sdlKey, c.scancode, c.modifiers), c.expected) << c.sdlKey;
}

TEST(KeyTranslation, AltEnterIsTheFullscreenToggle) {
    KeyModifiers alt;
    alt.alt = true;
    EXPECT_TRUE(isFullscreenToggle(kSdlKeyReturn, alt));
    EXPECT_TRUE(isFullscreenToggle(kSdlKeyKpEnter, alt));
    EXPECT_FALSE(isFullscreenToggle(kSdlKeyReturn, KeyModifiers{}));
    EXPECT_FALSE(isFullscreenToggle('a', alt));
}

TEST(KeyTranslation, ModifiersAndLocksAreRecognised) {
    for (const int key : {kSdlKeyLCtrl, kSdlKeyLCtrl + 1, kSdlKeyLCtrl + 2, kSdlKeyRGui, kSdlKeyMode,
                          kSdlKeyCapsLock, kSdlKeyNumLock, kSdlKeyScrollLock})
        EXPECT_TRUE(isModifierSdlKey(key)) << key;
    for (const int key : {int{'a'}, 13, kSdlKeyUp, kSdlKeyF1, kSdlKeyKp0})
        EXPECT_FALSE(isModifierSdlKey(key)) << key;
}

TEST(KeyTranslation, TypedTextBecomesCodePage437) {
    struct Case {
        std::string utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"#$^!/;,+-=aA", "#$^!/;,+-=aA"},
        {"?", "?"},
        {"\xc3\xa9", "\x82"},              // é
        {"\xc3\xbc\xc3\x9f", "\x81\xe1"},  // ü ß
        {"\xc2\xb0", "\xf8"},              // °
        {"\xe2\x82\xac", ""},              // € has no code
        {"a\xe2\x82\xac"
         "b",
         "ab"},
        {"\xe2\x99\xaa", ""},  // ♪ is code 13: it must not type Enter
        {"\xe2\x98\xba", ""},  // ☺ is code 1
        {"\x7f", ""},
        {"\xff"
         "a",
         "a"},                     // malformed bytes
        {"\xc0\xaf", ""},          // overlong "/"
        {"\xed\xa0\x80", ""},      // a surrogate
        {"a\xc3", "a"},            // cut short
        {"\xf0\x9f\x98\x80", ""},  // an emoji
    };
    for (const auto& c : cases) EXPECT_EQ(cp437OfTypedText(c.utf8), c.expected) << c.utf8;
}

}  // namespace
}  // namespace vdx
