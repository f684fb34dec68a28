#pragma once
// Ctrl-Z and Ctrl-Y: stepping back and forth through the designs of the undo history.
#include "program/program.h"

namespace vdx {

// The tuned element of a pass for the history: 1..8 an element's tuning keys, 0 "+" and "-" (the
// working frequency), kNotTuning every other key.
inline constexpr int kNotTuning = -1;

// Looks at the design after a pass of the main loop: a design that differs from the last one seen
// becomes a new step of the history, unless it comes from the same element's tuning keys as the
// step before (the same tunedElement), which then goes on.
void noteDesignChange(Program& p, int tunedElement);
// A key that is no tuning key of the running tuning step ends that step.
void endTuningRun(Program& p);

// The design before (after) the current one, shown exactly as loading it from a file would show it,
// except that the cursor stays where it is, and so do the Z0 and f0 rows where the step leaves their
// value; the marks of "Y", the sweep and MonteCarlo stay too. Nothing to step to: a beep.
void undoCommand(Program& p);
void redoCommand(Program& p);

}  // namespace vdx
