// The printer-stream renderer on small hand-made streams, then the whole chain: "W" in a headless
// run saves vdx-print-001.prn, the print2png tool turns it into a PNG, and its black dots are the
// screen's lit pixels at the scale of the printer.
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "print_render.h"
#include "support/headless_run.h"
#include "support/test_picture.h"

extern char** environ;

namespace vdx {
namespace {

namespace fs = std::filesystem;

std::string esc(const std::string& rest) {
    return "\x1b" + rest;
}
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) out.push_back(static_cast<char>(v));
    return out;
}

PrintImage rendered(const std::string& stream) {
    Result<PrintImage> image = renderPrintStream(stream);
    EXPECT_TRUE(image.ok()) << image.message();
    return image ? std::move(*image) : PrintImage();
}

// The picture as rows of "#" (black) and "." (white).
std::vector<std::string> rowsOf(const PrintImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height; ++y) {
        std::string row;
        for (int x = 0; x < image.width; ++x) row += image.black(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(PrintRender, EscpBandsOfEightPinsTopPinFirstAdvancedByTheLineSpacing) {
    // Text before the graphics moves the paper but is not drawn; the picture starts at the first band.
    const std::string stream = "heading\r\n" + esc("w") + bytes({1}) + "\r\n" + esc("3") + bytes({24}) +
                               esc("Z") + bytes({3, 0, 0x80, 0x01, 0xFF}) + "\n\r" + esc("Z") +
                               bytes({1, 0, 0x40}) + "\n\r";
    EXPECT_EQ(detectPrintFormat(stream), PrintFormat::escp);
    const PrintImage image = rendered(stream);
    EXPECT_EQ(rowsOf(image),
              (std::vector<std::string>{"#.#", "..#", "..#", "..#", "..#", "..#", "..#", ".##", "...", "#..",
                                        "...", "...", "...", "...", "...", "..."}));
}

TEST(PrintRender, EscpDefaultSpacingIsASixthOfAnInchAndSixtyDpiColumnsAreFourWide) {
    // 36/216 inch is 12 pin rows: four white rows between the bands. ESC K columns are 60 per inch.
    const std::string stream = esc("K") + bytes({1, 0, 0x81}) + "\r\n" + esc("Z") + bytes({1, 0, 0x80});
    const PrintImage image = rendered(stream);
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 20);
    const std::vector<std::string> rows = rowsOf(image);
    EXPECT_EQ(rows[0], "####");
    EXPECT_EQ(rows[7], "####");
    EXPECT_EQ(rows[8], "....");
    EXPECT_EQ(rows[12], "#...");
    EXPECT_EQ(rows[19], "....");
}

TEST(PrintRender, EscpRasterBytesThatLookLikePclDoNotChangeTheFormat) {
    const std::string stream = esc("3") + bytes({24}) + esc("Z") + bytes({3, 0, 0x1B, '*', 'b'});
    EXPECT_EQ(detectPrintFormat(stream), PrintFormat::escp);
    EXPECT_EQ(rendered(stream).width, 3);
}

TEST(PrintRender, PclRowsMostSignificantBitLeftAndLowerResolutionsDrawnLarger) {
    const std::string rows = esc("*r1A") + esc("*b2W") + bytes({0x80, 0x01}) + esc("*b1Y") + esc("*b1W") +
                             bytes({0xFF}) + esc("*rB") + esc("E");
    const std::string at300 = "table\r\n" + esc("*t300R") + esc("&a1C") + esc("&k1H") + rows;
    EXPECT_EQ(detectPrintFormat(at300), PrintFormat::pcl);
    EXPECT_EQ(rowsOf(rendered(at300)),
              (std::vector<std::string>{"#..............#", "................", "########........"}));
    const PrintImage at150 = rendered(esc("*t300R") + esc("*t150R") + rows);
    ASSERT_EQ(at150.width, 32);
    ASSERT_EQ(at150.height, 6);
    for (const int y : {0, 1}) {
        EXPECT_TRUE(at150.black(0, y) && at150.black(1, y) && !at150.black(2, y));
        EXPECT_TRUE(at150.black(30, y) && at150.black(31, y) && !at150.black(29, y));
    }
    EXPECT_EQ(rowsOf(at150)[4], std::string(16, '#') + std::string(16, '.'));
}

TEST(PrintRender, StreamsWithoutGraphicsOrCutShortAreRefused) {
    const char* cases[] = {
        "", "just text\r\n", "\x1bZ\x05", "\x1b*t300R\x1b*b10W\x01\x02", "\x1b*b2M\x1b*b1W\x01", "\x1b"};
    for (const char* stream : cases) {
        const Result<PrintImage> image = renderPrintStream(stream);
        EXPECT_FALSE(image.ok()) << stream;
        EXPECT_FALSE(image.message().empty()) << stream;
    }
}

// The largest picture is an A3 page at 600 dpi: 7016 dots wide, 9921 high. PCL rows at 300 dpi
// are one dot each, so the page is counted in rows sent.
TEST(PrintRender, APictureLargerThanAnA3PageIsRefused) {
    auto row = [](int bytesWide) {
        return esc("*b" + std::to_string(bytesWide) + "W") + std::string(bytesWide, '\xff');
    };
    auto skip = [](int rows) { return esc("*b" + std::to_string(rows) + "Y"); };
    const std::string at300 = esc("*t300R");
    // 877 bytes are 7016 dots; the 9921st row is the last one.
    const std::string widest = at300 + row(877), tallest = at300 + row(1) + skip(9919) + row(1);
    const PrintImage wide = rendered(widest);
    EXPECT_EQ(wide.width, 7016);
    const PrintImage tall = rendered(tallest);
    EXPECT_EQ(tall.height, 9921);
    EXPECT_EQ(tall.grey.size(), std::size_t{8} * 9921);  // only what the page needs
    // Text and paper feed above the picture do not count; one dot more does. ESC/P at 240 dpi
    // columns: 7017 columns are one too many.
    const std::string tooLarge[] = {
        at300 + row(878), at300 + row(1) + skip(9920) + row(1),
        esc("Z") + bytes({0x6A, 0x1B}) + std::string(7018, '\x01'),
        esc("*t75R") + esc("*b220W") + std::string(220, '\0'),  // 7040 white dots wide
    };
    for (const std::string& stream : tooLarge) {
        const Result<PrintImage> image = renderPrintStream(stream);
        EXPECT_FALSE(image.ok());
        EXPECT_NE(image.message().find("larger than an A3 page at 600 dpi (7016 x 9921 dots)"),
                  std::string::npos)
            << image.message();
    }
    const PrintImage fed = rendered("header\r\n" + at300 + skip(50000) + row(1) + skip(9919) + row(1));
    EXPECT_EQ(fed.height, 9921);
}

// ---- the whole chain ----

struct GreyPng {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<std::uint8_t> grey;
    bool black(int x, int y) const {
        return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)] < 128;
    }
};

GreyPng readGreyPng(const fs::path& path) {
    GreyPng out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    image.format = PNG_FORMAT_GRAY;
    out.grey.resize(PNG_IMAGE_SIZE(image));
    out.ok = png_image_finish_read(&image, nullptr, out.grey.data(), 0, nullptr) != 0;
    return out;
}

// Runs a program with arguments (no shell) and returns its exit status.
int runTool(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Print2Png : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("vdx.cfg", test::kEnglishConfig);
        dir.write("vdx.pic", test::designPictureFile());
    }
    // A design with arcs, the cursor moved off the centre, then the hardcopy keys; the print of the
    // first hardcopy is rendered. The screen is the one that was printed.
    GreyPng printed(const std::string& keys, Raster& screen) {
        test::HeadlessRun run(test::kToMainLoop + "II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}C20{Enter}P" +
                              "{Right*30}{Up*20}" + keys);
        run.run();
        screen = run.screen;
        EXPECT_TRUE(fs::exists("vdx-print-001.prn"));
        EXPECT_EQ(runTool({VDX_PRINT2PNG, "vdx-print-001.prn", "out.png"}), 0);
        return readGreyPng("out.png");
    }
    // Screen row of each printer row on the HP: 2 printer rows, one more on even rows, one more on
    // multiples of 7.
    static std::vector<int> hpScreenRows() {
        std::vector<int> rows;
        for (int y = 0; y < 350; ++y)
            for (int t = 0; t < 2 + (y % 2 == 0) + (y % 7 == 0); ++t) rows.push_back(y);
        return rows;
    }
    test::TempDir dir;
};

TEST_F(Print2Png, EpsonColumnsTripledEightRowsABandTwoWhiteRowsBelow) {
    Raster screen;
    const GreyPng png = printed("WE", screen);
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, 1920);
    ASSERT_EQ(png.height, 352);
    int wrong = 0, lit = 0;
    for (int y = 0; y < 352; ++y)
        for (int x = 0; x < 1920; ++x) {
            const bool expected = y < 350 && screen.at(x / 3, y) != 0;
            wrong += png.black(x, y) != expected;
            lit += expected;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(lit, 10000);
}

TEST_F(Print2Png, HpSmallPixelsTwoDotsWideRowsRepeated) {
    Raster screen;
    const GreyPng png = printed("WHP", screen);
    ASSERT_TRUE(png.ok);
    const std::vector<int> rows = hpScreenRows();
    ASSERT_EQ(rows.size(), 925u);
    ASSERT_EQ(png.width, 1280);
    ASSERT_EQ(png.height, 925);
    int wrong = 0;
    for (int r = 0; r < 925; ++r)
        for (int x = 0; x < 1280; ++x)
            wrong += png.black(x, r) != (screen.at(x / 2, rows[static_cast<std::size_t>(r)]) != 0);
    EXPECT_EQ(wrong, 0);
}

TEST_F(Print2Png, HpBigIsTheChartAtHalfTheResolution) {
    // 150 dpi rows drawn on the 300 dpi grid: every printer dot two by two.
    Raster screen;
    const GreyPng png = printed("WHG", screen);
    ASSERT_TRUE(png.ok);
    const std::vector<int> rows = hpScreenRows();
    ASSERT_EQ(png.width, 472 * 4);
    ASSERT_EQ(png.height, 925 * 2);
    int wrong = 0;
    for (int r = 0; r < 925 * 2; ++r)
        for (int x = 0; x < 472 * 4; ++x)
            wrong += png.black(x, r) != (screen.at(x / 4, rows[static_cast<std::size_t>(r / 2)]) != 0);
    EXPECT_EQ(wrong, 0);
}

TEST_F(Print2Png, ToolReportsBadArgumentsAndUnreadableStreams) {
    dir.write("text.prn", "only text\r\n");
    EXPECT_EQ(runTool({VDX_PRINT2PNG}), 2);
    EXPECT_EQ(runTool({VDX_PRINT2PNG, "missing.prn", "out.png"}), 1);
    EXPECT_EQ(runTool({VDX_PRINT2PNG, "text.prn", "out.png"}), 1);
    EXPECT_FALSE(fs::exists("out.png"));
}

TEST(GreyPngWriter, WritesTheSamplesAndRefusesAWrongSize) {
    test::TempDir dir;
    const std::vector<std::uint8_t> grey = {0, 255, 255, 0, 128, 7};
    const Status written = writeGreyPng(grey, 3, 2, "g.png");
    ASSERT_TRUE(written) << written.message();
    const GreyPng png = readGreyPng("g.png");
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 3);
    EXPECT_EQ(png.height, 2);
    EXPECT_EQ(png.grey, grey);
    EXPECT_FALSE(writeGreyPng(grey, 4, 2, "h.png"));
    EXPECT_FALSE(writeGreyPng({}, 0, 0, "h.png"));
    EXPECT_FALSE(fs::exists("h.png"));
}

}  // namespace
}  // namespace vdx
