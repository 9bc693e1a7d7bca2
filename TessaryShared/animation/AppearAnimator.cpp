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
    const double stagger = EffectStagger::perHighestGroup(in.mainInput, staggerBase, staggerCap);
    SymbolAnimationRecipe main =
        EffectStagger::staggeredRecipe(in.mainInput, layerMode == SymbolAnimationLayerMode::wholeSymbol, stagger, false,
                                       [this](double delay) { return layerRecipe(delay); });
    auto spec = std::make_optional<SymbolAnimationSpec>(std::move(main));
    spec->paddedDuration = 1.0;
    spec->timingCurves = {{"A", timingA}, {"B", timingB}};
    return spec;
}

} // namespace TessaryShared
