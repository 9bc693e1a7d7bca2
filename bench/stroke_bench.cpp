// One animation frame of the draw-on: clip a 30-subpath outline with 60
// keyframes and map the tips of its attachments. Each iteration is one frame;
// the progress cycles through 120 values. Times are per frame, in µs.
#include "VexillaLib/paths/PathClipping.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace VexillaLib;

namespace {

constexpr int kFrames = 120;

// 30 round-ended strokes (lines and cubic ends), each tied at both ends.
Path outline()
{
    Path p;
    Path::ClipStrokeKeyframeStore::Set set;
    const double k = 4.0 / 3 * std::tan(M_PI / 8), r = 4, len = 60;
    for (int s = 0; s < 30; ++s) {
        double x = (s % 6) * 80.0, y = (s / 6) * 20.0;
        Path stroke;
        stroke.move({x, y - r});
        stroke.addLine({x + len, y - r});
        for (int q = 0; q < 2; ++q) { // right end
            double a0 = -M_PI / 2 + q * M_PI / 2, a1 = a0 + M_PI / 2, cx = x + len, cy = y;
            stroke.addCurve({cx + r * std::cos(a1), cy + r * std::sin(a1)},
                            {cx + r * (std::cos(a0) - k * std::sin(a0)), cy + r * (std::sin(a0) + k * std::cos(a0))},
                            {cx + r * (std::cos(a1) + k * std::sin(a1)), cy + r * (std::sin(a1) - k * std::cos(a1))});
        }
        stroke.addLine({x, y + r});
        for (int q = 0; q < 2; ++q) { // left end
            double a0 = M_PI / 2 + q * M_PI / 2, a1 = a0 + M_PI / 2, cx = x, cy = y;
            stroke.addCurve({cx + r * std::cos(a1), cy + r * std::sin(a1)},
                            {cx + r * (std::cos(a0) - k * std::sin(a0)), cy + r * (std::sin(a0) + k * std::cos(a0))},
                            {cx + r * (std::cos(a1) + k * std::sin(a1)), cy + r * (std::sin(a1) - k * std::cos(a1))});
        }
        stroke.closeSubpath();
        double total = 2 * len + 2 * M_PI * r;
        double side = len / total, far = (len + M_PI * r) / total, back = (2 * len + M_PI * r) / total;
        set.push_back({{}, 0.0f, Path::KeyframeDistance(s + 0.0), Path::KeyframeDistance(s + back)});
        set.push_back({{}, 1.0f, Path::KeyframeDistance(s + side), Path::KeyframeDistance(s + far)});
        p.append(stroke);
    }
    p.setClipStrokeKeyframes(Path::ClipStrokeKeyframeStore({set}));
    return p;
}

double progressAt(int64_t frame) { return static_cast<double>(frame % kFrames) / (kFrames - 1); }

void BM_ClipFrame(benchmark::State &state)
{
    Path path = outline();
    int64_t frame = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(clipped(path, progressAt(frame++), 0, Platform::LineCap::round, false, {}));
}
BENCHMARK(BM_ClipFrame)->Unit(benchmark::kMicrosecond);

void BM_MapFrame(benchmark::State &state)
{
    Path path = outline();
    const double values[] = {0.25, 0.5, 0.75, 1.0};
    int64_t frame = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(mappedSlices(path, {0, progressAt(frame++)}, values, 0, Platform::LineCap::round));
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMicrosecond);

// Clip and map together: what one draw-on frame of such a symbol costs.
void BM_ClipAndMapFrame(benchmark::State &state)
{
    Path path = outline();
    const double values[] = {0.25, 0.5, 0.75, 1.0};
    int64_t frame = 0;
    for (auto _ : state) {
        double progress = progressAt(frame++);
        benchmark::DoNotOptimize(clipped(path, progress, 0, Platform::LineCap::round, false, {}));
        benchmark::DoNotOptimize(mappedSlices(path, {0, progress}, values, 0, Platform::LineCap::round));
    }
}
BENCHMARK(BM_ClipAndMapFrame)->Unit(benchmark::kMicrosecond);

} // namespace
