/*
 * Turns a symbol or its layers, in one of two ways that makeAnimation chooses between. A single
 * turn becomes a plan of rotation tracks in radians, while an endless spin has no plan: Spin
 * computes the adjustments from the time at each request. Spin angles are kept in degrees and run
 * through a first turn and then a repeating later turn, until turned converts them and applies the
 * direction. The whole-symbol and layer spins answer different requests, so each returns nothing
 * for the other's.
 */
#include "TessaryShared/animation/RotateAnimator.h"

#include "TessaryShared/animation/EffectStagger.h"
#include "TessaryShared/animation/LayerTransforms.h"
#include "TessaryShared/animationvalues/RecipeBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace TessaryShared {

namespace {

using LayerMode = SymbolAnimationLayerMode;
using Request = LayerAnimationAdjustments::Request;

constexpr double degrees = std::numbers::pi / 180;
constexpr double laterTurnDuration = 2.0;

bool someLayerRotates(const SymbolRenderingInfo &info)
{
    const auto &layers = info.constructedLayerSet().layers;
    return std::any_of(layers.begin(), layers.end(), [](const auto &layer) { return layer.info.canRotate; });
}

// Every turn after the first: 0 to 360 degrees in 2 s at an even pace.
const PropertyAnimationRecipe<double> &laterTurn()
{
    // Both control points lie on the diagonal, so the speed is constant at 180 degrees per second,
    // which lets one turn run into the next without a jolt.
    static const auto turn =
        RecipeBuilder<double>(0).animate(360, {0.17, 0.17, 0.83, 0.83}, laterTurnDuration).recipe();
    return turn;
}

// The angle in degrees at t of a spin whose first turn is firstTurn.
double spinAngle(const PropertyAnimationRecipe<double> &firstTurn, double t)
{
    // After the first turn only the remainder within the current later turn counts. With a first
    // turn of 2.5 s, t = 5.5 gives fmod(3, 2) = 1 and so 180 degrees. A remainder of 0 gives 0
    // degrees, the same position as 360.
    const double first = firstTurn.totalDuration();
    return t <= first ? firstTurn.value(t) : laterTurn().value(std::fmod(t - first, laterTurnDuration));
}

LayerAnimationAdjustments turned(GkPoint anchor, double angleDegrees, bool clockwise)
{
    LayerAnimationAdjustments adjustments;
    adjustments.transform = LayerTransforms::rotation(anchor, (clockwise ? 1 : -1) * angleDegrees * degrees);
    return adjustments;
}

// An endless spin, by whole symbol or by layer.
struct Spin : ValueAnimationOperations<Spin, Request, std::optional<LayerAnimationAdjustments>> {
    bool byLayer;
    bool clockwise;

    std::optional<LayerAnimationAdjustments> value(const Request &request, double t) const
    {
        return byLayer ? RotateAnimator::layerSpinAdjustments(request, clockwise, t)
                       : RotateAnimator::wholeSymbolSpinAdjustments(request, clockwise, t);
    }
    double duration() const { return std::numeric_limits<double>::infinity(); }
};

} // namespace

SymbolAnimation RotateAnimator::makeAnimation(const SymbolAnimationContext &in) const
{
    const SymbolRenderingInfo &info = in.mainInput;
    // The animator's own setting wins over the annotation's, and clockwise is the last resort.
    const RotationDirection direction =
        rotationDirection.value_or(info.annotation.preferredRotationDirection.value_or(RotationDirection::clockwise));
    const bool clockwise = direction == RotationDirection::clockwise;
    // Without a rotatable layer a layer mode falls back to the whole symbol, which would otherwise
    // stand still.
    const bool byLayer = layerMode != LayerMode::wholeSymbol && someLayerRotates(info);

    // An endless spin has no declarative form to show, hence the empty visualizable.
    if (willLoop)
        return SymbolAnimation(Spin{{}, byLayer, clockwise}, std::nullopt, SymbolAnimationOptions{});

    const double fullTurn = (clockwise ? 2 : -2) * std::numbers::pi;
    SymbolAnimation animation;
    if (byLayer) {
        animation = SymbolAnimation(layerTurnSpec(info, fullTurn));
    } else {
        animation = SymbolAnimation(SymbolAnimationSpec(SymbolAnimationRecipe{
            .wholeSymbol = LayerAnimationRecipe{
                .rotation = RecipeBuilder<double>(0).animate(fullTurn, onceCurve, 2.0).recipe()}}));
    }
    // Must come after the branches, as each assigns a whole new animation, options included.
    animation.options.transformPaints = false;
    return animation;
}

// The rotatable layers turn once, the motion groups up to 16 frames apart,
// all ending at 2 s.
SymbolAnimationSpec RotateAnimator::layerTurnSpec(const SymbolRenderingInfo &info, double fullTurn) const
{
    // The floor of 1 keeps the frame count from going negative and the division below from meeting
    // zero. One group gives 0 frames and no stagger; two give 8 frames, so group 1 waits 4 frames
    // and each turn takes 2 − 8/60 = 1.867 s. From three groups on the cap of 16 frames holds.
    const double groups = static_cast<double>(std::max<std::size_t>(EffectStagger::motionGroupCount(info), 1));
    const double frames = std::min(8 * groups - 8, 16.0);
    const double span = frames / 60;
    SymbolAnimationRecipe::LayerRecipeLookup::ZOrder recipes;
    for (const auto &layer : info.constructedLayerSet().layers) {
        if (!layer.info.canRotate) {
            // The empty entry keeps the list aligned with the layers' z-order.
            recipes.push_back(std::nullopt);
            continue;
        }
        RecipeBuilder<double> rotation(0);
        if (span > 0)
            rotation.delay(static_cast<double>(layer.info.motionGroup) * frames / groups / 60);
        LayerAnimationRecipe recipe{.rotation = rotation.animate(fullTurn, onceCurve, 2 - span).recipe()};
        recipe.useCustomRotationAnchors = layerMode == LayerMode::byLayer;
        recipes.push_back(std::move(recipe));
    }
    SymbolAnimationSpec spec(
        SymbolAnimationRecipe{.layerRecipes = SymbolAnimationRecipe::LayerRecipeLookup::zOrder(std::move(recipes))});
    // The last turn can end before 2 s, at 1.933 s with two groups, so the length is set
    // explicitly.
    spec.paddedDuration = 2.0;
    return spec;
}

// The first turn hands over without a change of speed: its average of 360 / 2.5 = 144 degrees per
// second times the end slope of 1.25 is the 180 of the later turns.
std::optional<LayerAnimationAdjustments> RotateAnimator::wholeSymbolSpinAdjustments(const Request &request,
                                                                                    bool clockwise, double t)
{
    if (!request.layer.wholeSymbol)
        return std::nullopt;
    // Ends with a slope of 1.25, the pace of the later turns.
    static const auto firstTurn = RecipeBuilder<double>(0).animate(360, {0.2, 0, 0.6, 0.5}, 2.5).recipe();
    return turned(LayerTransforms::centre(request.renderingInfo), spinAngle(firstTurn, t), clockwise);
}

std::optional<LayerAnimationAdjustments> RotateAnimator::layerSpinAdjustments(const Request &request, bool clockwise,
                                                                              double t)
{
    const SymbolRenderingInfo *info = request.renderingInfo;
    if (request.layer.wholeSymbol || !info)
        return std::nullopt;
    const auto &layers = info->constructedLayerSet().layers;
    const std::int64_t z = request.layer.zOrder;
    // The sign is tested first, because a negative z cast to unsigned would become a huge number.
    if (z < 0 || static_cast<std::uint64_t>(z) >= layers.size())
        return std::nullopt;
    const auto &operation = layers[static_cast<std::size_t>(z)].info;
    // A fixed layer stays still only if some other layer can rotate; when none can, every layer
    // turns.
    if (!operation.canRotate && someLayerRotates(*info))
        return std::nullopt;

    // Up to four groups the step is fixed; above that it shrinks, to 0.05 s for five, so that all
    // steps together span 0.25 s.
    const auto groups = static_cast<double>(EffectStagger::motionGroupCount(*info));
    const double stagger = groups > 4 ? 0.25 / groups : 0.0835;
    // The delay is taken off the second segment again, so it cancels out of the total. With three
    // groups, group 2 waits 0.167 s, turns 60.7 degrees in 0.6665 s and the rest in 2.2495 s,
    // ending at 3.083 s like groups 0 and 1.
    const double delay = static_cast<double>(operation.motionGroup) * stagger;
    // Every layer completes its first turn at 3.1665 s less one step.
    const auto firstTurn = RecipeBuilder<double>(0)
                               .delay(delay)
                               .animate(60.7, {0.3, 0, 0.83, 0.7}, 0.6665)
                               .animate(360, {0.17, 0.15, 0.85, 0.82}, 2.5 - delay - stagger)
                               .recipe();
    return turned(LayerTransforms::rotationAnchor(info), spinAngle(firstTurn, t), clockwise);
}

} // namespace TessaryShared
