#pragma once
// Ctrl-E: the design on the screen handed on in one of the formats of the command-line exports.
#include "program/program.h"

namespace vdx {

// The "Export" prompt: a format (1 .s1p, 2 .csv, 3 .s2p, 4 .cir, 5 .svg, as --export, --export-s2p,
// --export-spice and --export-svg write them, the band f0/2 to 3 f0/2 in 201 points), then a file
// name, written as the configured prefix, the name and the format's ending unless the name has it,
// through a temporary file. Esc, or an empty name, cancels. A failure says why as Ctrl-S does. The
// panel rows are put back after; ends with a dispatch point.
void exportCommand(Program& p);

}  // namespace vdx
