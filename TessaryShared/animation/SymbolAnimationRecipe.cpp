/*
 * Answers a layer request by choosing one recipe and evaluating it at time t, with no fallback
 * between the whole-symbol recipe and the layer lookup. The recipe pointers used on the way point
 * into this object's own optionals, map and vector, so they hold only while it is alive and
 * unchanged. The duration takes in the recipes for both kinds of request.
 */
#include "TessaryShared/animation/SymbolAnimationRecipe.h"

namespace TessaryShared {

const LayerAnimationRecipe *SymbolAnimationRecipe::LayerRecipeLookup::recipe(std::int64_t motionGroup,
                                                                            std::int64_t zOrder) const
{
    if (!byZOrder_) {
        auto found = motionGroups_.find(motionGroup);
        return found == motionGroups_.end() ? nullptr : &found->second;
    }
    // A place outside the vector is treated like an absent entry: with three entries, places -1
    // and 3 both give null.
    if (zOrder < 0 || static_cast<std::uint64_t>(zOrder) >= zOrder_.size())
        return nullptr;
    const auto &entry = zOrder_[static_cast<std::size_t>(zOrder)];
    return entry ? &*entry : nullptr;
}

std::optional<LayerAnimationAdjustments> SymbolAnimationRecipe::layerAdjustments(const Request &request,
                                                                                 double t) const
{
    const LayerAnimationRecipe *recipe = nullptr;
    if (request.layer.wholeSymbol)
        recipe = wholeSymbol ? &*wholeSymbol : nullptr;
    else if (layerRecipes)
        recipe = layerRecipes->recipe(request.layer.motionGroup, request.layer.zOrder);
    if (!recipe)
        return std::nullopt;
    return recipe->adjustments(request, t);
}

double SymbolAnimationRecipe::effectiveDuration() const
{
    ValueAnimationTiming::Longest longest;
    auto consider = [&longest](const LayerAnimationRecipe &recipe) { longest.consider(recipe.maximumDuration()); };
    if (wholeSymbol)
        consider(*wholeSymbol);
    // At most one of the two loops runs, since a lookup hands out a pointer only for its own kind.
    if (const auto *groups = layerRecipes ? layerRecipes->motionGroupRecipes() : nullptr)
        for (const auto &[group, recipe] : *groups)
            consider(recipe);
    if (const auto *layers = layerRecipes ? layerRecipes->zOrderRecipes() : nullptr)
        for (const auto &entry : *layers)
            if (entry)
                consider(*entry);
    return longest.value();
}

} // namespace TessaryShared
