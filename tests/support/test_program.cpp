#include "support/test_program.h"

#include "platform/key_script.h"
#include "support/design.h"
#include "support/headless_run.h"
#include "support/key_steps.h"

namespace vdx::test {

BareProgram::BareProgram(const std::string& keys, Language language)
    : platform(screen, keySteps(keys)), program(state, platform, screen) {
    platform.setObserver([this](HeadlessPlatform::Moment moment) {
        if (moment == HeadlessPlatform::Moment::wait)
            shownDuringWaits.push_back(cells(22, 60, 80) + "|" + cells(23, 60, 80));
    });
    Design().in(language).applyTo(state);
}

bool BareProgram::run(void (*routine)(Program&)) {
    try {
        routine(program);
        return true;
    } catch (const ProgramExit&) {
        return false;
    }
}

std::string BareProgram::cells(int row, int columnFrom, int columnTo) const {
    return HeadlessRunView::cells(screen, row, columnFrom, columnTo);
}

}  // namespace vdx::test
