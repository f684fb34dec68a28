/*
 * Turns a design's marker frequencies into the chart pixels to toggle. The frequencies come from
 * the typed list in the extension block, or else from the band requirement and f0; the ladder is
 * then walked once per frequency, and the resulting nodes become dots with digits beside them.
 * Nothing is kept between calls, so the same design, settings, start and frequencies give the same
 * pixels, which taking the markers off by exclusive or relies on.
 */
#include "view/frequency_markers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "design/start_values.h"
#include "rf/ladder.h"
#include "text/exact_number.h"
#include "view/chart_mapping.h"
#include "view/marked_points.h"

namespace vdx {
namespace {

constexpr const char* kTypedKey = "markers.f";

// The digits 1..5, three pixels wide and five high, a row a byte (bit 2 the leftmost pixel).
constexpr std::array<std::array<std::uint8_t, 5>, kMaxMarkers> kDigits = {{
    {2, 6, 2, 2, 7},
    {6, 1, 2, 4, 7},
    {6, 1, 2, 1, 6},
    {5, 5, 7, 1, 1},
    {7, 4, 6, 1, 6},
}};

}  // namespace

std::vector<double> typedMarkerFrequencies(const Extensions& block) {
    const std::string* text = block.find(kTypedKey);
    if (!text || text->empty()) return {};
    std::vector<double> freqs;
    std::size_t at = 0;
    // A comma in last place leaves at equal to the size, so the empty piece after it is still
    // parsed instead of being passed over.
    while (at <= text->size()) {
        const std::size_t comma = std::min(text->find(',', at), text->size());
        const std::optional<double> f = exactNumberOf(text->substr(at, comma - at));
        // One bad entry or a sixth one rejects the whole list, not just itself. The negated
        // comparison also catches a NaN.
        if (!f || !(*f > 0) || freqs.size() == kMaxMarkers) return {};
        freqs.push_back(*f);
        at = comma + 1;
    }
    return freqs;
}

void setTypedMarkerFrequencies(Extensions& block, const std::vector<double>& freqsMhz) {
    std::string text;
    for (std::size_t i = 0; i < std::min(freqsMhz.size(), kMaxMarkers); ++i) {
        // Skipped because a single such entry would make the reader reject the whole list. It
        // still uses up one of the first kMaxMarkers places.
        if (!(freqsMhz[i] > 0) || !std::isfinite(freqsMhz[i])) continue;
        if (!text.empty()) text += ",";
        text += shortestText(freqsMhz[i]);
    }
    if (text.empty())
        block.erase(kTypedKey);
    else
        block.set(kTypedKey, text);
}

std::vector<double> markerFrequencies(const Extensions& block, double f0Mhz) {
    std::vector<double> typed = typedMarkerFrequencies(block);
    if (!typed.empty()) return typed;
    const std::optional<BandRequirement> requirement = bandRequirementOf(block);
    if (!requirement) return {f0Mhz};
    // Strictly inside: with a band of 430 to 440, f0 = 435 gives three markers, but f0 = 430 gives
    // two, since it would repeat the edge.
    if (f0Mhz > requirement->f1Mhz && f0Mhz < requirement->f2Mhz)
        return {requirement->f1Mhz, f0Mhz, requirement->f2Mhz};
    return {requirement->f1Mhz, requirement->f2Mhz};
}

std::vector<MarkerPoint> markerPoints(const Design& design, const Settings& settings, Gamma storedStart,
                                      const std::vector<double>& freqsMhz) {
    const int count = std::clamp(design.elementCount, 0, kMaxElements);
    const std::span<const Element> elements =
        std::span<const Element>(design.elementTable).subspan(1, static_cast<std::size_t>(count));
    std::vector<MarkerPoint> points;
    std::vector<Gamma> nodes(elements.size() + 1);
    for (std::size_t k = 0; k < std::min(freqsMhz.size(), kMaxMarkers); ++k) {
        const ElementContext context{settings.referenceImpedance, freqsMhz[k], settings.lightSpeed};
        // The start is worked out afresh for each frequency, and nodes is reused because its
        // values are copied into points before the next walk.
        ladderNodes(elements, startGammaAt(design, settings, storedStart, freqsMhz[k]), context, nodes);
        for (int i = 1; i <= count; ++i)
            points.push_back({static_cast<int>(k) + 1, i, nodes[static_cast<std::size_t>(i)]});
    }
    return points;
}

std::vector<PixelAt> markerPixels(const std::vector<MarkerPoint>& points) {
    // Sorted and made unique at the end: the engine puts them on at every redraw.
    std::vector<PixelAt> lit;
    // At most 9 dot pixels and 15 digit pixels per point.
    lit.reserve(points.size() * 24);
    const auto light = [&lit](int x, int y) {
        if (insideChartViewport(x, y)) lit.push_back({x, y});
    };
    for (const MarkerPoint& m : points) {
        int x = 0, y = 0;
        if (!chartPixel(chartFromGamma(m.gamma), x, y)) continue;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) light(x + dx, y + dy);
        const auto& digit = kDigits[static_cast<std::size_t>(std::clamp(m.marker, 1, 5) - 1)];
        // The digit covers x + 3 to x + 5 and y - 7 to y - 3, which leaves one column and one row
        // free beside the dot.
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                if (digit[static_cast<std::size_t>(row)] & (4 >> column)) light(x + 3 + column, y - 7 + row);
    }
    std::sort(lit.begin(), lit.end());
    // A pixel listed twice would be toggled twice and vanish; unique drops only neighbouring
    // equals, hence the sort first.
    lit.erase(std::unique(lit.begin(), lit.end()), lit.end());
    return lit;
}

}  // namespace vdx
