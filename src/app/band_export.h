#pragma once
// `veldranox --export` and the other exports' command lines: their arguments, and the design they name
// read into a whole program state for the exports that draw or match it. The band export itself is
// output/band_export.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "design/network_file.h"
#include "design/program_state.h"
#include "output/band_export.h"
#include "platform/file_io.h"
#include "platform/status.h"

namespace vdx {

// The request of an export run's arguments (all after the program name, "--export OUT" among them), or
// the reason they are not sound, naming the option.
Result<ExportRequest> parseExportArguments(std::span<const std::string> args);

// The design an export names: the configuration at configPath read into a new state, then the design
// file (a name without a folder with the configured prefix) read through files, checked whole and
// applied to it. A failure names the file, and the line where it stops being a design file.
struct ExportDesign {
    std::unique_ptr<ProgramState> state;  // on the heap, as in the program: it holds a load's table
    std::string path;                     // as read, the prefix put before a bare name
    NetworkFileRead read;
};
Result<ExportDesign> readExportDesign(const std::string& designName, const std::string& configPath,
                                      FileSystem& files = realFileSystem());
// A number as the command line gives it: the whole text, finite, a leading "+" allowed.
std::optional<double> numberArgument(const std::string& text);

// Reads the configuration at configPath into s, then the design (a name without a folder with the
// configured prefix) and, when loadFile is not empty, the measured load as its start, all through
// files. A failure is one line naming the file and the reason.
Status loadBandDesign(ProgramState& s, const std::string& designFile, const std::string& loadFile,
                      const std::string& configPath, FileSystem& files = realFileSystem());

}  // namespace vdx
