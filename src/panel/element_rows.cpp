#include "panel/element_rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>

#include "layout/panel_layout.h"
#include "platform/escape.h"
#include "rf/element_kinds.h"
#include "rf/lossy.h"
#include "text/number_format.h"

namespace vdx {
namespace {

constexpr const char* kListNumberFormat = "+#.##^^^^";
constexpr const char* kBoxNumberFormat = "+#.###^^^^";
// The cells of the numbers: a list row's ends before its connection and the key labels at column 73, a box
// number's before the next one 11 columns on.
constexpr std::size_t kListNumberWidth = 9;
constexpr std::size_t kBoxNumberWidth = 10;
constexpr int kListPlaces = 2;  // the "#" after the point of kListNumberFormat

// The character a code stands for, a blank for anything that is no character.
char codeChar(double code) {
    if (!(code >= 1 && code <= 255) || code != std::floor(code)) return ' ';
    return static_cast<char>(static_cast<int>(code));
}

void showListRow(Program& p, int i, double number) {
    if (i < 1 || i > kMaxElements) return;
    const Element& e = p.state.design.elementTable[static_cast<std::size_t>(i)];
    setColour(p, kTextColour);
    if (e.kind == kKindBlock) {
        // A block has no value to show: its file's name in the number's cell.
        std::string name = e.block ? blockFileStem(e.block->path) : std::string();
        name.resize(kListNumberWidth, ' ');
        printAt(p, listRow(i), kPanelColumn, "B " + name + " " + codeCharacter(e.connection) + " ");
        return;
    }
    // Kind, blank, number, blank, connection, blank: put together in place, as a tuning run writes a
    // row at every step.
    std::array<char, kListNumberWidth + 5> row;
    row.fill(' ');
    row[0] = codeChar(e.kind);
    const std::span<char> cell = std::span(row).subspan(2, kListNumberWidth);
    if (!quickSignedExponentText(number, kListPlaces, cell)) {
        const std::string text = elementListNumber(number);
        std::copy(text.begin(), text.end(), cell.begin());
    }
    row[kListNumberWidth + 3] = codeChar(e.connection);
    printAt(p, listRow(i), kPanelColumn, std::string_view(row.data(), row.size()));
    showLossyMark(p, i);
}

}  // namespace

std::string blockFileStem(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".s2p") == 0) name.resize(name.size() - 4);
    return terminalSafe(name);
}

bool isElementRow(const Design& design, int row) {
    return row >= 1 && row <= design.elementCount && row <= kMaxElements;
}

std::string codeCharacter(double code) {
    return std::string(1, codeChar(code));
}

std::string elementListNumber(double value) {
    return formatInField(kListNumberFormat, value, kListNumberWidth);
}

std::string parameterBoxNumber(double value) {
    return formatInField(kBoxNumberFormat, value, kBoxNumberWidth);
}

void showKeyLabel(Program& p, int i) {
    static constexpr std::array<const char*, 8> kKeyLabels = {" A-Z", " S-X", " D-C", " F-V",
                                                              " G-B", " H-N", " J-M", " K-,"};
    if (i < 1 || i > 8) return;
    setColour(p, kTextColour);
    printAt(p, listRow(i), kKeyLabelColumn, kKeyLabels[static_cast<std::size_t>(i - 1)]);
}

void drawElementListLegend(Program& p) {
    for (int i = 1; i <= 8; ++i) showKeyLabel(p, i);
    setColour(p, kHeaderColour);
    printAt(p, kStartListRow, kPanelColumn, "start\xAA    cursor\xC4");
    setColour(p, kTextColour);
    printAt(p, kStartListRow, kSelectionColumn, "*");
    p.state.panel.selectedRow = kNoSelectionRow;
}

void deselectElement(Program& p) {
    printAt(p, listRow(p.state.panel.selectedRow), kSelectionColumn, " ");
    p.state.panel.selectedRow = kNoSelectionRow;
    printAt(p, kStartListRow, kSelectionColumn, "*");
}

void showLossyMark(Program& p, int i) {
    if (i < 1 || i > kMaxElements) return;
    const Element& e = p.state.design.elementTable[static_cast<std::size_t>(i)];
    const ElementKind* kind = elementKindOfCode(e.kind);
    const bool lossy = isElementRow(p.state.design, i) && kind != nullptr && kind->hasQuality() &&
                       usableQuality(e.quality) > 0;
    setColour(p, kTextColour);
    printAt(p, listRow(i), kLossyMarkColumn, lossy ? "q" : " ");
}

void showElementRow(Program& p, int i) {
    if (i >= 1 && i <= kMaxElements)
        showListRow(p, i, p.state.design.elementTable[static_cast<std::size_t>(i)].value);
}

void showElementRowZtx(Program& p, int i) {
    if (i >= 1 && i <= kMaxElements)
        showListRow(p, i, p.state.design.elementTable[static_cast<std::size_t>(i)].ztx);
}

}  // namespace vdx
