#include "commands/tuning.h"

#include <algorithm>

#include "commands/element_editor.h"
#include "commands/frequency.h"
#include "layout/panel_layout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "panel/tuning_step.h"
#include "program/function_keys.h"

namespace vdx {
namespace {

enum class Field { value, ztx };

bool isNetworkElement(const ProgramState& s, int i) {
    return i >= 1 && i <= s.design.elementCount && i <= kMaxElements;
}

double stepFactor(const ProgramState& s, double direction) {
    return 1 + direction * s.settings.tuningStep / 10000.0;
}

// Steps 2 and 4 to 8 of a tuning key on element i, which the caller has checked.
void tuneElement(Program& p, int i, Field field, double direction) {
    auto& s = p.state;
    const bool alreadyPending = s.engine.recomputePending == 1;
    s.engine.recomputePending = 1;
    blankStatusCell(p);
    if (s.panel.elementSelected == 1) {
        // Tuning takes the readout back from the selected element: F6 from the last row ends on
        // the start/cursor row.
        printAt(p, listRow(s.panel.selectedRow), kSelectionColumn, " ");
        s.panel.selectedRow = kMaxElements;
        selectNextElement(p);
    }
    Element& e = s.design.elementTable[static_cast<std::size_t>(i)];
    if (field == Field::value) {
        e.value = stepFactor(s, direction) * e.value;
        showElementRow(p, i);
    } else {
        e.ztx = stepFactor(s, direction) * e.ztx;
        showElementRowZtx(p, i);
    }
    // Keys typed ahead are all applied before one recomputation: it must start at the lowest
    // element any of them changed, or an earlier change would keep a stale node.
    s.engine.computeFrom = alreadyPending ? std::min(s.engine.computeFrom, i) : i;
    s.engine.computeTo = s.design.elementCount;
    s.engine.staleFrom = s.engine.staleFrom > 0 ? std::min(s.engine.staleFrom, i) : i;
    serviceEvents(p);
}

}  // namespace

void tuneValueUp(Program& p, int i) {
    if (i == 0) return stepFrequencyUp(p);
    if (isNetworkElement(p.state, i)) tuneElement(p, i, Field::value, +1);
}

void tuneValueDown(Program& p, int i) {
    if (i == 0) return stepFrequencyDown(p);
    if (isNetworkElement(p.state, i)) tuneElement(p, i, Field::value, -1);
}

void tuneZtxUp(Program& p, int i) {
    if (isNetworkElement(p.state, i)) tuneElement(p, i, Field::ztx, +1);
}

void tuneZtxDown(Program& p, int i) {
    if (isNetworkElement(p.state, i)) tuneElement(p, i, Field::ztx, -1);
}

void changeTuningStep(Program& p) {
    auto& s = p.state;
    p.platform.beep();
    if (s.settings.tuningStep == 100)
        s.settings.tuningStep = 10;
    else if (s.settings.tuningStep == 10)
        s.settings.tuningStep = 1000;
    else if (s.settings.tuningStep == 1000)
        s.settings.tuningStep = 100;
    s.settings.savedTuningStep = s.settings.tuningStep;
    showTuningStep(p);
    serviceEvents(p);
}

void toggleAutotuneExclusion(Program& p) {
    auto& s = p.state;
    if (s.panel.selectedRow == kNoSelectionRow || s.panel.selectedRow < 1 ||
        s.panel.selectedRow > kMaxElements)
        return;
    const int row = listRow(s.panel.selectedRow);
    printAt(p, row, kExclusionColumn, " ");
    setColour(p, kNoticeColour);
    int& excluded = s.design.autotuneExcluded[static_cast<std::size_t>(s.panel.selectedRow)];
    excluded = excluded == 0 ? 1 : 0;
    printAt(p, row, kExclusionColumn, excluded == 1 ? "X" : " ");
    setColour(p, kTextColour);
    s.design.excludedCount = 0;
    for (int e = 1; e <= kMaxElements; ++e)
        s.design.excludedCount += s.design.autotuneExcluded[static_cast<std::size_t>(e)];
    serviceEvents(p);
}

}  // namespace vdx
