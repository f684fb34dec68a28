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

// Black dots by row; rows and columns grow as graphics arrive. Tracks the area the graphics
// commands cover, white parts included.
class Canvas {
  public:
    // Marks the cell as covered and, when `black`, as a dot. False when it lies beyond the limits
    // or makes the picture larger than a page; the cell is then left alone.
    bool cover(long long x, long long y, bool black) {
        if (x < 0 || y < 0 || x >= kMaxPrintWidth || y >= kMaxPrintImageSide) return false;
        const auto xi = static_cast<int>(x), yi = static_cast<int>(y);
        if (any_ && (std::max(bottom_, yi) - std::min(top_, yi) >= kMaxPrintHeight)) return false;
        if (!any_) {
            top_ = bottom_ = yi;
            right_ = xi;
            any_ = true;
        }
        top_ = std::min(top_, yi);
        bottom_ = std::max(bottom_, yi);
        right_ = std::max(right_, xi);
        if (black) {
            if (rows_.size() <= static_cast<std::size_t>(yi)) rows_.resize(static_cast<std::size_t>(yi) + 1);
            std::vector<bool>& row = rows_[static_cast<std::size_t>(yi)];
            if (row.size() <= static_cast<std::size_t>(xi))
                row.resize(static_cast<std::size_t>(xi) + 1, false);
            row[static_cast<std::size_t>(xi)] = true;
        }
        return true;
    }

    bool empty() const { return !any_; }

    Result<PrintImage> toImage() const {
        if (!any_) return Status::failure("the stream holds no graphics");
        const int width = right_ + 1, height = bottom_ - top_ + 1;
        PrintImage image;
        image.width = width;
        image.height = height;
        image.grey.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255);
        for (int y = top_; y <= bottom_ && static_cast<std::size_t>(y) < rows_.size(); ++y) {
            const std::vector<bool>& row = rows_[static_cast<std::size_t>(y)];
            for (std::size_t x = 0; x < row.size(); ++x)
                if (row[x])
                    image.grey[static_cast<std::size_t>(y - top_) * static_cast<std::size_t>(width) + x] = 0;
        }
        return image;
    }

  private:
    std::vector<std::vector<bool>> rows_;
    int top_ = 0, bottom_ = 0, right_ = 0;
    bool any_ = false;
};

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

Result<PrintImage> renderEscp(std::string_view s) {
    Canvas canvas;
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
                if (width) {
                    const long long row = y / 3;
                    for (std::size_t k = 0; k < columns; ++k) {
                        const unsigned char dots = byteAt(i + k);
                        for (int w = 0; w < *width; ++w)
                            for (int pin = 0; pin < 8; ++pin)
                                if (!canvas.cover(x + w, row + pin, (dots >> (7 - pin)) & 1))
                                    return Status::failure(kTooLarge);
                        x += *width;
                    }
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
    return canvas.toImage();
}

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

// Adds a row of `count` bytes at the state's row and dot size to the raster, unless it lies beyond
// the paper or makes the picture larger than a page (as Canvas::cover judges each of its dots).
bool addPclRow(PclRaster& raster, const PclState& st, std::string_view bytes) {
    const long long dot = dotSizeFor(st.resolutionDpi);
    const long long width = static_cast<long long>(bytes.size()) * 8 * dot;
    const long long top = st.y, bottom = st.y + dot - 1;
    if (width > kMaxPrintWidth || bottom >= kMaxPrintImageSide) return false;
    const bool first = raster.rows.empty();
    const long long newTop = first ? top : std::min<long long>(raster.top, top);
    const long long newBottom = first ? bottom : std::max<long long>(raster.bottom, bottom);
    if (newBottom - newTop >= kMaxPrintHeight) return false;
    raster.top = static_cast<int>(newTop);
    raster.bottom = static_cast<int>(newBottom);
    raster.right = std::max(first ? 0 : raster.right, static_cast<int>(width - 1));
    raster.rows.push_back({static_cast<int>(top), static_cast<int>(dot), bytes});
    return true;
}

}  // namespace

Result<PclRaster> readPclRaster(std::string_view s) {
    PclRaster raster;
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
                if (count > 0 && !addPclRow(raster, st, s.substr(i, count)))
                    return Status::failure(kTooLarge);
                i += count;
                st.y += dotSizeFor(st.resolutionDpi);
            }
            if (last) break;
        }
        if (st.y > static_cast<long long>(INT_MAX)) return Status::failure("the stream feeds too much paper");
    }
    if (raster.rows.empty()) return Status::failure("the stream holds no graphics");
    return raster;
}

PrintImage pictureOf(const PclRaster& raster) {
    PrintImage image;
    if (raster.rows.empty()) return image;
    image.width = raster.right + 1;
    image.height = raster.bottom - raster.top + 1;
    const auto width = static_cast<std::size_t>(image.width);
    image.grey.assign(width * static_cast<std::size_t>(image.height), 255);
    for (const PclRaster::Row& row : raster.rows) {
        const auto dot = static_cast<std::size_t>(row.dotSize);
        for (std::size_t k = 0; k < row.bytes.size(); ++k) {
            const auto byte = static_cast<unsigned char>(row.bytes[k]);
            for (int bit = 0; bit < 8; ++bit) {
                if (((byte >> (7 - bit)) & 1) == 0) continue;
                const std::size_t x0 = (k * 8 + static_cast<std::size_t>(bit)) * dot;
                for (std::size_t dy = 0; dy < dot; ++dy) {
                    const std::size_t y = static_cast<std::size_t>(row.y - raster.top) + dy;
                    std::fill_n(image.grey.begin() + static_cast<std::ptrdiff_t>(y * width + x0), dot, 0);
                }
            }
        }
    }
    return image;
}

namespace {

Result<PrintImage> renderPcl(std::string_view s) {
    const Result<PclRaster> raster = readPclRaster(s);
    if (!raster) return raster.status();
    return pictureOf(*raster);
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
    return format == PrintFormat::pcl ? renderPcl(stream) : renderEscp(stream);
}

}  // namespace vdx
