#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace vdx {
namespace {

namespace fs = std::filesystem;

struct DecodedPng {
    bool ok = false;
    int width = 0, height = 0;
    bool rgb8 = false;  // stored as 8-bit RGB without alpha
    std::vector<std::uint8_t> rgb;

    std::uint32_t at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 3;
        return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
    }
};

DecodedPng readPng(const fs::path& path) {
    DecodedPng out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb8 = image.format == PNG_FORMAT_RGB;
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    out.ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    return out;
}

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class PngWriter : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("vdx_png_test_" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path folder_;
};

TEST_F(PngWriter, RoundTripsSizeAndPaletteColours) {
    Raster screen;
    screen.fillBox(0, 0, 9, 9, 14);
    screen.fillBox(630, 340, 639, 349, 7);
    screen.setPixel(320, 175, 8);
    screen.setPixel(321, 175, 6);
    screen.setPaletteRegister(7, 31);
    const fs::path path = folder_ / "shot.png";

    const Status written = writeScreenPng(screen, path.string());
    ASSERT_TRUE(written) << written.message();
    const DecodedPng png = readPng(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 640);
    EXPECT_EQ(png.height, 350);
    EXPECT_TRUE(png.rgb8);
    EXPECT_EQ(png.at(0, 0), 0xFFFF55u);  // index 14, default register
    EXPECT_EQ(png.at(9, 9), 0xFFFF55u);
    EXPECT_EQ(png.at(10, 10), 0x000000u);    // index 0
    EXPECT_EQ(png.at(639, 349), 0xAAFFFFu);  // index 7 with register 7 set to colour 31
    EXPECT_EQ(png.at(320, 175), 0x555555u);  // index 8 is colour 56
    EXPECT_EQ(png.at(321, 175), 0xAA5500u);  // index 6 is colour 20, the brown
    EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"shot.png"});
}

TEST_F(PngWriter, ReplacesAnEarlierPicture) {
    const fs::path path = folder_ / "shot.png";
    Raster screen;
    ASSERT_TRUE(writeScreenPng(screen, path.string()));
    screen.fillBox(0, 0, 639, 349, 15);
    ASSERT_TRUE(writeScreenPng(screen, path.string()));
    const DecodedPng png = readPng(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.at(100, 100), 0xFFFFFFu);
    EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"shot.png"});
}

TEST_F(PngWriter, FailsWithoutLeavingATemporaryFile) {
    const Raster screen;
    struct Case {
        const char* name;
        fs::path path;
    };
    fs::create_directories(folder_ / "taken.png");  // a folder where the picture should go
    const Case cases[] = {
        {"missing folder", folder_ / "missing" / "shot.png"},
        {"target is a folder", folder_ / "taken.png"},
        {"no file name", fs::path()},
    };
    for (const auto& c : cases) {
        const Status written = writeScreenPng(screen, c.path.string());
        EXPECT_FALSE(written) << c.name;
        EXPECT_FALSE(written.message().empty()) << c.name;
        EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"taken.png"}) << c.name;
        EXPECT_TRUE(fs::is_empty(folder_ / "taken.png")) << c.name;
    }
}

}  // namespace
}  // namespace vdx
