#include "support/key_steps.h"

#include <gtest/gtest.h>

namespace vdx::test {

std::vector<ScriptStep> keySteps(std::string_view keys) {
    Result<std::vector<ScriptStep>> steps = parseKeyScript(keys);
    if (!steps) {
        ADD_FAILURE() << "bad test script " << keys << ": " << steps.message();
        return {};
    }
    return std::move(*steps);
}

}  // namespace vdx::test
