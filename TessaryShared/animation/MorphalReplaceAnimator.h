// Morphal Replace: the replace effect for two symbols that share structure.
// One is the other plus a badge or a slash, both sit in the same enclosure,
// or either has draw guides. Only what differs moves (the badge, the slash,
// the enclosed content); the layers both share change colour in place.
//
// The replace type is read from the layer tags of the two renderings; each
// type has its builder. Layer recipes are addressed by drawing order: every
// array holds one entry per layer of its rendering, absent where the layer
// stays still.
#pragma once

#include "TessaryShared/animation/LayerTagReader.h"
#include "TessaryShared/animation/ReplaceAnimator.h"
#include "TessaryShared/animation/SymbolAnimationLayerMode.h"
#include "TessaryShared/animation/SymbolAnimator.h"

#include <cstddef>
#include <map>
#include <optional>
#include <utility>

namespace TessaryShared {

struct MorphalReplaceAnimator : SpecSymbolAnimator<MorphalReplaceAnimator> {
    // Both enclosures filled or both outlined (primary), or one of each.
    enum class EnclosureMatch { primary, secondary };

    struct ReplaceType {
        enum class Kind { enclosureMatch, badgeAppear, badgeDisappear, badgeReplace, slashAppear, slashDisappear, draw };

        Kind kind = Kind::draw;
        // For enclosureMatch: how the enclosures match, and the positions of
        // their layers in the first and in the second rendering.
        EnclosureMatch match = EnclosureMatch::primary;
        LayerIndexSet firstIndex;
        LayerIndexSet secondIndex;

        static ReplaceType of(Kind kind) { return {kind, EnclosureMatch::primary, {}, {}}; }
        static ReplaceType enclosure(EnclosureMatch match, LayerIndexSet firstIndex, LayerIndexSet secondIndex)
        {
            return {Kind::enclosureMatch, match, std::move(firstIndex), std::move(secondIndex)};
        }

        // Equal by kind; enclosure matches also by match kind and both sets.
        friend bool operator==(const ReplaceType &a, const ReplaceType &b)
        {
            if (a.kind != b.kind)
                return false;
            return a.kind != Kind::enclosureMatch
                || (a.match == b.match && a.firstIndex == b.firstIndex && a.secondIndex == b.secondIndex);
        }
    };

    struct EnclosurePair {
        LayerIndexSet firstIndex;
        LayerIndexSet secondIndex;
        EnclosureMatch match = EnclosureMatch::primary;
    };

    using LayerRecipes = std::map<std::size_t, LayerAnimationRecipe>;
    using Direction = ReplaceAnimator::Direction;

    LayerTagReader firstReader;
    LayerTagReader secondReader;
    ReplaceType replaceType;
    Direction direction = Direction::downUp;
    SymbolAnimationLayerMode layerMode = SymbolAnimationLayerMode::wholeSymbol;
    bool drawOffReverse = true;

    // The plan of the replace type's builder; none when the builder needs a
    // second rendering the context lacks.
    std::optional<SymbolAnimationSpec> makeAnimationSpec(const SymbolAnimationContext &in) const;

    // MARK: Choosing the replace type

    // How the first symbol (a) becomes the second (b); none when they share
    // no structure the effect can use, or differ by nothing it animates.
    static std::optional<ReplaceType> replaceTypeBetween(const LayerTagReader &a, const LayerTagReader &b);
    // The first enclosure of each reader, when both are the same enclosure.
    static std::optional<EnclosurePair> enclosureMatch(const LayerTagReader &a, const LayerTagReader &b);
    // The base symbol's layers inside the derived symbol paired with the
    // plain symbol's layers, each pair changing from the outgoing to the
    // incoming draw mode over 0.25 s; keyed by position in the main and in
    // the second rendering. Empty when the layers do not pair up.
    std::pair<LayerRecipes, LayerRecipes> baseLayerColorTransitions(const SymbolAnimationContext &in) const;
    // The recipes placed at their layers' positions in an array of
    // layerCount entries; recipes for positions past the end are dropped.
    static SymbolAnimationRecipe::LayerRecipeLookup zOrderLookup(const LayerRecipes &recipes, std::size_t layerCount);

    // MARK: Badges

    // Where a badge scales about: the middle of the smallest box among the
    // badge layers' outlines (the earlier on a tie), or of the metrics
    // rectangle without badge layers. Positions outside the layers are skipped.
    static GkPoint badgeCentre(const SymbolRenderingInfo &rendering, const LayerIndexSet &badgeLayers);
    std::optional<SymbolAnimationSpec> badgeAppearSpec(const LayerIndexSet &badgeLayers,
                                                       const SymbolAnimationContext &in) const;
    SymbolAnimationSpec badgeDisappearSpec(const LayerIndexSet &badgeLayers, const SymbolAnimationContext &in) const;
    SymbolAnimationRecipe badgeReplaceOutgoingRecipe(const LayerIndexSet &badgeLayers,
                                                     const SymbolAnimationContext &in) const;
    SymbolAnimationRecipe badgeReplaceIncomingRecipe(const LayerIndexSet &badgeLayers,
                                                     const SymbolAnimationContext &in) const;

    // MARK: Slashes

    // The outline of a layer: its shape resolved against the rendering's
    // subpaths, composites through the curve-preserving boolean operations.
    static Platform::GkPathPtr layerPath(const SymbolRenderingInfo &rendering, std::size_t layer);
    SymbolAnimationSpec slashAppearSpec(const LayerIndexSet &slashLayers, const SymbolAnimationContext &in) const;
    SymbolAnimationSpec slashDisappearSpec(const LayerIndexSet &slashLayers, const SymbolAnimationContext &in) const;

    // MARK: Draw guides and enclosures

    struct DrawLayerRecipes {
        LayerRecipes recipes;
        // The longest drawn recipe, and the longest fallback recipe.
        double drawDuration = 0;
        double fallbackDuration = 0;
    };
    struct DrawLayerOptions {
        bool useSecondSymbol = false;
        bool drawOff = false;
        bool forceWholeSymbol = false;
        bool ignoreEnclosureStroke = false;
    };
    // The draw animator's recipe for each layer it draws by its ties, else
    // the fallback of the layer's motion group, else nothing; layers in
    // excluding are left out.
    DrawLayerRecipes drawLayerRecipes(const SymbolAnimationContext &in, const SymbolRenderingInfo &rendering,
                                      const LayerIndexSet &excluding, const ReplaceAnimator::GroupRecipes &fallback,
                                      DrawLayerOptions options) const;
    // The layered replace recipes of the direction, the whole-symbol switch
    // included for down-up.
    ReplaceAnimator::LayeredRecipes fallbackRecipes(const SymbolAnimationContext &in) const;
    std::optional<SymbolAnimationSpec> drawReplaceSpec(const SymbolAnimationContext &in) const;
    std::optional<SymbolAnimationSpec> enclosureMatchSpec(const SymbolAnimationContext &in, EnclosureMatch match,
                                                          const LayerIndexSet &firstIndex,
                                                          const LayerIndexSet &secondIndex) const;
};

} // namespace TessaryShared
