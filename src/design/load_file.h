#pragma once
// The file of a table start: an impedance table (".inp") or a measured load (".s1p"), read into the
// start entry's table. Used by the "I" command's file entry and by the band export.
#include <string>

#include "design/program_state.h"
#include "platform/file_io.h"
#include "platform/status.h"

namespace vdx {

// Reads path as a measured load when it ends in ".s1p" (any letter case), otherwise as an impedance
// table. On success rows 1..tableRows of e.table hold it; otherwise the entry is left as it was and
// the failure says why its content was refused, and on which line (0: the whole file), or that the
// file could not be read (wasNotOpened).
Status readLoadFile(StartEntry& e, const std::string& path, FileSystem& files = realFileSystem());
// The failure of a file that could not be read (missing, not a regular file, a read error), as against
// one whose content was refused.
bool wasNotOpened(const Status& read);

// Whether path ends in ext, letter case aside.
bool hasExtension(const std::string& path, const std::string& ext);

}  // namespace vdx
