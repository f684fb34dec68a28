#include "commands/help.h"

#include "layout/panel_layout.h"
#include "panel/panel.h"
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
    setFullViewport(p);
    saveChartArea(p);
    showHelpPage(p);
    printAt(p, kHelpFootRow, kExitHintColumn, p.state.messages.msgPressKeyToExit);
    p.platform.readKey();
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
