#pragma once
#include <array>
// The four chart layers, switched purely by XOR parity: pressing a key twice leaves the chart as it was.
#include "program/program.h"

namespace vdx {

void toggleLayerZ(Program& p);  // F1
void toggleLayerY(Program& p);  // F2
void toggleLayerR(Program& p);  // F3
void toggleLayerQ(Program& p);  // F4, with dispatch points between its steps
// Switches every layer (Z, Y, R, Q) whose shown state differs from `shown`, without dispatch points:
// a screen built again then shows the layers as the screen before it did.
void switchLayersAgain(Program& p, const std::array<bool, 4>& shown);

}  // namespace vdx
