/*
 * Sets the point the network begins at, from the cursor, from typed values or from a load file.
 * The typed entries return a Γ to enterStartImpedance, which drops the remembered load file and
 * hands the Γ to applyStartPoint; a file goes through startFromTable, which calls applyStartPoint
 * itself. The new start lives in slot 0 of the engine's gammaTable and arcPointStore, and the
 * network is recomputed from there. The old marker has to be erased before that slot is
 * overwritten. The raw entry and its mode stay in the design, so the start can be worked out again
 * at another frequency.
 */
#include "commands/start_impedance.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "design/load_file.h"
#include "design/load_reference.h"
#include "design/start_values.h"
#include "layout/panel_layout.h"
#include "panel/cursor_readout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "program/function_keys.h"
#include "rf/numbers.h"
#include "rf/readout_math.h"
#include "text/number_entry.h"
#include "text/number_format.h"
#include "view/chart_mapping.h"
#include "view/engine.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

constexpr const char* kEntryFormat = "+#.####^^^^";
constexpr const char* kAngleFormat = "+###.##";
constexpr double kMaxMagnitude = 10;  // the reflection-coefficient entry takes 0 <= |r| < 10
constexpr double kMaxFileNumber = 999999;

// The impedance and admittance entries differ only in their texts, their unit keys and the kinds
// they give.
struct ComponentEntry {
    std::string_view firstPrompt;  // row 22, field at column 64
    std::string_view firstLabel;   // row 22 once entered
    std::string_view unitMenu;     // row 23
    std::string_view unitKeys;     // the accepted unit keys, in the order of `modes`
    // Found by the position of the key in unitKeys, so both lists must keep the same order.
    int modes[3];
    bool admittance;
    const NumberField& field;  // R and X in ohm, G and B in siemens
};

constexpr ComponentEntry kImpedanceEntry{"  R=",
                                         "  R= ",
                                         "X)ohm  C)pF  L)uH",
                                         "XCL",
                                         {kStartFixed, kStartSeriesCapacitance, kStartSeriesInductance},
                                         false,
                                         kOhmField};
constexpr ComponentEntry kAdmittanceEntry{"  G=",
                                          "  G= ",
                                          "B)Sie. C)pF  L)uH",
                                          "BCL",
                                          {kStartFixed, kStartParallelCapacitance, kStartParallelInductance},
                                          true,
                                          kSiemensField};

// The field of the value asked after the unit key: a capacitance in pF, an inductance in µH.
const NumberField& secondField(const ComponentEntry& entry, char unitLetter) {
    if (unitLetter == 'C') return kPicofaradField;
    if (unitLetter == 'L') return kMicrohenryField;
    // The remaining keys, X and B, give the reactance or susceptance directly, in the same unit as
    // the first value.
    return entry.field;
}

// z = -1 has no reflection coefficient; the conversions stand in 1e23 for it, which no chart shows.
bool isPole(Gamma g) {
    // Written as a negated "less than" so that a real part that is not a number counts as a pole
    // too; ">=" would let it through.
    return !(std::fabs(g.re) < kHuge);
}

void setCurrentGamma(Program& p, Gamma g) {
    p.state.panel.readout.gamma = g;
}

// Step one of every new start: the first one defines the start point, a later one erases the old marker.
void releaseOldMarker(Program& p) {
    auto& s = p.state;
    // Node 0's drawn flag doubles as the record that a start marker is on the screen. Without it
    // the first start would "erase" a marker that was never drawn, and so paint one.
    if (!nodeDrawn(s.engine, 0)) {
        setNodeDrawn(s.engine, 0, true);
    } else {
        // Exclusive or removes the sprite only when it is drawn again at exactly the same place.
        // The stored point must therefore still be the old one, and the offset of -1 must match
        // the one used for drawing.
        xorSprite(p.screen, s.pictures.startMarkerBox, s.engine.arcPointStore[0][0] - 1,
                  s.engine.arcPointStore[0][1] - 1);
    }
}

void recomputeWholeNetwork(Program& p) {
    // The engine's own range and the range passed to the call must agree: elements 1 to the last.
    p.state.engine.computeFrom = 1;
    p.state.engine.computeTo = p.state.design.elementCount;
    computeNetwork(p, {1, p.state.design.elementCount});
}

// Asks for magnitude and angle together and repeats both if the magnitude is out of range. The
// design is written only after the loop, so a refused pair leaves the former entry as it was.
Gamma reflectionEntry(Program& p) {
    auto& s = p.state;
    clearPromptRows(p);
    printAt(p, kTitleRow, kPanelColumn, s.messages.msgReflectionTitle);
    p.platform.sleepFor(1);
    double magnitude = 0, angleDeg = 0;
    for (;;) {
        clearPromptRows(p);
        printAt(p, kTitleRow, kPanelColumn, "|r|=");
        magnitude = inputField(p, kTitleRow, kFieldAfter4Column, kUnitlessField).value;
        printAt(p, kEntryRow, kPanelColumn, "phi=");
        angleDeg = inputField(p, kEntryRow, kFieldAfter4Column, kUnitlessField).value;
        // 0 and 9.99 pass, -0.5 and 10 beep. The angle has no limit, as cosine and sine take any
        // number of turns.
        if (magnitude >= 0 && magnitude < kMaxMagnitude) break;
        p.platform.beep();
    }
    auto& e = s.design.startEntry;
    e.polarMagnitude = magnitude;
    e.polarAngleDeg = angleDeg;
    printAt(p, kTitleRow, kPanelColumn, "|r|= " + formatInField(kEntryFormat, magnitude, kPanelValueWidth));
    // shownPhase affects only the printed text; the entry keeps the angle as typed.
    printAt(p, kEntryRow, kPanelColumn,
            "phi= " + formatInField(kAngleFormat, shownPhase(kAngleFormat, angleDeg), kPanelValueWidth));
    const double angleRad = angleDeg / kDegreesPerRadian;
    s.design.startImpedanceMode = kStartReflection;
    e.menuLetter = 'C';
    // Polar to rectangular: |r| = 0.5 at 90 degrees gives a real part of 0 and an imaginary part
    // of 0.5.
    return Gamma{magnitude * std::cos(angleRad), magnitude * std::sin(angleRad)};
}

// Asks for R or G, then a unit key, then the second value. A wrong key or an impossible point
// starts again from the first value, and nothing is stored in the design until the Γ is known to
// be usable.
Gamma componentEntry(Program& p, const ComponentEntry& entry, char menuLetter) {
    auto& s = p.state;
    for (;;) {
        clearPromptRows(p);
        printAt(p, kTitleRow, kPanelColumn, entry.firstPrompt);
        const double first = inputField(p, kTitleRow, kFieldAfter4Column, entry.field).value;
        printAt(p, kEntryRow, kPanelColumn, entry.unitMenu);
        const std::string key = p.platform.readKey();
        // Wipes the unit menu, which is longer than the prompt that takes its place on the same
        // row.
        printAt(p, kEntryRow, kPanelColumn, std::string(20, ' '));
        // Only a key of one character can be a unit; the size test also keeps key[0] from being
        // read on an empty string.
        const std::size_t unit = key.size() == 1 ? entry.unitKeys.find(key[0]) : std::string_view::npos;
        if (unit == std::string_view::npos) {
            p.platform.beep();
            continue;
        }
        const char unitLetter = key[0];
        printAt(p, kEntryRow, kPanelColumn, std::string("  ") + unitLetter + "=");
        const double second =
            inputField(p, kEntryRow, kFieldAfter4Column, secondField(entry, unitLetter)).value;

        const double f0 = s.settings.workingFrequency, z0 = s.settings.referenceImpedance;
        // C and L are turned into a reactance or susceptance at the present f0, X and B go through
        // the same call. The result holds for this frequency only, which is why
        // startFromEntryValues repeats the step.
        const double derived = entry.admittance ? parallelSusceptance(unitLetter, second, f0)
                                                : seriesReactance(unitLetter, second, f0);
        // With Z0 = 50, an entry of R = 100 and X = 0 gives (100 - 50) / (100 + 50), a Γ of about
        // 0.333.
        const Gamma g = entry.admittance ? gammaFromAdmittance(first, derived, z0)
                                         : gammaFromImpedance(first, derived, z0);
        if (isPole(g)) {
            // R = -Z0 with X = 0 (or G Z0 = -1 with B = 0) would put the start nowhere on the chart.
            p.platform.beep();
            continue;
        }

        auto& e = s.design.startEntry;
        e.firstValue = first;
        e.secondValue = second;
        e.unitLetter = unitLetter;
        e.menuLetter = menuLetter;
        // The key's position picks the mode: L is at index 2 of "BCL", so an admittance entry with
        // L becomes kStartParallelInductance.
        s.design.startImpedanceMode = entry.modes[unit];
        // Kept only for R with C or L, where the typed second value is not itself the reactance.
        if (!entry.admittance && unitLetter != 'X') e.derivedReactance = derived;
        printAt(
            p, kEntryRow, kPanelColumn,
            std::string("  ") + unitLetter + "= " + formatInField(kEntryFormat, second, kPanelValueWidth));
        printAt(p, kTitleRow, kPanelColumn,
                std::string(entry.firstLabel) + formatInField(kEntryFormat, first, kPanelValueWidth));
        return g;
    }
}

// Asks for a file number until a file is read or the entry is given up. It returns nothing because
// a table start depends on f0: startFromTable works out the Γ and applies it.
void fileEntry(Program& p) {
    auto& s = p.state;
    for (;;) {
        clearPromptRows(p);
        printAt(p, kEntryRow, kFileLabelColumn, "File=");
        const InputResult number = inputField(p, kEntryRow, kFileFieldColumn);
        // 0 is the way out: the panel is put back and the start stays.
        if (number.value == 0) {
            restorePanelBlock(p);
            return;
        }
        // Compared as a number, although the file name below is built from the typed text.
        if (number.value < 1 || number.value > kMaxFileNumber) return;
        // Exactly the typed text: "007" and "7" are different files. Without an impedance table of
        // that name a measured load (Touchstone one-port) is read.
        const std::string name = s.settings.filePrefix + number.text;
        auto& e = s.design.startEntry;
        std::string path = name + ".inp";
        Status read = readLoadFile(e, path, p.platform.files());
        // Only a file that could not be opened leads on to the second extension. An .inp that
        // opens but cannot be used is reported further down, even if an .s1p of the same name
        // exists.
        if (wasNotOpened(read)) {
            path = name + ".s1p";
            read = readLoadFile(e, path, p.platform.files());
            if (!read.ok() && !wasNotOpened(read)) {
                showRefusal(p, s.messages.msgBadFile, read, 3);
                continue;
            }
        }
        // True here only when neither extension could be opened.
        if (wasNotOpened(read)) {
            p.platform.beep();
            printAt(p, kTitleRow, kPanelColumn, s.messages.msgFileNotFound);
            p.platform.sleepFor(3);
            continue;
        }
        if (!read.ok()) {
            // An impedance file without rows: nothing to interpolate, the table and the start stay.
            showRefusal(p, "", read, 3);
            continue;
        }
        e.menuLetter = 'F';
        // The mode must be set before startFromTable, which passes the whole design to
        // startGammaAt.
        s.design.startImpedanceMode = kStartFromTable;
        // The path carries the extension that was actually read, .inp or .s1p.
        rememberLoadFile(s.design, path);
        startFromTable(p);
        return;
    }
}

}  // namespace

void applyStartPoint(Program& p, Gamma g) {
    auto& s = p.state;
    // Must come before arcPointStore[0] is overwritten below, because the old marker is found
    // through it.
    releaseOldMarker(p);
    blankStatusCell(p);
    const ChartPoint at = chartFromGamma(g);
    s.engine.arcPointStore[0][0] = at.x;
    s.engine.arcPointStore[0][1] = at.y;
    computeReadoutFor(p, g);
    // Node 0 takes the Γ from the readout just computed for g, so table and readout hold the same
    // numbers.
    s.engine.gammaTable[0][0] = s.panel.readout.gamma.re;
    s.engine.gammaTable[0][1] = s.panel.readout.gamma.im;
    xorSprite(p.screen, s.pictures.startMarkerBox, at.x - 1, at.y - 1);
    // Node 0 must already hold the new start, since the ladder is walked from there.
    recomputeWholeNetwork(p);
    // Puts the start back as the current Γ, whatever the recompute left in the readout.
    setCurrentGamma(p, Gamma{s.engine.gammaTable[0][0], s.engine.gammaTable[0][1]});
    deselectElement(p);
    markLoadRange(p);
}

void markLoadRange(Program& p) {
    auto& s = p.state;
    // Asked on every new start, since both the kind of start and f0 can change the answer.
    const bool outside = outsideLoadData(s.design, s.settings.workingFrequency);
    // Only a change is written: the row may hold a long f0 as it was typed.
    if (outside == s.panel.loadRangeMarked) return;
    s.panel.loadRangeMarked = outside;
    printAt(p, kFrequencyRow, kLoadRangeMarkColumn, outside ? "!" : " ");
}

void setStartFromCursor(Program& p) {
    auto& s = p.state;
    s.saves.panelSaved = 1;
    // Brings the readout up to the cursor first; the Γ stored below is read from it.
    refreshCursorReadout(p);
    releaseOldMarker(p);
    // The cursor's Γ, as the readout computed it.
    s.engine.gammaTable[0][0] = s.panel.readout.gamma.re;
    s.engine.gammaTable[0][1] = s.panel.readout.gamma.im;
    // The cursor's own pixel is used instead of converting Γ back to the chart, so the marker sits
    // exactly under the cursor.
    s.engine.arcPointStore[0][0] = s.panel.cursorX;
    s.engine.arcPointStore[0][1] = s.panel.cursorY;
    xorSprite(p.screen, s.pictures.startMarkerBox, s.panel.cursorX - 1, s.panel.cursorY - 1);
    recomputeWholeNetwork(p);
    deselectElement(p);
    // Computed once more after the recompute and the deselection, because the rows printed below
    // and the stored entry read |r| and phi from it.
    computeReadoutFor(p, s.panel.readout.gamma);
    clearPromptRows(p);
    constexpr const char* kStartAngleFormat = "+###.####";
    printAt(p, kTitleRow, kPanelColumn,
            "|r|= " + formatInField("+#.######^^^^", s.panel.readout.absGamma, kPanelValueWidth));
    printAt(p, kEntryRow, kPanelColumn,
            "phi= " + formatInField(kStartAngleFormat, shownPhase(kStartAngleFormat, s.panel.readout.phiDeg),
                                    kPanelValueWidth));
    // Stored from the readout's numbers, not from the rounded text on the panel.
    s.design.startEntry.polarMagnitude = s.panel.readout.absGamma;
    s.design.startEntry.polarAngleDeg = s.panel.readout.phiDeg;
    s.design.startImpedanceMode = kStartReflection;
    // Forgotten before markLoadRange looks at the design, so the mark is decided for the new start
    // and not for the former load.
    forgetLoadFile(s.design);
    markLoadRange(p);
    serviceEvents(p);
}

void enterStartImpedance(Program& p) {
    auto& s = p.state;
    s.saves.panelSaved = 1;
    savePanelBlock(p);
    // Repeats only after a key outside the menu; each of the four entries leaves the loop, a
    // cancelled file entry included.
    for (;;) {
        blankStatusCell(p);
        clearPromptRows(p);
        printAt(p, kTitleRow, kPanelColumn, s.messages.msgStartSourceMenu);
        const std::string key = p.platform.readKey();
        // Shows the chosen key for a second before the entry's own prompts overwrite the rows.
        printAt(p, kEntryRow, kPanelColumn, "     ->" + key);
        p.platform.sleepFor(1);
        Gamma start;
        if (key == "C") {
            start = reflectionEntry(p);
        } else if (key == "I") {
            start = componentEntry(p, kImpedanceEntry, 'I');
        } else if (key == "A") {
            start = componentEntry(p, kAdmittanceEntry, 'A');
        } else if (key == "F") {
            fileEntry(p);  // applies the start itself, or cancels
            break;
        } else {
            p.platform.beep();
            continue;
        }
        // Has to precede applyStartPoint, which ends by deciding the "!" mark from the design.
        forgetLoadFile(s.design);
        applyStartPoint(p, start);
        break;
    }
    serviceEvents(p);
}

void startFromTable(Program& p) {
    auto& s = p.state;
    auto& e = s.design.startEntry;
    // Looked up at f0 on each call, so calling this again after a change of frequency moves the
    // start along the table.
    const std::optional<Impedance> z = tableImpedance(e, s.settings.workingFrequency);
    if (!z) return;
    // R is kept with X so that the start can be written as a plain impedance entry.
    e.firstValue = z->r;
    e.derivedReactance = z->x;
    applyStartPoint(
        p, startGammaAt(s.design, s.settings, storedStartGamma(s.engine), s.settings.workingFrequency));
}

void startFromEntryValues(Program& p) {
    auto& s = p.state;
    auto& e = s.design.startEntry;
    const int mode = s.design.startImpedanceMode;
    // Relies on the order of the start kinds: the four with C or L lie side by side, from
    // kStartSeriesCapacitance to kStartParallelInductance. A new kind placed between them would be
    // taken for one of these.
    if (mode < kStartSeriesCapacitance || mode > kStartParallelInductance) return;
    // The series kinds come first in that range. Only they keep a derived reactance, as in
    // componentEntry.
    if (mode <= kStartSeriesInductance)
        e.derivedReactance = seriesReactance(e.unitLetter, e.secondValue, s.settings.workingFrequency);
    applyStartPoint(
        p, startGammaAt(s.design, s.settings, storedStartGamma(s.engine), s.settings.workingFrequency));
}

}  // namespace vdx
