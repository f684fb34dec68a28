#pragma once
// The empty screen and state every new network and every loaded design start from.
#include <functional>

#include "program/program.h"

namespace vdx {

// The cleared and framed screen with the chart viewport set; the marks go with it.
void resetScreen(Program& p);

// The steps of resetDesignScreen, in order.
enum class DesignResetStep { stateReset, screenCleared, tableHeader, legend };
using DesignResetHook = std::function<void(DesignResetStep)>;
// The empty design every new network and every loaded one starts from: resetNetworkState, the
// cleared and framed screen, the element table's header and legend. The hook runs after each step:
// a new network puts its dispatch points and the Z0 and f0 prompts there, a load has none, so that
// typed-ahead F-keys run where they always did on each path.
void resetDesignScreen(Program& p, const DesignResetHook& afterStep = {});
// "q=quit r=new ?=help" under the element table.
void showKeyReminder(Program& p);
// Palette registers 1, 2, 4 and 8 from the configured layer colours.
void setLayerPalette(Program& p);
// The design state every new network and every loaded one starts from: no elements, no start
// point, f0 1 MHz, the cursor at the chart centre; settings and display modes stay.
void resetNetworkState(ProgramState& s);

}  // namespace vdx
