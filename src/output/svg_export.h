#pragma once
// The chart as an SVG 1.1 picture: the vector description of the chart drawn at the screen's
// proportions in the screen's colours, the grids as elliptical arcs, the arcs of the ladder as
// polylines through their points, and the panel's rows beside the chart. Pure: text in, text out.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/raster.h"
#include "view/chart_scene.h"

namespace vdx {

// The picture is the whole 640 x 350 screen shown at 4:3, as the window shows it: 640 x 480 user
// units, a screen pixel 1 unit wide and 480/350 units tall, so that circles of the picture are round.
inline constexpr double kSvgWidth = 640, kSvgHeight = 480;
inline constexpr double kSvgRowHeight = kSvgHeight / kScreenHeight;

enum class SvgBackground { white, black };

struct SvgChartOptions {
    std::array<bool, kChartLayers> layers{true, false, false, false};  // the grid layers shown
    SvgBackground background = SvgBackground::white;
    // 0xRRGGBB of each colour index as the screen shows it. A colour that is the background's own is
    // drawn in the opposite (white on white as black), so that inverted pixels stay visible.
    std::array<std::uint32_t, 16> palette{};
    // Panel rows 1, 2, ... as the screen shows them (UTF-8), written from the panel's column.
    std::vector<std::string> panelRows;
    std::string title;  // any bytes; what is no UTF-8 becomes U+FFFD
};

// The SVG document. Items with a number that is not finite, or that lies far beyond any picture,
// are left out; everything is clipped to the chart viewport as on the screen.
std::string chartSvgText(const ChartScene& scene, const SvgChartOptions& options);

// Text as XML character data and attribute values may hold it: & < > " ' as entities, bytes that are
// no UTF-8 and characters XML 1.0 does not allow (control characters other than tab and line ends,
// U+FFFE, U+FFFF) as U+FFFD.
std::string xmlEscaped(std::string_view text);

}  // namespace vdx
