// The iterative variable-colour wave that repeats without a gap: each
// variable layer has a step position (by ascending threshold, ties in
// drawing order, each layer its own position) and flashes in turn; looping
// it runs for ever, else it plays one pass in which step 0 lights again once
// the wave has passed the last step.
#pragma once

#include "TessaryShared/animation/LayerAnimationAdjustments.h"
#include "TessaryShared/animation/VariableColorDrawModes.h"
#include "TessaryShared/animationvalues/SymbolAnimationCurvePoints.h"
#include "TessaryShared/animationvalues/ValueAnimation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace TessaryShared {

struct GaplessIterativeVariableColorAnimation
    : ValueAnimationOperations<GaplessIterativeVariableColorAnimation, LayerAnimationAdjustments::Request,
                               std::optional<LayerAnimationAdjustments>> {
    using InactiveEffect = VariableColorInactiveEffect;
    // When one step is lit, as unblended pairs over time.
    using Activity = AnyValueAnimation<NoAnimationInput, ValueAnimationUnmixed<bool>>;

    int variableColorLayerCount = 0;
    // A variable layer's place in the operations → its step position.
    std::map<std::int64_t, int> zOrderToVariableColorOrder;
    InactiveEffect inactiveEffect = InactiveEffect::hide;
    bool loops = false;
    SymbolAnimationCurvePoints timingCurveF{0.33, 0, 0.67, 1};

    // The activities of every step position are made here, once.
    GaplessIterativeVariableColorAnimation(const SymbolRenderingInfo &renderingInfo, InactiveEffect inactiveEffect,
                                           bool loops);

    // The draw-mode pair of a variable layer at t; none for the whole
    // symbol and for other layers.
    std::optional<LayerAnimationAdjustments> value(const Input &request, double t) const;
    // Endless when looping, else one pass (1.5 s from three layers on).
    double duration() const;

    // The wave of `order`, looping: a period of 1.5 s from four layers on
    // (longer where one flash is), each step on × order later.
    Activity loopingActivity(int order) const;
    // One pass of `order`; step 0 flashes twice.
    Activity singlePassActivity(int order) const;

private:
    std::shared_ptr<const std::vector<Activity>> activities_;
    double singlePassDuration_ = 0;
};

} // namespace TessaryShared
