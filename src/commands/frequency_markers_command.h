#pragma once
// Ctrl-K: the frequency markers on every element's arc (view/frequency_markers); Ctrl-F: their
// frequencies typed.
#include "program/program.h"

namespace vdx {

// Shows the markers over the chart, by exclusive or, and on panel rows 22-23 the SWR at the first two
// of them of the selected element's output (F6), else the design's, until a key; then takes them off, which
// leaves every pixel as it was. Without a start or an element: a beep.
void frequencyMarkersCommand(Program& p);

// "fm(MHz)=" up to five times, Enter on an empty field ending the list; an empty first one goes back
// to the spec's f1, f0, f2. Esc leaves the list as it was. Kept with the design (markers.f).
void markerFrequenciesCommand(Program& p);

}  // namespace vdx
