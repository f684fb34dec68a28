#pragma once
// Ctrl-K: the frequency markers on every element's arc (view/frequency_markers, kept through redraws
// by view/marker_layer); Ctrl-F: their frequencies typed.
#include "program/program.h"

namespace vdx {

// Shows the markers over the chart, by exclusive or, and keeps them shown, following the design
// through every redraw of the arcs, until it is pressed again; then takes them off, which leaves every
// pixel as it would be without them. Without a start or an element: a beep.
void frequencyMarkersCommand(Program& p);

// While the markers are shown: the impedance and SWR of the selected element's output (F6), else the
// design's, at each marker, one a row on the list rows below the last element, as many as there are
// such rows; the rows used before are given back first. Run after every command.
void showMarkerRows(Program& p);

// "fm(MHz)=" up to five times, Enter on an empty field ending the list; an empty first one goes back
// to the requirement's f1, f0, f2. Esc leaves the list as it was. Kept with the design (markers.f).
void markerFrequenciesCommand(Program& p);

}  // namespace vdx
