/*
 * Stores which series of standard values is in force and rounds the L and C of the design to it in
 * one step. The chooser accepts a number only if it belongs to the known series, and the snap
 * command reads that stored number and refuses to run while it is 0. Around the change the snap
 * walks the ladder twice from the stored start to get the return loss at f0, then shows both
 * figures for a moment. Both commands borrow the panel between savePanelBlock and
 * restorePanelBlock, which must stay paired, and end in serviceEvents.
 */
#include "commands/standard_series.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "design/start_values.h"
#include "design/user_settings.h"
#include "layout/panel_layout.h"
#include "panel/cursor_readout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "program/function_keys.h"
#include "rf/e_series.h"
#include "rf/ladder.h"
#include "rf/standard_values.h"
#include "text/number_entry.h"
#include "text/number_format.h"
#include "view/band_plot.h"
#include "view/engine.h"

namespace vdx {
namespace {

// How long the return loss before and after a snap stays on the panel.
constexpr double kSnapReportSeconds = 3;

int networkCount(const Design& d) {
    return std::clamp(d.elementCount, 0, kMaxElements);
}

// The design's output at f0, walked afresh from the stored start (the engine's may be pending).
Gamma outputAtF0(const ProgramState& s) {
    const ElementContext context{s.settings.referenceImpedance, s.settings.workingFrequency,
                                 s.settings.lightSpeed};
    // The table's slot 0 is not part of the network: elements are numbered from 1, so the span
    // begins one slot in.
    const int count = networkCount(s.design);
    const std::span<const Element> elements(s.design.elementTable.data() + 1,
                                            static_cast<std::size_t>(count));
    // One node more than elements, so back() has something to return even for a design without
    // elements.
    std::vector<Gamma> nodes(static_cast<std::size_t>(count) + 1);
    ladderNodes(elements, storedStartGamma(s.engine), context, nodes);
    return nodes.back();
}

std::string returnLossText(const std::string& label, Gamma g) {
    return label + formatUsing("+##.##", returnLossDb(g)) + " dB";
}

}  // namespace

void chooseStandardSeries(Program& p) {
    auto& s = p.state;
    savePanelBlock(p);
    const std::string& label = s.messages.msgStandardSeries;
    const int fieldColumn = kPanelColumn + static_cast<int>(label.size());
    for (;;) {
        clearPromptRows(p);
        printAt(p, kEntryRow, kPanelColumn, label);
        const InputResult typed = inputField(p, kEntryRow, fieldColumn, kUnitlessField);
        if (typed.cancelled) break;
        // An empty field is refused like a wrong number, so switching the series off takes a typed
        // 0.
        if (!typed.text.empty() && isESeriesNumber(typed.value)) {
            s.settings.standardSeries = static_cast<int>(typed.value);
            // Kept for the next start, as the language is; a folder that cannot be written keeps nothing.
            const std::string& folder = s.settings.userSettingsFolder;
            if (!folder.empty())
                (void)rememberStandardSeries(folder, s.settings.standardSeries, p.platform.files());
            break;
        }
        p.platform.beep();
    }
    restorePanelBlock(p);
    serviceEvents(p);
}

void snapAllToStandardCommand(Program& p) {
    auto& s = p.state;
    if (s.settings.standardSeries == 0) {
        savePanelBlock(p);
        clearPromptRows(p);
        showErrorNotice(p, kTitleRow, s.messages.msgStandardSeriesOff, kSnapReportSeconds / 2);
        restorePanelBlock(p);
        serviceEvents(p);
        return;
    }
    const Gamma before = outputAtF0(s);
    const int count = networkCount(s.design);
    std::span<Element> elements(s.design.elementTable.data() + 1, static_cast<std::size_t>(count));
    // The snap works in place, so the old values are copied first; the loop below compares against
    // them to redraw only rows whose main value moved.
    const std::vector<Element> held(elements.begin(), elements.end());
    snapAllToStandard(elements, s.settings.standardSeries);
    for (int i = 1; i <= count; ++i)
        if (elements[static_cast<std::size_t>(i - 1)].value != held[static_cast<std::size_t>(i - 1)].value)
            showElementRow(p, i);
    if (count > 0) {
        // A design without elements has no range 1..count to compute and is left out here; its two
        // figures are still shown.
        s.engine.computeFrom = 1;
        s.engine.computeTo = count;
        computeNetwork(p, {1, count});
        // The whole ladder has just been computed, so a recompute still waiting would only repeat
        // it.
        s.engine.recomputePending = 0;
    }
    const Gamma after = outputAtF0(s);

    savePanelBlock(p);
    clearPromptRows(p);
    setColour(p, kNoticeColour);
    printAt(p, kTitleRow, kPanelColumn, returnLossText(s.messages.msgSnapBefore, before));
    printAt(p, kEntryRow, kPanelColumn, returnLossText(s.messages.msgSnapAfter, after));
    setColour(p, kTextColour);
    p.platform.sleepFor(kSnapReportSeconds);
    restorePanelBlock(p);
    refreshShownReadout(p, s.panel.selectedRow);
    serviceEvents(p);
}

}  // namespace vdx
