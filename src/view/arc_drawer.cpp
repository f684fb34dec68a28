#include "view/arc_drawer.h"

namespace vdx {
void toggleStoredPoint(Raster& screen, const ArcStoreRow& store, int k) {
    int xPx = 0, yPx = 0;
    const ChartPoint at{store[static_cast<std::size_t>(2 * k)], store[static_cast<std::size_t>(2 * k + 1)]};
    if (chartPixel(at, xPx, yPx)) invertChartPixel(screen, xPx, yPx);
}

void eraseArc(Raster& screen, const ArcStoreRow& store, int drawn) {
    for (int k = 1; k <= drawn; ++k) toggleStoredPoint(screen, store, k);
}

}  // namespace vdx
