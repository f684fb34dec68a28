// The generated chart picture: file layout, list discipline, and where the grids really lie.
// Expected curve positions come from the circle formulas of the Smith chart written out here
// (centre and radius of each circle in the Γ plane), not from the generator.
#include "design/grid_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster.h"
#include "view/grid_design.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

using Gamma = std::complex<double>;

constexpr int kWidth = 470;   // chart columns 0..469 = screen columns 1..470
constexpr int kHeight = 348;  // chart rows 0..347 = screen rows 1..348
constexpr double kPi = 3.141592653589793;

const std::vector<std::uint8_t>& pictureFile() {
    static const std::vector<std::uint8_t> bytes = encodeGridPicture(designGridLists());
    return bytes;
}

const GridLists& decodedLists() {
    static const GridLists lists = [] {
        GridLists l{};
        if (!decodeGridPicture(pictureFile(), l)) ADD_FAILURE() << "picture refused";
        return l;
    }();
    return lists;
}

// How often each chart pixel is named by one list, found by walking its words as the plotter does.
struct ListWalk {
    std::vector<int> named = std::vector<int>(kWidth * kHeight);
    int outsideViewport = 0;
    bool has(int x, int y) const {
        return x >= 0 && x < kWidth && y >= 0 && y < kHeight &&
               named[static_cast<std::size_t>(y * kWidth + x)] > 0;
    }
};

ListWalk walk(int list) {
    ListWalk w;
    int screenRow = 0;
    for (int i = 0; i <= kGridListLengths[static_cast<std::size_t>(list)]; ++i) {
        const int word = decodedLists()[static_cast<std::size_t>(list)][static_cast<std::size_t>(i)];
        if (word >= 1000) {
            screenRow = word - 999;
            continue;
        }
        const int x = word - 1, y = screenRow - 1;
        if (x < 0 || x >= kWidth || y < 0 || y >= kHeight)
            ++w.outsideViewport;
        else
            ++w.named[static_cast<std::size_t>(y * kWidth + x)];
    }
    return w;
}

int round(double v) {
    return static_cast<int>(std::lround(v));
}
int chartX(Gamma g) {
    return round(232 * g.real() + 234);
}
int chartY(Gamma g) {
    return round(173 - 172 * g.imag());
}

// True when the list names the pixel nearest Γ or one of its eight neighbours.
bool nearCurve(const ListWalk& w, Gamma g) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (w.has(chartX(g) + dx, chartY(g) + dy)) return true;
    return false;
}

// Connected pieces of a list's picture (8-neighbourhood): the grid is one piece, each glyph of a
// value label another.
struct Pieces {
    std::vector<int> pieceOf = std::vector<int>(kWidth * kHeight, -1);
    std::vector<int> sizes;
    int grid = -1;  // the largest piece
};

Pieces piecesOf(const ListWalk& w) {
    Pieces p;
    std::vector<int> stack;
    for (int start = 0; start < kWidth * kHeight; ++start) {
        if (w.named[static_cast<std::size_t>(start)] == 0 || p.pieceOf[static_cast<std::size_t>(start)] >= 0)
            continue;
        const int id = static_cast<int>(p.sizes.size());
        p.sizes.push_back(0);
        stack.assign(1, start);
        p.pieceOf[static_cast<std::size_t>(start)] = id;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++p.sizes.back();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = at % kWidth + dx, y = at / kWidth + dy;
                    if (!w.has(x, y) || p.pieceOf[static_cast<std::size_t>(y * kWidth + x)] >= 0) continue;
                    p.pieceOf[static_cast<std::size_t>(y * kWidth + x)] = id;
                    stack.push_back(y * kWidth + x);
                }
        }
    }
    p.grid = static_cast<int>(std::max_element(p.sizes.begin(), p.sizes.end()) - p.sizes.begin());
    return p;
}

bool onGrid(const Pieces& p, int x, int y) {
    return p.pieceOf[static_cast<std::size_t>(y * kWidth + x)] == p.grid;
}

TEST(GridPicture, FileIsTheHeaderAndTheWholeTable) {
    const std::vector<std::uint8_t>& bytes = pictureFile();
    const std::size_t tableBytes = 2 * 3 * 10701;  // 64206
    ASSERT_EQ(bytes.size(), 7 + tableBytes);
    EXPECT_EQ(bytes[0], 0xFD);
    EXPECT_EQ(bytes[5] | (bytes[6] << 8), 64206);
    GridLists again{};
    ASSERT_TRUE(decodeGridPicture(bytes, again));
    EXPECT_EQ(again, designGridLists());
}

TEST(GridPicture, EachListIsItsDrawingThenRowWordsUpToItsLengthThenZeros) {
    for (int list = 0; list < 3; ++list) {
        SCOPED_TRACE("list " + std::to_string(list));
        const auto& words = decodedLists()[static_cast<std::size_t>(list)];
        const int last = kGridListLengths[static_cast<std::size_t>(list)];
        EXPECT_GE(words[0], 1000) << "a column word before the first row word would hit screen row 0";
        int lastColumnWord = -1;
        for (int i = 0; i <= last; ++i)
            if (words[static_cast<std::size_t>(i)] < 1000) lastColumnWord = i;
        ASSERT_GT(lastColumnWord, 1000);
        for (int i = 0; i <= last; ++i) {
            const int w = words[static_cast<std::size_t>(i)];
            if (w >= 1000) {
                EXPECT_LE(w, 1347) << "row word " << i << " leaves the chart viewport";
            }
        }
        for (int i = last + 1; i < kGridListWords; ++i) ASSERT_EQ(words[static_cast<std::size_t>(i)], 0) << i;
    }
}

TEST(GridPicture, EveryPixelIsInsideTheChartViewportAndNamedOnce) {
    for (int list = 0; list < 3; ++list) {
        const ListWalk w = walk(list);
        EXPECT_EQ(w.outsideViewport, 0) << "list " << list;
        EXPECT_EQ(*std::max_element(w.named.begin(), w.named.end()), 1) << "list " << list;
    }
}

TEST(GridPicture, PlottingSetsEachLayerBitInsideTheChartOnly) {
    Raster screen;
    screen.selectMode();
    for (int list = 0; list < 3; ++list)
        toggleGridList(screen, decodedLists()[static_cast<std::size_t>(list)].data(),
                       kGridListLengths[static_cast<std::size_t>(list)], list);
    const std::array<ListWalk, 3> walks = {walk(0), walk(1), walk(2)};
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            int expected = 0;
            for (int list = 0; list < 3; ++list)
                if (walks[static_cast<std::size_t>(list)].has(x - 1, y - 1)) expected |= 1 << list;
            ASSERT_EQ(screen.at(x, y), expected) << "screen " << x << "," << y;
        }
    // The impedance and admittance grids both cross the centre: r = 1 and g = 1 pass through it.
    EXPECT_EQ(screen.at(235, 174) & 3, 3);
}

// A curve of the Γ plane: a circle (the part inside the unit circle up to its reach) or a straight
// line from the radius `from` out to the rim at an angle.
struct Curve {
    std::string name;
    int list;
    Gamma centre;
    double radius;
    double reach = HUGE_VAL;  // drawn where the resistance (conductance in list 1) is at most this
    bool straight = false;
    double angleDeg = 0, from = 0;
};

// The grids as documented: r and x in list 0, g and b in list 1, |Γ| circles and spokes in list 2.
std::vector<Curve> documentedCurves() {
    std::vector<Curve> curves;
    for (const double r : {0.0, 0.2, 0.5, 1.0, 2.0, 5.0}) {
        // constant resistance r: centre r/(1+r), radius 1/(1+r); constant conductance g: centre -g/(1+g)
        curves.push_back({"r=" + std::to_string(r), 0, {r / (1 + r), 0}, 1 / (1 + r)});
        curves.push_back({"g=" + std::to_string(r), 1, {-r / (1 + r), 0}, 1 / (1 + r)});
    }
    struct Reactance {
        double value, reach;
    };
    for (const Reactance x : {Reactance{0.2, 2}, {0.5, 5}, {1, 5}, {2, 5}, {5, HUGE_VAL}})
        for (const double sign : {1.0, -1.0}) {
            // constant reactance x: centre (1, 1/x), radius 1/|x|; constant susceptance b: centre (-1, -1/b)
            const std::string value = std::to_string(sign * x.value);
            curves.push_back({"x=" + value, 0, {1, 1 / (sign * x.value)}, 1 / x.value, x.reach});
            curves.push_back({"b=" + value, 1, {-1, -1 / (sign * x.value)}, 1 / x.value, x.reach});
        }
    curves.push_back({"real axis", 0, {}, 0, HUGE_VAL, true, 0, -1});
    curves.push_back({"real axis", 1, {}, 0, HUGE_VAL, true, 0, -1});
    for (const double m : {0.2, 0.4, 0.6, 0.8, 1.0}) curves.push_back({"|G|=" + std::to_string(m), 2, {}, m});
    for (int degrees = 0; degrees < 360; degrees += 30)
        curves.push_back(
            {std::to_string(degrees) + " degrees", 2, {}, 0, HUGE_VAL, true, double(degrees), 0.2});
    return curves;
}

double resistanceOf(Gamma g) {
    return ((1.0 + g) / (1.0 - g)).real();
}

// Whether a point of the curve's full circle or line belongs to the part that is drawn.
bool drawnPart(const Curve& c, Gamma g, double reachSlack = 1) {
    if (std::abs(g) > 1 + 1e-9) return false;
    if (c.straight) return true;
    const Gamma asImpedance = c.list == 1 ? -g : g;  // conductance reads like resistance at -Γ
    if (std::abs(1.0 - asImpedance) < 1e-9) return true;
    return resistanceOf(asImpedance) <= c.reach * reachSlack;
}

// Distance in pixels from a chart pixel to the drawn part of a curve (huge when off its part).
double pixelsFrom(const Curve& c, int x, int y) {
    const Gamma g((x - 234) / 232.0, (173 - y) / 172.0);
    Gamma nearest;
    if (c.straight) {
        const Gamma direction = std::polar(1.0, c.angleDeg * kPi / 180);
        nearest = direction * std::clamp((g * std::conj(direction)).real(), c.from, 1.0);
    } else {
        if (g == c.centre) return HUGE_VAL;
        nearest = c.centre + c.radius * (g - c.centre) / std::abs(g - c.centre);
    }
    if (!drawnPart(c, nearest, 1.1)) return HUGE_VAL;
    return std::hypot(232 * (g - nearest).real(), 172 * (g - nearest).imag());
}

TEST(GridPicture, EveryDocumentedCurveIsDrawnWithoutGaps) {
    const std::array<ListWalk, 3> walks = {walk(0), walk(1), walk(2)};
    for (const Curve& c : documentedCurves()) {
        SCOPED_TRACE(c.name + " in list " + std::to_string(c.list));
        const ListWalk& w = walks[static_cast<std::size_t>(c.list)];
        int sampled = 0, missing = 0;
        for (int k = 0; k < 6000; ++k) {
            // Finer than a pixel: 6000 steps around a circle, or along a line.
            const Gamma g = c.straight
                                ? std::polar(c.from + (1 - c.from) * k / 5999.0, c.angleDeg * kPi / 180)
                                : c.centre + std::polar(c.radius, 2 * kPi * k / 6000);
            if (!drawnPart(c, g)) continue;
            ++sampled;
            if (!nearCurve(w, g)) ++missing;
        }
        EXPECT_GT(sampled, 100);
        EXPECT_EQ(missing, 0);
    }
}

TEST(GridPicture, EveryGridPixelBelongsToADocumentedCurve) {
    const std::vector<Curve> curves = documentedCurves();
    for (int list = 0; list < 3; ++list) {
        const ListWalk w = walk(list);
        const Pieces p = piecesOf(w);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (!w.has(x, y) || !onGrid(p, x, y)) continue;
                double closest = HUGE_VAL;
                for (const Curve& c : curves)
                    if (c.list == list) closest = std::min(closest, pixelsFrom(c, x, y));
                ASSERT_LE(closest, 1.0) << "stray pixel " << x << "," << y << " in list " << list;
            }
    }
}

TEST(GridPicture, KeyPointsSitWhereTheirValuesSay) {
    const ListWalk z = walk(0), y = walk(1);
    // Γ = 0 (r = 1 and the real axis), Γ = ±j where the x = ±1 arcs meet the rim, Γ = ±1.
    for (const auto& [x, row] :
         std::vector<std::pair<int, int>>{{234, 173}, {234, 1}, {234, 345}, {2, 173}, {466, 173}}) {
        EXPECT_TRUE(z.has(x, row)) << x << "," << row;
        EXPECT_TRUE(y.has(x, row)) << x << "," << row;
    }
    // Just inside the rim the x = +1 arc runs close to Γ = +j: z = 0.01 + j is at Γ = (0.00005, 0.990).
    const Gamma nearTop = (Gamma(0.01, 1) - 1.0) / (Gamma(0.01, 1) + 1.0);
    EXPECT_TRUE(nearCurve(z, nearTop));
    EXPECT_TRUE(nearCurve(y, -std::conj(nearTop)));
}

TEST(GridPicture, GridsHaveNoLooseEndsAndTheLabelsStandApart) {
    // Glyphs of the value labels each list shows: digits and decimal points are separate pieces.
    auto glyphs = [](const std::vector<std::string>& texts) {
        int n = 0;
        for (const std::string& t : texts) n += static_cast<int>(t.size());
        return n;
    };
    const std::vector<std::string> immittance = {"1", ".5", "2", ".2", "5"};  // on the axis, then both rims
    const int immittanceGlyphs = 3 * glyphs(immittance);
    const int polarGlyphs = glyphs({".2", ".4", ".6", ".8", "0", "30", "60", "90", "120", "150", "180", "210",
                                    "240", "270", "300", "330"});
    const std::array<int, 3> expectedGlyphs = {immittanceGlyphs, immittanceGlyphs, polarGlyphs};

    std::vector<int> labelOwners(kWidth * kHeight, 0);
    for (int list = 0; list < 3; ++list) {
        SCOPED_TRACE("list " + std::to_string(list));
        const ListWalk w = walk(list);
        const Pieces p = piecesOf(w);
        int labelPieces = 0;
        for (std::size_t i = 0; i < p.sizes.size(); ++i)
            if (static_cast<int>(i) != p.grid) {
                ++labelPieces;
                EXPECT_LE(p.sizes[i], 13) << "a piece of curve is cut off from the grid";
            }
        EXPECT_EQ(labelPieces, expectedGlyphs[static_cast<std::size_t>(list)]);
        for (int row = 0; row < kHeight; ++row)
            for (int x = 0; x < kWidth; ++x) {
                if (!w.has(x, row)) continue;
                if (onGrid(p, x, row)) {
                    int neighbours = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) neighbours += (dx || dy) && w.has(x + dx, row + dy);
                    EXPECT_GE(neighbours, 2) << "loose end or gap at " << x << "," << row;
                    continue;
                }
                // A label pixel: inside the unit circle, off the constant-Q value labels and the layer
                // labels, and not under another list's label.
                EXPECT_LT(std::hypot((x - 234) / 232.0, (173 - row) / 172.0), 1.0) << x << "," << row;
                const bool inQLabel = (x >= 240 && x <= 255 && row >= 120 && row <= 149) ||
                                      (x >= 248 && x <= 263 && row >= 20 && row <= 119);
                EXPECT_FALSE(inQLabel) << x << "," << row;
                EXPECT_EQ(labelOwners[static_cast<std::size_t>(row * kWidth + x)], 0) << x << "," << row;
                labelOwners[static_cast<std::size_t>(row * kWidth + x)] = list + 1;
            }
        for (int row = 18; row <= 43; ++row)
            for (int x = 398; x <= 424; ++x)
                EXPECT_FALSE(w.has(x, row)) << "layer label spot " << x << "," << row;
    }
}

TEST(GridPicture, AdmittanceGridIsTheImpedanceGridTurnedAboutTheCentre) {
    const ListWalk z = walk(0), y = walk(1);
    const Pieces zp = piecesOf(z), yp = piecesOf(y);
    int gridPixels = 0;
    for (int row = 0; row < kHeight; ++row)
        for (int x = 0; x < kWidth; ++x) {
            const bool zGrid = z.has(x, row) && onGrid(zp, x, row);
            // Γ -> -Γ is x -> 468 - x, row -> 346 - row; the grid is symmetric about the real axis too.
            const int mx = 468 - x, mirrorRow = 346 - row;
            const bool yTurned = y.has(mx, mirrorRow) && onGrid(yp, mx, mirrorRow);
            const bool yMirrored = y.has(mx, row) && onGrid(yp, mx, row);
            const bool zFlipped = z.has(x, mirrorRow) && onGrid(zp, x, mirrorRow);
            ASSERT_EQ(zGrid, yTurned) << x << "," << row;
            ASSERT_EQ(zGrid, yMirrored) << x << "," << row;
            ASSERT_EQ(zGrid, zFlipped) << x << "," << row;
            gridPixels += zGrid;
        }
    EXPECT_GT(gridPixels, 5000);
}

}  // namespace
}  // namespace vdx
