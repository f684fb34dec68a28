#pragma once
// `veldranox --match`: every matching network from a saved design's output to a target, as CSV on
// standard output, and with --match-out each one as a design file.
#include <optional>
#include <span>
#include <string>

#include "platform/status.h"
#include "rf/conversions.h"
#include "view/match_band.h"

namespace vdx {

struct MatchCommandRequest {
    std::string designPath;
    std::string loadPath;             // empty: the design's own start
    std::optional<Impedance> target;  // ohm; none: the chart centre
    std::optional<double> loadedQ;    // none: minimumLoadedQ
    std::string outPrefix;            // empty: no design files
};

// The request of a match run's arguments (all after the program name, "--match" among them), or the
// reason they are not sound, naming the option.
Result<MatchCommandRequest> parseMatchArguments(std::span<const std::string> args);

// The header, then one row per entry: topology, three element slots (name, value, unit; empty past the
// solution's last element), the return loss at f0 in dB ("inf" for a perfect match) and the SWR < 2
// run in MHz (both empty when there is none). Numbers are the shortest texts that read back exactly.
std::string matchCsvText(std::span<const MatchEntry> entries);

// Reads the configuration at configPath, the design (and the load), lists the solutions and writes the
// design files; the CSV text, or one line naming the file or option and the reason (no file written).
Result<std::string> runMatch(const MatchCommandRequest& request, const std::string& configPath);

}  // namespace vdx
