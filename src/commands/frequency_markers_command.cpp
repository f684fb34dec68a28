#include "commands/frequency_markers_command.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "design/band_spec.h"
#include "design/start_values.h"
#include "layout/panel_layout.h"
#include "panel/panel.h"
#include "text/number_entry.h"
#include "view/frequency_markers.h"

namespace vdx {
namespace {

constexpr std::uint8_t kMarkerBits = 13;

void toggle(Program& p, const std::vector<PixelAt>& pixels) {
    for (const PixelAt& at : pixels) p.screen.xorDot(at.x, at.y, kMarkerBits);
}

// "1 150.000 1.234": a marker's frequency and the output's SWR there, in the panel's cells.
std::string markerRow(int marker, double freqMhz, Gamma g) {
    const double swr = swrOfReflection(std::hypot(g.re, g.im));
    char text[40];
    if (std::isfinite(swr) && swr < 1e5)
        std::snprintf(text, sizeof text, "%d %.3f %.3f", marker, freqMhz, swr);
    else
        std::snprintf(text, sizeof text, "%d %.3f inf", marker, freqMhz);
    std::string row = text;
    row.resize(static_cast<std::size_t>(kPanelTextWidth), ' ');
    return row;
}

}  // namespace

void frequencyMarkersCommand(Program& p) {
    auto& s = p.state;
    if (s.design.elementCount < 1 || !nodeDrawn(s.engine, 0)) {
        p.platform.beep();
        return;
    }
    const std::vector<double> freqs = markerFrequencies(s.design.extensions, s.settings.workingFrequency);
    const std::vector<MarkerPoint> points =
        markerPoints(s.design, s.settings, storedStartGamma(s.engine), freqs);
    const std::vector<PixelAt> pixels = markerPixels(points);
    const Image panel = capturePanelBlock(p);
    toggle(p, pixels);
    clearPromptRows(p);
    // The selected element's output (F6), else the design's.
    const int count = s.design.elementCount;
    const int node = s.panel.selectedRow >= 1 && s.panel.selectedRow <= count ? s.panel.selectedRow : count;
    for (std::size_t k = 0; k < std::min<std::size_t>(freqs.size(), 2); ++k) {
        const MarkerPoint& out =
            points[k * static_cast<std::size_t>(count) + static_cast<std::size_t>(node) - 1];
        printAt(p, k == 0 ? kTitleRow : kEntryRow, kPanelColumn, markerRow(out.marker, freqs[k], out.gamma));
    }
    p.platform.readKey();
    toggle(p, pixels);
    putPanelBlock(p, panel);
}

void markerFrequenciesCommand(Program& p) {
    const Image panel = capturePanelBlock(p);
    std::vector<double> typed;
    bool cancelled = false;
    while (typed.size() < kMaxMarkers) {
        clearPromptRows(p);
        printAt(p, kTitleRow, kPanelColumn, "marker " + std::to_string(typed.size() + 1));
        printAt(p, kEntryRow, kPanelColumn, "fm(MHz)=");
        const InputResult f = inputField(p, kEntryRow, kFieldAfter8Column, kMegahertzField);
        if (f.cancelled) {
            cancelled = true;
            break;
        }
        if (f.text.empty()) break;
        if (!(f.value > 0)) {
            p.platform.beep();
            continue;
        }
        typed.push_back(f.value);
    }
    if (!cancelled) setTypedMarkerFrequencies(p.state.design.extensions, typed);
    putPanelBlock(p, panel);
}

}  // namespace vdx
