#pragma once
// The steps of a key script a benchmark types; a script that does not parse stops the run, since
// timing a run that types nothing would measure the wrong thing.
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/key_script.h"

inline std::vector<vdx::ScriptStep> benchKeySteps(std::string_view keys) {
    vdx::Result<std::vector<vdx::ScriptStep>> steps = vdx::parseKeyScript(keys);
    if (!steps) {
        std::fprintf(stderr, "bad benchmark script: %s\n", steps.message().c_str());
        std::abort();
    }
    return std::move(*steps);
}
