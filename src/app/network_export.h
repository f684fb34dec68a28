#pragma once
// `veldranox --export-s2p` and `veldranox --export-spice`: the arguments of the network's two exports,
// read as `--export` reads its own (output/network_export writes the files).
#include <span>
#include <string>

#include "output/band_export.h"
#include "platform/status.h"

namespace vdx {

// The request of the arguments (all after the program name, "--export-s2p OUT" among them).
Result<ExportRequest> parseTwoPortArguments(std::span<const std::string> args);
// The request of the arguments, "--export-spice OUT" among them.
Result<ExportRequest> parseSpiceArguments(std::span<const std::string> args);

// Runs the export whose option is among args (--export-s2p or --export-spice), reading vdx.cfg at
// configPath; the parsing failure or the export's.
Status runNetworkExport(std::span<const std::string> args, const std::string& configPath);

}  // namespace vdx
