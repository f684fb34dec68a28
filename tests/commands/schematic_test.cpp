// The element symbols against their drawings: exact pixels for the straight-line ones, shape checks
// for the transformer, and the combinations that draw nothing. Then the "=" view: its band, its
// keys, and the chart it puts back.
#include "commands/schematic.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "rf/element_kinds.h"
#include "support/headless_run.h"
#include "support/test_elements.h"
#include "support/test_picture.h"

namespace vdx {
namespace {

using test::makeElement;

constexpr int kX0 = 100, kY0 = 120;  // cell origin used by the tests, whole-screen pixels

struct Seg {
    int x1, y1, x2, y2;
};

// The screen after drawing on a cleared whole-screen viewport.
Raster drawn(const std::function<void(Program&)>& draw) {
    test::HeadlessRun run("");
    run.runWith([&](Program& p) {
        p.screen.setFullViewport();
        p.screen.clearScreen();
        draw(p);
    });
    return run.screen;
}

// Pixels of horizontal and vertical segments, offsets from the cell origin.
std::vector<std::vector<bool>> pixelsOf(const std::vector<Seg>& segments) {
    std::vector<std::vector<bool>> on(kScreenHeight, std::vector<bool>(kScreenWidth, false));
    for (const Seg& s : segments) {
        for (int y = std::min(s.y1, s.y2); y <= std::max(s.y1, s.y2); ++y)
            for (int x = std::min(s.x1, s.x2); x <= std::max(s.x1, s.x2); ++x)
                on[static_cast<std::size_t>(kY0 + y)][static_cast<std::size_t>(kX0 + x)] = true;
    }
    return on;
}

int litPixels(const Raster& screen) {
    int lit = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) lit += screen.at(x, y) != 0;
    return lit;
}

const Seg kSignal{0, 10, 54, 10}, kCommon{0, 80, 54, 80};

struct SymbolCase {
    const char* name;
    double kind, connection;
    std::vector<Seg> segments;  // as the symbol table describes the drawing
};

TEST(Schematic, StraightLineSymbolsLightExactlyTheirSegments) {
    const std::vector<Seg> boxAcross = {kSignal,          kCommon,          {27, 10, 27, 25},
                                        {22, 25, 32, 25}, {22, 65, 32, 65}, {22, 25, 22, 65},
                                        {32, 25, 32, 65}, {27, 65, 27, 80}};
    const std::vector<Seg> boxInRail = {{0, 10, 7, 10},  {47, 10, 54, 10}, kCommon,        {7, 7, 7, 13},
                                        {47, 7, 47, 13}, {7, 7, 47, 7},    {7, 13, 47, 13}};
    auto plus = [](std::vector<Seg> a, const std::vector<Seg>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Seg> stubSeries = {
        kCommon, {0, 10, 24, 10}, {30, 10, 54, 10}, {24, 10, 24, 50}, {30, 10, 30, 50}};
    const std::vector<Seg> stubParallel = {kSignal,          kCommon,          {10, 10, 10, 42},
                                           {10, 48, 10, 80}, {10, 42, 48, 42}, {10, 48, 48, 48}};
    const SymbolCase cases[] = {
        {"Z parallel", 90, 80, boxAcross},
        {"Z series", 90, 83, boxInRail},
        {"L parallel", 76, 80, plus(boxAcross, {{25, 43, 25, 47}, {25, 47, 29, 47}})},
        {"L series", 76, 83, plus(boxInRail, {{26, 9, 26, 11}, {26, 11, 28, 11}})},
        {"C parallel",
         67,
         80,
         {kSignal, kCommon, {27, 10, 27, 43}, {17, 43, 37, 43}, {17, 47, 37, 47}, {27, 47, 27, 80}}},
        {"C series", 67, 83, {{0, 10, 24, 10}, {30, 10, 54, 10}, kCommon, {24, 3, 24, 17}, {30, 3, 30, 17}}},
        {"T cascade",
         84,
         48,
         {{0, 10, 7, 10},
          {47, 10, 54, 10},
          kCommon,
          {7, 8, 7, 12},
          {47, 8, 47, 12},
          {7, 8, 47, 8},
          {7, 12, 47, 12},
          {7, 16, 47, 16},
          {27, 16, 27, 80}}},
        {"T open series stub", 84, 49, stubSeries},
        {"T shorted series stub", 84, 50, plus(stubSeries, {{22, 45, 32, 45}})},
        {"T open parallel stub", 84, 51, stubParallel},
        {"T shorted parallel stub", 84, 52, plus(stubParallel, {{44, 40, 44, 50}})},
    };
    for (const SymbolCase& c : cases) {
        const Raster screen =
            drawn([&](Program& p) { drawElementSymbol(p, c.kind, c.connection, kX0, kY0); });
        const auto expected = pixelsOf(c.segments);
        int wrong = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                wrong += screen.at(x, y) !=
                         (expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] ? 15 : 0);
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST(Schematic, TransformerIsMirroredAboutItsMiddleAndBreaksTheSignalRail) {
    const Raster screen = drawn([](Program& p) { drawElementSymbol(p, kKindTransformer, 0, kX0, kY0); });
    auto at = [&](int x, int y) { return screen.at(kX0 + x, kY0 + y); };
    // Crossing lines meet their ends; the uprights and rail pieces are whole.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{38, 45},
                                                               {16, 45},
                                                               {18, 30},
                                                               {18, 60},
                                                               {36, 30},
                                                               {36, 60},
                                                               {18, 20},
                                                               {36, 70},
                                                               {0, 10},
                                                               {54, 80}})
        EXPECT_EQ(at(x, y), 15) << x << "," << y;
    for (int x = 19; x <= 35; ++x) EXPECT_EQ(at(x, 10), 0) << x;
    for (int d = 1; d <= 34; ++d)
        for (int x = 0; x <= 54; ++x) EXPECT_EQ(at(x, 45 - d), at(x, 45 + d)) << x << " " << d;
}

TEST(Schematic, LineSymbolsMatchTheLineElementAndUnknownCodesAreCascades) {
    for (int k = 0; k <= 4; ++k) {
        const Raster line = drawn([&](Program& p) { drawLineSymbol(p, k, kX0, kY0); });
        const Raster element =
            drawn([&](Program& p) { drawElementSymbol(p, kKindLine, kLineCascade + k, kX0, kY0); });
        EXPECT_TRUE(test::sameScreen(line, element)) << k;
    }
    const Raster cascade = drawn([](Program& p) { drawLineSymbol(p, 0, kX0, kY0); });
    for (const double code : {55.0, 32.0, 53.0, 48.5, 0.0})
        EXPECT_TRUE(test::sameScreen(
            cascade, drawn([&](Program& p) { drawElementSymbol(p, kKindLine, code, kX0, kY0); })))
            << code;
    EXPECT_TRUE(test::sameScreen(cascade, drawn([](Program& p) { drawLineSymbol(p, 9, kX0, kY0); })));
}

TEST(Schematic, CombinationsOutsideTheTableDrawNothing) {
    struct Case {
        double kind, connection;
    };
    const Case cases[] = {{kKindImpedance, kConnectionBlank},
                          {kKindInductor, 48},
                          {kKindCapacitor, 115},
                          {81, kConnectionSeries},
                          {0, 0},
                          {kKindImpedance, 83.5}};
    for (const Case& c : cases)
        EXPECT_EQ(litPixels(drawn([&](Program& p) { drawElementSymbol(p, c.kind, c.connection, kX0, kY0); })),
                  0)
            << c.kind << " " << c.connection;
}

// A kind's glyph fits the connections the kind takes: each of them draws a symbol that reaches both
// rails at the cell's edges.
TEST(Schematic, EveryKindDrawsASymbolForEveryConnectionItTakes) {
    for (const ElementKind& k : kElementKinds) {
        for (const char key : connectionKeys(k.connections)) {
            const Raster screen = drawn(
                [&](Program& p) { drawElementSymbol(p, k.code, static_cast<unsigned char>(key), kX0, kY0); });
            for (const int x : {0, kSymbolCellWidth}) {
                EXPECT_EQ(screen.at(kX0 + x, kY0 + 10), 15) << k.letter << " " << key << " x " << x;
                EXPECT_EQ(screen.at(kX0 + x, kY0 + 80), 15) << k.letter << " " << key << " x " << x;
            }
        }
    }
}

TEST(Schematic, NeighbouringCellsJoinTheirRails) {
    const Raster screen = drawn([](Program& p) {
        drawElementSymbol(p, kKindCapacitor, kConnectionParallel, kX0, kY0);
        drawElementSymbol(p, kKindTransformer, kConnectionBlank, kX0 + kSymbolCellWidth, kY0);
    });
    for (int x = 0; x <= 2 * kSymbolCellWidth; ++x) EXPECT_EQ(screen.at(kX0 + x, kY0 + 80), 15) << x;
    for (int x = 0; x <= kSymbolCellWidth + 18; ++x) EXPECT_EQ(screen.at(kX0 + x, kY0 + 10), 15) << x;
}

// ---- The "=" view ----

// A screen with something on every pixel, so that clearing and restoring both show.
void paintPattern(Raster& screen) {
    screen.setFullViewport();
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) screen.setPixel(x, y, (x * 7 + y * 3) % 16);
}

struct Cell {
    std::vector<Seg> segments;  // offsets from the cell origin
};

// The view as its drawing rules describe it: colour of every pixel of the cleared area
// (7,117)-(463,232); cells start at x = 20 + 54 (i - 1), y = 129.
std::vector<std::vector<int>> expectedBand(const std::vector<Cell>& cells) {
    std::vector<std::vector<int>> c(kScreenHeight, std::vector<int>(kScreenWidth, -1));
    for (int y = 117; y <= 232; ++y)
        for (int x = 7; x <= 463; ++x) {
            const bool frame = ((x == 8 || x == 462) && y >= 118 && y <= 231) ||
                               ((y == 118 || y == 231) && x >= 8 && x <= 462);
            c[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = frame ? 14 : 0;
        }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int x0 = 20 + 54 * static_cast<int>(i), y0 = 129;
        for (const Seg& s : cells[i].segments)
            for (int y = std::min(s.y1, s.y2); y <= std::max(s.y1, s.y2); ++y)
                for (int x = std::min(s.x1, s.x2); x <= std::max(s.x1, s.x2); ++x)
                    c[static_cast<std::size_t>(y0 + y)][static_cast<std::size_t>(x0 + x)] = 15;
    }
    return c;
}

const Cell kBareRails{{kSignal, kCommon}};
const Cell kCapacitorAcross{
    {kSignal, kCommon, {27, 10, 27, 43}, {17, 43, 37, 43}, {17, 47, 37, 47}, {27, 47, 27, 80}}};

// Pixels of the cleared area that differ from the expectation; pixels outside it must still show
// the pattern.
int wrongPixels(const Raster& screen, const std::vector<std::vector<int>>& expected) {
    Raster pattern;
    paintPattern(pattern);
    int wrong = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const int e = expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            wrong += screen.at(x, y) != (e < 0 ? pattern.at(x, y) : e);
        }
    return wrong;
}

// Element codes as the network file stores them: characters.
// Runs the view over the pattern on a network of the given elements; the script is typed into it.
// `closed` tells whether the view returned before the script ran out.
struct ViewRun {
    ViewRun(const std::vector<Element>& elements, const std::string& script) : run(script) {
        run.state.design.elementCount = static_cast<int>(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) run.state.design.elementTable[i + 1] = elements[i];
        run.runWith([](Program& p) {
            paintPattern(p.screen);
            setChartViewport(p);
            schematicCommand(p);
        });
    }
    bool closed() const { return run.ended; }
    test::HeadlessRun run;
};

TEST(SchematicView, NoElementsShowsEightCellsOfBareRails) {
    ViewRun view({}, "");
    EXPECT_FALSE(view.closed());
    EXPECT_EQ(wrongPixels(view.run.screen, expectedBand(std::vector<Cell>(8, kBareRails))), 0);
}

TEST(SchematicView, ElementsFillTheCellsFromTheLeftAndBareRailsTheRest) {
    const Cell boxInRail{{{0, 10, 7, 10},
                          {47, 10, 54, 10},
                          kCommon,
                          {7, 7, 7, 13},
                          {47, 7, 47, 13},
                          {7, 7, 47, 7},
                          {7, 13, 47, 13}}};
    const Cell openParallelStub{
        {kSignal, kCommon, {10, 10, 10, 42}, {10, 48, 10, 80}, {10, 42, 48, 42}, {10, 48, 48, 48}}};
    ViewRun view({makeElement('C', 'P'), makeElement('Z', 'S'), makeElement('T', '3')}, "");
    std::vector<Cell> cells = {kCapacitorAcross, boxInRail, openParallelStub};
    cells.resize(8, kBareRails);
    EXPECT_EQ(wrongPixels(view.run.screen, expectedBand(cells)), 0);
    // Element 1 is the leftmost cell: its lead runs down the middle of x = 20..74.
    for (int y = 139; y <= 172; ++y) EXPECT_EQ(view.run.screen.at(47, y), 15) << y;
}

TEST(SchematicView, ALossyPartShowsItsQUnderItsSymbol) {
    Element lossy = makeElement('L', 'S');
    lossy.quality = 40;
    Element ideal = makeElement('C', 'P');
    ViewRun view({ideal, lossy}, "");
    // The text row under the cells; the second cell starts at x = 74, text column 10.
    EXPECT_EQ(view.run.cells(16, 9, 14), " Q40  ");
    // Under an ideal part nothing is written.
    const ViewRun idealOnly({ideal, makeElement('L', 'S')}, "");
    EXPECT_EQ(idealOnly.run.cells(16, 9, 14), "      ");
}

TEST(SchematicView, LineWithAnUnknownConnectionIsDrawnInCascade) {
    const Raster cascade = ViewRun({makeElement('L', 'S'), makeElement('T', '0')}, "").run.screen;
    for (const char connection : {'5', 'S', ' ', '9', 'P'})
        EXPECT_TRUE(test::sameScreen(
            cascade, ViewRun({makeElement('L', 'S'), makeElement('T', connection)}, "").run.screen))
            << connection;
    EXPECT_FALSE(
        test::sameScreen(cascade, ViewRun({makeElement('L', 'S'), makeElement('T', '1')}, "").run.screen));
}

TEST(SchematicView, LumpedElementWithoutSeriesOrParallelLeavesAGapInBothRails) {
    for (const char kind : {'Z', 'L', 'C'}) {
        ViewRun view({makeElement('C', 'S'), makeElement(kind, 'X'), makeElement('M', ' ')}, "");
        const Raster& screen = view.run.screen;
        // Cell 2 spans x = 74..128; its neighbours' rails end on its edges.
        int lit = 0;
        for (int y = 119; y <= 230; ++y)
            for (int x = 75; x <= 127; ++x) lit += screen.at(x, y) != 0;
        EXPECT_EQ(lit, 0) << kind;
        for (const int x : {74, 128}) {
            EXPECT_EQ(screen.at(x, 139), 15) << kind << x;
            EXPECT_EQ(screen.at(x, 209), 15) << kind << x;
        }
    }
}

TEST(SchematicView, CapitalWKeepsTheViewOpenAndAnyOtherKeyClosesIt) {
    const Raster open = ViewRun({makeElement('L', 'P')}, "").run.screen;
    Raster pattern;
    paintPattern(pattern);
    struct Case {
        const char* script;
        bool closed;
    };
    // After "W" the hardcopy asks for the printer; "x" prints nothing and the view stays.
    const Case cases[] = {{"Wx", false},  {"WxWy", false},   {"w", true}, {"Wxw", true},
                          {"{Up}", true}, {"{Enter}", true}, {"=", true}, {"Wx{Esc}", true}};
    for (const Case& c : cases) {
        ViewRun view({makeElement('L', 'P')}, c.script);
        EXPECT_EQ(view.closed(), c.closed) << c.script;
        EXPECT_TRUE(test::sameScreen(view.run.screen, c.closed ? pattern : open)) << c.script;
    }
}

TEST(SchematicView, ClosingKeyIsConsumedAndTheChartViewportIsBack) {
    ViewRun view({makeElement('L', 'P')}, "{burst}xy{/burst}");
    ASSERT_TRUE(view.closed());
    EXPECT_EQ(view.run.platform.keys().poll(), "y");
    const Viewport& v = view.run.screen.viewport();
    EXPECT_EQ(v.x1, 1);
    EXPECT_EQ(v.y1, 1);
    EXPECT_EQ(v.x2, 470);
    EXPECT_EQ(v.y2, 348);
}

TEST(SchematicView, MoreThanEightElementsStillDrawOnlyEightCells) {
    std::vector<Element> many(9, makeElement('C', 'P'));
    many[8] = makeElement('Z', 'S');
    ViewRun view(many, "");
    EXPECT_EQ(wrongPixels(view.run.screen, expectedBand(std::vector<Cell>(8, kCapacitorAcross))), 0);
}

// The whole program: the view is put on F10 for these tests, since "=" is bound elsewhere.
class SchematicOverChart : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("vdx.cfg", test::kEnglishConfig);
        dir.write("vdx.pic", test::designPictureFile());
    }
    // Z0 = 50, f0 = 100 MHz, a start impedance and three elements whose arcs cross the band, the
    // cursor moved into the band and a mark made there.
    static Raster after(const std::string& keys) {
        test::HeadlessRun run(test::kToMainLoop +
                              "II25{Enter}X-30{Enter}"
                              "{F8}L0.05{Enter}S"
                              "{F8}C20{Enter}P"
                              "{F8}T0.3{Enter}50{Enter}0.66{Enter}{Enter}4"
                              "{Right*30}{Up*20}Y{Left*5}" +
                              keys);
        run.program.functionKeys.handlers[10] = schematicCommand;
        run.run();
        return run.screen;
    }
    test::TempDir dir;
};

TEST_F(SchematicOverChart, ChartUnderTheBandComesBackPixelForPixel) {
    const Raster before = after("");
    // The band has grids, arcs and the cursor to lose.
    int lit = 0;
    for (int y = 117; y <= 232; ++y)
        for (int x = 0; x <= 470; ++x) lit += before.at(x, y) != 0;
    EXPECT_GT(lit, 2000);
    const Raster shown = after("{F10}");
    EXPECT_FALSE(test::sameScreen(before, shown));
    for (const char* keys : {"{F10}w", "{F10}WWq", "{F10}{Down}"})
        EXPECT_TRUE(test::sameScreen(before, after(keys))) << keys;
}

TEST_F(SchematicOverChart, FunctionKeysPressedInTheViewRunAfterIt) {
    // F1 hides the impedance grid: not while the view shows, but as soon as it closes.
    EXPECT_TRUE(test::sameScreen(after("{F10}"), after("{F10}{F1}")));
    EXPECT_TRUE(test::sameScreen(after("{F1}"), after("{F10}{F1}w")));
    EXPECT_FALSE(test::sameScreen(after(""), after("{F1}")));
}

}  // namespace
}  // namespace vdx
