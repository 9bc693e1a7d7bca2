/*
 * Builds one scale track of change, hold and return, either for the whole symbol or once per
 * motion group. makeAnimationSpec walks the groups of the main input and lets scaleLayerRecipe add
 * each to a shared table, with the highest group as the common reference for the shifts.
 */
#include "TessaryShared/animation/ScaleAnimator.h"

#include "TessaryShared/animation/EffectStagger.h"
#include "TessaryShared/animationvalues/RecipeBuilder.h"

namespace TessaryShared {

namespace {

constexpr double changeDuration = 0.25;
constexpr double holdDuration = 0.5;
const SymbolAnimationCurvePoints easeInOut{0.33, 0, 0.67, 1};
const SymbolAnimationCurvePoints shrinkCurve{0.75, 0, 0.65, 1};
const SymbolAnimationCurvePoints regrowCurve{0.35, 0, 0.25, 1};

} // namespace

void ScaleAnimator::scaleLayerRecipe(SymbolAnimationRecipe::LayerRecipeLookup::MotionGroups &recipes,
                                     std::int64_t motionGroup, std::int64_t highestMotionGroup,
                                     SymbolAnimationDirection direction)
{
    // With highest group 9 the step is 0.02 s and group 0 is shifted by 0.18 s. For groups from 0
    // up the shift stays under 0.2 s, so the shortened changes keep a positive length.
    const double step = EffectStagger::capped(0.2, static_cast<double>(highestMotionGroup) + 1, 0.05);
    const double shift = step * static_cast<double>(highestMotionGroup - motionGroup);
    RecipeBuilder<double> scale(1.0);
    // A shift of 0.05 s upwards peaks at 0.2 s, holds until 0.8 s and returns by 1 s. Downwards it
    // waits until 0.05 s, is small from 0.25 to 0.75 s and is back at 0.95 s.
    if (direction == SymbolAnimationDirection::up)
        scale.animate(1.25, easeInOut, changeDuration - shift)
            .delay(shift)
            .delay(holdDuration)
            .delay(shift)
            .animate(1.0, easeInOut, changeDuration - shift);
    else
        scale.delay(shift)
            .animate(0.5, shrinkCurve, changeDuration - shift)
            .delay(holdDuration)
            .animate(1.0, regrowCurve, changeDuration - shift);
    // A second call for the same group replaces its recipe.
    recipes.insert_or_assign(motionGroup, LayerAnimationRecipe{.scale = scale.recipe()});
}

std::optional<SymbolAnimationSpec> ScaleAnimator::makeAnimationSpec(const SymbolAnimationContext &in) const
{
    SymbolAnimationRecipe main;
    if (layerMode == SymbolAnimationLayerMode::wholeSymbol) {
        RecipeBuilder<double> scale(1.0);
        if (direction == SymbolAnimationDirection::up)
            scale.animate(1.25, easeInOut, changeDuration).delay(holdDuration).animate(1.0, easeInOut, changeDuration);
        else
            scale.animate(0.5, shrinkCurve, changeDuration)
                .delay(holdDuration)
                .animate(1.0, regrowCurve, changeDuration);
        main.wholeSymbol = LayerAnimationRecipe{.scale = scale.recipe()};
    } else {
        const std::int64_t highest = EffectStagger::highestMotionGroup(in.mainInput);
        SymbolAnimationRecipe::LayerRecipeLookup::MotionGroups recipes;
        for (const std::int64_t group : in.mainInput.motionGroups())
            scaleLayerRecipe(recipes, group, highest, direction);
        main.layerRecipes = SymbolAnimationRecipe::LayerRecipeLookup::motionGroups(std::move(recipes));
    }
    auto spec = std::make_optional<SymbolAnimationSpec>(std::move(main));
    // Keeps the plan at 1 s even where downward groups finish early or there are no groups.
    spec->paddedDuration = 1.0;
    return spec;
}

} // namespace TessaryShared
