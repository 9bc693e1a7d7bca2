#include "TessaryShared/animation/GaplessIterativeVariableColorAnimation.h"

#include "TessaryShared/animationvalues/RecipeBuilder.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace TessaryShared {

namespace {

constexpr double third = 0.3333;
constexpr double wave = 0.08333;

// How long a step is lit and how long it fades.
struct Flash {
    double on;
    double off;
};

// Looping over `count` steps: from four steps on, a period of count × on =
// 1.5 s (or on + off where that is longer).
Flash loopingFlash(int count)
{
    if (count <= 3)
        return {third, third};
    const double k = 1.5 / (count * wave);
    return {wave * k, k * ((count - 4) * 0.0333 + 0.333)};
}

// One pass over `count` steps and the extra one where step 0 lights again.
Flash singlePassFlash(int count)
{
    const int steps = count + 1;
    if (steps <= 3)
        return {third, third};
    const double fade = (steps - 4) * 0.0333 + 0.333;
    const double k = 1.5 / (steps * wave + fade);
    return {wave * k, k * fade};
}

// One pass: the wave over every step and the extra one.
double singlePassLength(int count)
{
    const Flash flash = singlePassFlash(count);
    return (count + 1) * flash.on + flash.off;
}

using Activity = GaplessIterativeVariableColorAnimation::Activity;

Activity activityOf(const PropertyAnimationRecipe<bool> &recipe)
{
    KeyframeValueAnimation<bool, ValueAnimationUnmixed<bool>> keyframes(recipe.initialValue);
    keyframes.backing = recipe;
    return keyframes.erasedToAnyValueAnimation();
}

// The single pass of step `order`. Step 0 lights again as the wave leaves
// the last step; that second flash starts before the first has faded (from
// three steps on, and with one step), so its pause is negative and is kept
// as such: the pass ends exactly at singlePassLength.
PropertyAnimationRecipe<bool> singlePassRecipe(int order, int count, const SymbolAnimationCurvePoints &curve)
{
    const Flash flash = singlePassFlash(count);
    RecipeBuilder<bool> track(false);
    track.animate(true, curve, flash.on).animate(false, curve, flash.off);
    if (order == 0) {
        using Segment = RecipeBuilder<bool>::Segment;
        track.add(Segment{Segment::Delay{singlePassLength(count) - 2 * (flash.on + flash.off)}})
            .animate(true, curve, flash.on)
            .animate(false, curve, flash.off);
    }
    return track.recipe();
}

} // namespace

GaplessIterativeVariableColorAnimation::GaplessIterativeVariableColorAnimation(
    const SymbolRenderingInfo &renderingInfo, InactiveEffect inactiveEffect, bool loops)
    : inactiveEffect(inactiveEffect), loops(loops)
{
    // Stable, so equal thresholds keep drawing order and get positions of their own.
    std::vector<std::pair<std::int64_t, std::int64_t>> thresholds;
    const auto &layers = renderingInfo.constructedLayerSet().layers;
    for (std::size_t z = 0; z < layers.size(); ++z)
        if (const auto &threshold = layers[z].info.variableThreshold)
            thresholds.emplace_back(static_cast<std::int64_t>(z), threshold->intValue());
    std::stable_sort(thresholds.begin(), thresholds.end(),
                     [](const auto &a, const auto &b) { return a.second < b.second; });
    for (std::size_t order = 0; order < thresholds.size(); ++order)
        zOrderToVariableColorOrder.emplace(thresholds[order].first, static_cast<int>(order));
    variableColorLayerCount = static_cast<int>(thresholds.size());

    auto activities = std::make_shared<std::vector<Activity>>();
    activities->reserve(thresholds.size());
    for (int order = 0; order < variableColorLayerCount; ++order)
        activities->push_back(loops ? loopingActivity(order) : singlePassActivity(order));
    activities_ = std::move(activities);
    singlePassDuration_ = singlePassRecipe(0, variableColorLayerCount, timingCurveF).totalDuration();
}

GaplessIterativeVariableColorAnimation::Activity
GaplessIterativeVariableColorAnimation::loopingActivity(int order) const
{
    const Flash flash = loopingFlash(variableColorLayerCount);
    const auto track =
        RecipeBuilder<bool>(false).animate(true, timingCurveF, flash.on).animate(false, timingCurveF, flash.off);
    return activityOf(track.recipe())
        .paddedTo(variableColorLayerCount * flash.on)
        .repeatingForever()
        .delayed(order * flash.on);
}

GaplessIterativeVariableColorAnimation::Activity
GaplessIterativeVariableColorAnimation::singlePassActivity(int order) const
{
    return activityOf(singlePassRecipe(order, variableColorLayerCount, timingCurveF))
        .paddedTo(singlePassLength(variableColorLayerCount))
        .delayed(order * singlePassFlash(variableColorLayerCount).on);
}

std::optional<LayerAnimationAdjustments> GaplessIterativeVariableColorAnimation::value(const Input &request,
                                                                                      double t) const
{
    if (request.layer.wholeSymbol || !request.renderingInfo)
        return std::nullopt;
    const auto step = zOrderToVariableColorOrder.find(request.layer.zOrder);
    if (step == zOrderToVariableColorOrder.end() || step->second >= static_cast<int>(activities_->size()))
        return std::nullopt;
    const auto &layers = request.renderingInfo->constructedLayerSet().layers;
    const std::int64_t z = request.layer.zOrder;
    if (z < 0 || static_cast<std::uint64_t>(z) >= layers.size())
        return std::nullopt;
    const auto &operation = layers[static_cast<std::size_t>(z)].info;
    const ValueAnimationUnmixed<bool> lit = (*activities_)[static_cast<std::size_t>(step->second)].value(t);
    const auto drawMode = [&](bool on) {
        return on ? VariableColorDrawModes::activeDrawMode(operation)
                  : VariableColorDrawModes::inactiveDrawMode(operation, inactiveEffect);
    };
    LayerAnimationAdjustments adjustments;
    adjustments.drawMode = lit.map(drawMode);
    return adjustments;
}

double GaplessIterativeVariableColorAnimation::duration() const
{
    return loops ? std::numeric_limits<double>::infinity() : singlePassDuration_;
}

} // namespace TessaryShared
