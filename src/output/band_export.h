#pragma once
// The band export: a saved design evaluated over a band and written as Touchstone (".s1p") or CSV, and
// the reading of the design a command line names, which the other exports share. The texts are made by
// the formats' own units (design/touchstone, design/csv_export); the command lines are read in app/.
#include <optional>
#include <string>
#include <vector>

#include "design/load_reference.h"
#include "design/network_file.h"
#include "design/program_state.h"
#include "platform/file_io.h"
#include "platform/status.h"

namespace vdx {

struct ExportRequest {
    std::string outPath;
    std::string designPath;
    std::string loadPath;  // empty: the design's own start
    std::optional<double> fromMhz, toMhz;
    std::optional<int> points;
    bool strictLoad = false;  // a band beyond the load's data, or a load not read again, is refused
};

inline constexpr int kDefaultExportPoints = 201;
inline constexpr int kMaxExportPoints = 1000000;

// The design file a command line names: the configuration at configPath, then the file (a name without
// a folder with the configured prefix) read through files and checked whole. A failure names the file,
// and the line where it stops being a design file.
struct NamedDesignFile {
    Settings settings;  // the configuration's, before the file's f0 and Z0
    std::string path;   // as read, the prefix put before a bare name
    NetworkFileRead read;
};
Result<NamedDesignFile> readNamedDesignFile(const std::string& designName, const std::string& configPath,
                                            FileSystem& files = realFileSystem());

// The start an export computes from: with loadFile (a bare name with filePrefix before it) the measured
// load read through files, which becomes the design's start table; without, the design's own start,
// which must be set (startSet), the load it names read again (how that went into reopened). A failure
// is one line naming the file and the reason.
Status useExportStart(Design& design, bool startSet, const std::string& filePrefix,
                      const std::string& designPath, const std::string& loadFile,
                      FileSystem& files = realFileSystem(), LoadReopened* reopened = nullptr);

// Reads the configuration at configPath and the design (and the load) through files, evaluates the band
// and writes OUT through a temporary file. A failure is one line naming the file or option and the
// reason; OUT is then not written. What the user should know of a file that was written anyway (a band
// beyond the load's data, a load that could not be read again) goes into warnings, a line each;
// request.strictLoad makes those failures.
Status exportBand(const ExportRequest& request, const std::string& configPath,
                  FileSystem& files = realFileSystem(), std::vector<std::string>* warnings = nullptr);

}  // namespace vdx
