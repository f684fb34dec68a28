#pragma once
// The elements of a ladder whose trials scale each element's value and second value (MonteCarlo):
// what does not change between trials (λ, β and α of a line, the kind's procedure, the context) is
// prepared once, and a trial only sets what follows from its two values. Pure functions.
#include "rf/elements.h"

namespace vdx {

struct TrialElement {
    PreparedElement kindPart;  // prepareElementKind of the nominal element
    Element nominal;
    // An L or C with a finite Q is prepared whole in every trial, through rf/lossy as the ladder walk
    // prepares it.
    bool lossy = false;
};

TrialElement trialElement(const Element& nominal, const ElementContext& context);

// The element with value and ztx in place of the nominal ones, as prepareElement prepares it.
PreparedElement prepareTrial(const TrialElement& t, double value, double ztx, const ElementContext& context);

}  // namespace vdx
