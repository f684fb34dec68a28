#pragma once
// The penalty autotune adds to its cost for nodes of high Q, which keeps its search away from
// narrow-band solutions. Pure functions.
#include <span>

#include "rf/conversions.h"

namespace vdx {

// The weight of one node: (B/G)^2 weight, with the fixed values of the readout where the impedance has
// no finite admittance. A node whose term is not finite counts as very bad (9.99999e24).
double qTerm(Gamma g, double z0Ohm, double weight);

// The largest term of nodes plus a third of their mean over count nodes (0 when count is not above 0):
// the nodes are those computed, count the elements of the ladder.
double qPenalty(std::span<const Gamma> nodes, double z0Ohm, double weight, int count);

}  // namespace vdx
