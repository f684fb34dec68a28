#pragma once
// The design's file around Ctrl-S and Ctrl-R: names as well as numbers at "N=", the list of design
// files Ctrl-R shows, the name and unsaved-changes mark in the title and the panel, and the question
// before quitting with unsaved changes.
#include <optional>
#include <string>

#include "program/program.h"

namespace vdx {

// What "N=" named: the file and the name the title shows.
struct DesignFileChoice {
    std::string path;
    std::string name;
};

// The "N=" prompt under a title: a number as ever (0 or empty cancels, outside 1..999999 asks again)
// or a name (text/design_name.h), each made the file filePrefix + text + ".vdx". With withList, the
// design files of the prefix's folder are listed over the chart (the last ones opened first), Down
// and Up highlight one, and Enter on an empty field opens it. Nothing: cancelled (Esc, or an empty
// Enter with nothing highlighted).
std::optional<DesignFileChoice> askDesignFile(Program& p, const std::string& title, bool withList);

// A new network: no name, and the design as it is now is the one saved. keepName: a design opened
// from the command line keeps the name the caller gave it.
void startDesignFile(Program& p, bool keepName);
// After a load or a save: the design has that file and name and nothing unsaved. A load takes the
// design shown at the next look as what the file holds, a save the design as it is. Either puts the
// file first among the designs the user opened last.
void designFileOpened(Program& p, const DesignFileChoice& file);
void designFileSaved(Program& p, const DesignFileChoice& file);
// Looks at the design after a pass of the main loop: the mark follows whether it differs from what
// was last saved or opened (undo back to that is no change).
void noteUnsavedChanges(Program& p);

}  // namespace vdx
