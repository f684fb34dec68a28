/*
 * Moves L and C values onto a standard series, one element at a time or a whole ladder in place.
 * Snapping and stepping both pass through the same eligibility test, so an unsuitable element or
 * series leaves values alone.
 */
#include "rf/standard_values.h"

#include <cmath>

#include "rf/e_series.h"

namespace vdx {

bool takesStandardValue(const Element& e, int series) {
    if (series == 0 || !isESeriesNumber(series)) return false;
    if (e.kind != kKindInductor && e.kind != kKindCapacitor) return false;
    return std::isfinite(e.value) && e.value > 0;
}

Element snapToStandard(const Element& e, int series) {
    Element snapped = e;
    if (!takesStandardValue(e, series)) return snapped;
    // When the lookup finds nothing the old value stays, and snapAllToStandard then counts no
    // change.
    if (const std::optional<double> v = nearestStandardValue(e.value, series)) snapped.value = *v;
    return snapped;
}

std::optional<double> steppedStandardValue(const Element& e, int series, int direction) {
    // Direction 0 is no step; otherwise only its sign matters.
    if (direction == 0 || !takesStandardValue(e, series)) return std::nullopt;
    return direction > 0 ? nextStandardValue(e.value, series) : previousStandardValue(e.value, series);
}

int snapAllToStandard(std::span<Element> elements, int series) {
    int changed = 0;
    for (Element& e : elements) {
        const Element snapped = snapToStandard(e, series);
        // Bit for bit: a value already standard is no change.
        if (snapped.value != e.value) ++changed;
        e = snapped;
    }
    return changed;
}

}  // namespace vdx
