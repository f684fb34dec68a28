#pragma once
#include "program/program.h"

namespace vdx {

void cycleReflectionMode(Program& p);  // "P": |r| and phi, dB and phi, Re and Im
void cycleComponentMode(Program& p);   // "O": X and B, Cs and Cp, Ls and Lp

}  // namespace vdx
