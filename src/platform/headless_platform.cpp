#include "platform/headless_platform.h"

#include <cstdio>

#include "platform/file_io.h"
#include "platform/png_writer.h"
#include "platform/screen_text.h"

namespace vdx {
namespace {

std::string formatTime(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
    return buffer;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(Raster& screen, std::vector<ScriptStep> script, HeadlessOutputs outputs)
    : screen_(screen), script_(std::move(script)), outputs_(std::move(outputs)) {}

void HeadlessPlatform::log(const std::string& what) {
    events_.push_back(formatTime(clock_) + " " + what);
}

void HeadlessPlatform::report(const Status& written) {
    if (written) return;
    outputFailed_ = true;
    std::fprintf(stderr, "veldranox: %s\n", written.message().c_str());
}

void HeadlessPlatform::runDirective(const ScriptStep& step) {
    if (step.kind == ScriptStep::Kind::shot) report(writeScreenPng(screen_, step.path, files()));
    if (step.kind == ScriptStep::Kind::text)
        report(writeFileAtomically(step.path, screenText(screen_), files()));
}

void HeadlessPlatform::idle(double deadlineSeconds) {
    // Returns when new input arrived; a function key left pending is the caller's to service.
    if (!keys_.empty()) return;
    const bool hasDeadline = deadlineSeconds >= 0.0;
    if (hasDeadline && deadlineSeconds <= clock_) return;
    for (;;) {
        if (waiting_) {
            if (hasDeadline && deadlineSeconds < waitEnd_) {
                clock_ = deadlineSeconds;
                return;
            }
            clock_ = waitEnd_;
            waiting_ = false;
            if (hasDeadline && deadlineSeconds <= clock_) return;
        }
        if (next_ >= script_.size()) {
            writeFinalOutputs();
            throw ProgramExit{outputFailed_ ? 1 : 0};
        }
        const ScriptStep& step = script_[next_++];
        switch (step.kind) {
            case ScriptStep::Kind::key:
                keys_.press(step.key);
                return;
            case ScriptStep::Kind::wait:
                waiting_ = true;
                waitEnd_ = clock_ + step.seconds;
                break;
            case ScriptStep::Kind::shot:
            case ScriptStep::Kind::text:
                runDirective(step);
                break;
            case ScriptStep::Kind::burstBegin:
                // Everything up to the end of the burst is typed ahead at once.
                while (next_ < script_.size() && script_[next_].kind != ScriptStep::Kind::burstEnd) {
                    const ScriptStep& inner = script_[next_++];
                    if (inner.kind == ScriptStep::Kind::key)
                        keys_.press(inner.key);
                    else if (inner.kind == ScriptStep::Kind::wait)
                        clock_ += inner.seconds;
                    else
                        runDirective(inner);
                }
                if (next_ < script_.size()) ++next_;
                return;
            case ScriptStep::Kind::burstEnd:
                break;
        }
    }
}

void HeadlessPlatform::pumpEvents() {
    if (observer_) observer_(Moment::pump);
}

void HeadlessPlatform::sleepFor(double seconds) {
    if (observer_) observer_(Moment::wait);
    if (!(seconds > 0.0)) return;
    log("wait " + formatTime(seconds));
    clock_ += seconds;
}

void HeadlessPlatform::beep() {
    if (observer_) observer_(Moment::beep);
    log("beep");
}

void HeadlessPlatform::setKeyRepeat(int code) {
    log("key-repeat " + std::to_string(code));
}

void HeadlessPlatform::writeFinalOutputs() {
    if (outputsWritten_) return;
    outputsWritten_ = true;
    if (!outputs_.screenshotPath.empty()) report(writeScreenPng(screen_, outputs_.screenshotPath, files()));
    if (!outputs_.screenTextPath.empty())
        report(writeFileAtomically(outputs_.screenTextPath, screenText(screen_), files()));
    if (!outputs_.eventsPath.empty()) {
        std::string content;
        for (const auto& line : events_) content += line + "\n";
        report(writeFileAtomically(outputs_.eventsPath, content, files()));
    }
}

}  // namespace vdx
