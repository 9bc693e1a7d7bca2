// How effects spread their start over a symbol's motion groups: a step per
// group that shrinks as the groups grow in number, up to a cap.
#pragma once

#include "TessaryShared/animation/SymbolAnimationRecipe.h"
#include "TessaryShared/rendering/SymbolRenderingInfo.h"

#include <cstddef>
#include <cstdint>

namespace TessaryShared::EffectStagger {

// base / divisor, at most cap. A divisor of 0 or below has no meaningful
// quotient (an infinite one at 0) and gives the cap, so the step is always
// finite and never negative.
double capped(double base, double divisor, double cap);

// The largest motion group of the rendering's layers; 0 without layers.
std::int64_t highestMotionGroup(const SymbolRenderingInfo &info);
// base / the highest motion group, at most cap (capped).
double perHighestGroup(const SymbolRenderingInfo &info, double base, double cap);
// How many different motion groups the layers use.
std::size_t motionGroupCount(const SymbolRenderingInfo &info);

// recipeFor(g) for every motion group g of the rendering, stored under g.
template <class F>
SymbolAnimationRecipe::LayerRecipeLookup::MotionGroups recipesByMotionGroup(const SymbolRenderingInfo &info,
                                                                           F &&recipeFor)
{
    SymbolAnimationRecipe::LayerRecipeLookup::MotionGroups recipes;
    for (const std::int64_t group : info.motionGroups())
        recipes.emplace(group, recipeFor(group));
    return recipes;
}

// The main symbol's recipe of a staggered effect. For the whole symbol,
// recipeFor(0) drives it as one; otherwise motion group g gets
// recipeFor(index × stagger), where the index counts up from group 0 or,
// fromHighest, down from the highest group.
template <class F>
SymbolAnimationRecipe staggeredRecipe(const SymbolRenderingInfo &info, bool wholeSymbol, double stagger,
                                      bool fromHighest, F &&recipeFor)
{
    if (wholeSymbol)
        return SymbolAnimationRecipe{.wholeSymbol = recipeFor(0.0)};
    const std::int64_t highest = highestMotionGroup(info);
    return SymbolAnimationRecipe{
        .layerRecipes = SymbolAnimationRecipe::LayerRecipeLookup::motionGroups(
            recipesByMotionGroup(info, [&](std::int64_t group) {
                const std::int64_t index = fromHighest ? highest - group : group;
                return recipeFor(static_cast<double>(index) * stagger);
            }))};
}

} // namespace TessaryShared::EffectStagger
