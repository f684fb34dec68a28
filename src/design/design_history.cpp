#include "design/design_history.h"

#include <bit>
#include <cstdint>

namespace vdx {
namespace {

constexpr int kRingSize = kUndoSteps + 1;

bool sameNumber(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

template <std::size_t N>
bool sameNumbers(const std::array<double, N>& a, const std::array<double, N>& b) {
    for (std::size_t i = 0; i < N; ++i)
        if (!sameNumber(a[i], b[i])) return false;
    return true;
}

int wrap(int index) {
    return (index % kRingSize + kRingSize) % kRingSize;
}

}  // namespace

bool sameDesign(const NetworkRecord& a, const NetworkRecord& b) {
    const std::array<double, 15> na = {a.workingFrequency,
                                       a.referenceImpedance,
                                       a.elementCount,
                                       a.startImpedanceMode,
                                       a.secondValue,
                                       a.firstValue,
                                       a.polarMagnitude,
                                       a.polarAngleDeg,
                                       a.shownSecond,
                                       a.shownFirst,
                                       a.startRe,
                                       a.startIm,
                                       a.startSet,
                                       a.startX,
                                       a.startY};
    const std::array<double, 15> nb = {b.workingFrequency,
                                       b.referenceImpedance,
                                       b.elementCount,
                                       b.startImpedanceMode,
                                       b.secondValue,
                                       b.firstValue,
                                       b.polarMagnitude,
                                       b.polarAngleDeg,
                                       b.shownSecond,
                                       b.shownFirst,
                                       b.startRe,
                                       b.startIm,
                                       b.startSet,
                                       b.startX,
                                       b.startY};
    if (!sameNumbers(na, nb) || a.unitLetter != b.unitLetter || a.menuLetter != b.menuLetter ||
        a.extensions != b.extensions)
        return false;
    for (std::size_t i = 0; i < a.main.size(); ++i)
        if (!sameNumbers(a.main[i], b.main[i]) || !sameNumbers(a.secondary[i], b.secondary[i])) return false;
    return true;
}

void startHistory(DesignHistory& h, const NetworkRecord& shown) {
    h.current = 0;
    h.ring[0] = shown;
    h.undoable = 0;
    h.redoable = 0;
    h.tuningRun = -1;
    h.started = true;
}

void pushDesign(DesignHistory& h, const NetworkRecord& design) {
    h.current = wrap(h.current + 1);
    h.ring[static_cast<std::size_t>(h.current)] = design;
    if (h.undoable < kUndoSteps) ++h.undoable;
    h.redoable = 0;
}

void replaceCurrent(DesignHistory& h, const NetworkRecord& design) {
    h.ring[static_cast<std::size_t>(wrap(h.current))] = design;
}

const NetworkRecord& currentDesign(const DesignHistory& h) {
    return h.ring[static_cast<std::size_t>(wrap(h.current))];
}

const NetworkRecord* stepBack(DesignHistory& h) {
    if (h.undoable <= 0) return nullptr;
    h.current = wrap(h.current - 1);
    --h.undoable;
    ++h.redoable;
    h.tuningRun = -1;
    return &currentDesign(h);
}

const NetworkRecord* stepForward(DesignHistory& h) {
    if (h.redoable <= 0) return nullptr;
    h.current = wrap(h.current + 1);
    --h.redoable;
    ++h.undoable;
    h.tuningRun = -1;
    return &currentDesign(h);
}

}  // namespace vdx
