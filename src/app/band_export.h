#pragma once
// `veldranox --export`: the command line of a band export. The export itself is output/band_export.
#include <span>
#include <string>

#include "output/band_export.h"
#include "platform/status.h"

namespace vdx {

// The request of an export run's arguments (all after the program name, "--export OUT" among them), or
// the reason they are not sound, naming the option.
Result<ExportRequest> parseExportArguments(std::span<const std::string> args);

}  // namespace vdx
