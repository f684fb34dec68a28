#include "app/band_export.h"

#include <charconv>
#include <cmath>

#include "design/load_file.h"
#include "platform/escape.h"

namespace vdx {

std::optional<double> numberArgument(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const char* begin = text.data() + (!text.empty() && text.front() == '+' ? 1 : 0);
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

Result<ExportRequest> parseExportArguments(std::span<const std::string> args) {
    ExportRequest request;
    bool outSeen = false, designSeen = false, loadSeen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--strict-load") {
            request.strictLoad = true;
            continue;
        }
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
    Result<NamedDesignFile> file = readNamedDesignFile(designName, configPath, files);
    if (!file) return file.status();
    ExportDesign design;
    design.state = std::make_unique<ProgramState>();
    design.state->settings = file->settings;
    design.path = std::move(file->path);
    design.read = std::move(file->read);
    applyNetworkFile(design.read, *design.state);
    return design;
}

Status loadBandDesign(ProgramState& s, const std::string& designFile, const std::string& loadFile,
                      const std::string& configPath, FileSystem& files) {
    Result<ExportDesign> design = readExportDesign(designFile, configPath, files);
    if (!design) return design.status();
    s = std::move(*design->state);
    return useExportStart(s.design, nodeDrawn(s.engine, 0), s.settings.filePrefix, design->path, loadFile,
                          files);
}

}  // namespace vdx
