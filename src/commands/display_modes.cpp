#include "commands/display_modes.h"

#include <string>

#include "layout/panel_layout.h"
#include "panel/cursor_readout.h"
#include "panel/panel.h"
#include "program/function_keys.h"

namespace vdx {

void cycleReflectionMode(Program& p) {
    auto& mode = p.state.settings.reflectionMode;
    blankStatusCell(p);
    mode = mode == kShowPolar ? kShowDecibel : mode == kShowDecibel ? kShowCartesian : kShowPolar;
    printReflectionRows(p);
}

void cycleComponentMode(Program& p) {
    auto& mode = p.state.settings.componentMode;
    blankStatusCell(p);
    mode = mode == kShowReactance     ? kShowCapacitance
           : mode == kShowCapacitance ? kShowInductance
                                      : kShowReactance;
    printReadout(p);
}

}  // namespace vdx
