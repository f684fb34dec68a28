// Save, load and save again: the design file comes back byte for byte, through Ctrl-S and Ctrl-R as
// the user types them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>

#include "design/network_file.h"
#include "rf/element_kinds.h"
#include "support/headless_run.h"
#include "support/temp_dir.h"

namespace vdx {
namespace {

using test::fileContent;
using test::HeadlessRun;

void run(const std::string& keys) {
    HeadlessRun program(keys);
    program.run();
}

TEST(RoundTrip, TypedDesignsSaveLoadSaveToTheSameBytes) {
    struct Case {
        const char* what;
        std::string keys;  // leave 1.vdx and 2.vdx
    };
    const std::string kSaveLoadSave = "{Ctrl-S}1{Enter}{Ctrl-R}1{Enter}{Ctrl-S}2{Enter}";
    const Case cases[] = {
        // The computed range (line 6) was set to the whole network by the load.
        {"start, no element", "II25{Enter}X-30{Enter}" + kSaveLoadSave},
        {"start, two elements", "II25{Enter}X-30{Enter}{F8}L.05{Enter}S{F8}C20{Enter}P" + kSaveLoadSave},
        // The start's pixels (line 21) were worked out again from the rounded coefficient.
        {"start off the grid", "II13.79{Enter}X20{Enter}" + kSaveLoadSave},
        // A design without a start got the chart's centre as its start pixels (lines 20, 21).
        {"no start", kSaveLoadSave},
        {"no start, shown again by undo", "{Ctrl-S}1{Enter}II25{Enter}X-30{Enter}{Ctrl-Z}{Ctrl-S}2{Enter}"},
        // A start of L or C follows f0: it was computed again at the f0 read back.
        {"series inductance start", "II25{Enter}L.0123456789{Enter}{F8}C20{Enter}S" + kSaveLoadSave},
        {"parallel capacitance start", "IA.02{Enter}C3.3{Enter}" + kSaveLoadSave},
        {"start at the cursor", "{Right}{Right}{Up}{F9}{F8}C20{Enter}S" + kSaveLoadSave},
        // The table's R and X were worked out again at the f0 read back (187.7), not the one they were
        // saved at (three steps down from 188, 17 digits).
        {"table start at a stepped f0", "{F5}188{Enter}{F7}---IF1{Enter}" + kSaveLoadSave},
        // The computed range set by a later pass (autotune) was not in the step: redoing it lost it.
        {"computed range, undone and redone",
         "{burst}{Del}9{Enter}#{F5}{Esc}{Enter}{/burst}{Ctrl-S}1{Enter}{Ctrl-Z}{Ctrl-Y}{Ctrl-S}2{Enter}"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        dir.write("vdx.cfg", test::kEnglishConfig);
        dir.write("1.inp", "3\r\n50,40,-10\r\n100,60,5\r\n200,80,20\r\n");
        run(test::kToMainLoop + c.keys);
        const std::string first = fileContent("1.vdx");
        ASSERT_FALSE(first.empty()) << c.what;
        EXPECT_EQ(fileContent("2.vdx"), first) << c.what;
    }
}

// A design as the program could have saved it, drawn at random: every element kind with its
// connections, starts of every kind, calculator terms, numbers of every size.
class RandomDesign {
  public:
    explicit RandomDesign(unsigned seed) : random_(seed) {}

    NetworkRecord next() {
        NetworkRecord r;
        r.workingFrequency = number(-2, 4);
        r.referenceImpedance = number(0, 3);
        const int count = within(0, kMaxElements);
        r.elementCount = count;
        r.computeFrom = count == 0 ? within(0, 1) : within(1, count);
        r.computeTo = count;
        r.elementSelected = count > 0 ? within(0, 1) : 0;
        startOf(r);
        r.calculatorFirst = {signedNumber(), signedNumber()};
        r.calculatorSecond = {signedNumber(), signedNumber()};
        r.calculatorSecondPolar = within(0, 1);
        r.calculatorFirstPolar = within(0, 1);
        r.calculatorOperation = std::string(1, "+-*/EL"[within(0, 5)]);
        for (int row = 1; row <= count; ++row) {
            const auto i = static_cast<std::size_t>(row);
            const ElementKind& kind = kElementKinds[static_cast<std::size_t>(
                within(0, static_cast<int>(kElementKinds.size()) - 1))];
            const std::string_view connections = connectionKeys(kind.connections);
            const char connection =
                connections[static_cast<std::size_t>(within(0, static_cast<int>(connections.size()) - 1))];
            r.main[i] = {kind.code, signedNumber(), static_cast<double>(connection), 0, 0, 0};
            r.secondary[i] = {number(0, 3), number(-1, 0), number(-3, 0)};
        }
        return r;
    }

  private:
    void startOf(NetworkRecord& r) {
        const int mode = within(-1, 5);  // -1: no start, as a new design has
        if (mode < 0) return;
        static constexpr const char* kLetters[] = {"", "X", "C", "L", "C", "L"};
        const bool admittance = mode >= 4 || (mode == 1 && within(0, 1) == 1);
        r.startImpedanceMode = mode;
        r.menuLetter = mode == 0 ? "C" : admittance ? "A" : "I";
        r.unitLetter = mode == 1 && admittance ? "B" : kLetters[mode];
        r.secondValue = r.shownSecond = signedNumber();
        r.firstValue = r.shownFirst = number(-3, 3);
        r.polarMagnitude = unit(random_);
        r.polarAngleDeg = 360 * unit(random_) - 180;
        r.startRe = 2 * unit(random_) - 1;
        r.startIm = (2 * unit(random_) - 1) * 0.7;
        r.startSet = 1;
        // A cursor start sits on a whole pixel; an entered one anywhere.
        const bool whole = within(0, 1) == 1;
        r.startX = whole ? within(1, 470) : 1 + 469 * unit(random_);
        r.startY = whole ? within(1, 348) : 1 + 347 * unit(random_);
    }
    int within(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // A positive number between 10^lowExp and 10^highExp, all its digits used.
    double number(int lowExp, int highExp) {
        return std::pow(10.0, lowExp + (highExp - lowExp) * unit(random_));
    }
    double signedNumber() { return (within(0, 1) ? -1 : 1) * number(-6, 6); }

    std::mt19937 random_;
    std::uniform_real_distribution<double> unit{0.0, 1.0};
};

TEST(RoundTrip, RandomDesignsLoadAndSaveToTheFileTheyCameFrom) {
    RandomDesign designs(20240611);
    for (int n = 0; n < 40; ++n) {
        test::TempDir dir;
        dir.write("vdx.cfg", test::kEnglishConfig);
        const std::string file = networkFileText(designs.next());
        dir.write("1.vdx", file);
        run(test::kToMainLoop + "{Ctrl-R}1{Enter}{Ctrl-S}2{Enter}{Ctrl-R}2{Enter}{Ctrl-S}3{Enter}");
        EXPECT_EQ(fileContent("2.vdx"), file) << "design " << n << ":\n" << file;
        EXPECT_EQ(fileContent("3.vdx"), fileContent("2.vdx")) << "design " << n;
    }
}

}  // namespace
}  // namespace vdx
