#pragma once
// Inductors and capacitors with a finite unloaded Q, constant over frequency: the part's reactance X
// in series with the resistance R = |X| / Q that burns its loss, so X / R = Q at every frequency. An
// inductor of L µH at f MHz is X = 2π·f·L ohm, R = ωL/Q; a capacitor of C pF is X = -1 / (2π·f·C·1e-6)
// ohm, R = 1/(ωCQ). π is the program's (rf/numbers.h), so a part with Q = 0 is exactly the ideal
// element of rf/elements.
//
// Q = 0 is an ideal part. So is any Q that is not a positive number (a negative or NaN Q from a file:
// the editor refuses them), and an infinite Q gives R = 0. R takes |X|, so a negative value (MonteCarlo
// may make one) still loses power rather than supplying it. C = 0 or f = 0 make the capacitor an open
// part, X = -infinity (and R = +infinity when Q is finite), as the ideal formula has it. Pure functions.
#include "rf/conversions.h"

namespace vdx {

// The series resistance in ohm that an unloaded Q adds to a reactance of X ohm.
double lossResistance(double reactanceOhm, double unloadedQ);

// R + jX in ohm.
Impedance lossyInductorImpedance(double inductanceUh, double freqMhz, double unloadedQ);
Impedance lossyCapacitorImpedance(double capacitancePf, double freqMhz, double unloadedQ);

}  // namespace vdx
