// The one ladder walk: every path that computes a design's nodes (the chart's engine at one and at
// many points per arc, the band response, the export and MonteCarlo's side-by-side ladders) gives the
// same bits on singular designs, and those bits are the physical limits worked out here.
#include "rf/ladder.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/band_export.h"
#include "app/startup.h"
#include "design/band_response.h"
#include "design/network_file.h"
#include "design/start_values.h"
#include "support/design.h"
#include "support/headless_run.h"
#include "support/program_pi.h"
#include "support/test_elements.h"
#include "view/engine.h"

namespace vdx {
namespace {

using test::kProgramPi;
using test::makeElement;
using Complex = std::complex<double>;

constexpr double kZ0 = 50;
constexpr double kF0 = 100;                 // MHz
constexpr double kLight = 299.792;          // m MHz
constexpr Complex kStartGamma{0.25, -0.5};  // short decimals: the design file holds them exactly
constexpr Complex kJ{0, 1};
constexpr double kOmega = 2 * kProgramPi * kF0 * 1e6;
constexpr double kQuarterWave = kLight / kF0 / 4;  // m, at a speed factor of 1
constexpr double S = kConnectionSeries, P = kConnectionParallel;

Complex gammaOf(Complex z) {
    return (z - kZ0) / (z + kZ0);
}
Complex startZ() {
    return kZ0 * (1.0 + kStartGamma) / (1.0 - kStartGamma);
}

struct SingularCase {
    const char* name;
    std::vector<Element> elements;
    Complex expected;  // the output Γ by the formulas here
    double tolerance;  // 0: exactly
};

// A line a quarter wave long lies 2.3e-8 rad from its pole, since the program's pi is not quite pi:
// its limits hold to about 1e-7.
constexpr double kQuarterWaveTolerance = 1e-6;

std::vector<SingularCase> singularCases() {
    const Element seriesC0 = makeElement(kKindCapacitor, S, 0);
    const Element quarterWave = test::line(kLineCascade, kQuarterWave, 75, 1, 0);
    return {
        {"series C 0 opens the ladder", {seriesC0}, {1, 0}, 0},
        {"parallel L 0 shorts it", {makeElement(kKindInductor, P, 0)}, {-1, 0}, 0},
        {"parallel Z 0 + j0 shorts it", {makeElement(kKindImpedance, P, 0, 0)}, {-1, 0}, 0},
        {"a quarter-wave line is Zt^2 / ZL",
         {quarterWave},
         gammaOf(75.0 * 75.0 / startZ()),
         kQuarterWaveTolerance},
        {"a quarter-wave line turns the open into a short",
         {seriesC0, quarterWave},
         {-1, 0},
         kQuarterWaveTolerance},
        // The loss overflows the exponential: the line is its own impedance.
        {"an overflowing loss", {test::line(kLineCascade, 1, 75, 0.66, 1e6)}, gammaOf(75), 1e-14},
        {"a series Z after the open leaves it open",
         {seriesC0, makeElement(kKindImpedance, S, 10, 20)},
         {1, 0},
         0},
        {"a parallel C after the short leaves it shorted",
         {makeElement(kKindInductor, P, 0), makeElement(kKindCapacitor, P, 20)},
         {-1, 0},
         0},
        // The parallel C is all there is after the open.
        {"a parallel C after the open is that C alone",
         {seriesC0, makeElement(kKindCapacitor, P, 20)},
         gammaOf(1.0 / (kJ * kOmega * 20e-12)),
         1e-12},
    };
}

std::uint64_t bitsOf(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

void expectSameBits(Gamma actual, Gamma expected, const std::string& what) {
    EXPECT_EQ(bitsOf(actual.re), bitsOf(expected.re)) << what << ": " << actual.re << " vs " << expected.re;
    EXPECT_EQ(bitsOf(actual.im), bitsOf(expected.im)) << what << ": " << actual.im << " vs " << expected.im;
}

// The number pair of the export's one data line: 17 digits read back as the same doubles.
Gamma exportedGamma(const std::string& s1p) {
    std::istringstream lines(s1p);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '!' || line[0] == '#') continue;
        std::istringstream items(line);
        std::string f, re, im;
        items >> f >> re >> im;
        return {std::strtod(re.c_str(), nullptr), std::strtod(im.c_str(), nullptr)};
    }
    ADD_FAILURE() << "no data line in\n" << s1p;
    return {};
}

// The engine's nodes after a whole computation at the given points per arc, on the design as read.
std::array<Gamma, kMaxElements + 1> engineNodes(const std::string& designText, double pointsPerArc) {
    test::HeadlessRun chart("");
    applyNetworkFile(readNetworkFile(designText), chart.state);
    chart.state.settings.pointsPerArc = pointsPerArc;
    chart.runWith([](Program& p) {
        setChartViewport(p);
        makeDotImages(p);
        computeNetwork(p, {1, p.state.design.elementCount});
    });
    std::array<Gamma, kMaxElements + 1> nodes;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i] = {chart.state.engine.gammaTable[i][0], chart.state.engine.gammaTable[i][1]};
    const int count = chart.state.design.elementCount;
    expectSameBits(chart.state.engine.outputGamma, nodes[static_cast<std::size_t>(count)], "output Γ");
    return nodes;
}

TEST(Ladder, SingularDesignsAgreeToTheBitOnEveryPath) {
    test::TempDir dir;
    dir.write("vdx.cfg", test::kEnglishConfig);
    for (const SingularCase& c : singularCases()) {
        SCOPED_TRACE(c.name);
        ProgramState written;
        test::Design design = test::Design().withZ0(kZ0).at(kF0).startAt(kStartGamma);
        for (const Element& e : c.elements) design.add(e);
        design.applyTo(written);
        const std::string designText = networkFileText(written);
        dir.write("singular.vdx", designText);
        ProgramState s;
        applyNetworkFile(readNetworkFile(designText), s);
        const int count = s.design.elementCount;
        ASSERT_EQ(count, static_cast<int>(c.elements.size()));
        const auto last = static_cast<std::size_t>(count);

        // The engine at one point per arc is the reference the other paths meet.
        const std::array<Gamma, kMaxElements + 1> engine = engineNodes(designText, 1);
        const Gamma output = engine[last];
        EXPECT_NEAR(output.re, c.expected.real(), c.tolerance);
        EXPECT_NEAR(output.im, c.expected.imag(), c.tolerance);

        // Along arcs of many points, every node is still the full-value one.
        const std::array<Gamma, kMaxElements + 1> engineArcs = engineNodes(designText, 20);
        for (std::size_t i = 1; i <= last; ++i)
            expectSameBits(engineArcs[i], engine[i], "node " + std::to_string(i) + " at 20 points per arc");

        Gamma band;
        const double f0 = kF0;
        bandResponse(s.design, s.settings, storedStartGamma(s.engine), std::span<const double>(&f0, 1),
                     std::span<Gamma>(&band, 1));
        expectSameBits(band, output, "band response");

        const Result<ExportRequest> request =
            parseExportArguments(std::vector<std::string>{"--export", "out.s1p", "--design", "singular.vdx",
                                                          "--from", "100", "--to", "100", "--points", "1"});
        ASSERT_TRUE(request) << request.message();
        const Status exported = exportBand(*request, "vdx.cfg");
        ASSERT_TRUE(exported) << exported.message();
        expectSameBits(exportedGamma(test::fileContent(dir.path() / "out.s1p")), output, "export");

        // Five variants: a group of four side by side and one alone.
        std::vector<std::array<Element, kElementRows>> variants(5, s.design.elementTable);
        std::vector<LadderOutputs> ladders(variants.size());
        computeLadders(s.settings, storedStartGamma(s.engine), variants, count, ladders);
        for (std::size_t v = 0; v < ladders.size(); ++v)
            for (std::size_t i = 1; i <= last; ++i)
                expectSameBits(ladders[v].node[i], engine[i],
                               "MonteCarlo ladder " + std::to_string(v) + " node " + std::to_string(i));
    }
}

// A walk over part of a ladder takes the nodes before it as they are and leaves those after it
// alone; side by side, each ladder gets the bits it gets alone.
TEST(Ladder, RangesAndSideBySideWalksGiveTheWholeWalksBits) {
    const std::vector<Element> ladder = {
        makeElement(kKindInductor, S, 0.05), makeElement(kKindCapacitor, S, 0),  // the open
        makeElement(kKindImpedance, S, 10, 20), test::line(kLineCascade + 3, 0.2, 50, 0.8, 0.1),
        makeElement(kKindTransformer, kConnectionBlank, 1.3)};
    const ElementContext context{kZ0, kF0, kLight};
    const Gamma start{0.25, -0.5};
    std::array<Gamma, 6> whole;
    ladderNodes(ladder, start, context, whole);

    const Gamma untouched{7, 7};
    std::array<Gamma, 6> part;
    part.fill(untouched);
    part[2] = whole[2];
    ladderNodes(ladder, context, part, {3, 4});
    for (std::size_t i = 0; i < part.size(); ++i) {
        const Gamma expected = i == 3 || i == 4 ? whole[i] : i == 2 ? whole[2] : untouched;
        expectSameBits(part[i], expected, "part node " + std::to_string(i));
    }

    // Six ladders, each the one before it with the first element's value doubled.
    std::vector<std::vector<Element>> ladders(6, ladder);
    for (std::size_t v = 1; v < ladders.size(); ++v) ladders[v][0].value = 2 * ladders[v - 1][0].value;
    std::vector<std::array<Gamma, 6>> nodes(ladders.size());
    std::vector<std::span<const Element>> ladderSpans;
    std::vector<std::span<Gamma>> nodeSpans;
    for (std::size_t v = 0; v < ladders.size(); ++v) {
        ladderSpans.emplace_back(ladders[v]);
        nodes[v][0] = start;
        nodeSpans.emplace_back(nodes[v]);
    }
    ladderNodesSideBySide(ladderSpans, context, nodeSpans, {1, 5});
    for (std::size_t v = 0; v < ladders.size(); ++v) {
        std::array<Gamma, 6> alone;
        ladderNodes(ladders[v], start, context, alone);
        for (std::size_t i = 0; i < alone.size(); ++i)
            expectSameBits(nodes[v][i], alone[i],
                           "ladder " + std::to_string(v) + " node " + std::to_string(i));
    }
    // The open stays open, whatever the series elements after it.
    expectSameBits(whole[2], {1, 0}, "the open");
    expectSameBits(whole[3], {1, 0}, "series Z after the open");
}

}  // namespace
}  // namespace vdx
