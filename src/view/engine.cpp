#include "view/engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "rf/ladder.h"
#include "rf/q_penalty.h"
#include "view/arc_drawer.h"
#include "view/arc_store.h"
#include "view/chart_mapping.h"
#include "view/marker_layer.h"
#include "view/raster_primitives.h"

namespace vdx {

void toggleEndMarker(Program& p) {
    toggleEndMarkerAt(p, p.state.engine.endPointX, p.state.engine.endPointY);
}

void eraseArcs(Program& p, int from, int to) {
    auto& s = p.state;
    // The frequency markers go with the arcs they sit on.
    takeMarkersOff(p);
    const int drawn = wholePointsPerArc(s.engine.drawnPointsPerArc);
    for (int i = std::max(from, 1); i <= std::min(to, kMaxElements); ++i) {
        if (!nodeDrawn(s.engine, i)) continue;
        eraseArc(p.screen, s.engine.arcPointStore[static_cast<std::size_t>(i)], drawn);
        setNodeDrawn(s.engine, i, false);
    }
    putMarkersOn(p);
}

namespace {

// The pixels of the four end-marker dots: each dot's top-left corner, or nothing where it is not
// drawable (as xorSprite rounds them).
struct MarkerPixels {
    std::array<int, 8> xy{};
    std::array<bool, 4> drawable{};
    bool operator==(const MarkerPixels&) const = default;
};

MarkerPixels markerPixels(double x, double y) {
    static constexpr std::array<double, 4> kDx = {-1, 1, -1, 1}, kDy = {-1, 1, 1, -1};
    MarkerPixels m;
    // From 2 on, x - 1 and x + 1 are exact and keep x's fraction, so they round to x's pixel - 1
    // and + 1: one rounding instead of four.
    constexpr double kLow = 2, kHigh = kMaxPixelCoordinate - 2;
    int cx = 0, cy = 0;
    if (x >= kLow && x <= kHigh && y >= kLow && y <= kHigh && chartPixel(ChartPoint{x, y}, cx, cy)) {
        for (std::size_t d = 0; d < 4; ++d) {
            m.xy[2 * d] = cx + static_cast<int>(kDx[d]);
            m.xy[2 * d + 1] = cy + static_cast<int>(kDy[d]);
            m.drawable[d] = true;
        }
        return m;
    }
    for (std::size_t d = 0; d < 4; ++d)
        m.drawable[d] = chartPixel(ChartPoint{x + kDx[d], y + kDy[d]}, m.xy[2 * d], m.xy[2 * d + 1]);
    return m;
}

// toggleEndMarkerAt with the dots already rounded.
void toggleMarkerPixels(Program& p, const MarkerPixels& m) {
    for (std::size_t d = 0; d < 4; ++d)
        if (m.drawable[d])
            xorSpriteAtPixel(p.screen, p.state.pictures.endMarkerDot, m.xy[2 * d], m.xy[2 * d + 1]);
}

}  // namespace

void toggleEndMarkerAt(Program& p, double x, double y) {
    toggleMarkerPixels(p, markerPixels(x, y));
}

namespace {

using Nodes = std::array<Gamma, kElementRows>;

// A block's straight segment as dashes: every third point but the last (its node) is left out. A point
// that is no number is never drawn, nor erased, so the store keeps the gaps too.
void dashed(std::span<Gamma> arc) {
    for (std::size_t k = 2; k + 1 < arc.size(); k += 3) arc[k] = Gamma{std::nan(""), std::nan("")};
}

ElementContext contextOf(const Settings& s) {
    return {s.referenceImpedance, s.workingFrequency, s.lightSpeed};
}

// Elements 1..kMaxElements of an element table.
std::span<const Element> ladderOf(const std::array<Element, kElementRows>& table) {
    return std::span<const Element>(table).subspan(1, kMaxElements);
}

// The elements the engine computes for those asked: from element 1 at the earliest, and down to the
// first node a tuning key left stale, whatever the range asked, so that no node stays stale.
ElementRange computedRange(const EngineCache& e, ElementRange asked) {
    int first = std::max(asked.from, 1);
    if (e.staleFrom > 0) first = std::min(first, e.staleFrom);
    return {first, std::min(asked.to, kMaxElements)};
}

// The node before the range, as the cache holds it: the walk goes on from there.
Nodes nodesBefore(const EngineCache& e, ElementRange computed) {
    Nodes nodes;
    if (computed.from <= computed.to) {
        const auto& node = e.gammaTable[static_cast<std::size_t>(computed.from - 1)];
        nodes[static_cast<std::size_t>(computed.from - 1)] = Gamma{node[0], node[1]};
    }
    return nodes;
}

// Draws the arcs of the elements computed, from the nodes the walk gave (nodes[i] for node i), over
// their old arcs; stores the nodes, the output and the Q penalty, and moves the end marker to the
// output. All the drawing is XOR and nothing reads the chart meanwhile, so an end marker that stays on
// its pixels is left as it is.
void drawArcs(Program& p, ElementRange asked, ElementRange computed, std::span<const Gamma> nodes) {
    auto& s = p.state;
    const bool markerShown = nodeDrawn(s.engine, 1);
    const double oldEndX = s.engine.endPointX, oldEndY = s.engine.endPointY;
    const int points = wholePointsPerArc(s.settings.pointsPerArc);
    if (computed.from <= computed.to) s.engine.staleFrom = 0;
    const auto drawElement = [&](int i, std::span<const Gamma> arc) {
        const auto row = static_cast<std::size_t>(i);
        int erase = 0;  // old points still to erase
        if (!nodeDrawn(s.engine, i)) {
            setNodeDrawn(s.engine, i, true);
        } else {
            erase = wholePointsPerArc(s.engine.drawnPointsPerArc);
            if (i == asked.to) s.engine.drawnPointsPerArc = s.settings.pointsPerArc;
        }
        const ChartPoint end = redrawArc(p.screen, s.engine.arcPointStore[row], erase, arc);
        s.engine.gammaTable[row][0] = nodes[row].re;
        s.engine.gammaTable[row][1] = nodes[row].im;
        s.engine.endPointX = end.x;
        s.engine.endPointY = end.y;
    };
    if (points == 1) {
        // An arc of one point is its node.
        for (int i = computed.from; i <= computed.to; ++i)
            drawElement(i, nodes.subspan(static_cast<std::size_t>(i), 1));
    } else {
        const ElementContext context = contextOf(s.settings);
        std::array<Gamma, kMaxPointsPerArc> buffer;
        const std::span<Gamma> arc = std::span(buffer).first(static_cast<std::size_t>(points));
        for (int i = computed.from; i <= computed.to; ++i) {
            const auto row = static_cast<std::size_t>(i);
            elementArc(s.design.elementTable[row], context, nodes[row - 1], i == 1, nodes[row], arc);
            if (s.design.elementTable[row].kind == kKindBlock) dashed(arc);
            drawElement(i, arc);
        }
    }
    if (computed.from <= computed.to) s.engine.outputGamma = nodes[static_cast<std::size_t>(computed.to)];
    const auto computedNodes = computed.from <= computed.to
                                   ? nodes.subspan(static_cast<std::size_t>(computed.from),
                                                   static_cast<std::size_t>(computed.to - computed.from + 1))
                                   : std::span<const Gamma>();
    s.engine.qPenalty = qPenalty(computedNodes, s.settings.referenceImpedance, s.engine.qWeight, asked.to);

    const bool markerDrawn = nodeDrawn(s.engine, 1);
    const MarkerPixels oldMarker = markerShown ? markerPixels(oldEndX, oldEndY) : MarkerPixels{};
    const MarkerPixels newMarker =
        markerDrawn ? markerPixels(s.engine.endPointX, s.engine.endPointY) : MarkerPixels{};
    // Unless the marker stays where it is.
    if (!(markerShown && markerDrawn && oldMarker == newMarker)) {
        if (markerShown) toggleMarkerPixels(p, oldMarker);
        if (markerDrawn) toggleMarkerPixels(p, newMarker);
    }
    if (!markerDrawn) return;
    s.marks.markX = s.engine.endPointX;
    s.marks.markY = s.engine.endPointY;
}

// The frequency markers are taken off before and put back after, where the new design puts them.
void drawNetwork(Program& p, ElementRange asked, ElementRange computed, std::span<const Gamma> nodes) {
    takeMarkersOff(p);
    drawArcs(p, asked, computed, nodes);
    putMarkersOn(p);
}

}  // namespace

void computeLadders(const Settings& settings, Gamma start,
                    std::span<const std::array<Element, kElementRows>> variants, int count,
                    std::span<LadderOutputs> out) {
    const std::size_t n = std::min(variants.size(), out.size());
    const int last = std::min(count, kMaxElements);
    // Spans of a few ladders at a time, so that none is allocated.
    for (std::size_t v0 = 0; v0 < n; v0 += kLaddersSideBySide) {
        const std::size_t group = std::min(kLaddersSideBySide, n - v0);
        std::array<std::span<const Element>, kLaddersSideBySide> ladders;
        std::array<std::span<Gamma>, kLaddersSideBySide> nodes;
        for (std::size_t v = 0; v < group; ++v) {
            ladders[v] = ladderOf(variants[v0 + v]);
            nodes[v] = std::span(out[v0 + v].node);
            nodes[v][0] = start;
        }
        ladderNodesSideBySide(std::span(ladders).first(group), contextOf(settings),
                              std::span(nodes).first(group), {1, last});
    }
}

void computeNetwork(Program& p, ElementRange asked) {
    auto& s = p.state;
    const ElementRange computed = computedRange(s.engine, asked);
    Nodes nodes = nodesBefore(s.engine, computed);
    s.engine.ladderMemo.ladderNodes(ladderOf(s.design.elementTable), contextOf(s.settings), nodes, computed);
    drawNetwork(p, asked, computed, nodes);
}

namespace {

// The spot of a chart pixel that invertChartPixel would toggle.
bool chartSpot(int xPx, int yPx, ScreenSpot& spot) {
    return detail::insideChart(xPx, yPx) && screenSpot(xPx + kChartLeft, yPx + kChartTop, spot);
}

// The spots of the marker's dots that xorDot would toggle in the chart viewport.
int dotSpots(const MarkerPixels& m, std::span<ScreenSpot, 4> spots) {
    int n = 0;
    for (std::size_t d = 0; d < 4; ++d)
        if (m.drawable[d] && chartSpot(m.xy[2 * d], m.xy[2 * d + 1], spots[static_cast<std::size_t>(n)])) ++n;
    return n;
}

}  // namespace

LadderPicture ladderPicture(const LadderOutputs& ladder, int count, double z0Ohm, double qWeight) {
    LadderPicture picture;
    const int last = std::clamp(count, 1, kMaxElements);
    ChartPoint at;
    for (int i = 1; i <= last; ++i) {
        const auto row = static_cast<std::size_t>(i);
        at = chartFromGamma(ladder.node[row]);
        int x = 0, y = 0;
        if (chartPixel(at, x, y) && chartSpot(x, y, picture.node[row])) picture.onChart |= 1U << i;
    }
    picture.dotCount = dotSpots(markerPixels(at.x, at.y), picture.dots);
    picture.qPenalty =
        qPenalty(std::span(ladder.node).subspan(1, static_cast<std::size_t>(last)), z0Ohm, qWeight, last);
    return picture;
}

bool unmarkedUnderPicture(const Raster& screen, const LadderPicture& picture, int count, int xPx, int yPx) {
    ScreenSpot end{};
    if (!chartSpot(xPx, yPx, end)) return true;
    const int c = screen.atSpot(end);
    int hits = 0;
    for (int i = 1; i <= std::min(count, kMaxElements); ++i)
        hits += ((picture.onChart >> i) & 1U) != 0 && picture.node[static_cast<std::size_t>(i)] == end;
    const int beneath = hits % 2 == 1 ? c ^ 15 : c;
    return (beneath & 8) == 0;
}

namespace {

// Whether the chart holds every node of the ladder at one point per arc, as the last whole-ladder
// computation left it, in the chart viewport with one-pixel marker dots: then each node's old pixel
// is its stored position's, and drawing the next ladder is toggling pixels.
bool drawsByPicture(const Program& p, ElementRange asked) {
    const auto& s = p.state;
    const ElementRange computed = computedRange(s.engine, asked);
    if (computed.from != 1 || computed.to != asked.to || asked.to < 1) return false;
    if (wholePointsPerArc(s.settings.pointsPerArc) != 1 || wholePointsPerArc(s.engine.drawnPointsPerArc) != 1)
        return false;
    const Viewport& v = p.screen.viewport();
    if (v.x1 != kChartLeft || v.y1 != kChartTop || v.x2 != kChartRight || v.y2 != kChartBottom) return false;
    const Image& dot = s.pictures.endMarkerDot;
    if (!(dot.width == 1 && dot.height == 1 && dot.pixels.size() == 1)) return false;
    for (int i = 1; i <= asked.to; ++i)
        if (!nodeDrawn(s.engine, i)) return false;
    return true;
}

// drawArcs for a whole ladder at one point per arc over one drawn the same way, from its picture.
// A node's old and new pixels, and the marker's old and new dots, are toggled unless they are the
// same: written down either way and counted only when they differ, since whether they do goes either
// way from one trial to the next.
void drawPicture(Program& p, int count, const LadderOutputs& ahead, const LadderPicture& picture,
                 const LadderPicture* onChart) {
    auto& s = p.state;
    std::array<ScreenSpot, 8> dots;
    std::size_t dotCount = 0;
    if (onChart != nullptr) {
        dotCount = static_cast<std::size_t>(onChart->dotCount);
        std::copy_n(onChart->dots.begin(), dotCount, dots.begin());
    } else {
        dotCount = static_cast<std::size_t>(
            dotSpots(markerPixels(s.engine.endPointX, s.engine.endPointY), std::span(dots).first<4>()));
    }
    const bool markerStays =
        onChart != nullptr && dotCount == static_cast<std::size_t>(picture.dotCount) &&
        std::equal(dots.begin(), dots.begin() + static_cast<std::ptrdiff_t>(dotCount), picture.dots.begin());
    std::copy_n(picture.dots.begin(), picture.dotCount, dots.begin() + static_cast<std::ptrdiff_t>(dotCount));
    dotCount = markerStays ? 0 : dotCount + static_cast<std::size_t>(picture.dotCount);
    std::array<ScreenSpot, 2 * kMaxElements> toggled;
    std::size_t n = 0;
    s.engine.staleFrom = 0;
    ChartPoint at;
    for (int i = 1; i <= count; ++i) {
        const auto row = static_cast<std::size_t>(i);
        double& storedX = s.engine.arcPointStore[row][2];
        double& storedY = s.engine.arcPointStore[row][3];
        const bool drawn = ((picture.onChart >> i) & 1U) != 0;
        if (onChart == nullptr) {
            int oldX = 0, oldY = 0;
            if (chartPixel(ChartPoint{storedX, storedY}, oldX, oldY) && chartSpot(oldX, oldY, toggled[n]))
                ++n;
            if (drawn) toggled[n++] = picture.node[row];
        } else if (((onChart->onChart >> i) & 1U) != 0 && drawn) {
            toggled[n] = onChart->node[row];
            toggled[n + 1] = picture.node[row];
            n += onChart->node[row].pixel != picture.node[row].pixel ? 2 : 0;
        } else if (((onChart->onChart >> i) & 1U) != 0) {
            toggled[n++] = onChart->node[row];
        } else if (drawn) {
            toggled[n++] = picture.node[row];
        }
        at = chartFromGamma(ahead.node[row]);
        storedX = at.x;
        storedY = at.y;
        s.engine.gammaTable[row][0] = ahead.node[row].re;
        s.engine.gammaTable[row][1] = ahead.node[row].im;
    }
    p.screen.xorSpots(std::span(toggled).first(n), 15);
    p.screen.xorSpots(std::span(dots).first(static_cast<std::size_t>(dotCount)),
                      s.pictures.endMarkerDot.pixels[0]);
    s.engine.drawnPointsPerArc = s.settings.pointsPerArc;
    s.engine.endPointX = at.x;
    s.engine.endPointY = at.y;
    s.engine.outputGamma = ahead.node[static_cast<std::size_t>(count)];
    s.engine.qPenalty = picture.qPenalty;
    s.marks.markX = at.x;
    s.marks.markY = at.y;
}

}  // namespace

bool computeNetworkAhead(Program& p, ElementRange asked, const LadderOutputs& ahead,
                         const LadderPicture& picture, const LadderPicture* onChart) {
    if (!drawsByPicture(p, asked)) {
        // A whole ladder at one point per arc leaves the chart showing its picture, however drawn.
        const bool whole = computedRange(p.state.engine, asked).from == 1 && asked.to >= 1 &&
                           wholePointsPerArc(p.state.settings.pointsPerArc) == 1;
        computeNetworkAhead(p, asked, ahead);
        return whole;
    }
    takeMarkersOff(p);
    drawPicture(p, asked.to, ahead, picture, onChart);
    putMarkersOn(p);
    return true;
}

void computeNetworkAhead(Program& p, ElementRange asked, const LadderOutputs& ahead) {
    const auto& s = p.state;
    const ElementRange computed = computedRange(s.engine, asked);
    const bool wholeLadder = computed.from == 1 && wholePointsPerArc(s.settings.pointsPerArc) == 1;
    if (!wholeLadder) return computeNetwork(p, asked);
    drawNetwork(p, asked, computed, ahead.node);
}

}  // namespace vdx
