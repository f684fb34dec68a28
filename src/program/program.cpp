#include "program/program.h"

#include "layout/constants.h"

namespace vdx {

void setColour(Program& p, int colour) {
    p.colour = colour;
}

void locate(Program& p, int row, int column) {
    p.textRow = row;
    p.textColumn = column;
}

void printText(Program& p, std::string_view cp437) {
    p.screen.writeText(p.textRow, p.textColumn, cp437, p.colour);
    p.textColumn += static_cast<int>(cp437.size());
}

void printAt(Program& p, int row, int column, std::string_view cp437) {
    locate(p, row, column);
    printText(p, cp437);
}

void setFullViewport(Program& p) {
    p.screen.setFullViewport();
}

void setChartViewport(Program& p) {
    p.screen.setViewport(kChartLeft, kChartTop, kChartRight, kChartBottom);
}

}  // namespace vdx
