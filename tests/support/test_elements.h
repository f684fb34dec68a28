#pragma once
// Elements for tests, built from their codes and values as the element table holds them.
#include "rf/element.h"

namespace vdx::test {

// A Z, L or C: value R in ohm, L in uH or C in pF; ztx X in ohm of a Z.
inline Element lumped(double kind, double connection, double value, double ztx = 0) {
    Element e;
    e.kind = kind;
    e.connection = connection;
    e.value = value;
    e.ztx = ztx;
    return e;
}

// A line: connection code "0".."4" (48..52), length in m, Zt in ohm, speed factor, loss in dB/m.
inline Element line(double connection, double lengthM, double ztOhm, double speedFactor, double dbPerM) {
    Element e;
    e.kind = kKindLine;
    e.connection = connection;
    e.value = lengthM;
    e.ztx = ztOhm;
    e.speedFactor = speedFactor;
    e.attenuation = dbPerM;
    return e;
}

}  // namespace vdx::test
