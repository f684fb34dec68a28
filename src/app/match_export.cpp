#include "app/match_export.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/band_export.h"
#include "design/load_file.h"
#include "design/network_file.h"
#include "design/program_state.h"
#include "design/start_values.h"
#include "platform/escape.h"
#include "platform/file_io.h"
#include "rf/e_series.h"
#include "rf/element_kinds.h"
#include "text/exact_number.h"

namespace vdx {
namespace {

constexpr std::size_t kElementSlots = 3;

// "off" (0) or "E6" ... "E192" (the series).
std::optional<int> seriesArgument(const std::string& text) {
    if (text == "off") return 0;
    if (text.size() < 2 || text[0] != 'E') return std::nullopt;
    int n = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data() + 1, end, n);
    if (ec != std::errc() || ptr != end || n == 0 || !isESeriesNumber(n)) return std::nullopt;
    return n;
}

}  // namespace

Result<MatchCommandRequest> parseMatchArguments(std::span<const std::string> args) {
    MatchCommandRequest request;
    bool designSeen = false, loadSeen = false, seriesSeen = false, outSeen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--match") continue;
        const bool known = option == "--design" || option == "--load" || option == "--to" ||
                           option == "--q" || option == "--series" || option == "--match-out";
        if (!known) return Status::failure(terminalSafe(option) + " does not go with --match");
        if (i + 1 >= args.size()) return Status::failure(option + " needs a value");
        const std::string& value = args[++i];
        const auto once = [&](bool seen) {
            return seen ? Status::failure(option + " given twice") : Status::success();
        };
        if (option == "--design") {
            if (const Status s = once(designSeen); !s) return s;
            designSeen = true;
            request.designPath = value;
        } else if (option == "--load") {
            if (const Status s = once(loadSeen); !s) return s;
            loadSeen = true;
            if (!hasExtension(value, ".s1p") && !hasExtension(value, ".inp"))
                return Status::failure("--load " + terminalSafe(value) +
                                       ": the file must end in .s1p or .inp");
            request.loadPath = value;
        } else if (option == "--to") {
            if (const Status s = once(request.target.has_value()); !s) return s;
            request.target = impedanceArgument(value);
            if (!request.target) return Status::failure("--to " + terminalSafe(value) + ": not R,X in ohm");
        } else if (option == "--q") {
            if (const Status s = once(request.loadedQ.has_value()); !s) return s;
            request.loadedQ = numberArgument(value);
            if (!request.loadedQ || *request.loadedQ < 0 || *request.loadedQ > kMaxLoadedQ)
                return Status::failure("--q " + terminalSafe(value) + ": not a loaded Q from 0 to 1e6");
        } else if (option == "--series") {
            if (const Status s = once(seriesSeen); !s) return s;
            seriesSeen = true;
            request.standardSeries = seriesArgument(value);
            if (!request.standardSeries)
                return Status::failure("--series " + terminalSafe(value) +
                                       ": not off, E6, E12, E24, E48, E96 or E192");
        } else {
            if (const Status s = once(outSeen); !s) return s;
            outSeen = true;
            if (value.empty()) return Status::failure("--match-out needs a file name prefix");
            request.outPrefix = value;
        }
    }
    if (!designSeen) return Status::failure("--match needs --design FILE.vdx");
    return request;
}

std::string matchCsvText(std::span<const MatchEntry> entries) {
    std::string out = "topology";
    for (std::size_t k = 1; k <= kElementSlots; ++k) {
        const std::string n = std::to_string(k);
        out += ",element" + n + ",value" + n + ",unit" + n;
    }
    out += ",return_loss_db,swr2_low_mhz,swr2_high_mhz\n";
    for (const MatchEntry& entry : entries) {
        out += matchTopologyLabel(entry.solution.topology);
        if (entry.standardSeries != 0) out += " E" + std::to_string(entry.standardSeries);
        const std::vector<Element>& elements = entry.solution.elements;
        for (std::size_t k = 0; k < kElementSlots; ++k) {
            out += ',';
            if (k >= elements.size()) {
                out += ",,";
                continue;
            }
            const Element& e = elements[k];
            out += matchElementName(e);
            if (e.kind == kKindLine) {
                out += " Zt=";
                appendShortest(out, e.ztx);
            }
            out += ',';
            appendShortest(out, e.value);
            out += ',';
            if (const ElementKind* kind = elementKindOfCode(e.kind)) out += kind->unit;
        }
        out += ',';
        if (std::isinf(entry.returnLossDb)) {
            out += "inf";
        } else {
            appendShortest(out, entry.returnLossDb);
        }
        out += ',';
        if (entry.swr2Run) {
            appendShortest(out, entry.swr2LowMhz);
            out += ',';
            appendShortest(out, entry.swr2HighMhz);
        } else {
            out += ',';
        }
        out += '\n';
    }
    return out;
}

Result<std::string> runMatch(const MatchCommandRequest& request, const std::string& configPath) {
    const auto design = std::make_unique<ProgramState>();
    ProgramState& s = *design;
    if (const Status loaded = loadBandDesign(s, request.designPath, request.loadPath, configPath); !loaded)
        return loaded;
    if (request.standardSeries) s.settings.standardSeries = *request.standardSeries;
    if (!(s.settings.workingFrequency > 0))
        return Status::failure(terminalSafe(request.designPath) +
                               ": its working frequency is not above 0 MHz");

    MatchRequest match = matchRequestOf(MatchDesign{s.design, s.settings, storedStartGamma(s.engine)});
    if (request.target) {
        match.target = *request.target;
        match.loadedQ = minimumLoadedQ(match);
    }
    if (request.loadedQ) match.loadedQ = *request.loadedQ;
    const MatchResult result = matchNetworks(match);
    if (result.refused != MatchReason::none)
        return Status::failure(terminalSafe(request.designPath) + ": " +
                               std::string(matchReasonText(result.refused)));
    const std::vector<MatchEntry> entries =
        matchEntries(MatchDesign{s.design, s.settings, storedStartGamma(s.engine)}, result);

    if (!request.outPrefix.empty()) {
        // Every file is checked before the first is written, so that a refusal writes none.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::size_t total = ladderWith(s.design, entries[i].solution.elements).size();
            if (total > static_cast<std::size_t>(kMaxElements))
                return Status::failure("--match-out: solution " + std::to_string(i + 1) + " would make " +
                                       std::to_string(total) + " elements, more than " +
                                       std::to_string(kMaxElements));
        }
        fixTableStart(s);
        const int count = s.design.elementCount;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto held = s.design.elementTable;
            const std::vector<Element>& added = entries[i].solution.elements;
            for (std::size_t k = 0; k < added.size(); ++k)
                s.design.elementTable[static_cast<std::size_t>(count) + 1 + k] = added[k];
            s.design.elementCount = count + static_cast<int>(added.size());
            const std::string path = request.outPrefix + std::to_string(i + 1) + ".vdx";
            const Status written = writeFileAtomically(path, networkFileText(s));
            s.design.elementTable = held;
            s.design.elementCount = count;
            if (!written)
                return Status::failure(
                    terminalSafe(path) + ": cannot write: " +
                    (written.errorNumber() ? std::strerror(written.errorNumber()) : written.message()));
        }
    }
    return matchCsvText(entries);
}

}  // namespace vdx
