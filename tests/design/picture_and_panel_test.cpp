// Loading the chart picture, the printed readout rows, and the points-per-arc prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/grid_picture.h"
#include "support/headless_run.h"

namespace vdx {
namespace {

using test::HeadlessRun;
using test::TempDir;

std::vector<std::uint8_t> header(std::size_t length, std::uint8_t first = 0xFD) {
    return {first,
            0x12,
            0x34,
            0x56,
            0x78,
            static_cast<std::uint8_t>(length & 0xFF),
            static_cast<std::uint8_t>(length >> 8)};
}

TEST(GridPictureFile, RefusedShortAndOverlongFiles) {
    GridLists lists{};
    lists[0][0] = 77;
    std::vector<std::uint8_t> wrong = header(4, 0xFE);
    wrong.insert(wrong.end(), {1, 0, 2, 0});
    EXPECT_FALSE(decodeGridPicture(wrong, lists));
    EXPECT_FALSE(decodeGridPicture({0xFD, 0, 0}, lists));
    EXPECT_EQ(lists[0][0], 77);  // a refused file changes nothing

    // A short file loads what it holds: the declared length is larger than the data.
    std::vector<std::uint8_t> shortFile = header(64206);
    shortFile.insert(shortFile.end(), {0xE9, 0x03, 0x05, 0x00, 0x07});  // 1001, 5, and half a word
    ASSERT_TRUE(decodeGridPicture(shortFile, lists));
    EXPECT_EQ(lists[0][0], 1001);
    EXPECT_EQ(lists[0][1], 5);
    EXPECT_EQ(lists[0][2], 0);

    // Data beyond the table is not used; list 2's last word is the table's last.
    std::vector<std::uint8_t> longFile = header(65535);
    longFile.resize(7 + 65535, 0);
    longFile[7 + 64204] = 0x34;
    longFile[7 + 64205] = 0x12;
    longFile[7 + 64206] = 0x99;
    GridLists other{};
    ASSERT_TRUE(decodeGridPicture(longFile, other));
    EXPECT_EQ(other[2][10700], 0x1234);
}

TEST(GridPictureFile, MissingOrRefusedFileLeavesTheGridsEmpty) {
    for (const bool refused : {false, true}) {
        TempDir dir;
        dir.write("vdx.cfg", test::kEnglishConfig);
        if (refused) dir.write("vdx.pic", std::string("\xFE\0\0\0\0\x02\0\xE9\x03", 9));
        HeadlessRun run(test::kToMainLoop + "{F1}{F2}{F3}");
        run.run();
        int layerPixels = 0;
        for (int y = 1; y <= 348; ++y)
            for (int x = 1; x <= 470; ++x)
                layerPixels += (run.screen.at(x, y) & 7) != 0 && run.screen.at(x, y) != 15;
        // Only the labels (Y and R now shown, Z hidden) carry layer colours.
        int labels = 0;
        for (int y = 19; y < 45; ++y)
            for (int x = 399; x < 425; ++x) labels += (run.screen.at(x, y) & 7) != 0;
        EXPECT_EQ(layerPixels, labels) << refused;
        EXPECT_GT(labels, 0);
    }
}

struct PanelCase {
    const char* name;
    const char* keys;  // from the chart centre
    std::vector<std::pair<int, std::string>> rows;
};

class ReadoutRows : public ::testing::TestWithParam<PanelCase> {};

TEST_P(ReadoutRows, AreFormattedAsSpecified) {
    TempDir dir;
    dir.write("vdx.cfg", test::kEnglishConfig);
    HeadlessRun run(test::kToMainLoop + GetParam().keys);
    run.run();
    for (const auto& [row, text] : GetParam().rows)
        EXPECT_EQ(run.cells(row, 60, 59 + static_cast<int>(text.size())), text) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(
    Points, ReadoutRows,
    ::testing::Values(
        PanelCase{"centre",
                  "",
                  {{3, " R = +5.0000E+01"},
                   {4, " X = +0.0000E+00"},
                   {5, "|z|= +5.0000E+01"},
                   {6, " G = +2.0000E-02"},
                   {7, " B = +0.0000E+00"},
                   {8, "|r|= +0.0000E+00"},
                   {9, "phi=   +0.00      "},
                   {10, "  Q= +0.0000E+00"},
                   {11, "SWR= +1.0000E+00"}}},
        PanelCase{"centreDecibels", "P", {{8, " dB= -10.000E+22"}, {9, "phi=   +0.00      "}}},
        PanelCase{"centreParts", "PP", {{8, "Rer= +0.0000E+00"}, {9, "Imr= +0.0000E+00"}}},
        // Γ = -1: a short circuit; G' is the large fixed value, the SWR 9.99999e+24 rounds up in print.
        PanelCase{"shortCircuit",
                  "{burst}{Left*232}{/burst}",
                  {{3, " R = +0.0000E+00"},
                   {6, " G = +1.0000E+23"},
                   {8, "|r|= +1.0000E+00"},
                   {9, "phi= +180.00      "},
                   {11, "SWR= +1.0000E+25"}}},
        // Γ = +j (top of the chart): X = Z0, purely reactive, Q shown as the large fixed value.
        PanelCase{"topOfTheChart",
                  "{burst}{Up*172}{/burst}",
                  {{3, " R = +0.0000E+00"},
                   {4, " X = +5.0000E+01"},
                   {9, "phi=  +90.00      "},
                   {10, "  Q= +1.0000E+25"}}},
        // 0.5 uH-ish inductive point in the other component modes: labels change, not the point.
        PanelCase{"componentModes", "{burst}{Right*40}{Up*30}{/burst}OO", {{4, " Ls= "}, {7, " Lp= "}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A value too wide for its template stays in its field, and a shorter value printed after it leaves
// nothing of it behind: the field is written to the panel's right edge. At f0 = 1e-100 MHz the point 20
// pixels above the centre (Γ = j 20/172) has X = 100 t / (1 + t²) = 11.4728 ohm and Ls = X / (2π f0) =
// 1.82595e100 uH, worked by hand; at the centre X = 0.
TEST(ReadoutRows, ATooWideValueStaysInItsFieldAndLeavesNothingBehind) {
    TempDir dir;
    dir.write("vdx.cfg", test::kEnglishConfig);
    const std::string keys = " 50{Enter}1E-100{Enter}OO{burst}{Up*20}{/burst}{F9}";
    HeadlessRun wide(keys);
    wide.run();
    EXPECT_EQ(wide.cells(4, 60, 80), " Ls= %+1.8260E+100   ");
    HeadlessRun back(keys + "{burst}{Down*20}{/burst}{F9}");
    back.run();
    EXPECT_EQ(back.cells(4, 60, 80), " Ls= +0.0000E+00     ");
}

TEST(PointsPerArcPrompt, AcceptsOneToHundredAndZeroCancels) {
    struct Case {
        const char* keys;
        double expected;
    };
    for (const Case& c : {Case{"100{Enter}", 100}, Case{"101{Enter}0.5{Enter}2.5{Enter}", 2.5},
                          Case{"0{Enter}", 20}, Case{"{Enter}", 20}}) {
        TempDir dir;
        dir.write("vdx.cfg", test::kEnglishConfig);
        HeadlessRun before(test::kToMainLoop);
        before.run();
        HeadlessRun run(test::kToMainLoop + "{Ctrl-P}" + c.keys);
        run.run();
        EXPECT_EQ(run.state.settings.configuredPointsPerArc, c.expected) << c.keys;
        EXPECT_EQ(run.state.settings.pointsPerArc, c.expected) << c.keys;
        EXPECT_EQ(run.state.engine.drawnPointsPerArc, c.expected) << c.keys;  // no elements yet
        EXPECT_TRUE(test::sameScreen(before.screen, run.screen)) << c.keys;   // the panel rows come back
    }
    TempDir dir;
    dir.write("vdx.cfg", test::kEnglishConfig);
    HeadlessRun prompt(test::kToMainLoop + "{Ctrl-P}101{Enter}");
    prompt.run();
    EXPECT_EQ(prompt.cells(22, 60, 78), "  Points per arc   ");
    EXPECT_EQ(prompt.cells(23, 60, 62), "P=\xFE");
}

}  // namespace
}  // namespace vdx
