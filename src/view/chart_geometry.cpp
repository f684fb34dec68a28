#include "view/chart_geometry.h"

#include <cmath>

namespace vdx {

QArcTable buildQArcTable() {
    QArcTable table{};
    for (int x = kQArcFirstColumn; x <= kQArcLastColumn; ++x) {
        const double dx = x - kQArcCentreColumn;
        for (std::size_t q = 0; q < kQArcs.size(); ++q) {
            const double row = kQArcs[q].centreRow -
                               kQArcSquash * std::sqrt(kQArcs[q].radiusPx * kQArcs[q].radiusPx - dx * dx);
            table[static_cast<std::size_t>(x)][q] = static_cast<std::int16_t>(std::lround(row));
        }
    }
    return table;
}

}  // namespace vdx
