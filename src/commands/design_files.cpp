#include "commands/design_files.h"

#include <algorithm>
#include <vector>

#include "design/design_history.h"
#include "design/design_list.h"
#include "design/network_file.h"
#include "layout/panel_layout.h"
#include "panel/design_name.h"
#include "panel/name_field.h"
#include "panel/panel.h"
#include "platform/keys.h"
#include "text/design_name.h"
#include "text/number_format.h"

namespace vdx {
namespace {

constexpr double kMaxFileNumber = 999999;
constexpr int kListRows = kDesignListLastRow - kDesignListFirstRow + 1;
constexpr int kListWidth = kDesignListLastColumn - kDesignListColumn + 1;
constexpr int kListColour = 7;
constexpr int kHighlightColour = 14;

// The list of design files over the chart while "N=" of Ctrl-R is open, and the one highlighted.
class DesignChooser {
  public:
    DesignChooser(Program& p, std::vector<ListedDesign> designs) : p_(p), designs_(std::move(designs)) {
        if (designs_.empty()) return;
        for (const ListedDesign& d : designs_) nameWidth_ = std::max(nameWidth_, d.name.size());
        setFullViewport(p_);
        saveChartArea(p_);
        setChartViewport(p_);
        draw();
    }
    ~DesignChooser() {
        if (designs_.empty()) return;
        setFullViewport(p_);
        restoreChartArea(p_);
        setChartViewport(p_);
    }
    DesignChooser(const DesignChooser&) = delete;
    DesignChooser& operator=(const DesignChooser&) = delete;

    // Down and Up move the highlight; Up from the first row takes it away.
    void key(int scan) {
        if (designs_.empty() || (scan != kScanDown && scan != kScanUp)) return;
        const int last = static_cast<int>(designs_.size()) - 1;
        highlighted_ = scan == kScanDown ? std::min(highlighted_ + 1, last) : std::max(highlighted_ - 1, -1);
        if (highlighted_ >= 0) {
            top_ = std::min(top_, highlighted_);
            top_ = std::max(top_, highlighted_ - kListRows + 1);
        }
        draw();
    }
    const ListedDesign* highlighted() const {
        return highlighted_ < 0 ? nullptr : &designs_[static_cast<std::size_t>(highlighted_)];
    }

  private:
    void draw() {
        setFullViewport(p_);
        const int rows = std::min(kListRows, static_cast<int>(designs_.size()));
        p_.screen.fillBox((kDesignListMarkColumn - 1) * kCellWidth, (kDesignListHeadingRow - 1) * kCellHeight,
                          kDesignListLastColumn * kCellWidth - 1,
                          (kDesignListFirstRow - 1 + rows) * kCellHeight - 1, 0);
        setColour(p_, kHeaderColour);
        printAt(p_, kDesignListHeadingRow, kDesignListColumn, p_.state.messages.msgDesignList);
        for (int row = 0; row < rows; ++row) {
            const int index = top_ + row;
            std::string line = listedDesignLine(designs_[static_cast<std::size_t>(index)], nameWidth_);
            line.resize(std::min(line.size(), static_cast<std::size_t>(kListWidth)));
            const bool lit = index == highlighted_;
            setColour(p_, lit ? kHighlightColour : kListColour);
            printAt(p_, kDesignListFirstRow + row, kDesignListMarkColumn, lit ? ">" : " ");
            printAt(p_, kDesignListFirstRow + row, kDesignListColumn, line);
        }
        setColour(p_, kTextColour);
        setChartViewport(p_);
    }

    Program& p_;
    std::vector<ListedDesign> designs_;
    std::size_t nameWidth_ = 4;
    int highlighted_ = -1;
    int top_ = 0;
};

DesignFileChoice typedFile(const ProgramState& s, const std::string& text) {
    return {s.settings.filePrefix + text + ".vdx", text + ".vdx"};
}

void showFileState(Program& p) {
    auto& f = p.state.designFile;
    p.platform.setTitle(designTitle(f));
    p.platform.setUnsavedChanges(f.unsaved);
    if (p.state.panel.tuningStepShown) showDesignName(p);
    f.shown = true;
}

}  // namespace

std::optional<DesignFileChoice> askDesignFile(Program& p, const std::string& title, bool withList) {
    auto& s = p.state;
    std::optional<DesignChooser> chooser;
    if (withList)
        chooser.emplace(p, listDesigns(s.settings.filePrefix,
                                       recentDesigns(s.settings.userSettingsFolder, p.platform.files()),
                                       p.platform.files()));
    for (;;) {
        clearPromptRows(p);
        printAt(p, kTitleRow, kPanelColumn, title);
        printAt(p, kEntryRow, kPanelColumn, std::string(kPanelTextWidth, ' '));
        printAt(p, kEntryRow, kPanelColumn, "N=");
        const FileNameEntry entry = fileNameField(p, kEntryRow, kFieldAfter2Column, [&chooser](int scan) {
            if (chooser) chooser->key(scan);
        });
        if (entry.cancelled) return std::nullopt;
        if (entry.text.empty() && chooser && chooser->highlighted()) {
            const ListedDesign& listed = *chooser->highlighted();
            return DesignFileChoice{listed.path, listed.name + ".vdx"};
        }
        if (entry.isName) return typedFile(s, entry.text);
        const double value = numericValue(entry.text);
        if (value == 0) return std::nullopt;
        if (value >= 1 && value <= kMaxFileNumber) return typedFile(s, entry.text);
    }
}

void startDesignFile(Program& p, bool keepName) {
    auto& f = p.state.designFile;
    if (!keepName) {
        f.name.clear();
        f.path.clear();
    }
    f.baselineSet = false;
    f.unsaved = false;
    showFileState(p);
}

void designFileOpened(Program& p, const DesignFileChoice& file) {
    auto& f = p.state.designFile;
    f.name = file.name;
    f.path = file.path;
    f.baselineSet = false;
    f.unsaved = false;
    showFileState(p);
    (void)rememberOpenedDesign(p.state.settings.userSettingsFolder, file.path, p.platform.files());
}

void designFileSaved(Program& p, const DesignFileChoice& file) {
    auto& f = p.state.designFile;
    f.name = file.name;
    f.path = file.path;
    f.baseline = savedRecordOf(p.state);
    f.baselineSet = true;
    f.unsaved = false;
    showFileState(p);
    (void)rememberOpenedDesign(p.state.settings.userSettingsFolder, file.path, p.platform.files());
}

void noteUnsavedChanges(Program& p) {
    auto& f = p.state.designFile;
    const NetworkRecord now = savedRecordOf(p.state);
    if (!f.baselineSet) {
        f.baseline = now;
        f.baselineSet = true;
    }
    const bool unsaved = !sameDesign(now, f.baseline);
    if (unsaved == f.unsaved && f.shown) return;
    f.unsaved = unsaved;
    showFileState(p);
}

}  // namespace vdx
