#include "commands/design_commands.h"

#include "commands/layers.h"
#include "commands/network_commands.h"
#include "design/design_history.h"
#include "design/network_file.h"
#include "program/function_keys.h"
#include "view/marked_points.h"

namespace vdx {
namespace {

void showStep(Program& p, const NetworkRecord* design) {
    auto& s = p.state;
    if (!design) {
        p.platform.beep();
        serviceEvents(p);
        return;
    }
    NetworkFileRead read = wholeFileRead(*design);
    // The calculator's terms are no part of a step: they stay as the user left them.
    const NetworkRecord now = networkRecordOf(s);
    read.record.calculatorFirst = now.calculatorFirst;
    read.record.calculatorSecond = now.calculatorSecond;
    read.record.calculatorFirstPolar = now.calculatorFirstPolar;
    read.record.calculatorSecondPolar = now.calculatorSecondPolar;
    read.record.calculatorOperation = now.calculatorOperation;
    read.record.elementSelected = 0;
    // The rebuilt screen has lost the marks; the parity of every pixel says where they were. It shows
    // the Z layer alone, as a load does: the layers are then switched back to how they were shown.
    const auto marks = s.marks.markParity;
    const std::array<bool, 4> layers = s.marks.layersShown;
    showDesign(p, read, ShownDesign::historyStep);
    s.marks.markParity = marks;
    redrawMarks(p.screen, p.state.marks);
    switchLayersAgain(p, layers);
    replaceCurrent(s.history, savedRecordOf(s));
    serviceEvents(p);
}

}  // namespace

void noteDesignChange(Program& p, int tunedElement) {
    auto& h = p.state.history;
    const NetworkRecord now = savedRecordOf(p.state);
    if (!h.started) {
        startHistory(h, now);
        return;
    }
    if (sameDesign(now, currentDesign(h))) return;
    if (tunedElement != kNotTuning && tunedElement == h.tuningRun)
        replaceCurrent(h, now);
    else
        pushDesign(h, now);
    h.tuningRun = tunedElement;
}

void endTuningRun(Program& p) {
    p.state.history.tuningRun = kNotTuning;
}

// The step left keeps the range the design was last computed for (a range alone is no change of the
// design), so that coming back to it gives the file it would have saved.
void keepRangeOfStepLeft(Program& p) {
    auto& h = p.state.history;
    const NetworkRecord now = savedRecordOf(p.state);
    if (h.started && sameDesign(now, currentDesign(h))) replaceCurrent(h, now);
}

void undoCommand(Program& p) {
    if (p.state.history.undoable > 0) keepRangeOfStepLeft(p);
    showStep(p, stepBack(p.state.history));
}

void redoCommand(Program& p) {
    if (p.state.history.redoable > 0) keepRangeOfStepLeft(p);
    showStep(p, stepForward(p.state.history));
}

}  // namespace vdx
