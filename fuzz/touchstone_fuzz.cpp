// The Touchstone reader on any bytes: a refused file writes no row, a read one gives at most the
// rows offered, in strictly increasing frequency.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "design/touchstone.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static std::vector<vdx::ImpedanceRow> rows(static_cast<std::size_t>(vdx::kMaxTablePoints));
    const vdx::ImpedanceRow untouched{-1.0, -2.0, -3.0};
    rows[0] = untouched;
    const vdx::Result<std::size_t> read = vdx::readTouchstone(text, rows);
    if (!read.ok()) {
        FUZZ_CHECK(rows[0].freqMhz == untouched.freqMhz && rows[0].rOhm == untouched.rOhm);
        return 0;
    }
    FUZZ_CHECK(*read <= rows.size());
    for (std::size_t i = 1; i < *read; ++i) FUZZ_CHECK(rows[i].freqMhz > rows[i - 1].freqMhz);
    return 0;
}
