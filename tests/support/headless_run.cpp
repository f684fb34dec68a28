#include "support/headless_run.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/startup.h"
#include "platform/key_script.h"
#include "platform/screen_text.h"
#include "support/design.h"

namespace vdx::test {
namespace {

std::vector<ScriptStep> parsed(const std::string& script) {
    Result<std::vector<ScriptStep>> steps = parseKeyScript(script);
    if (!steps) throw std::runtime_error("bad test script: " + steps.message());
    return std::move(*steps);
}

}  // namespace

HeadlessRun::HeadlessRun(const std::string& script)
    : platform(screen, parsed(script)), program(state, platform, screen) {}

HeadlessRun::HeadlessRun(const std::string& script, Language language) : HeadlessRun(script) {
    platform.setObserver([this](HeadlessPlatform::Moment moment) {
        if (moment == HeadlessPlatform::Moment::wait)
            shownDuringWaits.push_back(cells(22, 60, 80) + "|" + cells(23, 60, 80));
    });
    Design().in(language).applyTo(state);
}

bool HeadlessRun::run(void (*routine)(Program&)) {
    try {
        routine(program);
        return true;
    } catch (const ProgramExit&) {
        return false;
    }
}

HeadlessRun::~HeadlessRun() = default;

int HeadlessRun::run() {
    try {
        runProgram(program);
        ended = true;
        exitStatus = 0;
    } catch (const ProgramExit& exit) {
        exitStatus = exit.status;
    }
    return exitStatus;
}

void HeadlessRun::runWith(const std::function<void(Program&)>& body) {
    try {
        body(program);
        ended = true;
    } catch (const ProgramExit& exit) {
        exitStatus = exit.status;
    }
}

std::vector<std::string> HeadlessRun::lines() const {
    return screenTextLines(screen);
}

std::string HeadlessRun::line(int row) const {
    return lines().at(static_cast<std::size_t>(row - 1));
}

std::string HeadlessRun::cells(int row, int columnFrom, int columnTo) const {
    return HeadlessRunView::cells(screen, row, columnFrom, columnTo);
}

int countEvents(const HeadlessPlatform& platform, const std::string& suffix) {
    const auto& events = platform.events();
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const std::string& e) { return e.ends_with(suffix); }));
}

bool sameScreen(const Raster& a, const Raster& b) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

}  // namespace vdx::test

namespace vdx::test {
std::string HeadlessRunView::cells(const Raster& screen, int row, int columnFrom, int columnTo) {
    std::string out;
    for (int column = columnFrom; column <= columnTo; ++column) {
        const int code = cellCharacter(screen, row, column);
        out += code < 0 ? '?' : static_cast<char>(code);
    }
    return out;
}
}  // namespace vdx::test
