#pragma once
// Quitting or starting a new network with unsaved changes: the question whether to save them first.
#include "program/program.h"

namespace vdx {

// With unsaved changes asks msgSaveChanges in the prompt rows and waits for Y, N or Esc: Y saves
// (asking at "N=" when the design has no file yet) and then quits, N quits, Esc goes back to the
// design, and so does a save that is cancelled or fails. Nothing unsaved: quits at once. True: quit.
bool offerToSave(Program& p);
// "q": the confirmation, then offerToSave.
bool quitWithQuestion(Program& p);
// "r": the confirmation, then offerToSave, so that a new network never drops unsaved work unasked.
bool restartWithQuestion(Program& p);
// The window's close button and Alt-F4 while there are unsaved changes: offerToSave.
bool closeWindowCommand(Program& p);

}  // namespace vdx
