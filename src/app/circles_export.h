#pragma once
// `veldranox --circles`: the amplifier circles of one block of a saved design, as CSV on standard
// output (output/circles_csv), without a window.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/status.h"

namespace vdx {

struct CirclesRequest {
    std::string designPath;
    int element = 0;
    std::optional<double> atMhz;                 // the design's f0 without it
    std::optional<std::vector<double>> gainsDb;  // the defaults without it
    std::optional<std::vector<double>> noiseFiguresDb;
};

// The request of the arguments (all after the program name, "--circles" among them), or the reason
// they are not sound, naming the option.
Result<CirclesRequest> parseCirclesArguments(std::span<const std::string> args);

// The CSV of the request's block, or one line naming what is wrong: the design, an element that is
// no block, a block that cannot be read or has no data at the frequency.
Result<std::string> runCircles(const CirclesRequest& request, const std::string& configPath,
                               FileSystem& files = realFileSystem());

}  // namespace vdx
