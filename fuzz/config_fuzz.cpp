// The configuration reader on any bytes: the settings it leaves are always inside their limits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "design/config_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    static vdx::ProgramState state;  // large: made once, every setting is reset by the reader
    vdx::applyConfiguration(state, content);
    FUZZ_CHECK(state.settings.configuredPointsPerArc >= 1 && state.settings.configuredPointsPerArc <= 100);
    FUZZ_CHECK(state.settings.lightSpeed == state.settings.lightSpeed && state.settings.lightSpeed != 0);
    FUZZ_CHECK(state.settings.repeatRateAtStart >= 0 && state.settings.repeatRateAtStart <= 32);
    FUZZ_CHECK(state.settings.repeatRateAtExit >= 0 && state.settings.repeatRateAtExit <= 32);
    return 0;
}
