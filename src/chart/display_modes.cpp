#include "chart/display_modes.h"

#include <string>

#include "chart/cursor_readout.h"
#include "core/function_keys.h"
#include "core/panel.h"
#include "core/panel_layout.h"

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
