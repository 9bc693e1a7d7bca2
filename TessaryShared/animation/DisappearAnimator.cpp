/*
 * Fades and scales the symbol out with a pair of tracks per delay. makeAnimationSpec() derives the
 * stagger from the motion groups and hands layerRecipe() to the stagger helper, which builds the
 * recipe from it. Both tracks share one delay and one end.
 */
#include "TessaryShared/animation/DisappearAnimator.h"

#include "TessaryShared/animation/EffectStagger.h"
#include "TessaryShared/animationvalues/RecipeBuilder.h"

namespace TessaryShared {

namespace {
// Each layer's effect, and the stagger's base and cap.
constexpr double effectDuration = 1.0 / 6;
constexpr double staggerBase = 0.1;
constexpr double staggerCap = 1.0 / 30;
} // namespace

// Every layer is gone at 1/6 s, whatever its delay.
LayerAnimationRecipe DisappearAnimator::layerRecipe(double delay) const
{
    // The delay is taken out of the effect's time: a delay of 1/30 s leaves 4/30 s of movement. It
    // has to stay below 1/6 s for that remainder to be positive.
    const double target = direction == SymbolAnimationDirection::up ? 1.25 : 0.75;
    return LayerAnimationRecipe{
        .opacity = RecipeBuilder<double>(1).delayIfPositive(delay).animate(0, timingA, effectDuration - delay).recipe(),
        .scale = RecipeBuilder<double>(1)
                     .delayIfPositive(delay)
                     .animate(target, timingC, effectDuration - delay)
                     .recipe(),
    };
}

std::optional<SymbolAnimationSpec> DisappearAnimator::makeAnimationSpec(const SymbolAnimationContext &in) const
{
    // Downwards the highest group goes first.
    const double stagger = EffectStagger::perHighestGroup(in.mainInput, staggerBase, staggerCap);
    SymbolAnimationRecipe main = EffectStagger::staggeredRecipe(
        in.mainInput, layerMode == SymbolAnimationLayerMode::wholeSymbol, stagger,
        direction == SymbolAnimationDirection::down, [this](double delay) { return layerRecipe(delay); });
    auto spec = std::make_optional<SymbolAnimationSpec>(std::move(main));
    // The movement itself is over after 1/6 s.
    spec->paddedDuration = 1.0;
    spec->timingCurves = {{"A", timingA}, {"C", timingC}};
    return spec;
}

} // namespace TessaryShared
