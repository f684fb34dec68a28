// F1..F10 as events: captured at keystroke time, serviced one at a time at dispatch points.
#include "program/function_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "rf/element.h"
#include "support/headless_run.h"

namespace vdx {
namespace {

using test::HeadlessRun;
using test::kToMainLoop;
using test::TempDir;

std::vector<std::string> serviced;

// What the handler saw: its key and panel row 22 (the confirmation prompt's title row).
template <int N>
void recordingHandler(Program& p) {
    serviced.push_back("F" + std::to_string(N) + ":" + test::HeadlessRunView::cells(p.screen, 22, 60, 79));
    serviceEvents(p);
}

class FunctionKeyEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        serviced.clear();
        dir.write("vdx.cfg", test::kEnglishConfig);
    }
    void install(HeadlessRun& run) {
        run.program.functionKeys.handlers[1] = recordingHandler<1>;
        run.program.functionKeys.handlers[2] = recordingHandler<2>;
        run.program.functionKeys.handlers[3] = recordingHandler<3>;
        run.program.functionKeys.handlers[8] = recordingHandler<8>;
    }
    TempDir dir;
};

const std::string kBlankTitle(20, ' ');

TEST_F(FunctionKeyEvents, TwoPressesDuringAPromptAreServicedOnceAfterIt) {
    HeadlessRun run(kToMainLoop + "q{F1}{F1}n");
    install(run);
    run.run();
    EXPECT_EQ(serviced, (std::vector<std::string>{"F1:" + kBlankTitle}));
}

TEST_F(FunctionKeyEvents, LowerKeysFirstOnePerDispatchPoint) {
    HeadlessRun run(kToMainLoop + "{burst}{F3}{F1}{F2}{/burst}");
    install(run);
    run.run();
    EXPECT_EQ(serviced,
              (std::vector<std::string>{"F1:" + kBlankTitle, "F2:" + kBlankTitle, "F3:" + kBlankTitle}));
}

int pressesDuringOwnHandler = 0;
void pressesItselfAgain(Program& p) {
    serviced.push_back("begin");
    if (pressesDuringOwnHandler++ == 0) p.platform.keys().press(functionKey(1));
    serviceEvents(p);  // its own key is disabled here
    serviced.push_back("end");
}

TEST_F(FunctionKeyEvents, APressDuringItsOwnHandlerIsServicedAfterIt) {
    pressesDuringOwnHandler = 0;
    HeadlessRun run(kToMainLoop + "{F1}");
    run.program.functionKeys.handlers[1] = pressesItselfAgain;
    run.run();
    EXPECT_EQ(serviced, (std::vector<std::string>{"begin", "end", "begin", "end"}));
}

std::string rowTwoSeenByF8;
void remembersRowTwo(Program& p) {
    rowTwoSeenByF8 = test::HeadlessRunView::cells(p.screen, 2, 60, 67);
    serviced.push_back("F8 Z0=" + std::to_string(static_cast<int>(p.state.settings.referenceImpedance)));
    serviceEvents(p);
}

TEST_F(FunctionKeyEvents, AfterARestartF8DuringTheZ0PromptRunsBeforeTheF0Prompt) {
    rowTwoSeenByF8 = "unset";
    HeadlessRun run(kToMainLoop + "ry{F8}75{Enter}{text f0.txt}200{Enter}");
    run.program.functionKeys.handlers[8] = remembersRowTwo;
    run.run();
    EXPECT_EQ(serviced, (std::vector<std::string>{"F8 Z0=75"}));
    EXPECT_EQ(rowTwoSeenByF8, std::string(8, ' '));  // the f0 prompt was not shown yet
    EXPECT_EQ(run.state.settings.workingFrequency, 200);
}

TEST_F(FunctionKeyEvents, AtTheFirstStartTheKeysAreOrdinaryAndIgnoredByThePrompts) {
    HeadlessRun run(" {F8}5{F8}0{Enter}{F1}100{Enter}");
    install(run);
    run.run();
    EXPECT_TRUE(serviced.empty());
    EXPECT_EQ(run.state.settings.referenceImpedance, 50);
    EXPECT_EQ(run.state.settings.workingFrequency, 100);
}

TEST_F(FunctionKeyEvents, KeysInNoTableOnlyLetTheLoopGoOn) {
    HeadlessRun before(kToMainLoop);
    before.run();
    HeadlessRun run(kToMainLoop + "e1{Esc}{Home}{F11}{Del}");
    run.run();
    EXPECT_FALSE(run.ended);
    EXPECT_TRUE(test::sameScreen(before.screen, run.screen));
}

// Keys typed ahead while a command runs: a function key goes before the characters typed after it and
// after those typed before it, whatever the loop was doing when they arrived.
TEST_F(FunctionKeyEvents, TypedAheadKeysAreTakenInTypedOrder) {
    struct Element {
        double kind, value, connection;
    };
    struct Case {
        const char* name;
        const char* keys;  // after a start impedance of 25 - j30 ohm
        std::vector<Element> elements;
    };
    const std::string start = kToMainLoop + "II25{Enter}X-30{Enter}";
    const Case cases[] = {
        // The second F8 arrives while the first one's editor still runs (its echo of the connection).
        {"F8 during the editor",
         "{F8}L0.05{Enter}{burst}S{F8}C20{Enter}P{/burst}",
         {{kKindInductor, 0.05, kConnectionSeries}, {kKindCapacitor, 20, kConnectionParallel}}},
        // F8 typed after a tuning key: "A" raises element 1 by 1 % first, then the editor adds C.
        {"F8 after a tuning key",
         "{F8}L0.05{Enter}S{burst}A{F8}C20{Enter}P{/burst}",
         {{kKindInductor, 0.05 * 1.01, kConnectionSeries}, {kKindCapacitor, 20, kConnectionParallel}}},
    };
    HeadlessRun startOnly(start);
    startOnly.run();
    for (const Case& c : cases) {
        HeadlessRun run(start + c.keys);
        run.run();
        const auto& s = run.state;
        ASSERT_EQ(s.design.elementCount, static_cast<int>(c.elements.size())) << c.name;
        for (std::size_t i = 0; i < c.elements.size(); ++i) {
            const auto& e = s.design.elementTable[i + 1];
            EXPECT_EQ(e.kind, c.elements[i].kind) << c.name << " element " << i + 1;
            EXPECT_DOUBLE_EQ(e.value, c.elements[i].value) << c.name << " element " << i + 1;
            EXPECT_EQ(e.connection, c.elements[i].connection) << c.name << " element " << i + 1;
        }
        EXPECT_EQ(s.settings.reflectionMode, 0) << c.name << ": a letter meant for a prompt reached the loop";
        EXPECT_EQ(test::beeps(run.platform), test::beeps(startOnly.platform))
            << c.name << ": a prompt refused a key";
    }
}

}  // namespace
}  // namespace vdx
