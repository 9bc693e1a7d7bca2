#include "platform/geometry/GkPathPtr.h"
#include "platform/geometry/PathOps.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Platform;

namespace {

// A closed outline of n cubics around a wobbly circle: glyph-sized at point size 100.
void addWobblyRing(GkMutablePathPtr &p, double cx, double cy, double radius, int n, bool clockwise = false)
{
    auto at = [&](double a) {
        double r = radius * (1 + 0.08 * std::sin(5 * a));
        return GkPoint{cx + r * std::cos(a), cy + r * std::sin(a)};
    };
    double dir = clockwise ? -1 : 1;
    double step = dir * 2 * M_PI / n, h = step / 3;
    GkPoint start = at(0);
    p.moveTo(start.x, start.y);
    for (int i = 1; i <= n; ++i) {
        double a0 = (i - 1) * step, a1 = i * step;
        // Control points along finite-difference tangents.
        GkPoint p0 = at(a0), p1 = at(a1);
        GkPoint d0 = at(a0 + 1e-4), d1 = at(a1 - 1e-4);
        double k0 = h / 1e-4, k1 = h / 1e-4;
        p.cubicTo(p0.x + (d0.x - p0.x) * k0, p0.y + (d0.y - p0.y) * k0, p1.x + (d1.x - p1.x) * k1,
                  p1.y + (d1.y - p1.y) * k1, p1.x, p1.y);
    }
    p.close();
}

// An outer contour with a counter (hole), like an "O".
GkPathPtr glyphLike(double cx, double cy)
{
    GkMutablePathPtr p;
    addWobblyRing(p, cx, cy, 40, 24);
    addWobblyRing(p, cx, cy, 25, 16, true);
    return p.snapshot();
}

} // namespace

// Bounds of a glyph-sized outline: 200 cubic segments.
static void BM_TightBounds(benchmark::State &state)
{
    GkMutablePathPtr p;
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

// Booleans on two overlapping glyph-sized outlines with counters, through the
// flattening engine (tolerance 0.01 at point size 100).
static void BM_UnionGlyphs(benchmark::State &state)
{
    GkPathPtr a = glyphLike(50, 50), b = glyphLike(80, 55);
    for (auto _ : state)
        benchmark::DoNotOptimize(unionOf(a.get(), b.get()));
}
BENCHMARK(BM_UnionGlyphs)->Unit(benchmark::kMicrosecond);

static void BM_SubtractGlyphs(benchmark::State &state)
{
    GkPathPtr a = glyphLike(50, 50), b = glyphLike(80, 55);
    for (auto _ : state)
        benchmark::DoNotOptimize(subtracting(a.get(), b.get()));
}
BENCHMARK(BM_SubtractGlyphs)->Unit(benchmark::kMicrosecond);

// The intersects test as contour relationships use it, on a pair that overlaps.
static void BM_IntersectsGlyphs(benchmark::State &state)
{
    GkPathPtr a = glyphLike(50, 50), b = glyphLike(80, 55);
    for (auto _ : state)
        benchmark::DoNotOptimize(intersects(a.get(), b.get()));
}
BENCHMARK(BM_IntersectsGlyphs)->Unit(benchmark::kMicrosecond);

// Normalising a stroked glyph outline, as stroked outlines are used.
static void BM_StrokeAndNormalizeGlyph(benchmark::State &state)
{
    GkPathPtr a = glyphLike(50, 50);
    for (auto _ : state) {
        GkPathPtr s = strokedPath(a.get(), 2, LineCap::square, LineJoin::miter, std::sqrt(2.0));
        benchmark::DoNotOptimize(normalized(s.get()));
    }
}
BENCHMARK(BM_StrokeAndNormalizeGlyph)->Unit(benchmark::kMicrosecond);
