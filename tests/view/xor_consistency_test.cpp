// Everything the network draws is drawn by XOR and erased by the same toggles: after a long mixed
// session, removing the arcs, the end marker, the start marker and the sweep marks gives back the
// chart exactly as it was before the network existed.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/erase_network.h"
#include "support/headless_run.h"
#include "support/test_picture.h"
#include "view/arc_store.h"
#include "view/chart_mapping.h"
#include "view/engine.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

// Marks of earlier sweeps: a sweep starts its list afresh, so the test keeps the old ones (F10).
test::MarkList earlierMarks;
void keepMarks(Program& p) {
    for (int k = 0; k < p.state.marks.markedCount; ++k)
        earlierMarks.push_back(p.state.marks.markedPoints[static_cast<std::size_t>(k)]);
}

void eraseNetwork(Program& p) {
    test::eraseNetworkDrawing(p, earlierMarks);
}

using test::sameChart;

TEST(XorConsistency, ALongSessionLeavesNoStrayPixel) {
    test::TempDir dir;
    dir.write("vdx.cfg", test::kEnglishConfig);
    dir.write("vdx.pic", test::designPictureFile());
    test::HeadlessRun before(test::kToMainLoop + "{F2}{F4}");
    before.run();

    const std::string session =
        test::kToMainLoop + "{F2}{F4}" +
        "II25{Enter}X-30{Enter}"                          // start 25 - j30 ohm
        "{F8}L0.05{Enter}S{F8}C20{Enter}P"                // series L, parallel C
        "{F8}T0.3{Enter}50{Enter}0.66{Enter}0.1{Enter}4"  // lossy short stub in parallel
        "{F8}Z10{Enter}5{Enter}S{F8}M1.2{Enter}"          // series Z, transformer
        "{burst}AAAssdZ{/burst}DF{F7}G{F7}{F7}gvb"        // tuning, typed ahead and one by one
        "{Ctrl-P}7{Enter}AC{Ctrl-P}2.5{Enter}"            // points per arc changes
        "++-{F5}145{Enter}"                               // frequency steps
        "{F6}{F6}{F8}C33{Enter}S{F6}"                     // rewrite a selected element
        "!90{Enter}160{Enter}7{Enter}3{Enter}{F10}"       // a sweep with crosses
        "{Ctrl-P}13{Enter}X{F1}{F1}"
        "II70{Enter}C47{Enter}+"  // a frequency-dependent start
        "!150{Enter}130{Enter}-5{Enter}2{Enter}";
    earlierMarks.clear();
    test::HeadlessRun run(session);
    run.program.functionKeys.handlers[10] = keepMarks;
    run.run();
    EXPECT_GT(earlierMarks.size(), 0u);
    ASSERT_EQ(run.state.design.elementCount, 5);
    EXPECT_GT(run.state.marks.markedCount, 0);
    EXPECT_FALSE(sameChart(before.screen, run.screen));
    run.runWith(eraseNetwork);
    EXPECT_TRUE(sameChart(before.screen, run.screen));
}

}  // namespace
}  // namespace vdx
