// The screen hardcopy through an in-memory printer: the printer and size menus, the exact bytes of
// both printouts built here from the printers' formats, the element table, the screen left as it was,
// a printer that fails, and "W" from the main loop, the schematic view and the calculator.
#include "output/hardcopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/printer_port.h"
#include "rf/element.h"
#include "support/headless_run.h"
#include "support/test_elements.h"
#include "support/test_picture.h"
#include "text/messages.h"

namespace vdx {
namespace {

using test::makeElement;

std::string sp(int count) {
    return std::string(static_cast<std::size_t>(count), ' ');
}

using ColourAt = std::function<int(int, int)>;

// A screen with every colour index, a third of the pixels 0, no two rows alike.
int patternColour(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 2246822519u;
    h ^= h >> 15;
    h *= 2246822507u;
    h ^= h >> 13;
    return h % 3 == 0 ? 0 : static_cast<int>(1 + h % 15);
}

void paintPattern(Raster& screen) {
    screen.setFullViewport();
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) screen.setPixel(x, y, patternColour(x, y));
}

// The hardcopy on the pattern screen, Z0 50 ohm and f0 100 MHz, no elements, printing into memory.
struct Bench : test::HeadlessRun {
    explicit Bench(const std::string& keys, Language language = Language::english)
        : HeadlessRun(keys, language) {
        screen.selectMode();
        paintPattern(screen);
        setChartViewport(program);
        auto owned = std::make_unique<MemoryPrinterPort>();
        port = owned.get();
        platform.setPrinter(std::move(owned));
    }
    // True when the hardcopy returned before the keys ran out.
    bool run() {
        before = screen;
        return HeadlessRun::run(hardcopyCommand);
    }
    const std::string& job() const { return port->jobs().at(0); }

    Raster before;
    MemoryPrinterPort* port = nullptr;
};

const std::string kEmptyTable = "\r\nelem" + sp(4) + "conn." + sp(5) + "val" + sp(9) + "Zt/x" + sp(8) + "a" +
                                sp(10) + "v\r\n\r\n\r\n fo= 100  MHz    Zo= 50  ohm\r\n";

// The Epson printout of a screen whose pixel colours are given: ESC w 1, CR LF, ESC 3 24, then per
// band of 8 rows ESC Z 128 7 and each column byte (top row 128) three times, LF CR; form feed,
// ESC w 1, CR LF, ESC 3 36.
std::string epsonPrintout(const std::string& table, const ColourAt& colour) {
    std::string out = table + std::string(
                                  "\x1bw\x01\r\n\x1b"
                                  "3\x18",
                                  8);
    for (int top = 0; top <= 349; top += 8) {
        out += std::string("\x1bZ\x80\x07", 4);
        for (int x = 0; x < 640; ++x) {
            int byte = 0;
            for (int i = 0; i < 8; ++i)
                if (top + i < 350 && colour(x, top + i) != 0) byte |= 0x80 >> i;
            out.append(3, static_cast<char>(byte));
        }
        out += "\n\r";
    }
    return out + std::string(
                     "\x0c\x1bw\x01\r\n\x1b"
                     "3$",
                     9);
}

// The HP printout: resolution, position, raster start, then each screen row as rows of bytes whose
// bit pairs 192, 48, 12, 3 are the pixels 4k..4k+3, sent 2 times, once more on even rows and once
// more on multiples of 7; raster end and reset. The progress dot makes x = 471 black on every row.
std::string hpPrintout(const std::string& table, const ColourAt& colour, bool big) {
    const int n = big ? 118 : 160;
    std::string out = table + "\x1b*t300R" + (big ? "\x1b*t150R" : "") + "\x1b&a1C\x1b&k1H\x1b*r1A";
    for (int y = 0; y < 350; ++y) {
        std::string row = "\x1b*b" + std::to_string(n) + "W";
        for (int k = 0; k < n; ++k) {
            int byte = 0;
            for (int i = 0; i < 4; ++i) {
                const int x = 4 * k + i;
                if (x == 471 || colour(x, y) != 0) byte |= 0xC0 >> (2 * i);
            }
            row.push_back(static_cast<char>(byte));
        }
        const int times = 2 + (y % 2 == 0) + (y % 7 == 0);
        for (int t = 0; t < times; ++t) out += row;
    }
    return out +
           "\x1b*rB\x1b"
           "E";
}

// The data of every raster row command of an HP printout, in order.
std::vector<std::string> hpRows(const std::string& job, int n) {
    const std::string command = "\x1b*b" + std::to_string(n) + "W";
    std::vector<std::string> rows;
    for (std::size_t at = job.find(command); at != std::string::npos; at = job.find(command, at)) {
        at += command.size();
        rows.push_back(job.substr(at, static_cast<std::size_t>(n)));
        at += static_cast<std::size_t>(n);
    }
    return rows;
}

// The screen after an HP print: the pattern with the right frame edge in colour 14.
Raster withFrameEdge(const Raster& screen) {
    Raster out = screen;
    out.setFullViewport();
    out.line(471, 0, 471, 349, 14);
    return out;
}

void expectChartViewport(const Raster& screen) {
    const Viewport& v = screen.viewport();
    EXPECT_EQ(v.x1, 1);
    EXPECT_EQ(v.y1, 1);
    EXPECT_EQ(v.x2, 470);
    EXPECT_EQ(v.y2, 348);
}

TEST(Hardcopy, KeysOtherThanCapitalEAndHPrintNothingAndThePanelComesBack) {
    for (const char* key : {"e", "h", "x", "W", "{Enter}", "{Esc}", "{Up}", "{Ctrl-P}"}) {
        Bench b(key);
        ASSERT_TRUE(b.run()) << key;
        EXPECT_TRUE(b.port->jobs().empty()) << key;
        EXPECT_TRUE(b.port->pending().empty()) << key;
        EXPECT_TRUE(test::sameScreen(b.screen, b.before)) << key;
        EXPECT_EQ(b.state.saves.panelSaved, 1) << key;
        EXPECT_EQ(b.shownDuringWaits.size(), 1u) << key;  // the one-second echo only
        EXPECT_EQ(test::beeps(b.platform), 0) << key;
        expectChartViewport(b.screen);
    }
}

TEST(Hardcopy, MenusAndEchoedKeysInBothLanguages) {
    struct Case {
        Language language;
        std::string printerMenu, sizeMenu;
    };
    const Case cases[] = {{Language::english, "E)pson / H)p laser", "G) big or P) small"},
                          {Language::italian, "E)pson o H)p laser", "G)rande o P)iccola"}};
    for (const Case& c : cases) {
        Bench b("Hp", c.language);
        ASSERT_TRUE(b.run());
        ASSERT_EQ(b.shownDuringWaits.size(), 2u);
        EXPECT_EQ(b.shownDuringWaits[0], c.printerMenu + sp(3) + "|     ->H" + sp(13));
        EXPECT_EQ(b.shownDuringWaits[1], c.sizeMenu + sp(3) + "|     ->p" + sp(13));
    }
}

TEST(Hardcopy, EpsonPrintsTheTableAndFortyFourBandsAndLeavesTheScreen) {
    Bench b("E");
    ASSERT_TRUE(b.run());
    ASSERT_EQ(b.port->jobs().size(), 1u);
    const std::string& job = b.job();
    EXPECT_EQ(job, epsonPrintout(kEmptyTable, patternColour));
    // 44 bands of 4 + 1920 + 2 bytes.
    EXPECT_EQ(job.size(), kEmptyTable.size() + 8 + 44 * 1926 + 9);
    EXPECT_TRUE(test::sameScreen(b.screen, b.before));
    expectChartViewport(b.screen);
}

TEST(Hardcopy, LastEpsonBandHoldsRows344To349AndTwoWhiteRows) {
    Bench b("E");
    b.screen.setFullViewport();
    b.screen.fillBox(0, 336, 639, 349, 9);
    ASSERT_TRUE(b.run());
    const std::string& job = b.job();
    const std::size_t lastBand = kEmptyTable.size() + 8 + 43 * 1926;
    ASSERT_EQ(job.substr(lastBand, 4), std::string("\x1bZ\x80\x07", 4));
    EXPECT_EQ(job.substr(lastBand + 4, 1920), std::string(1920, static_cast<char>(0xFC)));
    EXPECT_EQ(job.substr(lastBand + 1924, 2), "\n\r");
    // The band before it is black throughout.
    EXPECT_EQ(job.substr(lastBand - 1926 + 4, 1920), std::string(1920, static_cast<char>(0xFF)));
}

TEST(Hardcopy, HpSmallUnlessTheSizeKeyIsCapitalG) {
    struct Case {
        const char* keys;
        bool big;
    };
    const Case cases[] = {{"HP", false}, {"Hp", false},       {"Hg", false},
                          {"Hx", false}, {"H{Enter}", false}, {"HG", true}};
    for (const Case& c : cases) {
        Bench b(c.keys);
        ASSERT_TRUE(b.run()) << c.keys;
        ASSERT_EQ(b.port->jobs().size(), 1u) << c.keys;
        EXPECT_EQ(b.job(), hpPrintout(kEmptyTable, patternColour, c.big)) << c.keys;
        EXPECT_TRUE(test::sameScreen(b.screen, withFrameEdge(b.before))) << c.keys;
        expectChartViewport(b.screen);
    }
}

TEST(Hardcopy, HpSendsRowZeroFourTimesRowOneTwiceRowSevenThreeTimes) {
    Bench b("HP");
    ASSERT_TRUE(b.run());
    const std::vector<std::string> rows = hpRows(b.job(), 160);
    ASSERT_EQ(rows.size(), 925u);
    // Runs of equal rows: the pattern has no two screen rows alike.
    std::vector<int> runs;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i == 0 || rows[i] != rows[i - 1])
            runs.push_back(1);
        else
            ++runs.back();
    }
    ASSERT_EQ(runs.size(), 350u);
    EXPECT_EQ(runs[0], 4);
    EXPECT_EQ(runs[1], 2);
    EXPECT_EQ(runs[2], 3);
    EXPECT_EQ(runs[7], 3);
    EXPECT_EQ(runs[14], 4);
    EXPECT_EQ(runs[349], 2);
}

TEST(Hardcopy, RedProgressDotsAreRemovedByTheFrameEdge) {
    // An empty column at x = 471: the dot put there before each row is read prints it black, and the
    // redrawn edge leaves colour 14 where the dots were.
    Bench b("HG");
    b.screen.setFullViewport();
    b.screen.line(471, 0, 471, 349, 0);
    ASSERT_TRUE(b.run());
    for (const std::string& row : hpRows(b.job(), 118))
        ASSERT_EQ(static_cast<unsigned char>(row[117]) & 3, 3);
    for (int y = 0; y < 350; ++y) ASSERT_EQ(b.screen.at(471, y), 14) << y;
    EXPECT_TRUE(test::sameScreen(b.screen, withFrameEdge(b.before)));
}

TEST(Hardcopy, FailedPrintBeepsShowsItForThreeSecondsAndPutsThePanelBack) {
    for (const Language language : {Language::english, Language::italian}) {
        for (const char* keys : {"E", "HG"}) {
            Bench b(keys, language);
            b.port->failNextJob("printer gone");
            ASSERT_TRUE(b.run());
            EXPECT_EQ(test::beeps(b.platform), 1);
            EXPECT_EQ(test::countEvents(b.platform, " wait 3.000"), 1);
            const std::string message =
                language == Language::english ? "  Print failed     " : "  Stampa fallita   ";
            EXPECT_EQ(b.shownDuringWaits.back().substr(0, 19), message);
            EXPECT_TRUE(b.port->jobs().empty());
            const Raster expected = std::string(keys) == "E" ? b.before : withFrameEdge(b.before);
            EXPECT_TRUE(test::sameScreen(b.screen, expected)) << keys;
            expectChartViewport(b.screen);
        }
    }
}

// ---- the element table ----

std::string tableWith(const std::string& elementLines, const std::string& frequencyLine) {
    return "\r\nelem" + sp(4) + "conn." + sp(5) + "val" + sp(9) + "Zt/x" + sp(8) + "a" + sp(10) + "v\r\n" +
           elementLines + "\r\n\r\n" + frequencyLine + "\r\n";
}

TEST(HardcopyTable, EmptyNetworkIsEmptyLineHeadingTwoEmptyLinesAndFrequency) {
    ProgramState s;
    s.settings.workingFrequency = 100;
    s.settings.referenceImpedance = 50;
    EXPECT_EQ(elementTableText(s.design, s.settings), kEmptyTable);
    // Free-format numbers, each followed by its blank.
    s.settings.workingFrequency = 0.5;
    s.settings.referenceImpedance = 75.25;
    EXPECT_EQ(elementTableText(s.design, s.settings), tableWith("", " fo= .5  MHz    Zo= 75.25  ohm"));
}

TEST(HardcopyTable, OneLinePerElementWithTheNumbersOfItsKind) {
    ProgramState s;
    s.settings.workingFrequency = 145.2;
    s.settings.referenceImpedance = 50;
    s.design.elementCount = 5;
    s.design.elementTable[1] = makeElement('L', 'S', 0.05, 11, 22, 33);  // only the value is printed
    s.design.elementTable[2] = makeElement('Z', 'P', 12.5, -7.25, 22, 33);
    s.design.elementTable[3] = makeElement('T', '2', 0.3, 75, 0.66, 0.01);  // length, Zt, loss, velocity
    s.design.elementTable[4] = makeElement('M', ' ', 1.5);
    s.design.elementTable[5] = makeElement('C', 'P', 22.5);
    s.design.elementTable[6] = makeElement('C', 'S', 99);  // beyond the count
    const std::string lines = "\r\n L" + sp(7) + "S" + sp(5) + "+5.000E-02 " + "\r\n Z" + sp(7) + "P" +
                              sp(5) + "+1.250E+01 -7.250E+00 " + "\r\n T" + sp(7) + "2" + sp(5) +
                              "+3.000E-01 +7.500E+01 +1.000E-02 +6.600E-01 " + "\r\n M" + sp(7) + " " +
                              sp(5) + "+1.500E+00 " + "\r\n C" + sp(7) + "P" + sp(5) + "+2.250E+01 ";
    EXPECT_EQ(elementTableText(s.design, s.settings), tableWith(lines, " fo= 145.2  MHz    Zo= 50  ohm"));
}

TEST(HardcopyTable, EveryNumberIsTheCorrectlyRoundedValue) {
    // Nothing is scaled before printing: each number is its exact binary value rounded to four digits.
    // Expected texts: Python's decimal module (Decimal(value) rounded half to even); the exact values where
    // they decide the last digit.
    struct Case {
        double value;
        const char* printed;
    };
    const Case cases[] = {
        {4.699, "+4.699E+00"},    {-4.699, "-4.699E+00"},  {.04699, "+4.699E-02"}, {46.99, "+4.699E+01"},
        {0.04999, "+4.999E-02"},  {4.69849, "+4.698E+00"}, {4.69, "+4.690E+00"},   {0.3, "+3.000E-01"},
        {4.69949, "+4.699E+00"},   // 4.69948999999999994514...
        {4.69951, "+4.700E+00"},   // 4.69951000000000007617...
        {0.049995, "+4.999E-02"},  // 0.04999499999999999777...
        {9.9995, "+9.999E+00"},    // 9.99949999999999938893...
    };
    for (const Case& c : cases) {
        ProgramState s;
        s.settings.workingFrequency = 100;
        s.settings.referenceImpedance = 50;
        s.design.elementCount = 1;
        s.design.elementTable[1] = makeElement('T', '0', c.value, c.value, c.value, c.value);
        const std::string p = std::string(c.printed) + " ";
        EXPECT_EQ(elementTableText(s.design, s.settings),
                  tableWith("\r\n T" + sp(7) + "0" + sp(5) + p + p + p + p, " fo= 100  MHz    Zo= 50  ohm"))
            << c.value;
    }
}

TEST(HardcopyTable, CodesThatAreNoPrintableCharacterPrintAsBlanks) {
    // A damaged design file may hold anything in the code fields; a form feed or line feed there must
    // not reach the printer as a command.
    ProgramState s;
    s.settings.workingFrequency = 100;
    s.settings.referenceImpedance = 50;
    s.design.elementCount = 3;
    s.design.elementTable[1] = makeElement('L', 12, 1);
    s.design.elementTable[2] = makeElement(0, 10, 1);
    s.design.elementTable[3] = makeElement('C', 'P', 1);
    s.design.elementTable[3].connection = 80.5;
    const std::string lines = "\r\n L" + sp(7) + " " + sp(5) + "+1.000E+00 " + "\r\n  " + sp(7) + " " +
                              sp(5) + "+1.000E+00 " + "\r\n C" + sp(7) + " " + sp(5) + "+1.000E+00 ";
    EXPECT_EQ(elementTableText(s.design, s.settings), tableWith(lines, " fo= 100  MHz    Zo= 50  ohm"));
}

// ---- "W" where the program offers it ----

std::string fileContent(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ColourAt colourOf(const Raster& screen) {
    return [&screen](int x, int y) { return static_cast<int>(screen.at(x, y)); };
}

class HardcopyInProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("vdx.cfg", test::kEnglishConfig);
        dir.write("vdx.pic", test::designPictureFile());
    }
    // Z0 = 50, f0 = 100 MHz, a start impedance and two elements.
    static std::string design() {
        return test::kToMainLoop + "II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}C20{Enter}P";
    }
    static std::string table() {
        return tableWith(
            "\r\n L" + sp(7) + "S" + sp(5) + "+5.000E-02 \r\n C" + sp(7) + "P" + sp(5) + "+2.000E+01 ",
            " fo= 100  MHz    Zo= 50  ohm");
    }
    test::TempDir dir;
};

TEST_F(HardcopyInProgram, MainLoopWritesTheFirstPrintFileWithTheScreenAsShown) {
    test::HeadlessRun shown(design());
    shown.run();
    test::HeadlessRun printed(design() + "WE");
    printed.run();
    EXPECT_TRUE(test::sameScreen(printed.screen, shown.screen));
    EXPECT_EQ(fileContent("vdx-print-001.prn"), epsonPrintout(table(), colourOf(shown.screen)));
    EXPECT_FALSE(std::filesystem::exists("vdx-print-002.prn"));
}

TEST_F(HardcopyInProgram, SchematicViewStaysOpenAndIsPrinted) {
    test::HeadlessRun view(design() + "=");
    view.run();
    test::HeadlessRun printed(design() + "=WHP");
    printed.run();
    ASSERT_FALSE(printed.ended);
    EXPECT_TRUE(test::sameScreen(printed.screen, withFrameEdge(view.screen)));
    EXPECT_EQ(fileContent("vdx-print-001.prn"), hpPrintout(table(), colourOf(view.screen), false));
    // The view is still open: the next key closes it and puts the chart back.
    test::HeadlessRun closed(design() + "=WHPx");
    closed.run();
    test::HeadlessRun never(design());
    never.run();
    EXPECT_TRUE(test::sameScreen(closed.screen, withFrameEdge(never.screen)));
}

TEST_F(HardcopyInProgram, CalculatorIsPrintedAndDrawsOnWhereItWas) {
    test::HeadlessRun open(design() + "$");
    open.run();
    test::HeadlessRun printed(design() + "$WE");
    printed.run();
    EXPECT_EQ(fileContent("vdx-print-001.prn"), epsonPrintout(table(), colourOf(open.screen)));
    // Selecting fields after a hardcopy moves the underline exactly as without one.
    test::HeadlessRun plain(design() + "$  ");
    plain.run();
    test::HeadlessRun afterPrint(design() + "$Wx  ");
    afterPrint.run();
    EXPECT_TRUE(test::sameScreen(afterPrint.screen, plain.screen));
}

}  // namespace
}  // namespace vdx
