#pragma once
// The three stored chart grids, drawn once by the picture generator: list 0 the impedance grid,
// list 1 the admittance grid (the impedance grid turned about the centre), list 2 a polar grid of
// the reflection coefficient. Each list names every pixel at most once, rows in ascending order,
// and is padded with its last row word up to its fixed length.
#include <array>
#include <string>
#include <vector>

#include "design/grid_picture.h"
#include "rf/conversions.h"

namespace vdx {

// A value label stamped into a list: its text in the 3 x 5 pixel digit font, the top-left chart
// pixel and the size of the box it fills.
struct GridLabel {
    std::string text;
    int list = 0;
    int x = 0, y = 0;
    int width = 0, height = 0;
};

struct GridDesign {
    GridLists lists{};
    std::vector<GridLabel> labels;  // list by list, in order of importance
};

// Builds the word lists and notes the labels they show. Throws std::logic_error when the curves of
// a grid do not fit its length (labels that do not fit are dropped, least important first).
GridDesign designGrid();
GridLists designGridLists();  // designGrid().lists

// The curves a list traces, in the Γ plane: arcs of circles, anticlockwise from startAngle to
// endAngle (radians about the centre, endAngle above startAngle by at most a full turn), and
// straight lines.
struct GridArc {
    Gamma centre;
    double radius = 0;
    double startAngle = 0, endAngle = 0;
};
struct GridSegment {
    Gamma from, to;
};
struct GridCurves {
    std::vector<GridArc> arcs;
    std::vector<GridSegment> segments;
};
std::array<GridCurves, 3> gridCurves();

}  // namespace vdx
