#pragma once
// vdx.cfg: ten items, read once at start. Missing items keep their defaults.
#include <string>

#include "design/program_state.h"

namespace vdx {

// Sets the ten configured settings to their defaults, reads the items of content, then applies
// the limits.
void applyConfiguration(Settings& settings, const std::string& content);
void applyConfiguration(ProgramState& s, const std::string& content);
// The same from a file; a missing or unreadable file leaves the defaults.
void readConfiguration(Settings& settings, const std::string& path);
void readConfiguration(ProgramState& s, const std::string& path);

}  // namespace vdx
