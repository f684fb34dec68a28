#pragma once
// The two-term complex-number calculator ("$"): the arithmetic as pure functions, and the modal
// command that draws it over the chart.
#include <array>

#include "program/program.h"

namespace vdx {

struct ComplexValue {
    double re = 0, im = 0;
};

enum class CalculatorFault {
    none,
    undefined,  // division by a zero term, LN of zero: no result exists
    overflow,   // a number too large for a double anywhere on the way
};

struct CalculatorOutcome {
    ComplexValue value;  // meaningful only without a fault; always finite then
    CalculatorFault fault = CalculatorFault::none;
};

// Angles in degrees and radians turn into one another with the program's pi only, both ways: an angle
// is measured from the nearer half of the real axis, within a quarter turn either way, and the half turn
// to the other half is an exact 180 degrees. So m at g degrees shows g again, the axes are exact, and
// the angle shown is continuous across the real axis. (Across the imaginary axis, where the two halves
// meet, it steps by 180 (1 - pi / 3.1415927) = 2.7e-6 degrees: a pi that is not the true one must leave
// a step somewhere.)

// Polar fields (magnitude, angle in degrees) to rectangular: exact on the axes.
ComplexValue rectangularFromPolar(double magnitude, double angleDeg);
// A term's two fields read as rectangular (re, im) or, when polar is 1, as magnitude and degrees.
ComplexValue termValue(const std::array<double, 2>& fields, int polar);

// sqrt(re^2 + im^2), scaled where the squares leave the double range; infinite only when the
// magnitude itself exceeds it.
double magnitudeOf(ComplexValue z);
// The angle in degrees in [0, 360): atan(im / re) in degrees, plus 180 left of the imaginary axis or
// 360 below the real axis right of it; exact on the axes; 0 for zero.
double angleDegreesOf(ComplexValue z);
// The same angle in radians in [0, 2 pi) with the program's pi; 0 for zero.
double angleRadiansOf(ComplexValue z);

CalculatorOutcome addTerms(ComplexValue first, ComplexValue second);
CalculatorOutcome subtractTerms(ComplexValue first, ComplexValue second);
CalculatorOutcome multiplyTerms(ComplexValue first, ComplexValue second);
CalculatorOutcome divideTerms(ComplexValue first, ComplexValue second);
CalculatorOutcome expOf(ComplexValue z);
CalculatorOutcome lnOf(ComplexValue z);
// operation: '+', '-', '*', '/', 'E' or 'L' (the last two use only the first term); any other
// character has no result (undefined), nor has division by zero or LN of zero. Division and LN are
// scaled, so a result that a double can hold is never lost on the way; a result whose parts or
// magnitude are not finite, or a term that is not finite, is an overflow.
CalculatorOutcome applyOperation(char operation, ComplexValue first, ComplexValue second);

// "$": runs the calculator until "$" is pressed again. Only its own keys act meanwhile; the chart
// area it covers is restored and the input field's right limit is set back to 79 on the way out.
void calculatorCommand(Program& p);

}  // namespace vdx
