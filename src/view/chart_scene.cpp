#include "view/chart_scene.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "layout/constants.h"
#include "layout/panel_layout.h"
#include "view/arc_store.h"
#include "view/chart_geometry.h"
#include "view/construction_circle.h"
#include "view/grid_design.h"

namespace vdx {
namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

// A circle of the reflection plane, or an arc of it, in chart coordinates.
SceneArc chartArc(Gamma centre, double radius, double startAngle, double endAngle) {
    return {chartFromGamma(centre), kPixelsPerUnitX * radius, kPixelsPerUnitY * radius, startAngle, endAngle};
}

// Whether the raster can place a point at all (chartPixel's test).
bool placeable(ChartPoint p) {
    int x = 0, y = 0;
    return chartPixel(p, x, y);
}

std::optional<ChartPoint> ifPlaceable(ChartPoint p) {
    if (!placeable(p)) return std::nullopt;
    return p;
}

// A label sprite is cut from a text cell without the cell's top pixel row, and put with its top-left
// corner at the place: the text's cells begin one row above it.
SceneLabel textLabel(std::string_view text, PixelPlace place) {
    return {std::string(text),
            LabelFont::text,
            {static_cast<double>(place.x), place.y - 1.0},
            static_cast<double>(kCellWidth * static_cast<int>(text.size())),
            static_cast<double>(kCellHeight)};
}

SceneLayer storedGridLayer(int list, const GridCurves& curves, const std::vector<GridLabel>& labels) {
    SceneLayer layer;
    layer.layer = static_cast<ChartLayer>(list);
    layer.colour = 1 << list;
    for (const GridArc& a : curves.arcs)
        layer.arcs.push_back(chartArc(a.centre, a.radius, a.startAngle, a.endAngle));
    for (const GridSegment& s : curves.segments)
        layer.lines.push_back({chartFromGamma(s.from), chartFromGamma(s.to)});
    for (const GridLabel& l : labels) {
        if (l.list != list) continue;
        const auto px = [](int v) { return static_cast<double>(v); };
        layer.labels.push_back(
            {l.text, LabelFont::gridDigits, {px(l.x), px(l.y)}, px(l.width), px(l.height)});
    }
    return layer;
}

// The Q arcs as toggleQPoint4 draws the table: the stored quarter of each arc (screen columns
// kQArcFirstColumn..kQArcLastColumn, chart column = screen column - 1) and its mirror images, screen
// column x at 469 - x and chart row y at 346 - y.
SceneLayer constantQLayer() {
    constexpr int kMirrorColumnSum = 469;
    constexpr double kMirrorRowSum = 346;
    constexpr double kQuarterCentreX = kQArcCentreColumn - 1;
    constexpr double kMirroredCentreX = (kMirrorColumnSum - kQArcCentreColumn) - 1;
    SceneLayer layer;
    layer.layer = ChartLayer::constantQ;
    layer.colour = 1 << static_cast<int>(ChartLayer::constantQ);
    for (const QArc& q : kQArcs) {
        // Along the stored quarter cos t = (x - kQArcCentreColumn) / radius, t between π/2 and π.
        const double first = std::acos((kQArcLastColumn - kQArcCentreColumn) / q.radiusPx);
        const double last = std::acos((kQArcFirstColumn - kQArcCentreColumn) / q.radiusPx);
        const double rx = q.radiusPx, ry = kQArcSquash * q.radiusPx;
        const double upper = q.centreRow, lower = kMirrorRowSum - q.centreRow;
        const double pi = std::numbers::pi;
        layer.arcs.push_back({{kQuarterCentreX, upper}, rx, ry, first, last});
        layer.arcs.push_back({{kMirroredCentreX, upper}, rx, ry, pi - last, pi - first});
        layer.arcs.push_back({{kQuarterCentreX, lower}, rx, ry, -last, -first});
        layer.arcs.push_back({{kMirroredCentreX, lower}, rx, ry, first - pi, last - pi});
    }
    layer.labels = {textLabel(kLabelQ05Text, kLabelQ05Place), textLabel(kLabelQ1Text, kLabelQ1Place),
                    textLabel(kLabelQ2Text, kLabelQ2Place), textLabel(kLabelQ5Text, kLabelQ5Place)};
    layer.name = textLabel(kLabelQText, kLabelQPlace);
    return layer;
}

SceneTrajectory trajectoryOf(const EngineCache& engine, int element, int points) {
    const auto i = static_cast<std::size_t>(element);
    SceneTrajectory t;
    t.element = element;
    t.from = ifPlaceable(chartFromGamma(Gamma{engine.gammaTable[i - 1][0], engine.gammaTable[i - 1][1]}));
    const auto& store = engine.arcPointStore[i];
    for (int k = 1; k <= points; ++k) {
        const ChartPoint p{store[static_cast<std::size_t>(2 * k)],
                           store[static_cast<std::size_t>(2 * k + 1)]};
        if (placeable(p)) t.points.push_back(p);
    }
    return t;
}

std::optional<SceneConstruction> constructionOf(const Marks& marks) {
    const CircleRecord& c = marks.circle;
    const bool waiting = marks.circleState == 1;
    if (!waiting && c.pointCount <= 0) return std::nullopt;
    SceneConstruction s;
    s.centre = chartFromGamma(c.centre);
    s.waitingForPoint = waiting;
    if (waiting) return s;
    s.circle = chartArc(c.centre, c.radius, 0, kFullTurn);
    for (int k = 1; k <= c.pointCount; ++k)
        if (const auto dot = ifPlaceable(chartFromGamma(circleDot(c, k)))) s.dots.push_back(*dot);
    return s;
}

}  // namespace

ChartPoint pointOn(const SceneArc& arc, double t) {
    return {arc.centre.x + arc.radiusX * std::cos(t), arc.centre.y - arc.radiusY * std::sin(t)};
}

std::array<SceneLayer, kChartLayers> describeGrids() {
    const std::array<GridCurves, 3> curves = gridCurves();
    const std::vector<GridLabel> labels = designGrid().labels;
    std::array<SceneLayer, kChartLayers> layers;
    for (int list = 0; list < 3; ++list)
        layers[static_cast<std::size_t>(list)] =
            storedGridLayer(list, curves[static_cast<std::size_t>(list)], labels);
    layers[0].name = textLabel(kLabelZText, kLabelZPlace);
    layers[1].name = textLabel(kLabelYText, kLabelYPlace);
    layers[2].name = textLabel(kLabelRText, kLabelRPlace);
    layers[3] = constantQLayer();
    return layers;
}

ChartOverlay describeOverlay(const EngineCache& engine, const Marks& marks, ChartPoint cursor) {
    ChartOverlay o;
    if (nodeDrawn(engine, 0)) o.start = ifPlaceable({engine.arcPointStore[0][0], engine.arcPointStore[0][1]});
    // The end marker is shown while the first arc is.
    if (nodeDrawn(engine, 1)) o.end = ifPlaceable({engine.endPointX, engine.endPointY});
    o.cursor = cursor;
    for (std::size_t word = 0; word < marks.markParity.size(); ++word)
        for (std::uint64_t bits = marks.markParity[word]; bits != 0; bits &= bits - 1) {
            const auto bit = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            const int x = static_cast<int>(bit % kScreenWidth), y = static_cast<int>(bit / kScreenWidth);
            o.marks.push_back({static_cast<double>(x - kChartLeft), static_cast<double>(y - kChartTop)});
        }
    const int points = wholePointsPerArc(engine.drawnPointsPerArc);
    for (int i = 1; i <= kMaxElements; ++i)
        if (nodeDrawn(engine, i)) o.trajectories.push_back(trajectoryOf(engine, i, points));
    o.construction = constructionOf(marks);
    return o;
}

ChartScene describeChart(const EngineCache& engine, const Marks& marks, ChartPoint cursor) {
    return {describeGrids(), describeOverlay(engine, marks, cursor)};
}

}  // namespace vdx
