#pragma once
#include <filesystem>
#include <functional>
#include <vector>

#include "commands/design_screen.h"
#include "design/network_file.h"
#include "program/program.h"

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

// The one-pixel sprites and the start marker box, cut from the chart viewport (which is cleared).
void makeDotImages(Program& p);
// Reads vdx.pic from the current folder, else from beside the executable, else from the data folder
// of the installed tree the executable is in, else from the configured data folder. One that is
// there but refused is reported (panel row 22 and standard error) and the next one is tried.
void loadGridPicture(Program& p);
std::vector<std::filesystem::path> gridPictureCandidates();

}  // namespace vdx
