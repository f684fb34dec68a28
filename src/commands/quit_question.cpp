#include "commands/quit_question.h"

#include <optional>
#include <string>

#include "commands/design_files.h"
#include "commands/help.h"
#include "commands/network_commands.h"
#include "layout/panel_layout.h"
#include "panel/panel.h"
#include "platform/keys.h"
#include "program/function_keys.h"

namespace vdx {
namespace {

constexpr int kPromptRightLimit = 68;  // as Ctrl-S: six characters of a number

// The question over the two prompt rows, broken at the last blank that lets the first row fit.
void printQuestion(Program& p, const std::string& question) {
    clearPromptRows(p);
    std::size_t cut = question.size();
    if (cut > static_cast<std::size_t>(kPanelRowWidth)) {
        cut = question.rfind(' ', kPanelRowWidth);
        if (cut == std::string::npos) cut = kPanelRowWidth;
    }
    printAt(p, kTitleRow, kPanelColumn, question.substr(0, cut));
    if (cut < question.size()) {
        std::string rest = question.substr(question[cut] == ' ' ? cut + 1 : cut);
        rest.resize(std::min(rest.size(), static_cast<std::size_t>(kPanelRowWidth)));
        printAt(p, kEntryRow, kPanelColumn, rest);
    }
}

// Y: the design saved where it was, or at a name asked for.
bool saveBeforeQuitting(Program& p) {
    auto& s = p.state;
    if (!s.designFile.path.empty()) return saveDesignTo(p, {s.designFile.path, s.designFile.name});
    const int rightLimit = s.panel.inputRightLimit;
    s.panel.inputRightLimit = kPromptRightLimit;
    const std::optional<DesignFileChoice> file = askDesignFile(p, s.messages.msgSaveNet, false);
    s.panel.inputRightLimit = rightLimit;
    return file && saveDesignTo(p, *file);
}

}  // namespace

bool offerToSave(Program& p) {
    noteUnsavedChanges(p);
    if (!p.state.designFile.unsaved) return true;
    const Image panel = capturePanelBlock(p);
    printQuestion(p, p.state.messages.msgSaveChanges);
    bool quit = false;
    for (;;) {
        const std::string key = p.platform.readKey();
        if (key == "n" || key == "N") {
            quit = true;
            break;
        }
        if (key == "y" || key == "Y") {
            quit = saveBeforeQuitting(p);
            break;
        }
        if (key.size() == 1 && key[0] == kKeyEsc) break;
    }
    putPanelBlock(p, panel);
    serviceEvents(p);
    return quit;
}

bool quitWithQuestion(Program& p) {
    return quitCommand(p) && offerToSave(p);
}

bool restartWithQuestion(Program& p) {
    return restartCommand(p) && offerToSave(p);
}

bool closeWindowCommand(Program& p) {
    return offerToSave(p);
}

}  // namespace vdx
