#pragma once
// Ctrl-Z and Ctrl-Y: stepping back and forth through the designs of the undo history.
#include "program/program.h"

namespace vdx {

// Tuning element of a key for the history: 1..8 for the element keys, 0 for "+" and "-", -1 for
// every other key.
int tunedElementOfKey(std::string_view key);

// Looks at the design after a pass of the main loop: a design that differs from the last one seen
// becomes a new step of the history, unless it comes from the same element's tuning keys as the
// step before (tunedElement as tunedElementOfKey gives it), which then goes on.
void noteDesignChange(Program& p, int tunedElement);
// A key that is no tuning key of the running tuning step ends that step.
void endTuningRun(Program& p);

// The design before (after) the current one, shown exactly as loading it from a file would show it;
// the marks of "Y", the sweep and MonteCarlo stay. Nothing to step to: a beep.
void undoCommand(Program& p);
void redoCommand(Program& p);

}  // namespace vdx
