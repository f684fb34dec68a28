#pragma once
// Renders a printer stream into a black-on-white picture: ESC/P bit images of a dot-matrix printer
// or PCL raster rows of a laser printer. Text in the stream is not drawn; the picture holds the
// graphics only, cropped to the area the graphics commands cover.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace vdx {

enum class PrintFormat { escp, pcl };

struct PrintImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> grey;  // width x height, row by row: 0 a black dot, 255 white paper

    bool black(int x, int y) const {
        return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)] == 0;
    }
};

// The raster rows a PCL stream sends, as sent, and the area of the 300-dpi picture they cover (white
// dots included): what the picture is made from, without the page itself.
struct PclRaster {
    struct Row {
        int y = 0;               // the picture row its top dots land on
        int dotSize = 1;         // picture dots per sent dot, across and down
        std::string_view bytes;  // 8 dots a byte, the first at the left edge; never empty
    };
    std::vector<Row> rows;
    int top = 0, bottom = 0, right = 0;  // covered rows top..bottom, columns 0..right
};

// The bit images an ESC/P stream sends, as sent, and the area of the picture they cover (white dots
// included).
struct EscpBitImages {
    struct Image {
        int x = 0;               // the picture column of its first dot column
        int row = 0;             // the picture row of its top pin
        int columnWidth = 1;     // picture columns per dot column
        std::string_view bytes;  // a dot column a byte, bit 7 the top pin; never empty
    };
    std::vector<Image> images;
    int top = 0, bottom = 0, right = 0;  // covered rows top..bottom, columns 0..right
};

// PCL when a parameterised PCL command (ESC, a character "!".."/", a group character "`".."~"),
// which ESC/P never sends, comes before any ESC/P bit image; ESC/P otherwise.
PrintFormat detectPrintFormat(std::string_view stream);

// ESC/P: one picture column per dot column as sent (ESC Z columns as they come: 240 per inch),
// one picture row per pin row (72 per inch). LF advances by the line spacing of ESC 3, ESC A, ESC 0,
// ESC 1, ESC 2 (1/6 inch by default), ESC J feeds directly, CR returns to the left edge.
// Bit images: ESC K, L, Y, Z and ESC * with modes 0..7 (8 pins, bit 7 the top pin).
//
// PCL: the raster rows of ESC * b # W, drawn at 300 dots per inch: a row sent at 150 dpi
// (ESC * t 150 R) is drawn two dots wide and two high, 100 dpi three, 75 dpi (the default) four.
// ESC * b # Y skips rows; only unencoded rows (ESC * b 0 M) are understood.
//
// The picture, or a failure that says why for a stream without graphics, one that is cut short
// inside a command, or one whose picture would be larger than an A3 page at 600 dpi (kMaxPrintWidth x
// kMaxPrintHeight) or would start further than kMaxPrintImageSide rows down the paper. The picture
// then takes no more memory than the page it is.
Result<PrintImage> renderPrintStream(std::string_view stream);
// The same in a format given rather than detected.
Result<PrintImage> renderPrintStream(std::string_view stream, PrintFormat format);
// The rows of a PCL stream, refused as renderPrintStream refuses it; the rows view the stream.
Result<PclRaster> readPclRaster(std::string_view stream);
// The picture of rows read by readPclRaster.
PrintImage pictureOf(const PclRaster& raster);
// The bit images of an ESC/P stream, refused as renderPrintStream refuses it; they view the stream.
Result<EscpBitImages> readEscpBitImages(std::string_view stream);
// The picture of bit images read by readEscpBitImages.
PrintImage pictureOf(const EscpBitImages& images);

inline constexpr int kMaxPrintWidth = 7016;   // 297 mm at 600 dpi
inline constexpr int kMaxPrintHeight = 9921;  // 420 mm at 600 dpi
inline constexpr int kMaxPrintImageSide = 1 << 16;

}  // namespace vdx
