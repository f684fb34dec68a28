// The vector description of the chart against the pixels the raster shows: the analytic grids against
// the stored grid lists and the Q-arc table, the labels against the label sprites, the markers and the
// arcs of a design drawn headless against the screen. Expected grid geometry comes from the circle
// formulas of the Smith chart written out here.
#include "view/chart_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "design/grid_picture.h"
#include "layout/panel_layout.h"
#include "platform/font.h"
#include "platform/raster.h"
#include "support/headless_run.h"
#include "support/temp_dir.h"
#include "support/test_picture.h"
#include "view/chart_geometry.h"
#include "view/grid_design.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

using Complex = std::complex<double>;

constexpr int kWidth = 470;   // chart columns 0..469 = screen columns 1..470
constexpr int kHeight = 348;  // chart rows 0..347 = screen rows 1..348
constexpr double kPi = std::numbers::pi;
constexpr double kInfinite = HUGE_VAL;

const std::array<SceneLayer, kChartLayers>& grids() {
    static const std::array<SceneLayer, kChartLayers> layers = describeGrids();
    return layers;
}

const SceneLayer& layerOf(ChartLayer layer) {
    return grids()[static_cast<std::size_t>(layer)];
}

// Colour indices of the chart viewport, XORed together as the raster does.
struct ChartImage {
    std::vector<int> colour = std::vector<int>(kWidth * kHeight);
    static bool inside(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
    void toggle(int x, int y, int c) {
        if (inside(x, y)) colour[static_cast<std::size_t>(y * kWidth + x)] ^= c;
    }
    // One pixel at a chart position rounded through the chart mapping.
    void toggleAt(ChartPoint p, int c) {
        int x = 0, y = 0;
        if (chartPixel(p, x, y)) toggle(x, y, c);
    }
    int at(int x, int y) const { return inside(x, y) ? colour[static_cast<std::size_t>(y * kWidth + x)] : 0; }
    bool operator==(const ChartImage&) const = default;
};

// The chart part of a screen, and the colour bits two screens differ by.
ChartImage chartOf(const Raster& screen) {
    ChartImage image;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) image.toggle(x, y, screen.at(x + 1, y + 1));
    return image;
}
ChartImage difference(const Raster& a, const Raster& b) {
    ChartImage image = chartOf(a);
    const ChartImage other = chartOf(b);
    for (std::size_t i = 0; i < image.colour.size(); ++i) image.colour[i] ^= other.colour[i];
    return image;
}

// Where a point of the reflection plane lands on the chart (unrounded).
ChartPoint chartPoint(Complex g) {
    return {234 + 232 * g.real(), 173 - 172 * g.imag()};
}

double pixelsBetween(ChartPoint a, ChartPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Points along a curve no further than `step` pixels apart, both ends included.
std::vector<ChartPoint> samples(const SceneArc& a, double step) {
    const double sweep = a.endAngle - a.startAngle;
    const int n = std::max(1, static_cast<int>(std::ceil(sweep * std::max(a.radiusX, a.radiusY) / step)));
    std::vector<ChartPoint> points;
    for (int k = 0; k <= n; ++k) points.push_back(pointOn(a, a.startAngle + sweep * k / n));
    return points;
}
std::vector<ChartPoint> samples(const SceneLine& l, double step) {
    const int n = std::max(1, static_cast<int>(std::ceil(pixelsBetween(l.from, l.to) / step)));
    std::vector<ChartPoint> points;
    for (int k = 0; k <= n; ++k)
        points.push_back({l.from.x + (l.to.x - l.from.x) * k / n, l.from.y + (l.to.y - l.from.y) * k / n});
    return points;
}
std::vector<ChartPoint> curveSamples(const SceneLayer& layer, double step) {
    std::vector<ChartPoint> points;
    for (const SceneArc& a : layer.arcs)
        for (const ChartPoint p : samples(a, step)) points.push_back(p);
    for (const SceneLine& l : layer.lines)
        for (const ChartPoint p : samples(l, step)) points.push_back(p);
    return points;
}

// ---- The grid geometry from the Smith-chart formulas ----

// A curve of the reflection plane: a whole circle, an arc of it between two points (the part inside
// the unit circle), or a straight line.
struct Expected {
    std::string name;
    Complex centre;
    double radius = 0;
    bool whole = true;
    Complex from, to;  // ends of an arc or a line
    bool straight = false;
};

Expected circle(std::string name, Complex centre, double radius) {
    return {std::move(name), centre, radius, true, {}, {}};
}
Expected arc(std::string name, Complex centre, double radius, Complex from, Complex to) {
    return {std::move(name), centre, radius, false, from, to};
}
Expected line(std::string name, Complex from, Complex to) {
    return {std::move(name), {}, 0, false, from, to, true};
}

Complex gammaOfImpedance(Complex z) {
    return std::isinf(z.real()) ? Complex(1) : (z - 1.0) / (z + 1.0);
}
Complex gammaOfAdmittance(Complex y) {
    return std::isinf(y.real()) ? Complex(-1) : (1.0 - y) / (1.0 + y);
}

// The reactance (susceptance) arcs stop at a resistance (conductance) circle, as docs/chart_picture.md
// lists them.
struct Reactance {
    double value, reach;
};
constexpr Reactance kReactanceArcs[] = {{0.2, 2}, {0.5, 5}, {1, 5}, {2, 5}, {5, kInfinite}};
constexpr double kResistances[] = {0.2, 0.5, 1, 2, 5};

std::vector<Expected> expectedCurves(ChartLayer layer) {
    std::vector<Expected> curves = {circle("rim", 0, 1)};
    if (layer == ChartLayer::impedance) {
        curves.push_back(line("real axis", -1, 1));
        // Constant resistance r: centre r/(1+r), radius 1/(1+r).
        for (const double r : kResistances)
            curves.push_back(circle("r " + std::to_string(r), r / (1 + r), 1 / (1 + r)));
        // Constant reactance x: centre (1, 1/x), radius 1/|x|, from the rim (r = 0) to its reach.
        for (const Reactance x : kReactanceArcs)
            for (const double v : {x.value, -x.value})
                curves.push_back(arc("x " + std::to_string(v), Complex(1, 1 / v), 1 / x.value,
                                     gammaOfImpedance(Complex(0, v)), gammaOfImpedance(Complex(x.reach, v))));
    } else if (layer == ChartLayer::admittance) {
        curves.push_back(line("real axis", 1, -1));
        // Constant conductance g: centre -g/(1+g), radius 1/(1+g).
        for (const double g : kResistances)
            curves.push_back(circle("g " + std::to_string(g), -g / (1 + g), 1 / (1 + g)));
        // Constant susceptance b: centre (-1, -1/b), radius 1/|b|.
        for (const Reactance b : kReactanceArcs)
            for (const double v : {b.value, -b.value})
                curves.push_back(arc("b " + std::to_string(v), Complex(-1, -1 / v), 1 / b.value,
                                     gammaOfAdmittance(Complex(0, v)),
                                     gammaOfAdmittance(Complex(b.reach, v))));
    } else {
        for (const double m : {0.2, 0.4, 0.6, 0.8})
            curves.push_back(circle("|G| " + std::to_string(m), 0, m));
        for (int degrees = 0; degrees < 360; degrees += 30)
            curves.push_back(line(std::to_string(degrees) + " degrees", std::polar(0.2, degrees * kPi / 180),
                                  std::polar(1.0, degrees * kPi / 180)));
    }
    return curves;
}

bool near(ChartPoint a, ChartPoint b) {
    return pixelsBetween(a, b) < 1e-6;
}
bool sameEnds(ChartPoint a0, ChartPoint a1, ChartPoint b0, ChartPoint b1) {
    return (near(a0, b0) && near(a1, b1)) || (near(a0, b1) && near(a1, b0));
}

bool matches(const Expected& e, const SceneArc& a) {
    const ChartPoint centre = chartPoint(e.centre);
    if (!near(a.centre, centre) || std::abs(a.radiusX - 232 * e.radius) > 1e-9 ||
        std::abs(a.radiusY - 172 * e.radius) > 1e-9)
        return false;
    if (e.whole) return std::abs(a.endAngle - a.startAngle - 2 * kPi) < 1e-9;
    // Of the two arcs between the ends, the one inside the unit circle.
    const ChartPoint middle = pointOn(a, (a.startAngle + a.endAngle) / 2);
    const Complex g((middle.x - 234) / 232, (173 - middle.y) / 172);
    return sameEnds(pointOn(a, a.startAngle), pointOn(a, a.endAngle), chartPoint(e.from), chartPoint(e.to)) &&
           std::abs(g) < 1;
}

TEST(ChartScene, GridCurvesAreTheCirclesAndLinesOfTheSmithChart) {
    for (const ChartLayer layer : {ChartLayer::impedance, ChartLayer::admittance, ChartLayer::polar}) {
        const SceneLayer& scene = layerOf(layer);
        SCOPED_TRACE("layer " + std::to_string(static_cast<int>(layer)));
        EXPECT_EQ(scene.colour, 1 << static_cast<int>(layer));
        std::vector<bool> arcUsed(scene.arcs.size()), lineUsed(scene.lines.size());
        for (const Expected& e : expectedCurves(layer)) {
            bool found = false;
            for (std::size_t i = 0; i < scene.arcs.size() && !e.straight && !found; ++i)
                if (!arcUsed[i] && matches(e, scene.arcs[i])) found = arcUsed[i] = true;
            for (std::size_t i = 0; i < scene.lines.size() && e.straight && !found; ++i)
                if (!lineUsed[i] &&
                    sameEnds(scene.lines[i].from, scene.lines[i].to, chartPoint(e.from), chartPoint(e.to)))
                    found = lineUsed[i] = true;
            EXPECT_TRUE(found) << e.name;
        }
        EXPECT_EQ(std::count(arcUsed.begin(), arcUsed.end(), false), 0) << "arcs no grid curve explains";
        EXPECT_EQ(std::count(lineUsed.begin(), lineUsed.end(), false), 0) << "lines no grid curve explains";
    }
    // Two of them written out: r = 1 passes through the centre, x = 1 meets the rim at Γ = j (chart 234, 1).
    const auto& z = layerOf(ChartLayer::impedance);
    EXPECT_TRUE(std::any_of(z.arcs.begin(), z.arcs.end(), [](const SceneArc& a) {
        return near(a.centre, {350, 173}) && a.radiusX == 116 && a.radiusY == 86;
    }));
    EXPECT_TRUE(std::any_of(z.arcs.begin(), z.arcs.end(), [](const SceneArc& a) {
        return near(a.centre, {466, 1}) && near(pointOn(a, a.startAngle), {234, 1});
    }));
}

// ---- The grids against their pixel lists ----

// The pixels of stored list `list` as the plotter toggles them.
ChartImage listPixels(const GridLists& lists, int list) {
    Raster screen;
    screen.selectMode();
    toggleGridList(screen, lists[static_cast<std::size_t>(list)].data(),
                   kGridListLengths[static_cast<std::size_t>(list)], list);
    return chartOf(screen);
}

bool insideLabel(const SceneLayer& layer, int x, int y) {
    return std::any_of(layer.labels.begin(), layer.labels.end(), [&](const SceneLabel& l) {
        return x >= l.topLeft.x && x < l.topLeft.x + l.width && y >= l.topLeft.y &&
               y < l.topLeft.y + l.height;
    });
}

TEST(ChartScene, StoredGridPixelsLieOnTheCurvesOrInTheLabelsAndCoverTheCurves) {
    const GridLists lists = designGridLists();
    for (int list = 0; list < 3; ++list) {
        SCOPED_TRACE("list " + std::to_string(list));
        const SceneLayer& layer = grids()[static_cast<std::size_t>(list)];
        const ChartImage pixels = listPixels(lists, list);
        // Pixels within one pixel of a curve: marked from samples far closer together than that.
        std::vector<bool> nearCurve(kWidth * kHeight);
        for (const ChartPoint p : curveSamples(layer, 0.02))
            for (int y = static_cast<int>(std::floor(p.y)) - 1; y <= static_cast<int>(std::ceil(p.y)) + 1;
                 ++y)
                for (int x = static_cast<int>(std::floor(p.x)) - 1; x <= static_cast<int>(std::ceil(p.x)) + 1;
                     ++x)
                    if (ChartImage::inside(x, y) && std::hypot(x - p.x, y - p.y) <= 1.001)
                        nearCurve[static_cast<std::size_t>(y * kWidth + x)] = true;
        std::vector<int> labelPixels(layer.labels.size());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (pixels.at(x, y) == 0) continue;
                if (nearCurve[static_cast<std::size_t>(y * kWidth + x)]) continue;
                ASSERT_TRUE(insideLabel(layer, x, y)) << "pixel " << x << "," << y << " on no curve or label";
            }
        // Every label box holds a glyph of the list and keeps clear of the curves.
        for (const SceneLabel& l : layer.labels) {
            int inked = 0;
            for (int y = static_cast<int>(l.topLeft.y); y < l.topLeft.y + l.height; ++y)
                for (int x = static_cast<int>(l.topLeft.x); x < l.topLeft.x + l.width; ++x) {
                    inked += pixels.at(x, y) != 0;
                    EXPECT_FALSE(nearCurve[static_cast<std::size_t>(y * kWidth + x)])
                        << l.text << " at " << x << "," << y;
                }
            EXPECT_GT(inked, 0) << l.text;
        }
        // The curves drawn without gaps: every point of them has a pixel of the list at most one away.
        for (const ChartPoint p : curveSamples(layer, 0.25)) {
            int x = 0, y = 0;
            ASSERT_TRUE(chartPixel(p, x, y));
            bool covered = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) covered = covered || pixels.at(x + dx, y + dy) != 0;
            ASSERT_TRUE(covered) << "curve point " << p.x << "," << p.y << " has no pixel";
        }
    }
}

TEST(ChartScene, GridValueLabelsAreTheValuesOfTheCurves) {
    auto textsOf = [](const SceneLayer& layer) {
        std::vector<std::string> texts;
        for (const SceneLabel& l : layer.labels) {
            EXPECT_EQ(l.font, LabelFont::gridDigits) << l.text;
            texts.push_back(l.text);
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    // Resistances on the axis, reactances by both rims; |Γ| values and angles in degrees.
    std::vector<std::string> immittance;
    for (int copy = 0; copy < 3; ++copy)
        for (const char* v : {"1", ".5", "2", ".2", "5"}) immittance.push_back(v);
    std::vector<std::string> polar = {".2", ".4", ".6", ".8"};
    for (int degrees = 0; degrees < 360; degrees += 30) polar.push_back(std::to_string(degrees));
    std::sort(immittance.begin(), immittance.end());
    std::sort(polar.begin(), polar.end());
    EXPECT_EQ(textsOf(layerOf(ChartLayer::impedance)), immittance);
    EXPECT_EQ(textsOf(layerOf(ChartLayer::admittance)), immittance);
    EXPECT_EQ(textsOf(layerOf(ChartLayer::polar)), polar);
}

// ---- The constant-Q arcs against the Q-arc table ----

// Each Q arc's pixels: where it crosses every whole chart column it spans, rounded.
ChartImage sampledByColumn(const SceneLayer& layer) {
    ChartImage image;
    for (const SceneArc& a : layer.arcs) {
        const double x0 = pointOn(a, a.startAngle).x, x1 = pointOn(a, a.endAngle).x;
        for (long x = std::lround(std::min(x0, x1)); x <= std::lround(std::max(x0, x1)); ++x) {
            // cos t = (x - centre) / radiusX; of the two angles, the one on the arc.
            double t = std::acos(std::clamp((x - a.centre.x) / a.radiusX, -1.0, 1.0));
            if (t < a.startAngle - 1e-9 || t > a.endAngle + 1e-9) t = -t;
            EXPECT_GE(t, a.startAngle - 1e-9);
            EXPECT_LE(t, a.endAngle + 1e-9);
            image.toggle(static_cast<int>(x), static_cast<int>(std::lround(pointOn(a, t).y)), layer.colour);
        }
    }
    return image;
}

TEST(ChartScene, ConstantQArcsAreTheTableAndItsMirrorImages) {
    const SceneLayer& q = layerOf(ChartLayer::constantQ);
    EXPECT_EQ(q.colour, 8);
    Raster screen;
    screen.selectMode();
    const QArcTable table = buildQArcTable();
    for (int x = 2; x <= 234; ++x)
        for (std::size_t arc = 0; arc < 4; ++arc)
            toggleQPoint4(screen, x, table[static_cast<std::size_t>(x)][arc]);
    const ChartImage drawn = chartOf(screen);
    EXPECT_EQ(sampledByColumn(q), drawn);
    // The highest points of the four arcs, screen rows 133, 103, 68 and 33 at screen column 234.
    for (std::size_t arc = 0; arc < 4; ++arc) {
        const SceneArc& upperLeft = q.arcs[4 * arc];
        EXPECT_NEAR(upperLeft.centre.y - upperLeft.radiusY, (std::array{133, 103, 68, 33})[arc] - 1, 0.5);
    }
}

// ---- Labels and markers against a run of the program ----

// The text of a label in the 8 x 14 font, as the label sprites hold it: cut from the text cell
// without its top pixel row.
void paintText(const SceneLabel& label, int colour, ChartImage& image) {
    for (std::size_t c = 0; c < label.text.size(); ++c) {
        const GlyphRows& glyph = glyphOf(static_cast<std::uint8_t>(label.text[c]));
        for (int row = 1; row < kCellHeight; ++row)
            for (int col = 0; col < kCellWidth; ++col)
                if ((glyph[static_cast<std::size_t>(row)] << col) & 0x80)
                    image.toggle(static_cast<int>(label.topLeft.x) + 8 * static_cast<int>(c) + col,
                                 static_cast<int>(label.topLeft.y) + row, colour);
    }
}

class ChartSceneRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("vdx.cfg", test::kEnglishConfig);
        dir.write("vdx.pic", test::designPictureFile());
    }
    test::TempDir dir;
};

TEST_F(ChartSceneRun, LayerSwitchesDrawTheLayersAndLabelsTheDescriptionNames) {
    // From a chart with the Z layer switched off, each switch adds its layer: the grid list (or the
    // Q-arc table) and its labels in the layer's colour.
    test::HeadlessRun blank(test::kToMainLoop + "{F1}");
    blank.run();
    const GridLists lists = designGridLists();
    struct Switch {
        const char* key;
        ChartLayer layer;
    };
    for (const Switch s : {Switch{"{F2}", ChartLayer::admittance},
                           {"{F3}", ChartLayer::polar},
                           {"{F4}", ChartLayer::constantQ},
                           {"{F1}", ChartLayer::impedance}}) {
        SCOPED_TRACE(s.key);
        test::HeadlessRun run(test::kToMainLoop + "{F1}" + s.key);
        run.run();
        const SceneLayer& layer = layerOf(s.layer);
        ChartImage expected = s.layer == ChartLayer::constantQ ? sampledByColumn(layer)
                                                               : listPixels(lists, static_cast<int>(s.layer));
        EXPECT_EQ(layer.name.font, LabelFont::text);
        paintText(layer.name, layer.colour, expected);
        for (const SceneLabel& l : layer.labels)
            if (l.font == LabelFont::text) paintText(l, layer.colour, expected);
        EXPECT_EQ(difference(run.screen, blank.screen), expected);
    }
}

// What the overlay puts on the chart, painted by XOR as the raster draws it.
ChartImage paintOverlay(const ChartOverlay& o) {
    ChartImage image;
    if (o.start) {
        int x = 0, y = 0;
        // A sprite is drawn only where it lies wholly inside the chart.
        if (chartPixel({o.start->x - 1, o.start->y - 1}, x, y) && ChartImage::inside(x, y) &&
            ChartImage::inside(x + 2, y + 2))
            for (int dy = 0; dy <= 2; ++dy)
                for (int dx = 0; dx <= 2; ++dx)
                    if (dx != 1 || dy != 1) image.toggle(x + dx, y + dy, kStartMarkerColour);
    }
    if (o.end)
        for (const auto& [dx, dy] : {std::pair{-1, -1}, {1, 1}, {-1, 1}, {1, -1}})
            image.toggleAt({o.end->x + dx, o.end->y + dy}, kEndMarkerColour);
    image.toggleAt(o.cursor, kCursorColour);
    for (const ChartPoint m : o.marks) image.toggleAt(m, kMarkColour);
    for (const SceneTrajectory& t : o.trajectories)
        for (const ChartPoint p : t.points) image.toggleAt(p, kTrajectoryColour);
    if (o.construction) {
        image.toggleAt(o.construction->centre, kCircleDotColour);
        for (const ChartPoint d : o.construction->dots) image.toggleAt(d, kCircleDotColour);
    }
    return image;
}

ChartOverlay overlayOf(const test::HeadlessRun& run) {
    return describeOverlay(run.state.engine, run.state.marks,
                           {run.state.panel.cursorX, run.state.panel.cursorY});
}

TEST_F(ChartSceneRun, MarkersArcsMarksAndCirclesLandOnThePixelsTheRasterShows) {
    test::HeadlessRun before(test::kToMainLoop);
    before.run();
    const ChartOverlay plain = overlayOf(before);
    EXPECT_FALSE(plain.start || plain.end || plain.construction);
    const std::string design = "II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}C20{Enter}P";
    struct Session {
        const char* name;
        std::string keys;
        bool network, circle, waiting;
    };
    const Session sessions[] = {
        {"design, a mark and a circle", design + "{Right*40}{Up*25}Y{Left*3}T{Right*30}{Down*12}T", true,
         true, false},
        {"a sweep with crosses, then a centre chosen",
         design + "{Ctrl-P}2.5{Enter}!90{Enter}110{Enter}10{Enter}1{Enter}{Up*30}T", true, true, true},
        {"a lossy stub", "II3{Enter}X-1{Enter}{F8}T0.3{Enter}50{Enter}0.66{Enter}0.1{Enter}4", true, false,
         false},
        {"the first element deleted", design + "{F6}{Del}", true, false, false},
        {"a start alone, its elements deleted", design + "{F6}{Del}{F6}{Del}", false, false, false},
    };
    for (const Session& s : sessions) {
        SCOPED_TRACE(s.name);
        test::HeadlessRun run(test::kToMainLoop + s.keys);
        run.run();
        const ChartOverlay o = overlayOf(run);
        ASSERT_TRUE(o.start);
        ASSERT_EQ(o.end.has_value(), s.network);
        ASSERT_EQ(o.trajectories.empty(), !s.network);
        ASSERT_EQ(o.construction.has_value(), s.circle);
        if (s.circle) {
            EXPECT_EQ(o.construction->waitingForPoint, s.waiting);
        }
        ChartImage expected = paintOverlay(o);
        const ChartImage old = paintOverlay(plain);
        for (std::size_t i = 0; i < expected.colour.size(); ++i) expected.colour[i] ^= old.colour[i];
        EXPECT_EQ(difference(run.screen, before.screen), expected);
        if (!s.network) continue;
        // Each arc begins where the one before ends, the first at the start point; the last ends at
        // the end marker.
        for (std::size_t i = 0; i < o.trajectories.size(); ++i) {
            const SceneTrajectory& t = o.trajectories[i];
            ASSERT_TRUE(t.from);
            const ChartPoint begin = i == 0 ? *o.start : o.trajectories[i - 1].points.back();
            EXPECT_LT(pixelsBetween(*t.from, begin), 1e-6) << "element " << t.element;
        }
        EXPECT_LT(pixelsBetween(o.trajectories.back().points.back(), *o.end), 1e-9);
    }
}

}  // namespace
}  // namespace vdx
