#pragma once
#include <filesystem>
#include <functional>
#include <vector>

#include "core/program.h"
#include "files/network_file.h"

namespace vdx {

// Runs the whole program: start-up, then new networks until the user quits. ProgramExit thrown
// by the platform (window closed, key script done) passes through to the caller.
// With a design (read from the file named on the command line) the first network is that design
// instead of the Z0 and f0 prompts.
void runProgram(Program& p, const NetworkFileRead* design = nullptr);

void startProgram(Program& p);
void beginNewNetwork(Program& p);
// The first network when a design was named at start: the screen of a loaded design.
void beginLoadedNetwork(Program& p, const NetworkFileRead& design);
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
// The one-pixel sprites and the start marker box, cut from the chart viewport (which is cleared).
void makeDotImages(Program& p);
// Reads vdx.pic from the current folder, else from beside the executable, else from the data folder
// of the installed tree the executable is in, else from the configured data folder. One that is
// there but refused is reported (panel row 22 and standard error) and the next one is tried.
void loadGridPicture(Program& p);
std::vector<std::filesystem::path> gridPictureCandidates();

}  // namespace vdx
