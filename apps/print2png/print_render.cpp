#include "print_render.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace vdx {
namespace {

constexpr char kEsc = 27;
const std::string kTooLarge = "the picture is larger than an A3 page at 600 dpi (" +
                              std::to_string(kMaxPrintWidth) + " x " + std::to_string(kMaxPrintHeight) +
                              " dots), or lies beyond its paper";

// The covered area of a picture as commands add rectangles to it: false when one lies beyond the limits
// or makes the picture larger than a page (the area is then left as it was).
struct CoveredArea {
    bool any = false;
    int top = 0, bottom = 0, right = 0;

    bool add(long long fromX, long long toX, long long fromY, long long toY) {
        if (fromX < 0 || fromY < 0 || toX >= kMaxPrintWidth || toY >= kMaxPrintImageSide) return false;
        const long long newTop = any ? std::min<long long>(top, fromY) : fromY;
        const long long newBottom = any ? std::max<long long>(bottom, toY) : toY;
        if (newBottom - newTop >= kMaxPrintHeight) return false;
        top = static_cast<int>(newTop);
        bottom = static_cast<int>(newBottom);
        right = static_cast<int>(any ? std::max<long long>(right, toX) : toX);
        any = true;
        return true;
    }
};

// A white picture of the area, for the dots to be put in.
PrintImage blankPicture(int top, int bottom, int right) {
    PrintImage image;
    image.width = right + 1;
    image.height = bottom - top + 1;
    image.grey.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 255);
    return image;
}

// Blackens `width` dots of picture row y from column x.
void blacken(PrintImage& image, std::size_t x, std::size_t y, std::size_t width) {
    std::fill_n(
        image.grey.begin() + static_cast<std::ptrdiff_t>(y * static_cast<std::size_t>(image.width) + x),
        width, 0);
}

// ---- ESC/P ----

// Columns of the 240-per-inch picture grid that one dot column of a density covers.
std::optional<int> escpColumnWidth(char command, int mode) {
    switch (command) {
        case 'K':
            return 4;  // 60 dpi
        case 'L':
        case 'Y':
            return 2;  // 120 dpi
        case 'Z':
            return 1;  // 240 dpi
        default:
            break;
    }
    switch (mode) {
        case 0:
            return 4;
        case 1:
        case 2:
            return 2;
        case 3:
            return 1;
        case 4:
            return 3;  // 80 dpi
        case 5:
        case 6:
        case 7:
            return 2;  // 72, 90 and 144 dpi, shown at the nearest whole width
        default:
            return std::nullopt;
    }
}

// Parameter bytes of the ESC/P commands without data; anything not listed takes none.
int escpParameterCount(char command) {
    switch (command) {
        case '3':
        case 'A':
        case 'J':
        case 'j':
        case 'w':
        case 'W':
        case '-':
        case '!':
        case 'l':
        case 'Q':
        case 'N':
        case 'S':
        case 'x':
        case 'k':
        case 'p':
        case 't':
        case 'R':
        case 'U':
        case 'a':
        case 'r':
        case 'I':
        case 'i':
        case 's':
        case '+':
        case '/':
        case '%':
        case 'q':
        case 'f':
            return 1;
        case '$':
        case '\\':
        case '?':
            return 2;
        default:
            return 0;
    }
}

}  // namespace

Result<EscpBitImages> readEscpBitImages(std::string_view s) {
    EscpBitImages result;
    CoveredArea area;
    long long x = 0;   // picture columns
    long long y = 0;   // 1/216 inch
    int spacing = 36;  // 1/216 inch
    auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i++];
        if (c == '\r') {
            x = 0;
        } else if (c == '\n') {
            y += spacing;
        } else if (c == kEsc) {
            if (i >= s.size()) return Status::failure("the stream ends inside a command");
            const char command = s[i++];
            int mode = -1;
            if (command == '*') {
                if (i >= s.size()) return Status::failure("the stream ends inside a command");
                mode = byteAt(i++);
            }
            if (command == 'K' || command == 'L' || command == 'Y' || command == 'Z' || command == '*') {
                if (i + 2 > s.size()) return Status::failure("the stream ends inside a bit-image command");
                const std::size_t columns = byteAt(i) + 256u * byteAt(i + 1);
                i += 2;
                const std::optional<int> width = escpColumnWidth(command, mode);
                const std::size_t bytesPerColumn = width ? 1 : (mode >= 32 && mode <= 40 ? 3 : 1);
                if (i + columns * bytesPerColumn > s.size())
                    return Status::failure("the stream ends inside a bit image");
                if (width && columns > 0) {
                    const long long row = y / 3, wide = static_cast<long long>(columns) * *width;
                    if (!area.add(x, x + wide - 1, row, row + 7)) return Status::failure(kTooLarge);
                    result.images.push_back(
                        {static_cast<int>(x), static_cast<int>(row), *width, s.substr(i, columns)});
                    x += wide;
                }
                i += columns * bytesPerColumn;
            } else if (command == '3') {
                if (i >= s.size()) return Status::failure("the stream ends inside a command");
                spacing = byteAt(i++);
            } else if (command == 'A') {
                if (i >= s.size()) return Status::failure("the stream ends inside a command");
                spacing = 3 * byteAt(i++);
            } else if (command == 'J') {
                if (i >= s.size()) return Status::failure("the stream ends inside a command");
                y += byteAt(i++);
            } else if (command == '0' || command == '1' || command == '2') {
                spacing = command == '0' ? 27 : command == '1' ? 21 : 36;
            } else if (command == '@') {
                spacing = 36;
                x = 0;
            } else {
                const auto count = static_cast<std::size_t>(escpParameterCount(command));
                if (i + count > s.size()) return Status::failure("the stream ends inside a command");
                i += count;
            }
        }
        // Printable text, form feeds and other control codes draw nothing here.
        if (y > static_cast<long long>(INT_MAX)) return Status::failure("the stream feeds too much paper");
    }
    if (!area.any) return Status::failure("the stream holds no graphics");
    result.top = area.top;
    result.bottom = area.bottom;
    result.right = area.right;
    return result;
}

PrintImage pictureOf(const EscpBitImages& images) {
    if (images.images.empty()) return PrintImage{};
    PrintImage image = blankPicture(images.top, images.bottom, images.right);
    for (const EscpBitImages::Image& bits : images.images) {
        const auto width = static_cast<std::size_t>(bits.columnWidth);
        for (std::size_t k = 0; k < bits.bytes.size(); ++k) {
            const auto dots = static_cast<unsigned char>(bits.bytes[k]);
            for (int pin = 0; pin < 8; ++pin)
                if ((dots >> (7 - pin)) & 1)
                    blacken(image, static_cast<std::size_t>(bits.x) + k * width,
                            static_cast<std::size_t>(bits.row - images.top + pin), width);
        }
    }
    return image;
}

namespace {

// ---- PCL ----

bool isParameterCharacter(char c) {
    return c >= '!' && c <= '/';
}
bool isGroupCharacter(char c) {
    return c >= '`' && c <= '~';
}
bool isTerminator(char c) {
    return c >= '@' && c <= '^';
}

struct PclState {
    int resolutionDpi = 75;
    int compression = 0;
    long long y = 0;  // rows of the 300-dpi picture
};

int dotSizeFor(int resolutionDpi) {
    switch (resolutionDpi) {
        case 75:
            return 4;
        case 100:
            return 3;
        case 150:
            return 2;
        default:
            return 1;
    }
}

}  // namespace

Result<PclRaster> readPclRaster(std::string_view s) {
    PclRaster raster;
    CoveredArea area;
    PclState st;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i++] != kEsc) continue;  // text and control codes draw nothing here
        if (i >= s.size()) return Status::failure("the stream ends inside a command");
        const char parameter = s[i++];
        if (!isParameterCharacter(parameter)) {
            if (parameter == 'E') {  // reset: the page is done, the next one starts below it
                st.resolutionDpi = 75;
                st.compression = 0;
            }
            continue;
        }
        char group = 0;
        if (i < s.size() && isGroupCharacter(s[i])) group = s[i++];
        // Value and terminator pairs; a lower-case terminator continues the same command.
        for (;;) {
            const std::size_t valueStart = i;
            while (i < s.size() &&
                   (s[i] == '+' || s[i] == '-' || s[i] == '.' || (s[i] >= '0' && s[i] <= '9')))
                ++i;
            const std::string_view value = s.substr(valueStart, i - valueStart);
            if (i >= s.size()) return Status::failure("the stream ends inside a command");
            const char terminator = s[i++];
            const bool last = isTerminator(terminator);
            if (!last && !isGroupCharacter(terminator)) break;  // not a command after all
            const char letter = static_cast<char>(last ? terminator : terminator - 32);
            long long number = 0;
            for (const char d : value) {
                if (d == '.') break;
                if (d >= '0' && d <= '9' && number < 1000000000) number = number * 10 + (d - '0');
            }
            if (!value.empty() && value[0] == '-') number = -number;

            if (parameter == '*' && group == 't' && letter == 'R') {
                st.resolutionDpi = static_cast<int>(number);
            } else if (parameter == '*' && group == 'b' && letter == 'M') {
                st.compression = static_cast<int>(number);
            } else if (parameter == '*' && group == 'b' && letter == 'Y') {
                if (number > 0) st.y += number * dotSizeFor(st.resolutionDpi);
            } else if (parameter == '*' && group == 'b' && letter == 'W') {
                if (number < 0) number = 0;
                const auto count = static_cast<std::size_t>(number);
                if (i + count > s.size()) return Status::failure("the stream ends inside a raster row");
                if (st.compression != 0)
                    return Status::failure("compressed raster rows (ESC * b " +
                                           std::to_string(st.compression) + " M) are not understood");
                const int dot = dotSizeFor(st.resolutionDpi);
                if (count > 0) {
                    if (!area.add(0, static_cast<long long>(count) * 8 * dot - 1, st.y, st.y + dot - 1))
                        return Status::failure(kTooLarge);
                    raster.rows.push_back({static_cast<int>(st.y), dot, s.substr(i, count)});
                }
                i += count;
                st.y += dotSizeFor(st.resolutionDpi);
            }
            if (last) break;
        }
        if (st.y > static_cast<long long>(INT_MAX)) return Status::failure("the stream feeds too much paper");
    }
    if (!area.any) return Status::failure("the stream holds no graphics");
    raster.top = area.top;
    raster.bottom = area.bottom;
    raster.right = area.right;
    return raster;
}

PrintImage pictureOf(const PclRaster& raster) {
    if (raster.rows.empty()) return PrintImage{};
    PrintImage image = blankPicture(raster.top, raster.bottom, raster.right);
    for (const PclRaster::Row& row : raster.rows) {
        const auto dot = static_cast<std::size_t>(row.dotSize);
        for (std::size_t k = 0; k < row.bytes.size(); ++k) {
            const auto byte = static_cast<unsigned char>(row.bytes[k]);
            for (int bit = 0; bit < 8; ++bit)
                if ((byte >> (7 - bit)) & 1)
                    for (std::size_t dy = 0; dy < dot; ++dy)
                        blacken(image, (k * 8 + static_cast<std::size_t>(bit)) * dot,
                                static_cast<std::size_t>(row.y - raster.top) + dy, dot);
        }
    }
    return image;
}

namespace {

template <class Record>
Result<PrintImage> pictureOfRead(const Result<Record>& read) {
    if (!read) return read.status();
    return pictureOf(*read);
}

}  // namespace

PrintFormat detectPrintFormat(std::string_view stream) {
    // The first telling command decides; the data of an ESC/P bit image is skipped, since raster
    // bytes may look like anything.
    auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(stream[i]); };
    for (std::size_t i = 0; i + 1 < stream.size(); ++i) {
        if (stream[i] != kEsc) continue;
        const char c = stream[i + 1];
        const bool hasThird = i + 2 < stream.size();
        if (isParameterCharacter(c) && hasThird && isGroupCharacter(stream[i + 2])) return PrintFormat::pcl;
        if (c == 'K' || c == 'L' || c == 'Y' || c == 'Z' || (c == '*' && hasThird && byteAt(i + 2) <= 40))
            return PrintFormat::escp;
    }
    return PrintFormat::escp;
}

Result<PrintImage> renderPrintStream(std::string_view stream) {
    return renderPrintStream(stream, detectPrintFormat(stream));
}

Result<PrintImage> renderPrintStream(std::string_view stream, PrintFormat format) {
    return format == PrintFormat::pcl ? pictureOfRead(readPclRaster(stream))
                                      : pictureOfRead(readEscpBitImages(stream));
}

}  // namespace vdx
