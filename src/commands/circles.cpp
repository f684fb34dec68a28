#include "commands/circles.h"

#include <algorithm>
#include <cmath>

#include "rf/conversions.h"
#include "view/chart_mapping.h"
#include "view/construction_circle.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

void putDot(Program& p, Gamma g) {
    const ChartPoint at = chartFromGamma(g);
    xorSprite(p.screen, p.state.pictures.dotColour2, at.x, at.y);
}

}  // namespace

void redrawLastCircle(Program& p) {
    const auto& c = p.state.marks.circle;
    for (int k = 1; k <= c.pointCount; ++k) putDot(p, circleDot(c, k));
}

void circlePoint(Program& p) {
    auto& s = p.state;
    auto& c = s.marks.circle;
    if (s.marks.circleState == 0) {
        s.marks.circleState = 1;
        c.centre = s.panel.readout.gamma;
        putDot(p, c.centre);
        return;
    }
    s.marks.circleState = 0;
    const Gamma point = s.panel.readout.gamma;
    if (point.re == c.centre.re && point.im == c.centre.im) {
        putDot(p, c.centre);  // removes the centre dot; the last circle's record stays
        return;
    }
    c.radius = std::hypot(c.centre.re - point.re, c.centre.im - point.im);
    const double count = std::floor(900 * c.radius);
    // A point far outside the chart cannot ask for millions of dots.
    c.pointCount = std::isfinite(count) ? static_cast<int>(std::min(count, 90000.0)) : 0;
    redrawLastCircle(p);
}

}  // namespace vdx
