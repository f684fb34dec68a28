#include "support/test_picture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "design/grid_picture.h"
#include "view/grid_design.h"

namespace vdx::test {

std::string patternPictureFile(const GridPattern& pattern) {
    constexpr int kWords = 10701;                // per list
    constexpr int kTableBytes = 2 * 3 * kWords;  // 64206
    const int lengths[3] = {10257, 10238, 6052};
    std::vector<std::int16_t> words(3 * kWords, 0);
    for (int list = 0; list < 3; ++list) {
        std::int16_t* w = &words[static_cast<std::size_t>(list) * kWords];
        int i = 0;
        for (int row = pattern.firstRow + list; row < pattern.rowLimit && i + 40 < lengths[list];
             row += pattern.rowStep) {
            w[i++] = static_cast<std::int16_t>(999 + row);
            for (int x = pattern.firstColumn + pattern.columnShift * list;
                 x < pattern.columnLimit && i < lengths[list] - 1; x += pattern.columnStep)
                w[i++] = static_cast<std::int16_t>(x);
        }
        while (i <= lengths[list]) w[i++] = 1000;
    }
    std::string bytes = {
        '\xFD', 0, 0, 0, 0, static_cast<char>(kTableBytes & 0xFF), static_cast<char>(kTableBytes >> 8)};
    for (const std::int16_t word : words) {
        bytes.push_back(static_cast<char>(word & 0xFF));
        bytes.push_back(static_cast<char>((word >> 8) & 0xFF));
    }
    return bytes;
}

std::string designPictureFile() {
    const std::vector<std::uint8_t> bytes = encodeGridPicture(designGridLists());
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace vdx::test
