#include "chart/display_modes.h"

#include <string>

#include "chart/cursor_readout.h"
#include "core/function_keys.h"
#include "core/panel.h"

namespace vdx {

void cycleReflectionMode(Program& p) {
    auto& mode = p.state.reflectionMode;
    blankStatusCell(p);
    mode = mode == 0 ? 2 : mode == 2 ? 1 : 0;
    printReflectionRows(p);
}

void cycleComponentMode(Program& p) {
    auto& mode = p.state.componentMode;
    blankStatusCell(p);
    mode = mode == 0 ? 1 : mode == 1 ? 2 : 0;
    printReadout(p);
}

}  // namespace vdx
