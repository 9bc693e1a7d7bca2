#include "TessaryShared/animation/AppearAnimator.h"

#include "TessaryShared/animation/EffectStagger.h"
#include "TessaryShared/animationvalues/RecipeBuilder.h"

namespace TessaryShared {

namespace {
// Each layer's effect, and the stagger's base and cap.
constexpr double effectDuration = 0.25;
constexpr double staggerBase = 0.15;
constexpr double staggerCap = 0.05;
} // namespace

// Upwards the groups start one after another and all finish together;
// downwards they all start at once and the higher groups finish first.
LayerAnimationRecipe AppearAnimator::layerRecipe(double delay) const
{
    const bool up = direction == SymbolAnimationDirection::up;
    const double wait = up ? delay : 0;
    return LayerAnimationRecipe{
        .opacity = RecipeBuilder<double>(0).delayIfPositive(wait).animate(1, timingA, effectDuration - delay).recipe(),
        .scale = RecipeBuilder<double>(up ? 0.75 : 1.25)
                     .delayIfPositive(wait)
                     .animate(1, timingB, effectDuration - delay)
                     .recipe(),
    };
}

std::optional<SymbolAnimationSpec> AppearAnimator::makeAnimationSpec(const SymbolAnimationContext &in) const
{
    SymbolAnimationRecipe main;
    if (layerMode == SymbolAnimationLayerMode::wholeSymbol) {
        main.wholeSymbol = layerRecipe(0);
    } else {
        const auto highest = static_cast<double>(EffectStagger::highestMotionGroup(in.mainInput));
        const double stagger = EffectStagger::capped(staggerBase, highest, staggerCap);
        main.layerRecipes = SymbolAnimationRecipe::LayerRecipeLookup::motionGroups(EffectStagger::recipesByMotionGroup(
            in.mainInput, [&](std::int64_t group) { return layerRecipe(static_cast<double>(group) * stagger); }));
    }
    auto spec = std::make_optional<SymbolAnimationSpec>(std::move(main));
    spec->paddedDuration = 1.0;
    spec->timingCurves = {{"A", timingA}, {"B", timingB}};
    return spec;
}

} // namespace TessaryShared
