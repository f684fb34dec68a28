#pragma once
#include <array>

#include "program/program.h"

namespace vdx {

// Assigns the handlers of table[1..10] (keeping any already set) and enables them; F1..F10 are
// captured as events from then on. The program's table is in app/commands.
void installFunctionKeys(Program& p, const std::array<FunctionKeyHandler, 11>& table);
// A dispatch point: services at most one pending function key, the lowest enabled one. The key is
// disabled while its handler runs; a press meanwhile stays pending for a later dispatch point.
void serviceEvents(Program& p);
// The same, but only for a key first pressed before `order` (a key typed later waits); true when a
// handler ran.
bool serviceEventsPressedBefore(Program& p, KeyOrder order);
// True when a dispatch point would service a key now.
bool functionKeyWaiting(Program& p);

}  // namespace vdx
