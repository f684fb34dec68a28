#include "drive/tuning.h"

#include <algorithm>

#include "chart/element_rows.h"
#include "core/function_keys.h"
#include "core/panel.h"
#include "core/panel_layout.h"
#include "drive/frequency.h"
#include "network/element_editor.h"

namespace vdx {
namespace {

enum class Field { value, ztx };

bool isNetworkElement(const ProgramState& s, int i) {
    return i >= 1 && i <= s.elementCount && i <= kMaxElements;
}

double stepFactor(const ProgramState& s, double direction) {
    return 1 + direction * s.tuningStep / 10000.0;
}

// Steps 2 and 4 to 8 of a tuning key on element i, which the caller has checked.
void tuneElement(Program& p, int i, Field field, double direction) {
    auto& s = p.state;
    const bool alreadyPending = s.recomputePending == 1;
    s.recomputePending = 1;
    blankStatusCell(p);
    if (s.elementSelected == 1) {
        // Tuning takes the readout back from the selected element: F6 from the last row ends on
        // the start/cursor row.
        printAt(p, listRow(s.selectedRow), kSelectionColumn, " ");
        s.selectedRow = kMaxElements;
        selectNextElement(p);
    }
    Element& e = s.elementTable[static_cast<std::size_t>(i)];
    if (field == Field::value) {
        e.value = stepFactor(s, direction) * e.value;
        showElementRow(p, i);
    } else {
        e.ztx = stepFactor(s, direction) * e.ztx;
        showElementRowZtx(p, i);
    }
    // Keys typed ahead are all applied before one recomputation: it must start at the lowest
    // element any of them changed, or an earlier change would keep a stale node.
    s.computeFrom = alreadyPending ? std::min(s.computeFrom, i) : i;
    s.computeTo = s.elementCount;
    s.staleFrom = s.staleFrom > 0 ? std::min(s.staleFrom, i) : i;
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
    if (s.tuningStep == 100)
        s.tuningStep = 10;
    else if (s.tuningStep == 10)
        s.tuningStep = 1000;
    else if (s.tuningStep == 1000)
        s.tuningStep = 100;
    s.savedTuningStep = s.tuningStep;
    serviceEvents(p);
}

void toggleAutotuneExclusion(Program& p) {
    auto& s = p.state;
    if (s.selectedRow == kNoSelectionRow || s.selectedRow < 1 || s.selectedRow > kMaxElements) return;
    const int row = listRow(s.selectedRow);
    printAt(p, row, kExclusionColumn, " ");
    setColour(p, kNoticeColour);
    int& excluded = s.autotuneExcluded[static_cast<std::size_t>(s.selectedRow)];
    excluded = excluded == 0 ? 1 : 0;
    printAt(p, row, kExclusionColumn, excluded == 1 ? "X" : " ");
    setColour(p, kTextColour);
    s.excludedCount = 0;
    for (int e = 1; e <= kMaxElements; ++e)
        s.excludedCount += s.autotuneExcluded[static_cast<std::size_t>(e)];
    serviceEvents(p);
}

}  // namespace vdx
