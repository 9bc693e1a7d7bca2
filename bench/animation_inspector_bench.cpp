// Previews of the animation inspector as the user sees them: one frame of a
// 12-layer symbol bouncing at 128 px, starting a preview (the press, the new
// request reaching the view, its first frame), and a grid of 40 cells playing
// pulse on one window clock (one tick and every cell's frame; the p95 of the
// repetitions is reported next to the mean).
#include "TessaryShared/animation/AnimatingModel.h"
#include "TessaryShared/rendering/RenderingModel.h"
#include "TessaryShared/views/AnimationClock.h"
#include "TessaryShared/views/SymbolView.h"

#include "TessaryShared/tests/rendering/SymbolRenderingFixtures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace TessaryShared;

namespace {

// Measures SymbolView's animation by calling drawFrame directly on a painter over a QImage, so the
// figures cover drawing and not the window system. Each benchmark calls application() first,
// because widgets need a QApplication, then builds its views from twelveLayers() and
// environment(). An AnimatingModel is committed and its request handed to the views, which starts
// the animation to be drawn. The single-view benchmarks draw at times taken from the view, while
// the grid shares one AnimationClock whose time moves only when the loop advances ManualTime.
QApplication &application()
{
    static int argc = 1;
    static char name[] = "bench-animation-inspector";
    static char *argv[] = {name, nullptr};
    // Must be set before the QApplication is made, which reads it once. A platform already chosen
    // in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

// Twelve squares, one layer each, in three hierarchy levels.
RenderableSymbolSnapshot twelveLayers()
{
    std::string json = R"({"layerTree": [)";
    for (int i = 0; i < 12; ++i) {
        if (i)
            json += ",";
        // Layer i names component i, so the 12 of the loop and of squaresOutlines go together.
        // With i % 3, layers 0, 3, 6 and 9 share level 0, and each level gets four layers.
        json += R"({"type": "layer", "components": [)" + std::to_string(i) + R"(], "monochrome": "draw", )" +
                R"("hierarchical": )" + std::to_string(i % 3) + R"(, "multicolor": {"color": "systemRedColor"}})";
    }
    json += R"(], "variableColorOrder": "frontToBack"})";
    return Fixtures::TestSymbol(Fixtures::squaresOutlines(12), Fixtures::annotationFromJSON(json)).snapshot();
}

SymbolViewEnvironment environment(double side, double pointSize)
{
    SymbolViewEnvironment environment;
    environment.symbolRenderer = RenderingModel().centered(GkRect{{0, 0}, {side, side}}).eraseToAnySymbolRenderer();
    environment.symbolRenderingMetrics = SymbolRenderingMetrics(HaldenWeight::regular, pointSize, HaldenScale::small);
    environment.colorScheme = SystemAppearance::Mode::light;
    return environment;
}

struct ManualTime {
    std::shared_ptr<double> seconds = std::make_shared<double>(100);
    AnimationClock::TimeSource source() const
    {
        // Captures a copy of the shared pointer: the clock sees each change to seconds, and the
        // value outlives this struct if need be.
        return [seconds = seconds] { return *seconds; };
    }
};

double p95(const std::vector<double> &values)
{
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    // Needs at least one value. For 20 values the index is 0.95 * 20 = 19, the largest of them.
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(0.95 * double(sorted.size())))];
}

void BM_InspectorPreviewFrame(benchmark::State &state)
{
    application();
    constexpr int side = 128;
    SymbolView view(twelveLayers(), environment(side, 100));
    view.resize(side, side);
    AnimatingModel model;
    model.commit(); // bounce, by layer
    view.setSymbolAnimationRequest(model.request());
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // Read only after the request is set, since it is dereferenced unchecked. Counting frames from
    // it makes them independent of the real time elapsed.
    const double start = *view.animationStartTime();
    int frame = 0;
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The offsets run from 0 to 41/60, about 0.683 s, then start again at 0.
        view.drawFrame(painter, start + (frame++ % 42) / 60.0); // through the 0.7 s bounce
    }
}
BENCHMARK(BM_InspectorPreviewFrame)->Unit(benchmark::kMillisecond);

void BM_PreviewStart(benchmark::State &state)
{
    application();
    constexpr int side = 128;
    SymbolView view(twelveLayers(), environment(side, 100));
    view.resize(side, side);
    view.show();
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    AnimatingModel model;
    for (auto _ : state) {
        model.setAllowScrubbing(false);
        model.commit();
        view.setSymbolAnimationRequest(model.request());
        QPainter painter(&image);
        view.drawFrame(painter, view.now());
    }
}
BENCHMARK(BM_PreviewStart)->Unit(benchmark::kMillisecond);

void BM_GridFortyCellsPulse(benchmark::State &state)
{
    application();
    constexpr int cell = 48;
    ManualTime time;
    // Declared before the grid, so that it is destroyed after the cells that point to it.
    AnimationClock clock(time.source());
    AnimatingModel model;
    model.setPreset(AnimatingModel::Preset::pulse);
    model.commit();
    QWidget grid;
    grid.resize(cell * 8, cell * 5);
    std::vector<SymbolView *> cells;
    const RenderableSymbolSnapshot symbol = twelveLayers();
    for (int i = 0; i < 40; ++i) {
        // The grid owns the view as its parent; the vector only borrows it.
        auto *view = new SymbolView(symbol, environment(cell, 28), &grid);
        // Eight cells to a row: i = 13 lands in column 5, row 1, at (240, 48).
        view->setGeometry((i % 8) * cell, (i / 8) * cell, cell, cell);
        view->setFrameClock(&clock);
        cells.push_back(view);
    }
    grid.show();
    for (SymbolView *view : cells)
        view->setSymbolAnimationRequest(model.request());
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        *time.seconds += 1.0 / 60;
        // The time has to move before the tick, so that the tick and the frames below work with
        // the same new instant.
        clock.tick();
        QPainter painter(&image);
        for (SymbolView *view : cells) {
            // Without the save and restore, the translations of the 40 cells would add up.
            painter.save();
            painter.translate(view->pos());
            view->drawFrame(painter, clock.now());
            painter.restore();
        }
    }
    state.counters["subscribers"] = double(clock.subscriberCount());
}
// The p95 is taken over the 20 repetitions, each giving its mean time per iteration, so it is not
// the p95 of single frames.
BENCHMARK(BM_GridFortyCellsPulse)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(20)
    ->ComputeStatistics("p95", p95)
    ->ReportAggregatesOnly(true);

} // namespace
