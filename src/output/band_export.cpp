/*
 * Evaluates a saved design over a frequency band and writes the result as Touchstone or CSV text.
 * exportBand runs the whole path: it reads the configuration and design, applies the record,
 * settles the start, works out the frequencies and lets bandFilePieces supply the text in pieces
 * while the file is written. The order matters, because the record changes the settings from which
 * the band and the text are made. Refusals of the design, load or band come before writing begins.
 * The reading, start, band and writing steps also stand alone, so that other exports can use them.
 */
#include "output/band_export.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "design/band_loss.h"
#include "design/band_response.h"
#include "design/block_reference.h"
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
    // One slash anywhere makes the name a path that is taken as it stands: with the prefix "d/",
    // "a" becomes "d/a" but "./a" stays "./a".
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
    // Code 0 means that no system error was recorded; strerror would then describe a success, so
    // the status's own message is used.
    const int code = written.errorNumber();
    return Status::failure(
        terminalSafe(path) + ": cannot write: " + (code ? std::strerror(code) : written.message()), code);
}

}  // namespace

Result<NamedDesignFile> readNamedDesignFile(const std::string& designName, const std::string& configPath,
                                            FileSystem& files) {
    NamedDesignFile file;
    // The configuration has to be read first, because its filePrefix decides which file the next
    // steps open.
    readConfiguration(file.settings, configPath, files);
    file.path = withPrefix(file.settings.filePrefix, designName);
    Result<NetworkFileRead> read = loadDesignFile(file.path, files);
    if (!read) {
        const Status& why = read.status();
        // Only malformed content has a reason worth showing from the loader. Other kinds read
        // "cannot be read", while kind and errno stay in the status for a caller that tells them
        // apart.
        const bool malformed = why.kind() == ErrorKind::malformed;
        return failureIn(file.path, 0, malformed ? why.message() : "cannot be read", why.kind(),
                         why.errorNumber());
    }
    file.read = std::move(*read);
    if (file.read.linesRead < kNetworkFileLines)
        return failureIn(file.path, file.read.linesRead + 1, "not what a design file holds there");
    return file;
}

// Blocks are read again first, whichever start follows. With a loadFile neither startSet nor
// reopened is touched, so the caller must give reopened a value beforehand.
Status useExportStart(Design& design, bool startSet, const std::string& filePrefix,
                      const std::string& designPath, const std::string& loadFile, FileSystem& files,
                      LoadReopened* reopened) {
    // A block that cannot be read would leave every frequency without an output: say why instead.
    if (const std::vector<std::string> refused = reopenBlockFiles(design, files); !refused.empty())
        return failureIn(designPath, 0, "its block " + refused.front());
    if (!loadFile.empty()) {
        const std::string loadName = withPrefix(filePrefix, loadFile);
        const Status load = readLoadFile(design.startEntry, loadName, files);
        // A load that was not opened has no line to name, so its errno is passed on instead; one
        // that was opened but refused names the line where reading failed.
        if (wasNotOpened(load))
            return failureIn(loadName, 0, load.message(), load.kind(), load.errorNumber());
        if (!load.ok()) return failureIn(loadName, load.line(), load.message(), load.kind());
        // Set only once the table has been read. Without this mode beyondLoadData would take the
        // start for a fixed one and never compare the band with the table.
        design.startImpedanceMode = kStartFromTable;
        return Status::success();
    }
    if (!startSet) return failureIn(designPath, 0, "the design has no start impedance; give one with --load");
    // A load that cannot be read again is no failure at this point: the outcome goes to the
    // caller, and exportBand makes it a note or, with strictLoad, a refusal.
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
    // Comparing only the first and last frequency relies on a rising band, which requestedBand
    // ensures. The limits count as inside: a table from 100 to 200 MHz covers a band from 100 to
    // 200, but not one from 99.
    if (freqsMhz.front() >= range->lowMhz && freqsMhz.back() <= range->highMhz) return std::nullopt;
    return terminalSafe(loadName) + " holds " + seventeenDigits(range->lowMhz) + " to " +
           megahertz(range->highMhz) + " only; the band from " + seventeenDigits(freqsMhz.front()) + " to " +
           megahertz(freqsMhz.back()) + " takes its end values outside";
}

// Rows of the text made at a time: about a megabyte of CSV, or of Touchstone's shorter rows.
constexpr std::size_t kCsvRowsPerPiece = 8192;
constexpr std::size_t kTouchstoneRowsPerPiece = 16384;

}  // namespace

// Each missing end is derived from f0 by itself: with f0 = 100 MHz the band is 50 to 150, and with
// --from 80 alone it is 80 to 150.
Result<std::vector<double>> requestedBand(const ExportRequest& request, double f0,
                                          const std::string& designPath) {
    // f0 matters only where an end is missing, so a design without a usable one can still be
    // exported with both ends given. The negated comparison refuses NaN as well as 0 and negative
    // values.
    if ((!request.fromMhz || !request.toMhz) && !(f0 > 0))
        return failureIn(designPath, 0, "its working frequency is not above 0 MHz; give --from and --to");
    const double from = request.fromMhz.value_or(f0 / 2);
    const double to = request.toMhz.value_or(3 * f0 / 2);
    // 3 f0 / 2 beyond a double: a band to infinity, whose one point would be NaN.
    if (!std::isfinite(to))
        return failureIn(designPath, 0,
                         "its working frequency is too high for a band about it; give --from and --to");
    const int points = request.points.value_or(kDefaultExportPoints);
    if (!(from > 0))
        return Status::failure("--from " + seventeenDigits(from) + ": the band must lie above 0 MHz");
    if (from > to)
        return Status::failure("--from " + seventeenDigits(from) + " is above --to " + seventeenDigits(to));
    // Equal ends are a valid band of one point; with more points the same frequency would repeat.
    if (from == to && points > 1)
        return Status::failure("--from and --to are both " + seventeenDigits(from) + ": give --points 1");
    const std::vector<double> freqs = bandFrequencies(from, to, points);
    // In a very narrow band neighbouring points can round to the same double. Requiring each to
    // exceed the one before keeps duplicate frequencies out of the file.
    for (std::size_t i = 1; i < freqs.size(); ++i)
        if (!(freqs[i] > freqs[i - 1]))
            return Status::failure("--points " + std::to_string(points) + ": too many for the band from " +
                                   seventeenDigits(from) + " to " + seventeenDigits(to) + " MHz");
    return freqs;
}

// For exports that hold their whole text in one string; exportBand writes its pieces directly
// instead.
Status writeExportText(const std::string& path, const std::string& text, FileSystem& files) {
    if (const Status written = writeFileAtomically(path, text, files); !written)
        return writeFailure(path, written);
    return Status::success();
}

// The whole response is computed and checked before anything is returned, so a network without a
// finite output gives a failure and no text. The returned function keeps references to design and
// settings and a view of freqs: all three must outlive it. Each call replaces piece with the next
// rows and returns whether more follow.
Result<ContentPieces> bandFilePieces(const Design& design, const Settings& settings, Gamma start,
                                     std::span<const double> freqs, const std::string& outPath,
                                     const ExportHeading& heading, const std::string& designPath,
                                     const std::optional<Impedance>& target) {
    // Shared ownership keeps the response alive after this function returns, and lets copies of
    // the returned function use one array.
    auto gammas = std::make_shared<std::vector<Gamma>>(freqs.size());
    bandResponse(design, settings, start, freqs, *gammas);
    for (std::size_t i = 0; i < freqs.size(); ++i)
        if (!std::isfinite((*gammas)[i].re) || !std::isfinite((*gammas)[i].im))
            return failureIn(designPath, 0,
                             "the network has no finite output at " + seventeenDigits(freqs[i]) + " MHz");
    // The extension alone chooses the format: any name that does not end in .csv gets Touchstone.
    const bool csv = hasExtension(outPath, ".csv");
    const std::size_t rows = csv ? kCsvRowsPerPiece : kTouchstoneRowsPerPiece;
    const double z0 = settings.referenceImpedance;
    // The losses are reckoned a piece at a time too, so that they are never held for the whole band.
    return ContentPieces([&design, &settings, start, freqs, heading, target, csv, rows, z0, gammas,
                          losses = std::vector<LadderLoss>(),
                          next = std::size_t{0}](std::string& piece) mutable {
        // The last piece takes what is left: 20000 CSV frequencies come as 8192, 8192 and 3616
        // rows.
        const std::size_t n = std::min(rows, freqs.size() - next);
        const auto f = freqs.subspan(next, n);
        const auto g = std::span<const Gamma>(*gammas).subspan(next, n);
        const ExportPart part = next == 0 ? ExportPart::withHeading : ExportPart::rowsOnly;
        if (csv) {
            // The buffer survives between calls but must shrink for a short last piece, so that
            // losses and f have the same length.
            losses.resize(n);
            bandLosses(design, settings, start, f, losses);
            piece = csvExportText(f, g, losses, z0, target, part);
        } else {
            piece = touchstoneExportText(f, g, z0, heading, part);
        }
        next += n;
        // A band that fills its last piece exactly ends with it: after 8192 of 8192 rows this is
        // false, and no empty piece follows.
        return next < freqs.size();
    });
}

Result<std::string> bandFileText(const Design& design, const Settings& settings, Gamma start,
                                 std::span<const double> freqs, const std::string& outPath,
                                 const ExportHeading& heading, const std::string& designPath,
                                 const std::optional<Impedance>& target) {
    Result<ContentPieces> pieces =
        bandFilePieces(design, settings, start, freqs, outPath, heading, designPath, target);
    if (!pieces) return pieces.status();
    std::string text, piece;
    // The first call is made unconditionally, so even an empty band passes once through the
    // formatter that makes the heading.
    for (bool more = true; more;) {
        piece.clear();
        more = (*pieces)(piece);
        text += piece;
    }
    return text;
}

Status exportBand(const ExportRequest& request, const std::string& configPath, FileSystem& files,
                  std::vector<std::string>* warnings) {
    Result<NamedDesignFile> file = readNamedDesignFile(request.designPath, configPath, files);
    if (!file) return file.status();
    Settings& settings = file->settings;
    const std::string& designPath = file->path;
    Design design;  // its start entry holds a measured load's table, on the heap
    StoredStart start;
    // From here on settings hold the design's working frequency and reference impedance, so the
    // band and the pieces must not be made earlier.
    applyDesignRecord(file->read.record, file->read.linesRead, settings, design, start);
    LoadReopened reopened = LoadReopened::none;
    if (const Status used = useExportStart(design, start.set, settings.filePrefix, designPath,
                                           request.loadPath, files, &reopened);
        !used)
        return used;
    // This name serves the messages only. A load given in the request wins over the one the design
    // names; with neither it stays empty.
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

    const Result<std::vector<double>> band = requestedBand(request, settings.workingFrequency, designPath);
    if (!band) return band.status();
    const std::vector<double>& freqs = *band;

    if (const std::optional<std::string> beyond = beyondLoadData(design, loadName, freqs)) {
        if (request.strictLoad) return Status::failure(*beyond + " (--strict-load)");
        notes.push_back(*beyond);
    }

    // Unlike a band beyond the load's data, one outside a block's is refused whatever strictLoad
    // says.
    if (const std::optional<std::string> outside = blockOutsideBand(design, freqs))
        return failureIn(designPath, 0, *outside);
    Result<ContentPieces> pieces =
        bandFilePieces(design, settings, start.gamma, freqs, request.outPath,
                       ExportHeading{request.designPath, request.loadPath}, designPath, request.target);
    if (!pieces) return pieces.status();
    if (const Status written = writeFileAtomically(request.outPath, *pieces); !written)
        return writeFailure(request.outPath, written);
    // The notes describe a file that exists, so they are handed over only after the write
    // succeeded, behind anything the caller already collected.
    if (warnings) warnings->insert(warnings->end(), notes.begin(), notes.end());
    return Status::success();
}

}  // namespace vdx
