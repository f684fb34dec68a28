#pragma once
// The band export: a saved design evaluated over a band and written as Touchstone (".s1p") or CSV. The
// texts are made by the formats' own units (design/touchstone, design/csv_export), the command line is
// read in app/band_export.
#include <optional>
#include <string>

#include "platform/status.h"

namespace vdx {

struct ExportRequest {
    std::string outPath;
    std::string designPath;
    std::string loadPath;  // empty: the design's own start
    std::optional<double> fromMhz, toMhz;
    std::optional<int> points;
};

inline constexpr int kDefaultExportPoints = 201;
inline constexpr int kMaxExportPoints = 1000000;

// Reads the configuration at configPath and the design (and the load), evaluates the band and writes
// OUT through a temporary file. A failure is one line naming the file or option and the reason; OUT is
// then not written.
Status exportBand(const ExportRequest& request, const std::string& configPath);

}  // namespace vdx
