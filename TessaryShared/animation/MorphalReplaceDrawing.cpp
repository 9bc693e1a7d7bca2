// The draw and enclosure builders of Morphal Replace: the outgoing symbol is
// drawn off along its draw guides and the incoming one drawn on; layers
// without draw guides take the layered replace recipes of the direction.
#include "TessaryShared/animation/DrawAnimator.h"
#include "TessaryShared/animation/MorphalReplaceAnimator.h"
#include "TessaryShared/animationvalues/RecipeBuilder.h"
#include "TessaryShared/geometry/DrawLog.h"

#include <algorithm>
#include <string>

namespace TessaryShared {

namespace {

using LayerRecipes = MorphalReplaceAnimator::LayerRecipes;
using EnclosureMatch = MorphalReplaceAnimator::EnclosureMatch;

// This one tag value is used by both the layer filter and the tie check, so the two agree on which
// layers belong to the enclosure's outline.
const std::string enclosureStroke(Enclosure::strokeMarkerTag);

// Handed to the draw animator as its layer filter, where true keeps the operation. It must leave
// out the same layers that containsDrawTies skips, or a rendering could count as having ties that
// the animator was told to ignore.
bool isOutsideEnclosureStroke(const SymbolRenderingInfo::Operation &operation)
{
    return !operation.layerTags.contains(enclosureStroke);
}

// Whether a layer of the annotation (inside shape groups too) has draw ties,
// leaving out the enclosure's outline when asked.
bool containsDrawTies(const UnifiedSymbolAnnotation &annotation, bool ignoringEnclosureStroke)
{
    for (const auto &[id, layer] : annotation.layerTree.identifiedLayers()) {
        const auto &tags = layer.info.tags;
        if (ignoringEnclosureStroke && std::find(tags.begin(), tags.end(), enclosureStroke) != tags.end())
            continue;
        // One tied layer settles the answer for the whole annotation. Which layers are actually
        // drawn is decided later, position by position, in drawLayerRecipes.
        if (layer.info.hasDraw())
            return true;
    }
    return false;
}

// Puts the wait in front of the existing segments, so the whole track shifts later with its own
// timing unchanged. An absent track stays absent, which leaves that property unanimated.
template <class T>
void delayTrack(std::optional<PropertyAnimationRecipe<T>> &track, double seconds)
{
    if (track)
        track->segments.insert(track->segments.begin(), PropertyAnimationRecipe<T>::Segment::delay(seconds));
}

// A drawn layer waits pathDelay before it draws (with what rides on it); any
// other layer's fade and scale wait trackDelay.
void delayIncoming(LayerRecipes &recipes, double pathDelay, double trackDelay)
{
    for (auto &[i, recipe] : recipes) {
        if (recipe.path) {
            // The path and its attachment shift by the same amount. With different delays, the
            // attached part would lose step with the stroke it follows.
            recipe.path = recipe.path->delayed(pathDelay);
            if (recipe.attachment)
                recipe.attachment = recipe.attachment->delayed(pathDelay);
        } else {
            // Just opacity and scale are shifted here; a draw mode track would keep its start
            // time.
            delayTrack(recipe.opacity, trackDelay);
            delayTrack(recipe.scale, trackDelay);
        }
    }
}

// The second parameter seeds the maximum, so calls can be nested to cover several maps. An empty
// map returns the seed.
double longestOf(const LayerRecipes &recipes, double longest = 0)
{
    for (const auto &[i, recipe] : recipes)
        longest = std::max(longest, recipe.maximumDuration());
    return longest;
}

// Each count must come from the same rendering as its recipes, because recipes at positions past
// the count are dropped. The second symbol's recipe is set even when its map is empty, so callers
// may dereference it.
SymbolAnimationSpec drawnSpec(const LayerRecipes &main, std::size_t mainCount, const LayerRecipes &second,
                              std::size_t secondCount)
{
    SymbolAnimationRecipe outgoing;
    outgoing.layerRecipes = MorphalReplaceAnimator::zOrderLookup(main, mainCount);
    SymbolAnimationRecipe incoming;
    incoming.layerRecipes = MorphalReplaceAnimator::zOrderLookup(second, secondCount);
    SymbolAnimationSpec spec(std::move(outgoing));
    spec.secondSymbol = std::move(incoming);
    return spec;
}

// Counts the same constructed layers that drawLayerRecipes walks, so map positions and array
// lengths refer to one drawing order.
std::size_t layerCount(const SymbolRenderingInfo &rendering)
{
    return rendering.constructedLayerSet().layers.size();
}

} // namespace

ReplaceAnimator::LayeredRecipes MorphalReplaceAnimator::fallbackRecipes(const SymbolAnimationContext &in) const
{
    switch (direction) {
    case Direction::downUp: return ReplaceAnimator::downUpLayeredRecipe(in, true);
    case Direction::upUp: return ReplaceAnimator::upUpLayeredRecipe(in);
    case Direction::offUp: return ReplaceAnimator::offUpLayeredRecipe(in);
    }
    // Reached only for a value outside the enumeration. Both group maps are then empty, so layers
    // that are not drawn get no recipe and stay still.
    return {};
}

// The animator picks its symbol through useSecondSymbol, while the loop walks the rendering passed
// in. The two must name the same symbol, or drawn recipes would land on the wrong layers.
MorphalReplaceAnimator::DrawLayerRecipes
MorphalReplaceAnimator::drawLayerRecipes(const SymbolAnimationContext &in, const SymbolRenderingInfo &rendering,
                                         const LayerIndexSet &excluding, const ReplaceAnimator::GroupRecipes &fallback,
                                         DrawLayerOptions options) const
{
    DrawAnimator animator;
    animator.drawOff = options.drawOff;
    animator.reverseDrawOff = options.drawOff && drawOffReverse;
    animator.useSecondSymbol = options.useSecondSymbol;
    animator.layerMode = options.forceWholeSymbol ? SymbolAnimationLayerMode::wholeSymbol : layerMode;
    if (options.ignoreEnclosureStroke)
        animator.layerFilter = isOutsideEnclosureStroke;
    const std::optional<SymbolAnimationSpec> drawSpec = animator.makeAnimationSpec(in);
    const bool hasTies = containsDrawTies(rendering.annotation, options.ignoreEnclosureStroke);
    // Points into drawSpec, which therefore has to outlive the loop. The recipes are read from the
    // spec's main symbol even when the second symbol is the one being drawn.
    const SymbolAnimationRecipe::LayerRecipeLookup::ZOrder *drawn =
        drawSpec && drawSpec->mainSymbol.layerRecipes ? drawSpec->mainSymbol.layerRecipes->zOrderRecipes() : nullptr;

    DrawLayerRecipes result;
    const auto &layers = rendering.constructedLayerSet().layers;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (excluding.contains(i))
            continue;
        // A drawn recipe needs a tie somewhere in the annotation, a position inside the array and
        // an entry there. If one of these is missing, the layer falls back to its motion group's
        // recipe.
        if (hasTies && drawn && i < drawn->size() && (*drawn)[i]) {
            const LayerAnimationRecipe &recipe = *(*drawn)[i];
            result.drawDuration = std::max(result.drawDuration, recipe.maximumDuration());
            result.recipes.emplace(i, recipe);
        } else if (auto found = fallback.find(layers[i].info.motionGroup); found != fallback.end()) {
            result.fallbackDuration = std::max(result.fallbackDuration, found->second.maximumDuration());
            result.recipes.emplace(i, found->second);
        }
    }
    return result;
}

std::optional<SymbolAnimationSpec> MorphalReplaceAnimator::drawReplaceSpec(const SymbolAnimationContext &in) const
{
    if (!in.secondInput) {
        drawLogger().error("Missing second input for animation recipe.");
        return std::nullopt;
    }
    const auto [first, second] = fallbackRecipes(in);
    const DrawLayerRecipes outgoing = drawLayerRecipes(in, in.mainInput, {}, first, {.drawOff = true});
    DrawLayerRecipes incoming = drawLayerRecipes(in, *in.secondInput, {}, second, {.useSecondSymbol = true});
    // Incoming strokes wait for the longest outgoing recipe, but fades and scales wait only for
    // outgoing strokes. With 0.4 s drawn and 0.25 s fallback, both wait 0.4 s; with nothing drawn,
    // strokes wait 0.25 s and fades start at once.
    delayIncoming(incoming.recipes, std::max(outgoing.drawDuration, outgoing.fallbackDuration), outgoing.drawDuration);
    return drawnSpec(outgoing.recipes, layerCount(in.mainInput), incoming.recipes, layerCount(*in.secondInput));
}

std::optional<SymbolAnimationSpec> MorphalReplaceAnimator::enclosureMatchSpec(const SymbolAnimationContext &in,
                                                                              EnclosureMatch match,
                                                                              const LayerIndexSet &firstIndex,
                                                                              const LayerIndexSet &secondIndex) const
{
    if (!in.secondInput) {
        drawLogger().error("Missing info to construct matching enclosure animation recipe.");
        return std::nullopt;
    }
    const auto [first, second] = fallbackRecipes(in);
    const DrawLayerOptions drawOff{.drawOff = true, .forceWholeSymbol = true, .ignoreEnclosureStroke = true};
    const DrawLayerOptions drawOn{.useSecondSymbol = true, .forceWholeSymbol = true, .ignoreEnclosureStroke = true};
    // The matched enclosure layers are excluded because they get their own recipes further down.
    DrawLayerRecipes outgoing = drawLayerRecipes(in, in.mainInput, firstIndex, first, drawOff);
    const double d1 = outgoing.drawDuration;
    // Without outgoing strokes, the wait is the longest fallback but at least 0.083 s, the length
    // of the enclosure fade. A fallback of 0.05 s thus gives 0.083 s.
    const double pathDelay = d1 != 0 ? d1 : std::max(0.083, outgoing.fallbackDuration);
    DrawLayerRecipes incoming = drawLayerRecipes(in, *in.secondInput, secondIndex, second, drawOn);
    // Must run before the enclosure recipes are added: their opacity tracks already contain their
    // wait and would otherwise be delayed a second time.
    delayIncoming(incoming.recipes, pathDelay, d1);

    const SymbolAnimationCurvePoints fade{0.33, 0, 0.67, 1};
    if (match == EnclosureMatch::secondary) {
        // The fades follow one another so that the enclosure never thins out. With a pathDelay of
        // 0.5 s, the incoming enclosure fades in from 0.417 s to 0.5 s, and the outgoing one stays
        // opaque until 0.5 s and is gone at 0.583 s.
        for (std::size_t i : firstIndex)
            outgoing.recipes.insert_or_assign(
                i, LayerAnimationRecipe{
                       .opacity = RecipeBuilder<double>(1).delay(pathDelay).animate(0, fade, 0.083).recipe()});
        for (std::size_t j : secondIndex)
            incoming.recipes.insert_or_assign(
                j, LayerAnimationRecipe{.opacity = RecipeBuilder<double>(0)
                                                       .delayIfPositive(pathDelay - 0.083)
                                                       .animate(1, fade, 0.083)
                                                       .recipe()});
    } else {
        // Measured after delayIncoming, so the waits count. Outgoing recipes of 0.4 s and an
        // incoming stroke of 0.5 s delayed by 0.4 s give 0.9 s.
        const double longest = longestOf(incoming.recipes, longestOf(outgoing.recipes));
        auto [firstTracks, secondTracks] = SymbolRenderingInfo::pairedDrawModeRecipes(
            firstIndex, secondIndex, in.mainInput, in.secondInput, longest);
        for (auto &[i, track] : firstTracks)
            outgoing.recipes.insert_or_assign(i, LayerAnimationRecipe{.drawMode = std::move(track)});
        for (auto &[j, track] : secondTracks)
            incoming.recipes.insert_or_assign(j, LayerAnimationRecipe{.drawMode = std::move(track)});
    }

    SymbolAnimationSpec spec =
        drawnSpec(outgoing.recipes, layerCount(in.mainInput), incoming.recipes, layerCount(*in.secondInput));
    spec.options = {.isolateMultipleSymbols = true,
                    .invertZOrder = match == EnclosureMatch::primary,
                    .transformPaints = true};
    // Both symbols switch at the same instant, pathDelay, with a cut instead of a fade, so one is
    // hidden exactly when the other appears. The final 0.05 s holds the new opacity.
    if (match == EnclosureMatch::primary) {
        spec.mainSymbol.wholeSymbol =
            LayerAnimationRecipe{.opacity = RecipeBuilder<double>(1).delay(pathDelay).cut(0).delay(0.05).recipe()};
        spec.secondSymbol->wholeSymbol =
            LayerAnimationRecipe{.opacity = RecipeBuilder<double>(0).delay(pathDelay).cut(1).delay(0.05).recipe()};
    }
    return spec;
}

} // namespace TessaryShared
