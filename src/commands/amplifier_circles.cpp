#include "commands/amplifier_circles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "layout/panel_layout.h"
#include "panel/cursor_readout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "rf/amplifier.h"
#include "text/number_format.h"
#include "view/chart_mapping.h"

namespace vdx {
namespace {

// Colour bits each kind of circle is toggled with.
constexpr int kStabilityBits = 9, kGainBits = 12, kNoiseBits = 6, kPointBits = 15;
// As the construction circle: 900 dots for a circle of radius 1, at most this many.
constexpr double kDotsPerUnitRadius = 900;
constexpr int kMostDots = 20000;
// How far inside the unstable side its dots are, in Γ.
constexpr double kUnstableOffset = 0.015;

using Complex = std::complex<double>;
using Pixels = std::vector<std::array<int, 3>>;

// The pixel of a point of the chart, when it lies on the chart's circle or inside it; each pixel at
// most once per circle, so that XOR does not take a dot off again.
void addPoint(Pixels& out, Complex g, int bits) {
    if (!(std::abs(g) <= 1)) return;
    int x = 0, y = 0;
    if (!chartPixel(chartFromGamma(Gamma{g.real(), g.imag()}), x, y)) return;
    if (!out.empty() && out.back()[0] == x && out.back()[1] == y && out.back()[2] == bits) return;
    out.push_back({x, y, bits});
}

int dotsOf(double radius) {
    const double n = std::floor(kDotsPerUnitRadius * radius);
    return std::isfinite(n) ? static_cast<int>(std::clamp(n, 0.0, static_cast<double>(kMostDots))) : 0;
}

// dashed: two dots of three; inward / outward: dots every sixth step just inside or outside.
void addCircle(Pixels& out, const Circle& c, int bits, bool dashed = false, int unstableSide = 0) {
    const int n = dotsOf(c.radius);
    for (int k = 1; k <= n; ++k) {
        const Complex turn = std::polar(1.0, 2 * std::numbers::pi * k / n);
        if (!dashed || k % 3 != 0) addPoint(out, c.centre + c.radius * turn, bits);
        if (unstableSide != 0 && k % 6 == 0)
            addPoint(out, c.centre + (c.radius + unstableSide * kUnstableOffset) * turn, bits);
    }
}

// A small cross of five pixels.
void addCross(Pixels& out, Complex g, int bits) {
    int x = 0, y = 0;
    if (!(std::abs(g) <= 1) || !chartPixel(chartFromGamma(Gamma{g.real(), g.imag()}), x, y)) return;
    for (const auto& [dx, dy] : {std::pair{0, 0}, {-2, 0}, {2, 0}, {0, -2}, {0, 2}})
        out.push_back({x + dx, y + dy, bits});
}

// The unstable side of a stability circle: +1 outside, -1 inside. The centre of the chart is stable
// when centreStable; it is inside the circle or not.
int unstableSide(const Circle& c, bool centreStable) {
    const bool centreInside = std::abs(c.centre) < c.radius;
    return centreInside == centreStable ? 1 : -1;
}

void toggle(Program& p, const Pixels& pixels) {
    for (const auto& [x, y, bits] : pixels)
        if (x >= 0 && y >= 0 && x <= kChartRight - kChartLeft && y <= kChartBottom - kChartTop)
            p.screen.xorPixel(x + 1, y + 1, bits);
}

void showFigures(Program& p, const Stability& st) {
    clearPromptRows(p);
    printAt(p, kTitleRow, kPanelColumn,
            "K=" + formatUsing("##.####", st.k) + " D=" + formatUsing("#.####", st.deltaMagnitude));
    printAt(p, kEntryRow, kPanelColumn,
            "mu=" + formatUsing("##.####", st.mu) + (st.unconditional ? " stable" : " unstable?"));
}

void cursorTo(Program& p, std::size_t which) {
    const auto& a = p.state.amplifier;
    // Without the circles the digits stay what they were before: no key.
    if (!a.shown) return;
    if (!a.targets[which]) {
        p.platform.beep();
        return;
    }
    const ChartPoint at = chartFromGamma(*a.targets[which]);
    moveCursorTo(p, at.x, at.y);
    refreshCursorReadout(p);
}

}  // namespace

void amplifierCirclesCommand(Program& p) {
    auto& s = p.state;
    auto& layer = s.amplifier;
    if (layer.shown) {
        toggle(p, layer.pixels);
        putPanelBlock(p, layer.panelRows);
        layer = AmplifierLayer{};
        return;
    }
    const int row = s.panel.selectedRow;
    const bool block = isElementRow(s.design, row) &&
                       s.design.elementTable[static_cast<std::size_t>(row)].kind == kKindBlock;
    const Element& e = s.design.elementTable[static_cast<std::size_t>(block ? row : kSpareRow)];
    const ElementContext ctx{s.settings.referenceImpedance, s.settings.workingFrequency,
                             s.settings.lightSpeed};
    const std::optional<SParameters> sp = block ? placedBlockAt(e, ctx) : std::nullopt;
    if (!sp) {
        p.platform.beep();
        return;
    }
    const AmplifierCircles c = amplifierCircles(*sp, placedNoiseAt(e, ctx), std::nullopt, std::nullopt);
    Pixels pixels;
    if (c.stability.source)
        addCircle(pixels, *c.stability.source, kStabilityBits, true,
                  unstableSide(*c.stability.source, c.stability.sourceCentreStable));
    if (c.stability.load)
        addCircle(pixels, *c.stability.load, kStabilityBits, true,
                  unstableSide(*c.stability.load, c.stability.loadCentreStable));
    for (const auto* levels : {&c.available, &c.operating})
        for (const LevelCircle& l : *levels)
            if (l.circle) addCircle(pixels, *l.circle, kGainBits);
    for (const LevelCircle& l : c.noise)
        if (l.circle) addCircle(pixels, *l.circle, kNoiseBits);
    const auto gamma = [](Complex g) { return Gamma{g.real(), g.imag()}; };
    if (c.match) {
        addCross(pixels, c.match->source, kPointBits);
        addCross(pixels, c.match->load, kPointBits);
        layer.targets[0] = gamma(c.match->source);
        layer.targets[1] = gamma(c.match->load);
    }
    if (c.gammaOpt) {
        addCross(pixels, *c.gammaOpt, kPointBits);
        layer.targets[2] = gamma(*c.gammaOpt);
    }
    toggle(p, pixels);
    layer.pixels = std::move(pixels);
    layer.shown = true;
    layer.panelRows = capturePanelBlock(p);
    showFigures(p, c.stability);
}

void cursorToSimultaneousSource(Program& p) {
    cursorTo(p, 0);
}
void cursorToSimultaneousLoad(Program& p) {
    cursorTo(p, 1);
}
void cursorToNoiseOptimum(Program& p) {
    cursorTo(p, 2);
}

}  // namespace vdx
