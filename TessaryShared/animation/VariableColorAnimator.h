// The variable colour effect: the layers that carry a variable threshold
// light up one step after another, in threshold order, while the others are
// left alone. Cumulative: each step stays lit until the whole sequence has
// shown; iterative: a short flash runs through the steps like a wave. Unlit
// steps are hidden or dimmed; the sequence can run back down (bounces). An
// iterative wave without bounce whose annotation asks for gapless looping
// plays a GaplessIterativeVariableColorAnimation instead of a plan.
#pragma once

#include "TessaryShared/animation/SymbolAnimator.h"
#include "TessaryShared/animation/VariableColorDrawModes.h"

#include <optional>

namespace TessaryShared {

struct VariableColorAnimator : SymbolAnimator<VariableColorAnimator> {
    using Operation = SymbolRenderingInfo::Operation;
    using DrawMode = Operation::DrawMode;

    enum class FillRule { cumulative, iterative };
    using InactiveEffect = VariableColorInactiveEffect;

    FillRule fillRule = FillRule::cumulative;
    bool bounces = false;
    InactiveEffect inactiveEffect = InactiveEffect::hide;
    // Read only by the gapless wave: repeat it for ever.
    bool willLoop = false;
    // Every animated step of the plan follows it.
    SymbolAnimationCurvePoints timingCurveF{0.33, 0, 0.67, 1};

    VariableColorAnimator(FillRule fillRule, bool bounces, InactiveEffect inactiveEffect, bool willLoop)
        : fillRule(fillRule), bounces(bounces), inactiveEffect(inactiveEffect), willLoop(willLoop) {}

    // Reads only the main input. A rendering without variable thresholds
    // gets a plan of absent entries, which lasts 0 s.
    SymbolAnimation makeAnimation(const SymbolAnimationContext &in) const;

    // When step `index` of `count` is lit (true), as a track.
    // Cumulative: the steps light min(0.6667 / count, 0.3333) s apart and all
    // go dark together, or the highest first when bouncing.
    PropertyAnimationRecipe<bool> cumulativeActivityRecipe(int index, int count) const;
    // Iterative: each step flashes once in turn, 0.3333 s apart for up to
    // three steps and closer for more, the run then lasting 1.333 s; with
    // bounce the light climbs to the top and back down (2.5 s from four
    // steps on), and with the gapless preference true the top is a step
    // more, played by step 0, so that the wave wraps around.
    PropertyAnimationRecipe<bool> iterativeActivityRecipe(int index, int count, bool bounces,
                                                          std::optional<bool> gaplessLooping) const;

    // The track with lit and unlit replaced by the operation's draw modes
    // (VariableColorDrawModes).
    static PropertyAnimationRecipe<DrawMode> drawModeRecipe(const PropertyAnimationRecipe<bool> &activity,
                                                            const Operation &operation, InactiveEffect effect);

private:
    SymbolAnimationSpec declarativeSpec(const SymbolRenderingInfo &info) const;
};

} // namespace TessaryShared
