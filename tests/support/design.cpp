#include "support/design.h"

#include "app/startup.h"
#include "view/engine.h"

namespace vdx::test {

void Design::applyTo(ProgramState& s) const {
    s.messages = messageTableFor(language);
    s.settings.language = language == Language::italian ? 'I' : 'E';
    s.settings.referenceImpedance = z0Ohm;
    s.settings.workingFrequency = f0Mhz;
    if (startGamma) s.engine.gammaTable[0] = {startGamma->real(), startGamma->imag(), 1};
    for (const Element& e : elements)
        s.design.elementTable.at(static_cast<std::size_t>(++s.design.elementCount)) = e;
}

void Design::setUp(Program& p) const {
    applyTo(p.state);
    setChartViewport(p);
    makeDotImages(p);
}

void drawNetwork(Program& p) {
    p.state.engine.computeFrom = 1;
    p.state.engine.computeTo = p.state.design.elementCount;
    computeNetwork(p, {1, p.state.design.elementCount});
}

void computePending(Program& p) {
    computeNetwork(p, pendingRange(p.state.engine));
}

}  // namespace vdx::test
