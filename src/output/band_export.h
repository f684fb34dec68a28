#pragma once
// The band export: a saved design evaluated over a band and written as Touchstone (".s1p") or CSV, and
// the reading of the design a command line names, which the other exports share. The texts are made by
// the formats' own units (design/touchstone, design/csv_export); the command lines are read in app/.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "design/load_reference.h"
#include "design/network_file.h"
#include "design/program_state.h"
#include "design/touchstone.h"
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
    // The mismatch is measured against this Zt's conjugate (CSV only); none: against Z0.
    std::optional<Impedance> target;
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

// The frequencies a request names, in MHz: --from and --to (by default f0/2 and 3 f0/2 of the design at
// designPath, which a failure names) in --points steps (default 201). A band that is not above 0 MHz,
// runs backwards or has more points than distinct frequencies is refused, naming the option.
Result<std::vector<double>> requestedBand(const ExportRequest& request, double f0Mhz,
                                          const std::string& designPath);

// Writes text to path through a temporary file; a failure is "OUT: cannot write: why".
Status writeExportText(const std::string& path, const std::string& text,
                       FileSystem& files = realFileSystem());

// The band's text for outPath, CSV for a ".csv" and else Touchstone under heading, of the design from
// start (for the kinds that keep it) at freqs. A network without a finite output at one of them is
// refused, naming designPath and the frequency. A CSV with a target measures against its conjugate.
Result<std::string> bandFileText(const Design& design, const Settings& settings, Gamma start,
                                 std::span<const double> freqs, const std::string& outPath,
                                 const ExportHeading& heading, const std::string& designPath,
                                 const std::optional<Impedance>& target = std::nullopt);
// The same text a piece of about a megabyte at a time, for a writer that never holds it whole; design
// and settings must outlive the pieces.
Result<ContentPieces> bandFilePieces(const Design& design, const Settings& settings, Gamma start,
                                     std::span<const double> freqs, const std::string& outPath,
                                     const ExportHeading& heading, const std::string& designPath,
                                     const std::optional<Impedance>& target = std::nullopt);

// Reads the configuration at configPath and the design (and the load) through files, evaluates the band
// and writes OUT through a temporary file. A failure is one line naming the file or option and the
// reason; OUT is then not written. What the user should know of a file that was written anyway (a band
// beyond the load's data, a load that could not be read again) goes into warnings, a line each;
// request.strictLoad makes those failures.
Status exportBand(const ExportRequest& request, const std::string& configPath,
                  FileSystem& files = realFileSystem(), std::vector<std::string>* warnings = nullptr);

}  // namespace vdx
