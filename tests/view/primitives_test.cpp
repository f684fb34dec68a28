// XOR primitives and the constant-Q arc table.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/raster.h"
#include "view/chart_geometry.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

TEST(QArcTable, EntriesFollowTheArcFormula) {
    const QArcTable table = buildQArcTable();
    const double radius[4] = {522, 330, 260, 237}, centre[4] = {513, 343, 257, 205};
    for (int x = 2; x <= 234; ++x)
        for (int q = 0; q < 4; ++q) {
            const double dx = x - 235;
            const double expected = centre[q] - 0.729 * std::sqrt(radius[q] * radius[q] - dx * dx);
            EXPECT_EQ(table[x][q], std::lround(expected)) << x << "," << q;
        }
    EXPECT_EQ(table[2][3], 173);  // 205 - 0.729 * sqrt(237^2 - 233^2) = 173.4
    // Highest points (screen row = chart row + 1): 133, 103, 68, 33.
    EXPECT_EQ(table[234][0] + 1, 133);
    EXPECT_EQ(table[234][1] + 1, 103);
    EXPECT_EQ(table[234][2] + 1, 68);
    EXPECT_EQ(table[234][3] + 1, 33);
    EXPECT_EQ(table[0][0], 0);
    EXPECT_EQ(table[1][3], 0);
}

TEST(Primitives, QPointTogglesItsFourMirrorImages) {
    Raster r;
    toggleQPoint4(r, 234, 32);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{234, 33}, {234, 315}, {235, 33}, {235, 315}})
        EXPECT_EQ(r.at(x, y), 8) << x << "," << y;
    toggleQPoint4(r, 234, 32);
    EXPECT_EQ(r.at(234, 33), 0);
}

TEST(Primitives, InvertAndMarkBits) {
    Raster r;
    r.toggleBit(1, 1, 0);  // a pixel showing only the Z layer
    invertChartPixel(r, 0, 0);
    EXPECT_EQ(r.at(1, 1), 14);
    invertChartPixel(r, 0, 0);
    EXPECT_EQ(r.at(1, 1), 1);
    toggleMarkBits(r, 5, 5);
    EXPECT_EQ(r.at(6, 6), 10);
    toggleMarkBits(r, 5, 5);
    EXPECT_EQ(r.at(6, 6), 0);
    // Positions outside the chart viewport are skipped: neither the frame nor the panel changes.
    const Raster before = r;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {-1, 5}, {470, 5}, {5, -1}, {5, 348}, {490, 311}, {-5, 400}, {700, 10}}) {
        invertChartPixel(r, x, y);
        toggleMarkBits(r, x, y);
    }
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(r.at(x, y), before.at(x, y)) << x << "," << y;
    invertChartPixel(r, 469, 347);  // the last chart pixel still counts
    EXPECT_EQ(r.at(470, 348), 15);
}

TEST(Primitives, GridListWords) {
    Raster r;
    // Columns before the first row word are on screen row 0; row word 1000 is screen row 1.
    const std::vector<std::int16_t> words = {5, 1000, 7, 1002, 0, 639, 640, -3, 1348, 20, 1349, 30, 32767};
    toggleGridList(r, words.data(), static_cast<int>(words.size()) - 1, 2);
    EXPECT_EQ(r.at(5, 0), 4);
    EXPECT_EQ(r.at(7, 1), 4);
    EXPECT_EQ(r.at(0, 3), 4);
    EXPECT_EQ(r.at(639, 3), 4);
    EXPECT_EQ(r.at(20, 349), 4);
    int set = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) set += r.at(x, y) != 0;
    EXPECT_EQ(set, 5);  // words that name no screen pixel are skipped
    toggleGridList(r, words.data(), static_cast<int>(words.size()) - 1, 2);
    EXPECT_EQ(r.at(5, 0), 0);

    const std::vector<std::int16_t> rowsOnly = {1000, 1010, 1200};
    Raster clean;
    toggleGridList(clean, rowsOnly.data(), 2, 0);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(clean.at(x, y), 0);
}

// A list from a damaged picture file draws inside the chart only: columns before any row word
// (row 0, the frame), column 0 and columns right of the chart (the panel), rows below it.
TEST(Primitives, PictureListsDrawInsideTheChartOnly) {
    Raster r;
    const std::vector<std::int16_t> words = {5, 1000, 0, 1, 470, 471, 639, 1347, 200, 1348, 200, 1500, 9};
    toggleChartGridList(r, words.data(), static_cast<int>(words.size()) - 1, 1);
    std::vector<std::pair<int, int>> set;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (r.at(x, y) != 0) set.emplace_back(x, y);
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {470, 1}, {200, 348}};
    EXPECT_EQ(set, expected);
}

}  // namespace
}  // namespace vdx
