#include "platform/window_redraw.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/raster.h"

namespace vdx {
namespace {

constexpr int kWeightOne = 256;

// p and q mixed with q's share w (0..256), each channel rounded: red and blue side by side in one
// word, green alone, so no channel's product reaches the next one.
std::uint32_t mix(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
    const std::uint32_t v = kWeightOne - w;
    const std::uint32_t redBlue = ((p & 0xFF00FFu) * v + (q & 0xFF00FFu) * w + 0x800080u) >> 8 & 0xFF00FFu;
    const std::uint32_t green = ((p & 0x00FF00u) * v + (q & 0x00FF00u) * w + 0x008000u) >> 8 & 0x00FF00u;
    return 0xFF000000u | redBlue | green;
}

// One picture row from raster rows a and b (b with the share wy).
void drawRow(const ScaleTap* taps, int count, const std::uint8_t* a, const std::uint8_t* b, int wy,
             const WindowPalette& palette, std::uint32_t* out) {
    const auto colour = [&palette](std::uint8_t index) { return palette[index & 15]; };
    for (int i = 0; i < count; ++i) {
        const ScaleTap& t = taps[i];
        const std::uint8_t a0 = a[t.first], a1 = a[t.second];
        if (wy == 0) {
            out[i] =
                a0 == a1 ? colour(a0) : mix(colour(a0), colour(a1), static_cast<std::uint32_t>(t.weight));
            continue;
        }
        const std::uint8_t b0 = b[t.first], b1 = b[t.second];
        if (a0 == a1 && b0 == b1 && a0 == b0) {
            out[i] = colour(a0);
            continue;
        }
        const auto wx = static_cast<std::uint32_t>(t.weight);
        out[i] = mix(mix(colour(a0), colour(a1), wx), mix(colour(b0), colour(b1), wx),
                     static_cast<std::uint32_t>(wy));
    }
}

bool sameRow(const ScaleTap& p, const ScaleTap& q) {
    return p.first == q.first && p.weight == q.weight && (p.weight == 0 || p.second == q.second);
}

const std::uint8_t* rowOf(const std::uint8_t* picture, int y) {
    return picture + static_cast<std::size_t>(y) * kScreenWidth;
}

// The smallest rectangle of the pixels that differ in rows top..bottom, columns left..right.
RasterArea differences(const std::uint8_t* before, const std::uint8_t* after, int left, int top, int right,
                       int bottom) {
    RasterArea area{kScreenWidth, kScreenHeight, -1, -1};
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* p = rowOf(before, y);
        const std::uint8_t* q = rowOf(after, y);
        int x = left;
        while (x <= right && p[x] == q[x]) ++x;
        if (x > right) continue;
        int last = right;
        while (p[last] == q[last]) --last;
        area.left = std::min(area.left, x);
        area.right = std::max(area.right, last);
        area.top = std::min(area.top, y);
        area.bottom = y;
    }
    return area;
}

RasterArea unite(const RasterArea& p, const RasterArea& q) {
    return {std::min(p.left, q.left), std::min(p.top, q.top), std::max(p.right, q.right),
            std::max(p.bottom, q.bottom)};
}

}  // namespace

std::vector<ScaleTap> scaleTaps(int pictureSize, int rasterSize, int factor) {
    if (pictureSize < 1 || rasterSize < 1 || factor < 1) return {};
    // Picture pixel i sits at (i + 1/2) m / n - 1/2 of the m enlarged pixels; in units of 1 / 2n
    // that is whole, so the taps come out exact.
    const long long n = pictureSize;
    const long long m = static_cast<long long>(rasterSize) * factor;
    std::vector<ScaleTap> taps(static_cast<std::size_t>(pictureSize));
    for (long long i = 0; i < n; ++i) {
        const long long at = (2 * i + 1) * m - n;
        long long low = 0, rest = 0;
        if (at > 0) {
            low = at / (2 * n);
            rest = at % (2 * n);
        }
        if (low >= m - 1) low = m - 1, rest = 0;
        ScaleTap& tap = taps[static_cast<std::size_t>(i)];
        tap.first = static_cast<int>(low / factor);
        tap.second = static_cast<int>(std::min(low + 1, m - 1) / factor);
        tap.weight = tap.first == tap.second ? 0 : static_cast<int>((rest * kWeightOne + n) / (2 * n));
    }
    return taps;
}

PictureScaler::PictureScaler(int widthPx, int heightPx, PreScale scale) : scale_(scale) {
    if (widthPx < 1 || heightPx < 1) return;
    columns_ = scaleTaps(widthPx, kScreenWidth, scale.x);
    rows_ = scaleTaps(heightPx, kScreenHeight, scale.y);
}

PixelRect PictureScaler::reach(const RasterArea& area) const {
    if (area.empty() || columns_.empty() || rows_.empty()) return {};
    // Both taps grow along the picture: the pixels reading lines low..high run from the first whose
    // second tap reaches low to the last whose first tap is not past high.
    const auto span = [](const std::vector<ScaleTap>& taps, int low, int high) {
        const auto from = std::partition_point(taps.begin(), taps.end(),
                                               [low](const ScaleTap& t) { return t.second < low; });
        const auto to =
            std::partition_point(from, taps.end(), [high](const ScaleTap& t) { return t.first <= high; });
        return std::pair{static_cast<int>(from - taps.begin()), static_cast<int>(to - from)};
    };
    const auto [x, w] = span(columns_, area.left, area.right);
    const auto [y, h] = span(rows_, area.top, area.bottom);
    if (w <= 0 || h <= 0) return {};
    return {x, y, w, h};
}

void PictureScaler::draw(const std::uint8_t* raster, const WindowPalette& palette, const PixelRect& part,
                         std::uint32_t* out, std::ptrdiff_t pitchPixels) const {
    const int x0 = std::max(part.x, 0), y0 = std::max(part.y, 0);
    const int x1 = std::min(part.x + part.w, width()), y1 = std::min(part.y + part.h, height());
    if (x0 >= x1 || y0 >= y1) return;
    const int count = x1 - x0;
    std::uint32_t* previous = nullptr;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y - part.y) * pitchPixels + (x0 - part.x);
        const ScaleTap& t = rows_[static_cast<std::size_t>(y)];
        // Neighbouring rows often read the same raster rows alike (an enlarged row is taller than a
        // picture row): they are equal.
        if (previous && sameRow(t, rows_[static_cast<std::size_t>(y - 1)])) {
            std::memcpy(row, previous, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
        } else {
            drawRow(columns_.data() + x0, count, rowOf(raster, t.first), rowOf(raster, t.second), t.weight,
                    palette, row);
        }
        previous = row;
    }
}

std::vector<RasterArea> changedAreas(const std::uint8_t* before, const std::uint8_t* after) {
    // Bands of one text row, cut into tiles of 32 columns; a run of changed tiles is one rectangle,
    // which goes on into the next band while that band's run covers the same tiles.
    constexpr int kTileWidth = 32;
    constexpr int kTiles = kScreenWidth / kTileWidth;
    static_assert(kScreenWidth % kTileWidth == 0);
    struct Run {
        int firstTile, lastTile;
        RasterArea area;
    };
    std::vector<RasterArea> areas;
    std::vector<Run> above, here;
    for (int top = 0; top < kScreenHeight; top += kCellHeight) {
        const int bottom = std::min(top + kCellHeight, kScreenHeight) - 1;
        std::array<bool, kTiles> changed{};
        for (int y = top; y <= bottom; ++y) {
            const std::uint8_t* p = rowOf(before, y);
            const std::uint8_t* q = rowOf(after, y);
            if (std::memcmp(p, q, kScreenWidth) == 0) continue;
            for (int t = 0; t < kTiles; ++t)
                if (!changed[static_cast<std::size_t>(t)])
                    changed[static_cast<std::size_t>(t)] =
                        std::memcmp(p + t * kTileWidth, q + t * kTileWidth, kTileWidth) != 0;
        }
        here.clear();
        for (int t = 0; t < kTiles;) {
            if (!changed[static_cast<std::size_t>(t)]) {
                ++t;
                continue;
            }
            int last = t;
            while (last + 1 < kTiles && changed[static_cast<std::size_t>(last + 1)]) ++last;
            Run run{
                t, last,
                differences(before, after, t * kTileWidth, top, last * kTileWidth + kTileWidth - 1, bottom)};
            const auto joined = std::find_if(above.begin(), above.end(), [&run](const Run& r) {
                return r.firstTile == run.firstTile && r.lastTile == run.lastTile;
            });
            if (joined != above.end()) {
                run.area = unite(joined->area, run.area);
                above.erase(joined);
            }
            here.push_back(run);
            t = last + 1;
        }
        for (const Run& r : above) areas.push_back(r.area);
        std::swap(above, here);
    }
    for (const Run& r : above) areas.push_back(r.area);
    return areas;
}

}  // namespace vdx
