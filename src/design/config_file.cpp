#include "design/config_file.h"

#include <algorithm>

#include "platform/file_io.h"
#include "text/text_items.h"

namespace vdx {

void applyConfiguration(Settings& settings, const std::string& content) {
    const Settings defaults;
    settings.lightSpeed = defaults.lightSpeed;
    settings.configuredPointsPerArc = defaults.configuredPointsPerArc;
    settings.filePrefix = defaults.filePrefix;
    settings.language = 0;
    settings.repeatRateAtStart = defaults.repeatRateAtStart;
    settings.repeatRateAtExit = defaults.repeatRateAtExit;
    settings.layerColours = defaults.layerColours;

    TextItemReader items(content);
    if (auto v = items.number()) settings.lightSpeed = *v;
    if (auto v = items.number()) settings.configuredPointsPerArc = *v;
    if (auto v = items.text()) settings.filePrefix = *v;
    if (auto v = items.text()) settings.language = v->size() == 1 ? (*v)[0] : '\0';
    if (auto v = items.integer()) settings.repeatRateAtStart = *v;
    if (auto v = items.integer()) settings.repeatRateAtExit = *v;
    for (int& colour : settings.layerColours)
        if (auto v = items.integer()) colour = *v & 63;

    if (settings.configuredPointsPerArc < 1) settings.configuredPointsPerArc = 1;
    if (settings.configuredPointsPerArc > 100) settings.configuredPointsPerArc = 100;
    // A NaN can only come from a damaged file; treat it as no value.
    if (!(settings.configuredPointsPerArc == settings.configuredPointsPerArc))
        settings.configuredPointsPerArc = 20;
    if (settings.lightSpeed == 0 || !(settings.lightSpeed == settings.lightSpeed))
        settings.lightSpeed = 299.792;
    settings.repeatRateAtStart = std::clamp(settings.repeatRateAtStart, 0, 32);
    settings.repeatRateAtExit = std::clamp(settings.repeatRateAtExit, 0, 32);
}

void applyConfiguration(ProgramState& s, const std::string& content) {
    applyConfiguration(s.settings, content);
}

void readConfiguration(Settings& settings, const std::string& path) {
    // Ten short items: anything past the first few kilobytes is never read.
    // A configuration that cannot be read is no configuration: the defaults stand.
    const Result<std::string> text = readTextFile(path, 1 << 16);
    applyConfiguration(settings, text ? *text : std::string());
}

void readConfiguration(ProgramState& s, const std::string& path) {
    readConfiguration(s.settings, path);
}

}  // namespace vdx
