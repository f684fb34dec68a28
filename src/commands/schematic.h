#pragma once
// Symbols of the schematic view, also used by the element editor's picture of the line connections.
// A cell is 54 pixels wide: the signal rail runs at y0 + 10, the common rail at y0 + 80, from x0 to
// x0 + 54 so that neighbouring cells join. Lines are drawn in colour 15 in the coordinates of the
// viewport in force (the whole screen, for both users).
#include "program/program.h"

namespace vdx {

inline constexpr int kSymbolCellWidth = 54;

// The five drawings of a line element: 0 cascade, 1 open stub in series, 2 shorted stub in series,
// 3 open stub in parallel, 4 shorted stub in parallel. Any other number draws the cascade.
void drawLineSymbol(Program& p, int connection, int x0, int y0);

// One element's symbol from its kind and connection codes. Z, L and C need "S" or "P"; a line
// whose connection is not "1".."4" is drawn as a cascade; a transformer ignores its connection.
// Any other combination draws nothing at all, not even the rails.
void drawElementSymbol(Program& p, double kind, double connection, int x0, int y0);

// The "=" view: the network as a row of eight cells in a framed band across the middle of the
// chart, shown until a key other than "W" is pressed; the chart under the band is put back.
void schematicCommand(Program& p);

}  // namespace vdx
