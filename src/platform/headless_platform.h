#pragma once
// Runs the program without a window on a virtual clock. The key script is typed at a person's
// pace: the next key arrives only when the program waits idle for input; keys inside a burst are
// queued at once. Waits and blinking cost no real time.
#include <functional>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "platform/platform.h"
#include "platform/raster.h"

namespace vdx {

struct HeadlessOutputs {
    std::string screenshotPath;  // written when the program ends; empty: none
    std::string screenTextPath;
    std::string eventsPath;
};

class HeadlessPlatform : public Platform {
  public:
    HeadlessPlatform(Raster& screen, std::vector<ScriptStep> script, HeadlessOutputs outputs = {});

    void pumpEvents() override;
    void idle(double deadlineSeconds) override;
    double now() const override { return clock_; }
    void sleepFor(double seconds) override;
    void beep() override;
    void setKeyRepeat(int code) override;

    // Writes the final screenshot, screen text and events once; later calls do nothing.
    void writeFinalOutputs();
    // True once an output ({shot}, {text} or a final one) could not be written; each such file
    // is named on standard error when it fails. A run that ends by running out of script then
    // exits with status 1.
    bool outputFailed() const { return outputFailed_; }

    const std::vector<std::string>& events() const { return events_; }

    // Where a watcher sees the screen as the program holds it: at every event pump, at every
    // timed wait before the clock moves (the only time a held message can be seen) and at every
    // beep before it is logged.
    enum class Moment { pump, wait, beep };
    void setObserver(std::function<void(Moment)> observer) { observer_ = std::move(observer); }

  private:
    void log(const std::string& what);
    void runDirective(const ScriptStep& step);
    void report(const Status& written);

    Raster& screen_;
    std::vector<ScriptStep> script_;
    std::size_t next_ = 0;
    HeadlessOutputs outputs_;
    double clock_ = 0.0;
    bool waiting_ = false;
    double waitEnd_ = 0.0;
    bool outputsWritten_ = false;
    bool outputFailed_ = false;
    std::vector<std::string> events_;
    std::function<void(Moment)> observer_;
};

}  // namespace vdx
