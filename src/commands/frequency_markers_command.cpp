/*
 * Toggles frequency markers on the chart, lists their impedance and SWR in the panel and reads
 * their frequencies from the keyboard. The flag markers.shown decides which way the toggle goes
 * and whether showMarkerRows writes anything. The list borrows panel rows below the elements;
 * listFirstRow and listLastRow remember which ones, with 0 for none, so that releaseRows can hand
 * them back before the next listing.
 */
#include "commands/frequency_markers_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "design/band_requirement.h"
#include "design/start_values.h"
#include "layout/panel_layout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "rf/conversions.h"
#include "text/number_entry.h"
#include "view/frequency_markers.h"
#include "view/marker_layer.h"

namespace vdx {
namespace {

// Three figures in at most four cells, for 0 <= a < 999.5.
std::string threeFigures(double a) {
    char text[16];
    // The limits lie where rounding would add a digit: 9.996 with two decimals would be "10.00",
    // five cells, so it takes one decimal and prints "10.0".
    std::snprintf(text, sizeof text, a < 9.995 ? "%.2f" : a < 99.95 ? "%.1f" : "%.0f", a);
    return text;
}

// At most four cells and a unit letter: "0.48", "48.2", "125", "1.25k", "480M"; "inf" beyond.
std::string compactNumber(double v) {
    const double a = std::fabs(v);
    // NaN is reported as "inf" too. From 999.5e9 on, even the last unit G would round to "1000".
    if (!std::isfinite(a) || a >= 999.5e9) return "inf";
    static constexpr const char* kUnits[] = {"", "k", "M", "G"};
    double scaled = a;
    std::size_t unit = 0;
    // 1250 is divided once and gives "1.25k"; 999.7 also moves up a unit and gives "1.00k" instead
    // of "1000".
    while (scaled >= 999.5 && unit < 3) {
        scaled /= 1000;
        ++unit;
    }
    return threeFigures(scaled) + kUnits[unit];
}

// "1 48.2-j125 1.23": a marker's number, the node's impedance and its SWR there, cut to the row.
std::string markerRow(int marker, Gamma g, double z0) {
    const Impedance z = impedanceFromGamma(g, z0);
    const double swr = swrOfReflection(std::hypot(g.re, g.im));
    const bool finiteSwr = std::isfinite(swr) && swr < 999.5;
    std::string row = std::to_string(marker) + " " + compactNumber(z.r) + (z.x < 0 ? "-j" : "+j") +
                      compactNumber(z.x) + " " + (finiteSwr ? threeFigures(swr) : "inf");
    // Padding matters as much as cutting: the blanks overwrite what the row held before.
    row.resize(static_cast<std::size_t>(kMarkerRowWidth), ' ');
    return row;
}

// A list row the markers used given back: blank where no element holds it, and its key labels.
void releaseRow(Program& p, int row) {
    const int element = row - listRow(0);
    // An element added since the listing may own this row by now, and its text must stay.
    if (element > p.state.design.elementCount)
        printAt(p, row, kPanelColumn, std::string(static_cast<std::size_t>(kListRowWidth), ' '));
    showKeyLabel(p, element);
}

void releaseRows(Program& p) {
    auto& layer = p.state.markers;
    if (layer.listFirstRow > 0)
        for (int row = layer.listFirstRow; row <= layer.listLastRow; ++row) releaseRow(p, row);
    layer.listFirstRow = layer.listLastRow = 0;
}

}  // namespace

void frequencyMarkersCommand(Program& p) {
    auto& s = p.state;
    if (s.markers.shown) {
        s.markers.shown = false;
        takeMarkersOff(p);
        releaseRows(p);
        return;
    }
    if (s.design.elementCount < 1 || !nodeDrawn(s.engine, 0)) {
        p.platform.beep();
        return;
    }
    // Must be set before showMarkerRows, which returns at once while the flag is false.
    s.markers.shown = true;
    putMarkersOn(p);
    showMarkerRows(p);
}

void showMarkerRows(Program& p) {
    auto& s = p.state;
    if (!s.markers.shown) return;
    // Comes before the checks below, so that old rows disappear even when there is nothing left to
    // list.
    releaseRows(p);
    const int count = std::clamp(s.design.elementCount, 0, kMaxElements);
    if (count < 1 || !nodeDrawn(s.engine, 0)) return;
    const std::vector<double> freqs = markerFrequencies(s.design.extensions, s.settings.workingFrequency);
    const std::vector<MarkerPoint> points =
        markerPoints(s.design, s.settings, storedStartGamma(s.engine), freqs);
    // The selected element's output (F6), else the design's.
    const int node = isElementRow(s.design, s.panel.selectedRow) ? s.panel.selectedRow : count;
    const int first = listRow(count + 1);
    // Frequencies that find no row are left out; with no frequency or no free row, last is below
    // first and the loop does not run.
    const int last = std::min(kListLastRow, first + static_cast<int>(freqs.size()) - 1);
    setColour(p, kTextColour);
    for (int row = first; row <= last; ++row) {
        const auto k = static_cast<std::size_t>(row - first);
        // The points lie marker by marker, with count nodes for each. With count 3, node 2 and the
        // second marker (k = 1), the index is 1 * 3 + 2 - 1 = 4.
        const MarkerPoint& out =
            points[k * static_cast<std::size_t>(count) + static_cast<std::size_t>(node) - 1];
        printAt(p, row, kPanelColumn, markerRow(out.marker, out.gamma, s.settings.referenceImpedance));
    }
    if (first <= last) {
        s.markers.listFirstRow = first;
        s.markers.listLastRow = last;
    }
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
        // Written as a negation so that NaN is refused as well; the list has not grown, so the
        // same marker number is asked again.
        if (!(f.value > 0)) {
            p.platform.beep();
            continue;
        }
        typed.push_back(f.value);
    }
    // An empty list is handed over too, and only Esc skips this call.
    if (!cancelled) setTypedMarkerFrequencies(p.state.design.extensions, typed);
    putPanelBlock(p, panel);
    // Shown markers move to the new frequencies.
    putMarkersOn(p);
}

}  // namespace vdx
