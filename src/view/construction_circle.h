#pragma once
// Where the dots of a construction circle lie: "t" draws them there and the chart description names
// them.
#include <cmath>

#include "design/program_state.h"
#include "rf/numbers.h"

namespace vdx {

// Dot k (1..pointCount) of the circle, at angle 2kπ / pointCount about the centre.
inline Gamma circleDot(const CircleRecord& c, int k) {
    const double theta = 2 * k * kPi / c.pointCount;
    return {c.centre.re + c.radius * std::cos(theta), c.centre.im + c.radius * std::sin(theta)};
}

}  // namespace vdx
