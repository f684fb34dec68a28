#pragma once
// The file a design's start was read from, remembered in the design's extension block so that opening
// the design reads the load again instead of the one R + jX it had at f0 (docs/network_file.md). In
// memory the value is the path the file is read by; in a design file it is relative to the design's
// folder. Also the frequencies a table start holds, outside which it is only its end values.
#include <optional>
#include <string>
#include <string_view>

#include "design/extension_block.h"
#include "design/program_state.h"
#include "platform/file_io.h"

namespace vdx {

inline constexpr std::string_view kLoadFileKey = "measured.load";

// The path a design file's value names: itself when absolute, else taken from the design's folder.
std::string loadPathFromDesign(std::string_view value, const std::string& designPath);
// What a design saved at designPath writes for the load read by loadPath: the path relative to the
// design's folder (loadPath itself when there is no such path).
std::string loadNameInDesign(const std::string& loadPath, const std::string& designPath);

// The block of a design read from designPath with its load as a path to read, and the block a save at
// designPath writes; blocks without the key are left as they are.
void resolveLoadName(Extensions& block, const std::string& designPath);
Extensions relativeLoadName(Extensions block, const std::string& designPath);

// The start now follows the table read from path: remembered, or forgotten when path cannot be
// written in a block (the start still follows the table, but a save keeps only its R + jX).
void rememberLoadFile(Design& d, const std::string& path);
// Any other start: the design no longer names a load.
void forgetLoadFile(Design& d);

enum class LoadReopened {
    none,     // the design names no load
    read,     // the start follows the table again
    refused,  // missing or refused: the fixed R + jX of the file stand
};
// Reads the load the design names into its start entry; the start kind becomes the table's when it
// was read (the entry's letters stay, so the panel shows the R + jX the file had at f0). The name stays
// either way, so that a save does not lose it.
LoadReopened reopenLoadFile(Design& d, FileSystem& files = realFileSystem());

// The lowest and highest frequency in MHz of a table start's rows; nothing without rows.
struct FrequencyRange {
    double lowMhz = 0, highMhz = 0;
};
std::optional<FrequencyRange> tableRange(const StartEntry& e);
// Whether the design's start at freqMhz is a table's end value held beyond its data.
bool outsideLoadData(const Design& d, double freqMhz);

}  // namespace vdx
