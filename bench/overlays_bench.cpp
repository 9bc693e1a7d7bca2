// The canvas overlays as the user drives them: the path vertices of a
// 2,000-vertex outline (asked whenever the canvas is laid out and on every
// anchor drag event), one anchor drag event with snapping over that outline
// (a real mouse move on the overlay's cross-hair, offscreen), and the tie
// editor's per-tie records of a layer of 50 ties, computed afresh (cold) and
// from the editor's cache (warm).
#include "TessaryShared/overlays/RotationAnchorView.h"
#include "TessaryShared/overlays/SymbolOverlayView.h"
#include "TessaryShared/drawmodel/TieEditorContext.h"

#include "TessaryShared/tests/drawmodel/EditedSymbol.h"

#include "platform/geometry/GkPathPtr.h"

#include "OffscreenApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace TessaryShared;

namespace {

QApplication &application() { return BenchSupport::offscreenApplication(); }

// 500 squares of 2 points in a 25 x 20 grid at 100 points: 2,000 vertices.
Platform::GkPathPtr squares()
{
    Platform::GkMutablePathPtr path;
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 25; ++column) {
            const double x = 2 + column * 4, y = -68 + row * 3.4;
            path.moveTo(x, y);
            path.lineTo(x + 2, y);
            path.lineTo(x + 2, y + 2);
            path.lineTo(x, y + 2);
            path.close();
        }
    return path.snapshot();
}

SymbolOutlines outlinesAt(const Platform::GkPathPtr &path, double pointSize)
{
    std::vector<SymbolPath> paths;
    for (const MainWeight master : MainWeight::allCases())
        paths.emplace_back(SymbolRenderingMetrics(master.haldenWeight(), pointSize, HaldenScale::small), path.get(),
                           pointSize, symbolCapHeightAt100 * pointSize / 100);
    return SymbolOutlines(paths);
}

constexpr SymbolRenderingMetrics regular{HaldenWeight::regular, 100, HaldenScale::small};

void BM_PathVerticesOf2000VertexOutline(benchmark::State &state)
{
    DrawModelTesting::EditedSymbol symbol(outlinesAt(squares(), 100), UnifiedSymbolAnnotation());
    const auto model = SymbolOverlayViewModel::make();
    const RenderingModel renderingModel;
    for (auto _ : state)
        benchmark::DoNotOptimize(model->pathVertices(regular, renderingModel, symbol));
    state.counters["vertices"] = double(model->pathVertices(regular, renderingModel, symbol).size());
}
BENCHMARK(BM_PathVerticesOf2000VertexOutline)->Unit(benchmark::kMillisecond);

void BM_AnchorDragEventWithSnapping(benchmark::State &state)
{
    application();
    auto symbol =
        std::make_shared<DrawModelTesting::EditedSymbol>(outlinesAt(squares(), 100), UnifiedSymbolAnnotation());
    const auto model = SymbolOverlayViewModel::make();
    Platform::UndoManager undo;
    const GkAffineTransform transform = GkAffineTransformMake(5, 0, 0, 5, 0, 400);
    QWidget canvas;
    canvas.resize(500, 500);
    auto *overlay = new SymbolOverlayView(
        model, SymbolOverlayContext{OverlayDocument(symbol), RenderingModel(), transform, regular, &undo}, &canvas);
    overlay->resize(canvas.size());
    overlay->setPathVertices(model->pathVertices(regular, RenderingModel(), *symbol));
    model->showPathVertices.set(true);
    model->showRotationAnchors.set(true);
    canvas.show();
    QCoreApplication::processEvents();
    AnchorCircleView &anchor = *overlay->rotationPointView()->anchorCircle();

    const auto send = [&](QEvent::Type type, QPointF overlayPoint, Qt::MouseButtons buttons) {
        const QPointF local = anchor.mapFrom(overlay, overlayPoint.toPoint());
        QMouseEvent event(type, local, anchor.mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&anchor, &event);
    };
    send(QEvent::MouseButtonPress, overlay->rotationPointView()->transformedPoint(), Qt::LeftButton);
    int i = 0;
    for (auto _ : state) {
        // Along a vertex column's edge and off it by turns.
        const QPointF at(201 + (i % 2) * 9, 100 + (i % 40) * 6);
        send(QEvent::MouseMove, at, Qt::LeftButton);
        ++i;
    }
    send(QEvent::MouseButtonRelease, QPointF(201, 100), Qt::NoButton);
}
BENCHMARK(BM_AnchorDragEventWithSnapping)->Unit(benchmark::kMillisecond);

// A bar from x 100 to 900 about y -150 at 1000 points, 80 wide, with 50 ties
// across it in the layer "bar".
struct FiftyTies {
    static constexpr SymbolRenderingMetrics metrics = SymbolRenderingMetrics::drawConfig(MainWeight::regular);
    DrawModel model;
    std::unique_ptr<DrawModelTesting::EditedSymbol> symbol;
    std::vector<RailRoadTie> ties;

    FiftyTies()
        : symbol(std::make_unique<DrawModelTesting::EditedSymbol>(
              outlinesAt(bar(), 1000), DrawModelTesting::layeredAnnotation({{"bar", {0}}})))
    {
        for (int i = 0; i < 50; ++i) {
            const double x = 110 + i * 15.8;
            const auto start = *symbol->symbolPath(metrics)->normalize({x, -190});
            const auto end = *symbol->symbolPath(metrics)->normalize({x, -110});
            model.addTie(start, end, "bar", metrics, DrawRenderingData(*symbol));
        }
        ties = symbol->annotation().drawRailRoadTiesPerLayer(metrics).at("bar").ties;
    }

    // The same symbol with a draw cache that remembers nothing, as after an edit.
    void forgetOutlineWork()
    {
        symbol = std::make_unique<DrawModelTesting::EditedSymbol>(symbol->outlines(), symbol->annotation());
    }

    static Platform::GkPathPtr bar()
    {
        Platform::GkMutablePathPtr path;
        path.moveTo(100, -190);
        path.lineTo(900, -190);
        path.lineTo(900, -110);
        path.lineTo(100, -110);
        path.close();
        return path.snapshot();
    }

    std::vector<RailRoadTie> endTies()
    {
        return DrawModelTieEditorDrawing(model, DrawRenderingData(*symbol), metrics).endTies(ties, "bar");
    }

    void records(DrawRenderingDataModel &cache, const std::vector<RailRoadTie> &ends)
    {
        const DrawModelTieEditorDrawing drawing(model, DrawRenderingData(*symbol), metrics);
        TieEditorState state;
        state.selectedLayerID = "bar";
        state.shownTies = ties;
        const TieEditorContext editor(drawing, state);
        for (const RailRoadTie &tie : ties)
            benchmark::DoNotOptimize(tieRenderingData(tie, ties, "bar", ends, editor, cache));
    }
};

// With the layer's end ties, asked once per redraw.
void BM_TieRenderingDataOf50TiesCold(benchmark::State &state)
{
    FiftyTies fixture;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.forgetOutlineWork();
        DrawRenderingDataModel cache;
        state.ResumeTiming();
        fixture.records(cache, fixture.endTies());
    }
}
BENCHMARK(BM_TieRenderingDataOf50TiesCold)->Unit(benchmark::kMillisecond);

// The records of a redraw that changed no tie: cache hits only.
void BM_TieRenderingDataOf50TiesWarm(benchmark::State &state)
{
    FiftyTies fixture;
    DrawRenderingDataModel cache;
    const std::vector<RailRoadTie> ends = fixture.endTies();
    fixture.records(cache, ends);
    for (auto _ : state)
        fixture.records(cache, ends);
}
BENCHMARK(BM_TieRenderingDataOf50TiesWarm)->Unit(benchmark::kMillisecond);

// The same redraw with its end-tie query, which the cache does not spare.
void BM_TieRenderingDataOf50TiesWarmWithEndTies(benchmark::State &state)
{
    FiftyTies fixture;
    DrawRenderingDataModel cache;
    fixture.records(cache, fixture.endTies());
    for (auto _ : state)
        fixture.records(cache, fixture.endTies());
}
BENCHMARK(BM_TieRenderingDataOf50TiesWarmWithEndTies)->Unit(benchmark::kMillisecond);

} // namespace
