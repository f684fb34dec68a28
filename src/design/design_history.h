#pragma once
// The undo history: the last designs as the network file would hold them, in a ring made once with
// the program state, so that taking a step back or forth allocates nothing and costs no file.
#include <array>

#include "design/network_record.h"

namespace vdx {

inline constexpr int kUndoSteps = 100;

struct DesignHistory {
    std::array<NetworkRecord, kUndoSteps + 1> ring{};  // the current design and the ones around it
    int current = 0;                                   // ring index of the design on screen
    int undoable = 0;                                  // designs before it that can come back
    int redoable = 0;                                  // designs after it, until a new change
    bool started = false;
    // The element (0: the working frequency) whose tuning keys made the current step; -1 when the
    // step came otherwise. Further keys on the same element go into the same step.
    int tuningRun = -1;
};

// Whether two records are the same design. The calculator's terms, the selection and the engine's
// range travel with a file but change nothing of the design. Numbers compare bit for bit, so a NaN
// is one design and not a change at every look.
bool sameDesign(const NetworkRecord& a, const NetworkRecord& b);

// Forgets everything; the design shown becomes the only one.
void startHistory(DesignHistory& h, const NetworkRecord& shown);
// A new design after the current one: it becomes current, the steps that could be redone are gone,
// and beyond kUndoSteps the oldest design is dropped.
void pushDesign(DesignHistory& h, const NetworkRecord& design);
// The current design as it now is (a tuning run that goes on, or the state a step back showed).
void replaceCurrent(DesignHistory& h, const NetworkRecord& design);
const NetworkRecord& currentDesign(const DesignHistory& h);
// A step back or forth: the design to show, or nullptr when there is none.
const NetworkRecord* stepBack(DesignHistory& h);
const NetworkRecord* stepForward(DesignHistory& h);

}  // namespace vdx
