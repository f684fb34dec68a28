#pragma once
// Key scripts for the headless runner: plain characters are typed as themselves, line ends are
// ignored, and braces hold named keys ({Enter}, {F8}, {Ctrl-P}, {Up*5}) or directives
// ({wait 2.5}, {shot a.png}, {text a.txt}, {burst} ... {/burst}).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace vdx {

struct ScriptStep {
    enum class Kind { key, wait, shot, text, burstBegin, burstEnd };
    Kind kind = Kind::key;
    std::string key;       // key text for Kind::key
    double seconds = 0.0;  // Kind::wait
    std::string path;      // Kind::shot, Kind::text
};

// The most a script may hold and type: a longer one is refused before it runs.
inline constexpr std::size_t kMaxScriptBytes = 10'000'000;
inline constexpr std::size_t kMaxScriptKeys = 10'000'000;

// The steps of a script, or a failure that names the problem and its position (its line() is set);
// more than kMaxScriptKeys keys in all (repeats counted) is an error.
Result<std::vector<ScriptStep>> parseKeyScript(std::string_view source);

// A script that parses to the same steps: keys by name where they have one, directives as written.
std::string keyScriptText(const std::vector<ScriptStep>& steps);

bool operator==(const ScriptStep& a, const ScriptStep& b);

}  // namespace vdx
