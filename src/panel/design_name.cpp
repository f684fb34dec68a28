#include "panel/design_name.h"

#include "layout/panel_layout.h"

namespace vdx {

std::string designTitle(const DesignFileState& file) {
    return (file.unsaved ? "*" : "") + file.name;
}

void showDesignName(Program& p) {
    std::string text = designTitle(p.state.designFile);
    constexpr auto width = static_cast<std::size_t>(kDesignNameWidth);
    if (text.size() > width) {
        text.resize(width);
        text.back() = '~';
    }
    text.resize(width, ' ');
    printAt(p, kDesignNameRow, kDesignNameColumn, text);
}

}  // namespace vdx
