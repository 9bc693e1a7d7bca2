// Draw-guide geometry: the arc length of a quarter circle (time per call),
// measuring a 500-segment outline, and the draw progress of all 200 ties of a
// twelve-layer symbol, on a fresh draw cache (cold) and on one that has seen
// them before (warm: memo hits). Then ties at other weights: the variable-draw
// keyframes of one layer of 50 ties per frame at regular and at medium (warm
// caches), and the interpolation of all twelve layers to medium from nothing.
// Then the draw model as the tie editor uses it: the tie proposed at the
// pointer over a 500-segment outline (asked on every pointer move), and adding
// a tie to a layer of 200 ties with its three writes.
// Geometry at the 1000 pt of draw guides.
#include "TessaryShared/drawguides/DrawCache.h"
#include "TessaryShared/drawguides/TieCoordinates.h"
#include "TessaryShared/drawguides/TieInterpolation.h"
#include "TessaryShared/drawguides/TieKeyframes.h"
#include "TessaryShared/drawmodel/DrawModel.h"
#include "TessaryShared/geometry/ConstructedPath.h"
#include "TessaryShared/geometry/SymbolOutlines.h"
#include "TessaryShared/tests/drawmodel/EditedSymbol.h"

#include "platform/geometry/GkPathPtr.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

using namespace TessaryShared;

namespace {

void BM_CubeLengthQuarterCircle(benchmark::State &state)
{
    const double r = 100, k = r * 4.0 / 3.0 * (std::numbers::sqrt2 - 1);
    double x0 = r;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x0);
        benchmark::DoNotOptimize(cube_length(x0, 0, r, k, k, r, 0, r, 0.25));
    }
}
BENCHMARK(BM_CubeLengthQuarterCircle);

// A closed wavy outline of `count` segments: lines, quadratics and cubics in turn.
Platform::GkPathPtr wavyOutline(int count)
{
    Platform::GkMutablePathPtr path;
    auto at = [count](int i) {
        const double a = 2 * std::numbers::pi * i / count;
        const double r = 400 + 40 * std::sin(7 * a);
        return GkPoint{500 + r * std::cos(a), -500 + r * std::sin(a)};
    };
    path.moveTo(at(0).x, at(0).y);
    for (int i = 1; i <= count; ++i) {
        const GkPoint p = at(i), q = at(i - 1);
        const GkPoint mid{(p.x + q.x) / 2 + 3, (p.y + q.y) / 2 - 3};
        switch (i % 3) {
        case 0: path.lineTo(p.x, p.y); break;
        case 1: path.quadTo(mid.x, mid.y, p.x, p.y); break;
        default: path.cubicTo(mid.x, mid.y, mid.x - 2, mid.y + 2, p.x, p.y); break;
        }
    }
    path.close();
    return path.snapshot();
}

void BM_ConstructedPath500Segments(benchmark::State &state)
{
    const auto outline = wavyOutline(500);
    for (auto _ : state)
        benchmark::DoNotOptimize(ConstructedPath(outline.get()).length);
}
BENCHMARK(BM_ConstructedPath500Segments)->Unit(benchmark::kMicrosecond);

// One layer: a wavy stroke 80 wide (or 2 × half) and 900 long, its two sides
// drawn with 12 cubics each and joined by straight ends, crossed by `ties` ties.
struct Layer {
    Platform::GkPathPtr outline;
    std::vector<RailRoadTie> ties;
};

Layer strokeLayer(int index, int ties, double half = 40)
{
    const double top = -950 + 75 * index;
    auto centre = [top](double x) { return top + 25 * std::sin(x / 90); };
    auto slope = [](double x) { return 25.0 / 90 * std::cos(x / 90); };
    constexpr int pieces = 12;
    const double x0 = 50, x1 = 950, step = (x1 - x0) / pieces;

    Platform::GkMutablePathPtr path;
    path.moveTo(x0, centre(x0) - half);
    for (int side = 0; side < 2; ++side) {
        const double offset = side == 0 ? -half : half;
        for (int i = 0; i < pieces; ++i) {
            const double a = side == 0 ? x0 + i * step : x1 - i * step;
            const double b = side == 0 ? a + step : a - step;
            const double h = (b - a) / 3;
            path.cubicTo(a + h, centre(a) + offset + h * slope(a), b - h, centre(b) + offset - h * slope(b), b,
                         centre(b) + offset);
        }
        if (side == 0)
            path.lineTo(x1, centre(x1) + half);
    }
    path.close();

    Layer layer{path.snapshot(), {}};
    for (int i = 0; i < ties; ++i) {
        const double x = x0 + 20 + (x1 - x0 - 40) * i / (ties - 1);
        layer.ties.emplace_back(GkPoint{x, centre(x) - half}, GkPoint{x, centre(x) + half});
    }
    return layer;
}

// Twelve layers sharing 200 ties.
std::vector<ProgressTieData> twelveLayersOf200Ties()
{
    std::vector<ProgressTieData> all;
    for (int i = 0; i < 12; ++i) {
        const Layer layer = strokeLayer(i, i < 8 ? 17 : 16);
        for (const RailRoadTie &tie : layer.ties)
            all.push_back(ProgressTieData{tie, layer.outline, layer.outline, layer.ties, i, i});
    }
    return all;
}

void BM_TieProgressCold(benchmark::State &state)
{
    const auto data = twelveLayersOf200Ties();
    for (auto _ : state) {
        DrawCache cache;
        for (const auto &d : data)
            benchmark::DoNotOptimize(cache.progress(d));
    }
    state.counters["ties"] = static_cast<double>(data.size());
}
BENCHMARK(BM_TieProgressCold)->Unit(benchmark::kMillisecond);

void BM_TieProgressWarm(benchmark::State &state)
{
    const auto data = twelveLayersOf200Ties();
    DrawCache cache;
    for (const auto &d : data)
        cache.progress(d);
    for (auto _ : state)
        for (const auto &d : data)
            benchmark::DoNotOptimize(cache.progress(d));
    state.counters["ties"] = static_cast<double>(data.size());
}
BENCHMARK(BM_TieProgressWarm)->Unit(benchmark::kMillisecond);

// The twelve strokes as one symbol per master (half widths 30, 40 and 55) and
// at medium, with each layer's ties normalised on every master and linked.
struct TwelveLayerSymbol {
    SymbolPathStore masters;
    SymbolPath medium;
    std::vector<RailRoadTieStore> stores;
};

constexpr double capHeight = 704.58984375;

SymbolPath twelveStrokes(HaldenWeight weight, double half, const std::vector<int> &ties)
{
    Platform::GkMutablePathPtr path;
    for (int i = 0; i < 12; ++i)
        GkPathAddPath(path.get(), nullptr, strokeLayer(i, ties[static_cast<std::size_t>(i)], half).outline.get());
    return SymbolPath(SymbolRenderingMetrics(weight, 1000, HaldenScale::small), path.snapshot().get(), 1000, capHeight);
}

TwelveLayerSymbol twelveLayerSymbol(const std::vector<int> &ties)
{
    const std::array<double, 3> halves{30, 40, 55};
    TwelveLayerSymbol symbol{{twelveStrokes(HaldenWeight::ultralight, halves[0], ties),
                              twelveStrokes(HaldenWeight::regular, halves[1], ties),
                              twelveStrokes(HaldenWeight::black, halves[2], ties)},
                             twelveStrokes(HaldenWeight::medium, 45, ties),
                             std::vector<RailRoadTieStore>(12)};
    for (int i = 0; i < 12; ++i) {
        RailRoadTieStore &store = symbol.stores[static_cast<std::size_t>(i)];
        for (std::size_t m = 0; m < 3; ++m) {
            const MainWeight master = MainWeight::allCases()[m];
            for (const RailRoadTie &tie : strokeLayer(i, ties[static_cast<std::size_t>(i)], halves[m]).ties) {
                RailRoadTie normalised(*normalizedPoint(tie.start, symbol.masters[master]),
                                       *normalizedPoint(tie.end, symbol.masters[master]));
                store[master].ties.push_back(normalised);
            }
        }
        for (std::size_t k = 0; k < store.regular.ties.size(); ++k)
            store.ultralight.ties[k].linkedID = store.black.ties[k].linkedID = store.regular.ties[k].linkedID;
    }
    return symbol;
}

// One frame of one variable-draw layer: the layer's ties at the weight, then
// its keyframes, as the renderer asks for them.
void BM_VariableDrawKeyframes50Ties(benchmark::State &state)
{
    const bool medium = state.range(0) == 1;
    std::vector<int> ties(12, 4);
    ties[0] = 50;
    const TwelveLayerSymbol symbol = twelveLayerSymbol(ties);
    const SymbolPath &rendered = medium ? symbol.medium : symbol.masters.regular;
    const std::optional<SymbolPathStore> masters = symbol.masters;
    const SubpathIndexSet layer{0};
    const auto layerPath = compoundPath(rendered.path().get(), layer);
    const std::vector<std::int64_t> groups{0, 1, 2};
    DrawCache cache;
    auto frame = [&] {
        const auto layerTies = tiesAtMetrics(symbol.stores[0], rendered.metrics(), &layer, masters, rendered, cache);
        return variableDrawKeyframes(layerTies, layerPath.get(), rendered.metricsRect(),
                                     VariableDrawSlicing{1, groups, true}, cache);
    };
    if (frame().size() != 50)
        state.SkipWithError("the layer lost ties");
    for (auto _ : state)
        benchmark::DoNotOptimize(frame());
}
BENCHMARK(BM_VariableDrawKeyframes50Ties)->ArgName("medium")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_InterpolateTwelveLayers200TiesCold(benchmark::State &state)
{
    std::vector<int> ties(12, 16);
    for (int i = 0; i < 8; ++i)
        ties[static_cast<std::size_t>(i)] = 17;
    const TwelveLayerSymbol symbol = twelveLayerSymbol(ties);
    const std::optional<SymbolPathStore> masters = symbol.masters;
    std::size_t count = 0;
    for (auto _ : state) {
        count = 0;
        for (std::int64_t i = 0; i < 12; ++i) {
            const RailRoadTieStore &store = symbol.stores[static_cast<std::size_t>(i)];
            const auto interpolated = interpolatedTies(store.ultralight.ties, store.regular.ties, store.black.ties,
                                                       {i}, HaldenWeight::medium, HaldenScale::small, masters,
                                                       symbol.medium);
            count += interpolated ? interpolated->size() : 0;
        }
    }
    if (count != 200)
        state.SkipWithError("ties were lost");
    state.counters["ties"] = static_cast<double>(count);
}
BENCHMARK(BM_InterpolateTwelveLayers200TiesCold)->Unit(benchmark::kMillisecond);

// A drawn symbol of one layer ("stroke", subpath 0) whose masters hold the
// given outlines at 1000 pt.
DrawModelTesting::EditedSymbol strokeSymbol(const std::array<Platform::GkPathPtr, 3> &masters)
{
    return DrawModelTesting::EditedSymbol(DrawModelTesting::masterOutlines(masters, 1000),
                                          DrawModelTesting::layeredAnnotation({{"stroke", {0}}}));
}

const SymbolRenderingMetrics drawRegular(HaldenWeight::regular, 1000, HaldenScale::small);

// The pointer moving round the wavy outline, a new place each time.
void BM_ProposedTie500Segments(benchmark::State &state)
{
    const auto outline = wavyOutline(500);
    auto symbol = strokeSymbol({outline, outline, outline});
    const DrawRenderingData rendering(symbol);
    const DrawModel model;
    std::vector<GkPoint> pointers;
    for (int i = 0; i < 64; ++i) {
        const double a = 2 * std::numbers::pi * (i + 0.5) / 64, r = i % 2 ? 350 : 470;
        pointers.push_back(*normalizedPoint(GkPoint{500 + r * std::cos(a), -500 + r * std::sin(a)}, drawRegular,
                                            symbol));
    }
    std::size_t next = 0, proposed = 0;
    for (auto _ : state) {
        const auto tie = model.proposedTie(pointers[next++ % pointers.size()], "stroke", std::nullopt, false,
                                           drawRegular, rendering);
        proposed += tie ? 1 : 0;
        benchmark::DoNotOptimize(tie);
    }
    if (proposed == 0)
        state.SkipWithError("no tie was proposed");
}
BENCHMARK(BM_ProposedTie500Segments)->Unit(benchmark::kMicrosecond);

// Adding one tie (regular, then its ultralight and black counterparts) to a
// layer that holds 200 ties on every master.
void BM_AddTieTo200Ties(benchmark::State &state)
{
    const std::array<double, 3> halves{30, 40, 55};
    std::array<Platform::GkPathPtr, 3> outlines;
    for (std::size_t m = 0; m < 3; ++m)
        outlines[m] = strokeLayer(6, 200, halves[m]).outline;
    auto symbol = strokeSymbol(outlines);
    UnifiedSymbolAnnotation start = symbol.annotation();
    std::vector<Platform::Uuid> linked(200);
    for (auto &id : linked)
        id = Platform::Uuid::random();
    for (std::size_t m = 0; m < 3; ++m) {
        const MainWeight master = MainWeight::allCases()[m];
        const SymbolRenderingMetrics metrics(master.haldenWeight(), 1000, HaldenScale::small);
        const auto path = symbol.symbolPath(metrics);
        std::vector<RailRoadTie> ties;
        for (const RailRoadTie &tie : strokeLayer(6, 200, halves[m]).ties) {
            RailRoadTie normalised(*normalizedPoint(tie.start, *path), *normalizedPoint(tie.end, *path));
            normalised.linkedID = linked[ties.size()];
            ties.push_back(normalised);
        }
        start.setDrawRailRoadTies(ties, "stroke", metrics);
    }
    const DrawRenderingData rendering(symbol);
    const DrawModel model;
    const Layer strokes = strokeLayer(6, 200, halves[1]);
    const GkPoint tieStart = *normalizedPoint(strokes.ties[100].start, drawRegular, symbol);
    const GkPoint tieEnd = *normalizedPoint(strokes.ties[100].end, drawRegular, symbol);
    int writes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        symbol.setAnnotation(start);
        symbol.writes = 0;
        state.ResumeTiming();
        benchmark::DoNotOptimize(model.addTie(tieStart, tieEnd, "stroke", drawRegular, rendering));
        writes = symbol.writes;
    }
    if (writes != 3)
        state.SkipWithError("the tie was not added on every master");
}
BENCHMARK(BM_AddTieTo200Ties)->Unit(benchmark::kMillisecond);

} // namespace
