// The replace effect: the symbol on screen (the main symbol) gives way to an
// incoming one (the second symbol). The outgoing symbol shrinks away
// (downUp), grows and fades (upUp) or switches off (offUp), and the incoming
// one grows into place; either the whole symbol at once or each motion group
// with a small stagger. Every direction plan lasts 1 s. Two symbols that
// share structure (a badge, a slash, an enclosure, draw guides) morph
// instead, unless preferMorphalReplace is off.
#pragma once

#include "TessaryShared/animation/SymbolAnimationLayerMode.h"
#include "TessaryShared/animation/SymbolAnimator.h"
#include "TessaryShared/rendering/SymbolRenderer.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace TessaryShared {

struct ReplaceAnimator : SpecSymbolAnimator<ReplaceAnimator> {
    enum class Direction { downUp, upUp, offUp };
    // Recipes by motion group, for the outgoing (first) and the incoming
    // (second) symbol.
    using GroupRecipes = SymbolAnimationRecipe::LayerRecipeLookup::MotionGroups;
    using LayeredRecipes = std::pair<GroupRecipes, GroupRecipes>;
    using OpacityTracks = std::pair<PropertyAnimationRecipe<double>, PropertyAnimationRecipe<double>>;

    // byLayer and individually both animate by motion group.
    SymbolAnimationLayerMode layerMode = SymbolAnimationLayerMode::wholeSymbol;
    Direction direction = Direction::upUp;
    // Morph symbols that share structure instead of swapping them.
    bool preferMorphalReplace = true;
    // In a morph by drawing, erase the outgoing strokes from their ends.
    bool reverseDrawOff = true;

    // The symbol view renders the incoming symbol into the context's second input.
    explicit ReplaceAnimator(std::optional<RenderableSymbolSnapshot> secondSymbol)
        : secondSymbol_(std::move(secondSymbol)) {}

    std::optional<RenderableSymbolSnapshot> secondSymbol() const { return secondSymbol_; }
    void setSecondSymbol(std::optional<RenderableSymbolSnapshot> symbol) { secondSymbol_ = std::move(symbol); }

    // The morph of the pair when preferred and the pair shares structure,
    // else the direction plan of this animator's direction and layer mode.
    std::optional<SymbolAnimationSpec> makeAnimationSpec(const SymbolAnimationContext &in) const;
    // Whether the two symbols, rendered at the default metrics, would morph.
    static bool canUseMorphalReplace(const RenderableSymbol &first, const RenderableSymbol &second,
                                     const SymbolRenderer &renderer);

    // The main input is the outgoing symbol, the second input the incoming
    // one; a context without a second input animates only the outgoing one.
    static SymbolAnimationSpec directionSpec(const SymbolAnimationContext &in, Direction direction,
                                             SymbolAnimationLayerMode layerMode);
    // The two curves of a direction, under their short names.
    static std::map<std::string, SymbolAnimationCurvePoints> timingCurves(Direction direction);

    // Per motion group of each symbol, the stagger being min(0.15 / G,
    // 0.05) for a symbol whose highest group is G. Without a second input
    // the second table is empty.
    // Down-up: the outgoing groups shrink from the highest one on, all gone
    // at 0.25 s; the incoming ones grow from 0.25 s, the lowest done first.
    // With includeWholeSymbolRecipe each recipe also carries the opacity
    // switch of downUpWholeSymbolRecipe.
    static LayeredRecipes downUpLayeredRecipe(const SymbolAnimationContext &in, bool includeWholeSymbolRecipe);
    // The switch at 0.25 s: the outgoing symbol's opacity from 1 to 0, the
    // incoming one's from 0 to 1 (the context is not read).
    static OpacityTracks downUpWholeSymbolRecipe(const SymbolAnimationContext &in);
    // Up-up: the outgoing groups grow and fade by 0.25 s; the incoming
    // groups grow in from 1/6 s on, the lowest first, all done at 0.5 s.
    static LayeredRecipes upUpLayeredRecipe(const SymbolAnimationContext &in);
    // Off-up: the outgoing groups vanish at once; the incoming ones grow in
    // by 0.25 s, the highest taking longest.
    static LayeredRecipes offUpLayeredRecipe(const SymbolAnimationContext &in);
    // The layered down-up plan: the groups' scales, with the opacity switch
    // on the whole symbols.
    static SymbolAnimationSpec addDownUpLayeredAnimations(const SymbolAnimationContext &in);

private:
    std::optional<RenderableSymbolSnapshot> secondSymbol_;

    static SymbolAnimationSpec downUpWholeSymbolSpec();
    static SymbolAnimationSpec upUpWholeSymbolSpec();
    static SymbolAnimationSpec offUpWholeSymbolSpec();
    static SymbolAnimationSpec upUpLayeredSpec(const SymbolAnimationContext &in);
    static SymbolAnimationSpec offUpLayeredSpec(const SymbolAnimationContext &in);
};

} // namespace TessaryShared
