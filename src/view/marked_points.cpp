#include "view/marked_points.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "layout/constants.h"
#include "view/arc_store.h"
#include "view/chart_mapping.h"
#include "view/raster_primitives.h"

namespace vdx {

bool insideChartViewport(int xPx, int yPx) {
    return xPx >= 0 && yPx >= 0 && xPx <= kChartRight - kChartLeft && yPx <= kChartBottom - kChartTop;
}

int chartColourAt(const Raster& screen, int xPx, int yPx) {
    if (!insideChartViewport(xPx, yPx)) return -1;
    return screen.at(xPx + kChartLeft, yPx + kChartTop);
}

bool unmarkedUnderTrajectory(const Raster& screen, const EngineCache& engine, double pointsPerArc,
                             int elementCount, int xPx, int yPx) {
    const int c = chartColourAt(screen, xPx, yPx);
    if (c < 0) return true;
    const int points = wholePointsPerArc(pointsPerArc);
    int hits = 0;
    for (int i = 1; i <= elementCount && i <= kMaxElements; ++i) {
        const auto& store = engine.arcPointStore[static_cast<std::size_t>(i)];
        for (int k = 1; k <= points; ++k) {
            const double storedX = store[static_cast<std::size_t>(2 * k)];
            const double storedY = store[static_cast<std::size_t>(2 * k + 1)];
            // A point that rounds to the pixel lies within half a pixel of it: most are rejected
            // before any rounding.
            if (!(std::fabs(storedX - xPx) <= 0.5 && std::fabs(storedY - yPx) <= 0.5)) continue;
            int x = 0, y = 0;
            if (chartPixel(ChartPoint{storedX, storedY}, x, y) && x == xPx && y == yPx) ++hits;
        }
    }
    const int beneath = hits % 2 == 1 ? c ^ 15 : c;
    return (beneath & 8) == 0;
}

bool appendMarkedPoint(Marks& marks, Platform& platform, int xPx, int yPx) {
    if (marks.markedCount < 0 || marks.markedCount >= kMarkedPointPlaces) return false;
    marks.markedPoints[static_cast<std::size_t>(marks.markedCount)] = {static_cast<std::int16_t>(xPx),
                                                                       static_cast<std::int16_t>(yPx)};
    ++marks.markedCount;
    if (marks.markedCount == 4000 || marks.markedCount == 4500 || marks.markedCount == 4999) platform.beep();
    return true;
}

void flipMarkParity(Marks& marks, int xPx, int yPx) {
    if (!insideChartViewport(xPx, yPx)) return;
    const auto bit = static_cast<std::size_t>((yPx + kChartTop) * kScreenWidth + xPx + kChartLeft);
    marks.markParity[bit / 64] ^= std::uint64_t{1} << (bit % 64);
}

void xorMarkDot(Raster& screen, const Image& markDot, Marks& marks, double x, double y) {
    int xPx = 0, yPx = 0;
    if (!chartPixel(ChartPoint{x, y}, xPx, yPx)) return;
    xorSpriteAtPixel(screen, markDot, xPx, yPx);
    flipMarkParity(marks, xPx, yPx);
}

void redrawMarks(Raster& screen, const Marks& marks) {
    const auto& parity = marks.markParity;
    for (std::size_t word = 0; word < parity.size(); ++word) {
        for (std::uint64_t bits = parity[word]; bits != 0; bits &= bits - 1) {
            const auto bit = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            const int x = static_cast<int>(bit % kScreenWidth), y = static_cast<int>(bit / kScreenWidth);
            toggleMarkBits(screen, x - kChartLeft, y - kChartTop);
        }
    }
}

void clearMarkParity(Marks& marks) {
    marks.markParity.fill(0);
}

void toggleCursorPixel(Raster& screen, const PanelState& panel) {
    int x = 0, y = 0;
    if (chartPixel(ChartPoint{panel.cursorX, panel.cursorY}, x, y)) invertChartPixel(screen, x, y);
}

}  // namespace vdx
