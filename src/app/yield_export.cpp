#include "app/yield_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/band_export.h"
#include "design/kept_tolerances.h"
#include "design/start_values.h"
#include "platform/escape.h"

namespace vdx {
namespace {

// The --tol kinds, by ToleranceSlot: Z, C, L, line length, line impedance, transformer ratio.
constexpr std::array<std::string_view, kToleranceSlotCount> kToleranceNames = {"Z",  "C",  "L",
                                                                               "TL", "TZ", "N"};

std::string exact(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

Status parseTolerance(const std::string& text, YieldCommandRequest& request) {
    const std::size_t equals = text.find('=');
    const std::string kind = text.substr(0, equals);
    const auto name = std::find(kToleranceNames.begin(), kToleranceNames.end(), kind);
    if (equals == std::string::npos || name == kToleranceNames.end())
        return Status::failure("--tol " + terminalSafe(text) +
                               ": must be KIND=PCT with KIND Z, C, L, TL, TZ or N");
    const auto slot = static_cast<std::size_t>(name - kToleranceNames.begin());
    const std::optional<double> percent = numberArgument(text.substr(equals + 1));
    // Only C may lie outside 0..100 %, as F10 takes it.
    const bool rangeChecked = kToleranceQuestions[slot].rangeChecked;
    if (!percent || (rangeChecked && (*percent < 0 || *percent > 100)))
        return Status::failure("--tol " + terminalSafe(text) + ": the percentage must be a number" +
                               (rangeChecked ? " from 0 to 100" : ""));
    if (request.tolerances[slot]) return Status::failure("--tol " + kind + " given twice");
    request.tolerances[slot] = percent;
    return Status::success();
}

std::optional<std::uint64_t> seedArgument(const std::string& text) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(first, last, seed, hex ? 16 : 10);
    if (first == last || error != std::errc() || end != last) return std::nullopt;
    return seed;
}

}  // namespace

Result<YieldCommandRequest> parseYieldArguments(std::span<const std::string> args) {
    YieldCommandRequest request;
    bool designSeen = false, csvSeen = false, trialsSeen = false, seedSeen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--yield") continue;
        const bool known = option == "--design" || option == "--csv" || option == "--trials" ||
                           option == "--seed" || option == "--f1" || option == "--f2" || option == "--swr" ||
                           option == "--tol";
        if (!known) return Status::failure(terminalSafe(option) + " does not go with --yield");
        if (i + 1 >= args.size()) return Status::failure(option + " needs a value");
        const std::string& value = args[++i];
        const auto once = [&](bool& seen) {
            const bool first = !seen;
            seen = true;
            return first ? Status::success() : Status::failure(option + " given twice");
        };
        if (option == "--design") {
            if (Status s = once(designSeen); !s) return s;
            request.designPath = value;
        } else if (option == "--csv") {
            if (Status s = once(csvSeen); !s) return s;
            if (value.empty()) return Status::failure("--csv needs a file");
            request.csvPath = value;
        } else if (option == "--trials") {
            if (Status s = once(trialsSeen); !s) return s;
            const std::optional<double> n = numberArgument(value);
            if (!n || *n != std::floor(*n) || *n < 1 || *n > static_cast<double>(kMaxYieldTrials))
                return Status::failure("--trials " + terminalSafe(value) +
                                       ": must be a whole number from 1 to " +
                                       std::to_string(kMaxYieldTrials));
            request.trials = static_cast<long long>(*n);
        } else if (option == "--seed") {
            if (Status s = once(seedSeen); !s) return s;
            const std::optional<std::uint64_t> seed = seedArgument(value);
            if (!seed)
                return Status::failure("--seed " + terminalSafe(value) +
                                       ": must be a whole number from 0 to 2^64 - 1 (0x for hexadecimal)");
            request.seed = *seed;
        } else if (option == "--tol") {
            if (Status s = parseTolerance(value, request); !s) return s;
        } else {
            std::optional<double>& target = option == "--f1"   ? request.f1Mhz
                                            : option == "--f2" ? request.f2Mhz
                                                               : request.swrMax;
            if (target) return Status::failure(option + " given twice");
            target = numberArgument(value);
            if (!target) return Status::failure(option + " " + terminalSafe(value) + ": not a number");
        }
    }
    if (!designSeen) return Status::failure("--yield needs --design FILE.vdx");
    return request;
}

std::string yieldSummaryRow(const YieldSummary& s) {
    return exact(s.yield) + "," + exact(s.low95) + "," + exact(s.high95) + "," + std::to_string(s.trials) +
           "," + std::to_string(s.passed) + "," + exact(s.worstSwr) + "," + exact(s.lossMeanDb) + "," +
           exact(s.lossStdDb);
}

Result<std::string> runYield(const YieldCommandRequest& request, const std::string& configPath,
                             FileSystem& files) {
    auto state = std::make_unique<ProgramState>();
    if (const Status loaded = loadBandDesign(*state, request.designPath, "", configPath, files); !loaded)
        return loaded;
    const Design& design = state->design;
    const std::optional<BandRequirement> saved = bandRequirementOf(design.extensions);
    BandRequirement requirement = saved.value_or(BandRequirement{});
    if (request.f1Mhz) requirement.f1Mhz = *request.f1Mhz;
    if (request.f2Mhz) requirement.f2Mhz = *request.f2Mhz;
    if (request.swrMax) requirement.swrMax = *request.swrMax;
    if (!saved && (!request.f1Mhz || !request.f2Mhz))
        return Status::failure(terminalSafe(request.designPath) +
                               " has no band requirement: give --f1 and --f2");
    if (!usableBandRequirement(requirement))
        return Status::failure("the band requirement needs 0 < f1 < f2 and an SWR limit above 1");

    YieldRequest run{requirement, {}, request.trials, request.seed};
    const TolerancePercents kept = keptTolerances(design.extensions).value_or(TolerancePercents{});
    for (std::size_t slot = 0; slot < kToleranceSlotCount; ++slot)
        run.tolerances[slot] = request.tolerances[slot].value_or(kept[slot]);

    std::string rows;
    YieldTrialSink sink;
    if (!request.csvPath.empty()) {
        const int count = std::clamp(design.elementCount, 0, kMaxElements);
        rows = "trial";
        for (int i = 1; i <= count; ++i) rows += ",value" + std::to_string(i) + ",ztx" + std::to_string(i);
        rows += ",worst_swr\n";
        sink = [&rows](const YieldTrial& t) {
            rows += std::to_string(t.trial);
            for (std::size_t i = 0; i < t.values.size(); ++i)
                rows += "," + exact(t.values[i]) + "," + exact(t.seconds[i]);
            rows += "," + exact(t.worstSwr) + "\n";
        };
    }
    const YieldSummary summary =
        bandYield(design, state->settings, storedStartGamma(state->engine), run, sink);
    if (!request.csvPath.empty())
        if (const Status written = writeFileAtomically(request.csvPath, rows, files); !written)
            return Status::failure(terminalSafe(request.csvPath) + ": " + written.message());
    return std::string(kYieldHeader) + "\n" + yieldSummaryRow(summary) + "\n";
}

}  // namespace vdx
