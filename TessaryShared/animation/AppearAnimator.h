// The appear effect: the symbol fades and scales into view, by motion group
// one after another or as a whole. A plan that lasts 1 s.
#pragma once

#include "TessaryShared/animation/SymbolAnimationDirection.h"
#include "TessaryShared/animation/SymbolAnimationLayerMode.h"
#include "TessaryShared/animation/SymbolAnimator.h"

namespace TessaryShared {

struct AppearAnimator : SpecSymbolAnimator<AppearAnimator> {
    // up grows from 75 %, down shrinks from 125 %.
    SymbolAnimationDirection direction = SymbolAnimationDirection::up;
    // individually moves like byLayer.
    SymbolAnimationLayerMode layerMode = SymbolAnimationLayerMode::byLayer;

    AppearAnimator() = default;

    // Always a plan; reads only the main input.
    std::optional<SymbolAnimationSpec> makeAnimationSpec(const SymbolAnimationContext &in) const;

private:
    SymbolAnimationCurvePoints timingA{0.33, 0, 0.67, 1}; // opacity
    SymbolAnimationCurvePoints timingB{0.33, 0, 0.2, 1};  // scale

    LayerAnimationRecipe layerRecipe(double delay) const;
};

} // namespace TessaryShared
