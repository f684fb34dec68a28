// The network file reader on any bytes. A whole file that reads is written and read again to the
// same record (numbers to the 16 digits the writer keeps, the extension block exactly), and the
// written text is then a fixed point. Whatever reads is also put into the parts of a state a load
// writes, and what it keeps of an extension block is a block that can be written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "design/network_file.h"
#include "fuzz_check.h"

namespace {

// Both numbers as the writer shows them: a NaN reads 0 and an infinity as the largest double.
bool sameToSixteenDigits(double written, double read) {
    if (std::isnan(written)) written = 0;
    if (std::isinf(written)) return std::isfinite(read) && std::fabs(read) > 1e308;
    return read == written || std::fabs(read - written) <= 1e-15 * std::fabs(written) ||
           std::fabs(written) < 1e-290;  // subnormal digits are not all kept
}

// The numbers of two records, the element table included.
bool sameNumbers(const vdx::NetworkRecord& a, const vdx::NetworkRecord& b) {
    bool same = sameToSixteenDigits(a.workingFrequency, b.workingFrequency) &&
                sameToSixteenDigits(a.referenceImpedance, b.referenceImpedance) &&
                a.elementCount == b.elementCount && sameToSixteenDigits(a.startRe, b.startRe) &&
                sameToSixteenDigits(a.startIm, b.startIm) &&
                sameToSixteenDigits(a.shownFirst, b.shownFirst) &&
                sameToSixteenDigits(a.calculatorFirst[0], b.calculatorFirst[0]);
    for (std::size_t row = 0; row < a.main.size(); ++row) {
        for (std::size_t k = 0; k < a.main[row].size(); ++k)
            same = same && sameToSixteenDigits(a.main[row][k], b.main[row][k]);
        for (std::size_t k = 0; k < a.secondary[row].size(); ++k)
            same = same && sameToSixteenDigits(a.secondary[row][k], b.secondary[row][k]);
    }
    return same;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const vdx::NetworkFileRead read = vdx::readNetworkFile(content);
    FUZZ_CHECK(read.linesRead >= 0 && read.linesRead <= vdx::kNetworkFileLines);
    if (!read.signatureMatches) return 0;

    // The design's start table is large, so that part is made once: a load over whatever design was
    // there before must be as sound as one over a fresh one.
    static vdx::Design design;
    vdx::Settings settings;
    vdx::EngineCache engine;
    vdx::PanelState panel;
    vdx::CalculatorState calculator;
    vdx::applyNetworkFile(read, {settings, design, engine, panel, calculator});
    FUZZ_CHECK(design.elementCount >= 0 && design.elementCount <= vdx::kMaxElements);
    const vdx::Extensions& block = read.record.extensions;
    FUZZ_CHECK(design.extensions == block);
    FUZZ_CHECK(block.empty() || read.linesRead == vdx::kNetworkFileLines);
    FUZZ_CHECK(block.lines().size() <= vdx::kMaxExtensionLines);
    for (const vdx::ExtensionLine& line : block.lines())
        FUZZ_CHECK(vdx::isExtensionKey(line.key) && vdx::isExtensionValue(line.value) &&
                   block.find(line.key) == &line.value);

    if (read.linesRead != vdx::kNetworkFileLines) return 0;
    const std::string written = vdx::networkFileText(read.record);
    const vdx::NetworkFileRead again = vdx::readNetworkFile(written);
    FUZZ_CHECK(again.signatureMatches && again.linesRead == vdx::kNetworkFileLines);
    const vdx::NetworkRecord& a = read.record;
    const vdx::NetworkRecord& b = again.record;
    FUZZ_CHECK(a.unitLetter == b.unitLetter && a.menuLetter == b.menuLetter &&
               a.calculatorOperation == b.calculatorOperation);
    FUZZ_CHECK(sameNumbers(a, b));
    FUZZ_CHECK(a.extensions == b.extensions);
    FUZZ_CHECK(vdx::networkFileText(b) == written);
    return 0;
}
