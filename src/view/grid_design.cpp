#include "view/grid_design.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "view/chart_geometry.h"
#include "view/chart_mapping.h"

namespace vdx {
namespace {

using Gamma = std::complex<double>;

// The chart viewport in chart coordinates (screen = chart + 1).
constexpr int kChartWidth = 470;
constexpr int kChartHeight = 348;
// Row word of chart row 0 (screen row 1).
constexpr int kRowWordBase = 1000;
// Mirror lines through the chart centre: x -> 468 - x turns Γ into -conj(Γ), y -> 346 - y into conj(Γ).
constexpr int kMirrorSumX = 2 * 234;
constexpr int kMirrorSumY = 2 * 173;
constexpr double kDegree = std::numbers::pi / 180;
constexpr double kToOpenCircuit = std::numeric_limits<double>::infinity();

struct Pixel {
    int x = 0;
    int y = 0;
    bool operator==(const Pixel&) const = default;
};

int chebyshev(Pixel a, Pixel b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

bool insideViewport(Pixel p) {
    return p.x >= 0 && p.x < kChartWidth && p.y >= 0 && p.y < kChartHeight;
}

// Nearest chart pixel of Γ, or nothing when Γ has none inside the viewport.
std::optional<Pixel> pixelOf(Gamma g) {
    const double x = kPixelsPerUnitX * g.real() + kChartCentreX;
    const double y = kChartCentreY - kPixelsPerUnitY * g.imag();
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e4 || std::abs(y) > 1e4) return std::nullopt;
    const Pixel p{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    if (!insideViewport(p)) return std::nullopt;
    return p;
}

Pixel pixelOrThrow(Gamma g) {
    const auto p = pixelOf(g);
    if (!p) throw std::logic_error("grid point outside the chart viewport");
    return *p;
}

double gammaMagnitudeAt(Pixel p) {
    return std::hypot((p.x - kChartCentreX) / kPixelsPerUnitX, (kChartCentreY - p.y) / kPixelsPerUnitY);
}

Gamma gammaOfImpedance(double r, double x) {
    // 1 - 2/(z + 1) stays finite as z grows without bound and tends to the open-circuit point.
    return 1.0 - 2.0 / Gamma(r + 1, x);
}

class PixelMask {
  public:
    bool test(Pixel p) const { return insideViewport(p) && bits_[index(p)] != 0; }
    void set(Pixel p) {
        if (insideViewport(p)) bits_[index(p)] = 1;
    }
    void merge(const PixelMask& other) {
        for (std::size_t i = 0; i < bits_.size(); ++i) bits_[i] |= other.bits_[i];
    }
    template <class Map>
    PixelMask mapped(Map map) const {
        PixelMask out;
        for (int y = 0; y < kChartHeight; ++y)
            for (int x = 0; x < kChartWidth; ++x)
                if (test({x, y})) out.set(map(Pixel{x, y}));
        return out;
    }

  private:
    static std::size_t index(Pixel p) { return static_cast<std::size_t>(p.y) * kChartWidth + p.x; }
    std::vector<std::uint8_t> bits_ = std::vector<std::uint8_t>(kChartWidth * kChartHeight);
};

Pixel mirroredAcrossRealAxis(Pixel p) {
    return {p.x, kMirrorSumY - p.y};
}
Pixel mirroredAcrossImaginaryAxis(Pixel p) {
    return {kMirrorSumX - p.x, p.y};
}

// Draws Γ(t), t0 <= t <= t1, as an 8-connected path one pixel wide: the parameter is halved until
// neighbouring samples land on touching pixels, so steep parts get no gaps, and a pixel whose two
// neighbours on the path already touch is left out, so the line has no staircase corners.
template <class Curve>
void tracePath(const Curve& gammaAt, double t0, double t1, PixelMask& mask) {
    constexpr int kSegments = 256;
    constexpr int kMaxDepth = 48;
    std::vector<Pixel> path;
    auto pixelAt = [&](double t) { return pixelOrThrow(gammaAt(t)); };
    auto append = [&](Pixel p) {
        if (!path.empty() && path.back() == p) return;
        while (path.size() >= 2 && chebyshev(path[path.size() - 2], p) <= 1) path.pop_back();
        path.push_back(p);
    };
    auto refine = [&](auto&& self, double ta, Pixel pa, double tb, Pixel pb, int depth) -> void {
        if (chebyshev(pa, pb) <= 1) {
            append(pb);
            return;
        }
        if (depth == 0) throw std::logic_error("grid curve does not converge to a connected path");
        const double tm = 0.5 * (ta + tb);
        const Pixel pm = pixelAt(tm);
        self(self, ta, pa, tm, pm, depth - 1);
        self(self, tm, pm, tb, pb, depth - 1);
    };
    Pixel previous = pixelAt(t0);
    append(previous);
    for (int i = 1; i <= kSegments; ++i) {
        const double t = i == kSegments ? t1 : t0 + (t1 - t0) * i / kSegments;
        const Pixel next = pixelAt(t);
        refine(refine, t0 + (t1 - t0) * (i - 1) / kSegments, previous, t, next, kMaxDepth);
        previous = next;
    }
    for (const Pixel p : path) mask.set(p);
}

// Upper half (Γi >= 0) of the constant-resistance circle r, from the real axis to reactance xMax.
void traceResistanceCircle(double r, double xMax, PixelMask& mask) {
    tracePath([r](double s) { return gammaOfImpedance(r, std::tan(s)); }, 0, std::atan(xMax), mask);
}

// Constant-reactance arc x from the rim (r = 0) inwards to resistance rMax.
void traceReactanceArc(double x, double rMax, PixelMask& mask) {
    tracePath([x](double s) { return gammaOfImpedance(std::tan(s), x); }, 0, std::atan(rMax), mask);
}

void traceGammaCircle(double radius, PixelMask& mask) {
    tracePath([radius](double a) { return std::polar(radius, a); }, 0, std::numbers::pi, mask);
}

void traceGammaSpoke(double angleDeg, double fromRadius, double toRadius, PixelMask& mask) {
    tracePath([angleDeg](double radius) { return std::polar(radius, angleDeg * kDegree); }, fromRadius,
              toRadius, mask);
}

// ---- Value labels in a 3 x 5 pixel font ----

struct Glyph {
    char ch;
    int width;
    std::array<std::uint8_t, 5> rows;  // top row first; bit (width - 1 - i) is column i
};

constexpr std::array<Glyph, 11> kGlyphs = {{
    {'0', 3, {0b111, 0b101, 0b101, 0b101, 0b111}},
    {'1', 3, {0b010, 0b110, 0b010, 0b010, 0b111}},
    {'2', 3, {0b111, 0b001, 0b111, 0b100, 0b111}},
    {'3', 3, {0b111, 0b001, 0b011, 0b001, 0b111}},
    {'4', 3, {0b101, 0b101, 0b111, 0b001, 0b001}},
    {'5', 3, {0b111, 0b100, 0b111, 0b001, 0b111}},
    {'6', 3, {0b111, 0b100, 0b111, 0b101, 0b111}},
    {'7', 3, {0b111, 0b001, 0b010, 0b010, 0b010}},
    {'8', 3, {0b111, 0b101, 0b111, 0b101, 0b111}},
    {'9', 3, {0b111, 0b101, 0b111, 0b001, 0b111}},
    {'.', 1, {0b0, 0b0, 0b0, 0b0, 0b1}},
}};
constexpr int kGlyphHeight = 5;

const Glyph& glyphOf(char ch) {
    for (const Glyph& g : kGlyphs)
        if (g.ch == ch) return g;
    throw std::logic_error(std::string("no glyph for label character ") + ch);
}

int textWidth(std::string_view text) {
    int width = -1;
    for (const char ch : text) width += glyphOf(ch).width + 1;
    return std::max(width, 0);
}

void stampText(std::string_view text, Pixel topLeft, PixelMask& mask) {
    int x = topLeft.x;
    for (const char ch : text) {
        const Glyph& g = glyphOf(ch);
        for (int row = 0; row < kGlyphHeight; ++row)
            for (int col = 0; col < g.width; ++col)
                if ((g.rows[static_cast<std::size_t>(row)] >> (g.width - 1 - col)) & 1)
                    mask.set({x + col, topLeft.y + row});
        x += g.width + 1;
    }
}

struct Box {
    int x1, y1, x2, y2;  // inclusive chart pixels
    bool overlaps(const Box& o) const { return x1 <= o.x2 && o.x1 <= x2 && y1 <= o.y2 && o.y1 <= y2; }
};

// Spots other drawings use: the constant-Q value labels and the four layer labels.
constexpr std::array<Box, 5> kReservedSpots = {{
    {240, 120, 255, 149},
    {248, 90, 263, 119},
    {248, 55, 263, 84},
    {248, 20, 263, 49},
    {398, 18, 424, 43},
}};

struct LabelSpec {
    std::string text;
    Pixel preferred;  // top-left corner the label would ideally take
};

struct PlacedLabel {
    std::string text;
    Pixel topLeft;
};

// A label needs a box of its own: one pixel of clearance from every grid pixel of its list and
// from every label of any list (so layers shown together keep their labels apart), inside the
// unit circle and off the reserved spots.
bool labelFits(const Box& box, const PixelMask& curves, const std::vector<Box>& taken) {
    const Box clearance{box.x1 - 1, box.y1 - 1, box.x2 + 1, box.y2 + 1};
    for (const Box& spot : kReservedSpots)
        if (clearance.overlaps(spot)) return false;
    for (const Box& other : taken)
        if (clearance.overlaps(other)) return false;
    for (int y = clearance.y1; y <= clearance.y2; ++y)
        for (int x = clearance.x1; x <= clearance.x2; ++x) {
            const Pixel p{x, y};
            if (!insideViewport(p) || curves.test(p) || gammaMagnitudeAt(p) >= 0.99) return false;
        }
    return true;
}

// Places each label at the free spot nearest its preferred corner and adds its box to taken; a
// label with no free spot within reach is left out.
std::vector<PlacedLabel> placeLabels(const std::vector<LabelSpec>& specs, const PixelMask& curves,
                                     std::vector<Box>& taken) {
    constexpr int kReach = 9;
    std::vector<Pixel> offsets;
    for (int dy = -kReach; dy <= kReach; ++dy)
        for (int dx = -kReach; dx <= kReach; ++dx) offsets.push_back({dx, dy});
    std::stable_sort(offsets.begin(), offsets.end(),
                     [](Pixel a, Pixel b) { return a.x * a.x + a.y * a.y < b.x * b.x + b.y * b.y; });
    std::vector<PlacedLabel> placed;
    for (const LabelSpec& spec : specs) {
        const int width = textWidth(spec.text);
        for (const Pixel d : offsets) {
            const Pixel corner{spec.preferred.x + d.x, spec.preferred.y + d.y};
            const Box box{corner.x, corner.y, corner.x + width - 1, corner.y + kGlyphHeight - 1};
            if (!labelFits(box, curves, taken)) continue;
            placed.push_back({spec.text, corner});
            taken.push_back(box);
            break;
        }
    }
    return placed;
}

// ---- Packing into pixel word lists ----

std::vector<std::int16_t> wordsOf(const PixelMask& mask) {
    std::vector<std::int16_t> words;
    for (int y = 0; y < kChartHeight; ++y) {
        bool rowStarted = false;
        for (int x = 0; x < kChartWidth; ++x) {
            if (!mask.test({x, y})) continue;
            if (!rowStarted) words.push_back(static_cast<std::int16_t>(kRowWordBase + y));
            rowStarted = true;
            words.push_back(static_cast<std::int16_t>(x + 1));
        }
    }
    return words;
}

// The drawing followed by its last row word repeated up to word lastWord; zeros after it.
std::array<std::int16_t, kGridListWords> paddedList(const std::vector<std::int16_t>& words, int lastWord) {
    std::array<std::int16_t, kGridListWords> list{};
    std::int16_t padding = kRowWordBase;
    for (std::size_t i = 0; i < words.size(); ++i) {
        list[i] = words[i];
        if (words[i] >= kRowWordBase) padding = words[i];
    }
    for (std::size_t i = words.size(); i <= static_cast<std::size_t>(lastWord); ++i) list[i] = padding;
    return list;
}

// Curves plus as many labels, in order of importance, as the list's length allows; the labels
// stamped are added to `shown`.
std::array<std::int16_t, kGridListWords> composeList(const PixelMask& curves,
                                                     const std::vector<LabelSpec>& labels, int list,
                                                     std::vector<Box>& takenLabels,
                                                     std::vector<GridLabel>& shown) {
    const int lastWord = kGridListLengths[static_cast<std::size_t>(list)];
    const std::size_t capacity = static_cast<std::size_t>(lastWord) + 1;
    if (wordsOf(curves).size() > capacity) throw std::logic_error("grid curves exceed the list length");
    const std::vector<PlacedLabel> placed = placeLabels(labels, curves, takenLabels);
    for (std::size_t count = placed.size() + 1; count-- > 0;) {
        PixelMask picture = curves;
        for (std::size_t i = 0; i < count; ++i) stampText(placed[i].text, placed[i].topLeft, picture);
        const std::vector<std::int16_t> words = wordsOf(picture);
        if (words.size() > capacity) continue;
        for (std::size_t i = 0; i < count; ++i)
            shown.push_back({placed[i].text, list, placed[i].topLeft.x, placed[i].topLeft.y,
                             textWidth(placed[i].text), kGlyphHeight});
        return paddedList(words, lastWord);
    }
    throw std::logic_error("grid curves exceed the list length");  // not reached: count 0 fits
}

// ---- The three grids ----

struct GridValue {
    double value;
    const char* text;
    double reach = kToOpenCircuit;  // circles: the reactance where they stop; arcs: the resistance
};

// In order of importance: labels at the end are the first dropped when a list runs short. Near the
// open-circuit point every curve converges; the small reactance arcs stop at a resistance circle
// instead of merging into one wedge along the real axis.
constexpr std::array<GridValue, 5> kResistances = {{{1, "1"}, {0.5, ".5"}, {2, "2"}, {0.2, ".2"}, {5, "5"}}};
constexpr std::array<GridValue, 5> kReactances = {{
    {1, "1", 5},
    {0.5, ".5", 5},
    {2, "2", 5},
    {0.2, ".2", 2},
    {5, "5", kToOpenCircuit},
}};

PixelMask impedanceCurves() {
    PixelMask upper;
    traceResistanceCircle(0, kToOpenCircuit, upper);  // the rim
    traceReactanceArc(0, kToOpenCircuit, upper);      // the real axis
    for (const GridValue& r : kResistances) traceResistanceCircle(r.value, r.reach, upper);
    for (const GridValue& x : kReactances) traceReactanceArc(x.value, x.reach, upper);
    PixelMask whole = upper.mapped(mirroredAcrossRealAxis);
    whole.merge(upper);
    return whole;
}

// Labels of the impedance grid: resistances just above the real axis, left of their circle;
// reactances just inside the rim beside their arcs, both halves.
std::vector<LabelSpec> impedanceLabels() {
    std::vector<LabelSpec> specs;
    for (const GridValue& r : kResistances) {
        const Pixel crossing = pixelOrThrow(gammaOfImpedance(r.value, 0));
        specs.push_back({r.text, {crossing.x - 1 - textWidth(r.text), crossing.y - 1 - kGlyphHeight}});
    }
    for (const GridValue& x : kReactances)
        for (const double sign : {1.0, -1.0}) {
            // About a dozen pixels in from the rim: 1 - |Γ| is close to 2r / (1 + x²) there.
            const double r = 0.03 * (1 + x.value * x.value);
            const Pixel anchor = pixelOrThrow(gammaOfImpedance(r, sign * x.value));
            specs.push_back({x.text, {anchor.x - textWidth(x.text) / 2, anchor.y - kGlyphHeight / 2}});
        }
    return specs;
}

std::vector<LabelSpec> mirroredLabels(const std::vector<LabelSpec>& specs) {
    std::vector<LabelSpec> out;
    for (const LabelSpec& s : specs)
        out.push_back({s.text, {kMirrorSumX - (s.preferred.x + textWidth(s.text) - 1), s.preferred.y}});
    return out;
}

constexpr std::array<GridValue, 4> kGammaRadii = {{{0.2, ".2"}, {0.4, ".4"}, {0.6, ".6"}, {0.8, ".8"}}};
constexpr double kRimRadius = 1;
// The spokes start at the innermost circle: inside it the angle of a near match hardly matters.
constexpr double kSpokeStartRadius = 0.2;
constexpr double kSpokeStepDeg = 30;

PixelMask polarCurves() {
    PixelMask upper;
    for (const GridValue& radius : kGammaRadii) traceGammaCircle(radius.value, upper);
    traceGammaCircle(kRimRadius, upper);
    for (double angle = 0; angle <= 180; angle += kSpokeStepDeg)
        traceGammaSpoke(angle, kSpokeStartRadius, kRimRadius, upper);
    PixelMask whole = upper.mapped(mirroredAcrossRealAxis);
    whole.merge(upper);
    return whole;
}

// Magnitudes just below the positive real axis, right of their circle; angles in degrees
// (0..330, as the readout gives them) just inside the rim beside their spokes.
std::vector<LabelSpec> polarLabels() {
    std::vector<LabelSpec> specs;
    for (const GridValue& radius : kGammaRadii) {
        const Pixel crossing = pixelOrThrow(Gamma(radius.value, 0));
        specs.push_back({radius.text, {crossing.x + 2, crossing.y + 2}});
    }
    for (int angle = 0; angle < 360; angle += static_cast<int>(kSpokeStepDeg)) {
        const std::string text = std::to_string(angle);
        const Pixel anchor = pixelOrThrow(std::polar(0.92, angle * kDegree));
        specs.push_back({text, {anchor.x - textWidth(text) / 2, anchor.y - kGlyphHeight / 2}});
    }
    return specs;
}

// ---- The same curves as arcs and lines of the Γ plane ----

constexpr double kFullTurn = 2 * std::numbers::pi;

vdx::Gamma planePoint(Gamma g) {
    return {g.real(), g.imag()};
}

// z = r + jx, where either may be infinite: every such z is the open-circuit point.
Gamma impedancePoint(double r, double x) {
    if (std::isinf(r) || std::isinf(x)) return 1;
    return gammaOfImpedance(r, x);
}

// The anticlockwise arc from angle `from` to angle `to` (taken up to a full turn above `from`).
GridArc arcBetween(Gamma centre, double radius, double from, double to) {
    while (to <= from) to += kFullTurn;
    return {planePoint(centre), radius, from, to};
}

GridArc arcMirroredAcrossRealAxis(const GridArc& a) {
    return {{a.centre.re, -a.centre.im}, a.radius, -a.endAngle, -a.startAngle};
}

// Both halves of the constant-resistance circle r up to reactance ±xMax: the traced half runs from
// the real axis (angle π about the centre) clockwise, so with its mirror image it is one arc.
GridArc resistanceArc(double r, double xMax) {
    const Gamma centre(r / (1 + r), 0);
    const double reach = std::arg(impedancePoint(r, xMax) - centre);
    return arcBetween(centre, 1 / (1 + r), reach, kFullTurn - reach);
}

// The constant-reactance arc x > 0 from the rim inwards to resistance rMax runs anticlockwise about
// its centre; the arc of -x is its mirror image.
GridArc reactanceArc(double x, double rMax) {
    const Gamma centre(1, 1 / x);
    return arcBetween(centre, 1 / x, std::arg(impedancePoint(0, x) - centre),
                      std::arg(impedancePoint(rMax, x) - centre));
}

GridCurves impedanceGeometry() {
    GridCurves c;
    c.arcs.push_back(resistanceArc(0, kToOpenCircuit));  // the rim
    c.segments.push_back({planePoint(impedancePoint(0, 0)), planePoint(impedancePoint(kToOpenCircuit, 0))});
    for (const GridValue& r : kResistances) c.arcs.push_back(resistanceArc(r.value, r.reach));
    for (const GridValue& x : kReactances) {
        const GridArc upper = reactanceArc(x.value, x.reach);
        c.arcs.push_back(upper);
        c.arcs.push_back(arcMirroredAcrossRealAxis(upper));
    }
    return c;
}

// Γ -> -conj(Γ), as the admittance grid is made from the impedance grid.
GridCurves curvesMirroredAcrossImaginaryAxis(const GridCurves& curves) {
    GridCurves out;
    for (const GridArc& a : curves.arcs)
        out.arcs.push_back({{-a.centre.re, a.centre.im},
                            a.radius,
                            std::numbers::pi - a.endAngle,
                            std::numbers::pi - a.startAngle});
    for (const GridSegment& s : curves.segments)
        out.segments.push_back({{-s.from.re, s.from.im}, {-s.to.re, s.to.im}});
    return out;
}

GridCurves polarGeometry() {
    GridCurves c;
    for (const GridValue& radius : kGammaRadii) c.arcs.push_back(arcBetween(0, radius.value, 0, kFullTurn));
    c.arcs.push_back(arcBetween(0, kRimRadius, 0, kFullTurn));
    for (double angle = 0; angle <= 180; angle += kSpokeStepDeg) {
        const Gamma from = std::polar(kSpokeStartRadius, angle * kDegree);
        const Gamma to = std::polar(kRimRadius, angle * kDegree);
        c.segments.push_back({planePoint(from), planePoint(to)});
        // The spokes along the real axis are their own mirror images.
        if (angle > 0 && angle < 180)
            c.segments.push_back({planePoint(std::conj(from)), planePoint(std::conj(to))});
    }
    return c;
}

}  // namespace

std::array<GridCurves, 3> gridCurves() {
    const GridCurves impedance = impedanceGeometry();
    return {impedance, curvesMirroredAcrossImaginaryAxis(impedance), polarGeometry()};
}

GridDesign designGrid() {
    const PixelMask impedance = impedanceCurves();
    const PixelMask admittance = impedance.mapped(mirroredAcrossImaginaryAxis);
    const std::vector<LabelSpec> zLabels = impedanceLabels();
    std::vector<Box> takenLabels;
    GridDesign grid{};
    grid.lists[0] = composeList(impedance, zLabels, 0, takenLabels, grid.labels);
    grid.lists[1] = composeList(admittance, mirroredLabels(zLabels), 1, takenLabels, grid.labels);
    grid.lists[2] = composeList(polarCurves(), polarLabels(), 2, takenLabels, grid.labels);
    return grid;
}

GridLists designGridLists() {
    return designGrid().lists;
}

}  // namespace vdx
