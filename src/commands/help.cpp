/*
 * Shows help over the chart, on one or two pages, and asks for confirmation before a quit or a
 * restart. The chart area is saved once before the first page and put back after the last, while a
 * loop in between redraws whichever page the keys select. The quit and restart functions just
 * return the answer; acting on it is up to their caller.
 */
#include "commands/help.h"

#include "layout/panel_layout.h"
#include "panel/panel.h"
#include "platform/keys.h"
#include "program/function_keys.h"
#include "text/help_text.h"

namespace vdx {
namespace {

// Any other answer, an empty one included, counts as no.
bool confirmed(Program& p) {
    const std::string answer = askConfirmation(p);
    return answer == "y" || answer == "Y";
}

}  // namespace

void showHelpPage(Program& p) {
    p.screen.setPaletteRegister(kHelpTextColour, kHelpTextPaletteColour);
    const Language language = p.state.settings.language == 'I' ? Language::italian : Language::english;
    for (const HelpLine& line : helpPageLines(language)) {
        setColour(p, line.colour);
        printAt(p, line.row, line.column, line.text);
    }
    setColour(p, 15);
}

void helpCommand(Program& p) {
    // An empty second page means no paging hint, and the first key read closes the help.
    showHelpPages(p, {});
}

void showHelpPages(Program& p, std::span<const std::string> secondPage) {
    setFullViewport(p);
    saveChartArea(p);
    const Language language = p.state.settings.language == 'I' ? Language::italian : Language::english;
    for (bool first = true;;) {
        if (first) {
            showHelpPage(p);
        } else {
            const HelpLine& title = helpPageLines(language).front();  // the product name, as on the first
            setColour(p, title.colour);
            printAt(p, title.row, title.column, title.text);
            setColour(p, kHelpTextColour);
            // Lines that would fall below kSecondPageLastRow are dropped.
            int row = kSecondPageFirstRow;
            for (const std::string& line : secondPage)
                if (row <= kSecondPageLastRow) printAt(p, row++, kSecondPageColumn, line);
            setColour(p, 15);
        }
        printAt(p, kHelpFootRow, kExitHintColumn, p.state.messages.msgPressKeyToExit);
        if (first && !secondPage.empty())
            printAt(p, kHelpFootRow, kMorePagesHintColumn, morePagesHint(language));
        const int scan = scanCodeOf(p.platform.readKey());
        // Only the key that leads to the other page turns it: PgDn on the second page closes the
        // help, as does PgUp on the first.
        if (secondPage.empty() || scan != (first ? kScanPgDn : kScanPgUp)) break;
        first = !first;
        // The old page is cleared within the chart viewport; the full viewport is needed again
        // before the next page is printed.
        setChartViewport(p);
        p.screen.clearViewport();
        setFullViewport(p);
    }
    setFullViewport(p);
    restoreChartArea(p);
    setChartViewport(p);
    serviceEvents(p);
}

bool quitCommand(Program& p) {
    // The repeat code for exit is read and clamped with the settings but not applied: the
    // desktop's own keyboard settings are never changed.
    return confirmed(p);
}

bool restartCommand(Program& p) {
    return confirmed(p);
}

}  // namespace vdx
