#include "platform/geometry/GkPathPtr.h"

#include <benchmark/benchmark.h>

#include <cmath>

// Bounds of a glyph-sized outline: 200 cubic segments.
static void BM_TightBounds(benchmark::State &state)
{
    Platform::GkMutablePathPtr p;
    p.moveTo(100, 0);
    for (int i = 1; i <= 200; ++i) {
        double a0 = (i - 1) * 2 * M_PI / 200, a1 = i * 2 * M_PI / 200;
        p.cubicTo(100 * std::cos(a0 + 0.01), 100 * std::sin(a0 + 0.01), 100 * std::cos(a1 - 0.01),
                  100 * std::sin(a1 - 0.01), 100 * std::cos(a1), 100 * std::sin(a1));
    }
    p.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(GkPathGetBoundingBox(p));
}
BENCHMARK(BM_TightBounds);
