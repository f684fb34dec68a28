#pragma once
// `veldranox --export-svg`: the chart of a saved design as the program shows it after opening the
// design, written as an SVG picture.
#include <array>
#include <span>
#include <string>

#include "output/svg_export.h"
#include "platform/status.h"

namespace vdx {

struct ChartExportRequest {
    std::string outPath;
    std::string designPath;
    SvgBackground background = SvgBackground::white;
    // The grid layers drawn; by default only Z, as after opening a design.
    std::array<bool, kChartLayers> layers{true, false, false, false};
};

// The request of the arguments (all after the program name, "--export-svg OUT" among them), or the
// reason they are not sound, naming the option.
Result<ChartExportRequest> parseChartExportArguments(std::span<const std::string> args);

// Reads the configuration at configPath and the design as `--export` does, shows the design on a
// screen of its own without a window (the engine computes and stores its arcs as the program does on
// opening it) and writes the chart, the palette of that screen and its panel rows 1 to 11 to OUT
// through a temporary file. A failure is one line naming the file or option; OUT is then not written.
Status exportChart(const ChartExportRequest& request, const std::string& configPath);

}  // namespace vdx
