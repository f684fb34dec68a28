#pragma once
// Frequency markers: at up to five frequencies, the point every element's output takes there, as a
// small dot with the marker's number beside it, drawn by exclusive or so that drawing them again
// takes them off to the pixel. The frequencies follow the band requirement (f1, f0, f2) unless typed (kept in
// the design's extension block as markers.f). Pure.
#include <optional>
#include <string>
#include <vector>

#include "design/band_requirement.h"
#include "design/program_state.h"

namespace vdx {

inline constexpr std::size_t kMaxMarkers = 5;

// The typed frequencies the block holds (markers.f: up to five positive numbers joined by ","), in
// their order; empty when there are none or the value is not such a list.
std::vector<double> typedMarkerFrequencies(const Extensions& block);
// Writes the list, or takes the key out for an empty one. At most kMaxMarkers are kept.
void setTypedMarkerFrequencies(Extensions& block, const std::vector<double>& freqsMhz);

// The typed frequencies, else the requirement's f1, f0 and f2 (f0 only where it lies within the band), else
// f0.
std::vector<double> markerFrequencies(const Extensions& block, double f0Mhz);

struct MarkerPoint {
    int marker = 0;  // 1-based, in the order of the frequencies
    int node = 0;    // 1..elementCount: element node's output
    Gamma gamma;
};
// The outputs of elements 1..elementCount at each frequency, from the start there.
std::vector<MarkerPoint> markerPoints(const Design& design, const Settings& settings, Gamma storedStart,
                                      const std::vector<double>& freqsMhz);

struct PixelAt {
    int x = 0, y = 0;  // chart viewport
    bool operator<(const PixelAt& o) const { return y != o.y ? y < o.y : x < o.x; }
    bool operator==(const PixelAt&) const = default;
};
// The pixels the markers light: a 3 x 3 dot on each point and the marker's digit (3 x 5) to its upper
// right, each pixel once however many marks cover it, all within the chart viewport. Points that have
// no pixel (beyond the chart's range) are left out.
std::vector<PixelAt> markerPixels(const std::vector<MarkerPoint>& points);

}  // namespace vdx
