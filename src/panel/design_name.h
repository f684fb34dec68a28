#pragma once
// The design's name and its unsaved-changes mark, in the window title and in the panel.
#include <string>

#include "program/program.h"

namespace vdx {

// "12.vdx", "*12.vdx" with unsaved changes; "*" for a changed design never saved, "" for a new one.
std::string designTitle(const DesignFileState& file);
// The title on row 24 right of the tuning step, without ".vdx", cut to its cells.
void showDesignName(Program& p);

}  // namespace vdx
