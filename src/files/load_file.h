#pragma once
// The file of a table start: an impedance table (".inp") or a measured load (".s1p"), read into the
// start entry's table. Used by the "I" command's file entry and by the band export.
#include <string>

#include "core/program_state.h"

namespace vdx {

struct LoadFileRead {
    bool opened = false;  // the file exists and could be read
    std::string error;    // why its content was refused; empty when the table was filled
    int errorLine = 0;    // 1-based line of the fault, 0 when it concerns the whole file
    bool ok() const { return opened && error.empty(); }
};

// Reads path as a measured load when it ends in ".s1p" (any letter case), otherwise as an impedance
// table. On success rows 1..tableRows of e.table hold it; otherwise the entry is left as it was.
LoadFileRead readLoadFile(StartEntry& e, const std::string& path);

// Whether path ends in ext, letter case aside.
bool hasExtension(const std::string& path, const std::string& ext);

}  // namespace vdx
