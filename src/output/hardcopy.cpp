#include "output/hardcopy.h"

#include <algorithm>
#include <initializer_list>

#include "layout/constants.h"
#include "layout/panel_layout.h"
#include "panel/panel.h"
#include "rf/element_kinds.h"
#include "text/number_format.h"

namespace vdx {
namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTableHeading = "elem    conn.     val         Zt/x        a          v";
constexpr const char* kTableNumberFormat = "+#.###^^^^";
constexpr const char* kArrow = "     ->";

constexpr int kEpsonBandRows = 8;
constexpr int kEpsonColumnRepeat = 3;  // 1920 printer columns for the 640 screen columns
constexpr int kHpSmallRowBytes = 160;  // whole screen
constexpr int kHpBigRowBytes = 118;    // the chart, x 0..471
constexpr int kProgressColour = 12;

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// The character a code stands for on paper. Anything but a printable character (an empty row holds
// 0; a damaged file may hold a line feed or a form feed) prints as a blank, so no code of the table
// can act as a printer command.
std::string printedCode(double code) {
    if (!(code >= 33 && code <= 126) || code != static_cast<int>(code)) return " ";
    return std::string(1, static_cast<char>(static_cast<int>(code)));
}

std::string tableNumber(double value) {
    return formatUsing(kTableNumberFormat, value) + " ";
}

// Hands the job over; a printer that fails is told on the panel for three seconds.
void finishJob(Program& p, PrinterPort& port) {
    const Status ended = port.endJob();
    if (ended) return;
    showFailureNotice(p, 22, p.state.messages.msgPrintFailed, ended, 3);
    restorePanelBlock(p);
}

void printEpson(Program& p) {
    PrinterPort& port = p.platform.printer();
    port.beginJob();
    port.write(elementTableText(p.state.design, p.state.settings));
    port.write(bytes({27, 'w', 1, 13, 10, 27, '3', 24}));
    setFullViewport(p);
    std::string band;
    for (int r = 0; r < kScreenHeight; r += kEpsonBandRows) {
        band = bytes({27, 'Z', 128, 7});
        for (const std::uint8_t b : epsonBandBytes(p.screen, r))
            band.append(kEpsonColumnRepeat, static_cast<char>(b));
        band += "\n\r";
        port.write(band);
    }
    port.write(bytes({12, 27, 'w', 1, 13, 10, 27, '3', 36}));
    setChartViewport(p);
    finishJob(p, port);
}

void printHp(Program& p, bool big) {
    PrinterPort& port = p.platform.printer();
    port.beginJob();
    port.write(elementTableText(p.state.design, p.state.settings));
    port.write(big ? "\x1b*t300R\x1b*t150R" : "\x1b*t300R");
    port.write("\x1b&a1C\x1b&k1H\x1b*r1A");
    setFullViewport(p);
    const int rowBytes = big ? kHpBigRowBytes : kHpSmallRowBytes;
    const std::string rowCommand = "\x1b*b" + std::to_string(rowBytes) + "W";
    for (int y = 0; y < kScreenHeight; ++y) {
        p.screen.setPixel(kFrameRight, y, kProgressColour);
        const std::string row = rowCommand + hpRowBytes(p.screen, y, rowBytes);
        for (int i = hpRowRepeats(y); i > 0; --i) port.write(row);
    }
    port.write("\x1b*rB");
    port.write(
        "\x1b"
        "E");
    p.screen.line(kFrameRight, 0, kFrameRight, kFrameBottom, kFrameColour);
    setChartViewport(p);
    finishJob(p, port);
}

// Prints the prompt on rows 22 and 23, reads one key, shows it behind the arrow for a second.
std::string askedKey(Program& p, const std::string& prompt) {
    clearPromptRows(p);
    printAt(p, kTitleRow, kPanelColumn, prompt);
    printAt(p, kEntryRow, kPanelColumn, kArrow);
    const std::string key = p.platform.readKey();
    printText(p, key);
    p.platform.sleepFor(1);
    return key;
}

}  // namespace

std::string elementTableText(const Design& design, const Settings& settings) {
    std::string out = kCrLf;
    out += kTableHeading;
    out += kCrLf;
    const int count = std::clamp(design.elementCount, 0, kMaxElements);
    for (int n = 1; n <= count; ++n) {
        const Element& e = design.elementTable[static_cast<std::size_t>(n)];
        out += kCrLf;
        out +=
            " " + printedCode(e.kind) + std::string(7, ' ') + printedCode(e.connection) + std::string(5, ' ');
        out += tableNumber(e.value);
        // The further values the kind has, in the order of the heading; a code no kind has prints its
        // value alone.
        if (const ElementKind* kind = elementKindOfCode(e.kind)) {
            if (kind->hasSecondValue()) out += tableNumber(e.ztx);
            if (kind->hasAttenuation()) out += tableNumber(e.attenuation);
            if (kind->hasSpeedFactor()) out += tableNumber(e.speedFactor);
        }
    }
    out += kCrLf;
    out += kCrLf;
    out += " fo=" + printedNumber(settings.workingFrequency) +
           " MHz    Zo=" + printedNumber(settings.referenceImpedance) + " ohm" + kCrLf;
    return out;
}

std::array<std::uint8_t, 640> epsonBandBytes(const Raster& screen, int topRow) {
    std::array<std::uint8_t, 640> band{};
    for (int x = 0; x < kScreenWidth; ++x) {
        int byte = 0;
        for (int i = 0; i < kEpsonBandRows; ++i)
            if (screen.at(x, topRow + i) > 0) byte += 1 << (7 - i);
        band[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(byte);
    }
    return band;
}

std::string hpRowBytes(const Raster& screen, int y, int byteCount) {
    static constexpr int kPairs[4] = {192, 48, 12, 3};
    std::string row(static_cast<std::size_t>(std::max(byteCount, 0)), '\0');
    for (int k = 0; k < byteCount; ++k) {
        int byte = 0;
        for (int i = 0; i < 4; ++i)
            if (screen.at(4 * k + i, y) != 0) byte += kPairs[i];
        row[static_cast<std::size_t>(k)] = static_cast<char>(byte);
    }
    return row;
}

int hpRowRepeats(int y) {
    return 2 + (y % 2 == 0 ? 1 : 0) + (y % 7 == 0 ? 1 : 0);
}

void hardcopyCommand(Program& p) {
    auto& s = p.state;
    s.saves.panelSaved = 1;
    savePanelBlock(p);
    bool big = false;
    const std::string printer = askedKey(p, s.messages.msgPrinterMenu);
    if (printer == "H") {
        big = askedKey(p, s.messages.msgSizeMenu) == "G";
        restorePanelBlock(p);
        printHp(p, big);
    }
    restorePanelBlock(p);
    if (printer == "E") printEpson(p);
}

}  // namespace vdx
