// Text files saved by an editor that puts a UTF-8 byte-order mark first read as if it were not
// there: the configuration, an impedance table and a design keep their first item.
#include <gtest/gtest.h>

#include <complex>
#include <string>

#include "design/config_file.h"
#include "design/network_file.h"
#include "support/headless_run.h"

namespace vdx {
namespace {

using cd = std::complex<double>;
using test::HeadlessRun;
using test::kToMainLoop;

const std::string kMark = "\xEF\xBB\xBF";

TEST(ByteOrderMark, TheConfigurationKeepsItsFirstItem) {
    test::TempDir dir;
    dir.write("vdx.cfg", kMark + "300\r\n50\r\n\r\nE\r\n");
    ProgramState s;
    readConfiguration(s.settings, "vdx.cfg");
    EXPECT_EQ(s.settings.lightSpeed, 300);
    EXPECT_EQ(s.settings.configuredPointsPerArc, 50);
    EXPECT_EQ(s.settings.language, 'E');
}

TEST(ByteOrderMark, AnImpedanceTableKeepsItsRowCount) {
    test::TempDir dir;
    dir.write("vdx.cfg", test::kEnglishConfig);
    dir.write("5.inp", kMark + "2\r\n100, 30, -10\r\n200, 50, 10\r\n");
    HeadlessRun run(kToMainLoop + "IF5{Enter}");
    run.run();
    EXPECT_EQ(run.state.design.startImpedanceMode, 6);
    const cd g = (cd(30, -10) - 50.0) / (cd(30, -10) + 50.0);  // row 1 at f0 = 100 MHz
    EXPECT_NEAR(run.state.engine.gammaTable[0][0], g.real(), 1e-12);
    EXPECT_NEAR(run.state.engine.gammaTable[0][1], g.imag(), 1e-12);
}

TEST(ByteOrderMark, ADesignKeepsItsSignature) {
    test::TempDir dir;
    dir.write("vdx.cfg", test::kEnglishConfig);
    HeadlessRun saved(kToMainLoop + "II25{Enter}X-30{Enter}{F8}L0.05{Enter}S");
    saved.run();
    ASSERT_EQ(saved.state.design.elementCount, 1);
    dir.write("3.vdx", kMark + networkFileText(saved.state));
    HeadlessRun loaded(kToMainLoop + "{Ctrl-R}3{Enter}");
    loaded.run();
    EXPECT_EQ(loaded.state.design.elementCount, 1);
    EXPECT_EQ(loaded.state.design.elementTable[1].value, 0.05);
    EXPECT_EQ(loaded.cells(22, 60, 75), "  R= +2.5000E+01");
}

}  // namespace
}  // namespace vdx
