/*
 * Computes what a window needs to know from plain numbers and text: which part of the picture
 * changed, where the 4:3 picture sits, how large the window is, and what a key or typed text means
 * in CP437. Most functions keep no state. KeyRepeater does: keyDown starts a repeat, textInput may
 * supply its text, takeDueRepeats counts what is owed, and keyUp or focusLost ends it. It reads no
 * clock, so the caller must pass times from one steadily advancing source.
 */
#include "platform/window_policy.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/raster.h"

namespace vdx {
namespace {

constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 240;
constexpr int kMaxWindowSide = 16384;
constexpr int kMaxRepeatsAtOnce = 1000000;

// Length and code point of the UTF-8 sequence at text[i], or length 0 when it is malformed.
int decodeUtf8(std::string_view text, std::size_t i, char32_t* codePoint) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // The lead byte gives the length and the top bits; minimum is the smallest code point that
        // needs this length. C3 A9 starts as 3 and becomes 3 << 6 | 0x29 = 0xE9.
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a sequence cut short.
    if (i + static_cast<std::size_t>(length) > text.size()) return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // Rejects overlong forms, values above Unicode's range and surrogates. E0 80 80, for instance,
    // decodes to 0, below the minimum of 0x800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *codePoint = value;
    return length;
}

}  // namespace

// Narrows the rows first with whole-row compares, then the columns within those rows. Both
// pictures must hold kScreenWidth * kScreenHeight bytes; equal pictures give a default RasterArea.
RasterArea changedArea(const std::uint8_t* before, const std::uint8_t* after) {
    const auto row = [](const std::uint8_t* picture, int y) {
        return picture + static_cast<std::size_t>(y) * kScreenWidth;
    };
    RasterArea area;
    int y = 0;
    while (y < kScreenHeight && std::memcmp(row(before, y), row(after, y), kScreenWidth) == 0) ++y;
    if (y == kScreenHeight) return area;
    area.top = y;
    // The upward search needs no bound: row top is known to differ, so it stops there at the
    // latest.
    area.bottom = kScreenHeight - 1;
    while (std::memcmp(row(before, area.bottom), row(after, area.bottom), kScreenWidth) == 0) --area.bottom;
    // Starts one past the last column so that the first difference lowers it. Each row is then
    // scanned only outside the columns already found.
    area.left = kScreenWidth;
    for (y = area.top; y <= area.bottom; ++y) {
        const std::uint8_t* a = row(before, y);
        const std::uint8_t* b = row(after, y);
        for (int x = 0; x < area.left; ++x)
            if (a[x] != b[x]) area.left = x;
        for (int x = kScreenWidth - 1; x > area.right; --x)
            if (a[x] != b[x]) area.right = x;
    }
    return area;
}

// Compares the ratios by cross-multiplying, in 64 bits so that large sizes cannot overflow.
// 1920x1080 gives 5760 > 4320, so the picture is 1440x1080 at x = 240; 1280x1024 gives 1280x960 at
// y = 32.
PixelRect letterboxRect(int outputWidthPx, int outputHeightPx) {
    if (outputWidthPx <= 0 || outputHeightPx <= 0) return {};
    const long long w = outputWidthPx;
    const long long h = outputHeightPx;
    PixelRect rect;
    if (w * 3 > h * 4) {  // wider than 4:3: bars left and right
        rect.h = outputHeightPx;
        rect.w = static_cast<int>((h * 4 + 1) / 3);  // rounded to the nearest pixel
        rect.w = std::min(rect.w, outputWidthPx);
    } else {
        rect.w = outputWidthPx;
        rect.h = static_cast<int>((w * 3 + 2) / 4);
        rect.h = std::min(rect.h, outputHeightPx);
    }
    rect.x = (outputWidthPx - rect.w) / 2;
    rect.y = (outputHeightPx - rect.h) / 2;
    return rect;
}

PreScale preScaleFactors(int targetWidthPx, int targetHeightPx, int maxTextureWidthPx,
                         int maxTextureHeightPx) {
    PreScale scale;
    // Whole factors, rounded down but at least 1. A texture limit of 0 or less means no limit, and
    // a limit smaller than the screen still leaves 1.
    scale.x = std::max(1, targetWidthPx / kScreenWidth);
    scale.y = std::max(1, targetHeightPx / kScreenHeight);
    if (maxTextureWidthPx > 0) scale.x = std::max(1, std::min(scale.x, maxTextureWidthPx / kScreenWidth));
    if (maxTextureHeightPx > 0) scale.y = std::max(1, std::min(scale.y, maxTextureHeightPx / kScreenHeight));
    return scale;
}

PixelSize defaultWindowSize(int usableWidthPx, int usableHeightPx) {
    constexpr PixelSize kPreferred{2 * kLogicalWidth, 2 * kLogicalHeight};
    if (usableWidthPx <= 0 || usableHeightPx <= 0) return kPreferred;
    if (usableWidthPx >= kPreferred.width && usableHeightPx >= kPreferred.height) return kPreferred;
    // When the preferred size does not fit, the window shrinks in 160x120 steps, which are exactly
    // 4:3. A usable 1000x700 allows min(6, 5) = 5 steps, so 800x600.
    const int steps = std::min(usableWidthPx / 160, usableHeightPx / 120);
    if (steps >= 2) return {160 * steps, 120 * steps};
    // A tiny desktop: the largest exact 4:3 size.
    const int quarter = std::max(1, std::min(usableWidthPx / 4, usableHeightPx / 3));
    return {4 * quarter, 3 * quarter};
}

PixelSize requestedWindowSize(int widthPx, int heightPx, int usableWidthPx, int usableHeightPx) {
    // Negative sizes count as 0, meaning "not given". One given side determines the other at 4:3:
    // width 800 gives height 600.
    widthPx = std::max(0, widthPx);
    heightPx = std::max(0, heightPx);
    if (widthPx > kMaxWindowSide) widthPx = kMaxWindowSide;
    if (heightPx > kMaxWindowSide) heightPx = kMaxWindowSide;
    PixelSize size;
    if (widthPx == 0 && heightPx == 0) return defaultWindowSize(usableWidthPx, usableHeightPx);
    if (heightPx == 0) {
        size = {widthPx, static_cast<int>((widthPx * 3LL + 2) / 4)};
    } else if (widthPx == 0) {
        size = {static_cast<int>((heightPx * 4LL + 1) / 3), heightPx};
    } else {
        size = {widthPx, heightPx};
    }
    // Each side is clamped by itself, so an extreme request can lose the 4:3 shape: height 16384
    // alone asks for width 21845 and gets 16384. The usable desktop area does not limit an
    // explicit size.
    size.width = std::clamp(size.width, kMinWindowWidth, kMaxWindowSide);
    size.height = std::clamp(size.height, kMinWindowHeight, kMaxWindowSide);
    return size;
}

double typematicPeriodSeconds(int code) {
    code = std::clamp(code, 0, 31);
    // The low three bits set the fine step and the next two double it. Code 0 gives 8 * 0.00417,
    // about 0.033 s; code 11 gives 11 * 2 * 0.00417, about 0.092 s; code 31 gives about 0.5 s.
    const int a = code & 7;
    const int b = (code >> 3) & 3;
    return (8 + a) * (1 << b) * 0.00417;
}

void KeyRepeater::setCode(int code) {
    code_ = std::clamp(code, 0, kRepeatCodeSystem);
    // A repeat already running must not outlive the emulation.
    if (!emulating()) stop();
}

void KeyRepeater::stop() {
    // dropNextText_ is left alone here; keyUp and focusLost clear it themselves.
    held_ = false;
    heldKey_ = 0;
    awaitingText_ = false;
    text_.clear();
}

// Returns whether the key-down counts as a press. While emulating, the system's own repeats are
// refused, since takeDueRepeats supplies them instead.
bool KeyRepeater::keyDown(int sdlKey, bool systemRepeat, const std::string& keyText, double nowSeconds) {
    dropNextText_ = false;
    if (!emulating()) return true;
    if (systemRepeat) {
        // The system sends the repeat's text, if any, as the very next event.
        dropNextText_ = true;
        return false;
    }
    // Pressing a modifier leaves the key already held repeating.
    if (isModifierSdlKey(sdlKey)) return true;
    // As on a typematic keyboard, the key pressed last is the one that repeats.
    held_ = true;
    heldKey_ = sdlKey;
    text_ = keyText;
    // Without a text of its own, the key repeats nothing until textInput delivers one. The delay
    // still runs from the key-down.
    awaitingText_ = keyText.empty();
    nextSeconds_ = nowSeconds + kRepeatDelaySeconds;
    return true;
}

// Returns whether the text should be used; false marks the text of a system repeat that keyDown
// refused.
bool KeyRepeater::textInput(const std::string& cp437Text) {
    if (dropNextText_) {
        dropNextText_ = false;
        return false;
    }
    if (held_ && awaitingText_) {
        awaitingText_ = false;
        // A dead key's accent can come in front of the character: the key itself repeats the last.
        if (!cp437Text.empty()) text_ = cp437Text.substr(cp437Text.size() - 1);
    }
    return true;
}

void KeyRepeater::keyUp(int sdlKey) {
    dropNextText_ = false;
    // Releasing an earlier key does not stop the repeat of the one pressed last.
    if (held_ && sdlKey == heldKey_) stop();
}

void KeyRepeater::focusLost() {
    dropNextText_ = false;
    stop();
}

// A negative result means that no repeat is scheduled.
double KeyRepeater::nextRepeatSeconds() const {
    return held_ && !text_.empty() ? nextSeconds_ : -1.0;
}

int KeyRepeater::takeDueRepeats(double nowSeconds) {
    if (!held_ || text_.empty() || !(nowSeconds >= nextSeconds_)) return 0;
    const double period = typematicPeriodSeconds(code_);
    // Counts every repeat due by now, including the one at nextSeconds_. With code 0 and 0.1 s
    // behind, floor(2.99) + 1 = 3.
    const double behind = std::floor((nowSeconds - nextSeconds_) / period) + 1.0;
    // The cap keeps the conversion to int in range after a very long gap; repeats beyond it stay
    // due for the next call.
    const int count = behind < kMaxRepeatsAtOnce ? static_cast<int>(behind) : kMaxRepeatsAtOnce;
    // Advancing by whole periods rather than from nowSeconds keeps the rhythm even when calls come
    // late.
    nextSeconds_ += count * period;
    return count;
}

// Gives the text of keys that type no character. An empty result means no such text, and as
// keyDown's keyText it makes the repeater wait for text input.
std::string keyTextOfSdlKey(int sdlKey, int sdlScancode, KeyModifiers modifiers) {
    switch (sdlKey) {
        case kSdlKeyReturn:
        case kSdlKeyKpEnter:
            return std::string(1, kKeyEnter);
        case kSdlKeyBackspace:
            return std::string(1, kKeyBackspace);
        case kSdlKeyEscape:
            return std::string(1, kKeyEsc);
        case kSdlKeyTab:
            return std::string(1, kKeyTab);
        case kSdlKeyUp:
            return extendedKey(modifiers.ctrl ? kScanCtrlUp : kScanUp);
        case kSdlKeyDown:
            return extendedKey(modifiers.ctrl ? kScanCtrlDown : kScanDown);
        case kSdlKeyLeft:
            return extendedKey(modifiers.ctrl ? kScanCtrlLeft : kScanLeft);
        case kSdlKeyRight:
            return extendedKey(modifiers.ctrl ? kScanCtrlRight : kScanRight);
        case kSdlKeyHome:
            return extendedKey(kScanHome);
        case kSdlKeyEnd:
            return extendedKey(kScanEnd);
        case kSdlKeyPageUp:
            return extendedKey(kScanPgUp);
        case kSdlKeyPageDown:
            return extendedKey(kScanPgDn);
        case kSdlKeyInsert:
            return extendedKey(kScanIns);
        case kSdlKeyDelete:
            return extendedKey(kScanDel);
        default:
            break;
    }
    if (sdlKey >= kSdlKeyF1 && sdlKey <= kSdlKeyF12) return functionKey(sdlKey - kSdlKeyF1 + 1);
    if (modifiers.ctrl && !modifiers.alt) {
        if (sdlKey >= kSdlKeyA && sdlKey <= kSdlKeyZ)
            return ctrlKey(static_cast<char>(sdlKey - kSdlKeyA + 'A'));
        // Layouts without Latin letters: the key in the letter's place.
        const bool latinKey = sdlKey < 128 || (sdlKey & kSdlScancodeMask) != 0;
        // Applies only when the key yields a non-Latin character. A Latin layout with moved
        // letters has already matched by letter above, not by position.
        if (!latinKey && sdlScancode >= kSdlScancodeA && sdlScancode <= kSdlScancodeZ)
            return ctrlKey(static_cast<char>(sdlScancode - kSdlScancodeA + 'A'));
    }
    if (!modifiers.numLock) {
        // The keypad's second labels.
        static constexpr int kKeypadScan[9] = {kScanEnd,   kScanDown, kScanPgDn, kScanLeft, 0,
                                               kScanRight, kScanHome, kScanUp,   kScanPgUp};
        if (sdlKey >= kSdlKeyKp1 && sdlKey <= kSdlKeyKp9) {
            // Keypad 5 has no second label; its 0 entry gives empty text.
            const int scan = kKeypadScan[sdlKey - kSdlKeyKp1];
            return scan ? extendedKey(scan) : std::string{};
        }
        if (sdlKey == kSdlKeyKp0) return extendedKey(kScanIns);
        if (sdlKey == kSdlKeyKpPeriod) return extendedKey(kScanDel);
    }
    return {};
}

bool isFullscreenToggle(int sdlKey, KeyModifiers modifiers) {
    if (sdlKey == kSdlKeyF1 + 10) return true;  // F11
    return modifiers.alt && (sdlKey == kSdlKeyReturn || sdlKey == kSdlKeyKpEnter);
}

// Shrinks the letterboxed picture to leave a border. For 640x480 the frame is 4, giving 629x472 at
// (5, 4). An output too small for the border gives an empty rectangle.
PixelRect framedPictureRect(int outputWidthPx, int outputHeightPx) {
    const PixelRect outer = letterboxRect(outputWidthPx, outputHeightPx);
    // About 1 % of the height on every side, at least two pixels, keeping 4:3.
    const int frameY = std::max(2, outer.h / 100);
    const int h = outer.h - 2 * frameY;
    const int w = h * 4 / 3;
    if (h <= 0 || w <= 0 || w > outer.w) return {};
    return {outer.x + (outer.w - w) / 2, outer.y + (outer.h - h) / 2, w, h};
}

// The right and bottom edges are outside, so results stay below kScreenWidth and kScreenHeight. On
// false, screenX and screenY are left untouched.
bool screenPixelAt(const PixelRect& picture, int xPx, int yPx, int& screenX, int& screenY) {
    if (picture.w <= 0 || picture.h <= 0 || xPx < picture.x || yPx < picture.y ||
        xPx >= picture.x + picture.w || yPx >= picture.y + picture.h)
        return false;
    screenX = static_cast<int>(static_cast<long long>(xPx - picture.x) * kScreenWidth / picture.w);
    screenY = static_cast<int>(static_cast<long long>(yPx - picture.y) * kScreenHeight / picture.h);
    return true;
}

bool isModifierSdlKey(int sdlKey) {
    // Relies on SDL numbering the Ctrl, Shift, Alt and Gui keys of both sides consecutively.
    return (sdlKey >= kSdlKeyLCtrl && sdlKey <= kSdlKeyRGui) || sdlKey == kSdlKeyMode ||
           sdlKey == kSdlKeyCapsLock || sdlKey == kSdlKeyNumLock || sdlKey == kSdlKeyScrollLock;
}

std::string cp437OfTypedText(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t codePoint = 0;
        const int length = decodeUtf8(utf8, i, &codePoint);
        if (length == 0) {
            // Skips a single byte of a malformed sequence, so a valid character right after it is
            // still read.
            ++i;
            continue;
        }
        const std::string_view one = utf8.substr(i, static_cast<std::size_t>(length));
        i += static_cast<std::size_t>(length);
        // Drops control characters, DEL included, before conversion; the check on the converted
        // byte below catches characters whose CP437 code falls in the control range.
        if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0)) continue;
        const std::string code = cp437OfUtf8(one);
        if (code.size() != 1) continue;
        const auto byte = static_cast<unsigned char>(code[0]);
        // '?' is how the converter says "no code"; a typed '?' is itself.
        if (byte == '?' && codePoint != U'?') continue;
        // Control codes would read as Enter, Esc, Ctrl keys...: they only come from key-downs.
        if (byte < 0x20) continue;
        out += code;
    }
    return out;
}

}  // namespace vdx
