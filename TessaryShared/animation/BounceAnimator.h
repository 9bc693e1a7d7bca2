// The bounce effect: each motion group (or the whole symbol) grows or shrinks
// briefly and settles back, the groups a little apart. Once, as a plan that
// lasts 1 s; or continuously, a small swing that loops for ever.
#pragma once

#include "TessaryShared/animation/SymbolAnimationDirection.h"
#include "TessaryShared/animation/SymbolAnimationLayerMode.h"
#include "TessaryShared/animation/SymbolAnimator.h"

namespace TessaryShared {

struct BounceAnimator : SymbolAnimator<BounceAnimator> {
    SymbolAnimationLayerMode layerMode = SymbolAnimationLayerMode::byLayer;
    SymbolAnimationDirection direction = SymbolAnimationDirection::up;
    // Loop for ever instead of bouncing once.
    bool isContinuous = false;

    explicit BounceAnimator(SymbolAnimationDirection direction) : direction(direction) {}

    // Reads only the main input. The continuous bounce moves nothing in the
    // individually mode; the one-shot bounce treats it like byLayer.
    SymbolAnimation makeAnimation(const SymbolAnimationContext &in) const;

    // The rise and the fall; the settle is 16/60 s less the layer's delay,
    // so every layer of a one-shot bounce ends at 0.7 s.
    static constexpr double riseDuration = 13.0 / 60;
    static constexpr double settleDuration = 16.0 / 60;

private:
    SymbolAnimationCurvePoints timingA{0.55, 0, 0.67, 1};
    SymbolAnimationCurvePoints timingB{0.45, 0, 0.67, 1};
    SymbolAnimationCurvePoints timingC{0.25, 0, 0.55, 1};

    SymbolAnimationSpec oneShotSpec(const SymbolRenderingInfo &info, double stagger) const;
    SymbolAnimation continuousAnimation(double stagger) const;
};

} // namespace TessaryShared
