// The screen as a picture of the window's size, and the names F12 saves it under.
#include "output/window_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vdx {
namespace {

TEST(WindowPicture, SharpColumnsAndRowsBlendedOnlyAtTheirEdges) {
    Raster screen;
    screen.setViewport(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    screen.fillBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, 1);     // #0000AA
    screen.fillBox(0, 175, kScreenWidth - 1, kScreenHeight - 1, 15);  // bottom half #FFFFFF
    screen.fillBox(320, 0, 320, kScreenHeight - 1, 12);               // one column #FF5555
    const std::vector<std::uint8_t> rgba = windowPictureRgba(screen, kPictureWidth, kPictureHeight);
    ASSERT_EQ(rgba.size(), std::size_t{kPictureWidth} * kPictureHeight * 4);
    const auto at = [&](int x, int y, int c) { return rgba[(std::size_t(y) * kPictureWidth + x) * 4 + c]; };
    // Columns: exactly two output columns per raster column.
    EXPECT_EQ(at(639, 100, 0), 0x00);
    EXPECT_EQ(at(640, 100, 0), 0xFF);
    EXPECT_EQ(at(641, 100, 0), 0xFF);
    EXPECT_EQ(at(642, 100, 0), 0x00);
    // Rows: 350 rows are 700 after the integer step, 960 after the smooth one. Raster row 175 starts at
    // 350 of 700, i.e. at 350 * 960 / 700 = 480 of 960; output row y samples (y + 0.5) * 700 / 960 - 0.5.
    // Rows 478 and 481 sample 348.4 and 350.6: wholly blue and wholly white.
    EXPECT_EQ(at(100, 478, 2), 0xAA);
    EXPECT_EQ(at(100, 478, 0), 0x00);
    EXPECT_EQ(at(100, 481, 0), 0xFF);
    // Row 479 samples 349.09: 9 % white over blue.
    const double mix = (479 + 0.5) * 700.0 / 960.0 - 0.5 - 349;
    EXPECT_NEAR(at(100, 479, 0), 255 * mix, 1.0);
    EXPECT_NEAR(at(100, 479, 2), 0xAA + (255 - 0xAA) * mix, 1.0);
    EXPECT_EQ(at(0, 0, 3), 255);
    EXPECT_TRUE(windowPictureRgba(screen, 0, 10).empty());
}

TEST(WindowPicture, FileNames) {
    EXPECT_EQ(pictureFileName(1), "vdx-shot-001.png");
    EXPECT_EQ(pictureFileName(42), "vdx-shot-042.png");
}

}  // namespace
}  // namespace vdx
