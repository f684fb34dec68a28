#pragma once
// The start impedance: the point the network begins at, set from the cursor (F9), typed in as a
// reflection coefficient, an impedance or an admittance ("I"), or read as a frequency table from an
// impedance file. Entries given as components or as a table follow the working frequency.
#include "program/program.h"

namespace vdx {

// F9: the start at the cursor, shown as |r| and phi on panel rows 22-23. Ends with a dispatch point.
void setStartFromCursor(Program& p);
// "I": the menu of the four entries, then the chosen entry. Ends with a dispatch point.
void enterStartImpedance(Program& p);
// Makes g the start: moves the start marker, recomputes the whole network and selects the start/cursor
// row. The readout is recomputed for g, not printed.
void applyStartPoint(Program& p, Gamma g);
// A start read from an impedance file, at the working frequency; nothing without table rows.
void startFromTable(Program& p);
// A start given as R with C or L, or as G with C or L, at the working frequency; other kinds are left.
void startFromEntryValues(Program& p);
// The "!" after f0 while the start there is a load's end value held beyond its frequencies, else a blank.
void markLoadRange(Program& p);

}  // namespace vdx
