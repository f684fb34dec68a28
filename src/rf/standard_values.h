#pragma once
// Standard values applied to the ladder's parts: only L and C take them (a resistor-like Z, a line or
// a transformer is not bought from a value series). The series numbers and the tables are those of
// rf/e_series; 0 is off. Pure functions, for the tuning keys, the editor, autotune, MonteCarlo, the
// "snap all" command, Match and every optimiser that must stay on buyable values.
#include <optional>
#include <span>

#include "rf/element.h"

namespace vdx {

// Whether standard values apply to e under series: an L or C with a positive finite value, and series
// one of 6, 12, 24, 48, 96, 192.
bool takesStandardValue(const Element& e, int series);

// e with its value moved to the nearest standard value of series; e unchanged when
// takesStandardValue is false. Nothing but the value changes.
Element snapToStandard(const Element& e, int series);

// The next standard value above (direction > 0) or below (direction < 0) e's value; nothing when
// takesStandardValue is false or the step leaves the range of doubles.
std::optional<double> steppedStandardValue(const Element& e, int series, int direction);

// Every element of elements snapped; how many values changed.
int snapAllToStandard(std::span<Element> elements, int series);

}  // namespace vdx
