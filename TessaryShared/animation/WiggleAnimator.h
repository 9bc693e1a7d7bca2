// The wiggle effect: the symbol, or each motion group, shakes a few times
// along a direction or turns back and forth, and settles. Once, as a plan;
// or continuously, an endless swing. The direction comes from the animator,
// else from the symbol's annotation, else it is forward.
#pragma once

#include "TessaryShared/animation/SymbolAnimationLayerMode.h"
#include "TessaryShared/animation/SymbolAnimator.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"

#include <optional>

namespace TessaryShared {

struct WiggleAnimator : SymbolAnimator<WiggleAnimator> {
    using Request = LayerAnimationAdjustments::Request;

    SymbolAnimationLayerMode layerMode = SymbolAnimationLayerMode::byLayer;
    std::optional<WiggleDirection> wiggleDirection;
    // Degrees, for the custom direction.
    std::optional<double> customWiggleAngle;
    bool isContinuous = false;
    // The first swing of a one-shot wiggle, and the later ones.
    SymbolAnimationCurvePoints curve1{0.55, 0, 0.67, 1};
    SymbolAnimationCurvePoints curve2{0.33, 0, 0.67, 1};

    WiggleAnimator() = default;

    // Reads only the main input.
    SymbolAnimation makeAnimation(const SymbolAnimationContext &in) const;

    // One-shot wiggles. A shake along angle radians (y down, so π/2 is
    // down), 6 % of the point size at first; a turn of 10° back and forth.
    // Each motion group starts min(0.2 / (highest + 1), 0.05) s after the
    // one below, and all end at 0.935 s.
    SymbolAnimationSpec linearWiggleAnimation(const SymbolAnimationContext &in, double angle) const;
    SymbolAnimationSpec clockwiseWiggleAnimation(const SymbolAnimationContext &in) const;
    SymbolAnimationSpec counterclockwiseWiggleAnimation(const SymbolAnimationContext &in) const;
    // The shake's amplitude in units of the point size, starting after delay.
    PropertyAnimationRecipe<double> wiggleAmplitudeRecipe(double delay) const;

    // The continuous wiggle at t: 2.5 % of the point size (or 5°) each way,
    // one swing every 0.334 s. Forward moves like left and backward like
    // right in every language. angle is in degrees.
    static std::optional<LayerAnimationAdjustments> continuousWiggleAdjustments(const Request &request, double t,
                                                                                SymbolAnimationLayerMode layerMode,
                                                                                WiggleDirection direction,
                                                                                double angle);
    // The swing's amount (-1...1) as a transform of the request's symbol.
    static GkAffineTransform continuousWiggleTransform(double amount, const Request &request,
                                                       WiggleDirection direction, double angle);

private:
    // The one-shot pattern: wait delay, then swing to each of the five
    // values in turn (the last ends at 0.935 s).
    PropertyAnimationRecipe<double> swingRecipe(const double (&values)[5], double delay) const;
    SymbolAnimationSpec rotationWiggle(const SymbolAnimationContext &in, double sign) const;
};

} // namespace TessaryShared
