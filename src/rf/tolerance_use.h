#pragma once
// Which of MonteCarlo's tolerances a design uses: those of the kinds among its elements.
#include <array>
#include <span>

#include "rf/element.h"
#include "rf/element_kinds.h"

namespace vdx {

// By tolerance slot: true when one of elements 1..count (of a table indexed from 1) has a value that
// tolerance varies. A kind the table does not know varies nothing.
std::array<bool, kToleranceSlotCount> tolerancesInUse(std::span<const Element> table, int count);

}  // namespace vdx
