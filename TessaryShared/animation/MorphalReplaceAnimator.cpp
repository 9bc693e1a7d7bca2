/*
 * Decides how one symbol turns into another and builds the outgoing and incoming recipes that do
 * it. `ReplaceAnimator` reads the tags of both renderings, and `replaceTypeBetween` picks a type
 * from them; when it finds none, the plain direction effect is used. The dispatch then hands the
 * positions of the badge or slash layers to the matching builder. The two recipes of a badge or
 * slash effect are timed against each other, so a duration changed on one side usually has to
 * change on the other.
 */
#include "TessaryShared/animation/MorphalReplaceAnimator.h"

#include "TessaryShared/animationvalues/RecipeBuilder.h"

#include <algorithm>
#include <limits>

namespace TessaryShared {

namespace {

using Kind = MorphalReplaceAnimator::ReplaceType::Kind;
using LayerRecipes = MorphalReplaceAnimator::LayerRecipes;
using ZOrder = SymbolAnimationRecipe::LayerRecipeLookup::ZOrder;

// The entries of `recipes` at their positions, one per layer.
ZOrder arrayOf(const LayerRecipes &recipes, std::size_t count)
{
    // Positions from `count` on are dropped, and layers without a recipe stay absent: an entry for
    // layer 1 of 3 gives absent, recipe, absent.
    ZOrder array(count);
    for (const auto &[i, recipe] : recipes)
        if (i < count)
            array[i] = recipe;
    return array;
}

// Equal only when both are present.
bool sameTag(const std::optional<std::string> &a, const std::optional<std::string> &b)
{
    // Two symbols that both lack a tag must not pass for relatives, which a plain comparison of
    // the optionals would allow.
    return a && b && *a == *b;
}

std::size_t layerCount(const SymbolRenderingInfo &rendering)
{
    return rendering.constructedLayerSet().layers.size();
}

const LayerIndexSet &orEmpty(const std::optional<LayerIndexSet> &indices)
{
    static const LayerIndexSet empty;
    return indices ? *indices : empty;
}

// p goes to c + k × (p − c).
GkAffineTransform scaleAbout(double k, GkPoint c)
{
    return GkAffineTransformMake(k, 0, 0, k, c.x - k * c.x, c.y - k * c.y);
}

const SymbolAnimationCurvePoints standard{0.33, 0, 0.67, 1};

// The whole-symbol bounce of the badge effects, from 1, over 0.7 s.
PropertyAnimationRecipe<double> badgeBounce(double first, double second, double leadIn = 0)
{
    // The three stages add up to 0.217 + 0.217 + 0.266 = 0.7 s; a lead-in comes on top, so
    // `bounceOut(0.05)` lasts 0.75 s.
    return RecipeBuilder<double>(1)
        .delayIfPositive(leadIn)
        .animate(first, {0.55, 0, 0.67, 1}, 0.217)
        .animate(second, {0.45, 0, 0.67, 1}, 0.217)
        .animate(1, {0.25, 0, 0.55, 1}, 0.266)
        .recipe();
}
PropertyAnimationRecipe<double> bounceOut(double leadIn = 0) { return badgeBounce(0.95, 1.059, leadIn); }
PropertyAnimationRecipe<double> bounceIn() { return badgeBounce(1.05, 0.959); }

// Opacity from `from`: wait, cut to `to`, wait.
PropertyAnimationRecipe<double> opacitySwitch(double from, double wait, double to, double after)
{
    // The second wait changes no value but lengthens the track: `opacitySwitch(1, 0.167, 0, 0.1)`
    // shows the symbol for 0.167 s, hides it at once and runs for 0.267 s in all.
    return RecipeBuilder<double>(from).delay(wait).cut(to).delay(after).recipe();
}

// For every layer of the rendering: the badge recipe at a badge position,
// else the layer's entry in `others`, else nothing.
SymbolAnimationRecipe::LayerRecipeLookup withBadge(const SymbolRenderingInfo *rendering,
                                                     const LayerIndexSet &badges, const LayerAnimationRecipe &badge,
                                                     const LayerRecipes &others)
{
    if (!rendering)
        return SymbolAnimationRecipe::LayerRecipeLookup::zOrder({});
    // Works on a copy, and assigns rather than inserts, so the badge recipe wins where `others`
    // also has an entry.
    LayerRecipes recipes = others;
    for (std::size_t i : badges)
        if (i < layerCount(*rendering))
            recipes.insert_or_assign(i, badge);
    return MorphalReplaceAnimator::zOrderLookup(recipes, layerCount(*rendering));
}

} // namespace

// MARK: - Choosing the replace type

std::optional<MorphalReplaceAnimator::ReplaceType> MorphalReplaceAnimator::replaceTypeBetween(const LayerTagReader &a,
                                                                                            const LayerTagReader &b)
{
    // The order of the tests decides when several fit: badges, slashes, enclosures, and draw
    // guides as the last resort. A badged symbol with base `bell` followed by an unbadged one with
    // whole tag `bell` gives badgeDisappear, even if a layer has draw guides.
    if (a.isBadged() && !b.isBadged() && sameTag(a.baseSymbolTag, b.wholeSymbolTag))
        return ReplaceType::of(Kind::badgeDisappear);
    if (!a.isBadged() && b.isBadged() && sameTag(a.wholeSymbolTag, b.baseSymbolTag))
        return ReplaceType::of(Kind::badgeAppear);
    if (a.isBadged() && b.isBadged() && sameTag(a.baseSymbolTag, b.baseSymbolTag)) {
        // Two badged symbols on the same base end the search here: with equal badge types the
        // answer is none, and the slash, enclosure and draw tests are not reached.
        if (a.badgeType != b.badgeType)
            return ReplaceType::of(Kind::badgeReplace);
        return std::nullopt;
    }
    if (!a.isSlashed() && b.isSlashed() && sameTag(a.wholeSymbolTag, b.baseSymbolTag))
        return ReplaceType::of(Kind::slashAppear);
    if (a.isSlashed() && !b.isSlashed() && sameTag(a.baseSymbolTag, b.wholeSymbolTag))
        return ReplaceType::of(Kind::slashDisappear);
    if (std::optional<EnclosurePair> pair = enclosureMatch(a, b))
        return ReplaceType::enclosure(pair->match, std::move(pair->firstIndex), std::move(pair->secondIndex));
    if (a.hasDrawPath || b.hasDrawPath)
        return ReplaceType::of(Kind::draw);
    return std::nullopt;
}

std::optional<MorphalReplaceAnimator::EnclosurePair> MorphalReplaceAnimator::enclosureMatch(const LayerTagReader &a,
                                                                                          const LayerTagReader &b)
{
    if (a.enclosureTags.empty() || b.enclosureTags.empty())
        return std::nullopt;
    // Only the first entry of each map is compared, the lowest in enclosure order, so an enclosure
    // shared further down is not found. A different fill does not prevent the match; it makes it
    // secondary.
    const auto &[first, firstIndex] = *a.enclosureTags.begin();
    const auto &[second, secondIndex] = *b.enclosureTags.begin();
    if (first.enclosure.rawValue != second.enclosure.rawValue)
        return std::nullopt;
    return EnclosurePair{firstIndex, secondIndex,
                         first.isFilled == second.isFilled ? EnclosureMatch::primary : EnclosureMatch::secondary};
}

std::pair<LayerRecipes, LayerRecipes>
MorphalReplaceAnimator::baseLayerColorTransitions(const SymbolAnimationContext &in) const
{
    if (!in.secondInput)
        return {};
    const std::size_t mainCount = layerCount(in.mainInput);
    const std::size_t secondCount = layerCount(*in.secondInput);
    auto positions = [](std::size_t count) {
        LayerIndexSet all;
        for (std::size_t i = 0; i < count; ++i)
            all.insert(i);
        return all;
    };
    // The base layers of one symbol are paired with all layers of the other, and only when the
    // counts agree. Base layers {0, 1} of a badged symbol pair with {0, 1} of a plain symbol of
    // two layers; a plain symbol of three layers fails this test.
    LayerIndexSet mainLayers, secondLayers;
    // Here two absent tags count as equal.
    if (firstReader.baseLayerIndices && firstReader.baseSymbolTag == secondReader.wholeSymbolTag
        && firstReader.baseLayerIndices->size() == secondCount) {
        mainLayers = *firstReader.baseLayerIndices;
        secondLayers = positions(secondCount);
    } else if (secondReader.baseLayerIndices && secondReader.baseSymbolTag == firstReader.wholeSymbolTag
               && secondReader.baseLayerIndices->size() == mainCount) {
        mainLayers = positions(mainCount);
        secondLayers = *secondReader.baseLayerIndices;
    } else {
        return {};
    }
    auto [first, second] =
        SymbolRenderingInfo::pairedDrawModeRecipes(mainLayers, secondLayers, in.mainInput, in.secondInput, 0.25);
    std::pair<LayerRecipes, LayerRecipes> result;
    for (auto &[i, track] : first)
        result.first.emplace(i, LayerAnimationRecipe{.drawMode = std::move(track)});
    for (auto &[j, track] : second)
        result.second.emplace(j, LayerAnimationRecipe{.drawMode = std::move(track)});
    return result;
}

SymbolAnimationRecipe::LayerRecipeLookup MorphalReplaceAnimator::zOrderLookup(const LayerRecipes &recipes,
                                                                              std::size_t layerCount)
{
    return SymbolAnimationRecipe::LayerRecipeLookup::zOrder(arrayOf(recipes, layerCount));
}

// MARK: - The replace animator's choice

std::optional<SymbolAnimationSpec> ReplaceAnimator::makeAnimationSpec(const SymbolAnimationContext &in) const
{
    if (preferMorphalReplace && in.secondInput) {
        LayerTagReader first(in.mainInput);
        LayerTagReader second(*in.secondInput);
        if (std::optional<MorphalReplaceAnimator::ReplaceType> type =
                MorphalReplaceAnimator::replaceTypeBetween(first, second)) {
            MorphalReplaceAnimator morph;
            // The readers are moved only after the type has been chosen from them; the morph needs
            // them again for layer positions and colour pairing.
            morph.firstReader = std::move(first);
            morph.secondReader = std::move(second);
            morph.replaceType = std::move(*type);
            morph.direction = direction;
            morph.layerMode = layerMode;
            morph.drawOffReverse = reverseDrawOff;
            // Once a type is found its answer is final: if the morph gives no spec, the direction
            // effect below is not tried.
            return morph.makeAnimationSpec(in);
        }
    }
    return std::make_optional<SymbolAnimationSpec>(directionSpec(in, direction, layerMode));
}

bool ReplaceAnimator::canUseMorphalReplace(const RenderableSymbol &first, const RenderableSymbol &second,
                                           const SymbolRenderer &renderer)
{
    // Both symbols are rendered at the default metrics just to read their tags, and one that
    // cannot be rendered rules the morph out. The test is the one `makeAnimationSpec` uses,
    // without regard to `preferMorphalReplace`.
    const std::optional<SymbolRenderingInfo> a = renderer.render(first, SymbolRenderingMetrics::defaultValue);
    if (!a)
        return false;
    const std::optional<SymbolRenderingInfo> b = renderer.render(second, SymbolRenderingMetrics::defaultValue);
    if (!b)
        return false;
    return MorphalReplaceAnimator::replaceTypeBetween(LayerTagReader(*a), LayerTagReader(*b)).has_value();
}

// MARK: - Dispatch

std::optional<SymbolAnimationSpec> MorphalReplaceAnimator::makeAnimationSpec(const SymbolAnimationContext &in) const
{
    // Positions come from the reader of the symbol that has the part: the incoming one when it
    // appears, the outgoing one when it disappears, both when a badge is replaced.
    switch (replaceType.kind) {
    case Kind::badgeAppear: return badgeAppearSpec(orEmpty(secondReader.badgeLayerIndices), in);
    case Kind::badgeDisappear: return badgeDisappearSpec(orEmpty(firstReader.badgeLayerIndices), in);
    case Kind::badgeReplace: {
        SymbolAnimationSpec spec(badgeReplaceOutgoingRecipe(orEmpty(firstReader.badgeLayerIndices), in));
        spec.secondSymbol = badgeReplaceIncomingRecipe(orEmpty(secondReader.badgeLayerIndices), in);
        return spec;
    }
    case Kind::slashAppear: {
        SymbolAnimationSpec spec = slashAppearSpec(orEmpty(secondReader.slashLayerIndices), in);
        // `slashAppearSpec` itself returns a spec with isolateMultipleSymbols on, so it has to be
        // switched off after the call.
        spec.options.isolateMultipleSymbols = false;
        spec.options.invertZOrder = true;
        return spec;
    }
    case Kind::slashDisappear: {
        SymbolAnimationSpec spec = slashDisappearSpec(orEmpty(firstReader.slashLayerIndices), in);
        spec.options.isolateMultipleSymbols = false;
        return spec;
    }
    case Kind::draw: return drawReplaceSpec(in);
    case Kind::enclosureMatch:
        return enclosureMatchSpec(in, replaceType.match, replaceType.firstIndex, replaceType.secondIndex);
    }
    return std::nullopt;
}

// MARK: - Badges

GkPoint MorphalReplaceAnimator::badgeCentre(const SymbolRenderingInfo &rendering, const LayerIndexSet &badgeLayers)
{
    // The badge layer with the smallest bounding box gives the centre: of boxes 10 × 10 and 6 × 6
    // the second counts, and of equal areas the first in drawing order.
    std::optional<GkRect> smallest;
    double smallestArea = std::numeric_limits<double>::infinity();
    const SubpathsByIndex subpaths = subpathsByIndex(rendering.symbolPath.path().get());
    const auto &layers = rendering.constructedLayerSet().layers;
    for (std::size_t i : badgeLayers) {
        if (i >= layers.size())
            continue;
        const Platform::GkPathPtr path = layers[i].shape.resolvePath(subpaths);
        const GkRect box = GkPathGetPathBoundingBox(path.get());
        const double area = box.size.width * box.size.height;
        if (!smallest || area < smallestArea) {
            smallest = box;
            smallestArea = area;
        }
    }
    // With no usable layer the centre is the middle of the advance at half the cap height. An
    // advance of 20 and a cap height of 14 give (10, −7), negative because y points down.
    if (!smallest)
        return {rendering.symbolPath.advance() * 0.5, rendering.symbolPath.capHeight() * -0.5};
    return {smallest->origin.x + smallest->size.width * 0.5, smallest->origin.y + smallest->size.height * 0.5};
}

std::optional<SymbolAnimationSpec> MorphalReplaceAnimator::badgeAppearSpec(const LayerIndexSet &badgeLayers,
                                                                           const SymbolAnimationContext &in) const
{
    if (!in.secondInput)
        return std::nullopt;
    const GkPoint c = badgeCentre(*in.secondInput, badgeLayers);
    const LayerAnimationRecipe badge{
        .opacity = RecipeBuilder<double>(0).animate(1, standard, 0.25).recipe(),
        .transform = RecipeBuilder<GkAffineTransform>(scaleAbout(0.75, c))
                         .animate(scaleAbout(1, c), {0.33, 0, 0.2, 1}, 0.25)
                         .recipe(),
    };
    // The incoming half of the colour tracks is enough, as the outgoing symbol is given a constant
    // opacity of 0 below.
    const LayerRecipes second = baseLayerColorTransitions(in).second;

    SymbolAnimationRecipe incoming;
    // The incoming symbol stands in for the outgoing one from the first moment: it brings the base
    // layers and bounces up to 1.05, while its badge fades in and grows from 0.75 to full size in
    // 0.25 s.
    incoming.wholeSymbol = LayerAnimationRecipe{.scale = bounceIn()};
    incoming.layerRecipes = withBadge(&*in.secondInput, badgeLayers, badge, second);
    SymbolAnimationRecipe outgoing;
    outgoing.wholeSymbol = LayerAnimationRecipe{.opacity = PropertyAnimationRecipe<double>(0)};

    SymbolAnimationSpec spec(std::move(outgoing));
    spec.secondSymbol = std::move(incoming);
    spec.paddedDuration = 1.0;
    return spec;
}

SymbolAnimationSpec MorphalReplaceAnimator::badgeDisappearSpec(const LayerIndexSet &badgeLayers,
                                                               const SymbolAnimationContext &in) const
{
    const GkPoint c = badgeCentre(in.mainInput, badgeLayers);
    // The badge is fully faded at 0.167 s, the moment the outgoing symbol is cut to 0 and the
    // incoming one to 1. Its shrinking track runs on to 0.25 s, so the visible part stops short of
    // 0.75.
    const LayerAnimationRecipe badge{
        .opacity = RecipeBuilder<double>(1).animate(0, standard, 0.167).recipe(),
        .transform = RecipeBuilder<GkAffineTransform>(scaleAbout(1, c))
                         .animate(scaleAbout(0.75, c), {0.33, 0, 0.8, 0.7}, 0.25)
                         .recipe(),
    };
    const auto [first, second] = baseLayerColorTransitions(in);

    SymbolAnimationRecipe outgoing;
    outgoing.wholeSymbol = LayerAnimationRecipe{.opacity = opacitySwitch(1, 0.167, 0, 0.1), .scale = bounceOut()};
    outgoing.layerRecipes = withBadge(&in.mainInput, badgeLayers, badge, first);
    SymbolAnimationRecipe incoming;
    // Both symbols get the same bounce, so at the cut they stand at the same scale and the base
    // does not jump.
    incoming.wholeSymbol = LayerAnimationRecipe{.opacity = opacitySwitch(0, 0.167, 1, 0.1), .scale = bounceOut()};
    incoming.layerRecipes = withBadge(in.secondInput ? &*in.secondInput : nullptr, {}, badge, second);

    SymbolAnimationSpec spec(std::move(outgoing));
    spec.secondSymbol = std::move(incoming);
    spec.paddedDuration = 1.0;
    return spec;
}

SymbolAnimationRecipe MorphalReplaceAnimator::badgeReplaceOutgoingRecipe(const LayerIndexSet &badgeLayers,
                                                                         const SymbolAnimationContext &in) const
{
    const GkPoint c = badgeCentre(in.mainInput, badgeLayers);
    // The outgoing badge reaches half size at 0.25 s, just when opacity cuts over to the incoming
    // symbol. The opacity track lasts 0.25 + 0.5 = 0.75 s, as long as the 0.05 s lead-in and the
    // 0.7 s bounce together.
    const LayerAnimationRecipe badge{
        .transform = RecipeBuilder<GkAffineTransform>(scaleAbout(1, c))
                         .animate(scaleAbout(0.5, c), {0.75, 0, 0.8, 1}, 0.25)
                         .recipe(),
    };
    SymbolAnimationRecipe recipe;
    recipe.wholeSymbol = LayerAnimationRecipe{.opacity = opacitySwitch(1, 0.25, 0, 0.5), .scale = bounceOut(0.05)};
    recipe.layerRecipes = withBadge(&in.mainInput, badgeLayers, badge, {});
    return recipe;
}

SymbolAnimationRecipe MorphalReplaceAnimator::badgeReplaceIncomingRecipe(const LayerIndexSet &badgeLayers,
                                                                         const SymbolAnimationContext &in) const
{
    if (!in.secondInput)
        return {};
    const GkPoint c = badgeCentre(*in.secondInput, badgeLayers);
    // The wait holds the new badge at half size while its symbol is still hidden, so growth starts
    // at the cut, from the size the old badge had reached. Change this time together with the
    // outgoing recipe's.
    const LayerAnimationRecipe badge{
        .transform = RecipeBuilder<GkAffineTransform>(scaleAbout(0.5, c))
                         .delay(0.25)
                         .animate(scaleAbout(1, c), {0.2, 0, 0.25, 1}, 0.25)
                         .recipe(),
    };
    SymbolAnimationRecipe recipe;
    recipe.wholeSymbol = LayerAnimationRecipe{.opacity = opacitySwitch(0, 0.25, 1, 0.5), .scale = bounceOut(0.05)};
    recipe.layerRecipes = withBadge(&*in.secondInput, badgeLayers, badge, {});
    return recipe;
}

// MARK: - Slashes

namespace {

using Metrics = SlashComponent::Metrics;
using SlashMaskMode = LayerAnimationRecipe::SlashMaskMode;

// Each slash layer whose outline is a bar gets slashRecipe(its metrics);
// returns the metrics of the last one in drawing order.
template <class F>
std::optional<Metrics> putSlashRecipes(ZOrder &array, const SymbolRenderingInfo &rendering,
                                       const LayerIndexSet &slashLayers, F &&slashRecipe)
{
    std::optional<Metrics> last;
    for (std::size_t i : slashLayers) {
        if (i >= array.size())
            continue;
        if (std::optional<Metrics> m =
                SlashComponent::metrics(MorphalReplaceAnimator::layerPath(rendering, i).get())) {
            // The new recipe replaces the layer's whole entry, including a draw-mode track put
            // there before; a layer whose outline is no bar keeps the entry it had.
            array[i] = LayerAnimationRecipe{.slashMetrics = slashRecipe(*m)};
            last = m;
        }
    }
    return last;
}

// The mask on every present entry (but the slash recipes, when skipping them).
void putMasks(ZOrder &array, SlashMaskMode mode, const PropertyAnimationRecipe<GkPoint> &track, bool skipSlashes)
{
    // Layers without an entry get no mask. Slash layers have to be skipped on the side that owns
    // the bar, or the moving mask would cut into the bar as well.
    for (std::optional<LayerAnimationRecipe> &entry : array)
        if (entry && !(skipSlashes && entry->slashMetrics))
            entry->slashMask = std::make_pair(mode, track);
}

SymbolAnimationSpec slashSpec(ZOrder main, ZOrder second)
{
    SymbolAnimationRecipe outgoing;
    outgoing.layerRecipes = SymbolAnimationRecipe::LayerRecipeLookup::zOrder(std::move(main));
    SymbolAnimationRecipe incoming;
    incoming.layerRecipes = SymbolAnimationRecipe::LayerRecipeLookup::zOrder(std::move(second));
    SymbolAnimationSpec spec(std::move(outgoing));
    // The incoming recipe is set even when its array is empty, and `slashDisappearSpec` relies on
    // that when it writes through `secondSymbol`.
    spec.secondSymbol = std::move(incoming);
    return spec;
}

} // namespace

Platform::GkPathPtr MorphalReplaceAnimator::layerPath(const SymbolRenderingInfo &rendering, std::size_t layer)
{
    const auto &layers = rendering.constructedLayerSet().layers;
    if (layer >= layers.size())
        return Platform::GkPathPtr::adopt(GkPathCreateMutable());
    return layers[layer].shape.resolvePath(subpathsByIndex(rendering.symbolPath.path().get()));
}

SymbolAnimationSpec MorphalReplaceAnimator::slashAppearSpec(const LayerIndexSet &slashLayers,
                                                            const SymbolAnimationContext &in) const
{
    const SymbolAnimationCurvePoints drawIn{0.33, 0, 0.2, 1};
    const auto [first, second] = baseLayerColorTransitions(in);
    ZOrder main = arrayOf(first, layerCount(in.mainInput));
    ZOrder incoming;
    std::optional<Metrics> last;
    if (in.secondInput) {
        incoming = arrayOf(second, layerCount(*in.secondInput));
        last = putSlashRecipes(incoming, *in.secondInput, slashLayers, [&](const Metrics &m) {
            // The bar starts with both ends on its start point, shoots past its end by 0.333 s and
            // settles back at 0.666 s. For a bar 100 long, 1.08 puts the far end 8 beyond.
            const GkPoint past = SlashComponent::interpolate(m.startPoint, m.endPoint, 1.08);
            return RecipeBuilder<Metrics>({m.startPoint, m.startPoint, m.thickness})
                .animate({m.startPoint, past, m.thickness}, drawIn, 0.333)
                .animate(m, {0.17, 0.17, 0.2, 1}, 0.333)
                .recipe();
        });
    }
    if (last) {
        const GkRect box = GkPathGetPathBoundingBox(in.mainInput.symbolPath.path().get());
        const GkPoint corner{box.origin.x + box.size.width, box.origin.y + box.size.height};
        // The mask line sets out from the bar's start and reaches the lower right corner of the
        // outgoing symbol's box with the curve and duration of the bar's first stage, so both
        // sweep across in step.
        const auto track = RecipeBuilder<GkPoint>(last->startPoint).animate(corner, drawIn, 0.333).recipe();
        // Both symbols share the track with opposite modes, so masked layers show on one side
        // each. With the line at (10, 10), a spot at (5, 5) has 5 + 5 < 20 and belongs to the
        // incoming symbol, a spot at (15, 15) still to the outgoing one.
        putMasks(main, SlashMaskMode::hideNorthwest, track, false);
        putMasks(incoming, SlashMaskMode::revealNorthwest, track, true);
    }
    SymbolAnimationSpec spec = slashSpec(std::move(main), std::move(incoming));
    spec.options = {.isolateMultipleSymbols = true, .invertZOrder = true, .transformPaints = true};
    return spec;
}

SymbolAnimationSpec MorphalReplaceAnimator::slashDisappearSpec(const LayerIndexSet &slashLayers,
                                                               const SymbolAnimationContext &in) const
{
    const SymbolAnimationCurvePoints pullBack{0.33, 0, 0.67, 1};
    const auto [first, second] = baseLayerColorTransitions(in);
    ZOrder main = arrayOf(first, layerCount(in.mainInput));
    const std::optional<Metrics> last = putSlashRecipes(main, in.mainInput, slashLayers, [&](const Metrics &m) {
        return RecipeBuilder<Metrics>(m)
            .animate({m.startPoint, m.startPoint, m.thickness}, pullBack, 0.25)
            .delay(0.4)
            .recipe();
    });
    ZOrder incoming = in.secondInput ? arrayOf(second, layerCount(*in.secondInput)) : ZOrder{};
    if (last && in.secondInput) {
        const GkRect box = GkPathGetPathBoundingBox(in.secondInput->symbolPath.path().get());
        // Here the line runs backwards, from the bar's end to the upper left corner of the box:
        // the outgoing symbol keeps a shrinking north-west part while the incoming one appears
        // behind the line.
        const auto track = RecipeBuilder<GkPoint>(last->endPoint)
                               .animate(box.origin, pullBack, 0.25)
                               .delay(0.4)
                               .recipe();
        putMasks(main, SlashMaskMode::revealNorthwest, track, true);
        putMasks(incoming, SlashMaskMode::hideNorthwest, track, false);
    }
    // The bounce lasts 0.22 + 0.22 + 0.27 = 0.71 s and goes on both symbols, so they keep the same
    // scale while the mask passes between them.
    const auto bounce = RecipeBuilder<double>(1)
                            .animate(1.05, {0.55, 0, 0.67, 1}, 0.22)
                            .animate(0.97, {0.45, 0, 0.67, 1}, 0.22)
                            .animate(1, {0.25, 0, 0.55, 1}, 0.27)
                            .recipe();
    SymbolAnimationSpec spec = slashSpec(std::move(main), std::move(incoming));
    // The outgoing symbol is cut to 0 at 0.25 s, when the bar and the mask have reached their
    // ends; the rest of the bounce is seen on the incoming symbol alone.
    spec.mainSymbol.wholeSymbol =
        LayerAnimationRecipe{.opacity = RecipeBuilder<double>(1).delay(0.25).cut(0).recipe(), .scale = bounce};
    spec.secondSymbol->wholeSymbol = LayerAnimationRecipe{.scale = bounce};
    return spec;
}

} // namespace TessaryShared
