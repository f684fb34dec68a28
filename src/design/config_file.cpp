#include "design/config_file.h"

#include <algorithm>

#include "platform/file_io.h"
#include "text/text_items.h"

namespace vdx {

void applyConfiguration(Settings& s, const std::string& content) {
    const Settings defaults;
    s.lightSpeed = defaults.lightSpeed;
    s.configuredPointsPerArc = defaults.configuredPointsPerArc;
    s.filePrefix = defaults.filePrefix;
    s.language = 0;
    s.repeatRateAtStart = defaults.repeatRateAtStart;
    s.repeatRateAtExit = defaults.repeatRateAtExit;
    s.layerColours = defaults.layerColours;

    TextItemReader items(content);
    if (auto v = items.number()) s.lightSpeed = *v;
    if (auto v = items.number()) s.configuredPointsPerArc = *v;
    if (auto v = items.text()) s.filePrefix = *v;
    if (auto v = items.text()) s.language = v->size() == 1 ? (*v)[0] : '\0';
    if (auto v = items.integer()) s.repeatRateAtStart = *v;
    if (auto v = items.integer()) s.repeatRateAtExit = *v;
    for (int& colour : s.layerColours)
        if (auto v = items.integer()) colour = *v & 63;

    if (s.configuredPointsPerArc < 1) s.configuredPointsPerArc = 1;
    if (s.configuredPointsPerArc > 100) s.configuredPointsPerArc = 100;
    // A NaN can only come from a damaged file; treat it as no value.
    if (!(s.configuredPointsPerArc == s.configuredPointsPerArc)) s.configuredPointsPerArc = 20;
    if (s.lightSpeed == 0 || !(s.lightSpeed == s.lightSpeed)) s.lightSpeed = 299.792;
    s.repeatRateAtStart = std::clamp(s.repeatRateAtStart, 0, 32);
    s.repeatRateAtExit = std::clamp(s.repeatRateAtExit, 0, 32);
}

void readConfiguration(Settings& s, const std::string& path, FileSystem& files) {
    // Ten short items: anything past the first few kilobytes is never read.
    // A configuration that cannot be read is no configuration: the defaults stand.
    const Result<std::string> text = readTextFile(path, 1 << 16, files);
    applyConfiguration(s, text ? *text : std::string());
}

}  // namespace vdx
