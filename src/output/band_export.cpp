#include "output/band_export.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "design/band_response.h"
#include "design/config_file.h"
#include "design/csv_export.h"
#include "design/load_file.h"
#include "design/touchstone.h"
#include "platform/escape.h"
#include "platform/file_io.h"
#include "text/exact_number.h"

namespace vdx {
namespace {

// A name without a folder is looked for with the configured prefix, as the program's prompts do.
std::string withPrefix(const std::string& prefix, const std::string& name) {
    return name.find('/') == std::string::npos ? prefix + name : name;
}

// Names and values from the command line or a file are quoted through terminalSafe. A file whose content
// is refused is malformed; one that could not be read keeps the kind and errno of its read.
Status failureIn(const std::string& path, int line, const std::string& reason,
                 ErrorKind kind = ErrorKind::malformed, int errorNumber = 0) {
    const std::string name = terminalSafe(path);
    return Status::failure(
        kind, line > 0 ? name + " line " + std::to_string(line) + ": " + reason : name + ": " + reason,
        errorNumber);
}

// "OUT: cannot write: why", the reason as the system gave it.
Status writeFailure(const std::string& path, const Status& written) {
    const int code = written.errorNumber();
    return Status::failure(
        terminalSafe(path) + ": cannot write: " + (code ? std::strerror(code) : written.message()), code);
}

}  // namespace

Result<NamedDesignFile> readNamedDesignFile(const std::string& designName, const std::string& configPath,
                                            FileSystem& files) {
    NamedDesignFile file;
    readConfiguration(file.settings, configPath, files);
    file.path = withPrefix(file.settings.filePrefix, designName);
    Result<NetworkFileRead> read = loadDesignFile(file.path, files);
    if (!read) {
        const Status& why = read.status();
        const bool malformed = why.kind() == ErrorKind::malformed;
        return failureIn(file.path, 0, malformed ? why.message() : "cannot be read", why.kind(),
                         why.errorNumber());
    }
    file.read = std::move(*read);
    if (file.read.linesRead < kNetworkFileLines)
        return failureIn(file.path, file.read.linesRead + 1, "not what a design file holds there");
    return file;
}

Status useExportStart(Design& design, bool startSet, const std::string& filePrefix,
                      const std::string& designPath, const std::string& loadFile, FileSystem& files,
                      LoadReopened* reopened) {
    if (!loadFile.empty()) {
        const std::string loadName = withPrefix(filePrefix, loadFile);
        const Status load = readLoadFile(design.startEntry, loadName, files);
        if (wasNotOpened(load))
            return failureIn(loadName, 0, load.message(), load.kind(), load.errorNumber());
        if (!load.ok()) return failureIn(loadName, load.line(), load.message(), load.kind());
        design.startImpedanceMode = kStartFromTable;
        return Status::success();
    }
    if (!startSet) return failureIn(designPath, 0, "the design has no start impedance; give one with --load");
    const LoadReopened load = reopenLoadFile(design, files);
    if (reopened) *reopened = load;
    return Status::success();
}

namespace {

std::string megahertz(double value) {
    return seventeenDigits(value) + " MHz";
}

// The band beyond the frequencies of a table start: a line naming both, or nothing.
std::optional<std::string> beyondLoadData(const Design& design, const std::string& loadName,
                                          std::span<const double> freqsMhz) {
    const std::optional<FrequencyRange> range =
        design.startImpedanceMode == kStartFromTable ? tableRange(design.startEntry) : std::nullopt;
    if (!range || freqsMhz.empty()) return std::nullopt;
    if (freqsMhz.front() >= range->lowMhz && freqsMhz.back() <= range->highMhz) return std::nullopt;
    return terminalSafe(loadName) + " holds " + seventeenDigits(range->lowMhz) + " to " +
           megahertz(range->highMhz) + " only; the band from " + seventeenDigits(freqsMhz.front()) + " to " +
           megahertz(freqsMhz.back()) + " takes its end values outside";
}

}  // namespace

Status exportBand(const ExportRequest& request, const std::string& configPath, FileSystem& files,
                  std::vector<std::string>* warnings) {
    Result<NamedDesignFile> file = readNamedDesignFile(request.designPath, configPath, files);
    if (!file) return file.status();
    Settings& settings = file->settings;
    const std::string& designPath = file->path;
    Design design;  // its start entry holds a measured load's table, on the heap
    StoredStart start;
    applyDesignRecord(file->read.record, file->read.linesRead, settings, design, start);
    LoadReopened reopened = LoadReopened::none;
    if (const Status used = useExportStart(design, start.set, settings.filePrefix, designPath,
                                           request.loadPath, files, &reopened);
        !used)
        return used;
    const std::string* named = design.extensions.find(kLoadFileKey);
    const std::string loadName = !request.loadPath.empty() ? withPrefix(settings.filePrefix, request.loadPath)
                                 : named                   ? *named
                                                           : "";
    std::vector<std::string> notes;
    if (reopened == LoadReopened::refused) {
        const std::string why = terminalSafe(designPath) + ": its load " + terminalSafe(loadName) +
                                " cannot be read; the fixed R+jX saved with it is used";
        if (request.strictLoad) return Status::failure(why + " (--strict-load)");
        notes.push_back(why);
    }

    const double f0 = settings.workingFrequency;
    if ((!request.fromMhz || !request.toMhz) && !(f0 > 0))
        return failureIn(designPath, 0, "its working frequency is not above 0 MHz; give --from and --to");
    const double from = request.fromMhz.value_or(f0 / 2);
    const double to = request.toMhz.value_or(3 * f0 / 2);
    const int points = request.points.value_or(kDefaultExportPoints);
    if (!(from > 0))
        return Status::failure("--from " + seventeenDigits(from) + ": the band must lie above 0 MHz");
    if (from > to)
        return Status::failure("--from " + seventeenDigits(from) + " is above --to " + seventeenDigits(to));
    if (from == to && points > 1)
        return Status::failure("--from and --to are both " + seventeenDigits(from) + ": give --points 1");
    const std::vector<double> freqs = bandFrequencies(from, to, points);
    for (std::size_t i = 1; i < freqs.size(); ++i)
        if (!(freqs[i] > freqs[i - 1]))
            return Status::failure("--points " + std::to_string(points) + ": too many for the band from " +
                                   seventeenDigits(from) + " to " + seventeenDigits(to) + " MHz");

    if (const std::optional<std::string> beyond = beyondLoadData(design, loadName, freqs)) {
        if (request.strictLoad) return Status::failure(*beyond + " (--strict-load)");
        notes.push_back(*beyond);
    }

    std::vector<Gamma> gammas(freqs.size());
    bandResponse(design, settings, start.gamma, freqs, gammas);
    for (std::size_t i = 0; i < freqs.size(); ++i)
        if (!std::isfinite(gammas[i].re) || !std::isfinite(gammas[i].im))
            return failureIn(designPath, 0,
                             "the network has no finite output at " + seventeenDigits(freqs[i]) + " MHz");

    const std::string text = hasExtension(request.outPath, ".csv")
                                 ? csvExportText(freqs, gammas, settings.referenceImpedance)
                                 : touchstoneExportText(freqs, gammas, settings.referenceImpedance,
                                                        ExportHeading{request.designPath, request.loadPath});
    if (const Status written = writeFileAtomically(request.outPath, text); !written)
        return writeFailure(request.outPath, written);
    if (warnings) warnings->insert(warnings->end(), notes.begin(), notes.end());
    return Status::success();
}

}  // namespace vdx
