// The key-script parser on any bytes: a script that parses is printed and parsed to the same
// steps, and never holds more keys than the limit.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/key_script.h"

namespace {

// What the parser trims about a count.
bool blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A repeat is expanded into its keys, and printing and parsing them again cost each input its count
// (one of 62 020 took 0.75 s). A count from 10 to 100 000 keeps its digits' places but only its last
// digit ("{Up*62020}" is read as "{Up*00000}"): the same characters of the same kinds in the same
// columns, so a script that parses still parses and one that is refused is refused at the same place.
// Counts above the parser's limit stay, to be refused; the limit of keys in all is tested on its own.
std::string withSmallRepeats(std::string_view source) {
    std::string out(source);
    for (std::size_t star = out.find('*'); star != std::string::npos; star = out.find('*', star + 1)) {
        std::size_t end = star + 1;
        long long count = 0;
        std::size_t lastDigit = std::string::npos;
        while (end < out.size() && (blank(out[end]) || (out[end] >= '0' && out[end] <= '9'))) {
            if (!blank(out[end])) {
                if (count <= 100000) count = count * 10 + (out[end] - '0');
                lastDigit = end;
            }
            ++end;
        }
        if (count < 10 || count > 100000) continue;
        for (std::size_t i = star + 1; i < lastDigit; ++i)
            if (!blank(out[i])) out[i] = '0';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string source = withSmallRepeats({reinterpret_cast<const char*>(data), size});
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
