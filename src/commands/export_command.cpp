#include "commands/export_command.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/load_file.h"
#include "design/start_values.h"
#include "layout/constants.h"
#include "layout/panel_layout.h"
#include "output/band_export.h"
#include "output/network_export.h"
#include "output/spice_netlist.h"
#include "output/svg_export.h"
#include "panel/panel.h"
#include "platform/keys.h"
#include "program/function_keys.h"
#include "view/chart_scene.h"

namespace vdx {
namespace {

// In the order of the menu's keys 1 to 5.
constexpr std::array<std::string_view, 5> kEndings = {".s1p", ".csv", ".s2p", ".cir", ".svg"};
// Row 23 of the menu: format names, the same in every language.
constexpr std::string_view kMoreFormats = "3)s2p 4)cir 5)svg";
constexpr double kFailureSeconds = 3;

// The format's key, or none for Esc.
std::optional<std::size_t> askFormat(Program& p) {
    for (;;) {
        clearPromptRows(p);
        printAt(p, kTitleRow, kPanelColumn, p.state.messages.msgExportMenu);
        printAt(p, kEntryRow, kPanelColumn, std::string(kMoreFormats));
        const std::string key = p.platform.readKey();
        if (key == std::string(1, kKeyEsc)) return std::nullopt;
        if (key.size() == 1 && key[0] >= '1' && key[0] < '1' + static_cast<int>(kEndings.size()))
            return static_cast<std::size_t>(key[0] - '1');
        p.platform.beep();
    }
}

// The file's text for the design as the screen shows it, or why there is none.
Result<std::string> exportText(Program& p, std::string_view ending, const std::string& path) {
    const ProgramState& s = p.state;
    const std::string design = p.platform.title().empty() ? "the design on the screen" : p.platform.title();
    if (ending == ".svg") {
        SvgChartOptions options = screenChartOptions(p.screen);
        options.layers = s.marks.layersShown;
        options.title = std::string(kProductName) + " chart of " + design;
        return chartSvgText(describeChart(s.engine, s.marks, {s.panel.cursorX, s.panel.cursorY}), options);
    }
    const Result<std::vector<double>> band =
        requestedBand(ExportRequest{}, s.settings.workingFrequency, design);
    if (!band) return band.status();
    const ExportHeading heading{design, ""};
    if (ending == ".s2p") return twoPortFileText(s.design, s.settings, *band, heading, design);
    if (!nodeDrawn(s.engine, 0)) return Status::failure("the design has no start impedance");
    const Gamma start = storedStartGamma(s.engine);
    if (ending == ".cir")
        return spiceNetlistText(s.design, s.settings, start, *band,
                                SpiceNames{design, spiceDataFileName(path)});
    return bandFileText(s.design, s.settings, start, *band, path, heading, design);
}

}  // namespace

void exportCommand(Program& p) {
    auto& s = p.state;
    const int rightLimit = s.panel.inputRightLimit;
    const Image panel = capturePanelBlock(p);
    if (const std::optional<std::size_t> format = askFormat(p)) {
        const std::string ending(kEndings[*format]);
        clearPromptRows(p);
        printAt(p, kTitleRow, kPanelColumn, s.messages.msgExportTitle + ending);
        printAt(p, kEntryRow, kPanelColumn, s.messages.msgExportName);
        s.panel.inputRightLimit = kTextColumns - 1;
        const InputResult name = nameField(p, kEntryRow, kFieldAfter5Column);
        if (!name.cancelled && !name.text.empty()) {
            std::string path = s.settings.filePrefix + name.text;
            if (!hasExtension(path, ending)) path += ending;
            const Result<std::string> text = exportText(p, ending, path);
            const Status written = text ? writeExportText(path, *text, p.platform.files()) : text.status();
            if (!written)
                showFailureNotice(p, kTitleRow, s.messages.msgExportFailed, written, kFailureSeconds);
        }
    }
    putPanelBlock(p, panel);
    s.panel.inputRightLimit = rightLimit;
    serviceEvents(p);
}

}  // namespace vdx
