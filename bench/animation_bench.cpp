// The animation engine per display frame: the adjustments a symbol view asks
// for one symbol (the whole symbol plus 12 layers, four tracks each) from a
// warm spec, through the animation's erased runtime, plain and under the
// inspector's speed and repeat maps. The goal is below 20 µs per symbol, so
// that 200 animating symbols take under 4 ms of a 16.7 ms frame. Also the
// timing curve's solver on its own (solves per second).
#include "TessaryShared/animation/SymbolAnimation.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <vector>

using namespace TessaryShared;

namespace {

constexpr int layerCount = 12;
const SymbolAnimationCurvePoints easeInOut(0.42, 0, 0.58, 1);
const SymbolAnimationCurvePoints springy(0.3, -0.4, 0.6, 1.5);

SymbolRenderingInfo twelveLayerSymbol()
{
    using Operation = SymbolRenderingInfo::Operation;
    Platform::GkMutablePathPtr path;
    std::vector<ConstructedLayer<Operation>> layers;
    for (int i = 0; i < layerCount; ++i) {
        const double x = 6.0 * i;
        path.moveTo(x, 0);
        path.lineTo(x + 5, 0);
        path.lineTo(x + 5, -70);
        path.close();
        Operation operation(Operation::DrawMode::fill(ColorDescriptor(ColorName::labelColor)), i / 3, false, false, {},
                            std::nullopt, false, false, GradientInfo());
        layers.emplace_back(operation, ConstructedShape::subpathIndices({SubpathIndex(i)}));
    }
    return SymbolRenderingInfo(UnifiedSymbolAnnotation(), SymbolPath(SymbolRenderingMetrics(), path, 72, 70),
                               std::nullopt, SymbolRenderingInfo::LayerSet(std::move(layers)), std::nullopt);
}

// Wait, move out along one curve, move back along another.
template <class T>
PropertyAnimationRecipe<T> track(T rest, T peak, double delay)
{
    using Segment = typename PropertyAnimationRecipe<T>::Segment;
    return PropertyAnimationRecipe<T>(rest, {Segment::delay(delay), Segment::animate(peak, springy, 0.3),
                                             Segment::animate(rest, easeInOut, 0.4)});
}

// Scale, opacity, draw mode and slash mask: four tracks that all reach the answer.
LayerAnimationRecipe fourTracks(double delay)
{
    using DrawMode = SymbolRenderingInfo::Operation::DrawMode;
    return LayerAnimationRecipe{
        .opacity = track(1.0, 0.4, delay),
        .scale = track(1.0, 1.3, delay),
        .drawMode = track(DrawMode::fill(ColorDescriptor(ColorName::labelColor)), DrawMode::erase(1), delay),
        .slashMask = std::pair(LayerAnimationRecipe::SlashMaskMode::revealNorthwest,
                               track(GkPoint{0, -70}, GkPoint{72, 0}, delay)),
    };
}

SymbolAnimationSpec frameSpec()
{
    std::vector<std::optional<LayerAnimationRecipe>> layers;
    for (int i = 0; i < layerCount; ++i)
        layers.push_back(fourTracks(0.05 * i));
    return SymbolAnimationSpec(SymbolAnimationRecipe{
        .wholeSymbol = fourTracks(0),
        .layerRecipes = SymbolAnimationRecipe::LayerRecipeLookup::zOrder(std::move(layers)),
    });
}

// What a view asks per frame: the duration, the whole symbol, each layer.
void askFrame(const SymbolAnimationRuntime &runtime, const SymbolRenderingInfo &info, double t)
{
    using Request = LayerAnimationAdjustments::Request;
    benchmark::DoNotOptimize(runtime.duration());
    benchmark::DoNotOptimize(runtime.value(Request{Request::SymbolKey::first, Request::LayerKey::whole(), &info}, t));
    const auto &layers = info.constructedLayerSet().layers;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const Request request{Request::SymbolKey::first,
                              Request::LayerKey::individualLayer(layers[i].info.motionGroup, static_cast<std::int64_t>(i)),
                              &info};
        benchmark::DoNotOptimize(runtime.value(request, t));
    }
}

void runFrames(benchmark::State &state, const SymbolAnimationRuntime &runtime)
{
    const SymbolRenderingInfo info = twelveLayerSymbol();
    double t = 0;
    for (auto _ : state) {
        askFrame(runtime, info, t);
        t += 1.0 / 60;
        if (t > 1.5)
            t = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items are symbol frames");
}

void BM_SymbolFrameAdjustments(benchmark::State &state)
{
    runFrames(state, SymbolAnimation(frameSpec()).runtime);
}
BENCHMARK(BM_SymbolFrameAdjustments)->Unit(benchmark::kMicrosecond);

void BM_SymbolFrameAdjustmentsSpeedAndRepeat(benchmark::State &state)
{
    const SymbolAnimation animation = SymbolAnimation(frameSpec()).mapRuntime(
        [](const SymbolAnimationRuntime &runtime) { return runtime.playbackSpeed(1.5).repeatingForever(); });
    runFrames(state, animation.runtime);
}
BENCHMARK(BM_SymbolFrameAdjustmentsSpeedAndRepeat)->Unit(benchmark::kMicrosecond);

void BM_CurveSolve(benchmark::State &state)
{
    double x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(easeInOut.yValue(x));
        x += 0.0137;
        if (x > 1)
            x -= 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items are curve solves");
}
BENCHMARK(BM_CurveSolve);

} // namespace
