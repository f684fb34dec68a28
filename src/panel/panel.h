#pragma once
// The text panel right of the chart: the numeric input field, prompt rows, saved regions and the
// yes/no confirmation.
#include <cstddef>
#include <string>
#include <string_view>

#include "program/program.h"

namespace vdx {

struct InputResult {
    double value = 0;  // numeric value of text; 0 means nothing entered
    std::string text;  // the typed characters exactly
};

// Seconds per colour of the input field's blinking block, and per phase of the confirmation mark.
inline constexpr double kInputBlinkSeconds = 0.3;
inline constexpr double kConfirmPhaseSeconds = 0.25;
inline constexpr int kConfirmCycles = 100;

// Cells of a panel value after its 5-character label at column 60: columns 65 to the panel's right edge.
// A value is printed over all of them (number_format's formatInField), so nothing of a longer earlier
// value stays behind.
inline constexpr std::size_t kPanelValueWidth = 16;

InputResult inputField(Program& p, int row, int column);
// The same field, taking also the characters of alsoAccepted (the value fields' SI prefixes).
InputResult inputField(Program& p, int row, int column, std::string_view alsoAccepted);
void clearPromptRows(Program& p);
void blankStatusCell(Program& p);
void savePanelBlock(Program& p);
// Panel rows 22-23 as pixels, for a command that must keep them across a "W" (which saves the block
// of the state for its own prompts); the chart viewport is in force afterwards.
Image capturePanelBlock(Program& p);
void putPanelBlock(Program& p, const Image& block);
void restorePanelBlock(Program& p);
// Puts panel rows 22-23 back while they hold start values (panelSaved); used when the element editor and
// the hardcopy end. Ends with a dispatch point.
void restoreStartPanel(Program& p);
// Called with the whole-screen viewport active.
void saveChartArea(Program& p);
void restoreChartArea(Program& p);
// A beep and a notice in colour 12 at column 60 of a panel row, held for some seconds.
void showErrorNotice(Program& p, int row, std::string_view text, double seconds);
// The first key pressed, or "" when none came in time.
std::string askConfirmation(Program& p);

}  // namespace vdx
