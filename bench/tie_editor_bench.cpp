// The draw-guide editor as the user waits on it, offscreen, over the real
// draw model: a 200-event drag of one tie among 50 ties on 20 subpaths (each
// event handled and the editor's content drawn), snapping off and on, with the
// median, 95th percentile and worst event; one drop update over about ten near
// ties; and one redraw of the editor's content with ten attachment previews.
#include "TessaryShared/overlays/RailRoadTieEditor.h"

#include "TessaryShared/tests/drawguides/DrawGuideFixtures.h"
#include "TessaryShared/tests/drawmodel/EditedSymbol.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

using namespace TessaryShared;

namespace {

QApplication &application()
{
    static int argc = 1;
    static char name[] = "bench-tie-editor";
    static char *argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

constexpr int barCount = 20;
constexpr int tieCount = 50;
constexpr int dotCount = 10;
constexpr double pointSize = 1000;

double barCentre(int bar) { return -40 - bar * 34.0; }

// 20 bars across the symbol (subpaths 0 to 19, one layer "strokes"), then ten
// small squares (20 to 29), each a layer "dot<n>" of its own.
Platform::GkPathPtr outline(double thickness)
{
    Platform::GkMutablePathPtr path;
    for (int bar = 0; bar < barCount; ++bar)
        GkPathAddPath(path.get(), nullptr,
                      DrawGuideFixtures::rectangle(100, barCentre(bar) - thickness / 2, 800, thickness).get());
    for (int dot = 0; dot < dotCount; ++dot)
        GkPathAddPath(path.get(), nullptr, DrawGuideFixtures::rectangle(920, -60 - dot * 60, 30, 30).get());
    return path.snapshot();
}

std::vector<DrawModelTesting::LayerSpec> layers()
{
    SubpathIndexSet bars;
    for (int i = 0; i < barCount; ++i)
        bars.insert(SubpathIndex(i));
    std::vector<DrawModelTesting::LayerSpec> result{{"strokes", bars}};
    for (int dot = 0; dot < dotCount; ++dot)
        result.push_back({"dot" + std::to_string(dot), {SubpathIndex(barCount + dot)}});
    return result;
}

class Symbol final : public DrawModelTesting::EditedSymbol {
public:
    Symbol()
        : EditedSymbol(DrawModelTesting::masterOutlines({outline(10), outline(20), outline(28)}, pointSize),
                       DrawModelTesting::layeredAnnotation(layers()))
    {
    }
};

const SymbolRenderingMetrics regular = SymbolRenderingMetrics::drawConfig(MainWeight::regular);

struct Editing {
    std::shared_ptr<Symbol> symbol = std::make_shared<Symbol>();
    std::shared_ptr<SymbolOverlayViewModel> viewModel = SymbolOverlayViewModel::make();
    std::shared_ptr<DrawModelTieEditorModel> model;
    std::unique_ptr<RailRoadTieEditor> editor;
    GkAffineTransform transform;
    std::vector<Platform::Uuid> ties;

    // Symbol (x, y) at view (scale x, scale y + 800 scale).
    explicit Editing(double scale, bool withAttachments = false)
        : transform(GkAffineTransformMake(scale, 0, 0, scale, 0, 800 * scale))
    {
        application();
        model = std::make_shared<DrawModelTieEditorModel>(std::make_shared<const DrawModel>(), OverlayDocument(symbol));
        model->setMetrics(regular);
        const DrawModel drawModel;
        const DrawRenderingData rendering(*symbol);
        for (int k = 0; k < tieCount; ++k) {
            const int bar = k % barCount;
            const double x = 150 + (k / barCount) * 300;
            const auto start = symbol->symbolPath(regular)->normalize({x, barCentre(bar) - 10});
            const auto end = symbol->symbolPath(regular)->normalize({x, barCentre(bar) + 10});
            if (const auto id = drawModel.addTie(*start, *end, "strokes", regular, rendering))
                ties.push_back(*id);
        }
        editor = std::make_unique<RailRoadTieEditor>(viewModel, model);
        editor->resize(int(1000 * scale), int(800 * scale));
        editor->setMetrics(regular);
        editor->setTransform(transform);
        editor->setSelection({AnnotationSelection::layer("strokes")});
        editor->setSessionID("bench");
        if (withAttachments)
            for (int dot = 0; dot < dotCount; ++dot)
                model->attach("dot" + std::to_string(dot), std::nullopt, ties[static_cast<std::size_t>(dot)]);
        editor->show();
    }

    QPointF view(GkPoint p) const
    {
        const GkPoint v = GkPointApplyAffineTransform(p, transform);
        return {v.x, v.y};
    }

    void drawContent()
    {
        QImage image(editor->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        editor->paintContent(painter);
    }
};

// The time this thread has run, in milliseconds: on a machine shared with
// other work, an event's own cost rather than the waits between its slices.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// One tie dragged 200 events along its bar; each event handled and drawn.
void BM_TieDrag200Events(benchmark::State &state)
{
    Editing e(0.5);
    e.editor->setShouldSnap(state.range(0) != 0);
    std::vector<double> events, eventsOnThread;
    const int writesBefore = e.symbol->writes;
    for (auto _ : state) {
        const QPointF from = e.view({450, barCentre(0)});
        QMouseEvent press(QEvent::MouseButtonPress, from, from, Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(e.editor.get(), &press);
        QPointF at = from;
        for (int i = 1; i <= 200; ++i) {
            at = from + QPointF(i % 2 ? 12.0 + (i % 40) : -12.0 - (i % 40), 0);
            const auto begin = std::chrono::steady_clock::now();
            const double beginOnThread = threadMilliseconds();
            QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(e.editor.get(), &move);
            e.drawContent();
            eventsOnThread.push_back(threadMilliseconds() - beginOnThread);
            events.push_back(milliseconds(std::chrono::steady_clock::now() - begin));
        }
        // Back where it started (not measured), so the next drag finds the tie there.
        QMouseEvent back(QEvent::MouseMove, from, from, Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(e.editor.get(), &back);
        at = from;
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(e.editor.get(), &release);
    }
    // The tie is written on every event of the drag.
    state.counters["writes_per_event"] = double(e.symbol->writes - writesBefore) / double(events.size());
    state.counters["event_p50_ms"] = percentile(events, 0.5);
    state.counters["event_p95_ms"] = percentile(events, 0.95);
    state.counters["event_max_ms"] = *std::max_element(events.begin(), events.end());
    state.counters["cpu_p50_ms"] = percentile(eventsOnThread, 0.5);
    state.counters["cpu_p95_ms"] = percentile(eventsOnThread, 0.95);
    state.counters["cpu_max_ms"] = *std::max_element(eventsOnThread.begin(), eventsOnThread.end());
}
BENCHMARK(BM_TieDrag200Events)->ArgName("snap")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A selection dragged over the ties at the left of the middle bars.
void BM_DropUpdateNearTenTies(benchmark::State &state)
{
    Editing e(0.25);
    const auto data = pasteboardItem({AnnotationSelection::layer("dot0")}, "bench");
    const QPointF at = e.view({150, barCentre(5)});
    int near = 0;
    for (const LayerDrawGuides &layer : e.model->layerSections())
        for (const RailRoadTie &tie : layer.section.ties)
            for (const GkPoint end : {tie.start, tie.end}) {
                const QPointF p = e.view(e.symbol->symbolPath(regular)->unnormalize(end));
                if (std::hypot(p.x() - at.x(), p.y() - at.y()) < RailRoadTieLinkView::nearDistance) {
                    ++near;
                    break;
                }
            }
    for (auto _ : state) {
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        static_cast<QObject *>(e.editor.get())->event(&move);
        benchmark::DoNotOptimize(e.viewModel->hoveredAttachmentTieID.get());
    }
    state.counters["near_ties"] = near;
}
BENCHMARK(BM_DropUpdateNearTenTies)->Unit(benchmark::kMillisecond);

// The editor's content drawn with ten attachment previews.
void BM_LinkViewRedrawTenPreviews(benchmark::State &state)
{
    Editing e(0.5, true);
    const auto previews = e.editor->attachmentPreviews().size();
    for (auto _ : state)
        e.drawContent();
    state.counters["previews"] = static_cast<double>(previews);
}
BENCHMARK(BM_LinkViewRedrawTenPreviews)->Unit(benchmark::kMillisecond);

} // namespace
