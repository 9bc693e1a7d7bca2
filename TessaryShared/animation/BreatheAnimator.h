// The breathe effect: the symbol swells and shrinks once, slowly, over 3 s,
// optionally pulsing (fading to 30 % and back) in step. By layer the motion
// groups breathe one after another in a short wave; layers marked as pulsing
// pulse through their draw mode, and when none is marked every layer pulses
// through its opacity. The individually mode moves nothing.
#pragma once

#include "TessaryShared/animation/SymbolAnimationLayerMode.h"
#include "TessaryShared/animation/SymbolAnimator.h"

namespace TessaryShared {

struct BreatheAnimator : SpecSymbolAnimator<BreatheAnimator> {
    SymbolAnimationLayerMode layerMode = SymbolAnimationLayerMode::byLayer;
    bool pulses = false;
    SymbolAnimationCurvePoints scaleCurve{0.4, 0, 0.6, 1};
    SymbolAnimationCurvePoints pulseCurve{0.33, 0, 0.67, 1};
    // The scale at the top of the breath.
    double breatheScale = 1.2;

    // Always a plan; reads only the main input.
    std::optional<SymbolAnimationSpec> makeAnimationSpec(const SymbolAnimationContext &in) const;

private:
    // rest → peak → rest after delay, each half over half seconds.
    template <class T>
    PropertyAnimationRecipe<T> breath(const T &rest, const T &peak, SymbolAnimationCurvePoints curve, double delay,
                                      double half) const;
    SymbolAnimationRecipe::LayerRecipeLookup::ZOrder layerRecipes(const SymbolRenderingInfo &info) const;
};

} // namespace TessaryShared
