#pragma once
// The design files a folder holds, as Ctrl-R lists them, and the designs a user opened last (kept in
// the user's settings folder, beside the language).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"
#include "platform/status.h"
#include "text/design_name.h"

namespace vdx {

// The designs opened last that the list puts first.
inline constexpr std::size_t kRecentDesigns = 10;
// The most files a list holds: a folder of thousands is not read through at every Ctrl-R.
inline constexpr std::size_t kMaxListedDesigns = 200;

// One design file of the list.
struct ListedDesign {
    std::string name;  // as typed at "N=": the file name without the prefix and ".vdx"
    std::string path;  // to open it by: prefix + name + ".vdx"
    long long modifiedSeconds = 0;
    std::string kinds;  // the letters of its elements in ladder order ("LC"), "" for none
};

// The design files of the folder the prefix names (its part up to the last "/"; the rest of it begins
// every file name): regular files prefix + NAME + ".vdx" whose NAME is a design name or a number as
// "N=" takes it, and whose first line is the signature. The ones among `recent` (paths made absolute,
// the last opened first) come first in that order, then the others by name. A folder that cannot be
// listed gives an empty list.
std::vector<ListedDesign> listDesigns(const std::string& prefix, const std::vector<std::string>& recent,
                                      FileSystem& files = realFileSystem());

// "name  2026-12-20 14:03  LCT": the name padded to nameWidth, the date in local time, the kinds.
std::string listedDesignLine(const ListedDesign& design, std::size_t nameWidth);

// The designs opened last, most recent first, as absolute paths; none without a folder or file.
std::vector<std::string> recentDesigns(const std::string& folder, FileSystem& files = realFileSystem());
// Puts path (made absolute) first among the designs opened last, keeping kRecentDesigns.
Status rememberOpenedDesign(const std::string& folder, const std::string& path,
                            FileSystem& files = realFileSystem());

}  // namespace vdx
