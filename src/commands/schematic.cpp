#include "commands/schematic.h"

#include <array>
#include <span>
#include <string>

#include "layout/panel_layout.h"
#include "output/hardcopy.h"
#include "rf/element_kinds.h"
#include "rf/lossy.h"
#include "text/number_format.h"

namespace vdx {
namespace {

struct Segment {
    int x1, y1, x2, y2;  // offsets from the cell origin
};

constexpr int kSymbolColour = 15;

// The band of the view: the middle chart strip, whole-screen pixels.
constexpr int kBandLeft = 0, kBandTop = 117, kBandRight = 470, kBandBottom = 232;
constexpr int kFirstCellLeft = 20, kCellTop = 129;

constexpr Segment kSignalRail{0, 10, 54, 10};
constexpr Segment kCommonRail{0, 80, 54, 80};

// Z across the rails: a box on two leads. L adds a small letter inside the box.
constexpr std::array<Segment, 8> kBoxParallel = {{kSignalRail,
                                                  kCommonRail,
                                                  {27, 10, 27, 25},
                                                  {22, 25, 32, 25},
                                                  {22, 65, 32, 65},
                                                  {22, 25, 22, 65},
                                                  {32, 25, 32, 65},
                                                  {27, 65, 27, 80}}};
constexpr std::array<Segment, 2> kLetterLParallel = {{{25, 43, 25, 47}, {25, 47, 29, 47}}};
// Z in the signal rail.
constexpr std::array<Segment, 7> kBoxSeries = {{{0, 10, 7, 10},
                                                {47, 10, 54, 10},
                                                kCommonRail,
                                                {7, 7, 7, 13},
                                                {47, 7, 47, 13},
                                                {7, 7, 47, 7},
                                                {7, 13, 47, 13}}};
constexpr std::array<Segment, 2> kLetterLSeries = {{{26, 9, 26, 11}, {26, 11, 28, 11}}};

constexpr std::array<Segment, 6> kPlatesParallel = {
    {kSignalRail, kCommonRail, {27, 10, 27, 43}, {17, 43, 37, 43}, {17, 47, 37, 47}, {27, 47, 27, 80}}};
constexpr std::array<Segment, 5> kPlatesSeries = {
    {{0, 10, 24, 10}, {30, 10, 54, 10}, kCommonRail, {24, 3, 24, 17}, {30, 3, 30, 17}}};

constexpr std::array<Segment, 11> kTransformer = {{kCommonRail,
                                                   {0, 10, 18, 10},
                                                   {36, 10, 54, 10},
                                                   {18, 10, 18, 30},
                                                   {18, 60, 18, 80},
                                                   {36, 10, 36, 30},
                                                   {36, 60, 36, 80},
                                                   {38, 45, 18, 30},
                                                   {38, 45, 18, 60},
                                                   {16, 45, 36, 30},
                                                   {16, 45, 36, 60}}};

// Line: inner conductor as a thin box in the signal rail, outer conductor grounded at its middle.
constexpr std::array<Segment, 9> kCascadeLine = {{{0, 10, 7, 10},
                                                  {47, 10, 54, 10},
                                                  kCommonRail,
                                                  {7, 8, 7, 12},
                                                  {47, 8, 47, 12},
                                                  {7, 8, 47, 8},
                                                  {7, 12, 47, 12},
                                                  {7, 16, 47, 16},
                                                  {27, 16, 27, 80}}};
// Stub hanging from the gap in the signal rail; the bar shorts its end.
constexpr std::array<Segment, 5> kStubSeries = {
    {kCommonRail, {0, 10, 24, 10}, {30, 10, 54, 10}, {24, 10, 24, 50}, {30, 10, 30, 50}}};
constexpr Segment kStubSeriesShort{22, 45, 32, 45};
// Stub from both rails to the right.
constexpr std::array<Segment, 6> kStubParallel = {
    {kSignalRail, kCommonRail, {10, 10, 10, 42}, {10, 80, 10, 48}, {10, 42, 48, 42}, {10, 48, 48, 48}}};
constexpr Segment kStubParallelShort{44, 40, 44, 50};

// The Q of a lossy L or C under its symbol, in the text row below the common rail: "Q40".
constexpr int kQualityTextRow = (kCellTop + 85) / kCellHeight + 1;
constexpr std::size_t kQualityTextWidth = 6;  // the cells of one symbol, 54 pixels wide

void writeQuality(Program& p, const Element& e, int x0) {
    const ElementKind* kind = elementKindOfCode(e.kind);
    const double q = usableQuality(e.quality);
    if (kind == nullptr || !kind->hasQuality() || q == 0) return;
    std::string text = "Q" + freeFormat(q).substr(1);
    if (text.size() > kQualityTextWidth) text = "Q" + formatUsing("#.#^^^^", q);
    p.screen.writeText(kQualityTextRow, x0 / kCellWidth + 1, text.substr(0, kQualityTextWidth),
                       kSymbolColour);
}

void draw(Program& p, std::span<const Segment> segments, int x0, int y0) {
    for (const Segment& s : segments)
        p.screen.line(x0 + s.x1, y0 + s.y1, x0 + s.x2, y0 + s.y2, kSymbolColour);
}

void draw(Program& p, const Segment& s, int x0, int y0) {
    draw(p, std::span<const Segment>(&s, 1), x0, y0);
}

}  // namespace

void drawLineSymbol(Program& p, int connection, int x0, int y0) {
    switch (connection) {
        case 1:
        case 2:
            draw(p, kStubSeries, x0, y0);
            if (connection == 2) draw(p, kStubSeriesShort, x0, y0);
            break;
        case 3:
        case 4:
            draw(p, kStubParallel, x0, y0);
            if (connection == 4) draw(p, kStubParallelShort, x0, y0);
            break;
        default:
            draw(p, kCascadeLine, x0, y0);
            break;
    }
}

void drawElementSymbol(Program& p, double kind, double connection, int x0, int y0) {
    const ElementKind* k = elementKindOfCode(kind);
    if (k == nullptr) return;
    const bool series = connection == kConnectionSeries;
    const bool parallel = connection == kConnectionParallel;
    switch (k->glyph) {
        case SchematicGlyph::line: {
            int code = 0;
            for (int c = 1; c <= 4; ++c)
                if (connection == kLineCascade + c) code = c;
            drawLineSymbol(p, code, x0, y0);
            break;
        }
        case SchematicGlyph::transformer:
            draw(p, kTransformer, x0, y0);
            break;
        case SchematicGlyph::box:
        case SchematicGlyph::inductorBox:
            if (series) draw(p, kBoxSeries, x0, y0);
            if (parallel) draw(p, kBoxParallel, x0, y0);
            if (k->glyph == SchematicGlyph::inductorBox && series) draw(p, kLetterLSeries, x0, y0);
            if (k->glyph == SchematicGlyph::inductorBox && parallel) draw(p, kLetterLParallel, x0, y0);
            break;
        case SchematicGlyph::plates:
            if (series) draw(p, kPlatesSeries, x0, y0);
            if (parallel) draw(p, kPlatesParallel, x0, y0);
            break;
    }
}

void schematicCommand(Program& p) {
    auto& s = p.state;
    setFullViewport(p);
    s.saves.chartStrips[1] = p.screen.capture(kBandLeft, kBandTop, kBandRight, kBandBottom);
    p.screen.fillBox(7, kBandTop, 463, kBandBottom, 0);
    p.screen.box(8, 118, 462, 231, kFrameColour);

    for (int i = 1; i <= kMaxElements; ++i) {
        const int x0 = kFirstCellLeft + kSymbolCellWidth * (i - 1);
        if (i <= s.design.elementCount) {
            const Element& e = s.design.elementTable[static_cast<std::size_t>(i)];
            drawElementSymbol(p, e.kind, e.connection, x0, kCellTop);
            writeQuality(p, e, x0);
        } else {
            draw(p, kSignalRail, x0, kCellTop);
            draw(p, kCommonRail, x0, kCellTop);
        }
    }

    for (;;) {
        const std::string key = p.platform.readKey();
        // "W" prints the screen with the view on it and leaves the view open.
        if (key != "W") break;
        hardcopyCommand(p);
    }

    setFullViewport(p);
    p.screen.put(kBandLeft, kBandTop, s.saves.chartStrips[1], PutMode::overwrite);
    setChartViewport(p);
}

}  // namespace vdx
