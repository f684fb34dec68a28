#include "commands/design_screen.h"

#include "layout/constants.h"
#include "layout/panel_layout.h"
#include "panel/element_rows.h"
#include "panel/tuning_step.h"
#include "program/function_keys.h"
#include "view/marked_points.h"

namespace vdx {

void resetScreen(Program& p) {
    setFullViewport(p);
    p.screen.selectMode();
    p.screen.clearScreen();
    p.screen.box(0, 0, kFrameRight, kFrameBottom, kFrameColour);
    setChartViewport(p);
    clearMarkParity(p.state.marks);  // the marks went with the screen
    p.state.marks.layersShown = {};  // and the grids
    p.state.markers.pixels.clear();  // and the frequency markers, shown again at the next drawing
    p.state.markers.listFirstRow = p.state.markers.listLastRow = 0;
    p.state.panel.loadRangeMarked = false;
    serviceEvents(p);
}

void resetNetworkState(ProgramState& s) {
    s.marks.circleState = 0;
    s.amplifier = AmplifierLayer{};  // the screen it was drawn on is cleared
    s.settings.workingFrequency = 1;
    s.saves.panelSaved = 0;
    s.design.elementCount = 0;
    s.engine.computeFrom = 0;
    s.engine.computeTo = 0;
    s.engine.staleFrom = 0;
    s.panel.elementSelected = 0;
    s.design.startImpedanceMode = kStartReflection;
    s.design.extensions = Extensions();
    for (int i = 0; i < static_cast<int>(s.engine.gammaTable.size()); ++i) setNodeDrawn(s.engine, i, false);
    s.panel.cursorX = kChartCentreX;
    s.panel.cursorY = kChartCentreY;
}

void resetDesignScreen(Program& p, const DesignResetHook& afterStep) {
    auto& s = p.state;
    const auto done = [&](DesignResetStep step) {
        if (afterStep) afterStep(step);
    };
    resetNetworkState(s);
    done(DesignResetStep::stateReset);
    resetScreen(p);
    done(DesignResetStep::screenCleared);
    setColour(p, kHeaderColour);
    printAt(p, kTableHeaderRow, kPanelColumn, s.messages.msgTableHeader);
    setColour(p, kTextColour);
    done(DesignResetStep::tableHeader);
    drawElementListLegend(p);
    done(DesignResetStep::legend);
}

void showKeyReminder(Program& p) {
    setColour(p, kHeaderColour);
    printAt(p, kStatusRow, kKeyReminderColumn, p.state.messages.msgKeyReminder);
    setColour(p, kTextColour);
    showTuningStep(p);
}

void setLayerPalette(Program& p) {
    for (int i = 0; i < 4; ++i)
        p.screen.setPaletteRegister(1 << i, p.state.settings.layerColours[static_cast<std::size_t>(i)]);
}

}  // namespace vdx
