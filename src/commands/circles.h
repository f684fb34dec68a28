#pragma once
// Construction circles in the reflection plane: a centre and a point on the circle.
#include "program/program.h"

namespace vdx {

void circlePoint(Program& p);       // "T"
void redrawLastCircle(Program& p);  // "t": XOR again, so it removes the last circle or brings it back

}  // namespace vdx
