#include "view/marker_layer.h"

#include <algorithm>
#include <vector>

#include "design/start_values.h"
#include "view/frequency_markers.h"

namespace vdx {
namespace {

void toggle(Program& p, const std::vector<std::array<int, 2>>& pixels) {
    for (const auto& [x, y] : pixels) p.screen.xorDot(x, y, kMarkerBits);
}

}  // namespace

void takeMarkersOff(Program& p) {
    auto& layer = p.state.markers;
    toggle(p, layer.pixels);
    layer.pixels.clear();
}

void putMarkersOn(Program& p) {
    auto& s = p.state;
    takeMarkersOff(p);
    if (!s.markers.shown || s.design.elementCount < 1 || !nodeDrawn(s.engine, 0)) return;
    const std::vector<double> freqs = markerFrequencies(s.design.extensions, s.settings.workingFrequency);
    std::vector<MarkerPoint> points = markerPoints(s.design, s.settings, storedStartGamma(s.engine), freqs);
    // Only on the arcs the chart shows.
    std::erase_if(points, [&s](const MarkerPoint& m) { return !nodeDrawn(s.engine, m.node); });
    for (const PixelAt& at : markerPixels(points)) s.markers.pixels.push_back({at.x, at.y});
    toggle(p, s.markers.pixels);
}

}  // namespace vdx
