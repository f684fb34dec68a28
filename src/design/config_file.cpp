#include "design/config_file.h"

#include <algorithm>

#include "platform/file_io.h"
#include "text/text_items.h"

namespace vdx {

void applyConfiguration(ProgramState& s, const std::string& content) {
    const ProgramState defaults;
    s.settings.lightSpeed = defaults.settings.lightSpeed;
    s.settings.configuredPointsPerArc = defaults.settings.configuredPointsPerArc;
    s.settings.filePrefix = defaults.settings.filePrefix;
    s.settings.language = 0;
    s.settings.repeatRateAtStart = defaults.settings.repeatRateAtStart;
    s.settings.repeatRateAtExit = defaults.settings.repeatRateAtExit;
    s.settings.layerColours = defaults.settings.layerColours;

    TextItemReader items(content);
    if (auto v = items.number()) s.settings.lightSpeed = *v;
    if (auto v = items.number()) s.settings.configuredPointsPerArc = *v;
    if (auto v = items.text()) s.settings.filePrefix = *v;
    if (auto v = items.text()) s.settings.language = v->size() == 1 ? (*v)[0] : '\0';
    if (auto v = items.integer()) s.settings.repeatRateAtStart = *v;
    if (auto v = items.integer()) s.settings.repeatRateAtExit = *v;
    for (int& colour : s.settings.layerColours)
        if (auto v = items.integer()) colour = *v & 63;

    if (s.settings.configuredPointsPerArc < 1) s.settings.configuredPointsPerArc = 1;
    if (s.settings.configuredPointsPerArc > 100) s.settings.configuredPointsPerArc = 100;
    // A NaN can only come from a damaged file; treat it as no value.
    if (!(s.settings.configuredPointsPerArc == s.settings.configuredPointsPerArc))
        s.settings.configuredPointsPerArc = 20;
    if (s.settings.lightSpeed == 0 || !(s.settings.lightSpeed == s.settings.lightSpeed))
        s.settings.lightSpeed = 299.792;
    s.settings.repeatRateAtStart = std::clamp(s.settings.repeatRateAtStart, 0, 32);
    s.settings.repeatRateAtExit = std::clamp(s.settings.repeatRateAtExit, 0, 32);
}

void readConfiguration(ProgramState& s, const std::string& path) {
    // Ten short items: anything past the first few kilobytes is never read.
    // A configuration that cannot be read is no configuration: the defaults stand.
    const Result<std::string> text = readTextFile(path, 1 << 16);
    applyConfiguration(s, text ? *text : std::string());
}

}  // namespace vdx
