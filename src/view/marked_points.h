#pragma once
// The marked-point list that the sweep and MonteCarlo fill and "^" toggles: pixels on which a
// point mark was XOR-put, in chart-viewport coordinates.
#include "program/program.h"

namespace vdx {

// Entries at which a sweep or a MonteCarlo run stops with the buffer-full notice.
inline constexpr int kBufferFullCount = 5000;

// Colour index of a chart pixel, -1 outside the chart viewport (whatever viewport is active).
int chartColourAt(const Raster& screen, int xPx, int yPx);
// True when chart pixel (x, y) lies inside the chart viewport.
bool insideChartViewport(int xPx, int yPx);

// Whether a pixel on the network just drawn carries no mark beneath the drawing. The engine
// inverted the pixel once for every point of arcs 1..elementCount on it (once for a plain end
// point, so a mark reads with bit 3 clear; twice where an element leaves the point where it
// was). A pixel off the chart counts as unmarked.
bool unmarkedUnderTrajectory(const Raster& screen, const EngineCache& engine, double pointsPerArc,
                             int elementCount, int xPx, int yPx);

// Appends a pixel to the list and beeps when the count becomes 4000, 4500 or 4999; false when
// the list has no place left, so that nothing is marked that "^" could not take back.
bool appendMarkedPoint(Marks& marks, Platform& platform, int xPx, int yPx);

// XOR-puts markDot at chart position (x, y) and keeps the mark parity of its pixel.
void xorMarkDot(Raster& screen, const Image& markDot, Marks& marks, double x, double y);
// Keeps the mark parity of chart pixel (x, y) after a mark was toggled there.
void flipMarkParity(Marks& marks, int xPx, int yPx);
// Toggles every pixel whose mark parity is set: after a rebuilt screen, the marks are back.
void redrawMarks(Raster& screen, const Marks& marks);
void clearMarkParity(Marks& marks);

// The cursor pixel (XOR 15), taken off the chart while a run marks points and put back after.
void toggleCursorPixel(Raster& screen, const PanelState& panel);

}  // namespace vdx
