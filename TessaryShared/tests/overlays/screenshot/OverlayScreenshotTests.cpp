// The canvas overlays on a fixture symbol as a person sees them: a canvas
// drawing the symbol with the path vertices and the rotation anchor shown, a
// vertex selected and the anchor dragged onto the x of a vertex. Saved as a
// PNG in build/screenshots for review, and probed where the overlay draws.
#include "TessaryShared/overlays/OverlayImages.h"
#include "TessaryShared/overlays/PathVerticesView.h"
#include "TessaryShared/overlays/RotationAnchorView.h"
#include "TessaryShared/overlays/SymbolOverlayMenuView.h"
#include "TessaryShared/overlays/SymbolOverlayView.h"

#include "ScreenshotSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

namespace {

using namespace TessaryShared;
using namespace TessaryShared::DrawModelFixtures;
using namespace TessaryShared::ScreenshotSupport;

TEST(OverlayScreenshot, TheCanvasWithVerticesAndTheAnchor)
{
    application();
    const SymbolRenderingMetrics metrics = canvasMetrics;
    const GkAffineTransform transform = canvasTransform();
    auto symbol = std::make_shared<FakeSymbol>();
    const OverlayDocument document(symbol);
    const auto model = SymbolOverlayViewModel::make();
    Platform::UndoManager undo;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Canvas overlays"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *canvas = new CanvasStandIn(symbol, metrics, transform);
    canvas->setFixedSize(480, 480);
    const SymbolOverlayContext context{document, RenderingModel(), transform, metrics, &undo};
    auto *strip = new SymbolOverlayMenuView(model, context);
    layout->addWidget(strip, 0, Qt::AlignHCenter);
    layout->addWidget(canvas);
    auto *overlay = new SymbolOverlayView(model, context, canvas);
    overlay->resize(canvas->size());
    const std::vector<GkPoint> vertices = model->pathVertices(metrics, RenderingModel(), *symbol);
    overlay->setPathVertices(vertices);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5 * 60 * 1000));

    // Both overlays switched on through the strip, the ring's rightmost
    // outer vertex selected.
    QTest::mouseClick(strip->rotationAnchorToggle(), Qt::LeftButton);
    QTest::mouseClick(strip->pathVerticesToggle(), Qt::LeftButton);
    settle();
    std::size_t selected = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (vertices[i].x > vertices[selected].x && vertices[i].y < -30)
            selected = i;
    const GkPoint vertex = GkPointApplyAffineTransform(vertices[selected], transform);
    QTest::mouseClick(overlay->pathVerticesView(), Qt::LeftButton, {}, QPoint(int(vertex.x), int(vertex.y)));
    settle();
    ASSERT_TRUE(overlay->pathVerticesView()->label()->isVisible());

    // The anchor held near the ring's lowest vertex: it snaps onto its x.
    AnchorCircleView &anchor = *overlay->rotationPointView()->anchorCircle();
    const auto onAnchor = [&](QPointF p) { return anchor.mapFrom(overlay, p.toPoint()); };
    const GkPoint ringBottom = GkPointApplyAffineTransform(onRing(ringRadius + 40, 90), GkAffineTransformMakeScale(0.1, 0.1));
    const GkPoint target = GkPointApplyAffineTransform(ringBottom, transform);
    QTest::mousePress(&anchor, Qt::LeftButton, {}, onAnchor(overlay->rotationPointView()->transformedPoint()));
    QTest::mouseMove(&anchor, onAnchor({target.x + 4, target.y + 60}));
    settle();
    ASSERT_TRUE(overlay->rotationPointView()->snappedXPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return anchor.appearance() == 1; }, 5 * 60 * 1000));
    const auto file = saveScreenshot(window, "overlay-canvas");
    EXPECT_TRUE(std::filesystem::exists(file)) << file;

    const QImage image = canvas->grab().toImage();
    const double ratio = image.devicePixelRatio();
    const auto pixel = [&](QPointF p) { return image.pixelColor(int(p.x() * ratio), int(p.y() * ratio)); };
    const QColor background = canvas->palette().color(QPalette::Base);
    // The dot on the bar's top-left corner, just outside the bar's fill.
    const GkPoint corner = GkPointApplyAffineTransform(vertices.front(), transform);
    EXPECT_NE(pixel({corner.x - 2, corner.y - 2}), background);
    // The cross-hair in the accent colour, on its ring left of the centre.
    const QPointF centre = overlay->rotationPointView()->transformedPoint();
    const QColor accent = OverlayColors::accent();
    int accented = 0;
    for (int dx = -8; dx <= 8; ++dx)
        for (int dy = -8; dy <= 8; ++dy) {
            const QColor c = pixel(centre + QPointF(dx, dy));
            accented += std::abs(c.hue() - accent.hue()) < 20 && c.saturation() > 80;
        }
    EXPECT_GT(accented, 10);
    // The guide line from the snapped vertex down to the anchor.
    const QPointF guide((target.x + centre.x()) / 2, (target.y + centre.y()) / 2);
    EXPECT_NE(pixel({target.x, guide.y()}), background);

    QTest::mouseRelease(&anchor, Qt::LeftButton, {}, onAnchor({target.x + 4, target.y + 60}));
}

} // namespace
