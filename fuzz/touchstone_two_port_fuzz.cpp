// The two-port Touchstone reader on any bytes: a read file gives points and noise points in strictly
// increasing frequency, finite S-parameters, and a refusal names a line inside the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "design/touchstone_two_port.h"
#include "fuzz_check.h"

namespace {
bool finite(std::complex<double> c) {
    return std::isfinite(c.real()) && std::isfinite(c.imag());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vdx::Result<vdx::BlockData> read = vdx::readTouchstoneTwoPort(text);
    if (!read.ok()) {
        FUZZ_CHECK(read.status().line() >= 0 && static_cast<std::size_t>(read.status().line()) <= size + 1);
        return 0;
    }
    FUZZ_CHECK(!read->points.empty() && read->points.size() <= vdx::kMaxBlockPoints);
    FUZZ_CHECK(read->referenceOhm > 0);
    for (std::size_t i = 0; i < read->points.size(); ++i) {
        const vdx::SParameters& s = read->points[i].s;
        FUZZ_CHECK(finite(s.s11) && finite(s.s21) && finite(s.s12) && finite(s.s22));
        if (i > 0) FUZZ_CHECK(read->points[i].freqMhz > read->points[i - 1].freqMhz);
    }
    for (std::size_t i = 1; i < read->noise.size(); ++i)
        FUZZ_CHECK(read->noise[i].freqMhz > read->noise[i - 1].freqMhz);
    return 0;
}
