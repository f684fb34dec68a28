#include "commands/help.h"

#include <algorithm>

#include "layout/panel_layout.h"
#include "panel/panel.h"
#include "platform/keys.h"
#include "program/function_keys.h"
#include "text/help_text.h"

namespace vdx {
namespace {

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
    showHelpPages(p, {});
}

void showHelpPages(Program& p, std::span<const std::vector<std::string>> laterPages) {
    setFullViewport(p);
    saveChartArea(p);
    const Language language = p.state.settings.language == 'I' ? Language::italian : Language::english;
    // PgDn goes on through the later pages, PgUp back, any other key leaves.
    const std::size_t lastPage = laterPages.size();
    for (std::size_t page = 0;;) {
        if (page == 0) {
            showHelpPage(p);
        } else {
            const HelpLine& title = helpPageLines(language).front();  // the product name, as on the first
            setColour(p, title.colour);
            printAt(p, title.row, title.column, title.text);
            setColour(p, kHelpTextColour);
            // No more lines than the rows between the title and the foot, whatever a page holds.
            const std::vector<std::string>& lines = laterPages[page - 1];
            const std::size_t rows = static_cast<std::size_t>(kSecondPageLastRow - kSecondPageFirstRow + 1);
            for (std::size_t i = 0; i < std::min(lines.size(), rows); ++i)
                printAt(p, kSecondPageFirstRow + static_cast<int>(i), kSecondPageColumn, lines[i]);
            setColour(p, 15);
        }
        printAt(p, kHelpFootRow, kExitHintColumn, p.state.messages.msgPressKeyToExit);
        if (page < lastPage) printAt(p, kHelpFootRow, kMorePagesHintColumn, morePagesHint(language));
        const int scan = scanCodeOf(p.platform.readKey());
        if (scan == kScanPgDn && page < lastPage)
            ++page;
        else if (scan == kScanPgUp && page > 0)
            --page;
        else
            break;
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
