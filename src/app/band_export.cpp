#include "app/band_export.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "design/band_response.h"
#include "design/config_file.h"
#include "design/load_file.h"
#include "design/network_file.h"
#include "design/program_state.h"
#include "layout/constants.h"
#include "platform/escape.h"
#include "platform/file_io.h"

namespace vdx {
namespace {

// 17 significant digits: every double reads back as itself.
void appendNumber(std::string& out, double value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    out.append(buffer, result.ptr);
}

// The shortest text that reads back as the same double: exact, and quicker to write than 17 digits.
void appendShortest(std::string& out, double value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string numberText(double value) {
    std::string text;
    appendNumber(text, value);
    return text;
}

// A name as a comment may hold it: no line break or other control character can end the comment.
std::string commentSafe(std::string_view text) {
    std::string safe(text);
    for (char& c : safe)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return safe;
}

}  // namespace

std::optional<double> numberArgument(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const char* begin = text.data() + (!text.empty() && text.front() == '+' ? 1 : 0);
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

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

std::string touchstoneExportText(std::span<const double> freqsMhz, std::span<const Gamma> gammas,
                                 double z0Ohm, const ExportHeading& heading) {
    std::string out;
    out.reserve(freqsMhz.size() * 64 + 256);
    out += "! ";
    out += kProductName;
    out += " band export\n! design: " + commentSafe(heading.design) + "\n";
    if (!heading.load.empty()) out += "! load: " + commentSafe(heading.load) + "\n";
    out += "# MHz S RI R " + numberText(z0Ohm) + "\n";
    for (std::size_t i = 0; i < freqsMhz.size() && i < gammas.size(); ++i) {
        appendNumber(out, freqsMhz[i]);
        out += ' ';
        appendNumber(out, gammas[i].re);
        out += ' ';
        appendNumber(out, gammas[i].im);
        out += '\n';
    }
    return out;
}

std::string csvExportText(std::span<const double> freqsMhz, std::span<const Gamma> gammas, double z0Ohm) {
    std::string out = "freq_mhz,r_ohm,x_ohm,gamma_re,gamma_im,return_loss_db,swr\n";
    out.reserve(freqsMhz.size() * 160 + out.size());
    for (std::size_t i = 0; i < freqsMhz.size() && i < gammas.size(); ++i) {
        const Gamma g = gammas[i];
        const Impedance z = impedanceFromGamma(g, z0Ohm);
        const double magnitude = std::hypot(g.re, g.im);
        for (double value : {freqsMhz[i], z.r, z.x, g.re, g.im}) {
            appendShortest(out, value);
            out += ',';
        }
        if (magnitude == 0) {
            out += "inf";
        } else {
            appendShortest(out, 0.0 - 20 * std::log10(magnitude));  // 0, not -0, on the rim
        }
        out += ',';
        if (magnitude >= 1) {
            out += "inf";
        } else {
            appendShortest(out, (1 + magnitude) / (1 - magnitude));
        }
        out += '\n';
    }
    return out;
}

Result<ExportRequest> parseExportArguments(std::span<const std::string> args) {
    ExportRequest request;
    bool outSeen = false, designSeen = false, loadSeen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        const bool known = option == "--export" || option == "--design" || option == "--load" ||
                           option == "--from" || option == "--to" || option == "--points";
        if (!known) return Status::failure(terminalSafe(option) + " does not go with --export");
        if (i + 1 >= args.size()) return Status::failure(option + " needs a value");
        const std::string& value = args[++i];
        const auto once = [&](bool& seen) {
            const bool first = !seen;
            seen = true;
            return first;
        };
        if (option == "--export") {
            if (!once(outSeen)) return Status::failure("--export given twice");
            if (!hasExtension(value, ".s1p") && !hasExtension(value, ".csv"))
                return Status::failure("--export " + terminalSafe(value) +
                                       ": the file must end in .s1p or .csv");
            request.outPath = value;
        } else if (option == "--design") {
            if (!once(designSeen)) return Status::failure("--design given twice");
            request.designPath = value;
        } else if (option == "--load") {
            if (!once(loadSeen)) return Status::failure("--load given twice");
            if (!hasExtension(value, ".s1p") && !hasExtension(value, ".inp"))
                return Status::failure("--load " + terminalSafe(value) +
                                       ": the file must end in .s1p or .inp");
            request.loadPath = value;
        } else if (option == "--points") {
            if (request.points) return Status::failure("--points given twice");
            const std::optional<double> n = numberArgument(value);
            if (!n || *n != std::floor(*n))
                return Status::failure("--points " + terminalSafe(value) + ": not a whole number");
            if (*n < 1 || *n > kMaxExportPoints)
                return Status::failure("--points " + terminalSafe(value) + ": must be 1 to " +
                                       std::to_string(kMaxExportPoints));
            request.points = static_cast<int>(*n);
        } else {
            std::optional<double>& target = option == "--from" ? request.fromMhz : request.toMhz;
            if (target) return Status::failure(option + " given twice");
            target = numberArgument(value);
            if (!target) return Status::failure(option + " " + terminalSafe(value) + ": not a number of MHz");
        }
    }
    if (!outSeen) return Status::failure("--export needs an output file");
    if (!designSeen) return Status::failure("--export needs --design FILE.vdx");
    return request;
}

Result<ExportDesign> readExportDesign(const std::string& designName, const std::string& configPath,
                                      FileSystem& files) {
    ExportDesign design;
    design.state = std::make_unique<ProgramState>();
    ProgramState& s = *design.state;
    readConfiguration(s.settings, configPath, files);
    design.path = withPrefix(s.settings.filePrefix, designName);
    Result<NetworkFileRead> read = loadDesignFile(design.path, files);
    if (!read) {
        const Status& why = read.status();
        const bool malformed = why.kind() == ErrorKind::malformed;
        return failureIn(design.path, 0, malformed ? why.message() : "cannot be read", why.kind(),
                         why.errorNumber());
    }
    design.read = std::move(*read);
    if (design.read.linesRead < kNetworkFileLines)
        return failureIn(design.path, design.read.linesRead + 1, "not what a design file holds there");
    applyNetworkFile(design.read, s);
    return design;
}

Status loadBandDesign(ProgramState& s, const std::string& designFile, const std::string& loadFile,
                      const std::string& configPath, FileSystem& files) {
    Result<ExportDesign> design = readExportDesign(designFile, configPath, files);
    if (!design) return design.status();
    s = std::move(*design->state);
    const std::string& designPath = design->path;
    if (!loadFile.empty()) {
        const std::string loadName = withPrefix(s.settings.filePrefix, loadFile);
        const Status load = readLoadFile(s.design.startEntry, loadName, files);
        if (wasNotOpened(load))
            return failureIn(loadName, 0, load.message(), load.kind(), load.errorNumber());
        if (!load.ok()) return failureIn(loadName, load.line(), load.message(), load.kind());
        s.design.startImpedanceMode = kStartFromTable;
    } else if (!nodeDrawn(s.engine, 0)) {
        return failureIn(designPath, 0, "the design has no start impedance; give one with --load");
    }
    return Status::success();
}

Status exportBand(const ExportRequest& request, const std::string& configPath, FileSystem& files) {
    // The state holds the measured load's table; on the heap, as in the program.
    const auto design = std::make_unique<ProgramState>();
    ProgramState& s = *design;
    if (const Status loaded = loadBandDesign(s, request.designPath, request.loadPath, configPath, files);
        !loaded)
        return loaded;
    const std::string designPath = withPrefix(s.settings.filePrefix, request.designPath);

    const double f0 = s.settings.workingFrequency;
    if ((!request.fromMhz || !request.toMhz) && !(f0 > 0))
        return failureIn(designPath, 0, "its working frequency is not above 0 MHz; give --from and --to");
    const double from = request.fromMhz.value_or(f0 / 2);
    const double to = request.toMhz.value_or(3 * f0 / 2);
    const int points = request.points.value_or(kDefaultExportPoints);
    if (!(from > 0)) return Status::failure("--from " + numberText(from) + ": the band must lie above 0 MHz");
    if (from > to) return Status::failure("--from " + numberText(from) + " is above --to " + numberText(to));
    if (from == to && points > 1)
        return Status::failure("--from and --to are both " + numberText(from) + ": give --points 1");
    const std::vector<double> freqs = bandFrequencies(from, to, points);
    for (std::size_t i = 1; i < freqs.size(); ++i)
        if (!(freqs[i] > freqs[i - 1]))
            return Status::failure("--points " + std::to_string(points) + ": too many for the band from " +
                                   numberText(from) + " to " + numberText(to) + " MHz");

    std::vector<Gamma> gammas(freqs.size());
    bandResponse(s, freqs, gammas);
    for (std::size_t i = 0; i < freqs.size(); ++i)
        if (!std::isfinite(gammas[i].re) || !std::isfinite(gammas[i].im))
            return failureIn(designPath, 0,
                             "the network has no finite output at " + numberText(freqs[i]) + " MHz");

    const std::string text = hasExtension(request.outPath, ".csv")
                                 ? csvExportText(freqs, gammas, s.settings.referenceImpedance)
                                 : touchstoneExportText(freqs, gammas, s.settings.referenceImpedance,
                                                        ExportHeading{request.designPath, request.loadPath});
    if (const Status written = writeFileAtomically(request.outPath, text); !written)
        return writeFailure(request.outPath, written);
    return Status::success();
}

}  // namespace vdx
