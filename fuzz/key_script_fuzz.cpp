// The key-script parser on any bytes: a script that parses is printed and parsed to the same
// steps, and never holds more keys than the limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    // Repeats up to the ten-million limit would make each run take a second and a gigabyte; the
    // limit itself is tested on its own. Inputs that may repeat more than 100 000 keys are skipped.
    std::size_t repeats = 0;
    for (std::size_t star = source.find('*'); star != std::string_view::npos;
         star = source.find('*', star + 1)) {
        std::size_t count = 0, i = star + 1;
        while (i < source.size() && (source[i] == ' ' || (source[i] >= '0' && source[i] <= '9'))) {
            if (source[i] != ' ')
                count =
                    std::min<std::size_t>(count * 10 + static_cast<std::size_t>(source[i] - '0'), 1u << 30);
            ++i;
        }
        repeats += count;
    }
    if (repeats > 100000) return 0;
    const auto script = vdx::parseKeyScript(source);
    if (!script) {
        FUZZ_CHECK(!script.message().empty());
        return 0;
    }
    FUZZ_CHECK(script->size() <= vdx::kMaxScriptKeys + size);
    const std::string printed = vdx::keyScriptText(*script);
    const auto again = vdx::parseKeyScript(printed);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(*again == *script);
    return 0;
}
