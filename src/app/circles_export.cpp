#include "app/circles_export.h"

#include <cmath>

#include "app/band_export.h"
#include "design/block_reference.h"
#include "output/circles_csv.h"
#include "platform/escape.h"
#include "rf/amplifier.h"

namespace vdx {
namespace {

// "1,2.5,-3": each a finite number, at least one.
std::optional<std::vector<double>> numberList(const std::string& text) {
    std::vector<double> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::optional<double> v = numberArgument(text.substr(start, comma - start));
        if (!v) return std::nullopt;
        values.push_back(*v);
        if (comma == std::string::npos) return values;
        start = comma + 1;
    }
}

}  // namespace

Result<CirclesRequest> parseCirclesArguments(std::span<const std::string> args) {
    CirclesRequest request;
    bool circlesSeen = false, designSeen = false, elementSeen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--circles") {
            if (circlesSeen) return Status::failure("--circles given twice");
            circlesSeen = true;
            continue;
        }
        const bool known = option == "--design" || option == "--element" || option == "--at" ||
                           option == "--gain" || option == "--nf";
        if (!known) return Status::failure(terminalSafe(option) + " does not go with --circles");
        if (i + 1 >= args.size()) return Status::failure(option + " needs a value");
        const std::string& value = args[++i];
        const std::string quoted = option + " " + terminalSafe(value);
        if (option == "--design") {
            if (designSeen) return Status::failure("--design given twice");
            designSeen = true;
            request.designPath = value;
        } else if (option == "--element") {
            if (elementSeen) return Status::failure("--element given twice");
            elementSeen = true;
            const std::optional<double> n = numberArgument(value);
            if (!n || *n != std::floor(*n) || *n < 1 || *n > kMaxElements)
                return Status::failure(quoted + ": an element is 1 to " + std::to_string(kMaxElements));
            request.element = static_cast<int>(*n);
        } else if (option == "--at") {
            if (request.atMhz) return Status::failure("--at given twice");
            request.atMhz = numberArgument(value);
            if (!request.atMhz || !(*request.atMhz > 0))
                return Status::failure(quoted + ": not a frequency above 0 MHz");
        } else {
            std::optional<std::vector<double>>& target =
                option == "--gain" ? request.gainsDb : request.noiseFiguresDb;
            if (target) return Status::failure(option + " given twice");
            target = numberList(value);
            if (!target) return Status::failure(quoted + ": not a list of dB values such as 10,12.5");
        }
    }
    if (!designSeen) return Status::failure("--circles needs --design FILE.vdx");
    if (!elementSeen) return Status::failure("--circles needs --element N");
    return request;
}

Result<std::string> runCircles(const CirclesRequest& request, const std::string& configPath,
                               FileSystem& files) {
    Result<ExportDesign> design = readExportDesign(request.designPath, configPath, files);
    if (!design) return design.status();
    ProgramState& s = *design->state;
    const std::string name = terminalSafe(design->path);
    const int row = request.element;
    if (row > s.design.elementCount ||
        s.design.elementTable[static_cast<std::size_t>(row)].kind != kKindBlock)
        return Status::failure(name + ": element " + std::to_string(row) + " is not a block");
    if (const std::vector<std::string> refused = reopenBlockFiles(s.design, files); !refused.empty())
        return Status::failure(name + ": its block " + refused.front());
    const Element& e = s.design.elementTable[static_cast<std::size_t>(row)];
    const ElementContext ctx{s.settings.referenceImpedance,
                             request.atMhz.value_or(s.settings.workingFrequency), s.settings.lightSpeed};
    const std::optional<SParameters> sAtZ0 = placedBlockAt(e, ctx);
    if (!sAtZ0) {
        const double at[] = {ctx.freqMhz};
        return Status::failure(name + ": " + blockOutsideBand(s.design, at).value_or("out of range"));
    }
    return circlesCsvText(
        amplifierCircles(*sAtZ0, placedNoiseAt(e, ctx), request.gainsDb, request.noiseFiguresDb));
}

}  // namespace vdx
