// The workbench: a window by default, or headless on a key script for tests and automation.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/band_export.h"
#include "app/chart_export.h"
#include "app/circles_export.h"
#include "app/key_table.h"
#include "app/match_export.h"
#include "app/network_export.h"
#include "app/startup.h"
#include "app/yield_export.h"
#include "design/design_list.h"
#include "design/load_file.h"
#include "design/load_reference.h"
#include "design/network_file.h"
#include "design/user_settings.h"
#include "platform/escape.h"
#include "platform/file_io.h"
#include "platform/headless_platform.h"
#include "platform/key_script.h"
#include "platform/printer_port.h"
#include "platform/raster.h"
#include "platform/window_plugin.h"
#include "program/program.h"

namespace {

constexpr const char* kUsage =
    "usage: veldranox [--fullscreen] [--printer QUEUE] [FILE.vdx]\n"
    "       veldranox --headless --keys FILE [--screenshot OUT.png] [--screen-text OUT.txt] [--events "
    "OUT.txt]\n"
    "                 [--printer QUEUE]\n"
    "       veldranox --export OUT.s1p|OUT.csv --design FILE.vdx [--load FILE.s1p|FILE.inp]\n"
    "                 [--from MHZ] [--to MHZ] [--points N] [--strict-load] [--target R,X]\n"
    "       veldranox --export-svg OUT.svg --design FILE.vdx [--background white|black]\n"
    "                 [--layers Z,Y,R,Q]\n"
    "       veldranox --export-s2p OUT.s2p --design FILE.vdx [--from MHZ] [--to MHZ] [--points N]\n"
    "       veldranox --export-spice OUT.cir --design FILE.vdx [--from MHZ] [--to MHZ] [--points N]\n"
    "       veldranox --match --design FILE.vdx [--load FILE] [--to R,X] [--q Q]\n"
    "                 [--series off|E6|E12|E24|E48|E96|E192] [--match-out PREFIX]\n"
    "       veldranox --circles --design FILE.vdx --element N [--at MHZ] [--gain DB,...] [--nf DB,...]\n"
    "       veldranox --yield --design FILE.vdx [--trials N] [--seed S] [--csv OUT]\n"
    "                 [--f1 MHZ] [--f2 MHZ] [--swr S] [--tol KIND=PCT ...]\n"
    "\n"
    "  FILE.vdx             open that design after start-up instead of asking Z0 and f0\n"
    "  --fullscreen         start in full screen (Alt-Enter or F11 toggles)\n"
    "  --printer QUEUE      send hardcopies (\"W\") to the print queue with lp -d QUEUE -o raw;\n"
    "                       without it each one is saved as vdx-print-NNN.prn in the current folder\n"
    "  --headless           run without a window on a virtual clock, typing the key script\n"
    "  --keys FILE          the key script (plain characters, {Enter}, {F8}, {Ctrl-P}, {Up*5},\n"
    "                       {wait S}, {shot FILE}, {text FILE}, {burst} ... {/burst})\n"
    "  --screenshot FILE    write the final screen as PNG\n"
    "  --screen-text FILE   write the final screen as 25 lines of text\n"
    "  --events FILE        write the beeps and waits with their virtual times\n"
    "  --export OUT         evaluate a saved design over a band, without a window, and write it as\n"
    "                       Touchstone (.s1p) or CSV (.csv); reads vdx.cfg of the current folder\n"
    "  --design FILE        the design (.vdx); a name without a folder uses the configured prefix\n"
    "  --load FILE          a measured load (.s1p) or impedance table (.inp) as the start instead\n"
    "  --from, --to MHZ     the band, by default from f0/2 to 3 f0/2 of the design\n"
    "  --points N           frequencies in the band, equally spaced (default 201; 1 gives --from)\n"
    "  --strict-load        refuse a band beyond the frequencies of the load, and a load the design\n"
    "                       names that cannot be read (without it: one warning line, status 0)\n"
    "  --target R,X         with a CSV --export: measure the mismatch against the conjugate of\n"
    "                       Zt = R + jX ohm, (Z - Zt*)/(Z + Zt), labelled \"vs Zt=\" in its header\n"
    "  --export-svg OUT     draw the chart of a saved design as the program shows it after opening\n"
    "                       it, with the panel's readout, as an SVG picture; reads vdx.cfg too\n"
    "  --background COLOUR  the picture's background, white (the default) or black\n"
    "  --layers LIST        the grids drawn, of Z, Y, R and Q (default Z, as after opening)\n"
    "  --export-s2p OUT     the matching network alone over the band as a Touchstone two-port, port 1\n"
    "                       its output, port 2 the start's side, both referred to Z0; reads vdx.cfg\n"
    "  --export-spice OUT   the design as a netlist for ngspice (ngspice -b OUT): the start as the\n"
    "                       load, 1 A into the port, Zin = V(port) over the band written by wrdata\n"
    "  --match              list every matching network from the design's output to the target\n"
    "                       as CSV on standard output, without a window\n"
    "  --to R,X             with --match: the target in ohm (default Z0, the chart centre)\n"
    "  --q Q                with --match: the loaded Q of the Pi and T networks (default the lowest)\n"
    "  --series SERIES      with --match: also each solution with its L and C snapped to the\n"
    "                       standard values of E6 ... E192, or off (default: vdx.cfg's series)\n"
    "  --match-out PREFIX   with --match: write each solution as PREFIX1.vdx, PREFIX2.vdx, ...\n"
    "  --circles            the amplifier circles of a block (element N) as CSV on standard output:\n"
    "                       K, |delta|, mu, the conjugate match, the stability, gain and noise circles\n"
    "  --at MHZ             with --circles: the frequency (default f0 of the design)\n"
    "  --gain DB,...        with --circles: the gains of the gain circles (default the maximum less 1,\n"
    "                       2 and 3 dB)\n"
    "  --nf DB,...          with --circles: the noise figures (default NFmin plus 0.25, 0.5 and 1 dB)\n"
    "  --yield              MonteCarlo yield against the design's band requirement: the share of trials\n"
    "                       whose SWR stays below the limit over the whole band, as CSV\n"
    "  --trials N           with --yield: the trials, 1 to 10000000 (default 1000)\n"
    "  --seed S             with --yield: the generator's state before the first draw (default\n"
    "                       that of F10's first run after a start; 0x for hexadecimal)\n"
    "  --csv OUT            with --yield: one row per trial, each element's values and worst SWR\n"
    "  --f1, --f2, --swr    with --yield: the band and SWR limit instead of the design's requirement\n"
    "  --tol KIND=PCT       with --yield: a tolerance in %, KIND Z, C, L, TL (line length),\n"
    "                       TZ (line impedance) or N; by default the design's last F10 run's\n"
    "  --help               show this help\n"
    "  --version            show the version\n"
    "\n"
    "In the program \"?\" shows the keys, and \"R\" plots the return loss and SWR of the design\n"
    "across a band.\n"
    "\n";
constexpr const char* kMouseInKeyScripts =
    "  in key scripts       {click X,Y} in screen pixels, {wheel N} (N < 0 down), {wheel N shift}\n";

// The options, then every key of the key table.
std::string usage() {
    return kUsage + vdx::keyHelpText() + kMouseInKeyScripts;
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "veldranox: %s\n%s", message.c_str(), usage().c_str());
    return 2;
}

// A tool's text on standard output (status 0), or its one line of refusal (status 2).
int printedOrRefused(const vdx::Result<std::string>& text) {
    if (text) {
        std::fputs(text->c_str(), stdout);
        return 0;
    }
    std::fprintf(stderr, "veldranox: %s\n", text.message().c_str());
    return 2;
}

struct Options {
    bool headless = false;
    bool fullscreen = false;
    std::string keysPath;
    std::string printerQueue;  // empty: hardcopies are saved as files
    vdx::HeadlessOutputs outputs;
    std::string designPath;  // empty: none named
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg != "--match") continue;
        const vdx::Result<vdx::MatchCommandRequest> request = vdx::parseMatchArguments(args);
        return printedOrRefused(request ? vdx::runMatch(*request, "vdx.cfg")
                                        : vdx::Result<std::string>(request.status()));
    }
    for (const std::string& arg : args) {
        if (arg != "--yield") continue;
        const vdx::Result<vdx::YieldCommandRequest> request = vdx::parseYieldArguments(args);
        return printedOrRefused(request ? vdx::runYield(*request, "vdx.cfg")
                                        : vdx::Result<std::string>(request.status()));
    }
    for (const std::string& arg : args) {
        if (arg != "--circles") continue;
        const vdx::Result<vdx::CirclesRequest> request = vdx::parseCirclesArguments(args);
        const vdx::Result<std::string> csv =
            request ? vdx::runCircles(*request, "vdx.cfg") : vdx::Result<std::string>(request.status());
        if (csv) {
            std::fputs(csv->c_str(), stdout);
            return 0;
        }
        std::fprintf(stderr, "veldranox: %s\n", csv.message().c_str());
        return 2;
    }
    for (const std::string& arg : args) {
        if (arg != "--export" && arg != "--export-svg" && arg != "--export-s2p" && arg != "--export-spice")
            continue;
        vdx::Status exported = vdx::Status::success();
        if (arg == "--export-s2p" || arg == "--export-spice") {
            exported = vdx::runNetworkExport(args, "vdx.cfg");
        } else if (arg == "--export") {
            const vdx::Result<vdx::ExportRequest> request = vdx::parseExportArguments(args);
            std::vector<std::string> warnings;
            exported = request ? vdx::exportBand(*request, "vdx.cfg", vdx::realFileSystem(), &warnings)
                               : request.status();
            for (const std::string& warning : warnings)
                std::fprintf(stderr, "veldranox: warning: %s\n", warning.c_str());
        } else {
            const vdx::Result<vdx::ChartExportRequest> request = vdx::parseChartExportArguments(args);
            exported = request ? vdx::exportChart(*request, "vdx.cfg") : request.status();
        }
        if (exported) return 0;
        std::fprintf(stderr, "veldranox: %s\n", exported.message().c_str());
        return 2;
    }

    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage().c_str(), stdout);
            return 0;
        } else if (arg == "--version") {
            std::puts("veldranox " VDX_VERSION);
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--printer") {
            if (!value(options.printerQueue) || options.printerQueue.empty())
                return usageError("--printer needs a queue name");
        } else if (arg == "--keys") {
            if (!value(options.keysPath)) return usageError("--keys needs a file");
        } else if (arg == "--screenshot") {
            if (!value(options.outputs.screenshotPath)) return usageError("--screenshot needs a file");
        } else if (arg == "--screen-text") {
            if (!value(options.outputs.screenTextPath)) return usageError("--screen-text needs a file");
        } else if (arg == "--events") {
            if (!value(options.outputs.eventsPath)) return usageError("--events needs a file");
        } else if (!arg.empty() && arg[0] != '-' && options.designPath.empty()) {
            options.designPath = arg;
        } else {
            return usageError("unknown option " + vdx::terminalSafe(arg));
        }
    }

    // A named design is read before any window opens, so that a wrong name ends at once.
    std::optional<vdx::NetworkFileRead> design;
    if (!options.designPath.empty()) {
        vdx::Result<vdx::NetworkFileRead> read = vdx::loadDesignFile(options.designPath);
        if (!read) {
            const bool malformed = read.status().kind() == vdx::ErrorKind::malformed;
            std::fprintf(stderr,
                         malformed ? "veldranox: %s is not a design file\n" : "veldranox: cannot read %s\n",
                         vdx::terminalSafe(options.designPath).c_str());
            return 2;
        }
        design = std::move(*read);
        // The program reads the load again as it shows the design; the notice there may go unseen.
        if (const std::string* load = design->record.extensions.find(vdx::kLoadFileKey)) {
            vdx::StartEntry probe;
            if (!vdx::readLoadFile(probe, *load))
                std::fprintf(stderr, "veldranox: %s: Load file missing: fixed R+jX used\n",
                             vdx::terminalSafe(*load).c_str());
        }
    }

    vdx::Raster screen;
    vdx::ProgramState state;
    state.settings.userSettingsFolder =
        vdx::userSettingsFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    std::unique_ptr<vdx::Platform> platform;
    vdx::HeadlessPlatform* headless = nullptr;

    if (options.headless) {
        const std::string keysName = vdx::terminalSafe(options.keysPath);
        if (options.keysPath.empty()) return usageError("--headless needs --keys FILE");
        const vdx::FileRead read = vdx::readRegularFile(options.keysPath, vdx::kMaxScriptBytes);
        if (read.status == vdx::ReadStatus::tooLarge)
            return usageError("the key script " + keysName + " is larger than " +
                              std::to_string(vdx::kMaxScriptBytes) + " bytes");
        if (read.status != vdx::ReadStatus::ok) return usageError("cannot read the key script " + keysName);
        vdx::Result<std::vector<vdx::ScriptStep>> script =
            vdx::parseKeyScript(vdx::withoutByteOrderMark(read.bytes));
        if (!script) return usageError(keysName + ": " + script.message());
        auto owned = std::make_unique<vdx::HeadlessPlatform>(screen, std::move(*script), options.outputs);
        headless = owned.get();
        platform = std::move(owned);
    } else {
        if (!options.keysPath.empty() || !options.outputs.screenshotPath.empty() ||
            !options.outputs.screenTextPath.empty() || !options.outputs.eventsPath.empty())
            return usageError("--keys, --screenshot, --screen-text and --events go with --headless");
#ifdef VDX_HAVE_WINDOW
        vdx::WindowOptions windowOptions;
        windowOptions.fullscreen = options.fullscreen;
        vdx::Result<std::unique_ptr<vdx::Platform>> window = vdx::openWindow(screen, windowOptions);
        if (!window) {
            std::fprintf(stderr, "veldranox: cannot open the window: %s\n", window.message().c_str());
            return 1;
        }
        platform = std::move(*window);
#else
        return usageError("this build has no window; use --headless");
#endif
    }

    if (!options.printerQueue.empty())
        platform->setPrinter(std::make_unique<vdx::SpoolerPrinterPort>(options.printerQueue));

    if (design) {
        state.designFile.name = std::filesystem::path(options.designPath).filename().string();
        state.designFile.path = options.designPath;
        (void)vdx::rememberOpenedDesign(state.settings.userSettingsFolder, options.designPath);
        platform->setTitle(state.designFile.name);
    }
    vdx::Program program(state, *platform, screen);
    int status = 0;
    try {
        vdx::runProgram(program, design ? &*design : nullptr);
    } catch (const vdx::ProgramExit& exit) {
        status = exit.status;
    }
    if (headless) {
        headless->writeFinalOutputs();
        if (headless->outputFailed() && status == 0) status = 1;
    }
    return status;
}
