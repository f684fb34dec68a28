#pragma once
// The three stored chart grids, drawn once by the picture generator: list 0 the impedance grid,
// list 1 the admittance grid (the impedance grid turned about the centre), list 2 a polar grid of
// the reflection coefficient. Each list names every pixel at most once, rows in ascending order,
// and is padded with its last row word up to its fixed length.
#include "design/grid_picture.h"

namespace vdx {

// Builds the word lists. Throws std::logic_error when the curves of a grid do not fit its length
// (labels that do not fit are dropped, least important first).
GridLists designGridLists();

}  // namespace vdx
