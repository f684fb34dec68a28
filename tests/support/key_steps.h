#pragma once
// The steps of a key script a test types, for the headless platform.
#include <string_view>
#include <vector>

#include "platform/key_script.h"

namespace vdx::test {

// The steps of keys; a script that does not parse fails the running test and gives no steps.
std::vector<ScriptStep> keySteps(std::string_view keys);

}  // namespace vdx::test
