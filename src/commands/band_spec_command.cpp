#include "commands/band_spec_command.h"

#include <optional>

#include "design/band_spec.h"
#include "layout/panel_layout.h"
#include "panel/panel.h"
#include "text/number_entry.h"
#include "view/marker_layer.h"

namespace vdx {
namespace {

// The spec typed, std::nullopt inside for "no spec"; nothing at all when Esc cancels.
std::optional<std::optional<BandSpec>> askBandSpec(Program& p) {
    for (;;) {
        clearPromptRows(p);
        printAt(p, kTitleRow, kPanelColumn, "f1(MHz)=");
        const InputResult f1 = inputField(p, kTitleRow, kFieldAfter8Column, kMegahertzField);
        if (f1.cancelled) return std::nullopt;
        if (f1.text.empty()) return std::optional<BandSpec>();
        printAt(p, kEntryRow, kPanelColumn, "f2(MHz)=");
        const InputResult f2 = inputField(p, kEntryRow, kFieldAfter8Column, kMegahertzField);
        if (f2.cancelled) return std::nullopt;
        clearPromptRows(p);
        printAt(p, kTitleRow, kPanelColumn, "SWR max=");
        const InputResult swr = inputField(p, kTitleRow, kFieldAfter8Column, kUnitlessField);
        if (swr.cancelled) return std::nullopt;
        const BandSpec spec{f1.value, f2.value, swr.text.empty() ? kDefaultSwrLimit : swr.value};
        if (usableBandSpec(spec)) return std::optional<BandSpec>(spec);
        p.platform.beep();
    }
}

}  // namespace

void bandSpecCommand(Program& p) {
    savePanelBlock(p);
    const std::optional<std::optional<BandSpec>> typed = askBandSpec(p);
    if (typed) setBandSpec(p.state.design.extensions, *typed);
    restorePanelBlock(p);
    putMarkersOn(p);  // shown markers follow the spec's frequencies
}

}  // namespace vdx
