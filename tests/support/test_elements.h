#pragma once
// Elements for tests, built from their codes and values as the element table holds them.
#include <vector>

#include "rf/element.h"

namespace vdx::test {

// Any element: kind and connection codes, value (R in ohm, L in uH, C in pF, a line's length in m, a
// transformer's ratio), then ztx (X of a Z, Zt of a line, in ohm), a line's speed factor and loss in dB/m.
inline Element makeElement(double kind, double connection, double value = 0, double ztx = 0,
                           double speedFactor = 0, double attenuation = 0) {
    Element e;
    e.kind = kind;
    e.connection = connection;
    e.value = value;
    e.ztx = ztx;
    e.speedFactor = speedFactor;
    e.attenuation = attenuation;
    return e;
}

// A line: connection code "0".."4" (48..52), length in m, Zt in ohm, speed factor, loss in dB/m.
inline Element line(double connection, double lengthM, double ztOhm, double speedFactor, double dbPerM) {
    return makeElement(kKindLine, connection, lengthM, ztOhm, speedFactor, dbPerM);
}

// The eight-element network of the numpy yardstick (shared/reference/eight_elements.json): every kind,
// two stubs, lossy lines; Z0 50 ohm, f0 145 MHz, start 12.5 - j30 ohm.
inline std::vector<Element> referenceLadder() {
    return {makeElement(kKindInductor, kConnectionSeries, 0.05),
            makeElement(kKindCapacitor, kConnectionParallel, 15),
            line(kLineCascade, 0.4, 75, 0.66, 0.3),
            line(kLineCascade + 3, 0.2, 50, 0.8, 0.1),
            makeElement(kKindImpedance, kConnectionSeries, 5, 10),
            makeElement(kKindTransformer, kConnectionBlank, 1.3),
            line(kLineCascade + 2, 0.15, 100, 0.9, 0),
            makeElement(kKindCapacitor, kConnectionSeries, 40)};
}

}  // namespace vdx::test
