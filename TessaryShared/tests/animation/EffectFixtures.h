// Synthetic symbols for effect tests, and readers of what an effect answers.
// The symbol has advance 80 and cap height 70 at point size 100 (centre
// (40, -35)); each layer is a bar of its own with a motion group, pulse and
// rotate flags, a variable threshold and a draw mode as given.
#pragma once

#include "TessaryShared/animation/SymbolAnimator.h"
#include "TessaryShared/tests/animation/AnimationFixtures.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace TessaryShared::Fixtures {

using DrawMode = SymbolRenderingInfo::Operation::DrawMode;

struct EffectLayer {
    std::int64_t motionGroup = 0;
    bool canPulse = false;
    bool canRotate = false;
    std::optional<float> threshold = std::nullopt;
    DrawMode drawMode = DrawMode::fill(ColorDescriptor(ColorName::labelColor));
    std::optional<std::map<bool, DrawMode>> variableColors = std::nullopt;
};

inline SymbolRenderingInfo effectSymbol(const std::vector<EffectLayer> &specs,
                                        UnifiedSymbolAnnotation annotation = UnifiedSymbolAnnotation())
{
    using Operation = SymbolRenderingInfo::Operation;
    Platform::GkMutablePathPtr path;
    std::vector<ConstructedLayer<Operation>> layers;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const double x = 4.0 * static_cast<double>(i);
        path.moveTo(x, 0);
        path.lineTo(x + 3, 0);
        path.lineTo(x + 3, -70);
        path.close();
        const EffectLayer &spec = specs[i];
        Operation operation(spec.drawMode, spec.motionGroup, spec.canPulse, spec.canRotate, {}, std::nullopt, false,
                            false, GradientInfo());
        if (spec.threshold)
            operation.variableThreshold = Percentage(*spec.threshold);
        operation.variableColors = spec.variableColors;
        layers.emplace_back(operation, ConstructedShape::subpathIndices({SubpathIndex(static_cast<int>(i))}));
    }
    const SymbolRenderingMetrics metrics(HaldenWeight::regular, 100, HaldenScale::small);
    return SymbolRenderingInfo(std::move(annotation), SymbolPath(metrics, path, 80, 70), std::nullopt,
                               SymbolRenderingInfo::LayerSet(std::move(layers)), std::nullopt);
}

// One plain layer per listed motion group.
inline SymbolRenderingInfo groupsSymbol(const std::vector<std::int64_t> &groups)
{
    std::vector<EffectLayer> layers;
    for (const std::int64_t group : groups)
        layers.push_back({.motionGroup = group});
    return effectSymbol(layers);
}

inline SymbolAnimationContext contextOf(const SymbolRenderingInfo &info,
                                        std::optional<SymbolRenderingInfo> second = std::nullopt)
{
    return SymbolAnimationContext(info, std::move(second), nullptr, false);
}

template <class Animator>
SymbolAnimation animationOf(const Animator &animator, const SymbolRenderingInfo &info)
{
    return animator.makeAnimation(contextOf(info));
}

// What the animation answers for the first layer of a motion group, or for
// the whole symbol when there is no group.
inline std::optional<LayerAnimationAdjustments> ask(const SymbolAnimation &animation, const SymbolRenderingInfo &info,
                                                    std::optional<std::int64_t> group, double t,
                                                    Request::SymbolKey symbol = Request::SymbolKey::first)
{
    if (!group)
        return animation.runtime.value(wholeRequest(info, symbol), t);
    const auto &layers = info.constructedLayerSet().layers;
    for (std::size_t z = 0; z < layers.size(); ++z)
        if (layers[z].info.motionGroup == *group)
            return animation.runtime.value(layerRequest(info, *group, static_cast<std::int64_t>(z), symbol), t);
    return std::nullopt;
}

// Readers of an answer; NaN when there is none to read.
inline double scaleOf(const std::optional<LayerAnimationAdjustments> &answer)
{
    return answer && answer->transform ? answer->transform->a : std::nan("");
}
inline double opacityOf(const std::optional<LayerAnimationAdjustments> &answer)
{
    return answer && answer->layeredOpacity ? *answer->layeredOpacity : std::nan("");
}
// Radians, clockwise on screen.
inline double angleOf(const std::optional<LayerAnimationAdjustments> &answer)
{
    return answer && answer->transform ? std::atan2(answer->transform->b, answer->transform->a) : std::nan("");
}
inline GkPoint offsetOf(const std::optional<LayerAnimationAdjustments> &answer)
{
    if (!answer || !answer->transform)
        return {std::nan(""), std::nan("")};
    return {answer->transform->tx, answer->transform->ty};
}
// Where the transform of an answer takes p.
inline GkPoint moved(const std::optional<LayerAnimationAdjustments> &answer, GkPoint p)
{
    return answer && answer->transform ? GkPointApplyAffineTransform(p, *answer->transform) : p;
}

inline constexpr GkPoint symbolCentre{40, -35};

} // namespace TessaryShared::Fixtures
