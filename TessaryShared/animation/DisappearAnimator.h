// The disappear effect: the symbol fades and scales out of view, by motion
// group one after another or as a whole. A plan that lasts 1 s.
#pragma once

#include "TessaryShared/animation/SymbolAnimationDirection.h"
#include "TessaryShared/animation/SymbolAnimationLayerMode.h"
#include "TessaryShared/animation/SymbolAnimator.h"

namespace TessaryShared {

struct DisappearAnimator : SpecSymbolAnimator<DisappearAnimator> {
    // individually moves like byLayer.
    SymbolAnimationLayerMode layerMode = SymbolAnimationLayerMode::byLayer;
    // up grows to 125 %, down shrinks to 75 %; down starts at the highest group.
    SymbolAnimationDirection direction = SymbolAnimationDirection::down;

    DisappearAnimator() = default;

    // Always a plan; reads only the main input.
    std::optional<SymbolAnimationSpec> makeAnimationSpec(const SymbolAnimationContext &in) const;

private:
    SymbolAnimationCurvePoints timingA{0.33, 0, 0.67, 1};   // opacity
    SymbolAnimationCurvePoints timingC{0.33, 0, 0.83, 0.83}; // scale

    LayerAnimationRecipe layerRecipe(double delay) const;
};

} // namespace TessaryShared
