// Drawing a twelve-layer symbol, half of its layers drawing variably, into a
// 128 px image, with hand-made keyframes and with keyframes from the layers'
// ties: the time column is one frame, in milliseconds. And SVG data of a
// symbol with 5, 20 and 50 full erasers over one base shape (each eraser is
// subtracted from every path below it).
#include "TessaryShared/drawing/SymbolDrawing.h"
#include "TessaryShared/drawing/SymbolImages.h"
#include "TessaryShared/drawguides/TieCoordinates.h"

#include "platform/geometry/GkPathPtr.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace TessaryShared;

namespace {

using DrawMode = SymbolRenderingInfo::Operation::DrawMode;
using Operation = SymbolRenderingInfo::Operation;
using DrawnLayer = ConstructedLayer<Operation>;

// A circle of four cubics, clockwise in y-down coordinates.
void addCircle(Platform::GkMutablePathPtr &path, double cx, double cy, double r)
{
    const double k = 0.5522847498 * r;
    path.moveTo(cx + r, cy);
    path.cubicTo(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    path.cubicTo(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    path.cubicTo(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    path.cubicTo(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    path.close();
}

UnifiedSymbolAnnotation emptyAnnotation()
{
    return UnifiedSymbolAnnotation::decode(RenderingInfoJson::parse(R"({"layerTree": [], "variableColorOrder": "frontToBack"})"));
}

Operation fillOperation(GkColor color)
{
    return Operation(DrawMode::fill(ColorDescriptor(color)), 0, false, false, {}, std::nullopt, false, false,
                     GradientInfo{});
}

// Twelve rings of circles over a 100 pt symbol; even layers draw variably,
// with ties as chords across their disc (or two placeholder ties that only
// make the layer take part when the keyframes are made by hand).
SymbolRenderingInfo twelveLayers(bool chords = false)
{
    Platform::GkMutablePathPtr path;
    std::vector<GkPoint> centres;
    for (int i = 0; i < 12; ++i) {
        const double angle = 2 * std::numbers::pi * i / 12;
        centres.push_back({50 + 30 * std::cos(angle), -35 + 25 * std::sin(angle)});
        addCircle(path, centres.back().x, centres.back().y, 12);
    }
    SymbolPath symbolPath(SymbolRenderingMetrics(), path, 100, symbolCapHeightAt100);
    std::vector<DrawnLayer> layers;
    for (int i = 0; i < 12; ++i) {
        Operation op = fillOperation(GkColor::sRGB(i / 12.0, 0.3, 1 - i / 12.0));
        op.motionGroup = i;
        if (i % 2 == 0) {
            RailRoadTieStore ties;
            ties.regular.ties = {RailRoadTie(GkPoint{0.1, 0.1}, GkPoint{0.2, 0.2}),
                                 RailRoadTie(GkPoint{0.3, 0.3}, GkPoint{0.4, 0.4})};
            if (chords) {
                ties.regular.ties.clear();
                const GkPoint c = centres[static_cast<std::size_t>(i)];
                for (double dx : {-8.0, -4.0, 0.0, 4.0, 8.0}) {
                    const double dy = std::sqrt(144 - dx * dx);
                    ties.regular.ties.emplace_back(*normalizedPoint(GkPoint{c.x + dx, c.y - dy}, symbolPath),
                                                   *normalizedPoint(GkPoint{c.x + dx, c.y + dy}, symbolPath));
                }
            }
            op.drawRailRoadTies = ties;
            op.enableVariableDraw = true;
            op.variableMode = VariableMode::draw;
            op.variableDrawAmount = Percentage(0.6f);
        }
        layers.emplace_back(op, ConstructedShape::subpathIndices({SubpathIndex(i)}));
    }
    SymbolRenderingInfo info(emptyAnnotation(), symbolPath, std::nullopt, SymbolRenderingInfo::LayerSet(layers),
                             std::nullopt);
    info.showGradients = true;
    // 100 pt wide into 128 px, the cap line at the top.
    info.transform = GkAffineTransformConcat(GkAffineTransformMakeTranslation(0, symbolCapHeightAt100 + 15),
                                             GkAffineTransformMakeScale(1.28, 1.28));
    return info;
}

// Keyframes along each circle: from its start to half way round.
std::optional<std::vector<VexillaLib::PathTypes::RawClipStrokeKeyframe>> keyframes(const ClipStrokeKeyframesQuery &)
{
    VexillaLib::PathTypes::RawClipStrokeKeyframe start, end;
    start.progress = 0;
    start.distance0 = VexillaLib::PathTypes::KeyframeDistance(0, 0.0);
    start.distance1 = VexillaLib::PathTypes::KeyframeDistance(0, 0.5);
    end = start;
    end.progress = 1;
    end.distance0 = VexillaLib::PathTypes::KeyframeDistance(0, 0.25);
    end.distance1 = VexillaLib::PathTypes::KeyframeDistance(0, 0.75);
    return std::vector{start, end};
}

void BM_DrawTwelveLayersVariableDraw(benchmark::State &state)
{
    GraphicsContextRenderableSymbol symbol(twelveLayers(), SystemAppearance::Mode::light);
    symbol.clipStrokeKeyframes = keyframes;
    auto cache = std::make_shared<DrawCache>();
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        symbol.render(painter, 0, cache);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_DrawTwelveLayersVariableDraw)->Unit(benchmark::kMillisecond);

// The same frame with the keyframes the draw guides give (memos warm).
void BM_DrawTwelveLayersVariableDrawFromTies(benchmark::State &state)
{
    GraphicsContextRenderableSymbol symbol(twelveLayers(true), SystemAppearance::Mode::light);
    auto cache = std::make_shared<DrawCache>();
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    {
        // Every variable-draw layer gets keyframes from its ties.
        int layers = 0;
        GraphicsContextRenderableSymbol counting = symbol;
        counting.clipStrokeKeyframes = [&layers](const ClipStrokeKeyframesQuery &query) {
            auto keyframes = SymbolDrawing::clipStrokeKeyframes(query);
            layers += keyframes && !keyframes->empty();
            return keyframes;
        };
        QPainter painter(&image);
        counting.render(painter, 0, cache);
        if (layers != 6)
            state.SkipWithError("layers drew whole");
    }
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        symbol.render(painter, 0, cache);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_DrawTwelveLayersVariableDrawFromTies)->Unit(benchmark::kMillisecond);

class BenchSymbol final : public RenderableSymbol {
public:
    explicit BenchSymbol(SymbolOutlines outlines) : outlines_(std::move(outlines)) {}
    SymbolOutlines outlines() const override { return outlines_; }
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override { return std::nullopt; }
    std::optional<RenderingMode> defaultRenderingMode() const override { return std::nullopt; }
    std::shared_ptr<DrawCache> drawCache() const override { return cache_; }

private:
    SymbolOutlines outlines_;
    std::shared_ptr<DrawCache> cache_ = std::make_shared<DrawCache>();
};

// A base disc and `erasers` small circles over it; every circle is also a
// coloured layer below its eraser, so the paths to cut grow with the count.
void BM_SVGWithErasers(benchmark::State &state)
{
    const int erasers = static_cast<int>(state.range(0));
    Platform::GkMutablePathPtr path;
    addCircle(path, 50, -35, 34);
    for (int i = 0; i < erasers; ++i) {
        const double angle = 2 * std::numbers::pi * i / erasers;
        const double radius = 8 + 20 * (i % 3) / 2.0;
        addCircle(path, 50 + radius * std::cos(angle), -35 + radius * std::sin(angle), 3);
    }
    const std::vector<SymbolPath> paths{SymbolPath(SymbolRenderingMetrics(), path, 100, symbolCapHeightAt100)};
    BenchSymbol symbol{SymbolOutlines(paths)};
    AnySymbolRenderer renderer([erasers](const RenderableSymbol &s, const SymbolRenderingMetrics &metrics)
                                   -> std::optional<SymbolRenderingInfo> {
        auto symbolPath = s.symbolPath(metrics);
        if (!symbolPath)
            return std::nullopt;
        std::vector<DrawnLayer> layers;
        layers.emplace_back(fillOperation(GkColor::sRGB(0.1, 0.2, 0.8)), ConstructedShape::subpathIndices({SubpathIndex(0)}));
        for (int i = 1; i <= erasers; ++i) {
            layers.emplace_back(fillOperation(GkColor::sRGB(0.9, 0.1, 0.1)),
                                ConstructedShape::subpathIndices({SubpathIndex(i)}));
            Operation erase(DrawMode::erase(1), 0, false, false, {}, std::nullopt, false, false, GradientInfo{});
            layers.emplace_back(erase, ConstructedShape::subpathIndices({SubpathIndex((i % erasers) + 1)}));
        }
        return SymbolRenderingInfo(emptyAnnotation(), *symbolPath, std::nullopt, SymbolRenderingInfo::LayerSet(layers),
                                   std::nullopt);
    });
    for (auto _ : state) {
        auto data = SymbolImages::makeSVGData(symbol, renderer, SymbolRenderingMetrics());
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_SVGWithErasers)->Arg(5)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
