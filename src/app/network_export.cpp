#include "app/network_export.h"

#include <algorithm>
#include <string_view>

#include "app/band_export.h"
#include "output/network_export.h"

namespace vdx {

Result<ExportRequest> parseTwoPortArguments(std::span<const std::string> args) {
    static constexpr std::string_view kExtensions[] = {".s2p"};
    return parseBandArguments(args, BandCommand{"--export-s2p", kExtensions, false});
}

Result<ExportRequest> parseSpiceArguments(std::span<const std::string> args) {
    static constexpr std::string_view kExtensions[] = {".cir"};
    return parseBandArguments(args, BandCommand{"--export-spice", kExtensions, false});
}

Status runNetworkExport(std::span<const std::string> args, const std::string& configPath) {
    if (std::find(args.begin(), args.end(), "--export-s2p") != args.end()) {
        const Result<ExportRequest> request = parseTwoPortArguments(args);
        return request ? exportTwoPort(*request, configPath) : request.status();
    }
    const Result<ExportRequest> request = parseSpiceArguments(args);
    return request ? exportSpiceNetlist(*request, configPath) : request.status();
}

}  // namespace vdx
