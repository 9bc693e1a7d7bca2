#include "platform/geometry/CurveBooleanEngine.h"
#include "platform/geometry/GkPathPtr.h"
#include "platform/geometry/PathOps.h"
#include "platform/geometry/QtPath.h"
#include "platform/raster/Raster.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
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

// The same with n cubics in all, three fifths of them outside.
GkPathPtr glyphLike(double cx, double cy, int n)
{
    GkMutablePathPtr p;
    int outer = std::max(3, n * 3 / 5);
    addWobblyRing(p, cx, cy, 40, outer);
    addWobblyRing(p, cx, cy, 25, std::max(3, n - outer), true);
    return p.snapshot();
}

using detail::BooleanOperation;

// One operation on two overlapping glyph-sized outlines of state.range(0)
// segments each, through the curve-preserving engine alone (never its
// fallback) or through the flattening engine, for comparison.
void curveBoolean(benchmark::State &state, BooleanOperation op)
{
    GkPathPtr a = glyphLike(50, 50, int(state.range(0))), b = glyphLike(80, 55, int(state.range(0)));
    for (auto _ : state) {
        detail::CurveCombination c = detail::combineKeepingCurves(op, a.get(), b.get(), FillRule::nonZero);
        if (!c.path) {
            state.SkipWithError(c.refusal);
            break;
        }
        benchmark::DoNotOptimize(c.path);
    }
}

void flatteningBoolean(benchmark::State &state, BooleanOperation op)
{
    GkPathPtr a = glyphLike(50, 50, int(state.range(0))), b = glyphLike(80, 55, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(detail::flatteningBooleanEngine().combine(op, a.get(), b.get(), FillRule::nonZero));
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
// facade.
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

static void BM_CurveUnion(benchmark::State &state) { curveBoolean(state, BooleanOperation::unite); }
static void BM_FlatteningUnion(benchmark::State &state) { flatteningBoolean(state, BooleanOperation::unite); }
static void BM_CurveSubtraction(benchmark::State &state) { curveBoolean(state, BooleanOperation::subtract); }
static void BM_FlatteningSubtraction(benchmark::State &state) { flatteningBoolean(state, BooleanOperation::subtract); }
BENCHMARK(BM_CurveUnion)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatteningUnion)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurveSubtraction)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatteningSubtraction)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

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

// Filling a symbol-like outline (the "O" above, 24 + 16 cubics) fitted into a
// square of state.range(0) pixels: a grid cell's size and the editor canvas's,
// with our rasteriser and with the toolkit's painter on a premultiplied image
// (its painter made once and the outline converted once, outside the loop).
namespace {

GkAffineTransform fitGlyph(int size) { return GkAffineTransformMake(size / 100.0, 0, 0, size / 100.0, 0, 0); }

} // namespace

static void BM_RasterFillSymbol(benchmark::State &state)
{
    int size = int(state.range(0));
    GkPathPtr glyph = glyphLike(50, 50);
    GkAffineTransform t = fitGlyph(size);
    RasterImage image(size, size);
    for (auto _ : state) {
        Raster::fillPath(image, glyph.get(), &t, FillRule::nonZero, 0xcc1a3366u);
        benchmark::DoNotOptimize(image.pixels());
    }
}
BENCHMARK(BM_RasterFillSymbol)->Arg(40)->Arg(600)->Unit(benchmark::kMicrosecond);

static void BM_QPainterFillSymbol(benchmark::State &state)
{
    int size = int(state.range(0));
    GkPathPtr glyph = glyphLike(50, 50);
    GkAffineTransform t = fitGlyph(size);
    QPainterPath path = toQPainterPath(glyph.get(), &t);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QBrush brush(QColor::fromRgba(qUnpremultiply(0xcc1a3366u)));
    for (auto _ : state) {
        painter.fillPath(path, brush);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QPainterFillSymbol)->Arg(40)->Arg(600)->Unit(benchmark::kMicrosecond);

// Shading a drawn layer with a three-stop gradient (source-in), both ways.
static void BM_RasterShadeGradient(benchmark::State &state)
{
    int size = int(state.range(0));
    RasterImage image(size, size);
    image.fill(0xff000000u);
    Raster::LinearGradient g{
        {0, 0},
        {double(size), double(size) / 2},
        {{0, RasterColor{1, 0, 0, 1}}, {0.5, RasterColor{0, 1, 0, 0.5}}, {1, RasterColor{0, 0, 1, 1}}}};
    for (auto _ : state) {
        RasterImage layer = image; // shading writes into a copy of the layer each time
        Raster::shade(layer, g, GkAffineTransformIdentity);
        benchmark::DoNotOptimize(layer.pixels());
    }
}
BENCHMARK(BM_RasterShadeGradient)->Arg(40)->Arg(600)->Unit(benchmark::kMicrosecond);

static void BM_QPainterShadeGradient(benchmark::State &state)
{
    int size = int(state.range(0));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QLinearGradient g(0, 0, size, size / 2.0);
    g.setColorAt(0, QColor(255, 0, 0));
    g.setColorAt(0.5, QColor(0, 255, 0, 128));
    g.setColorAt(1, QColor(0, 0, 255));
    const QBrush brush(g);
    for (auto _ : state) {
        QImage layer = image;
        QPainter painter(&layer);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRect(0, 0, size, size), brush);
        painter.end();
        benchmark::DoNotOptimize(layer.constBits());
    }
}
BENCHMARK(BM_QPainterShadeGradient)->Arg(40)->Arg(600)->Unit(benchmark::kMicrosecond);
