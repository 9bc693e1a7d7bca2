/*
 * Turns the variable thresholds of the main symbol's layers into an animation that switches each
 * such layer between a lit and an unlit draw mode. makeAnimation hands over to the gapless wave or
 * builds a plan; the plan finds a layer's step index, makes a true/false track for that step and
 * maps it to the layer's own draw modes. The tracks are built separately, so the steps stay in
 * time only because their delays and pads are worked out from the same count.
 */
#include "TessaryShared/animation/VariableColorAnimator.h"

#include "TessaryShared/animation/GaplessIterativeVariableColorAnimation.h"
#include "TessaryShared/animationvalues/RecipeBuilder.h"

#include <algorithm>

namespace TessaryShared {

namespace {
// The constants of the steps, used as written (not as 1/3 or 1/12).
constexpr double third = 0.3333;
constexpr double twoThirds = 0.6667;
constexpr double wave = 0.08333;
} // namespace

SymbolAnimation VariableColorAnimator::makeAnimation(const SymbolAnimationContext &in) const
{
    const SymbolRenderingInfo &info = in.mainInput;
    // An absent preference counts as false. A bouncing iterative effect stays a plan even when the
    // preference is true, and iterativeActivityRecipe then deals with it.
    if (fillRule == FillRule::iterative && !bounces && info.annotation.variableColorGaplessLooping == true)
        return SymbolAnimation(GaplessIterativeVariableColorAnimation(info, inactiveEffect, willLoop), std::nullopt,
                               SymbolAnimationOptions{});
    return SymbolAnimation(declarativeSpec(info));
}

// Steps that share a threshold share an index and light together.
SymbolAnimationSpec VariableColorAnimator::declarativeSpec(const SymbolRenderingInfo &info) const
{
    const auto &lookup = info.variableColorThresholdLookup();
    const int count = static_cast<int>(lookup.size());
    const std::optional<bool> gapless = info.annotation.variableColorGaplessLooping;
    SymbolAnimationRecipe::LayerRecipeLookup::ZOrder recipes;
    recipes.reserve(info.constructedLayerSet().layers.size());
    for (const auto &layer : info.constructedLayerSet().layers) {
        const Operation &operation = layer.info;
        const auto step = operation.variableThreshold ? lookup.find(*operation.variableThreshold) : lookup.end();
        if (step == lookup.end()) {
            // The absent entry keeps the places aligned: the lookup finds a recipe by its index in
            // this vector, so leaving a layer out would shift the recipes of the layers after it.
            recipes.push_back(std::nullopt);
            continue;
        }
        const int index = step->second;
        const PropertyAnimationRecipe<bool> activity = fillRule == FillRule::cumulative
                                                           ? cumulativeActivityRecipe(index, count)
                                                           : iterativeActivityRecipe(index, count, bounces, gapless);
        recipes.push_back(LayerAnimationRecipe{.drawMode = drawModeRecipe(activity, operation, inactiveEffect)});
    }
    return SymbolAnimationSpec(
        SymbolAnimationRecipe{.layerRecipes = SymbolAnimationRecipe::LayerRecipeLookup::zOrder(std::move(recipes))});
}

// For three steps or more the last is fully lit at 1.0 s.
PropertyAnimationRecipe<bool> VariableColorAnimator::cumulativeActivityRecipe(int index, int count) const
{
    // Four steps start 0.1667 s apart, while one or two steps are held to 0.3333 s. The test on
    // count avoids a division by zero.
    const double stagger = count > 0 ? std::min(twoThirds / count, third) : third;
    const double start = index * stagger;
    // Makes start + third + rest equal 1 - stagger for every step, which is what lets them go dark
    // together. With four steps, step 0 waits 0.5 s after lighting and step 3 waits about 0 s,
    // both reaching 0.8333 s. When bouncing, the same rest and start are used again in reverse, so
    // step 3 goes dark first.
    const double rest = 1 - stagger - start - third;
    RecipeBuilder<bool> track(false);
    track.delay(start).animate(true, timingCurveF, third).delay(rest).delay(third);
    if (bounces)
        track.delay(rest).animate(false, timingCurveF, third).delay(start);
    else
        track.animate(false, timingCurveF, third);
    return track.delay(third).recipe();
}

PropertyAnimationRecipe<bool> VariableColorAnimator::iterativeActivityRecipe(int index, int count, bool bounces,
                                                                             std::optional<bool> gaplessLooping) const
{
    const auto &F = timingCurveF;
    if (!bounces) {
        // Each step lights while the one before it fades, and the pad gives all tracks one length.
        // With three steps, step 2 runs from 0.6666 s to 1.3332 s, which is exactly (3 + 1) *
        // third, and step 0 stays dark from 0.6666 s on.
        if (count <= 3)
            return RecipeBuilder<bool>(false)
                .delayIfPositive(index * third)
                .animate(true, F, third)
                .animate(false, F, third)
                .padTo((count + 1) * third)
                .recipe();
        // The fade grows with the count, so more steps glow at once in a longer wave. For four
        // steps it is 0.333 s: step 3 starts at 0.25 s, is lit at 0.3333 s and dark at 0.6663 s,
        // the padded length. These times are before the scaling below.
        const double fade = (count - 4) * 0.0333 + 0.333;
        auto track = RecipeBuilder<bool>(false)
                         .delayIfPositive(index * wave)
                         .animate(true, F, wave)
                         .animate(false, F, fade)
                         .padTo(count * wave + fade)
                         .recipe();
        track.scaleDuration(1.333);
        return track;
    }

    // A single step has nowhere to travel, so it starts lit, goes dark and lights again.
    if (count <= 1)
        return RecipeBuilder<bool>(true).animate(false, F, third).animate(true, F, third).recipe();
    // Two steps trade places and back: one starts lit, the other dark, and each track ends as it
    // began.
    if (count == 2)
        return RecipeBuilder<bool>(index == 0).animate(index != 0, F, third).animate(index == 0, F, third).recipe();
    // The peaks fall at 0 s for step 0, 0.3333 s for step 1, 0.6666 s for step 2, then step 1
    // again at 0.9999 s and step 0 at 1.3332 s.
    if (count == 3) {
        if (index == 0)
            return RecipeBuilder<bool>(true).animate(false, F, third).delay(0.6666).animate(true, F, third).recipe();
        if (index == 2)
            return RecipeBuilder<bool>(false)
                .delay(third)
                .animate(true, F, third)
                .animate(false, F, third)
                .delay(third)
                .recipe();
        return RecipeBuilder<bool>(false)
            .animate(true, F, third)
            .animate(false, F, third)
            .animate(true, F, third)
            .animate(false, F, third)
            .recipe();
    }

    // Up from step 1 to the top in wave-long steps while step 0 fades, then
    // back down in the mirror order around the turning point h.
    const bool gapless = gaplessLooping == true;
    // The extra step has no layer of its own: indexes stop at count - 1, so the branch for the top
    // step is not taken and step 0 lights around h in its place.
    const int steps = gapless ? count + 1 : count;
    const double fade = (steps - 4) * 0.0333 + 0.333;
    const double h = (steps - 2) * wave + fade;
    RecipeBuilder<bool> track(index == 0);
    if (index == 0) {
        track.animate(false, F, fade);
        if (gapless)
            track.padTo(h - fade).animate(true, F, wave).padTo(h).animate(false, F, fade);
        track.padTo(2 * h - fade).animate(true, F, wave);
    } else if (index == steps - 1) {
        // The top step lights once and holds until the turn. With four steps and no gapless
        // preference, h is 0.49966 s: it starts at 0.16666 s, is lit at 0.25 s, and fades from h
        // on.
        track.delay(h - fade).animate(true, F, wave).delay(fade - wave).animate(false, F, fade);
    } else {
        track.padTo((index - 1) * wave).animate(true, F, wave).animate(false, F, fade);
        const double upward = track.totalDuration();
        track.padTo(h);
        // The wait after h equals the wait left before it, which mirrors the order on the way
        // down. With four steps, step 2 finishes fading at h and relights at once, while step 1
        // finished 0.0833 s earlier and relights 0.0833 s later.
        if (h - upward > 0)
            track.delay(h - upward);
        track.animate(true, F, wave).animate(false, F, fade);
    }
    // The pad to 2 * h gives the steps a common length before scaling, so they keep their places
    // relative to each other.
    auto recipe = track.padTo(2 * h).recipe();
    recipe.scaleDuration(2.5);
    return recipe;
}

PropertyAnimationRecipe<VariableColorAnimator::DrawMode>
VariableColorAnimator::drawModeRecipe(const PropertyAnimationRecipe<bool> &activity, const Operation &operation,
                                      InactiveEffect effect)
{
    const DrawMode active = VariableColorDrawModes::activeDrawMode(operation);
    const DrawMode inactive = VariableColorDrawModes::inactiveDrawMode(operation, effect);
    return activity.map([&](bool lit) { return lit ? active : inactive; });
}

} // namespace TessaryShared
