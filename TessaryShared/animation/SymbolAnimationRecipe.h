// The recipe of one symbol: a recipe for the symbol as a whole and recipes
// for its layers, found by motion group or by place in drawing order.
#pragma once

#include "TessaryShared/animation/LayerAnimationRecipe.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace TessaryShared {

struct SymbolAnimationRecipe {
    using Request = LayerAnimationAdjustments::Request;

    // Every layer of a motion group moves alike, or each layer by its place
    // in drawing order (0 first drawn; an absent entry leaves it still).
    struct LayerRecipeLookup {
        using MotionGroups = std::map<std::int64_t, LayerAnimationRecipe>;
        using ZOrder = std::vector<std::optional<LayerAnimationRecipe>>;

        static LayerRecipeLookup motionGroups(MotionGroups recipes)
        {
            LayerRecipeLookup lookup;
            lookup.motionGroups_ = std::move(recipes);
            return lookup;
        }
        static LayerRecipeLookup zOrder(ZOrder recipes)
        {
            LayerRecipeLookup lookup;
            lookup.byZOrder_ = true;
            lookup.zOrder_ = std::move(recipes);
            return lookup;
        }

        // The recipes of the lookup's kind; none for the other kind.
        const MotionGroups *motionGroupRecipes() const { return byZOrder_ ? nullptr : &motionGroups_; }
        const ZOrder *zOrderRecipes() const { return byZOrder_ ? &zOrder_ : nullptr; }
        // The recipe of the layer; none where the lookup has no entry for it.
        const LayerAnimationRecipe *recipe(std::int64_t motionGroup, std::int64_t zOrder) const;

    private:
        bool byZOrder_ = false;
        MotionGroups motionGroups_;
        ZOrder zOrder_;
    };

    std::optional<LayerAnimationRecipe> wholeSymbol = std::nullopt;
    std::optional<LayerRecipeLookup> layerRecipes = std::nullopt;

    // A whole-symbol request reads only the whole-symbol recipe, a layer
    // request only the layer recipes; none where no recipe answers.
    std::optional<LayerAnimationAdjustments> layerAdjustments(const Request &request, double t) const;
    // The longest of the whole-symbol and the layer recipes; 0 without any.
    double effectiveDuration() const;
};

} // namespace TessaryShared
