#pragma once
// An element's arc on the chart. The arc store keeps the chart position of every point drawn, so a new
// arc is drawn over the old one by difference and an arc can be taken off again. XOR only: nothing is
// read from the chart.
#include <array>
#include <span>

#include "design/network_size.h"
#include "rf/conversions.h"
#include "view/chart_mapping.h"
#include "view/raster_primitives.h"

namespace vdx {

// One row of the arc store: x and y of point k at 2k and 2k + 1.
using ArcStoreRow = std::array<double, kArcStoreNumbers>;

// Draws the arc of points (point k = 1..n at points[k - 1], n at most kMaxPointsPerArc) where the row
// holds `drawn` points on the chart now: each old point is erased and its new one drawn, except that
// an old and a new point on the same pixel are left as they are (the same pixels, less work); old
// points beyond the new ones are erased, and the row then holds the new positions. Returns the chart
// position of the last point. Inline: it runs for every arc of every computation.
inline ChartPoint redrawArc(Raster& screen, ArcStoreRow& store, int drawn, std::span<const Gamma> points);

// Takes the first `drawn` points of the row off the chart.
void eraseArc(Raster& screen, const ArcStoreRow& store, int drawn);
// Toggles point k of the row.
void toggleStoredPoint(Raster& screen, const ArcStoreRow& store, int k);

inline ChartPoint redrawArc(Raster& screen, ArcStoreRow& store, int drawn, std::span<const Gamma> points) {
    ChartPoint at;
    const int n = static_cast<int>(points.size());
    for (int k = 1; k <= n; ++k) {
        at = chartFromGamma(points[static_cast<std::size_t>(k - 1)]);
        double& storedX = store[static_cast<std::size_t>(2 * k)];
        double& storedY = store[static_cast<std::size_t>(2 * k + 1)];
        // Each point rounded once: the old one is erased and the new one drawn unless both fall on
        // the same pixel.
        int oldX = 0, oldY = 0, newX = 0, newY = 0;
        const bool oldDrawn = k <= drawn && chartPixel(ChartPoint{storedX, storedY}, oldX, oldY);
        const bool newDrawn = chartPixel(at, newX, newY);
        if (!(oldDrawn && newDrawn && oldX == newX && oldY == newY)) {
            if (oldDrawn) invertChartPixel(screen, oldX, oldY);
            if (newDrawn) invertChartPixel(screen, newX, newY);
        }
        storedX = at.x;
        storedY = at.y;
    }
    for (int k = n + 1; k <= drawn; ++k) toggleStoredPoint(screen, store, k);
    return at;
}

}  // namespace vdx
