#include "commands/element_editor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "commands/schematic.h"
#include "layout/panel_layout.h"
#include "panel/cursor_readout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "program/function_keys.h"
#include "rf/element_kinds.h"
#include "text/number_entry.h"
#include "view/engine.h"

namespace vdx {
namespace {

// Chart band of the line-connection picture, whole-screen pixels.
constexpr int kBandTop = 117, kBandBottom = 232, kBandRight = 470;
constexpr int kSymbolTop = 129, kFirstSymbolLeft = 20, kSymbolSpacing = 92;

bool isOneKeyOf(const std::string& key, std::string_view keys) {
    return key.size() == 1 && keys.find(key[0]) != std::string_view::npos;
}

// A label on row 22 and the field at row 23, column 63, behind a blank at column 62.
std::string promptedText(Program& p, const std::string& label, const NumberField& field) {
    printAt(p, kTitleRow, kPanelColumn, label);
    printAt(p, kEntryRow, kEditorPromptColumn, " ");
    return inputField(p, kEntryRow, kEditorFieldColumn, field).text;
}

// The further values: reactance and line impedance are both in ohm, the velocity factor is a plain
// number, the loss is in dB/m.
constexpr const NumberField& kZtxField = kOhmField;
constexpr const NumberField& kSpeedField = kPlainNumberField;
constexpr const NumberField& kAttenuationField = kUnitlessField;

// The number of an editor text, which its field took: the empty text is 0.
double enteredValue(const std::string& text, const NumberField& field) {
    return numberEntry(text, field).value_or(0.0);
}

// "Comp.type(Z-L-C-T-M)": the kinds' letters in table order, without the dashes once they would run
// into the key shown at kKindKeyColumn.
std::string kindPrompt() {
    std::string dashed, plain;
    for (const ElementKind& k : kElementKinds) {
        if (!plain.empty()) dashed += '-';
        dashed += k.letter;
        plain += k.letter;
    }
    const std::string prompt = "Comp.type(" + dashed + ")";
    if (prompt.size() <= static_cast<std::size_t>(kKindKeyColumn - kPanelColumn)) return prompt;
    return "Comp.type(" + plain + ")";
}

// Reads a key without echo, shows it at (row, column) and holds it there for a second.
std::string shownKey(Program& p, int row, int column) {
    const std::string key = p.platform.readKey();
    printAt(p, row, column, key);
    p.platform.sleepFor(1);
    return key;
}

// The further values the kind has (for a line Zt, velocity factor and loss), then the connection
// picked from the five drawings over the chart. A Zt of 0 or a velocity factor of 0 or less describes
// no line: like an empty answer it starts the questions again.
std::string lineDialog(Program& p, const ElementKind& kind) {
    auto& s = p.state;
    auto& t = s.editorTexts;
    for (;;) {
        if (kind.hasSecondValue()) {
            t.ztxText = promptedText(p, s.messages.*kind.secondPrompt, kZtxField);
            clearPromptRows(p);
            if (t.ztxText.empty() || enteredValue(t.ztxText, kZtxField) == 0) continue;
        }
        if (kind.hasSpeedFactor()) {
            t.speedText = promptedText(p, s.messages.*kind.speedPrompt, kSpeedField);
            clearPromptRows(p);
            if (t.speedText.empty() || !(enteredValue(t.speedText, kSpeedField) > 0)) continue;
        }
        // An empty loss means 0.
        if (kind.hasAttenuation())
            t.attenuationText = promptedText(p, s.messages.*kind.lossPrompt, kAttenuationField);
        break;
    }

    setFullViewport(p);
    s.saves.chartStrips[1] = p.screen.capture(0, kBandTop, kBandRight, kBandBottom);
    p.screen.fillBox(7, kBandTop, 463, kBandBottom, 0);
    p.screen.box(8, 118, 462, 231, 14);
    for (int k = 0; k <= 4; ++k) drawLineSymbol(p, k, kFirstSymbolLeft + kSymbolSpacing * k, kSymbolTop);
    printAt(p, kConnectionLegendRow, kConnectionLegendColumn,
            "0          1           2           3          4");
    std::string key;
    for (;;) {
        printAt(p, kEntryRow, kEditorPromptColumn, "Conn.(0 1 2 3 4)  ");
        key = shownKey(p, kEntryRow, kLineConnectionKeyColumn);
        if (isOneKeyOf(key, connectionKeys(kind.connections))) break;
        p.platform.beep();
    }
    setFullViewport(p);
    p.screen.put(0, kBandTop, s.saves.chartStrips[1], PutMode::overwrite);
    setChartViewport(p);
    return key;
}

// The start panel's own dispatch point, then the handler's.
void endEditor(Program& p) {
    restoreStartPanel(p);
    serviceEvents(p);
}

void refuse(Program& p) {
    p.platform.beep();
    serviceEvents(p);
}

}  // namespace

void editElement(Program& p) {
    auto& s = p.state;
    auto& t = s.editorTexts;
    if (!nodeDrawn(s.engine, 0)) {
        refuse(p);
        return;
    }
    // A selection outside the network is no selection: then the element is appended.
    const bool rewrite = s.panel.selectedRow < kNoSelectionRow && isElementRow(s.design, s.panel.selectedRow);
    if (!rewrite && s.design.elementCount >= kMaxElements) {
        refuse(p);
        return;
    }

    savePanelBlock(p);
    if (s.design.elementCount >= 1) s.saves.panelSaved = 1;
    clearPromptRows(p);
    printAt(p, kTitleRow, kPanelColumn, kindPrompt());
    const std::string kindKey = shownKey(p, kTitleRow, kKindKeyColumn);
    const ElementKind* chosen = kindKey.size() == 1 ? elementKindOfLetter(kindKey[0]) : nullptr;
    if (chosen == nullptr) {
        p.platform.beep();
        endEditor(p);
        return;
    }
    t.kindText = kindKey;
    const ElementKind& kind = *chosen;

    clearPromptRows(p);
    t.valueText = promptedText(p, s.messages.msgValuePrompt, *kind.valueField);
    if (t.valueText.empty()) {
        clearPromptRows(p);
        printAt(p, kEntryRow, kEditorPromptColumn, std::string(kPanelTextWidth, ' '));
        endEditor(p);
        return;
    }

    // A wrong connection key asks again, the second value first.
    for (;;) {
        clearPromptRows(p);
        if (kind.connections == ConnectionChoice::lineConnection) {
            t.connectionText = lineDialog(p, kind);
            break;
        }
        if (kind.hasSecondValue()) {
            t.ztxText = promptedText(p, s.messages.*kind.secondPrompt, kZtxField);  // empty: 0
            clearPromptRows(p);
        }
        if (kind.connections == ConnectionChoice::none) {
            t.connectionText = std::string(connectionKeys(kind.connections));
            break;
        }
        printAt(p, kTitleRow, kPanelColumn, "Conn. (Ser.-Para)");
        const std::string key = shownKey(p, kTitleRow, kConnectionKeyColumn);
        if (isOneKeyOf(key, connectionKeys(kind.connections))) {
            clearPromptRows(p);
            t.connectionText = key;
            break;
        }
        p.platform.beep();
    }

    const int row = rewrite ? s.panel.selectedRow : ++s.design.elementCount;
    Element& e = s.design.elementTable[static_cast<std::size_t>(row)];
    e.kind = kind.code;
    e.value = enteredValue(t.valueText, *kind.valueField);
    e.connection = static_cast<unsigned char>(t.connectionText[0]);
    e.ztx = enteredValue(t.ztxText, kZtxField);
    e.speedFactor = enteredValue(t.speedText, kSpeedField);
    e.attenuation = enteredValue(t.attenuationText, kAttenuationField);
    showElementRow(p, row);
    deselectElement(p);

    s.engine.computeFrom = row;
    s.engine.computeTo = s.design.elementCount;
    computeNetwork(p, {row, s.design.elementCount});
    endEditor(p);
}

void selectNextElement(Program& p) {
    auto& s = p.state;
    blankStatusCell(p);
    printAt(p, listRow(s.panel.selectedRow), kSelectionColumn, " ");
    int next = s.panel.selectedRow + 1;
    if (next > kNoSelectionRow) next = 1;
    if (!isElementRow(s.design, next)) next = kNoSelectionRow;
    s.panel.selectedRow = next;
    if (next == kNoSelectionRow) refreshCursorReadout(p);
    printAt(p, listRow(next), kSelectionColumn, "*");
    if (next == kNoSelectionRow) {
        s.panel.elementSelected = 0;
    } else {
        showNodeReadout(p, next);
        s.panel.elementSelected = 1;
    }
    serviceEvents(p);
}

void deleteSelectedElement(Program& p) {
    auto& s = p.state;
    const int gone = s.panel.selectedRow;
    if (gone == kNoSelectionRow || !isElementRow(s.design, gone)) {
        refuse(p);
        return;
    }
    const int count = s.design.elementCount;
    // Node 1 stops being drawn when the first element goes; the engine then no longer knows of the
    // end marker, so it is taken off here.
    if (gone == 1 && nodeDrawn(s.engine, 1)) toggleEndMarker(p);
    eraseArcs(p, gone, count);
    for (int i = gone; i < count; ++i) {
        const auto row = static_cast<std::size_t>(i);
        s.design.elementTable[row] = s.design.elementTable[row + 1];
        s.design.autotuneExcluded[row] = s.design.autotuneExcluded[row + 1];
    }
    s.design.elementTable[static_cast<std::size_t>(count)] = Element{};
    s.design.autotuneExcluded[static_cast<std::size_t>(count)] = 0;
    s.design.elementCount = count - 1;
    s.design.excludedCount = 0;
    for (int i = 1; i <= kMaxElements; ++i)
        s.design.excludedCount += s.design.autotuneExcluded[static_cast<std::size_t>(i)];

    for (int i = gone; i <= count; ++i) {
        if (i < count) {
            showElementRow(p, i);
        } else {
            printAt(p, listRow(i), kPanelColumn, std::string(kListRowWidth, ' '));
        }
        setColour(p, kNoticeColour);
        printAt(p, listRow(i), kExclusionColumn,
                s.design.autotuneExcluded[static_cast<std::size_t>(i)] == 1 ? "X" : " ");
        setColour(p, kTextColour);
    }
    if (s.design.elementCount >= 1) {
        // From the element that took the place (or the new last one), so the end marker moves too.
        s.engine.computeFrom = std::min(gone, s.design.elementCount);
        s.engine.computeTo = s.design.elementCount;
        computeNetwork(p, {std::min(gone, s.design.elementCount), s.design.elementCount});
        s.engine.recomputePending = 0;
    } else {
        s.engine.outputGamma = Gamma{s.engine.gammaTable[0][0], s.engine.gammaTable[0][1]};
        s.engine.computeFrom = s.engine.computeTo = 0;
        s.engine.recomputePending = 0;
        s.engine.staleFrom = 0;
    }
    // Nothing is selected: the marker goes to the start row and the readout follows the cursor.
    printAt(p, listRow(gone), kSelectionColumn, " ");
    s.panel.selectedRow = kMaxElements;
    selectNextElement(p);
}

void showElementParameters(Program& p) {
    auto& s = p.state;
    const int row =
        s.panel.selectedRow >= 1 && s.panel.selectedRow < kElementRows ? s.panel.selectedRow : kSpareRow;
    const Element& e = s.design.elementTable[static_cast<std::size_t>(row)];
    setChartViewport(p);
    s.saves.elementBoxSave = p.screen.capture(5, 291, 385, 322);
    p.screen.box(5, 291, 385, 322, 14);
    setColour(p, kTextColour);
    printAt(p, kParameterHeadRow, kParameterKindColumn, "elem   val        \xE0          v        Zt/X");
    printAt(p, kParameterValueRow, kParameterKindColumn, " " + codeCharacter(e.kind));
    printAt(p, kParameterValueRow, kParameterValueColumn, parameterBoxNumber(e.value));
    // The further values the kind has; a code no kind has shows its value alone.
    if (const ElementKind* kind = elementKindOfCode(e.kind)) {
        if (kind->hasSecondValue())
            printAt(p, kParameterValueRow, kParameterZtxColumn, parameterBoxNumber(e.ztx));
        if (kind->hasAttenuation())
            printAt(p, kParameterValueRow, kParameterLossColumn, parameterBoxNumber(e.attenuation));
        if (kind->hasSpeedFactor())
            printAt(p, kParameterValueRow, kParameterSpeedColumn, parameterBoxNumber(e.speedFactor));
    }
    p.platform.readKey();
    p.screen.put(5, 291, s.saves.elementBoxSave, PutMode::overwrite);
    serviceEvents(p);
}

}  // namespace vdx
