#pragma once
// Key texts as the program sees them: "" (no key), one character, or character 0 followed by the
// PC scan code of an extended key.
#include <string>
#include <string_view>

namespace vdx {

inline constexpr char kKeyEnter = 13;
inline constexpr char kKeyBackspace = 8;
inline constexpr char kKeyEsc = 27;
inline constexpr char kKeyTab = 9;

inline constexpr int kScanUp = 72;
inline constexpr int kScanDown = 80;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanHome = 71;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanPgUp = 73;
inline constexpr int kScanPgDn = 81;
inline constexpr int kScanIns = 82;
inline constexpr int kScanDel = 83;
inline constexpr int kScanF1 = 59;  // F1..F10 are 59..68
inline constexpr int kScanF11 = 133;
inline constexpr int kScanF12 = 134;
// Ctrl with an arrow key, as a PC keyboard reports them.
inline constexpr int kScanCtrlLeft = 115;
inline constexpr int kScanCtrlRight = 116;
inline constexpr int kScanCtrlUp = 141;
inline constexpr int kScanCtrlDown = 145;
// Alt-F4 as a PC keyboard reports it.
inline constexpr int kScanAltF4 = 107;
// No key makes it: the window's close button (or Alt-F4) while the design has unsaved changes.
inline constexpr int kScanCloseWindow = 0xF2;

inline std::string extendedKey(int scan) {
    return std::string{'\0', static_cast<char>(scan)};
}
inline std::string functionKey(int n) {
    return extendedKey(n <= 10 ? kScanF1 + n - 1 : kScanF11 + n - 11);
}
inline std::string ctrlKey(char letter) {
    return std::string(1, static_cast<char>(letter - 'A' + 1));
}

// Scan code of an extended key text, or 0 for any other key text.
inline int scanCodeOf(std::string_view key) {
    return key.size() == 2 && key[0] == '\0' ? static_cast<unsigned char>(key[1]) : 0;
}
// 1..10 when the key text is F1..F10, otherwise 0.
inline int functionKeyNumber(std::string_view key) {
    const int scan = scanCodeOf(key);
    return scan >= kScanF1 && scan < kScanF1 + 10 ? scan - kScanF1 + 1 : 0;
}

// The mouse reaches the program through the key queue as texts no keyboard makes: character 0,
// a marker, then the event's numbers (so an input field ignores them like any extended key).
inline constexpr char kMouseClickMarker = '\xF0';
inline constexpr char kMouseWheelMarker = '\xF1';
inline constexpr int kMaxWheelNotches = 100;

struct MouseClick {
    int xPx = 0, yPx = 0;  // screen pixel, 0..639 x 0..349
};
struct MouseWheel {
    int notches = 0;  // up positive
    bool shift = false;
};

// A left click on screen pixel (x, y); both are kept within 0..32767.
inline std::string mouseClickKey(int xPx, int yPx) {
    const auto byte = [](int v, int shift) {
        return static_cast<char>(((v < 0 ? 0 : v & 0x7FFF) >> shift) & 0xFF);
    };
    return std::string{'\0', kMouseClickMarker, byte(xPx, 8), byte(xPx, 0), byte(yPx, 8), byte(yPx, 0)};
}
inline std::string mouseWheelKey(int notches, bool shift) {
    const int n = notches < -kMaxWheelNotches  ? -kMaxWheelNotches
                  : notches > kMaxWheelNotches ? kMaxWheelNotches
                                               : notches;
    return std::string{'\0', kMouseWheelMarker, static_cast<char>(n + kMaxWheelNotches), shift ? '\1' : '\0'};
}
inline bool mouseClickOf(std::string_view key, MouseClick& click) {
    if (key.size() != 6 || key[0] != '\0' || key[1] != kMouseClickMarker) return false;
    const auto at = [key](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(key[i])); };
    click.xPx = at(2) << 8 | at(3);
    click.yPx = at(4) << 8 | at(5);
    return true;
}
inline bool mouseWheelOf(std::string_view key, MouseWheel& wheel) {
    if (key.size() != 4 || key[0] != '\0' || key[1] != kMouseWheelMarker) return false;
    wheel.notches = static_cast<unsigned char>(key[2]) - kMaxWheelNotches;
    wheel.shift = key[3] != 0;
    return true;
}

}  // namespace vdx
