#pragma once
// The impedance engine: recomputes a range of elements with the ladder walk (rf/ladder), each drawn as
// the arc its output follows while the element grows from nothing to its full value.
#include <array>
#include <cstdint>
#include <span>

#include "program/program.h"
#include "rf/ladder.h"
#include "view/arc_store.h"

namespace vdx {

// The outputs of a whole ladder (elements 1..count from the start node) at one point per arc,
// computed ahead so that computeNetwork only has to draw them.
struct LadderOutputs {
    std::array<Gamma, kMaxElements + 1> node{};  // 1..count
};

// A whole ladder at one point per arc as the chart shows it, worked out ahead on any thread: the
// screen spot of every node on the chart, the end marker's dots and the Q penalty. Drawing it is then
// only toggling pixels.
struct LadderPicture {
    std::array<ScreenSpot, kMaxElements + 1> node{};  // node i's pixel, where bit i of onChart is set
    std::uint32_t onChart = 0;
    std::array<ScreenSpot, 4> dots{};  // the marker's dots that lie in the chart viewport
    int dotCount = 0;
    double qPenalty = 0;
};
// The picture of nodes 1..count (count at least 1) with the Q penalty's weight and Z0 the engine
// uses.
LadderPicture ladderPicture(const LadderOutputs& ladder, int count, double z0Ohm, double qWeight);
// Whether a pixel on the chart, just drawn from picture, carries no mark beneath the drawing (as
// unmarkedUnderTrajectory tells it from the arc store).
bool unmarkedUnderPicture(const Raster& screen, const LadderPicture& picture, int count, int xPx, int yPx);

// The ladders of several variants of the design (each its own element table, rows 1..count) at one
// point per arc from start, side by side: the same bits computeNetwork would get.
void computeLadders(const Settings& settings, Gamma start,
                    std::span<const std::array<Element, kElementRows>> variants, int count,
                    std::span<LadderOutputs> out);

// Computes the elements of range, from element 1 at the earliest and down to the first node a tuning
// key left stale (so that none stays stale), erases their old arcs, draws the new ones, stores every
// node's Γ, moves the end marker to the output and makes it the marking position; sets outputGamma
// and qPenalty (its mean taken over range.to elements).
void computeNetwork(Program& p, ElementRange range);
// The same with the outputs computed ahead by computeLadders for the element table as it is now;
// only a whole-ladder computation at one point per arc may take them (otherwise they are ignored).
void computeNetworkAhead(Program& p, ElementRange range, const LadderOutputs& ahead);
// The same with its picture worked out ahead too (ladderPicture of ahead with the engine's Z0 and
// weight), given the picture the chart shows now if the last computation drew one (else nullptr):
// the same screen and state as computeNetwork. True when the chart then shows `picture`, so that it
// can be passed as onChart to the next call.
bool computeNetworkAhead(Program& p, ElementRange range, const LadderOutputs& ahead,
                         const LadderPicture& picture, const LadderPicture* onChart);
// The range the tuning keys leave for the recomputation they make pending: computeFrom..computeTo,
// which is also what a design file stores.
inline ElementRange pendingRange(const EngineCache& e) {
    return {e.computeFrom, e.computeTo};
}
// The four yellow dots around the network's end point (XOR: drawing twice erases).
void toggleEndMarker(Program& p);
// Takes the arcs of elements from..to off the chart and marks them not drawn, so that a later
// computation draws them afresh (the end marker stays as it is).
void eraseArcs(Program& p, int from, int to);
// The same dots around chart position (x, y).
void toggleEndMarkerAt(Program& p, double x, double y);

}  // namespace vdx
