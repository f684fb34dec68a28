#pragma once
// A design as a test sets it up: Z0, f0, the language, a start point and the elements, written into a
// program the way startup and the editors leave them.
#include <complex>
#include <optional>
#include <vector>

#include "program/program.h"
#include "rf/element.h"
#include "text/messages.h"

namespace vdx::test {

struct Design {
    double z0Ohm = 50;
    double f0Mhz = 100;
    Language language = Language::english;
    std::optional<std::complex<double>> startGamma;  // none: no start point
    std::vector<Element> elements;

    Design& withZ0(double ohm) {
        z0Ohm = ohm;
        return *this;
    }
    Design& at(double mhz) {
        f0Mhz = mhz;
        return *this;
    }
    Design& in(Language l) {
        language = l;
        return *this;
    }
    Design& startAt(std::complex<double> gamma) {
        startGamma = gamma;
        return *this;
    }
    Design& add(const Element& e) {
        elements.push_back(e);
        return *this;
    }

    // The language's messages and letter, Z0, f0, the start as entry 0 of the node table and the
    // element table; everything else is left as it is.
    void applyTo(ProgramState& s) const;
    // applyTo, then the chart viewport and the dot sprites as startup makes them.
    void setUp(Program& p) const;
};

// Element 1 onwards: the network the way the main loop draws it after an edit.
void drawNetwork(Program& p);
// The recomputation the main loop makes when one is pending: computeFrom..computeTo.
void computePending(Program& p);

}  // namespace vdx::test
