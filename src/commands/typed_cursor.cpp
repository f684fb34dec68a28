#include "commands/typed_cursor.h"

#include <optional>

#include "layout/panel_layout.h"
#include "panel/cursor_readout.h"
#include "panel/panel.h"
#include "program/function_keys.h"
#include "rf/typed_point.h"
#include "text/number_entry.h"
#include "view/chart_mapping.h"

namespace vdx {
namespace {

struct PointPrompts {
    TypedPointKind kind;
    const char* firstLabel;
    const char* secondLabel;
    int fieldColumn;
    const NumberField* firstField;
    const NumberField* secondField;
};

PointPrompts promptsFor(const Settings& s) {
    if (s.reflectionMode != kShowPolar)
        return {
            TypedPointKind::reflection, "|r|=", "phi=", kFieldAfter4Column, &kUnitlessField, &kUnitlessField};
    if (s.componentMode != kShowReactance)
        return {TypedPointKind::admittance, "G=", "B=", kFieldAfter2Column, &kSiemensField, &kSiemensField};
    return {TypedPointKind::impedance, "R=", "X=", kFieldAfter2Column, &kOhmField, &kOhmField};
}

// One value on row 23 after its label; nothing when cancelled.
std::optional<InputResult> askValue(Program& p, const char* label, int column, const NumberField& field) {
    printAt(p, kEntryRow, kPanelColumn, std::string(kPanelRowWidth, ' '));
    printAt(p, kEntryRow, kPanelColumn, label);
    InputResult typed = inputField(p, kEntryRow, column, field);
    if (typed.cancelled) return std::nullopt;
    return typed;
}

}  // namespace

void typedCursorCommand(Program& p) {
    auto& s = p.state;
    const Image panel = capturePanelBlock(p);
    const PointPrompts prompts = promptsFor(s.settings);
    clearPromptRows(p);
    printAt(p, kTitleRow, kPanelColumn, s.messages.msgCursorAt);
    const std::optional<InputResult> first =
        askValue(p, prompts.firstLabel, prompts.fieldColumn, *prompts.firstField);
    std::optional<InputResult> second;
    if (first && !first->text.empty())
        second = askValue(p, prompts.secondLabel, prompts.fieldColumn, *prompts.secondField);
    putPanelBlock(p, panel);
    if (!second) {
        serviceEvents(p);
        return;
    }
    const double z0 = s.settings.referenceImpedance;
    const std::optional<Gamma> g = gammaOfTypedPoint(prompts.kind, first->value, second->value, z0);
    int xPx = 0, yPx = 0;
    const ChartPoint at = g ? chartFromGamma(*g) : ChartPoint{};
    if (!g || !chartPixel(at, xPx, yPx)) {
        p.platform.beep();
        serviceEvents(p);
        return;
    }
    moveCursorTo(p, xPx, yPx);
    auto& panelState = s.panel;
    panelState.cursorTyped = true;
    panelState.typedX = panelState.cursorX;
    panelState.typedY = panelState.cursorY;
    panelState.typedKind = static_cast<int>(prompts.kind);
    panelState.typedFirst = first->value;
    panelState.typedSecond = second->value;
    panelState.typedZ0 = z0;
    refreshCursorReadout(p);
    serviceEvents(p);
}

}  // namespace vdx
