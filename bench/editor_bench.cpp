// The annotation editor as the user drives it, on a symbol of 3,000 small
// squares annotated as 30 layers of 100 subpaths: building the layer list
// (rows in view made and painted with their thumbnails), one form edit (a
// colour chosen in a row's picker) written to all 30 selected layers, from the
// control's change to the repainted rows, a subpath's check box clicked until
// the outline and the canvas have repainted, and a drop of 100 subpaths; and a
// rubber band moved over a canvas of 200 subpaths.
#include "TessaryShared/editor/AnnotationList.h"
#include "TessaryShared/editor/OutlineDrops.h"
#include "TessaryShared/editor/AnnotationCanvas.h"

#include "TessaryShared/tests/editor/EditorFixtures.h"

#include "OffscreenApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>

using namespace TessaryShared;
using namespace TessaryShared::EditorFixtures;

namespace {

QApplication &application() { return BenchSupport::offscreenApplication(); }

// Squares of the side in a grid from (2, −80), one every `pitch` points.
Platform::GkPathPtr squareGrid(int columns, int rows, double side, double pitchX, double pitchY)
{
    Platform::GkMutablePathPtr path;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const double x = 2 + column * pitchX, y = -80 + row * pitchY;
            path.moveTo(x, y);
            path.lineTo(x + side, y);
            path.lineTo(x + side, y + side);
            path.lineTo(x, y + side);
            path.close();
        }
    return path.snapshot();
}

// 3,000 squares of 1 point in a 60 x 50 grid.
Platform::GkPathPtr squares() { return squareGrid(60, 50, 1, 1.6, 1.6); }

UnifiedSymbolAnnotation thirtyLayers()
{
    std::vector<std::pair<std::string, SubpathIndexSet>> layers;
    for (int l = 0; l < 30; ++l) {
        SubpathIndexSet indices;
        for (int s = 0; s < 100; ++s)
            indices.insert(SubpathIndex(l * 100 + s));
        layers.push_back({"L" + std::to_string(l), indices});
    }
    UnifiedSymbolAnnotation annotation;
    annotation.layerTree = layersTree(layers);
    return annotation;
}

void BM_BuildLayerList(benchmark::State &state)
{
    application();
    auto model = FixtureModel::make(thirtyLayers(), squares());
    for (auto _ : state) {
        AnnotationList list(*model, handler(), {});
        list.resize(420, 800);
        const QPixmap painted = list.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}
BENCHMARK(BM_BuildLayerList)->Unit(benchmark::kMillisecond);

void BM_FormEditOnThirtySelectedLayers(benchmark::State &state)
{
    application();
    auto model = FixtureModel::make(thirtyLayers(), squares());
    AnnotationSelectionSet all;
    for (int l = 0; l < 30; ++l)
        all.insert(AnnotationSelection::layer("L" + std::to_string(l)));
    model->setEditedSelection(all);
    AnnotationList list(*model, handler(), {});
    list.resize(420, 800);
    settle();
    (void)list.grab();
    auto *row = dynamic_cast<LayerOutlineCell *>(list.outline()->rowFor(list.outline()->itemFor("L29")));
    bool red = true;
    for (auto _ : state) {
        QComboBox &picker = *row->form()->modePicker();
        const int entry = picker.findText(red ? "Red" : "Blue");
        picker.setCurrentIndex(entry);
        Q_EMIT picker.activated(entry); // as a choice in the open pop-up sends it
        red = !red;
        settle(); // the rows re-read
        const QPixmap painted = list.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}
BENCHMARK(BM_FormEditOnThirtySelectedLayers)->Unit(benchmark::kMillisecond);

// --- The outline and the canvas together --------------------------------------------------

// 200 squares of 4 points in a 20 x 10 grid.
Platform::GkPathPtr twoHundredSquares() { return squareGrid(20, 10, 4, 4.8, 6); }

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A check box of the last layer's first subpath clicked, until the outline
// (argument 0) or the outline and the canvas (argument 1) have repainted on
// screen: the windows are shown and repaint what the change made dirty, as a
// user sees it (the changed layer's row and the canvas), never every row and
// the whole window background as a grab would.
void BM_CheckBoxRoundTrip(benchmark::State &state)
{
    application();
    const bool withCanvas = state.range(0) == 1;
    auto model = FixtureModel::make(thirtyLayers(), squares());
    AnnotationList list(*model, handler(), {});
    list.resize(420, 800);
    AnnotationCanvas canvas(*model, handler());
    canvas.resize(600, 600);
    canvas.setMetrics(SymbolRenderingMetrics(HaldenWeight::regular, 450, HaldenScale::small));
    list.show();
    if (withCanvas)
        canvas.show();
    settle();
    list.outline()->itemFor("L29")->setExpanded(true);
    settle();
    auto *row = dynamic_cast<SubpathOutlineCell *>(list.outline()->rowFor(list.outline()->itemFor("L29", SubpathIndex(0))));
    auto *layerRow = dynamic_cast<LayerOutlineCell *>(list.outline()->rowFor(list.outline()->itemFor("L29")));
    settle();
    // The changed layer's thumbnail repaints once the outline has re-read the tree.
    PaintCounter outlinePaints(layerRow->thumbnail()), canvasPaints(&canvas);
    for (auto _ : state) {
        const int outlineBefore = outlinePaints.paints, canvasBefore = canvasPaints.paints;
        row->inclusion()->click();
        while (outlinePaints.paints == outlineBefore || (withCanvas && canvasPaints.paints == canvasBefore))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
BENCHMARK(BM_CheckBoxRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One mouse move of a rubber band growing across 200 subpaths, until the
// canvas has repainted.
void BM_MarqueeMove(benchmark::State &state)
{
    application();
    UnifiedSymbolAnnotation annotation;
    std::vector<std::pair<std::string, SubpathIndexSet>> layers(2);
    for (int i = 0; i < 200; ++i)
        layers[std::size_t(i % 2)].second.insert(SubpathIndex(i));
    layers[0].first = "even";
    layers[1].first = "odd";
    annotation.layerTree = layersTree(layers);
    auto model = FixtureModel::make(annotation, twoHundredSquares());
    AnnotationCanvas canvas(*model, handler());
    canvas.resize(600, 600);
    canvas.setMetrics(SymbolRenderingMetrics(HaldenWeight::regular, 450, HaldenScale::small));
    canvas.show();
    settle();
    const QPointF start(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, start, canvas.mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&canvas, &press);
    int step = 0;
    for (auto _ : state) {
        const QPointF to(20 + (step % 58) * 10, 20 + (step % 58) * 10);
        ++step;
        QMouseEvent move(QEvent::MouseMove, to, canvas.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&canvas, &move);
        const QPixmap drawn = canvas.grab(); // the band and the highlights repainted
        benchmark::DoNotOptimize(canvas.marqueeSubpaths().size() + drawn.cacheKey());
    }
}
BENCHMARK(BM_MarqueeMove)->Unit(benchmark::kMillisecond);

// 100 subpaths of one layer dropped onto another, until the outline has
// re-read the tree.
void BM_DropHundredSubpaths(benchmark::State &state)
{
    application();
    auto model = FixtureModel::make(thirtyLayers(), squares());
    AnnotationList list(*model, handler(), {});
    list.resize(420, 800);
    settle();
    std::vector<AnnotationSelection> from0, from1;
    for (int s = 0; s < 100; ++s) {
        from0.push_back(AnnotationSelection::subpath("L0", SubpathIndex(s)));
        from1.push_back(AnnotationSelection::subpath("L1", SubpathIndex(s)));
    }
    const auto toL1 = outlineDragData(from0, model->editingSessionID());
    const auto toL0 = outlineDragData(from1, model->editingSessionID());
    bool forth = true;
    for (auto _ : state) {
        const AnnotationListContents &contents = *list.outline()->contents();
        const bool taken = forth ? acceptOutlineDrop(contents, toL1.get(), {AnnotationSelection::layer("L1"), -1}, true)
                                 : acceptOutlineDrop(contents, toL0.get(), {AnnotationSelection::layer("L0"), -1}, true);
        forth = !forth;
        settle();
        benchmark::DoNotOptimize(taken);
    }
}
BENCHMARK(BM_DropHundredSubpaths)->Unit(benchmark::kMillisecond);

} // namespace
