#include "design/grid_picture.h"

#include <algorithm>

namespace vdx {

Status decodeGridPicture(const std::vector<std::uint8_t>& bytes, GridLists& lists) {
    if (bytes.size() < 7) return Status::failure("shorter than the 7 bytes of its header");
    if (bytes[0] != 0xFD) return Status::failure("not a chart picture (its first byte is not 0xFD)");
    const std::size_t declared = bytes[5] | (static_cast<std::size_t>(bytes[6]) << 8);
    const std::size_t tableBytes = 2 * 3 * static_cast<std::size_t>(kGridListWords);
    const std::size_t length = std::min({declared, bytes.size() - 7, tableBytes});
    for (std::size_t offset = 0; offset + 1 < length; offset += 2) {
        const std::size_t word = offset / 2;
        const auto value = static_cast<std::uint16_t>(bytes[7 + offset] | (bytes[8 + offset] << 8));
        lists[word / kGridListWords][word % kGridListWords] = static_cast<std::int16_t>(value);
    }
    return Status::success();
}

std::vector<std::uint8_t> encodeGridPicture(const GridLists& lists) {
    const std::size_t tableBytes = 2 * 3 * static_cast<std::size_t>(kGridListWords);
    std::vector<std::uint8_t> bytes = {0xFD,
                                       0x00,
                                       0xA0,
                                       0x00,
                                       0x00,
                                       static_cast<std::uint8_t>(tableBytes & 0xFF),
                                       static_cast<std::uint8_t>(tableBytes >> 8)};
    for (const auto& list : lists)
        for (const std::int16_t word : list) {
            const auto value = static_cast<std::uint16_t>(word);
            bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        }
    return bytes;
}

}  // namespace vdx
