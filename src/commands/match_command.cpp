/*
 * Finds matching networks for the ladder's output and lets the user pick one from a list.
 * matchCommand saves the screen, asks for the target and three values, runs the search and then
 * loops over showList and the keyboard. Each pass starts from the saved screen, so the arcs
 * previewed for the previous selection vanish without being erased one by one. The design itself
 * stays unchanged until Enter reaches takeSolution, which appends the elements and computes the
 * new part of the network.
 */
#include "commands/match_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "design/start_values.h"
#include "layout/panel_layout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "platform/keys.h"
#include "rf/element_kinds.h"
#include "rf/elements.h"
#include "rf/ladder.h"
#include "text/number_entry.h"
#include "text/number_format.h"
#include "view/band_plot.h"
#include "view/chart_mapping.h"
#include "view/engine.h"
#include "view/match_band.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

// The list: text rows 18-24 across the screen, the header first.
constexpr int kListTop = 18, kListBottom = 24;
// 24 - 18 = 6 rows, as the header takes the first of the seven.
constexpr int kListRows = kListBottom - kListTop;  // solution rows shown at once
constexpr int kTargetColumn = 57;                  // msgMatchTarget's 24 characters end at column 80
constexpr int kListColour = 15, kSelectedColour = 14;
constexpr double kNoticeSeconds = 2;

bool isKey(const std::string& key, char c) {
    // The length test keeps a key string of several characters from matching by its first one.
    return key.size() == 1 && key[0] == c;
}

// The target: the chart centre, or the cursor's point; false on Esc.
bool askTarget(Program& p, Gamma& target) {
    for (;;) {
        clearPromptRows(p);
        printAt(p, kTitleRow, kTargetColumn, p.state.messages.msgMatchTarget);
        const std::string key = p.platform.readKey();
        // The target is left untouched here, so the caller must not use it after false.
        if (isKey(key, kKeyEsc)) return false;
        if (isKey(key, kKeyEnter) || isKey(key, 'C') || isKey(key, 'c')) {
            target = Gamma{0, 0};
            return true;
        }
        if (isKey(key, 'K') || isKey(key, 'k')) {
            target = gammaFromChart(ChartPoint{p.state.panel.cursorX, p.state.panel.cursorY});
            return true;
        }
        p.platform.beep();
    }
}

// A value on row 23 after its title on row 22; Enter alone gives the default.
double askValue(Program& p, const std::string& title, const NumberField& field, double fallback) {
    clearPromptRows(p);
    printAt(p, kTitleRow, kPanelColumn, title);
    const InputResult typed = inputField(p, kEntryRow, kPanelColumn, field);
    return typed.text.empty() ? fallback : typed.value;
}

// "2.345", in at most four significant digits and without blanks.
std::string shortNumber(double value) {
    char buffer[32];
    // Values that need five or more digits before the point turn to an exponent: 20000 gives
    // "2e+04".
    std::snprintf(buffer, sizeof buffer, "%.4g", value);
    return buffer;
}

// Builds a text from the kind's letter, a letter for the connection, the value with its unit and,
// for a line, the second value after a slash. A kind without an entry gives an empty text.
std::string elementText(const Element& e) {
    const ElementKind* kind = elementKindOfCode(e.kind);
    if (!kind) return "";
    std::string text(1, kind->letter);
    if (e.kind == kKindLine) {
        // Line connections are coded as an offset from kLineCascade: offset 3 adds "o", 4 adds
        // "s", and others add no letter.
        const double c = e.connection - kLineCascade;
        text += c == 3 ? "o" : c == 4 ? "s" : "";
    } else {
        text += e.connection == kConnectionSeries ? "s" : "p";
    }
    text += "=" + shortNumber(e.value) + std::string(kind->unit);
    if (e.kind == kKindLine) text += "/" + shortNumber(e.ztx);
    return text;
}

// Lays the row out in fixed columns: 15 for the label, at least 14 for each element, RL from
// offset 57 and 80 in total. Three elements of normal width fill 15 + 3 * 14 = 57 exactly; wider
// ones push RL to the right, and the end is cut at 80.
std::string entryText(const MatchEntry& entry) {
    std::string text = std::string(matchTopologyLabel(entry.solution.topology));
    text.resize(15, ' ');
    for (const Element& e : entry.solution.elements) {
        std::string cell = elementText(e);
        // A text of 14 or more characters still gets one blank after it, so neighbouring cells
        // never run together.
        cell.resize(std::max<std::size_t>(cell.size() + 1, 14), ' ');
        text += cell;
    }
    text.resize(std::max<std::size_t>(text.size(), 57), ' ');
    // std::min would pass a NaN in its first argument through, hence the separate test.
    const double loss = std::isnan(entry.returnLossDb) ? 0 : std::min(entry.returnLossDb, kReturnLossLimitDb);
    text += "RL" + formatUsing("##.##", loss) + " ";
    // Drops the first six characters of the band text, which must have at least that many, or
    // substr throws.
    text += bandRangeText(entry.swr2Band).substr(6);
    text.resize(80, ' ');
    return text;
}

// Gives one row for each topology without a solution, with the reason, padded to 80 so that it
// covers the full row.
std::vector<std::string> gapTexts(Program& p, const MatchResult& result) {
    std::vector<std::string> texts;
    for (const MatchGap& gap : result.gaps) {
        std::string text = std::string(matchTopologyLabel(gap.topology));
        text.resize(15, ' ');
        text += p.state.messages.msgNoSolution + ": " + std::string(matchReasonText(gap.reason));
        text.resize(80, ' ');
        texts.push_back(text);
    }
    return texts;
}

// The selected solution's arcs from the ladder's output, XOR over the chart: the design's ladder with
// the solution after it, walked on from the design's output.
void previewArcs(Program& p, const std::vector<Element>& elements) {
    auto& s = p.state;
    const ElementContext context{s.settings.referenceImpedance, s.settings.workingFrequency,
                                 s.settings.lightSpeed};
    // At least one point, since a zero or negative setting would leave the arc without a usable
    // size.
    const int points = std::max(1, static_cast<int>(s.settings.pointsPerArc));
    const std::vector<Element> ladder = ladderWith(s.design, elements);
    const int count = static_cast<int>(ladder.size() - elements.size());
    std::vector<Gamma> nodes(ladder.size() + 1);
    // Nodes 0 to count are taken from the engine's table, so the design must already be computed.
    // With two elements and a solution of two, nodes 0 to 2 are copied and ladderNodes is asked
    // for 3 and 4.
    for (int i = 0; i <= count; ++i) {
        const auto& node = s.engine.gammaTable[static_cast<std::size_t>(i)];
        nodes[static_cast<std::size_t>(i)] = Gamma{node[0], node[1]};
    }
    const int last = static_cast<int>(ladder.size());
    ladderNodes(ladder, context, nodes, {count + 1, last});
    std::vector<Gamma> arc(static_cast<std::size_t>(points));
    setChartViewport(p);
    for (int i = count + 1; i <= last; ++i) {
        const auto row = static_cast<std::size_t>(i);
        // The flag i == 1 is true just when the design is empty and the solution supplies the
        // ladder's first element.
        elementArc(ladder[row - 1], context, nodes[row - 1], i == 1, nodes[row], arc);
        for (const Gamma point : arc) {
            int x = 0, y = 0;
            if (chartPixel(chartFromGamma(point), x, y)) invertChartPixel(p.screen, x, y);
        }
    }
}

// The order counts: the saved screen goes down first, the preview arcs over it, and the list box
// last, so that it covers arcs reaching into its rows.
void showList(Program& p, const Image& screen, const std::vector<MatchEntry>& entries,
              const std::vector<std::string>& gaps, int selected) {
    setFullViewport(p);
    p.screen.put(0, 0, screen, PutMode::overwrite);
    if (!entries.empty()) previewArcs(p, entries[static_cast<std::size_t>(selected)].solution.elements);
    setFullViewport(p);
    // Text rows count from 1 and pixels from 0: row 18 starts at 17 * kCellHeight, and row 24 ends
    // one pixel before 24 * kCellHeight.
    p.screen.fillBox(0, (kListTop - 1) * kCellHeight, kScreenWidth - 1, kListBottom * kCellHeight - 1, 0);
    std::vector<std::string> lines;
    for (const MatchEntry& entry : entries) lines.push_back(entryText(entry));
    lines.insert(lines.end(), gaps.begin(), gaps.end());
    // Scrolls just far enough to keep the selection in view: selected 7 gives first = 7 - 6 + 1 =
    // 2, which puts it on the last row. The upper limit avoids blank rows after the last line.
    const int first =
        std::clamp(selected - kListRows + 1, 0, std::max(0, static_cast<int>(lines.size()) - kListRows));
    printAt(p, kListTop, 1, "Match    Up/Down  Enter  Esc");
    for (int i = 0; i < kListRows && first + i < static_cast<int>(lines.size()); ++i) {
        setColour(p, first + i == selected && !entries.empty() ? kSelectedColour : kListColour);
        printAt(p, kListTop + 1 + i, 1, lines[static_cast<std::size_t>(first + i)]);
    }
    setColour(p, kTextColour);
}

// Appends the elements and draws them, as F8 would one by one.
void takeSolution(Program& p, const std::vector<Element>& elements) {
    auto& s = p.state;
    // The element table counts from 1. With two elements present and three to add, from is 3 and
    // the range computed below is 3 to 5.
    const int from = s.design.elementCount + 1;
    for (const Element& e : elements) {
        // There is no check against kMaxElements here; matchCommand makes it before the call.
        const int row = ++s.design.elementCount;
        s.design.elementTable[static_cast<std::size_t>(row)] = e;
        showElementRow(p, row);
    }
    deselectElement(p);
    s.engine.computeFrom = from;
    s.engine.computeTo = s.design.elementCount;
    computeNetwork(p, {from, s.design.elementCount});
}

}  // namespace

void matchCommand(Program& p) {
    auto& s = p.state;
    if (!nodeDrawn(s.engine, 0)) {
        p.platform.beep();
        return;
    }
    setFullViewport(p);
    const Image screen = p.screen.capture(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    // Puts the whole screen back and leaves the chart viewport set; the exits after the capture go
    // through it, and so does the accepted solution before it is drawn.
    const auto restore = [&] {
        setFullViewport(p);
        p.screen.put(0, 0, screen, PutMode::overwrite);
        setChartViewport(p);
    };

    MatchRequest request = matchRequestOf(MatchDesign{s.design, s.settings, storedStartGamma(s.engine)});
    Gamma target{};
    if (!askTarget(p, target)) return restore();
    request.target = impedanceFromGamma(target, request.z0Ohm);
    // Shown rounded up, so that the default Q has its Pi and T networks.
    const double minimumQ = std::ceil(minimumLoadedQ(request) * 100) / 100;
    // A minimum of 1.231 is offered as 1.24, and Enter on the empty field takes that same value.
    request.loadedQ = askValue(p, s.messages.msgMatchQ + shortNumber(minimumQ), kUnitlessField, minimumQ);
    request.lineOhm = askValue(p, s.messages.msgLineImpedancePrompt, kOhmField, request.z0Ohm);
    request.speedFactor = askValue(p, s.messages.msgVelocityPrompt, kPlainNumberField, 1);
    restore();

    const MatchResult result = matchNetworks(request);
    if (result.refused != MatchReason::none) {
        showErrorNotice(p, kTitleRow, kTargetColumn - 20,
                        s.messages.msgNoSolution + ": " + std::string(matchReasonText(result.refused)),
                        kNoticeSeconds);
        return restore();
    }
    const std::vector<MatchEntry> entries =
        matchEntries(MatchDesign{s.design, s.settings, storedStartGamma(s.engine)}, result);
    const std::vector<std::string> gaps = gapTexts(p, result);
    int selected = 0;
    for (;;) {
        showList(p, screen, entries, gaps, selected);
        const std::string key = p.platform.readKey();
        if (isKey(key, kKeyEsc)) return restore();
        if (isKey(key, kKeyEnter)) {
            // The list may hold nothing but reasons; there is no solution to take then, and Enter
            // leaves as Esc does.
            if (entries.empty()) return restore();
            const auto& elements = entries[static_cast<std::size_t>(selected)].solution.elements;
            // Checked while the design is still untouched; continue draws the list again with the
            // same selection.
            if (s.design.elementCount + static_cast<int>(elements.size()) > kMaxElements) {
                showErrorNotice(p, kTitleRow, s.messages.msgTooManyElements, kNoticeSeconds);
                continue;
            }
            // Takes the list and the XOR preview off first, so that the new elements are drawn on
            // the chart as it was before the command.
            restore();
            takeSolution(p, elements);
            return;
        }
        const int scan = scanCodeOf(key);
        // Counts the solutions without the reason rows that follow them, so the selection cannot
        // move onto a row that has no elements.
        const int count = static_cast<int>(entries.size());
        if (scan == kScanUp && selected > 0)
            --selected;
        else if (scan == kScanDown && selected + 1 < count)
            ++selected;
    }
}

}  // namespace vdx
