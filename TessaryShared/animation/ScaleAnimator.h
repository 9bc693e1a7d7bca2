// The scale effect: the symbol grows to 125 % (up) or shrinks to 50 % (down),
// holds for half a second and returns within 1 s; outside the wholeSymbol
// mode each motion group scales on its own, the groups shifted a little.
#pragma once

#include "TessaryShared/animation/SymbolAnimationDirection.h"
#include "TessaryShared/animation/SymbolAnimationLayerMode.h"
#include "TessaryShared/animation/SymbolAnimator.h"

#include <cstdint>

namespace TessaryShared {

struct ScaleAnimator : SpecSymbolAnimator<ScaleAnimator> {
    SymbolAnimationDirection direction = SymbolAnimationDirection::up;
    // individually moves like byLayer.
    SymbolAnimationLayerMode layerMode = SymbolAnimationLayerMode::byLayer;

    // Always a plan that lasts 1 s; reads only the main input.
    std::optional<SymbolAnimationSpec> makeAnimationSpec(const SymbolAnimationContext &in) const;

    // Stores the recipe of motion group `motionGroup` under it: a scale track
    // whose groups are shifted by min(0.2 / (highest + 1), 0.05) × (highest −
    // group), so the highest group has no shift. Upwards every group ends at
    // 1 s, a shifted one peaking earlier and holding longer; downwards a
    // shifted group starts later and ends earlier.
    static void scaleLayerRecipe(SymbolAnimationRecipe::LayerRecipeLookup::MotionGroups &recipes,
                                 std::int64_t motionGroup, std::int64_t highestMotionGroup,
                                 SymbolAnimationDirection direction);
};

} // namespace TessaryShared
