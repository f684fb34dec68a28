#include "support/erase_network.h"

#include "rf/conversions.h"
#include "view/arc_store.h"
#include "view/chart_mapping.h"
#include "view/engine.h"
#include "view/raster_primitives.h"

namespace vdx::test {

void eraseNetworkDrawing(Program& p, const MarkList& earlierMarks) {
    auto& s = p.state;
    if (s.engine.gammaTable[1][2] == 1) toggleEndMarker(p);
    for (int i = 1; i <= s.design.elementCount; ++i) {
        const auto& row = s.engine.arcPointStore[static_cast<std::size_t>(i)];
        for (int k = 1; k <= wholePointsPerArc(s.engine.drawnPointsPerArc); ++k) {
            int x = 0, y = 0;
            if (chartPixel(ChartPoint{row[static_cast<std::size_t>(2 * k)],
                                      row[static_cast<std::size_t>(2 * k + 1)]},
                           x, y))
                invertChartPixel(p.screen, x, y);
        }
    }
    if (s.engine.gammaTable[0][2] == 1)
        xorSprite(p.screen, s.pictures.startMarkerBox, s.engine.arcPointStore[0][0] - 1,
                  s.engine.arcPointStore[0][1] - 1);
    for (int k = 0; k < s.marks.markedCount && k < kMarkedPointPlaces; ++k)
        toggleMarkBits(p.screen, s.marks.markedPoints[static_cast<std::size_t>(k)][0],
                       s.marks.markedPoints[static_cast<std::size_t>(k)][1]);
    for (const auto& mark : earlierMarks) toggleMarkBits(p.screen, mark[0], mark[1]);
}

bool sameChart(const Raster& a, const Raster& b) {
    for (int y = 1; y <= 348; ++y)
        for (int x = 1; x <= 470; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

}  // namespace vdx::test
