// Waits in a scripted run while an input field or the confirmation prompt is open: whatever the
// virtual time at which the field opened, the run goes on and ends; it never spins on a deadline
// the clock has already reached.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "panel/panel.h"
#include "platform/headless_platform.h"
#include "platform/key_script.h"
#include "support/key_steps.h"

namespace vdx {
namespace {

struct Spinning : std::runtime_error {
    Spinning() : std::runtime_error("the program keeps going idle without the clock moving") {}
};

// Counts the program's idle calls and stops a run that makes far more of them than its virtual
// time can explain.
class BoundedPlatform : public HeadlessPlatform {
  public:
    BoundedPlatform(Raster& screen, const std::string& script, int maxIdleCalls)
        : HeadlessPlatform(screen, test::keySteps(script)), maxIdleCalls_(maxIdleCalls) {}
    void idle(double deadlineSeconds) override {
        if (++idleCalls_ > maxIdleCalls_) throw Spinning();
        HeadlessPlatform::idle(deadlineSeconds);
    }

  private:
    int maxIdleCalls_;
    int idleCalls_ = 0;
};

struct BoundedRun {
    BoundedRun(const std::string& script, int maxIdleCalls)
        : platform(screen, script, maxIdleCalls), program(state, platform, screen) {}
    Raster screen;
    ProgramState state;
    BoundedPlatform platform;
    Program program;
};

// At most one idle call per blink phase of the time waited, plus a few for each key.
int idleBound(double waitedSeconds) {
    return static_cast<int>(waitedSeconds / kInputBlinkSeconds) + 50;
}

const double kOpenedAt[] = {0, 0.1, 0.3, 1.9, 2, 2.1, 2.7, 6, 60.3, 1000.7};
const double kWaits[] = {0, 0.05, 0.3, 0.6, 0.9, 1, 2.5, 31};

TEST(FieldWaits, AFieldTakesItsKeysAfterAnyWaitAtAnyTime) {
    for (const double openedAt : kOpenedAt) {
        for (const double wait : kWaits) {
            const std::string w = "{wait " + std::to_string(wait) + "}";
            BoundedRun run(w + "4" + w + "2" + w + "{Enter}", idleBound(3 * wait));
            InputResult result;
            const std::string where = "opened at " + std::to_string(openedAt) + " s, waits " + w;
            try {
                run.platform.sleepFor(openedAt);
                result = inputField(run.program, 23, 62);
            } catch (const Spinning& spin) {
                ADD_FAILURE() << where << ": " << spin.what();
                continue;
            } catch (const ProgramExit&) {
                ADD_FAILURE() << where << ": the script ran out before Enter";
                continue;
            }
            EXPECT_EQ(result.text, "42") << where;
            EXPECT_NEAR(run.platform.now(), openedAt + 3 * wait, 1e-9) << where;
        }
    }
}

TEST(FieldWaits, TheBlockColourFollowsTheTimeSinceTheFieldOpened) {
    // Colour 12 for the first 0.3 s, then 14, 12, ... counted from the opening, wherever that is.
    for (const double openedAt : kOpenedAt) {
        for (const double wait : {0.1, 0.4, 0.7, 1.0, 1.3, 29.95}) {
            BoundedRun run("{wait " + std::to_string(wait) + "}", idleBound(wait));
            const std::string where =
                "opened at " + std::to_string(openedAt) + " s, wait " + std::to_string(wait);
            try {
                run.platform.sleepFor(openedAt);
                inputField(run.program, 23, 62);
                ADD_FAILURE() << where << ": the field ended without Enter";
            } catch (const Spinning& spin) {
                ADD_FAILURE() << where << ": " << spin.what();
                continue;
            } catch (const ProgramExit&) {
            }
            const int expected = static_cast<long>(std::floor(wait / 0.3)) % 2 == 0 ? 12 : 14;
            EXPECT_EQ(run.screen.at(61 * 8 + 3, 22 * 14 + 6), expected) << where;
        }
    }
}

TEST(FieldWaits, TheConfirmationPromptEndsAfterAnyWaitAtAnyTime) {
    for (const double openedAt : kOpenedAt) {
        for (const double wait : kWaits) {
            BoundedRun run("{wait " + std::to_string(wait) + "}y", idleBound(wait) * 2);
            const std::string where =
                "opened at " + std::to_string(openedAt) + " s, wait " + std::to_string(wait);
            std::string key;
            try {
                run.platform.sleepFor(openedAt);
                key = askConfirmation(run.program);
            } catch (const Spinning& spin) {
                ADD_FAILURE() << where << ": " << spin.what();
                continue;
            }
            EXPECT_EQ(key, "y") << where;
        }
    }
}

}  // namespace
}  // namespace vdx
