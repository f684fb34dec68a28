#include "support/design.h"

#include "app/startup.h"
#include "network/engine.h"

namespace vdx::test {

void Design::applyTo(ProgramState& s) const {
    s.messages = messageTableFor(language);
    s.language = language == Language::italian ? 'I' : 'E';
    s.referenceImpedance = z0Ohm;
    s.workingFrequency = f0Mhz;
    if (startGamma) s.gammaTable[0] = {startGamma->real(), startGamma->imag(), 1};
    for (const Element& e : elements) s.elementTable.at(static_cast<std::size_t>(++s.elementCount)) = e;
}

void Design::setUp(Program& p) const {
    applyTo(p.state);
    setChartViewport(p);
    makeDotImages(p);
}

void drawNetwork(Program& p) {
    p.state.computeFrom = 1;
    p.state.computeTo = p.state.elementCount;
    computeNetwork(p);
}

}  // namespace vdx::test
