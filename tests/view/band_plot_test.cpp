// The band view's arithmetic on its own: its column frequencies, return loss and the SWR < 2 test from
// |Γ|, the best column and the run around it, plot rows, the joining runs and the panel texts.
#include "view/band_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "design/band_response.h"

namespace vdx {
namespace {

// Non-finite components come up where a magnitude has no usable value. The cases below pin what
// happens then: a return loss of 0 dB, no SWR match, and a gap in a run of columns.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(BandPlot, ColumnsSpanTheBandInEqualSteps) {
    struct Case {
        double f1, f2;
        int column;
        // The divisor is 399 because 400 columns have 399 steps between them, so column 0 falls on
        // f1 and column 399 on f2. For 1.5 to 2.5, column 133 is a third of the way along, at
        // 1.8333.
        double expected;  // f1 + i (f2 - f1) / 399
    };
    const Case cases[] = {{50, 150, 0, 50},
                          {50, 150, 399, 150},
                          {50, 150, 1, 50 + 100.0 / 399},
                          {50, 150, 200, 50 + 20000.0 / 399},
                          {1.5, 2.5, 133, 1.5 + 133.0 / 399},
                          {1000, 3000, 100, 1000 + 200000.0 / 399}};
    for (const Case& c : cases) {
        const std::vector<double> freqs = bandFrequencies(c.f1, c.f2, kBandColumns);
        // This has to stop the test when it fails, since the next line indexes up to column 399.
        ASSERT_EQ(freqs.size(), 400u);
        // The tolerance is relative, so 50 and 3000 are held to the same number of digits. It
        // needs a positive expected value, which the cases supply.
        EXPECT_NEAR(freqs[static_cast<std::size_t>(c.column)], c.expected, 1e-12 * c.expected)
            << c.f1 << " " << c.f2 << " " << c.column;
    }
}

TEST(BandPlot, ReturnLossIsMinusTwentyLogOfTheMagnitude) {
    struct Case {
        Gamma g;
        // Positive below |Γ| = 1 and negative above it: (1.2, -1.6) has magnitude 2 and gives
        // -6.02 dB. The limits replace 120 dB at 1e-6, -120 dB at 1e6 and the infinite value at
        // zero. A component that is NaN or infinite gives 0 dB, not a limit.
        double db;
    };
    // |Γ| = 0.1 is 20 dB, 1/3 is 9.5424 dB, 0.5 is 6.0206 dB; beyond +-99.99 the value is held there.
    const Case cases[] = {{{0.1, 0}, 20},
                          {{0, -0.1}, 20},
                          {{0.06, 0.08}, 20},
                          {{-1.0 / 3, 0}, 9.542425094393249},
                          {{0.3, 0.4}, 6.020599913279624},
                          {{1, 0}, 0},
                          {{0, 1}, 0},
                          {{1.2, -1.6}, -6.020599913279624},
                          {{1e-3, 0}, 60},
                          {{1e-6, 0}, 99.99},
                          {{0, 0}, 99.99},
                          {{1e6, 0}, -99.99},
                          {{kInf, 0}, 0},
                          {{kNaN, 0.2}, 0},
                          {{0.1, kNaN}, 0}};
    for (const Case& c : cases) EXPECT_NEAR(returnLossDb(c.g), c.db, 1e-9) << c.g.re << " " << c.g.im;
}

TEST(BandPlot, SwrBelowTwoMeansMagnitudeBelowAThird) {
    // SWR is (1 + |Γ|) / (1 - |Γ|), which reaches 2 at |Γ| = 1/3. The comparison is strict: the
    // double nearest 1/3 is not below, while the next double towards zero is.
    const double third = 1.0 / 3.0;
    struct Case {
        Gamma g;
        bool below;
    };
    // The pairs with two components make sure the magnitude is tested and not one part alone: 0.2
    // and 0.2666 are both below a third, and so are 0.2 and 0.2667, yet only the first pair
    // passes.
    const Case cases[] = {{{0, 0}, true},
                          {{std::nextafter(third, 0.0), 0}, true},
                          {{0, -std::nextafter(third, 0.0)}, true},
                          {{third, 0}, false},
                          {{0.2, 0.2666}, true},   // |Γ| = 0.33328
                          {{0.2, 0.2667}, false},  // |Γ| = 0.33336
                          {{0.9, 0}, false},
                          {{kNaN, 0}, false},
                          {{-kInf, 0}, false}};
    for (const Case& c : cases) EXPECT_EQ(swrBelow2(c.g), c.below) << c.g.re << " " << c.g.im;
}

// Columns from magnitudes, all on the real axis.
std::vector<Gamma> columnsOf(const std::vector<double>& magnitudes) {
    // The index of a magnitude in the list becomes its column number, which is what the expected
    // best column and run ends refer to. NaN and infinity pass through unchanged.
    std::vector<Gamma> out;
    for (const double m : magnitudes) out.push_back({m, 0});
    return out;
}

TEST(BandPlot, BestColumnAndTheSwrRunAroundIt) {
    struct Case {
        const char* name;
        std::vector<double> magnitudes;
        int best;
        bool matched;
        // Both ends are inclusive, so a run of a single column has first equal to last.
        int first, last;
    };
    // The run grows from the best column to both sides until a column is not below a third. In
    // "only the best run counts", column 6 has the smallest magnitude and 0.9 on either side, so
    // the run is 6 to 6 although columns 0 to 1 and 3 to 4 also qualify. In the NaN case the
    // infinity at column 2 keeps column 1 out of the run 3 to 4.
    const Case cases[] = {
        {"run inside", {0.9, 0.5, 0.3, 0.1, 0.2, 0.34, 0.8}, 3, true, 2, 4},
        {"run to both ends", {0.3, 0.2, 0.05, 0.2, 0.3}, 2, true, 0, 4},
        {"best at the first column", {0.01, 0.2, 0.5, 0.1}, 0, true, 0, 1},
        {"best at the last column", {0.5, 0.2, 0.3, 0.02}, 3, true, 1, 3},
        {"only the best run counts", {0.1, 0.2, 0.9, 0.05, 0.3, 0.9, 0.0001, 0.9}, 6, true, 6, 6},
        {"no column below a third", {0.9, 0.5, 0.34, 0.6}, 2, false, 0, 0},
        {"the first of equal best columns", {0.5, 0.2, 0.9, 0.2, 0.1, 0.5, 0.1}, 4, true, 3, 4},
        {"a column that is not finite is no match", {kNaN, 0.2, kInf, 0.1, 0.2}, 3, true, 3, 4},
        {"nothing finite", {kNaN, kInf}, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        const BandSummary s = summariseBand(columnsOf(c.magnitudes));
        EXPECT_EQ(s.bestColumn, c.best) << c.name;
        EXPECT_EQ(s.matched, c.matched) << c.name;
        // Without a match the run ends are not checked, so the zeros in those cases carry no
        // meaning. The best column is still checked: it is 2 for the magnitude 0.34, and 0 when no
        // column is finite.
        if (c.matched) {
            EXPECT_EQ(s.runFirst, c.first) << c.name;
            EXPECT_EQ(s.runLast, c.last) << c.name;
        }
    }
}

TEST(BandPlot, RowsRunFromZeroDecibelsAtTheTopToFortyAtTheBottom) {
    struct Case {
        double db;
        int row;
    };
    // y = 30 + round(dB / 40 * 279) within 0 .. 40 dB.
    const Case cases[] = {{0, 30},      {10, 100},    {20, 170},    {30, 239}, {40, 309},
                          {9.542, 97},  {60.48, 309}, {99.99, 309}, {-3, 30},  {0.07, 30},
                          {0.0717, 31}, {39.93, 309}, {39.9, 308},  {kNaN, 30}};
    // The close pairs sit on either side of a rounding step: 0.07 dB gives 0.488 and stays on row
    // 30, 0.0717 dB gives 0.5001 and moves to row 31. 20 dB gives exactly 139.5, which rounds up
    // to row 170. Values outside 0 to 40 dB are held at the edge rows, and NaN goes to the top
    // row.
    for (const Case& c : cases) EXPECT_EQ(bandPlotRow(c.db), c.row) << c.db;
}

TEST(BandPlot, ColumnRunsReachTheRowNextToThePreviousPoint) {
    struct Case {
        int previous, row, top, bottom;
    };
    // The run takes in the new row but leaves out the previous one, so neighbouring columns join
    // without a gap and without sharing a row. Going down from 100 to 140 covers 101 to 140; going
    // up from 140 to 100 covers 100 to 139. An unchanged row still yields one pixel, and top never
    // exceeds bottom.
    const Case cases[] = {{100, 100, 100, 100}, {100, 101, 101, 101}, {101, 100, 100, 100},
                          {100, 102, 101, 102}, {100, 140, 101, 140}, {140, 100, 100, 139},
                          {30, 309, 31, 309},   {309, 30, 30, 308}};
    for (const Case& c : cases) {
        const ColumnRun run = curveColumnRun(c.previous, c.row);
        EXPECT_EQ(run.top, c.top) << c.previous << " " << c.row;
        EXPECT_EQ(run.bottom, c.bottom) << c.previous << " " << c.row;
    }
}

TEST(BandPlot, PanelTexts) {
    EXPECT_EQ(bandPeakText(60.48415), "RLmax=+60.48 dB");
    // The sign stands next to the first digit, as the template prints it everywhere.
    EXPECT_EQ(bandPeakText(6.3128), "RLmax= +6.31 dB");
    // Signed number and padding together take six characters, so the text keeps its length
    // whatever the sign or digit count. 99.99, where the return loss is held, still fits.
    EXPECT_EQ(bandPeakText(-2.006), "RLmax= -2.01 dB");
    EXPECT_EQ(bandPeakText(99.99), "RLmax=+99.99 dB");

    struct Case {
        bool matched;
        double from, to;
        const char* text;
    };
    // Both ends share one number of decimals: 999.9994 prints as 999.999 beside 100, but as
    // 1000.00 when the other end reaches 1000. The widest of these texts take exactly 21
    // characters. Without a match the two frequencies are ignored.
    const Case cases[] = {
        {true, 62.531328, 125.18797, "SWR<2:62.531-125.188"},
        {true, 0.5, 7.25, "SWR<2:0.500-7.250"},
        {true, 100, 999.9994, "SWR<2:100.000-999.999"},
        // From 1000 MHz on the three decimals would not fit the 21 columns of the panel.
        {true, 999.9994, 1000.0004, "SWR<2:1000.00-1000.00"},
        {true, 1234.5678, 2345.6789, "SWR<2:1234.57-2345.68"},
        {false, 62.5, 125.2, "SWR<2: none"},
    };
    for (const Case& c : cases) {
        // The two flags for cut ends are left out here, and the expected texts carry no limit
        // marks.
        const std::string text = bandRangeText(BandRun{c.matched, c.from, c.to});
        EXPECT_EQ(text, c.text);
        EXPECT_LE(text.size(), 21u) << c.text;
    }
}

TEST(BandPlot, AnEndCutByTheBandIsMarkedAsTheLimit) {
    struct Case {
        // The fourth value marks the lower end as cut and puts "<" before it; the fifth marks the
        // upper end and puts ">" before it.
        BandRun run;
        const char* text;
    };
    // Decimals are dropped until the text fits 21 characters. For 1000.0625 cut to 2345.6789,
    // three decimals need 24 characters and two need 22, so one is used, giving 20. With 999.5
    // cut, the short lower end leaves room for three decimals at exactly 21.
    const Case cases[] = {
        {{true, 130, 150.0648, true, false}, "SWR<2:<130-150.065"},
        {{true, 140.5402, 160, false, true}, "SWR<2:140.540->160"},
        {{true, 72.5, 217.5, true, true}, "SWR<2:<72.5->217.5"},
        {{true, 90.25, 110.125, true, true}, "SWR<2:<90.25->110.125"},
        // Too long with three decimals: two, as for uncut ends; a cut end keeps no trailing zeros.
        {{true, 1000, 1234.5678, true, false}, "SWR<2:<1000-1234.568"},
        {{true, 999.5, 1234.5678, true, false}, "SWR<2:<999.5-1234.568"},
        {{true, 1000.0625, 1234.5678, false, false}, "SWR<2:1000.06-1234.57"},
        {{true, 1000.0625, 2345.6789, true, false}, "SWR<2:<1000.1-2345.7"},
        {{true, 1234.5678, 2345.6789, true, true}, "SWR<2:<1234.6->2345.7"},
        {{false, 130, 160, true, true}, "SWR<2: none"},
    };
    for (const Case& c : cases) {
        const std::string text = bandRangeText(c.run);
        EXPECT_EQ(text, c.text);
        EXPECT_LE(text.size(), 21u) << c.text;
    }
}

// The labels as the view writes them: one row of text from column 2, each at its text column.
std::string labelRow(const std::vector<AxisLabel>& labels) {
    // Index 0 stands for text column 1, hence the subtraction below. A text column under 1 would
    // turn into a huge position and make replace throw.
    std::string row(58, ' ');
    for (const AxisLabel& label : labels)
        row.replace(static_cast<std::size_t>(label.textColumn - 1), label.text.size(), label.text);
    // Starting at index 1 drops text column 1, and the position of the last character that is not
    // blank is then also the length wanted. With no labels the search returns npos and the result
    // is a blank row.
    return row.substr(1, row.find_last_not_of(' '));
}

TEST(BandPlot, FrequencyLabelsAreRoundNumbers) {
    struct Case {
        double f1, f2;
        std::vector<double> values;
    };
    // A band end gets a label only if it is a multiple of the step: 72.5 to 217.5 in steps of 20
    // starts at 80 and stops at 200.
    const Case cases[] = {
        {130, 160, {130, 135, 140, 145, 150, 155, 160}},
        {50, 150, {50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150}},
        {90, 110, {90, 92, 94, 96, 98, 100, 102, 104, 106, 108, 110}},
        {140, 151, {140, 142, 144, 146, 148, 150}},
        {70, 75.5, {70, 71, 72, 73, 74, 75}},
        {72.5, 217.5, {80, 100, 120, 140, 160, 180, 200}},
        {0.5, 1.5, {0.5, 0.6, 0.7, 0.8, 0.9, 1, 1.1, 1.2, 1.3, 1.4, 1.5}},
        {1000, 3000, {1000, 1500, 2000, 2500, 3000}},
        {144.2, 144.4, {144.2, 144.25, 144.3, 144.35, 144.4}},
    };
    for (const Case& c : cases) {
        const std::vector<AxisLabel> labels = frequencyAxisLabels(c.f1, c.f2);
        ASSERT_EQ(labels.size(), c.values.size()) << c.f1 << " " << c.f2 << ": " << labelRow(labels);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const double v = c.values[i];
            // The value's own column, f1 at 0 and f2 at 399, and the text centred on it: chart-viewport
            // x = 40 + column is screen pixel x + 1, text column c covers pixels 8 (c - 1) .. 8 c - 1.
            const long column = std::lround((v - c.f1) / (c.f2 - c.f1) * 399);
            EXPECT_EQ(labels[i].plotColumn, column) << v;
            const double centrePx = 40 + column + 1;
            const double length = static_cast<double>(labels[i].text.size());
            // A character is 8 pixels wide, so half a text is 4 pixels per character. For 140 in
            // the band 130 to 160 the column is 133 and the centre 174; three characters start at
            // (174 - 12) / 8 = 20.25, rounded to 20, which is text column 21.
            EXPECT_EQ(labels[i].textColumn, std::lround((centrePx - 4 * length) / 8) + 1) << v;
            // Reading the text back shows that no digit of the value was lost to rounding, as
            // 144.25 would lose one with a single decimal.
            EXPECT_DOUBLE_EQ(std::stod(labels[i].text), v) << labels[i].text;
        }
    }
    // The step's decimals on every label, "0.5" as 0.5 and 144.2 as "144.20" among 0.05 steps.
    const auto texts = [](double f1, double f2) {
        std::vector<std::string> out;
        for (const AxisLabel& label : frequencyAxisLabels(f1, f2)) out.push_back(label.text);
        return out;
    };
    EXPECT_EQ(texts(144.2, 144.4),
              (std::vector<std::string>{"144.20", "144.25", "144.30", "144.35", "144.40"}));
    EXPECT_EQ(texts(0.5, 1.5).front(), "0.5");
    EXPECT_EQ(texts(1000, 3000).back(), "3000");
}

TEST(BandPlot, FrequencyLabelsHaveRoomAndAreAtLeastFour) {
    const double bands[][2] = {{1, 2},        {0.1, 30},  {3.5, 3.8},   {7, 7.2},
                               {14, 14.35},   {50, 54},   {87.5, 108},  {144, 146},
                               {99.9, 100.1}, {400, 470}, {1240, 1300}, {2300, 2450},
                               {5650, 5850},  {1, 1000},  {100, 10000}, {123.456, 789.012}};
    for (const auto& band : bands) {
        const double f1 = band[0], f2 = band[1];
        const std::vector<AxisLabel> labels = frequencyAxisLabels(f1, f2);
        const std::string row = labelRow(labels);
        EXPECT_GE(labels.size(), 4u) << f1 << " " << f2 << ": " << row;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const double v = std::stod(labels[i].text);
            // The small margin allows for the rounding of a label that lies on the band end
            // itself.
            EXPECT_GE(v, f1 - 1e-9) << row;
            EXPECT_LE(v, f2 + 1e-9) << row;
            EXPECT_GE(labels[i].textColumn, 2) << row;
            EXPECT_LE(labels[i].textColumn + static_cast<int>(labels[i].text.size()) - 1, 58) << row;
            if (i > 0) {
                // A label of three characters at column 10 fills 10 to 12, so the next may start
                // at 15 at the earliest.
                const AxisLabel& before = labels[i - 1];
                // Two free cells at least between labels.
                EXPECT_GT(labels[i].textColumn, before.textColumn + static_cast<int>(before.text.size()) + 1)
                    << row;
                // Equal steps of 1, 2 or 5 times a power of ten.
                const double step = v - std::stod(before.text);
                // The step is a difference of two parsed decimals and can fall just short of a
                // power of ten, as 14.1 - 14 does. Without the small addition floor would pick the
                // decade below, and the mantissa would come out near 10 instead of 1.
                const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
                const double mantissa = step / decade;
                EXPECT_TRUE(std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 ||
                            std::abs(mantissa - 5) < 1e-6)
                    << step << " in " << row;
            }
        }
    }
}

// Bands of huge frequencies have labels too long for the label columns: then none, never a label
// running on into the panel.
TEST(BandPlot, FrequencyLabelsNeverLeaveTheLabelColumns) {
    const double bands[][2] = {
        {6.3e67, 7.7e67}, {1e12, 1.1e12}, {9e15, 1.1e16}, {1e300, 1.7e300}, {0, 1e308}};
    for (const auto& band : bands)
        for (const AxisLabel& label : frequencyAxisLabels(band[0], band[1])) {
            // An empty label list passes, as the loop then has nothing to check; whatever labels
            // do come back must lie wholly between the two limits.
            EXPECT_GE(label.textColumn, kFirstLabelColumn) << band[0] << " " << label.text;
            EXPECT_LE(label.textColumn + static_cast<int>(label.text.size()) - 1, kLastLabelColumn)
                << band[0] << " " << label.text;
        }
}

}  // namespace
}  // namespace vdx
