#pragma once
// vdx.cfg: ten items, read once at start. Missing items keep their defaults.
#include <string>

#include "design/program_state.h"
#include "platform/file_io.h"

namespace vdx {

// Sets the ten configured settings to their defaults, reads the items of content, then applies
// the limits. The other settings are left as they are.
void applyConfiguration(Settings& s, const std::string& content);
// The same from a file; a missing or unreadable file leaves the defaults, nothing of it read.
void readConfiguration(Settings& s, const std::string& path, FileSystem& files = realFileSystem());

}  // namespace vdx
