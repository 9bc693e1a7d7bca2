/*
 * Builds a plan in which each scale or pulse track leaves its rest value, reaches a peak and comes
 * back, all through breath(). By layer, layerRecipes() staggers the starts of the motion groups
 * and gives them one common breath length; as a whole, the symbol gets a single breath without
 * delay. The animator's fields are only read, so the same context and settings lead to the same
 * tracks.
 */
#include "TessaryShared/animation/BreatheAnimator.h"

#include "TessaryShared/animation/EffectStagger.h"
#include "TessaryShared/animationvalues/RecipeBuilder.h"

#include <algorithm>

namespace TessaryShared {

template <class T>
PropertyAnimationRecipe<T> BreatheAnimator::breath(const T &rest, const T &peak, SymbolAnimationCurvePoints curve,
                                                   double delay, double half) const
{
    // Both halves use the same curve and length, so a track ends at delay + 2 * half, back at its
    // rest value.
    return RecipeBuilder<T>(rest).delayIfPositive(delay).animate(peak, curve, half).animate(rest, curve, half).recipe();
}

// The last of the groups 0 to c - 1 ends at 3 s: up to four groups 0.167 s
// apart with shorter breaths, more spread over half a second.
SymbolAnimationRecipe::LayerRecipeLookup::ZOrder BreatheAnimator::layerRecipes(const SymbolRenderingInfo &info) const
{
    const auto groups = static_cast<double>(EffectStagger::motionGroupCount(info));
    // With 3 groups the starts are 0, 0.167 and 0.334 s and half is 1.333 s; with 6 groups the
    // starts lie 0.1 s apart and half is 1.25 s.
    const double stagger = groups > 4 ? 0.5 / (groups - 1) : 0.167;
    const double half = groups > 4 ? 1.25 : (3 - (groups - 1) * 0.167) * 0.5;
    const auto &layers = info.constructedLayerSet().layers;
    const bool nonePulse = std::none_of(layers.begin(), layers.end(), [](const auto &l) { return l.info.canPulse; });

    SymbolAnimationRecipe::LayerRecipeLookup::ZOrder recipes;
    recipes.reserve(layers.size());
    for (const auto &layer : layers) {
        const auto &operation = layer.info;
        const double delay = static_cast<double>(operation.motionGroup) * stagger;
        LayerAnimationRecipe recipe{.scale = breath(1.0, breatheScale, scaleCurve, delay, half)};
        if (pulses && operation.canPulse)
            recipe.drawMode = breath(operation.drawMode, operation.drawMode.pulsed(), pulseCurve, delay, half);
        else if (pulses && nonePulse)
            recipe.opacity = breath(1.0, 0.3, pulseCurve, delay, half);
        // Pushed even for a layer that only scales, so that entry i belongs to layer i.
        recipes.push_back(std::move(recipe));
    }
    return recipes;
}

std::optional<SymbolAnimationSpec> BreatheAnimator::makeAnimationSpec(const SymbolAnimationContext &in) const
{
    SymbolAnimationRecipe main;
    switch (layerMode) {
    case SymbolAnimationLayerMode::wholeSymbol: {
        LayerAnimationRecipe whole{.scale = breath(1.0, breatheScale, scaleCurve, 0, 1.5)};
        if (pulses)
            whole.opacity = breath(1.0, 0.3, pulseCurve, 0, 1.5);
        main.wholeSymbol = std::move(whole);
        break;
    }
    case SymbolAnimationLayerMode::byLayer:
        main.layerRecipes = SymbolAnimationRecipe::LayerRecipeLookup::zOrder(layerRecipes(in.mainInput));
        break;
    // The recipe stays empty, but a plan is still returned.
    case SymbolAnimationLayerMode::individually: break;
    }
    return std::make_optional<SymbolAnimationSpec>(std::move(main));
}

} // namespace TessaryShared
