#pragma once
// The screen hardcopy ("W"): a text table of the network, then the 640 x 350 screen in black and
// white on an Epson dot-matrix printer (ESC/P bit images, 8 rows a band) or an HP laser (PCL raster
// rows). Everything goes to the platform's printer port as one ordered job.
#include <array>
#include <cstdint>
#include <string>

#include "program/program.h"

namespace vdx {

// "W": asks for the printer (and on the HP the size), prints, and puts the panel back. The screen
// is only read, apart from the progress dots of the HP, which the redrawn frame edge removes.
// No dispatch point.
void hardcopyCommand(Program& p);

// The element table that heads both printouts, as the printer's text stream sends it (lines end
// with CR LF): an empty line, the heading, an empty line, one line per element, an empty line and
// the frequency line.
std::string elementTableText(const Design& design, const Settings& settings);

// One Epson band: byte x holds the pixels (x, topRow) .. (x, topRow + 7), the top row weighing 128;
// a pixel is black when its colour index is not 0, rows below the screen are white.
std::array<std::uint8_t, 640> epsonBandBytes(const Raster& screen, int topRow);

// One HP raster row of byteCount bytes (160 for the whole screen, 118 for the chart): byte k holds
// the pixels 4k .. 4k + 3 of row y, each as two dots (bit pairs 192, 48, 12, 3).
std::string hpRowBytes(const Raster& screen, int y, int byteCount);

// How many printer rows screen row y becomes on the HP: 2, one more on even rows and one more on
// multiples of 7, so the 350 rows fill 925 printer rows.
int hpRowRepeats(int y);

}  // namespace vdx
