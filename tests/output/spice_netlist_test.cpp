// What a netlist takes from outside: the design's name only in comments and the data file's name only
// as characters ngspice's wrdata takes as one plain word. (ngspice runs the netlists in
// tests/e2e/network_export.sh.)
#include "output/spice_netlist.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/program_pi.h"
#include "support/test_elements.h"

namespace vdx {
namespace {

TEST(SpiceNetlist, DataFileNameIsOnePlainWord) {
    const struct {
        const char* netlist;
        const char* data;
    } cases[] = {
        {"out.cir", "out.data"},
        {"/tmp/run 1/my net;$x.cir", "my_net__x.data"},
        {"a\nquit\n.cir", "a_quit_.data"},
        {"noext", "noext.data"},
        {"v1.2-b+c_d.cir", "v1.2-b+c_d.data"},
        {"\xc3\xa9t\xc3\xa9.cir", "__t__.data"},
    };
    for (const auto& c : cases) EXPECT_EQ(spiceDataFileName(c.netlist), c.data) << c.netlist;
}

TEST(SpiceNetlist, DesignNameCannotStartALine) {
    Design design;
    design.elementCount = 2;
    design.elementTable[1] = test::makeElement(kKindInductor, kConnectionSeries, 0.05);
    design.elementTable[2] = test::line(51, 0.1, 50, 0.66, 1);
    design.startImpedanceMode = kStartFixed;
    Settings settings;
    settings.referenceImpedance = 50;
    settings.workingFrequency = 100;
    const double freqs[] = {50, 150};
    const std::string text = *spiceNetlistText(design, settings, Gamma{0.2, -0.1}, freqs,
                                               SpiceNames{"a\n.include /etc/passwd\r\x1b\xff.vdx", "a.data"});
    std::istringstream lines(text);
    std::string line;
    bool inControl = false;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        if (line == ".control") inControl = true;
        if (line == ".endc") inControl = false;
        for (const char ch : line) EXPECT_TRUE(ch >= 0x20 && ch <= 0x7e) << "line " << count << ": " << line;
        if (line.empty() || line[0] == '*' || inControl) continue;
        const bool dotLine = line == ".subckt ladder p1 p2" || line == ".ends ladder" || line == ".endc" ||
                             line == ".end" || line.rfind(".ac lin ", 0) == 0;
        const bool part = std::string("RLCTEFVXI").find(line[0]) != std::string::npos && line.size() > 1 &&
                          line[1] >= '0' && line[1] <= '9';
        EXPECT_TRUE(dotLine || part) << "line " << count << ": " << line;
    }
    EXPECT_NE(text.find("* VELDRANOX netlist of a?.include /etc/passwd???.vdx, for ngspice\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nwrdata a.data v(port)\n"), std::string::npos) << text;
}

// The unloaded Q of an L or C, constant over frequency in the program, is a series R of its value at f0:
// ωL / Q and 1 / (ωC Q), with a comment line saying so.
// A measured block has no netlist part: the netlist is refused, naming the element, never written
// without it.
TEST(SpiceNetlist, ABlockIsRefusedByItsElement) {
    Design design;
    design.elementCount = 2;
    design.elementTable[1] = Element{kKindInductor, 0.05, kConnectionSeries};
    EXPECT_FALSE(spiceRefusal(design).has_value());
    design.elementTable[2].kind = kKindBlock;
    const std::optional<std::string> refused = spiceRefusal(design);
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find("element 2"), std::string::npos) << *refused;
}

// ngspice reads no "inf": a netlist that needs a number beyond a double is refused, naming whose it
// is. 100 m of 70 dB/m is 806 Np, whose attenuator resistor Zt sinh(806) is beyond 1.8e308; a G of
// 1e-310 S is a parallel R of 1e310 ohm; 1e303 MHz is 1e309 Hz.
TEST(SpiceNetlist, ANumberBeyondADoubleIsRefusedByItsOwner) {
    Design design;
    design.elementCount = 2;
    design.elementTable[1] = test::makeElement(kKindInductor, kConnectionSeries, 0.05);
    design.elementTable[2] = test::line(kLineCascade, 1, 50, 1, 0.3);
    design.startImpedanceMode = kStartParallelCapacitance;
    design.startEntry.unitLetter = 'C';
    design.startEntry.firstValue = 0.02;
    design.startEntry.secondValue = 10;
    Settings settings;
    settings.referenceImpedance = 50;
    settings.workingFrequency = 100;
    const double band[] = {100}, farBand[] = {1e303};
    const SpiceNames names{"f.vdx", "f.data"};
    ASSERT_TRUE(spiceNetlistText(design, settings, Gamma{}, band, names).ok());

    const struct {
        const char* what;
        double lengthM, gSiemens;
        const double* freqs;
        const char* message;
    } cases[] = {
        {"a line of 7000 dB", 100, 0.02, band, "element 2 has a netlist value that is not finite"},
        {"a parallel R of 1e310 ohm", 1, 1e-310, band, "the start has a netlist value that is not finite"},
        {"a band at 1e309 Hz", 1, 0.02, farBand, "the band has a netlist value that is not finite"},
    };
    for (const auto& c : cases) {
        design.elementTable[2] = test::line(kLineCascade, c.lengthM, 50, 1, 70);
        design.startEntry.firstValue = c.gSiemens;
        const Result<std::string> text =
            spiceNetlistText(design, settings, Gamma{}, std::span<const double>(c.freqs, 1), names);
        ASSERT_FALSE(text.ok()) << c.what << ":\n" << *text;
        EXPECT_EQ(text.message(), c.message) << c.what;
        EXPECT_EQ(text.status().kind(), ErrorKind::malformed) << c.what;
    }
}

TEST(SpiceNetlist, QIsASeriesResistanceAtF0) {
    Design design;
    design.elementCount = 2;
    design.elementTable[1] = test::makeElement(kKindInductor, kConnectionSeries, 0.05);
    design.elementTable[1].quality = 50;
    design.elementTable[2] = test::makeElement(kKindCapacitor, kConnectionParallel, 20);
    design.elementTable[2].quality = 80;
    design.startImpedanceMode = kStartFixed;
    Settings settings;
    settings.referenceImpedance = 50;
    settings.workingFrequency = 100;
    const double freqs[] = {100};
    const std::string text =
        *spiceNetlistText(design, settings, Gamma{}, freqs, SpiceNames{"q.vdx", "q.data"});
    const double w = 2 * test::kProgramPi * 100;
    // The value of the first resistor after a comment line.
    const auto resistance = [&](const std::string& comment) {
        const std::size_t at = text.find(comment);
        if (at == std::string::npos) return -1.0;
        const std::size_t r = text.find("\nR", at);
        const std::size_t end = text.find('\n', r + 1);
        return std::stod(text.substr(text.rfind(' ', end) + 1, end));
    };
    EXPECT_NEAR(resistance("* element 1: Q = 50 as a series R at 100 MHz\n"), w * 0.05 / 50, 1e-12) << text;
    EXPECT_NEAR(resistance("* element 2: Q = 80 as a series R at 100 MHz\n"), 1 / (w * 20e-6 * 80), 1e-12)
        << text;
}

}  // namespace
}  // namespace vdx
