#pragma once
// The four chart layers, switched purely by XOR parity: pressing a key twice leaves the chart as it was.
#include "program/program.h"

namespace vdx {

void toggleLayerZ(Program& p);  // F1
void toggleLayerY(Program& p);  // F2
void toggleLayerR(Program& p);  // F3
void toggleLayerQ(Program& p);  // F4, with dispatch points between its steps
// Switches the layers of `layers` (bit 0 Z .. bit 3 Q) at once, without dispatch points: a screen built
// again then shows the layers as they were switched on the screen before it.
void switchLayersAgain(Program& p, int layers);

}  // namespace vdx
