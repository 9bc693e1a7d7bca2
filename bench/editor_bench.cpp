// The annotation editor as the user drives it, on a symbol of 3,000 small
// squares annotated as 30 layers of 100 subpaths: building the layer list
// (rows in view made and painted with their thumbnails), and one form edit (a
// colour chosen in a row's picker) written to all 30 selected layers, from the
// control's change to the repainted rows.
#include "TessaryShared/editor/AnnotationList.h"

#include "TessaryShared/tests/editor/EditorFixtures.h"

#include "OffscreenApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>

using namespace TessaryShared;
using namespace TessaryShared::EditorFixtures;

namespace {

QApplication &application() { return BenchSupport::offscreenApplication(); }

// 3,000 squares of 1 point in a 60 x 50 grid.
Platform::GkPathPtr squares()
{
    Platform::GkMutablePathPtr path;
    for (int row = 0; row < 50; ++row)
        for (int column = 0; column < 60; ++column) {
            const double x = 2 + column * 1.6, y = -80 + row * 1.6;
            path.moveTo(x, y);
            path.lineTo(x + 1, y);
            path.lineTo(x + 1, y + 1);
            path.lineTo(x, y + 1);
            path.close();
        }
    return path.snapshot();
}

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
    auto *row = dynamic_cast<LayerRow *>(list.outline()->rowFor(list.outline()->itemFor("L29")));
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

} // namespace
