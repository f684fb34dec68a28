#pragma once
// The files a design's blocks were read from, named in the design's extension block as
// "element.N.block" (N the element's row when saved), so that opening the design reads each block again
// (docs/network_file.md). In memory each block element holds its data and the path it was read by; the
// keys are made from the elements when a record of the design is taken, so that they follow an element
// through Del, undo and redo. In a design file the value is relative to the design's folder.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "design/extension_block.h"
#include "design/program_state.h"
#include "platform/file_io.h"
#include "platform/status.h"
#include "rf/block_data.h"

namespace vdx {

inline constexpr std::size_t kMaxBlockFileBytes = std::size_t{16} << 20;

// "element.N.block".
std::string blockKey(int row);
// Whether a key is one of those, and of which row (0 when it is not).
int blockKeyRow(std::string_view key);

// A block name as the editor takes it: 1 to 64 letters, digits, "_", "-" and ".", not beginning with
// "."; so it names a file in the configured folder and no other.
bool isBlockName(std::string_view name);
// The file of a typed name: the configured prefix, the name and ".s2p".
std::string blockFilePath(const std::string& filePrefix, std::string_view name);

// The block of a two-port file, read through files: its data with its path, or why there is none (the
// file could not be read, or its line that was refused).
Result<std::shared_ptr<const BlockData>> readBlockFile(const std::string& path,
                                                       FileSystem& files = realFileSystem());

// The design's block with its block keys as its elements are now: a key for each block with a path, in
// the place of the key it had, the others after them; none for the rows without one. A design without
// blocks and without such keys gives its block back as it is.
Extensions withBlockNames(const Design& d);

// Reads the files the design's block keys name into its block elements. A block whose file is missing
// or refused keeps its name and has no data (it is out of range at every frequency). Returns the paths
// that could not be used, with the reason.
std::vector<std::string> reopenBlockFiles(Design& d, FileSystem& files = realFileSystem());

// The first block of the design that has no data at one of the frequencies: "element N (PATH) holds
// LOW to HIGH MHz only, not F MHz"; nothing when every block covers them.
std::optional<std::string> blockOutsideBand(const Design& d, std::span<const double> freqsMhz);

// The block keys of a design read from designPath as paths to read, and as a save at designPath writes
// them.
void resolveBlockNames(Extensions& block, const std::string& designPath);
Extensions relativeBlockNames(Extensions block, const std::string& designPath);

}  // namespace vdx
