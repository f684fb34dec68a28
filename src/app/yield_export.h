#pragma once
// `veldranox --yield`: the MonteCarlo yield of a saved design against its band requirement, without a window.
// Prints a CSV header and one row; with --csv, writes one row per trial, enough for anyone to compute
// each trial again.
#include <optional>
#include <span>
#include <string>

#include "commands/band_yield.h"
#include "platform/file_io.h"
#include "platform/status.h"

namespace vdx {

struct YieldCommandRequest {
    std::string designPath;
    std::string csvPath;  // empty: no trial rows
    std::optional<double> f1Mhz, f2Mhz, swrMax;
    // Percent by ToleranceSlot; those not given come from the design (its last F10 run's,
    // montecarlo.tolerances) or are 0.
    std::array<std::optional<double>, kToleranceSlotCount> tolerances{};
    long long trials = 1000;
    std::uint64_t seed = MonteCarloState{}.randomState;  // F10's first run after a start
};

inline constexpr long long kMaxYieldTrials = 10000000;

// The request of the arguments (all after the program name, "--yield" among them), or the reason they
// are not sound, naming the option, in one line.
Result<YieldCommandRequest> parseYieldArguments(std::span<const std::string> args);

// The header and the summary row.
inline constexpr const char* kYieldHeader =
    "yield,low95,high95,trials,passed,worst_swr,rl_f0_mean_db,rl_f0_std_db";
std::string yieldSummaryRow(const YieldSummary& summary);

// Reads the configuration and the design, runs the trials and gives the header and row as text; writes
// the trial rows to the CSV file atomically when one is named. A failure is one line.
Result<std::string> runYield(const YieldCommandRequest& request, const std::string& configPath,
                             FileSystem& files = realFileSystem());

}  // namespace vdx
