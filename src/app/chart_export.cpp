#include "app/chart_export.h"

#include <cstring>
#include <vector>

#include "app/band_export.h"
#include "app/startup.h"
#include "design/load_file.h"
#include "layout/constants.h"
#include "layout/panel_layout.h"
#include "platform/cp437.h"
#include "platform/escape.h"
#include "platform/file_io.h"
#include "platform/headless_platform.h"
#include "platform/screen_text.h"
#include "program/program.h"
#include "view/chart_scene.h"

namespace vdx {
namespace {

constexpr int kLastPanelRow = kSwrRow;  // Z0, f0 and the readout of rows 3 to 11
constexpr const char kLayerLetters[kChartLayers + 1] = "ZYRQ";

// "--layers Z,Y,R,Q": any of the letters, each once, comma-separated, either case.
Result<std::array<bool, kChartLayers>> layersArgument(const std::string& value) {
    std::array<bool, kChartLayers> layers{};
    const Status refused = Status::failure("--layers " + terminalSafe(value) +
                                           ": not a list of the layers Z, Y, R and Q, such as Z,Y");
    for (std::size_t i = 0; i < value.size(); i += 2) {
        const char letter = static_cast<char>(value[i] & ~0x20);
        const char* found = std::strchr(kLayerLetters, letter);
        if (value[i] == 0 || found == nullptr || (i + 1 < value.size() && value[i + 1] != ','))
            return refused;
        const auto layer = static_cast<std::size_t>(found - kLayerLetters);
        if (layers[layer])
            return Status::failure("--layers " + terminalSafe(value) + ": " + letter + " given twice");
        layers[layer] = true;
    }
    if (value.empty() || value.back() == ',') return refused;
    return layers;
}

// What the panel rows show, as text: each cell's character, one that holds no character as U+2591.
std::vector<std::string> panelRows(const Raster& screen) {
    std::vector<std::string> rows;
    for (int row = 1; row <= kLastPanelRow; ++row) {
        std::string text;
        for (int column = kPanelColumn; column <= kTextColumns; ++column) {
            const int code = cellCharacter(screen, row, column);
            text += code < 0 ? utf8OfCp437(0xB0) : utf8OfCp437(static_cast<std::uint8_t>(code));
        }
        rows.push_back(text);
    }
    return rows;
}

}  // namespace

Result<ChartExportRequest> parseChartExportArguments(std::span<const std::string> args) {
    ChartExportRequest request;
    bool outSeen = false, designSeen = false, backgroundSeen = false, layersSeen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        bool* seen = option == "--export-svg"   ? &outSeen
                     : option == "--design"     ? &designSeen
                     : option == "--background" ? &backgroundSeen
                     : option == "--layers"     ? &layersSeen
                                                : nullptr;
        if (seen == nullptr) return Status::failure(terminalSafe(option) + " does not go with --export-svg");
        if (i + 1 >= args.size()) return Status::failure(option + " needs a value");
        if (*seen) return Status::failure(option + " given twice");
        *seen = true;
        const std::string& value = args[++i];
        if (option == "--export-svg") {
            if (!hasExtension(value, ".svg"))
                return Status::failure("--export-svg " + terminalSafe(value) + ": the file must end in .svg");
            request.outPath = value;
        } else if (option == "--design") {
            request.designPath = value;
        } else if (option == "--background") {
            if (value != "white" && value != "black")
                return Status::failure("--background " + terminalSafe(value) + ": must be white or black");
            request.background = value == "white" ? SvgBackground::white : SvgBackground::black;
        } else {
            const Result<std::array<bool, kChartLayers>> layers = layersArgument(value);
            if (!layers) return layers.status();
            request.layers = *layers;
        }
    }
    if (!outSeen) return Status::failure("--export-svg needs an output file");
    if (!designSeen) return Status::failure("--export-svg needs --design FILE.vdx");
    return request;
}

Status exportChart(const ChartExportRequest& request, const std::string& configPath) {
    const Result<ExportDesign> design = readExportDesign(request.designPath, configPath);
    if (!design) return design.status();
    ProgramState& s = *design->state;
    const std::string designName = terminalSafe(design->path);
    // The program would ask for f0 before it draws anything.
    if (!(s.settings.workingFrequency > 0))
        return Status::failure(designName + ": its working frequency is not above 0 MHz");

    // The screen start-up leaves before the first design, without its prompts: the display mode, the
    // points per arc and the messages of the configured language, the frame about the chart.
    Raster screen;
    HeadlessPlatform platform(screen, {});
    Program p(s, platform, screen);
    screen.selectMode();
    s.settings.pointsPerArc = s.settings.configuredPointsPerArc;
    s.messages = messageTableFor(
        s.settings.language == 'I' || s.settings.language == 'i' ? Language::italian : Language::english);
    setFullViewport(p);
    screen.box(0, 0, kFrameRight, kFrameBottom, kFrameColour);
    setChartViewport(p);
    try {
        beginLoadedNetwork(p, design->read);
    } catch (const ProgramExit&) {
        // Showing it waited for a key that no one can type here.
        return Status::failure(designName + ": the design cannot be shown without questions");
    }

    SvgChartOptions options;
    options.layers = request.layers;
    options.background = request.background;
    for (int i = 0; i < 16; ++i) options.palette[static_cast<std::size_t>(i)] = screen.rgbOfIndex(i);
    options.panelRows = panelRows(screen);
    options.title = std::string(kProductName) + " chart of " + request.designPath;
    const ChartScene scene = describeChart(s.engine, s.marks, {s.panel.cursorX, s.panel.cursorY});
    if (const Status written = writeFileAtomically(request.outPath, chartSvgText(scene, options)); !written) {
        const int code = written.errorNumber();
        return Status::failure(terminalSafe(request.outPath) +
                                   ": cannot write: " + (code ? std::strerror(code) : written.message()),
                               code);
    }
    return Status::success();
}

}  // namespace vdx
