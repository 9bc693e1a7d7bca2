/*
 * Builds a plan for the main symbol from a single generic track builder, used once per pulsing
 * layer on its draw mode or once on the opacity of the whole symbol. The layer mode and the
 * layers' annotations decide which, so the result holds either layer recipes or a whole-symbol
 * recipe, not both.
 */
#include "TessaryShared/animation/PulseAnimator.h"

#include "TessaryShared/animationvalues/RecipeBuilder.h"

#include <algorithm>

namespace TessaryShared {

std::optional<SymbolAnimationSpec> PulseAnimator::makeAnimationSpec(const SymbolAnimationContext &in) const
{
    // The way down and the way back share a dip equally: the default 2.0 s gives 1 s each.
    const double half = duration * 0.5;
    const int dips = std::max(repeatCount, 0);
    // rest → low → rest, dips times.
    auto pulse = [&]<class T>(const T &rest, const T &low) {
        RecipeBuilder<T> track(rest);
        for (int i = 0; i < dips; ++i)
            track.animate(low, curvePoints, half).animate(rest, curvePoints, half);
        return track.recipe();
    };

    const auto &layers = in.mainInput.constructedLayerSet().layers;
    const bool somePulse =
        std::any_of(layers.begin(), layers.end(), [](const auto &layer) { return layer.info.canPulse; });
    SymbolAnimationRecipe main;
    if (layerMode != SymbolAnimationLayerMode::wholeSymbol && somePulse) {
        SymbolAnimationRecipe::LayerRecipeLookup::ZOrder recipes;
        recipes.reserve(layers.size());
        for (const auto &layer : layers) {
            const auto &drawMode = layer.info.drawMode;
            // A layer that cannot pulse still takes an entry, because the position in the list is
            // the layer's z-order.
            if (layer.info.canPulse)
                recipes.push_back(LayerAnimationRecipe{.drawMode = pulse(drawMode, drawMode.pulsed())});
            else
                recipes.push_back(std::nullopt);
        }
        main.layerRecipes = SymbolAnimationRecipe::LayerRecipeLookup::zOrder(std::move(recipes));
    } else {
        main.wholeSymbol = LayerAnimationRecipe{.opacity = pulse(1.0, 0.3)};
    }
    return std::make_optional<SymbolAnimationSpec>(std::move(main));
}

} // namespace TessaryShared
