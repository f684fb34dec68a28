#pragma once
// The window backend's decisions, kept free of SDL so they can be tested rule by rule: where the
// raster goes in the window, the default window size, which key text a key produces, and the
// emulated keyboard repeat. SDL key codes appear here as plain ints; the backend checks at compile
// time that they match SDL's.
#include <cstdint>
#include <string>
#include <string_view>

namespace vdx {

// ---- Geometry ------------------------------------------------------------------------------

// The raster is shown through a 640 x 480 logical screen (4:3).
inline constexpr int kLogicalWidth = 640;
inline constexpr int kLogicalHeight = 480;

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The largest 4:3 rectangle centred in an output of the given size (letterbox or pillarbox);
// empty when the output is empty.
PixelRect letterboxRect(int outputWidthPx, int outputHeightPx);

// Where the picture goes inside the letterbox rectangle: a little smaller, keeping 4:3, so that a
// frame around it can flash for the visible bell without touching a pixel of the picture.
PixelRect framedPictureRect(int outputWidthPx, int outputHeightPx);
// The raster pixel under output pixel (x, y) of a picture shown in `picture`; false outside it.
bool screenPixelAt(const PixelRect& picture, int xPx, int yPx, int& screenX, int& screenY);

// Integer nearest-neighbour factors for the first scaling step: per axis the largest multiple of
// the raster that is not larger than the target (at least 1), and no larger than the renderer's
// biggest texture (0: no limit).
struct PreScale {
    int x = 1;
    int y = 1;
};
PreScale preScaleFactors(int targetWidthPx, int targetHeightPx, int maxTextureWidthPx = 0,
                         int maxTextureHeightPx = 0);

// A rectangle of raster pixels, columns left..right and rows top..bottom (inclusive); empty when
// nothing is in it.
struct RasterArea {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left || bottom < top; }
};

// Where two 640 x 350 pictures differ: the smallest rectangle holding every differing pixel.
RasterArea changedArea(const std::uint8_t* before, const std::uint8_t* after);

// The window's first size: 1280 x 960 (an exact 2x of the logical screen) when it fits the usable
// desktop, else the largest 4:3 size in steps of 160 x 120 that fits, else the largest exact 4:3
// size that fits. Unknown desktop bounds (0 or less) give 1280 x 960.
PixelSize defaultWindowSize(int usableWidthPx, int usableHeightPx);

// The size asked for on the command line: 0 for both fits the desktop; one of them 0 is derived
// from the other at 4:3. Sizes are kept within sensible limits.
PixelSize requestedWindowSize(int widthPx, int heightPx, int usableWidthPx, int usableHeightPx);

// ---- Keyboard repeat -----------------------------------------------------------------------

inline constexpr int kRepeatCodeSystem = 32;          // leave the system's repeat alone
inline constexpr double kRepeatDelaySeconds = 0.250;  // delay code 0
inline constexpr int kTypeAheadKeys = 15;             // repeats stop filling a queue this long

// Seconds between repeats of a typematic rate code (0 fastest, about 30/s; 31 slowest, 2/s).
double typematicPeriodSeconds(int code);

// Emulates the typematic repeat of the last key pressed: the system's own repeats are dropped
// (the repeated key-down and the text event that follows it) and the held key's text is repeated
// from a timer until it is released or the window loses the focus.
class KeyRepeater {
  public:
    // Codes below 0 count as 0, above 32 as 32.
    void setCode(int code);
    int code() const { return code_; }
    bool emulating() const { return code_ < kRepeatCodeSystem; }

    // A key went down; keyText is what the key-down itself produced ("" when the key's text comes
    // as a text event). Returns false for a system repeat that must be dropped.
    bool keyDown(int sdlKey, bool systemRepeat, const std::string& keyText, double nowSeconds);
    // Text typed, already in code page 437. Returns false when it belongs to a dropped repeat.
    bool textInput(const std::string& cp437Text);
    void keyUp(int sdlKey);
    // Any other event: a text event no longer follows a dropped repeat.
    void otherEvent() { dropNextText_ = false; }
    void focusLost();

    // The clock time of the next repeat, or a negative number when nothing repeats.
    double nextRepeatSeconds() const;
    // The number of repeats due by nowSeconds; the schedule moves past them.
    int takeDueRepeats(double nowSeconds);
    const std::string& repeatText() const { return text_; }

  private:
    void stop();

    int code_ = kRepeatCodeSystem;
    bool held_ = false;
    int heldKey_ = 0;
    bool awaitingText_ = false;
    std::string text_;
    double nextSeconds_ = 0.0;
    bool dropNextText_ = false;
};

// ---- Key translation -----------------------------------------------------------------------

// SDL key codes (SDL_Keycode values) the translation knows.
inline constexpr int kSdlScancodeMask = 1 << 30;
inline constexpr int kSdlKeyReturn = 13;
inline constexpr int kSdlKeyEscape = 27;
inline constexpr int kSdlKeyBackspace = 8;
inline constexpr int kSdlKeyTab = 9;
inline constexpr int kSdlKeyDelete = 127;
inline constexpr int kSdlKeyA = 'a';
inline constexpr int kSdlKeyZ = 'z';
inline constexpr int kSdlKeyF1 = 58 | kSdlScancodeMask;  // F1..F12 are consecutive
inline constexpr int kSdlKeyF12 = 69 | kSdlScancodeMask;
inline constexpr int kSdlKeyInsert = 73 | kSdlScancodeMask;
inline constexpr int kSdlKeyHome = 74 | kSdlScancodeMask;
inline constexpr int kSdlKeyPageUp = 75 | kSdlScancodeMask;
inline constexpr int kSdlKeyEnd = 77 | kSdlScancodeMask;
inline constexpr int kSdlKeyPageDown = 78 | kSdlScancodeMask;
inline constexpr int kSdlKeyRight = 79 | kSdlScancodeMask;
inline constexpr int kSdlKeyLeft = 80 | kSdlScancodeMask;
inline constexpr int kSdlKeyDown = 81 | kSdlScancodeMask;
inline constexpr int kSdlKeyUp = 82 | kSdlScancodeMask;
inline constexpr int kSdlKeyKpEnter = 88 | kSdlScancodeMask;
inline constexpr int kSdlKeyKp1 = 89 | kSdlScancodeMask;  // KP_1..KP_9 are consecutive
inline constexpr int kSdlKeyKp9 = 97 | kSdlScancodeMask;
inline constexpr int kSdlKeyKp0 = 98 | kSdlScancodeMask;
inline constexpr int kSdlKeyKpPeriod = 99 | kSdlScancodeMask;
inline constexpr int kSdlKeyLCtrl = 224 | kSdlScancodeMask;  // LCTRL..RGUI are consecutive
inline constexpr int kSdlKeyRGui = 231 | kSdlScancodeMask;
inline constexpr int kSdlKeyMode = 257 | kSdlScancodeMask;
inline constexpr int kSdlKeyCapsLock = 57 | kSdlScancodeMask;
inline constexpr int kSdlKeyNumLock = 83 | kSdlScancodeMask;
inline constexpr int kSdlKeyScrollLock = 71 | kSdlScancodeMask;
// SDL scan codes (positions, whatever the layout) of the letter keys A..Z.
inline constexpr int kSdlScancodeA = 4;
inline constexpr int kSdlScancodeZ = 29;

struct KeyModifiers {
    bool ctrl = false;
    bool alt = false;
    bool numLock = false;
};

// The key text a key-down produces by itself: Enter, Backspace, Esc, Tab, Ctrl-A..Ctrl-Z (Ctrl
// without Alt, so AltGr text is kept), the extended keys, and the keypad's navigation keys while
// Num Lock is off. "" for keys whose character arrives as a text event, and for all others.
// On layouts without Latin letters Ctrl goes with the letter key's position (sdlScancode).
std::string keyTextOfSdlKey(int sdlKey, int sdlScancode, KeyModifiers modifiers);

// Alt-Enter (either Enter) and F11 toggle the fullscreen desktop.
bool isFullscreenToggle(int sdlKey, KeyModifiers modifiers);

// Shift, Ctrl, Alt, the system keys and the lock keys: pressing them does not end a repeat.
bool isModifierSdlKey(int sdlKey);

// The code page 437 text of typed UTF-8 text. Characters with no code, control characters (they
// come from key-downs only) and malformed bytes are dropped.
std::string cp437OfTypedText(std::string_view utf8);

}  // namespace vdx
