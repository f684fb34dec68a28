#pragma once
// A vector description of what the chart shows, for outputs that draw it at any scale: the grids as
// analytic curves with their labels, the markers, the construction circle and the arcs of the ladder.
// Everything is in chart coordinates: fractional pixels, (0, 0) the top-left pixel of the chart
// viewport, y growing downwards, Γ at chartFromGamma(Γ). Pure: no drawing, no I/O. The raster draws
// the same things by XOR from the grid lists, the Q-arc table and the arc store; each item names the
// colour index it XORs onto the pixels it covers.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "design/program_state.h"
#include "view/chart_mapping.h"

namespace vdx {

// The points (centre.x + radiusX cos t, centre.y - radiusY sin t) for startAngle <= t <= endAngle
// (radians; a growing t turns anticlockwise on the screen): an arc of an ellipse whose axes lie along
// the chart's. A circle of radius ρ about Γc in the reflection plane is the arc about chartFromGamma(Γc)
// with radiusX = 232ρ, radiusY = 172ρ and t the angle about Γc.
struct SceneArc {
    ChartPoint centre;
    double radiusX = 0, radiusY = 0;
    double startAngle = 0, endAngle = 0;
};
ChartPoint pointOn(const SceneArc& arc, double t);

struct SceneLine {
    ChartPoint from, to;
};

// The grid values are written in a 3 x 5 pixel digit font; the layer labels in the 8 x 14 text font.
enum class LabelFont { gridDigits, text };

// A text and the box it fills: top-left corner and size in pixels (for the text font, whole cells).
struct SceneLabel {
    std::string text;
    LabelFont font = LabelFont::text;
    ChartPoint topLeft;
    double width = 0, height = 0;
};

// The four grid layers; layer k owns colour bit k, so its colour index is 1 << k.
enum class ChartLayer { impedance, admittance, polar, constantQ };
inline constexpr int kChartLayers = 4;

struct SceneLayer {
    ChartLayer layer = ChartLayer::impedance;
    int colour = 0;
    std::vector<SceneArc> arcs;
    std::vector<SceneLine> lines;
    std::vector<SceneLabel> labels;  // the values beside the curves
    SceneLabel name;                 // "Z", "Y", "R" or "Q", where the layer switch puts it
};

// Trajectory points invert their pixels (XOR 15).
inline constexpr int kTrajectoryColour = 15;

// An element's arc as the engine stored and drew it: one point for each share of the element's
// value, the last its output node; `from` is its input (the node before), where the arc begins but
// which the arc does not draw. Points the raster cannot place (not finite or far off the chart) are
// left out, as the raster leaves them out.
struct SceneTrajectory {
    int element = 0;
    std::optional<ChartPoint> from;
    std::vector<ChartPoint> points;
};

// The construction circle as the marks record it. Its dots are XOR-put, and "t" toggles them, with no
// note of whether they are shown: this is the circle as drawn last.
struct SceneConstruction {
    ChartPoint centre;               // the centre dot
    bool waitingForPoint = false;    // "T" chose the centre; the next "T" draws the circle
    std::optional<SceneArc> circle;  // the whole circle, once drawn
    std::vector<ChartPoint> dots;    // where its dots lie
};

// What the network, the cursor and the marks put on top of the grids. Colours are those of
// layout/panel_layout.h: kStartMarkerColour, kEndMarkerColour, kCursorColour, kMarkColour,
// kCircleDotColour.
struct ChartOverlay {
    std::optional<ChartPoint> start;  // the start point: a 3 x 3 box outline about it
    std::optional<ChartPoint> end;    // the network's end point: a dot at each diagonal neighbour
    ChartPoint cursor;                // one pixel
    std::vector<ChartPoint> marks;    // whole pixels marked an odd number of times
    std::vector<SceneTrajectory> trajectories;
    std::optional<SceneConstruction> construction;
};

struct ChartScene {
    std::array<SceneLayer, kChartLayers> layers;
    ChartOverlay overlay;
};

// The grid layers with their labels, the same for every design: the Z, Y and R grids the picture
// generator stores and the constant-Q arcs of the Q-arc table. The places of the grid values come from
// the grid design, which this runs. The program keeps no note of which layers are shown (each switch
// toggles its layer by XOR; at start only Z is), so all four are described.
std::array<SceneLayer, kChartLayers> describeGrids();
// The overlay from the engine's nodes and arc store, the marks and the cursor position.
ChartOverlay describeOverlay(const EngineCache& engine, const Marks& marks, ChartPoint cursor);
ChartScene describeChart(const EngineCache& engine, const Marks& marks, ChartPoint cursor);

}  // namespace vdx
