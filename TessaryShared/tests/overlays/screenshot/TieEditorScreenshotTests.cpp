// The draw-guide editor on the fixture symbol as a person sees it: the bar's
// ties with the first one's arrows and ring, one tie chosen, numbers shown,
// the ring's tie dimmed, the dot riding on a tie as its preview, the ghost of
// a tie about to be added, and the toolbar. Saved as a PNG in
// build/screenshots for review, and probed where the editor draws.
#include "TessaryShared/overlays/OverlayImages.h"
#include "TessaryShared/overlays/RailRoadTieEditor.h"
#include "TessaryShared/overlays/RailRoadTieEditorToolbar.h"

#include "ScreenshotSupport.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

namespace {

using namespace TessaryShared;
using namespace TessaryShared::DrawModelFixtures;
using namespace TessaryShared::ScreenshotSupport;

TEST(TieEditorScreenshot, TheEditorOverTheBarWithAnAttachedDot)
{
    application();
    const SymbolRenderingMetrics metrics = canvasMetrics;
    const GkAffineTransform transform = canvasTransform();
    auto symbol = std::make_shared<FakeSymbol>();
    const DrawModel drawModel;
    const auto add = [&](const std::string &layer, TieEnds ends) {
        return drawModel.addTie(symbol->normalized(ends.first), symbol->normalized(ends.second), layer,
                                DrawModelFixtures::regular, DrawRenderingData(*symbol));
    };
    const auto first = add("bar", acrossBar(200));
    add("bar", acrossBar(400));
    const auto middle = add("bar", acrossBar(600));
    add("bar", acrossBar(800));
    add("ring", acrossRing(200));
    ASSERT_TRUE(first && middle);

    CanvasStandIn canvas(symbol, metrics, transform);
    canvas.setWindowTitle(QStringLiteral("Draw guides"));
    canvas.setFixedSize(480, 480);
    auto viewModel = SymbolOverlayViewModel::make();
    auto model = std::make_shared<DrawModelTieEditorModel>(std::make_shared<const DrawModel>(), OverlayDocument(symbol));
    auto *editor = new RailRoadTieEditor(viewModel, model, &canvas);
    editor->resize(canvas.size());
    editor->setMetrics(metrics);
    editor->setTransform(transform);
    editor->setSelection({AnnotationSelection::layer("bar")});
    editor->setSessionID("screenshot");
    model->attach("dot", std::nullopt, *middle);
    editor->symbolDidChange();
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas, 5 * 60 * 1000));

    QTest::mouseClick(editor->toolbar()->tieNumbersToggle(), Qt::LeftButton);
    const auto items = editor->tieItems();
    ASSERT_EQ(items.size(), 4u);
    QTest::mouseClick(editor, Qt::LeftButton, {}, ((items[1].start + items[1].end) / 2).toPoint());
    QTest::mouseClick(editor->toolbar()->addTiesToggle(), Qt::LeftButton);
    const GkPoint ghostAt = GkPointApplyAffineTransform(GkPoint{70, -15}, transform);
    QMouseEvent hover(QEvent::MouseMove, QPointF(ghostAt.x, ghostAt.y), canvas.mapToGlobal(QPointF(ghostAt.x, ghostAt.y)),
                      Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(editor, &hover);
    settle();
    ASSERT_TRUE(editor->ghost());
    ASSERT_EQ(editor->attachmentPreviews().size(), 1u);
    const auto file = saveScreenshot(canvas, "tie-editor");
    EXPECT_TRUE(std::filesystem::exists(file)) << file;

    const QImage image = canvas.grab().toImage();
    const double ratio = image.devicePixelRatio();
    const auto pixel = [&](QPointF p) { return image.pixelColor(int(p.x() * ratio), int(p.y() * ratio)); };
    const QColor accent = OverlayColors::accent();
    const auto isAccent = [&](QColor c) { return std::abs(c.hue() - accent.hue()) < 20 && c.saturation() > 80; };
    // The chosen tie's end dots in the accent colour, the others grey.
    EXPECT_TRUE(isAccent(pixel(items[1].start)));
    EXPECT_FALSE(isAccent(pixel(items[2].start)));
    EXPECT_LT(pixel(items[2].start).saturation(), 40);
    // Inside the first tie's ring the bar is cut: the symbol shows through.
    const QColor symbolInk = pixel(items[0].midpoint() + QPointF(0, 1));
    EXPECT_FALSE(isAccent(symbolInk));
    EXPECT_NE(symbolInk, QColor(128, 128, 128));
    // The ghost in the accent colour.
    const auto ghost = *editor->ghost();
    EXPECT_TRUE(isAccent(pixel(ghost.first)));
}

} // namespace
