/*
 * Builds the plans that swap one symbol for another, as pairs of keyframe tracks for the outgoing
 * and the incoming symbol. directionSpec picks a builder by direction and layer mode and then
 * gives the result its common length and curves. The layered builders get a table of recipes per
 * motion group for each symbol through byGroup, which works out the stagger; the whole-symbol
 * builders use fixed times and need no context. In both, the tracks meet at times counted from a
 * shared zero, so a changed delay on one side must be matched on the other.
 */
#include "TessaryShared/animation/ReplaceAnimator.h"

#include "TessaryShared/animation/EffectStagger.h"
#include "TessaryShared/animationvalues/RecipeBuilder.h"

namespace TessaryShared {

namespace {

using Direction = ReplaceAnimator::Direction;
using GroupRecipes = ReplaceAnimator::GroupRecipes;
using Lookup = SymbolAnimationRecipe::LayerRecipeLookup;
using Track = RecipeBuilder<double>;

// The named curves of the directions.
const SymbolAnimationCurvePoints t1{0.75, 0, 0.8, 1};
const SymbolAnimationCurvePoints t12{0.33, 0, 0.83, 0.83};
const SymbolAnimationCurvePoints t3{0.2, 0, 0.25, 1};
const SymbolAnimationCurvePoints t34{0.17, 0.17, 0.67, 1};
const SymbolAnimationCurvePoints t4{0.33, 0, 0.67, 1};
const SymbolAnimationCurvePoints linear{0, 0, 1, 1};

// Seconds, not a fraction: the time by which the outgoing symbol is gone in each direction.
constexpr double half = 0.25;
constexpr double sixth = 0.16666666666666666;

// recipeFor(g, k × stagger) for every motion group g of the rendering, k
// being how far g lies below the highest group; none without a rendering.
template <class F>
GroupRecipes byGroup(const SymbolRenderingInfo *info, F &&recipeFor)
{
    // A null rendering is the normal case of a context without a second input and gives an empty
    // table.
    if (!info)
        return {};
    // The stagger is found per symbol, so the two symbols of a pair can have different ones. With
    // highest group 5 it is 0.15 / 5 = 0.03 s, and group 0 gets a shift of 0.15 s. The shift of a
    // group from 0 up to the highest stays within 0.15 s, which leaves at least 0.1 s of the
    // quarter second for its move.
    const std::int64_t highest = EffectStagger::highestMotionGroup(*info);
    const double stagger = EffectStagger::perHighestGroup(*info, 0.15, 0.05);
    return EffectStagger::recipesByMotionGroup(*info, [&](std::int64_t group) {
        return recipeFor(group, stagger, static_cast<double>(highest - group) * stagger);
    });
}

// The pointer refers into the context, so it must not be kept longer than the context lives.
const SymbolRenderingInfo *incoming(const SymbolAnimationContext &in)
{
    return in.secondInput ? &*in.secondInput : nullptr;
}

SymbolAnimationSpec replacing(SymbolAnimationRecipe main, SymbolAnimationRecipe second)
{
    SymbolAnimationSpec spec(std::move(main));
    spec.secondSymbol = std::move(second);
    return spec;
}

LayerAnimationRecipe opacityOnly(PropertyAnimationRecipe<double> opacity)
{
    return LayerAnimationRecipe{.opacity = std::move(opacity)};
}

} // namespace

SymbolAnimationSpec ReplaceAnimator::directionSpec(const SymbolAnimationContext &in, Direction direction,
                                                   SymbolAnimationLayerMode layerMode)
{
    // The other two modes take the layered path alike.
    const bool whole = layerMode == SymbolAnimationLayerMode::wholeSymbol;
    SymbolAnimationSpec built;
    switch (direction) {
    case Direction::downUp: built = whole ? downUpWholeSymbolSpec() : addDownUpLayeredAnimations(in); break;
    case Direction::upUp: built = whole ? upUpWholeSymbolSpec() : upUpLayeredSpec(in); break;
    case Direction::offUp: built = whole ? offUpWholeSymbolSpec() : offUpLayeredSpec(in); break;
    }
    // Takes over just the recipes and options of the built plan; its length and curves are set
    // here, so a builder need not set them. The tracks themselves end at 0.5 s or sooner, and the
    // padding brings each direction to the same 1 s.
    SymbolAnimationSpec spec(std::move(built.mainSymbol));
    spec.secondSymbol = std::move(built.secondSymbol);
    spec.paddedDuration = 1.0;
    spec.timingCurves = timingCurves(direction);
    spec.options = built.options;
    return spec;
}

std::map<std::string, SymbolAnimationCurvePoints> ReplaceAnimator::timingCurves(Direction direction)
{
    switch (direction) {
    case Direction::downUp: return {{"T1", t1}, {"T3", t3}};
    case Direction::upUp: return {{"T1/2", t12}, {"T3/4", t34}};
    // Leaves the switch for the return below, which also serves as the function's final return.
    case Direction::offUp: break;
    }
    return {{"T3", t3}, {"T4", t4}};
}

ReplaceAnimator::OpacityTracks ReplaceAnimator::downUpWholeSymbolRecipe(const SymbolAnimationContext &)
{
    // The cut makes the value jump without a ramp in between. Both tracks switch at the same
    // moment, so one symbol replaces the other with no overlap, and the 0.1 s hold after it makes
    // each track 0.35 s long.
    return {Track(1).delay(half).cut(0).delay(0.1).recipe(), Track(0).delay(half).cut(1).delay(0.1).recipe()};
}

ReplaceAnimator::LayeredRecipes ReplaceAnimator::downUpLayeredRecipe(const SymbolAnimationContext &in,
                                                                     bool includeWholeSymbolRecipe)
{
    // Named values rather than a structured binding: lambdas below capture
    // them, which not every compiler allows for bindings.
    const auto opacities = downUpWholeSymbolRecipe(in);
    const auto &outgoingOpacity = opacities.first;
    const auto &incomingOpacity = opacities.second;
    // Adds the opacity track only on request, so a caller that puts the switch on the whole
    // symbols gets recipes with scale alone.
    auto withOpacity = [&](LayerAnimationRecipe recipe, const PropertyAnimationRecipe<double> &opacity) {
        if (includeWholeSymbolRecipe)
            recipe.opacity = opacity;
        return recipe;
    };
    return {
        byGroup(&in.mainInput,
                [&](std::int64_t, double, double shift) {
                    // The wait and the shrinking add up to 0.25 s for every group. With highest
                    // group 2 the stagger is 0.05 s: group 2 shrinks from 0 to 0.25 s, group 0
                    // waits 0.1 s and shrinks in the remaining 0.15 s.
                    return withOpacity(
                        LayerAnimationRecipe{.scale = Track(1).delay(shift).animate(0.5, t1, half - shift).recipe()},
                        outgoingOpacity);
                }),
        byGroup(incoming(in),
                [&](std::int64_t, double, double shift) {
                    // Here the shift shortens the growth instead of delaying it. All groups start
                    // at 0.25 s; with the same numbers group 0 is done at 0.4 s and group 2 at 0.5
                    // s.
                    return withOpacity(
                        LayerAnimationRecipe{.scale = Track(0.5).delay(half).animate(1, t3, half - shift).recipe()},
                        incomingOpacity);
                }),
    };
}

ReplaceAnimator::LayeredRecipes ReplaceAnimator::upUpLayeredRecipe(const SymbolAnimationContext &in)
{
    return {
        byGroup(&in.mainInput,
                [](std::int64_t, double, double shift) {
                    // After its move the group keeps growing at the same pace until 0.25 s.
                    const double move = half - shift;
                    // Extends the average speed of the move over the time left. A shift of 0.05 s
                    // gives a move of 0.2 s and a target of 1.25 + 0.25 × 0.05 / 0.2 = 1.3125. The
                    // test keeps a move of zero length from dividing by zero.
                    const double onwards = move > 0 ? 1.25 + 0.25 * (half - move) / move : 1.25;
                    return LayerAnimationRecipe{
                        .opacity = Track(1).animate(0, t12, move).recipe(),
                        .scale = Track(1).animate(1.25, t12, move).animate(onwards, linear, half - move).recipe(),
                    };
                }),
        byGroup(incoming(in),
                [](std::int64_t group, double stagger, double) {
                    // Counts from group 0 upwards, not down from the highest group, so this branch
                    // ignores the shift. With a stagger of 0.05 s group 2 starts at about 0.267 s
                    // and has 0.233 s left. Since group × stagger is at most 0.15 s, the start
                    // stays below 0.5 s and the duration positive.
                    const double start = static_cast<double>(group) * stagger + sixth;
                    return LayerAnimationRecipe{
                        .opacity = Track(0).delay(start).animate(1, t34, 0.5 - start).recipe(),
                        .scale = Track(0.4).delay(start).animate(1, t34, 0.5 - start).recipe(),
                    };
                }),
    };
}

ReplaceAnimator::LayeredRecipes ReplaceAnimator::offUpLayeredRecipe(const SymbolAnimationContext &in)
{
    return {
        byGroup(&in.mainInput,
                [](std::int64_t, double, double) { return opacityOnly(Track(1).cut(0).delay(half).recipe()); }),
        byGroup(incoming(in),
                [](std::int64_t, double, double shift) {
                    // No delay: all groups start at 0 and differ only in speed. A shift of 0.1 s
                    // means done at 0.15 s, while the highest group takes the full 0.25 s.
                    return LayerAnimationRecipe{
                        .opacity = Track(0).animate(1, t4, half - shift).recipe(),
                        .scale = Track(0.5).animate(1, t3, half - shift).recipe(),
                    };
                }),
    };
}

SymbolAnimationSpec ReplaceAnimator::addDownUpLayeredAnimations(const SymbolAnimationContext &in)
{
    // Passing false keeps the opacity switch out of the group recipes, as it goes on the
    // whole-symbol recipes below and would otherwise be present twice.
    auto [first, second] = downUpLayeredRecipe(in, false);
    auto [outgoingOpacity, incomingOpacity] = downUpWholeSymbolRecipe(in);
    return replacing(
        SymbolAnimationRecipe{.wholeSymbol = opacityOnly(std::move(outgoingOpacity)),
                              .layerRecipes = Lookup::motionGroups(std::move(first))},
        SymbolAnimationRecipe{.wholeSymbol = opacityOnly(std::move(incomingOpacity)),
                              .layerRecipes = Lookup::motionGroups(std::move(second))});
}

SymbolAnimationSpec ReplaceAnimator::upUpLayeredSpec(const SymbolAnimationContext &in)
{
    // Opacity and scale both sit in the group recipes here, so neither symbol gets a whole-symbol
    // recipe.
    auto [first, second] = upUpLayeredRecipe(in);
    return replacing(SymbolAnimationRecipe{.layerRecipes = Lookup::motionGroups(std::move(first))},
                     SymbolAnimationRecipe{.layerRecipes = Lookup::motionGroups(std::move(second))});
}

// The outgoing symbol goes as a whole; its group recipes are not used.
SymbolAnimationSpec ReplaceAnimator::offUpLayeredSpec(const SymbolAnimationContext &in)
{
    // The cut comes first, so the symbol is off from the start; the delay after it only gives the
    // track its 0.25 s.
    return replacing(SymbolAnimationRecipe{.wholeSymbol = opacityOnly(Track(1).cut(0).delay(half).recipe())},
                     SymbolAnimationRecipe{.layerRecipes = Lookup::motionGroups(offUpLayeredRecipe(in).second)});
}

SymbolAnimationSpec ReplaceAnimator::downUpWholeSymbolSpec()
{
    // The scales join at 0.25 s, where the outgoing symbol has reached 0.5 and the incoming one
    // starts from 0.5. The opacity switch falls on that same moment, so the size does not jump.
    return replacing(
        SymbolAnimationRecipe{.wholeSymbol = LayerAnimationRecipe{
                                  .opacity = Track(1).delay(half).cut(0).delay(0.1).recipe(),
                                  .scale = Track(1).animate(0.5, t1, half).recipe(),
                              }},
        SymbolAnimationRecipe{.wholeSymbol = LayerAnimationRecipe{
                                  .opacity = Track(0).delay(half).cut(1).delay(0.1).recipe(),
                                  .scale = Track(0.5).delay(half).animate(1, t3, half).recipe(),
                              }});
}

SymbolAnimationSpec ReplaceAnimator::upUpWholeSymbolSpec()
{
    // Written to four decimals, not as 1/6 and 1/3.
    constexpr double lead = 0.1667, grow = 0.3333;
    // The incoming symbol starts before the outgoing one has faded at 0.25 s, so the two overlap
    // for about 0.083 s. The lead and the growth add up to exactly 0.5 s, so keep that sum when
    // changing either.
    return replacing(
        SymbolAnimationRecipe{.wholeSymbol = LayerAnimationRecipe{
                                  .opacity = Track(1).animate(0, t12, half).recipe(),
                                  .scale = Track(1).animate(1.25, t1, half).recipe(),
                              }},
        SymbolAnimationRecipe{.wholeSymbol = LayerAnimationRecipe{
                                  .opacity = Track(0).delay(lead).animate(1, t34, grow).recipe(),
                                  .scale = Track(0.4).delay(lead).animate(1, t3, grow).recipe(),
                              }});
}

SymbolAnimationSpec ReplaceAnimator::offUpWholeSymbolSpec()
{
    // The incoming symbol starts at once and needs no delay, since the outgoing one is already
    // invisible.
    return replacing(SymbolAnimationRecipe{.wholeSymbol = opacityOnly(Track(1).cut(0).delay(half).recipe())},
                     SymbolAnimationRecipe{.wholeSymbol = LayerAnimationRecipe{
                                               .opacity = Track(0).animate(1, t4, half).recipe(),
                                               .scale = Track(0.5).animate(1, t3, half).recipe(),
                                           }});
}

} // namespace TessaryShared
