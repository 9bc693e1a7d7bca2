// The pulse effect: the layers annotated as able to pulse dim to their
// pulsed draw mode and come back; when none can, or in the wholeSymbol mode,
// the whole symbol's opacity dips to 30 % and returns.
#pragma once

#include "TessaryShared/animation/SymbolAnimationLayerMode.h"
#include "TessaryShared/animation/SymbolAnimator.h"

namespace TessaryShared {

struct PulseAnimator : SpecSymbolAnimator<PulseAnimator> {
    // How many dips; below 0 counts as none.
    int repeatCount = 1;
    // Seconds of one dip and return.
    double duration = 2.0;
    SymbolAnimationLayerMode layerMode = SymbolAnimationLayerMode::byLayer;

    PulseAnimator() = default;

    // Always a plan, lasting repeatCount × duration; reads only the main input.
    std::optional<SymbolAnimationSpec> makeAnimationSpec(const SymbolAnimationContext &in) const;

private:
    SymbolAnimationCurvePoints curvePoints{0.33, 0, 0.67, 1};
};

} // namespace TessaryShared
