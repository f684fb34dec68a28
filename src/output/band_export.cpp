#include "output/band_export.h"

#include <cmath>
#include <vector>

#include "design/band_response.h"
#include "design/config_file.h"
#include "design/csv_export.h"
#include "design/load_file.h"
#include "design/network_file.h"
#include "design/program_state.h"
#include "design/touchstone.h"
#include "platform/file_io.h"
#include "text/exact_number.h"

namespace vdx {
namespace {

constexpr std::size_t kMaxDesignBytes = 1 << 20;
constexpr int kDesignLines = 127;

// A name without a folder is looked for with the configured prefix, as the program's prompts do.
std::string withPrefix(const std::string& prefix, const std::string& name) {
    return name.find('/') == std::string::npos ? prefix + name : name;
}

Status failureIn(const std::string& path, int line, const std::string& reason) {
    return Status::failure(line > 0 ? path + " line " + std::to_string(line) + ": " + reason
                                    : path + ": " + reason);
}

}  // namespace

Status exportBand(const ExportRequest& request, const std::string& configPath) {
    Settings settings;
    readConfiguration(settings, configPath);

    const std::string designPath = withPrefix(settings.filePrefix, request.designPath);
    const Result<std::string> content = readTextFile(designPath, kMaxDesignBytes);
    if (!content) return Status::failure(designPath + ": cannot be read");
    const NetworkFileRead read = readNetworkFile(*content);
    if (!read.signatureMatches)
        return Status::failure(designPath + ": not a design file (its first line is not the signature)");
    if (read.linesRead < kDesignLines)
        return failureIn(designPath, read.linesRead + 1, "not what a design file holds there");
    Design design;  // its start entry holds a measured load's table, on the heap
    StoredStart start;
    applyDesignRecord(read.record, read.linesRead, settings, design, start);

    std::string loadName;
    if (!request.loadPath.empty()) {
        loadName = withPrefix(settings.filePrefix, request.loadPath);
        const Status load = readLoadFile(design.startEntry, loadName);
        if (wasNotOpened(load)) return Status::failure(loadName + ": " + load.message());
        if (!load.ok()) return failureIn(loadName, load.line(), load.message());
        design.startImpedanceMode = kStartFromTable;
    } else if (!start.set) {
        return Status::failure(designPath + ": the design has no start impedance; give one with --load");
    }

    const double f0 = settings.workingFrequency;
    if ((!request.fromMhz || !request.toMhz) && !(f0 > 0))
        return Status::failure(designPath +
                               ": its working frequency is not above 0 MHz; give --from and --to");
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

    std::vector<Gamma> gammas(freqs.size());
    bandResponse(design, settings, start.gamma, freqs, gammas);
    for (std::size_t i = 0; i < freqs.size(); ++i)
        if (!std::isfinite(gammas[i].re) || !std::isfinite(gammas[i].im))
            return Status::failure(designPath + ": the network has no finite output at " +
                                   seventeenDigits(freqs[i]) + " MHz");

    const std::string text = hasExtension(request.outPath, ".csv")
                                 ? csvExportText(freqs, gammas, settings.referenceImpedance)
                                 : touchstoneExportText(freqs, gammas, settings.referenceImpedance,
                                                        ExportHeading{request.designPath, request.loadPath});
    if (const Status written = writeFileAtomically(request.outPath, text); !written)
        return Status::failure(request.outPath + ": cannot be written", written.errorNumber());
    return Status::success();
}

}  // namespace vdx
