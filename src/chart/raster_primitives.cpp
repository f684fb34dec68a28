#include "chart/raster_primitives.h"

#include "core/constants.h"
#include "rf/conversions.h"

namespace vdx {

void toggleGridList(Raster& screen, const std::int16_t* words, int lastWord, int plane) {
    int row = 0;
    for (int i = 0; i <= lastWord; ++i) {
        const int w = words[i];
        if (w >= 1000) {
            row = w - 999;
        } else if (w >= 0) {
            screen.toggleBit(w, row, plane);
        }
    }
}

void toggleQPoint4(Raster& screen, int screenX, int chartY) {
    screen.toggleBit(screenX, chartY + 1, 3);
    screen.toggleBit(screenX, 347 - chartY, 3);
    screen.toggleBit(469 - screenX, chartY + 1, 3);
    screen.toggleBit(469 - screenX, 347 - chartY, 3);
}

namespace {

// Trajectories and marks may lie outside the chart (|Γ| up to 10); they must not touch the frame
// or the panel text, so only chart pixels are toggled.
bool insideChart(int x, int y) {
    return x >= 0 && x <= kChartRight - kChartLeft && y >= 0 && y <= kChartBottom - kChartTop;
}

}  // namespace

void invertChartPixel(Raster& screen, int x, int y) {
    if (!insideChart(x, y)) return;
    screen.xorPixel(x + 1, y + 1, 15);
}

void toggleMarkBits(Raster& screen, int x, int y) {
    if (!insideChart(x, y)) return;
    screen.xorPixel(x + 1, y + 1, 10);
}

void xorSprite(Program& p, const Image& sprite, double x, double y) {
    int xPx = 0, yPx = 0;
    if (chartPixel(ChartPoint{x, y}, xPx, yPx)) p.screen.put(xPx, yPx, sprite, PutMode::exclusiveOr);
}

}  // namespace vdx
