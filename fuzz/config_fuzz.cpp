// The configuration reader on any bytes: the settings it leaves are always inside their limits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "design/config_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    vdx::Settings settings;
    vdx::applyConfiguration(settings, content);
    FUZZ_CHECK(settings.configuredPointsPerArc >= 1 && settings.configuredPointsPerArc <= 100);
    FUZZ_CHECK(settings.lightSpeed == settings.lightSpeed && settings.lightSpeed != 0);
    FUZZ_CHECK(settings.repeatRateAtStart >= 0 && settings.repeatRateAtStart <= 32);
    FUZZ_CHECK(settings.repeatRateAtExit >= 0 && settings.repeatRateAtExit <= 32);
    return 0;
}
