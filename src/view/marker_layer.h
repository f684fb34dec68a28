#pragma once
// The frequency markers kept on the chart while Ctrl-K shows them (ProgramState::markers): put on by
// exclusive or where the design puts them, and taken off with exactly the pixels put on, so that the
// engine can lift them around every redraw of the arcs and leave the chart as it would be without them.
#include "program/program.h"

namespace vdx {

// The colour bits the markers are toggled with.
inline constexpr std::uint8_t kMarkerBits = 13;

// Takes the pixels put on last off again (nothing when none are on).
void takeMarkersOff(Program& p);
// Puts the markers on where the design, the start and f0 put them now, for the arcs drawn; records
// the pixels. Nothing while the layer is hidden.
void putMarkersOn(Program& p);

}  // namespace vdx
