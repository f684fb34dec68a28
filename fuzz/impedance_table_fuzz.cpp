// The impedance table reader on any bytes: at most the row limit, rows in ascending frequency, and
// a finite impedance at any frequency when the rows are finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "design/impedance_table.h"
#include "fuzz_check.h"
#include "rf/start_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    const std::vector<vdx::ImpedanceRow> rows = vdx::readImpedanceTable(content);
    FUZZ_CHECK(rows.size() <= static_cast<std::size_t>(vdx::kMaxImpedanceRows));
    bool finite = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) FUZZ_CHECK(!(rows[i].freqMhz < rows[i - 1].freqMhz));
        finite = finite && std::isfinite(rows[i].freqMhz) && std::isfinite(rows[i].rOhm) &&
                 std::isfinite(rows[i].xOhm);
    }
    if (rows.empty()) return 0;
    // At each row, between neighbours and beyond both ends.
    std::vector<double> frequencies = {rows.front().freqMhz - 1, rows.back().freqMhz + 1, 0.0};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        frequencies.push_back(rows[i].freqMhz);
        if (i > 0) frequencies.push_back(rows[i - 1].freqMhz / 2 + rows[i].freqMhz / 2);
    }
    for (const double f : frequencies) {
        const vdx::Impedance z = vdx::impedanceAtFrequency(rows, f);
        if (finite && std::isfinite(f)) FUZZ_CHECK(std::isfinite(z.r) && std::isfinite(z.x));
    }
    return 0;
}
