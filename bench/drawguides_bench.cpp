// Draw-guide geometry: the arc length of a quarter circle (time per call),
// measuring a 500-segment outline, and the draw progress of all 200 ties of a
// twelve-layer symbol, on a fresh draw cache (cold) and on one that has seen
// them before (warm: memo hits). Geometry at the 1000 pt of draw guides.
#include "TessaryShared/geometry/ConstructedPath.h"
#include "TessaryShared/drawguides/DrawCache.h"

#include "platform/geometry/GkPathPtr.h"

#include <benchmark/benchmark.h>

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

// One layer: a wavy stroke 80 wide and 900 long, its two sides drawn with 12
// cubics each and joined by straight ends, crossed by `ties` ties.
struct Layer {
    Platform::GkPathPtr outline;
    std::vector<RailRoadTie> ties;
};

Layer strokeLayer(int index, int ties)
{
    const double top = -950 + 75 * index, half = 40;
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

} // namespace
