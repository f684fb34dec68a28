// Ctrl-E on a bare program: each format chosen writes its file under the name typed, the menu and the
// name can be left with Esc, a name keeps only file-name characters, and a design without a start
// refuses the formats that need one. (The files' contents are checked against the tools that read
// them in tests/e2e/network_export.sh; failed writes in write_faults_test.cpp.)
#include "commands/export_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/temp_dir.h"
#include "support/test_elements.h"
#include "text/messages.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;
using test::fileContent;
using test::namesIn;

// Z0 50 ohm, f0 100 MHz, one series L after a start of Γ = 0.2 + j0.1 (or none), text on the panel.
struct Bench : test::HeadlessRun {
    Bench(const std::string& keys, bool withStart) : HeadlessRun(keys, Language::english) {
        screen.selectMode();
        setChartViewport(program);
        state.design.elementCount = 1;
        state.design.elementTable[1] = test::makeElement(kKindInductor, kConnectionSeries, 0.05);
        if (withStart) {
            state.engine.gammaTable[0] = {0.2, 0.1, 1};
            state.design.startImpedanceMode = kStartReflection;
        }
        printAt(program, 22, 60, "panel row 22");
    }
};

TEST(ExportCommand, EachFormatWritesItsFileAndPutsThePanelBack) {
    const struct {
        const char* keys;
        const char* file;
        const char* begins;
    } cases[] = {
        {"1net{Enter}", "net.s1p", "! VELDRANOX band export\n"},
        {"2net{Enter}", "net.csv", "freq_mhz,r_ohm,x_ohm,"},
        {"3net{Enter}", "net.s2p", "! VELDRANOX two-port export"},
        {"4net{Enter}", "net.cir", "* VELDRANOX netlist of "},
        {"5net{Enter}", "net.svg", "<?xml version=\"1.0\""},
        {"3net.s2p{Enter}", "net.s2p", "! VELDRANOX two-port export"},  // the ending typed is kept
        {"3NET.S2P{Enter}", "NET.S2P", "! VELDRANOX two-port export"},
        {"3a/b\\c d{Enter}", "abcd.s2p", "! VELDRANOX two-port export"},  // file-name characters only
        {"93net{Enter}", "net.s2p", "! VELDRANOX two-port export"},       // 9 is no format: a beep
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        Bench b(c.keys, true);
        ASSERT_TRUE(b.run(exportCommand)) << c.keys;
        EXPECT_EQ(namesIn("."), std::vector<std::string>{c.file}) << c.keys;
        EXPECT_EQ(fileContent(c.file).rfind(c.begins, 0), 0u)
            << c.keys << ": " << fileContent(c.file).substr(0, 80);
        EXPECT_EQ(test::beeps(b.platform), c.keys[0] == '9' ? 1 : 0) << c.keys;
        EXPECT_EQ(b.cells(22, 60, 71), "panel row 22") << c.keys;
    }
}

TEST(ExportCommand, EscOrAnEmptyNameWritesNothing) {
    for (const char* keys : {"{Esc}", "3{Esc}", "4{Enter}"}) {
        test::TempDir dir;
        Bench b(keys, true);
        ASSERT_TRUE(b.run(exportCommand)) << keys;
        EXPECT_TRUE(fs::is_empty(".")) << keys;
        EXPECT_EQ(test::beeps(b.platform), 0) << keys;
        EXPECT_EQ(b.cells(22, 60, 71), "panel row 22") << keys;
    }
}

TEST(ExportCommand, FormatsOfTheWholeDesignNeedAStart) {
    for (const char* keys : {"1net{Enter}", "2net{Enter}", "4net{Enter}"}) {
        test::TempDir dir;
        Bench b(keys, false);
        ASSERT_TRUE(b.run(exportCommand)) << keys;
        EXPECT_TRUE(fs::is_empty(".")) << keys;
        ASSERT_FALSE(b.shownDuringWaits.empty()) << keys;
        EXPECT_EQ(b.shownDuringWaits.back().substr(0, 19), "  Export failed    ") << keys;
    }
    test::TempDir dir;
    Bench twoPort("3net{Enter}", false);  // the ladder alone needs none
    ASSERT_TRUE(twoPort.run(exportCommand));
    EXPECT_EQ(namesIn("."), std::vector<std::string>{"net.s2p"});
}

TEST(ExportCommand, ThePictureHoldsTheGridsTheChartShows) {
    test::TempDir dir;
    Bench b("5net{Enter}", true);
    b.state.marks.layersShown = {false, true, false, true};
    ASSERT_TRUE(b.run(exportCommand));
    const std::string svg = fileContent("net.svg");
    EXPECT_EQ(svg.find("id=\"grid-impedance\""), std::string::npos);
    EXPECT_NE(svg.find("id=\"grid-admittance\""), std::string::npos);
    EXPECT_EQ(svg.find("id=\"grid-polar\""), std::string::npos);
    EXPECT_NE(svg.find("id=\"grid-constant-q\""), std::string::npos);
}

}  // namespace
}  // namespace vdx
