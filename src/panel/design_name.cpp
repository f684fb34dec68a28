#include "panel/design_name.h"

#include <string_view>

#include "layout/panel_layout.h"

namespace vdx {

std::string designTitle(const DesignFileState& file) {
    return (file.unsaved ? "*" : "") + file.name;
}

void showDesignName(Program& p) {
    // The panel has ten cells: the name without the ending every design file has.
    std::string text = designTitle(p.state.designFile);
    constexpr std::string_view kEnding = ".vdx";
    if (text.ends_with(kEnding)) text.resize(text.size() - kEnding.size());
    constexpr auto width = static_cast<std::size_t>(kDesignNameWidth);
    if (text.size() > width) {
        text.resize(width);
        text.back() = '~';
    }
    text.resize(width, ' ');
    printAt(p, kDesignNameRow, kDesignNameColumn, text);
}

}  // namespace vdx
