#pragma once
// The preferred values of IEC 60063: E6, E12 and E24 with two digits (their historic values such as
// 2.7, 3.3, 4.7 and 8.2 do not follow the rounded geometric rule) and E48, E96 and E192 with three
// (E192 has 9.20 where the rule gives 9.19). The tables are written out as published, never computed.
//
// A standard value is a mantissa of one decade times a power of ten, in whatever unit the caller
// works: 33 pF, 3300 pF and 0.33 pF all belong to E12. A value returned is the double nearest to its
// exact decimal, with no arithmetic error carried: 33 is 33.0, 3300 is 3300.0, 0.33 the literal 0.33.
//
// A value within a relative 1e-9 of a standard value counts as that value, so the rounding of earlier
// arithmetic (3.3 * 1000 = 3299.9999999999995) neither makes a step that moves nothing nor skips one.
// A series number that is not one of the six (0 included), a value that is not a positive normal
// double, or a result beyond the normal double range gives no value. Pure functions.
#include <optional>
#include <span>

namespace vdx {

// 0 (standard values off) or one of the series 6, 12, 24, 48, 96, 192.
bool isESeriesNumber(double n);

// The mantissas of one decade, ascending, as three-digit numbers (E12: 100, 120, 150 ... 820); empty
// for anything but one of the six series.
std::span<const int> eSeriesMantissas(int series);

// The standard value nearest to value on a logarithmic scale: between two neighbours a < value < b
// the boundary is their geometric mean √(ab); a value exactly on it goes to b.
std::optional<double> nearestStandardValue(double value, int series);

// One step up or down: the smallest standard value above value and the largest below it, across
// decades (E12: 8.2 -> 10, 1.0 -> 0.82; from 30, 33 up and 27 down).
std::optional<double> nextStandardValue(double value, int series);
std::optional<double> previousStandardValue(double value, int series);

}  // namespace vdx
