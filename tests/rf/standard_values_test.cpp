// Which parts take standard values and what snapping and stepping do to them.
#include "rf/standard_values.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>

namespace vdx {
namespace {

// The fields other than kind and value are filled as well, so a snap that disturbed ztx,
// speedFactor, attenuation or quality would show in the byte comparisons below.
Element part(double kind, double value) {
    Element e;
    e.kind = kind;
    e.value = value;
    e.connection = kConnectionSeries;
    e.ztx = 7;
    e.speedFactor = 0.66;
    e.attenuation = 0.1;
    e.quality = 40;
    return e;
}

TEST(StandardValuesOfParts, OnlyAPositiveLOrCUnderASeries) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double kind, value;
        // 0 and 7 are series under which even a 31.8 capacitor is refused. The other refused rows
        // use 12, so there the refusal must come from the kind or the value.
        int series;
        bool takes;
    } cases[] = {
        {kKindCapacitor, 31.8, 12, true},  {kKindInductor, 0.0875, 192, true},
        {kKindCapacitor, 31.8, 0, false},  {kKindCapacitor, 31.8, 7, false},
        {kKindImpedance, 31.8, 12, false}, {kKindLine, 0.3, 12, false},
        {kKindTransformer, 2, 12, false},  {kKindCapacitor, 0, 12, false},
        {kKindCapacitor, -33, 12, false},  {kKindInductor, nan, 12, false},
        {kKindInductor, inf, 12, false},   {0, 33, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.value << " E" << c.series);
        const Element e = part(c.kind, c.value);
        EXPECT_EQ(takesStandardValue(e, c.series), c.takes);
        const Element snapped = snapToStandard(e, c.series);
        if (!c.takes) {
            // Bit for bit the same part (a NaN included).
            EXPECT_EQ(std::memcmp(&snapped, &e, sizeof e), 0);
            EXPECT_FALSE(steppedStandardValue(e, c.series, 1));
            EXPECT_FALSE(steppedStandardValue(e, c.series, -1));
        }
    }
}

TEST(StandardValuesOfParts, SnapMovesTheValueAloneAndStepsGoToTheNeighbours) {
    const struct {
        double kind, value;
        int series;
        // Nearness goes by ratio: 30 lies midway between 27 and 33, yet 33/30 = 1.1 is less than
        // 30/27 = 1.11, so it snaps to 33, while 29.8 goes to 27. A step from a value already in
        // the series leaves it, so 33 goes up to 39 and down to 27.
        double nearest, up, down;
    } cases[] = {
        {kKindCapacitor, 31.8, 12, 33, 33, 27},         {kKindCapacitor, 30, 12, 33, 33, 27},
        {kKindCapacitor, 29.8, 12, 27, 33, 27},         {kKindCapacitor, 33, 12, 33, 39, 27},
        {kKindInductor, 0.0875, 12, 0.082, 0.1, 0.082}, {kKindCapacitor, 4700, 6, 4700, 6800, 3300},
        {kKindInductor, 1.0, 24, 1.0, 1.1, 0.91},       {kKindCapacitor, 9.75, 192, 9.76, 9.76, 9.65},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " E" << c.series);
        const Element e = part(c.kind, c.value);
        // Only the value of this copy is replaced, so the byte comparison fails if snapping
        // touches another field.
        Element expected = e;
        expected.value = c.nearest;
        const Element snapped = snapToStandard(e, c.series);
        EXPECT_EQ(snapped.value, c.nearest);
        EXPECT_EQ(std::memcmp(&snapped, &expected, sizeof e), 0);
        EXPECT_EQ(steppedStandardValue(e, c.series, 1), c.up);
        EXPECT_EQ(steppedStandardValue(e, c.series, -1), c.down);
        // Direction 0 names no neighbour and gives no value, even for a part that takes one.
        EXPECT_FALSE(steppedStandardValue(e, c.series, 0));
    }
}

TEST(StandardValuesOfParts, SnapAllCountsTheValuesItChanged) {
    std::array<Element, 4> ladder = {part(kKindCapacitor, 31.8), part(kKindInductor, 0.082),
                                     part(kKindImpedance, 31.8), part(kKindInductor, 0.05)};
    // Two values move, 31.8 to 33 and 0.05 to 0.047. The inductor is already at a standard 0.082
    // and the impedance takes no standard value, so neither is counted.
    EXPECT_EQ(snapAllToStandard(ladder, 12), 2);
    EXPECT_EQ(ladder[0].value, 33);
    EXPECT_EQ(ladder[1].value, 0.082);
    EXPECT_EQ(ladder[2].value, 31.8);
    EXPECT_EQ(ladder[3].value, 0.047);
    // A second pass finds nothing left to move, and series 0 changes nothing.
    EXPECT_EQ(snapAllToStandard(ladder, 12), 0);
    EXPECT_EQ(snapAllToStandard(ladder, 0), 0);
}

}  // namespace
}  // namespace vdx
