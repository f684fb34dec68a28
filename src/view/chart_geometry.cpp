#include "view/chart_geometry.h"

#include <cmath>

namespace vdx {

QArcTable buildQArcTable() {
    struct Arc {
        double radiusPx, centreRow;
    };
    static constexpr std::array<Arc, 4> kArcs = {{{522, 513}, {330, 343}, {260, 257}, {237, 205}}};
    QArcTable table{};
    for (int x = 2; x <= 234; ++x) {
        const double dx = x - 235;
        for (std::size_t q = 0; q < kArcs.size(); ++q) {
            const double row =
                kArcs[q].centreRow - 0.729 * std::sqrt(kArcs[q].radiusPx * kArcs[q].radiusPx - dx * dx);
            table[static_cast<std::size_t>(x)][q] = static_cast<std::int16_t>(std::lround(row));
        }
    }
    return table;
}

}  // namespace vdx
