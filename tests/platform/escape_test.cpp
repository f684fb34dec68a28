// Quoted input on the terminal: control bytes, C1 controls and bytes outside UTF-8 become \xNN,
// valid UTF-8 text stays as it is.
#include "platform/escape.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vdx {
namespace {

struct EscapeCase {
    const char* name;
    std::string text;
    std::string shown;
};

TEST(TerminalSafe, EscapesWhatATerminalWouldObey) {
    const EscapeCase cases[] = {
        {"empty", "", ""},
        {"plain", "25 ohm, 0.05 uH {Enter}", "25 ohm, 0.05 uH {Enter}"},
        {"retitle and clear", "0.1\x1b]0;PWNED\x07\x1b[2J", "0.1\\x1b]0;PWNED\\x07\\x1b[2J"},
        {"line ends and tab", "a\tb\r\nc", "a\\x09b\\x0d\\x0ac"},
        {"first and last control", std::string("\x00\x1f", 2), "\\x00\\x1f"},
        {"delete", "a\x7f", "a\\x7f"},
        // Two-, three- and four-byte characters, the last of each range included.
        {"utf-8 text", "\xc2\xb5H \xce\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
         "\xc2\xb5H \xce\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"highest code points", "\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf",
         "\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf"},
        // U+009B is a one-character CSI; U+00A0 just after the C1 range is text.
        {"C1 controls",
         "\xc2\x80\xc2\x9b"
         "2J\xc2\x9f\xc2\xa0",
         "\\xc2\\x80\\xc2\\x9b"
         "2J\\xc2\\x9f\xc2\xa0"},
        {"latin-1", "\xe9t\xe9.s1p", "\\xe9t\\xe9.s1p"},
        {"lone continuation bytes", "\x80\xbf", "\\x80\\xbf"},
        {"overlong", "\xc0\xaf\xc1\xbf\xe0\x80\xaf\xf0\x80\x80\xaf",
         "\\xc0\\xaf\\xc1\\xbf\\xe0\\x80\\xaf\\xf0\\x80\\x80\\xaf"},
        {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80\xf5\x80\x80\x80", "\\xf4\\x90\\x80\\x80\\xf5\\x80\\x80\\x80"},
        {"cut short at the end", "x\xe2\x82", "x\\xe2\\x82"},
        // A sequence cut short by a byte that starts the next character: that one is kept.
        {"cut short before text",
         "\xe2\x82"
         "a\xe2\xc2\xb5",
         "\\xe2\\x82"
         "a\\xe2\xc2\xb5"},
        {"bytes that start nothing", "\xfe\xff", "\\xfe\\xff"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = terminalSafe(c.text);
        EXPECT_EQ(shown, c.shown);
        // What comes out is printable and comes out the same again.
        for (const char ch : shown) {
            const auto byte = static_cast<unsigned char>(ch);
            EXPECT_TRUE(byte >= 0x20 && byte != 0x7f) << int(byte);
        }
        EXPECT_EQ(terminalSafe(shown), shown);
    }
}

TEST(TerminalSafe, EveryByteAloneIsTextOrAnEscape) {
    // One byte is a character only when it is ASCII and printable.
    for (int b = 0; b < 256; ++b) {
        const std::string text(1, static_cast<char>(b));
        const bool printable = b >= 0x20 && b < 0x7f;
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02x", b);
        EXPECT_EQ(terminalSafe(text), printable ? text : std::string(escape)) << b;
    }
}

}  // namespace
}  // namespace vdx
