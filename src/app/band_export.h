#pragma once
// `veldranox --export`: a saved design evaluated over a band and written as Touchstone (".s1p") or CSV.
// The texts are made by pure functions; exportBand reads the files and writes OUT.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "design/network_file.h"
#include "design/program_state.h"
#include "platform/file_io.h"
#include "platform/status.h"
#include "rf/conversions.h"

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

// What heads the Touchstone text: the program, the design and what else the reader should know.
struct ExportHeading {
    std::string design;
    std::string load;  // empty: none
};

// Touchstone 1.1: "! " comment lines, "# MHz S RI R <z0>", then "freq re im" per frequency, all numbers
// with 17 significant digits. Line ends LF.
std::string touchstoneExportText(std::span<const double> freqsMhz, std::span<const Gamma> gammas,
                                 double z0Ohm, const ExportHeading& heading);
// A header line, then freq_mhz, r_ohm, x_ohm, gamma_re, gamma_im, return_loss_db and swr per frequency;
// "inf" for the return loss of a perfect match and for the SWR where |Γ| >= 1. Each number is the
// shortest text that reads back as the same double.
std::string csvExportText(std::span<const double> freqsMhz, std::span<const Gamma> gammas, double z0Ohm);

// The request of an export run's arguments (all after the program name, "--export OUT" among them), or
// the reason they are not sound, naming the option.
Result<ExportRequest> parseExportArguments(std::span<const std::string> args);

// The design an export names: the configuration at configPath read into a new state, then the design
// file (a name without a folder with the configured prefix) read through files, checked whole and
// applied to it. A failure names the file, and the line where it stops being a design file.
struct ExportDesign {
    std::unique_ptr<ProgramState> state;  // on the heap, as in the program: it holds a load's table
    std::string path;                     // as read, the prefix put before a bare name
    NetworkFileRead read;
};
Result<ExportDesign> readExportDesign(const std::string& designName, const std::string& configPath,
                                      FileSystem& files = realFileSystem());
// A number as the command line gives it: the whole text, finite, a leading "+" allowed.
std::optional<double> numberArgument(const std::string& text);

// Reads the configuration at configPath into s, then the design (a name without a folder with the
// configured prefix) and, when loadFile is not empty, the measured load as its start, all through
// files. A failure is one line naming the file and the reason.
Status loadBandDesign(ProgramState& s, const std::string& designFile, const std::string& loadFile,
                      const std::string& configPath, FileSystem& files = realFileSystem());

// Reads the configuration at configPath and the design (and the load) through files, evaluates the band
// and writes OUT through a temporary file. A failure is one line naming the file or option and the
// reason; OUT is then not written.
Status exportBand(const ExportRequest& request, const std::string& configPath,
                  FileSystem& files = realFileSystem());

}  // namespace vdx
