// The editing canvas of the ring-and-dot symbol beside its layer list, as a
// person annotating it sees them: the dot selected on the canvas (highlighted
// there and in the outline), the pointer over the ring. Saved as a PNG in
// build/screenshots for review, and probed on the highlight and the symbol.
#include "TessaryShared/editor/AnnotationList.h"
#include "TessaryShared/editor/EditingCanvas.h"

#include "TessaryShared/tests/editor/EditorFixtures.h"
#include "TessaryShared/tests/editor/screenshot/ScreenshotApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>

#include <filesystem>

namespace {

using namespace TessaryShared;
using namespace TessaryShared::EditorFixtures;

QRectF subpathBounds(const AnnotationCanvas &canvas, std::int64_t index)
{
    for (const CanvasSubpath &subpath : canvas.subpaths())
        if (subpath.index == SubpathIndex(index))
            return subpath.bounds;
    return {};
}

TEST(EditingCanvasScreenshot, CanvasWithTheOutline)
{
    EditorScreenshots::application();
    UnifiedSymbolAnnotation annotation;
    annotation.layerTree = layersTree({{"ring", {0, 1}}, {"dot", {2}}});
    auto model = FixtureModel::make(annotation);

    QWidget window;
    window.setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *canvas = new EditingCanvas(*model, handler());
    canvas->setMinimumSize(480, 420);
    layout->addWidget(canvas, 1);
    auto *list = new AnnotationList(*model, handler(), AnnotationListOptions{false, true, false});
    list->setFixedWidth(340);
    layout->addWidget(list);
    window.resize(820, 420);
    window.show();
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();

    AnnotationCanvas *subpaths = canvas->annotationCanvas();
    const QPointF dot = subpathBounds(*subpaths, 2).center();
    QMouseEvent press(QEvent::MouseButtonPress, dot, subpaths->mapToGlobal(dot), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(subpaths, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, dot, subpaths->mapToGlobal(dot), Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(subpaths, &release);
    const QRectF ring = subpathBounds(*subpaths, 0), hole = subpathBounds(*subpaths, 1);
    const QPointF onRing((ring.left() + hole.left()) / 2, ring.center().y());
    QMouseEvent hover(QEvent::MouseMove, onRing, subpaths->mapToGlobal(onRing), Qt::NoButton, {}, {});
    QCoreApplication::sendEvent(subpaths, &hover);
    list->outline()->itemFor("dot")->setExpanded(true);
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(model->selection, AnnotationSelectionSet{AnnotationSelection::subpath("dot", 2)});

    const std::filesystem::path folder = TESSARY_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    const QImage shot = window.grab().toImage();
    shot.save(QString::fromStdString((folder / "editing-canvas.png").string()));

    const QImage drawn = subpaths->grab().toImage();
    // The selected dot's outline is highlighted: its edge is neither the
    // symbol's fill nor the background.
    const QRectF dotBox = subpathBounds(*subpaths, 2);
    const QColor edge = drawn.pixelColor(QPointF(dotBox.left(), dotBox.center().y()).toPoint());
    const QColor accent = subpaths->palette().color(QPalette::Highlight);
    EXPECT_GT(edge.saturationF(), 0.3f) << "the highlight is the accent colour, toward the label";
    EXPECT_LT(std::abs(edge.hueF() - accent.hueF()), 0.1f);
    // The ring's band is filled with the symbol's colour, not the accent.
    const QColor band = drawn.pixelColor(QPointF(onRing.x(), ring.top() + (hole.top() - ring.top()) / 2).toPoint());
    EXPECT_LT(band.saturationF(), 0.2f);
    EXPECT_LT(band.lightnessF(), 0.5f);
}

} // namespace
