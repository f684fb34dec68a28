#pragma once
// The "R" view: the return loss of the design's output across a band, drawn over the chart with the
// SWR = 2 line, the working frequency and the best match on the panel, until a key other than "W".
#include "program/program.h"

namespace vdx {

// Asks the band (f1, f2; 0 or nothing at f1 takes f0/2 .. 3 f0/2), evaluates the design at 400
// frequencies without touching the network, and at single frequencies between them for the panel's
// best return loss and SWR < 2 edges (chart/band_edges), shows the plot and puts the chart and panel
// rows 22-23 back pixel for pixel. Without a start it only beeps.
void bandViewCommand(Program& p);

}  // namespace vdx
