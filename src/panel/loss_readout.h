#pragma once
// The loss readout of a selected node: on rows 22-23, over the start values, the dissipative loss
// between the node and the load and the mismatch loss at the node; the rows are given back when the
// readout follows the cursor again.
#include <optional>
#include <string>
#include <string_view>

#include "program/program.h"

namespace vdx {

// label, the loss in "+#.###" and " dB", blanks to column 79; "---" for no value.
std::string lossText(std::string_view label, std::optional<double> db);

// The loss of node `row` (1..elementCount) as the network was last computed.
void showNodeLoss(Program& p, int row);
// Puts rows 22-23 back as they were before showNodeLoss, when they still show its readout; a command
// that wrote over them since keeps what it wrote.
void hideNodeLoss(Program& p);

}  // namespace vdx
