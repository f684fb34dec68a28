#pragma once
// The text panel right of the chart: the numeric input field, prompt rows, saved regions and the
// yes/no confirmation.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "program/program.h"
#include "text/number_entry.h"

namespace vdx {

struct InputResult {
    double value = 0;  // numeric value of text; 0 means nothing entered
    std::string text;  // the typed characters exactly
    // Esc ended the entry: text and value are empty, and the caller leaves everything as it was.
    // A caller that does not look reads it as an empty entry.
    bool cancelled = false;
};

// Seconds per colour of the input field's blinking block, and per phase of the confirmation mark.
inline constexpr double kInputBlinkSeconds = 0.3;
inline constexpr double kConfirmPhaseSeconds = 0.25;
inline constexpr int kConfirmCycles = 100;
// Seconds msgBadNumber stays on a field's row before the field asks again.
inline constexpr double kBadNumberSeconds = 1;

// Cells of a panel value after its 5-character label at column 60: columns 65 to the panel's right edge.
// A value is printed over all of them (number_format's formatInField), so nothing of a longer earlier
// value stays behind.
inline constexpr std::size_t kPanelValueWidth = 16;

InputResult inputField(Program& p, int row, int column);
// The field of a value: it takes the keys of `field` and reads the text by its rules (numberEntry).
// A text they refuse beeps and shows msgBadNumber on the field's row (from column 60 in the panel,
// from the field's column over the chart) for kBadNumberSeconds; the row is put back as it was and
// the field asks again, so nothing refused ever reaches the caller. Enter on an empty field gives
// the empty text and value 0, as the plain field does.
InputResult inputField(Program& p, int row, int column, const NumberField& field);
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
// The same at any column.
void showErrorNotice(Program& p, int row, int column, std::string_view text, double seconds);
// Why a file was refused, as the command line words it: "line 2: needs ..." or the reason alone,
// shortened to the refusal row.
std::string refusalText(const Status& why);
// A beep, the notice (unless empty) at row 22 and the reason across the refusal row, held for some
// seconds; then the cells under the reason are put back.
void showRefusal(Program& p, std::string_view notice, const Status& why, double seconds);
// showErrorNotice with the reason of the failure held across the chart's bottom row meanwhile, and what
// was there put back after: a failed write says why (a full disk, a folder that is gone).
void showFailureNotice(Program& p, int row, std::string_view text, const Status& why, double seconds);
// The first key pressed, or "" when none came in time.
std::string askConfirmation(Program& p);

}  // namespace vdx
