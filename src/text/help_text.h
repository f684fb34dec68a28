#pragma once
// The one-page command summary shown over the chart, in both languages.
#include <string>
#include <vector>

#include "text/messages.h"

namespace vdx {

// Colour index of the help lines below the product name; the page sets its palette register to
// kHelpTextPaletteColour (a light cyan) before writing, and the register keeps it afterwards.
inline constexpr int kHelpTextColour = 7;
inline constexpr int kHelpTextPaletteColour = 31;
inline constexpr int kHelpTitleColour = 15;

struct HelpLine {
    int row;           // text row 1..25
    int column;        // text column 1..80 of the first character
    std::string text;  // code page 437
    int colour;
};

// The page in the order it is written: row 2 product name (colour 15), then rows 5..23 (colour 7).
// Rows 3 and 4 are not written, so the chart shows through there.
const std::vector<HelpLine>& helpPageLines(Language language);
// Beside "press a key to exit": the key that shows the second page.
const char* morePagesHint(Language language);

}  // namespace vdx
