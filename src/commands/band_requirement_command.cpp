#include "commands/band_requirement_command.h"

#include <optional>

#include "design/band_requirement.h"
#include "layout/panel_layout.h"
#include "panel/panel.h"
#include "text/number_entry.h"
#include "view/marker_layer.h"

namespace vdx {
namespace {

// The requirement typed, std::nullopt inside for "no requirement"; nothing at all when Esc cancels.
std::optional<std::optional<BandRequirement>> askBandRequirement(Program& p) {
    for (;;) {
        clearPromptRows(p);
        printAt(p, kTitleRow, kPanelColumn, "f1(MHz)=");
        const InputResult f1 = inputField(p, kTitleRow, kFieldAfter8Column, kMegahertzField);
        if (f1.cancelled) return std::nullopt;
        if (f1.text.empty()) return std::optional<BandRequirement>();
        printAt(p, kEntryRow, kPanelColumn, "f2(MHz)=");
        const InputResult f2 = inputField(p, kEntryRow, kFieldAfter8Column, kMegahertzField);
        if (f2.cancelled) return std::nullopt;
        clearPromptRows(p);
        printAt(p, kTitleRow, kPanelColumn, "SWR max=");
        const InputResult swr = inputField(p, kTitleRow, kFieldAfter8Column, kUnitlessField);
        if (swr.cancelled) return std::nullopt;
        const BandRequirement requirement{f1.value, f2.value,
                                          swr.text.empty() ? kDefaultSwrLimit : swr.value};
        if (usableBandRequirement(requirement)) return std::optional<BandRequirement>(requirement);
        p.platform.beep();
    }
}

}  // namespace

void bandRequirementCommand(Program& p) {
    savePanelBlock(p);
    const std::optional<std::optional<BandRequirement>> typed = askBandRequirement(p);
    if (typed) setBandRequirement(p.state.design.extensions, *typed);
    restorePanelBlock(p);
    putMarkersOn(p);  // shown markers follow the requirement's frequencies
}

}  // namespace vdx
