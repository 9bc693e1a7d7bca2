// The animation engine per display frame: the adjustments a symbol view asks
// for one symbol (the whole symbol plus 12 layers, four tracks each) from a
// warm plan, through the animation's erased runtime, plain and under the
// inspector's speed and repeat maps; and the same for a 10-layer symbol under
// every effect preset. The goal is below 20 µs per symbol, so that 200
// animating symbols take under 4 ms of a 16.7 ms frame (the counter
// ms_per_200 reads it directly, in milliseconds despite the "s" the library
// prints after inverted rates). Also the timing curve's solver on its own
// (solves per second).
//
// The draw effect on twelve tied strokes with 200 ties (1000 pt): making its
// plan on a fresh draw cache (cold, goal below 50 ms) and on one that has
// made it before (warm, below 5 ms), at regular (stored ties) and at medium
// (interpolated ties); and one frame of it, every layer's adjustments with
// its stroke clipped, half way through (below 2 ms).
//
// The inspector's replace preset on 200 symbol views (two renderings each: a
// ten-layer symbol giving way to the same symbol with a badge) through the
// inspector's time map, per frame (goal below 4 ms); and building the
// Morphal Replace plan of that badged pair (µs).
#include "TessaryShared/animation/AnimatingModel.h"
#include "TessaryShared/animation/AppearAnimator.h"
#include "TessaryShared/animation/BounceAnimator.h"
#include "TessaryShared/animation/BreatheAnimator.h"
#include "TessaryShared/animation/DisappearAnimator.h"
#include "TessaryShared/animation/DrawAnimator.h"
#include "TessaryShared/animation/PulseAnimator.h"
#include "TessaryShared/animation/ReplaceAnimator.h"
#include "TessaryShared/animation/RotateAnimator.h"
#include "TessaryShared/animation/ScaleAnimator.h"
#include "TessaryShared/animation/SymbolAnimation.h"
#include "TessaryShared/animation/VariableColorAnimator.h"
#include "TessaryShared/animation/WiggleAnimator.h"

#include "TwelveStrokes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace TessaryShared;

namespace {

constexpr int layerCount = 12;
const SymbolAnimationCurvePoints easeInOut(0.42, 0, 0.58, 1);
const SymbolAnimationCurvePoints springy(0.3, -0.4, 0.6, 1.5);

// count bars, perGroup to a motion group.
SymbolRenderingInfo barsSymbol(int count, int perGroup)
{
    using Operation = SymbolRenderingInfo::Operation;
    Platform::GkMutablePathPtr path;
    std::vector<ConstructedLayer<Operation>> layers;
    for (int i = 0; i < count; ++i) {
        const double x = 6.0 * i;
        path.moveTo(x, 0);
        path.lineTo(x + 5, 0);
        path.lineTo(x + 5, -70);
        path.close();
        Operation operation(Operation::DrawMode::fill(ColorDescriptor(ColorName::labelColor)), i / perGroup, false,
                            false, {}, std::nullopt, false, false, GradientInfo());
        layers.emplace_back(operation, ConstructedShape::subpathIndices({SubpathIndex(i)}));
    }
    return SymbolRenderingInfo(UnifiedSymbolAnnotation(), SymbolPath(SymbolRenderingMetrics(), path, 6.0 * count, 70),
                               std::nullopt, SymbolRenderingInfo::LayerSet(std::move(layers)), std::nullopt);
}

SymbolRenderingInfo twelveLayerSymbol()
{
    return barsSymbol(layerCount, 3);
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

// What a view asks per frame of one symbol: the whole symbol, each layer.
void askSymbol(const SymbolAnimationRuntime &runtime, const SymbolRenderingInfo &info,
               LayerAnimationAdjustments::Request::SymbolKey key, double t)
{
    using Request = LayerAnimationAdjustments::Request;
    benchmark::DoNotOptimize(runtime.value(Request{key, Request::LayerKey::whole(), &info}, t));
    const auto &layers = info.constructedLayerSet().layers;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto layer = Request::LayerKey::individualLayer(layers[i].info.motionGroup, static_cast<std::int64_t>(i));
        const Request request{key, layer, &info};
        benchmark::DoNotOptimize(runtime.value(request, t));
    }
}

// ... and the duration, which decides whether the frame is drawn at all.
void askFrame(const SymbolAnimationRuntime &runtime, const SymbolRenderingInfo &info, double t)
{
    benchmark::DoNotOptimize(runtime.duration());
    askSymbol(runtime, info, LayerAnimationAdjustments::Request::SymbolKey::first, t);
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

// Ten layers in motion groups 0 to 4, every other one pulsing, the first two
// rotating, each with a variable threshold of its own; the annotation asks
// for a gapless wave.
SymbolRenderingInfo tenLayerSymbol()
{
    SymbolRenderingInfo info = barsSymbol(10, 2);
    info.modifyConstructedLayerSet([](SymbolRenderingInfo::LayerSet &set) {
        const auto count = static_cast<float>(set.layers.size());
        for (std::size_t i = 0; i < set.layers.size(); ++i) {
            auto &operation = set.layers[i].info;
            operation.canPulse = i % 2 == 1;
            operation.canRotate = i < 2;
            operation.variableThreshold = Percentage(static_cast<float>(i + 1) / count);
        }
    });
    info.annotation.variableColorGaplessLooping = true;
    return info;
}

// The inspector's time map: speed, end hold, lead-in, then a pause between
// runs repeated for ever.
SymbolAnimationRuntime inspectorTimeMap(const SymbolAnimationRuntime &runtime)
{
    return runtime.playbackSpeed(1.5).paddedBy(0.5).delayed(0.5).paddedBy(0.25).repeatingForever();
}

// A preset's animation of the ten-layer symbol, replacing it by itself.
void BM_PresetFrame(benchmark::State &state, const AnySymbolAnimator &animator)
{
    const SymbolRenderingInfo info = tenLayerSymbol();
    const SymbolAnimationContext context(info, info, nullptr, false);
    const SymbolAnimation animation = animator.mapAnimationRuntime(inspectorTimeMap).makeAnimation(context);
    const bool replaces = animation.visualizable && animation.visualizable->secondSymbol;
    double t = 0;
    for (auto _ : state) {
        askFrame(animation.runtime, info, t);
        if (replaces)
            askSymbol(animation.runtime, info, LayerAnimationAdjustments::Request::SymbolKey::second, t);
        t += 1.0 / 60;
        if (t > 4)
            t = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ms_per_200"] = benchmark::Counter(static_cast<double>(state.iterations()) / 2e5,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("items are symbol frames");
}

std::vector<std::pair<std::string, AnySymbolAnimator>> presets()
{
    using Mode = SymbolAnimationLayerMode;
    using VC = VariableColorAnimator;
    std::vector<std::pair<std::string, AnySymbolAnimator>> list;
    auto add = [&list](std::string name, const auto &animator) {
        list.emplace_back(std::move(name), animator.erasedToAnySymbolAnimator());
    };
    BounceAnimator bounce(SymbolAnimationDirection::up);
    add("bounce", bounce);
    bounce.isContinuous = true;
    add("bounce/continuous", bounce);
    add("appear", AppearAnimator());
    add("disappear", DisappearAnimator());
    add("pulse", PulseAnimator());
    add("scale", ScaleAnimator());
    WiggleAnimator wiggle;
    add("wiggle", wiggle);
    wiggle.isContinuous = true;
    add("wiggle/continuous", wiggle);
    RotateAnimator rotate;
    add("rotate", rotate);
    rotate.willLoop = true;
    add("rotate/endless", rotate);
    BreatheAnimator breathe;
    breathe.pulses = true;
    add("breathe", breathe);
    add("variableColor/cumulative", VC(VC::FillRule::cumulative, true, VC::InactiveEffect::dim, true));
    add("variableColor/iterative", VC(VC::FillRule::iterative, true, VC::InactiveEffect::hide, true));
    add("variableColor/gapless", VC(VC::FillRule::iterative, false, VC::InactiveEffect::hide, true));
    ReplaceAnimator replace(std::nullopt);
    replace.layerMode = Mode::byLayer;
    replace.direction = ReplaceAnimator::Direction::downUp;
    add("replace/downUp", replace);
    return list;
}

[[maybe_unused]] const bool presetsRegistered = [] {
    for (const auto &[name, animator] : presets())
        benchmark::RegisterBenchmark(("BM_PresetFrame/" + name).c_str(), BM_PresetFrame, animator)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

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

// The twelve strokes rendered at regular or medium, one layer each, three
// layers per motion group; strokes measured on regular at 100 pt.
SymbolRenderingInfo tiedStrokes(bool medium)
{
    std::vector<int> ties(12, 16);
    for (int i = 0; i < 8; ++i)
        ties[static_cast<std::size_t>(i)] = 17;
    const BenchFixtures::TwelveLayerSymbol symbol = BenchFixtures::twelveLayerSymbol(ties);
    using Operation = SymbolRenderingInfo::Operation;
    std::vector<ConstructedLayer<Operation>> layers;
    for (std::int64_t i = 0; i < 12; ++i)
        layers.emplace_back(Operation(Operation::DrawMode::fill(ColorDescriptor(ColorName::labelColor)), i / 3, false,
                                      false, {}, symbol.stores[static_cast<std::size_t>(i)], false, false,
                                      GradientInfo()),
                            ConstructedShape::subpathIndices({SubpathIndex(i)}));
    const SymbolPath &rendered = medium ? symbol.medium : symbol.masters.regular;
    const SymbolPath drawMetrics =
        SymbolPath(SymbolRenderingMetrics(HaldenWeight::regular, 1000, HaldenScale::medium),
                   symbol.masters.regular.path().get(), 1000, BenchFixtures::capHeight)
            .scaledToPointSize(100);
    return SymbolRenderingInfo(UnifiedSymbolAnnotation(), rendered, symbol.masters,
                               SymbolRenderingInfo::LayerSet(std::move(layers)), drawMetrics);
}

// Every layer drawn by its ties, or the plan is not the one to measure.
bool drawsEveryLayer(const std::optional<SymbolAnimationSpec> &spec)
{
    const auto *layers = spec && spec->mainSymbol.layerRecipes ? spec->mainSymbol.layerRecipes->zOrderRecipes() : nullptr;
    if (!layers || layers->size() != 12)
        return false;
    for (const auto &recipe : *layers)
        if (!recipe || !recipe->path)
            return false;
    return true;
}

void BM_DrawSpec(benchmark::State &state)
{
    const bool medium = state.range(0) == 1, warm = state.range(1) == 1;
    const SymbolAnimationContext context(tiedStrokes(medium), std::nullopt, std::make_shared<DrawCache>(), false);
    const DrawAnimator animator;
    if (!drawsEveryLayer(animator.makeAnimationSpec(context)))
        state.SkipWithError("not every layer is drawn");
    SymbolAnimationContext asked = context;
    for (auto _ : state) {
        if (!warm) {
            // A fresh cache, the last one freed outside the measured time.
            state.PauseTiming();
            asked.mainDrawCache = std::make_shared<DrawCache>();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(animator.makeAnimationSpec(asked));
    }
}
BENCHMARK(BM_DrawSpec)->ArgNames({"medium", "warm"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_DrawFrame(benchmark::State &state)
{
    const bool medium = state.range(0) == 1;
    const SymbolAnimationContext context(tiedStrokes(medium), std::nullopt, std::make_shared<DrawCache>(), false);
    const auto spec = DrawAnimator().makeAnimationSpec(context);
    if (!drawsEveryLayer(spec))
        state.SkipWithError("not every layer is drawn");
    const SymbolAnimation animation(*spec);
    const double halfway = animation.runtime.duration() / 2;
    for (auto _ : state)
        askFrame(animation.runtime, context.mainInput, halfway);
    state.SetLabel("one frame of 12 layers");
}
BENCHMARK(BM_DrawFrame)->ArgName("medium")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The ten-layer symbol named "star", and the same with a two-layer badge.
std::pair<SymbolRenderingInfo, SymbolRenderingInfo> badgedPair()
{
    SymbolRenderingInfo plain = barsSymbol(10, 2);
    plain.modifyConstructedLayerSet([](SymbolRenderingInfo::LayerSet &set) {
        for (auto &layer : set.layers)
            layer.info.layerTags = {"star"};
    });
    SymbolRenderingInfo badged = barsSymbol(12, 2);
    badged.modifyConstructedLayerSet([](SymbolRenderingInfo::LayerSet &set) {
        for (std::size_t i = 0; i < set.layers.size(); ++i)
            set.layers[i].info.layerTags =
                i < 10 ? std::set<std::string>{"star.badge.plus", "star"}
                       : std::set<std::string>{"star.badge.plus", "_badge", "plus"};
    });
    return {std::move(plain), std::move(badged)};
}

void BM_InspectorReplaceFrame200(benchmark::State &state)
{
    const auto [plain, badged] = badgedPair();
    AnimatingModel model;
    model.setPreset(AnimatingModel::Preset::replace);
    model.replacementSymbolGetter = [](const AnimatingModel::ReplacementSymbolQuery &) {
        return std::optional<RenderableSymbolSnapshot>(RenderableSymbolSnapshot({}, std::nullopt, std::nullopt, nullptr));
    };
    model.speed = 1.5;
    model.setRepeatSetting(AnimatingModel::RepeatSetting::repeat);
    model.setRepeatInterval(0.25);
    const SymbolAnimationContext context(plain, badged, nullptr, false);
    const SymbolAnimation animation = model.request().action.animator()->makeAnimation(context);
    double t = 0;
    for (auto _ : state) {
        for (int view = 0; view < 200; ++view) {
            askFrame(animation.runtime, plain, t);
            askSymbol(animation.runtime, badged, LayerAnimationAdjustments::Request::SymbolKey::second, t);
        }
        t += 1.0 / 60;
        if (t > 3)
            t = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items are frames of 200 views");
}
BENCHMARK(BM_InspectorReplaceFrame200)->Unit(benchmark::kMillisecond);

void BM_MorphalBadgeSpec(benchmark::State &state)
{
    const auto [plain, badged] = badgedPair();
    const SymbolAnimationContext context(plain, badged, nullptr, false);
    ReplaceAnimator replace(std::nullopt);
    for (auto _ : state)
        benchmark::DoNotOptimize(replace.makeAnimationSpec(context));
}
BENCHMARK(BM_MorphalBadgeSpec)->Unit(benchmark::kMicrosecond);

} // namespace
