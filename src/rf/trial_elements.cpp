/*
 * Splits element preparation into a part done once per nominal element and a part repeated for
 * each trial's values.
 */
#include "rf/trial_elements.h"

namespace vdx {

TrialElement trialElement(const Element& nominal, const ElementContext& context) {
    return {prepareElementKind(nominal, context), nominal, nominal.quality > 0};
}

PreparedElement prepareTrial(const TrialElement& t, double value, double ztx, const ElementContext& context) {
    if (t.lossy) [[unlikely]] {
        Element e = t.nominal;
        e.value = value;
        e.ztx = ztx;
        return prepareElement(e, context);
    }
    // Working on a copy keeps kindPart unchanged, so the same TrialElement can serve the next
    // trial.
    PreparedElement pe = t.kindPart;
    setPreparedValues(pe, value, ztx);
    return pe;
}

}  // namespace vdx
