#pragma once
// The element list of the panel (rows 13-21): the rows, their key labels and the selection mark,
// which the editor, the tuning keys, the readouts and the start commands all show.
#include <string>

#include "layout/panel_layout.h"
#include "program/program.h"

namespace vdx {

// True when row is one of the network's elements (1..elementCount, at most 8).
bool isElementRow(const Design& design, int row);

// The pair of tuning keys beside list row i (1..8), as the legend shows them.
void showKeyLabel(Program& p, int i);
// Key labels of rows 13-20, the start/cursor row 21 and its selection mark; selects row 9.
void drawElementListLegend(Program& p);
// Moves the "*" back to the start/cursor row; elementSelected stays as it is.
void deselectElement(Program& p);

// List row of element i (1..8) at row i + 12, column 60: kind, value (or ztx), connection.
void showElementRow(Program& p, int i);
void showElementRowZtx(Program& p, int i);
// The "q" of row i (1..8) at kLossyMarkColumn when it is an L or C with a finite Q, else a blank.
void showLossyMark(Program& p, int i);

// The character a code stands for; a blank for anything that is no character (an empty row holds 0).
std::string codeCharacter(double code);
// The name a block's list row shows: its file's name without folder and ".s2p", safe to print.
std::string blockFileStem(const std::string& path);

// The 9-character number of a list row, "+#.##^^^^", and the 10-character number of the parameter box,
// "+#.###^^^^": the value correctly rounded, or "%" and what fits when it is too wide for its cell.
std::string elementListNumber(double value);
std::string parameterBoxNumber(double value);

}  // namespace vdx
