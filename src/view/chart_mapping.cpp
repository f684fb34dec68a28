#include "view/chart_mapping.h"

namespace vdx {

Gamma gammaFromChart(ChartPoint p) {
    return {(p.x - kChartCentreX) / kPixelsPerUnitX, (kChartCentreY - p.y) / kPixelsPerUnitY};
}

}  // namespace vdx
