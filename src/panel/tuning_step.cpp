#include "panel/tuning_step.h"

#include "layout/panel_layout.h"
#include "text/number_format.h"

namespace vdx {

std::string tuningStepText(int tuningStep) {
    std::string number = freeFormat(tuningStep / 100.0);
    number.erase(0, number.find_first_not_of(' '));
    if (number.front() == '.') number.insert(0, "0");
    return number + " %";
}

void showTuningStep(Program& p) {
    std::string text = p.state.messages.msgTuningStep + tuningStepText(p.state.settings.tuningStep);
    text.resize(kPanelTextWidth, ' ');
    printAt(p, kTuningStepRow, kTuningStepColumn, text);
    p.state.panel.tuningStepShown = true;
}

static_assert(kTuningStepRow == kEscapeHintRow && kTuningStepColumn == kPanelColumn,
              "the hint borrows the step's cells");

void showEscapeHint(Program& p) {
    printAt(p, kEscapeHintRow, kPanelColumn, p.state.messages.msgPressEscToQuit);
}

void clearEscapeHint(Program& p) {
    printAt(p, kEscapeHintRow, kPanelColumn, std::string(kPanelTextWidth, ' '));
    if (p.state.panel.tuningStepShown) showTuningStep(p);
}

}  // namespace vdx
