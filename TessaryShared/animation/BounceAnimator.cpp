/*
 * Scales layers about the symbol's centre, either as a finite plan of timed recipes or as an
 * endless animation computed from the time. makeAnimation works out the stagger between motion
 * groups once and hands it to whichever form isContinuous selects. The plan swings to two targets
 * and settles at rest size, while the endless form keeps swinging between its targets. Both start
 * with the lowest group when bouncing up and with the highest when bouncing down.
 */
#include "TessaryShared/animation/BounceAnimator.h"

#include "TessaryShared/animation/EffectStagger.h"
#include "TessaryShared/animation/LayerTransforms.h"
#include "TessaryShared/animationvalues/RecipeBuilder.h"

#include <cmath>
#include <limits>
#include <memory>

namespace TessaryShared {

namespace {

using Direction = SymbolAnimationDirection;
using LayerMode = SymbolAnimationLayerMode;
using Request = LayerAnimationAdjustments::Request;

// Scale factors of the two swings, where 1.0 is the rest size.
struct Targets {
    double first;
    double second;
};

// Up overshoots to 1.25, dips to 0.909 and then returns to 1.0; down shrinks first. oneShotSpec
// adds the return.
Targets oneShotTargets(Direction direction)
{
    return direction == Direction::up ? Targets{1.25, 0.909} : Targets{0.75, 1.109};
}

// Smaller swings with no return to 1.0, since the next cycle carries on from the second target.
Targets continuousTargets(Direction direction)
{
    return direction == Direction::up ? Targets{1.05, 0.959} : Targets{0.959, 1.05};
}

// The endless bounce: one swing out and back from the rest size, then the
// same swing from the second target again and again. Each group starts
// index × stagger seconds late.
struct ContinuousBounce
    : ValueAnimationOperations<ContinuousBounce, Request, std::optional<LayerAnimationAdjustments>> {
    LayerMode layerMode;
    Direction direction;
    double stagger;
    // Built once: the first cycle from 1.0 and the later ones from the
    // second target.
    std::shared_ptr<const PropertyAnimationRecipe<double>> firstCycle, laterCycle;

    std::optional<LayerAnimationAdjustments> value(const Request &request, double t) const
    {
        std::int64_t index = 0;
        // Whole-symbol requests are answered only in wholeSymbol mode and single layers only in
        // byLayer mode, so the scale is not applied at both levels.
        if (request.layer.wholeSymbol) {
            if (layerMode != LayerMode::wholeSymbol)
                return std::nullopt;
        } else {
            if (layerMode != LayerMode::byLayer)
                return std::nullopt;
            const std::int64_t group = request.layer.motionGroup;
            const std::int64_t highest =
                request.renderingInfo ? EffectStagger::highestMotionGroup(*request.renderingInfo) : 0;
            // Downwards the order is reversed: with a highest group of 3, group 3 gets index 0 and
            // group 0 gets index 3.
            index = direction == Direction::up ? group : highest - group;
        }
        double u = t - static_cast<double>(index) * stagger;
        // A group whose turn has not come holds the first cycle's starting value, the rest size.
        if (u < 0)
            u = 0;
        const double cycle = firstCycle->totalDuration();
        // Both recipes have the same two segment lengths, so one cycle length serves both. With a
        // cycle of 26/60 s, u = 1 s reads the later cycle at about 0.133 s. That cycle starts and
        // ends at the second target, so the wrap causes no jump.
        const double scale =
            u <= cycle ? firstCycle->value(u) : laterCycle->value(std::fmod(u - cycle, cycle));
        LayerAnimationAdjustments adjustments;
        adjustments.transform = LayerTransforms::scaling(LayerTransforms::centre(request.renderingInfo), scale);
        return adjustments;
    }
    double duration() const { return std::numeric_limits<double>::infinity(); }
};

} // namespace

SymbolAnimation BounceAnimator::makeAnimation(const SymbolAnimationContext &in) const
{
    const double stagger = EffectStagger::perHighestGroup(in.mainInput, 0.15, 0.05);
    if (isContinuous)
        return continuousAnimation(stagger);
    return SymbolAnimation(oneShotSpec(in.mainInput, stagger));
}

SymbolAnimationSpec BounceAnimator::oneShotSpec(const SymbolRenderingInfo &info, double stagger) const
{
    const Targets targets = oneShotTargets(direction);
    // The delay is taken back from the settle, so it must stay below settleDuration. A delay of
    // 0.05 s leaves a settle of about 0.217 s.
    auto recipeFor = [&](double delay) {
        return LayerAnimationRecipe{.scale = RecipeBuilder<double>(1.0)
                                                 .delayIfPositive(delay)
                                                 .animate(targets.first, timingA, riseDuration)
                                                 .animate(targets.second, timingB, riseDuration)
                                                 .animate(1.0, timingC, settleDuration - delay)
                                                 .recipe()};
    };
    // A downward bounce starts with the highest group.
    SymbolAnimationRecipe main = EffectStagger::staggeredRecipe(info, layerMode == LayerMode::wholeSymbol, stagger,
                                                                direction == Direction::down, recipeFor);
    SymbolAnimationSpec spec(std::move(main));
    // The movement ends at 0.7 s; the padding fills the rest of the second.
    spec.paddedDuration = 1.0;
    spec.timingCurves = {{"A", timingA}, {"B", timingB}, {"C", timingC}};
    return spec;
}

SymbolAnimation BounceAnimator::continuousAnimation(double stagger) const
{
    const Targets targets = continuousTargets(direction);
    // The recipes are immutable and shared, so copies of the runtime reuse them and evaluating a
    // frame builds none.
    auto cycleFrom = [&](double start) {
        return std::make_shared<const PropertyAnimationRecipe<double>>(
            RecipeBuilder<double>(start)
                .animate(targets.first, timingA, riseDuration)
                .animate(targets.second, timingB, riseDuration)
                .recipe());
    };
    // Aggregate initialisation: the empty braces are the base class, and the values after them
    // must follow the order of the fields.
    const ContinuousBounce runtime{{}, layerMode, direction, stagger, cycleFrom(1.0), cycleFrom(targets.second)};
    return SymbolAnimation(runtime, std::nullopt, SymbolAnimationOptions{});
}

} // namespace TessaryShared
