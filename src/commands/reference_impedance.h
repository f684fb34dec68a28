#pragma once
#include "program/program.h"

namespace vdx {

// The Z0 prompt on panel row 1; repeats until a value other than 0 is entered.
void enterReferenceImpedance(Program& p);

}  // namespace vdx
