#include "screen/chart_mapping.h"

namespace vdx {

Gamma gammaFromChart(ChartPoint p) {
    return {(p.x - kChartCentreX) / kPixelsPerUnitX, (kChartCentreY - p.y) / kPixelsPerUnitY};
}

ChartPoint chartFromGamma(Gamma g) {
    return {kPixelsPerUnitX * g.re + kChartCentreX, kChartCentreY - kPixelsPerUnitY * g.im};
}

}  // namespace vdx
