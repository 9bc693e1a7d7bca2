/*
 * Shakes a symbol along a line or around a point, either once or without end. A one-shot wiggle
 * becomes a plan whose tracks swing five times with shrinking size, shifted by motion group. A
 * continuous one is computed on demand: each request is turned into a time since the layer's
 * start, then into an amount between -1 and 1, then into a transform. Custom angles travel in
 * degrees and are converted to radians where the sine and cosine are taken or just before.
 */
#include "TessaryShared/animation/WiggleAnimator.h"

#include "TessaryShared/animation/EffectStagger.h"
#include "TessaryShared/animation/LayerTransforms.h"
#include "TessaryShared/animationvalues/RecipeBuilder.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace TessaryShared {

namespace {

using LayerMode = SymbolAnimationLayerMode;

constexpr double degrees = std::numbers::pi / 180;
constexpr double swingDuration = 0.167;
// Length of the last swing before the delay is taken off it.
constexpr double lastSwingEnd = 0.267;

// The step between the one-shot wiggle's motion groups.
double oneShotStagger(const SymbolRenderingInfo &info)
{
    return EffectStagger::capped(0.2, static_cast<double>(EffectStagger::highestMotionGroup(info)) + 1, 0.05);
}

// The continuous swing: out to 1, over to -1 and back to 0 in 0.334 s; the
// first swing eases out of rest.
struct Swings {
    PropertyAnimationRecipe<double> first, later;
};

// Built on the first call and shared by the later ones. Both tracks must keep the same length and
// end at 0, because continuousWiggleAdjustments measures only the first and wraps the later one by
// that length.
const Swings &continuousSwings()
{
    static const Swings swings = [] {
        const SymbolAnimationCurvePoints easeInOut(0.33, 0, 0.67, 1);
        const SymbolAnimationCurvePoints settle(0.33, 0, 0.88, 0.83);
        auto swing = [&](SymbolAnimationCurvePoints start) {
            return RecipeBuilder<double>(0)
                .animate(1, start, 0.0835)
                .animate(-1, easeInOut, 0.167)
                .animate(0, settle, 0.0835)
                .recipe();
        };
        return Swings{swing(easeInOut), swing({0.12, 0.17, 0.67, 1})};
    }();
    return swings;
}

struct ContinuousWiggle
    : ValueAnimationOperations<ContinuousWiggle, LayerAnimationAdjustments::Request,
                               std::optional<LayerAnimationAdjustments>> {
    LayerMode layerMode;
    WiggleDirection direction;
    double angle;

    std::optional<LayerAnimationAdjustments> value(const Input &request, double t) const
    {
        return WiggleAnimator::continuousWiggleAdjustments(request, t, layerMode, direction, angle);
    }
    // Never finishes by itself, since the swing repeats for as long as it is asked for values.
    double duration() const { return std::numeric_limits<double>::infinity(); }
};

} // namespace

SymbolAnimation WiggleAnimator::makeAnimation(const SymbolAnimationContext &in) const
{
    const UnifiedSymbolAnnotation &annotation = in.mainInput.annotation;
    WiggleDirection direction = WiggleDirection::forward;
    double angle = 0;
    // A direction set on the animator shuts out the annotation altogether: its custom angle is
    // then not read, and a missing angle on the animator means 0.
    if (wiggleDirection) {
        direction = *wiggleDirection;
        angle = customWiggleAngle.value_or(0);
    } else {
        direction = annotation.preferredWiggleDirection.value_or(WiggleDirection::forward);
        angle = static_cast<double>(annotation.customWiggleAngle.value_or(0));
    }

    // The empty braces initialise the base class, which comes before the fields in aggregate
    // initialisation.
    if (isContinuous)
        return SymbolAnimation(ContinuousWiggle{{}, layerMode, direction, angle}, std::nullopt,
                               SymbolAnimationOptions{});
    // The linear angle is passed on as it is, while the custom angle further down is first
    // converted from degrees.
    if (const auto linear = WiggleDirections::linearAngle(direction))
        return SymbolAnimation(linearWiggleAnimation(in, *linear));
    switch (direction) {
    case WiggleDirection::counterclockwise: return SymbolAnimation(counterclockwiseWiggleAnimation(in));
    case WiggleDirection::clockwise: return SymbolAnimation(clockwiseWiggleAnimation(in));
    default: return SymbolAnimation(linearWiggleAnimation(in, angle * degrees));
    }
}

// The delay is taken out of the last swing, so every track ends at 4 * 0.167 + 0.267 = 0.935 s
// whatever its delay. With a delay of 0.05 s the last swing takes 0.217 s. The delay therefore has
// to stay below 0.267 s.
PropertyAnimationRecipe<double> WiggleAnimator::swingRecipe(const double (&values)[5], double delay) const
{
    return RecipeBuilder<double>(0)
        .delay(delay)
        .animate(values[0], curve1, swingDuration)
        .animate(values[1], curve2, swingDuration)
        .animate(values[2], curve2, swingDuration)
        .animate(values[3], curve2, swingDuration)
        .animate(values[4], curve2, lastSwingEnd - delay)
        .recipe();
}

PropertyAnimationRecipe<double> WiggleAnimator::wiggleAmplitudeRecipe(double delay) const
{
    // The signs alternate and the sizes shrink, and the closing 0 brings the layer back to rest.
    static constexpr double amplitudes[5] = {0.06, -0.04, 0.03, -0.025, 0};
    return swingRecipe(amplitudes, delay);
}

SymbolAnimationSpec WiggleAnimator::linearWiggleAnimation(const SymbolAnimationContext &in, double angle) const
{
    // Splits each amplitude along the direction: at angle 0 the first swing is an offset of (0.06,
    // 0), at a right angle it is (0, 0.06).
    const double cosine = std::cos(angle), sine = std::sin(angle);
    auto recipeFor = [&](double delay) {
        return LayerAnimationRecipe{.offset = wiggleAmplitudeRecipe(delay).map([&](double amplitude) {
            return GkSize{amplitude * cosine, amplitude * sine};
        })};
    };
    const bool whole = layerMode == LayerMode::wholeSymbol;
    SymbolAnimationSpec spec(
        EffectStagger::staggeredRecipe(in.mainInput, whole, oneShotStagger(in.mainInput), false, recipeFor));
    // The whole symbol's wiggle ends at 0.935 s, the groups' plan lasts 1 s.
    if (!whole)
        spec.paddedDuration = 1.0;
    return spec;
}

// Every layer mode turns by motion group; the whole symbol's groups turn together.
SymbolAnimationSpec WiggleAnimator::rotationWiggle(const SymbolAnimationContext &in, double sign) const
{
    static constexpr double turns[5] = {10, -8, 6, -5, 0};
    // A stagger of 0 gives all groups the same track, so they turn as one although each still has
    // its own recipe. The plan holds layer recipes only, so a whole-symbol request gets no answer
    // from it, even in whole-symbol mode.
    const double stagger = layerMode == LayerMode::wholeSymbol ? 0 : oneShotStagger(in.mainInput);
    SymbolAnimationSpec spec(SymbolAnimationRecipe{
        .layerRecipes = SymbolAnimationRecipe::LayerRecipeLookup::motionGroups(
            EffectStagger::recipesByMotionGroup(in.mainInput, [&](std::int64_t group) {
                // Turns are in degrees and the sign mirrors them: the first swing goes to 10
                // degrees for clockwise and to -10 for counterclockwise. Group 2 at a stagger of
                // 0.05 s starts 0.1 s late.
                return LayerAnimationRecipe{
                    .rotation = swingRecipe(turns, static_cast<double>(group) * stagger).map([sign](double turn) {
                        return sign * turn * degrees;
                    })};
            }))});
    // The tracks end at 0.935 s, so the plan rests for the remaining 0.065 s.
    spec.paddedDuration = 1.0;
    return spec;
}

SymbolAnimationSpec WiggleAnimator::clockwiseWiggleAnimation(const SymbolAnimationContext &in) const
{
    return rotationWiggle(in, 1);
}

SymbolAnimationSpec WiggleAnimator::counterclockwiseWiggleAnimation(const SymbolAnimationContext &in) const
{
    return rotationWiggle(in, -1);
}

std::optional<LayerAnimationAdjustments> WiggleAnimator::continuousWiggleAdjustments(const Request &request, double t,
                                                                                     SymbolAnimationLayerMode layerMode,
                                                                                     WiggleDirection direction,
                                                                                     double angle)
{
    double delay = 0;
    // Each mode answers only its own kind of request, so that a symbol is not moved both as a
    // whole and by its layers. The individual mode gives no adjustments here.
    switch (layerMode) {
    case LayerMode::byLayer: {
        if (request.layer.wholeSymbol)
            return std::nullopt;
        const std::size_t groups = request.renderingInfo ? EffectStagger::motionGroupCount(*request.renderingInfo) : 0;
        // The count is converted before 1 is subtracted, so that 0 groups gives -1 rather than a
        // huge unsigned number.
        const double stagger = EffectStagger::capped(0.15, static_cast<double>(groups) - 1, 0.05);
        delay = static_cast<double>(request.layer.motionGroup) * stagger;
        break;
    }
    case LayerMode::wholeSymbol:
        if (!request.layer.wholeSymbol)
            return std::nullopt;
        break;
    case LayerMode::individually: return std::nullopt;
    }

    // A layer whose delay has not yet passed is held at the start of its first swing instead of
    // getting a negative time.
    const double u = std::max(t - delay, 0.0);
    const Swings &swings = continuousSwings();
    const double swing = swings.first.totalDuration();
    // The first swing plays once, then the later one repeats. With t = 0.5 and a delay of 0.05, u
    // is 0.45, which is past 0.334, so the later swing is read at 0.116 s.
    const double amount = u <= swing ? swings.first.value(u) : swings.later.value(std::fmod(u - swing, swing));
    LayerAnimationAdjustments adjustments;
    adjustments.transform = continuousWiggleTransform(amount, request, direction, angle);
    return adjustments;
}

GkAffineTransform WiggleAnimator::continuousWiggleTransform(double amount, const Request &request,
                                                            WiggleDirection direction, double angle)
{
    // The shift grows with the point size: at size 40 and amount 1 it is 1, and at amount -1 it is
    // the same distance the other way.
    const double a = LayerTransforms::pointSize(request.renderingInfo) * 0.025 * amount;
    // The amount swings to both sides, so the direction decides only which side comes first. Up is
    // a negative y, and forward and backward move like left and right.
    switch (direction) {
    case WiggleDirection::up: return GkAffineTransformMakeTranslation(0, -a);
    case WiggleDirection::down: return GkAffineTransformMakeTranslation(0, a);
    case WiggleDirection::left:
    case WiggleDirection::forward: return GkAffineTransformMakeTranslation(-a, 0);
    case WiggleDirection::right:
    case WiggleDirection::backward: return GkAffineTransformMakeTranslation(a, 0);
    case WiggleDirection::clockwise:
        // Rotations reach 5 degrees to each side about the centre and, unlike the shifts, do not
        // use the point size for their extent.
        return LayerTransforms::rotation(LayerTransforms::centre(request.renderingInfo), 5 * amount * degrees);
    case WiggleDirection::counterclockwise:
        return LayerTransforms::rotation(LayerTransforms::centre(request.renderingInfo), -5 * amount * degrees);
    case WiggleDirection::custom: break;
    }
    // Reached by the custom direction. An angle of 90 degrees gives a shift of (0, a), the same as
    // down.
    const double phi = angle * degrees;
    return GkAffineTransformMakeTranslation(a * std::cos(phi), a * std::sin(phi));
}

} // namespace TessaryShared
