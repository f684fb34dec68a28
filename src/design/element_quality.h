#pragma once
// The unloaded Q of the design's L and C parts in the design file's extension block: one key
// "element.N.q" per element row N (1..8) whose Q is not 0, so that an ideal design writes no key and
// saves as it always did. Pure.
#include <span>
#include <string>

#include "design/extension_block.h"
#include "rf/element.h"

namespace vdx {

// "element.N.q".
std::string qualityKey(int row);

// Brings the block's Q keys in line with rows 1..count of table (index = row): a key whose value
// already reads as the row's Q is left as it is (a saved file writes back byte for byte), any other is
// set or, for an ideal row, taken out. Rows after the last element are no parts: their keys go (a new
// network leaves its earlier rows behind, and their Q must not be saved with it). Other keys keep their
// places.
void putElementQualities(Extensions& block, std::span<const Element> table, int count);

// The Q of rows 1..8 from the block: a value that is no positive finite number, or a missing key, is an
// ideal part (0).
void takeElementQualities(const Extensions& block, std::span<Element> table);

}  // namespace vdx
