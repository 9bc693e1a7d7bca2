// The editors of a drawn symbol's canvas as a designer finds them in the
// window, driven with the pointer and the keyboard through the window
// itself: while an editor waits for a preset or a selection, the canvas and
// the animation tab say what brings it up; Rotate brings the control strip,
// the rotation anchor and the path vertices; Draw On with the bar picked
// brings the draw-guide editor, whose ghost tie follows the pointer in add
// mode, a click adds a tie, a right click opens the canvas's menu, and the
// canvas plays Draw On along the ties. Saved as editing-canvas-*.png in
// build/screenshots and probed where each editor draws.
#include "Tessary/shell/AppDelegate.h"
#include "Tessary/shell/gallery/CanvasWrapper.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/shell/toolbar/ToolbarArea.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/WindowHarness.h"
#include "TessaryShared/animation/DrawAnimator.h"
#include "TessaryShared/editor/EditingCanvas.h"
#include "TessaryShared/inspector/AnimatingInspector.h"
#include "TessaryShared/overlays/PathVerticesView.h"
#include "TessaryShared/overlays/RailRoadTieEditor.h"
#include "TessaryShared/overlays/RailRoadTieEditorToolbar.h"
#include "TessaryShared/overlays/RotationAnchorView.h"
#include "TessaryShared/overlays/SymbolOverlayMenuView.h"
#include "TessaryShared/overlays/SymbolOverlayView.h"
#include "TessaryShared/overlays/SymbolOverlayViewModel.h"
#include "TessaryShared/tests/views/WidgetDriving.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
using AppTestSupport::WindowHarness;
using AppTestSupport::WindowInput;

using EditorScreenshot = AppTest;

// How many pixels of `after` differ clearly from `before` within `radius` of `centre`.
int changedAround(const QImage &before, const QImage &after, QPointF centre, int radius)
{
    const double ratio = after.devicePixelRatio();
    int changed = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p(int((centre.x() + dx) * ratio), int((centre.y() + dy) * ratio));
            if (!after.rect().contains(p) || !before.rect().contains(p))
                continue;
            const QColor a = before.pixelColor(p), b = after.pixelColor(p);
            changed += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60;
        }
    return changed;
}

// How many pixels of the label differ clearly from the canvas around it: its text and its box.
int inkedPixels(const QImage &image)
{
    const QColor background = image.pixelColor(1, 1);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += std::abs(image.pixelColor(x, y).lightness() - background.lightness()) > 60;
    return count;
}

// The canvas's playback at half the draw itself: how many pixels of the
// bar's middle row are drawn in its left and right parts.
std::pair<int, int> playbackHalfway(CanvasWrapper &editor, const DrawnSymbol &bar, TessaryShared::AnimatingModel animating,
                                    double &now)
{
    TessaryShared::SymbolView &view = editor.playback();
    const auto animator = animating.makeAnimation();
    const auto info = view.renderingInfo();
    const auto start = view.animationStartTime();
    EXPECT_TRUE(animator && info && start);
    if (!animator || !info || !start)
        return {};
    const TessaryShared::SymbolAnimationContext context(*info, std::nullopt, bar.drawCache(), false);
    const double played = animator->makeAnimation(context).runtime.duration();
    const double draw = TessaryShared::DrawAnimator().makeAnimation(context).runtime.duration();
    now = *start + played - draw / 2;
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        view.drawFrame(painter, now);
    }
    // The part of the bar's middle row that the canvas shows (the bar runs wider).
    const GkRect box = GkPathGetBoundingBox(info->symbolPath.path().get());
    const double y = box.origin.y + box.size.height / 2;
    const GkPoint barStart = GkPointApplyAffineTransform({box.origin.x, y}, info->transform);
    const GkPoint barEnd = GkPointApplyAffineTransform({box.origin.x + box.size.width, y}, info->transform);
    const double left = std::max(0.0, barStart.x), right = std::min(double(image.width() - 1), barEnd.x);
    const int row = std::clamp(int(barStart.y), 0, image.height() - 1);
    const QColor background = image.pixelColor(1, 1);
    std::pair<int, int> half;
    for (const auto &[from, to, count] : {std::tuple{0.05, 0.45, &half.first}, {0.55, 0.95, &half.second}})
        for (int x = int(std::ceil(left + from * (right - left))); x < int(left + to * (right - left)); ++x)
            *count += std::abs(image.pixelColor(x, row).lightness() - background.lightness()) > 60;
    return half;
}

TEST_F(EditorScreenshot, TheEditorsOfADrawnSymbolAreFoundOnItsCanvasAndWork)
{
    WindowHarness harness(AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false);
    harness.showWithMenus(AppDelegate::lightPalette());
    ASSERT_TRUE(QTest::qWaitForWindowActive(harness.window.get(), 5 * 60 * 1000));
    auto now = std::make_shared<double>(1000);
    harness.window->context().animationClock().setTimeSource([now] { return *now; });
    const WindowInput input{*harness.window};

    CustomSymbolManager &library = *harness.models().customSymbolManager;
    const auto bar = std::dynamic_pointer_cast<DrawnSymbol>(library.symbol(
        library.makeNewDrawnSymbol("bar", std::nullopt, CustomSymbolFixture::barTemplate(80), true, std::nullopt)));
    ASSERT_TRUE(bar);
    harness.window->area<ToolbarArea>().chooseDisplayMode(static_cast<int>(DisplayMode::gallery));
    harness.navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());
    pumpEvents(10);
    harness.navigation().setSelectedSymbols({bar});
    pumpEvents(10);
    CanvasWrapper *editor = harness.window->shownEditingCanvas();
    ASSERT_NE(editor, nullptr);
    RightSidebarView &sidebar = harness.window->area<InspectorArea>().sidebar();
    input.click(sidebar.tabButton(RightSidebarTabMode::animation), sidebar.tabButton(RightSidebarTabMode::animation).rect().center());
    TessaryShared::AnimatingInspector &animation = sidebar.animatingInspector();
    const auto choose = [&](const char *preset) {
        WidgetTesting::chooseItem(*animation.presetMenu(), QString::fromLatin1(preset));
        pumpEvents(10);
        ASSERT_TRUE(AppTestSupport::waitUntil([&] { return editor->overlayModel()->isAnimating.get() != true; }));
        pumpEvents(10);
    };
    QLabel &hint = *editor->editingCanvas().hint();
    QLabel &tabHint = sidebar.editingHint();

    // A preset without an editor: the canvas and the tab say what brings one up.
    choose("Bounce");
    const QString presetHint = QStringLiteral(
        "Choose Rotate to place the rotation anchor, or Draw On or Draw Off to place draw guides.");
    EXPECT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.text(), presetHint);
    EXPECT_TRUE(tabHint.isVisible());
    EXPECT_EQ(tabHint.text(), presetHint);
    EXPECT_GT(inkedPixels(hint.grab().toImage()), 100) << "the hint is written on the canvas";
    AppTestSupport::saveScreenshot(*harness.window, "editing-canvas-hint");

    // Rotate: the control strip in the top trailing corner; the anchor and
    // the path vertices come with its toggles.
    choose("Rotate");
    auto &menu = editor->overlayMenu();
    ASSERT_TRUE(menu.isVisible());
    EXPECT_GE(menu.mapTo(editor, QPoint(menu.width(), 0)).x(), editor->width() - 2) << "top trailing";
    EXPECT_TRUE(hint.text().contains(QStringLiteral("Show/Hide Rotation Anchor")));
    EXPECT_FALSE(tabHint.isVisible()) << "nothing more waits for the inspector";
    const QImage beforeAnchor = editor->grab().toImage();
    input.click(*menu.rotationAnchorToggle(), menu.rotationAnchorToggle()->rect().center());
    input.click(*menu.pathVerticesToggle(), menu.pathVerticesToggle()->rect().center());
    pumpEvents(10);
    TessaryShared::RotationPointView &point = *editor->overlay().rotationPointView();
    ASSERT_TRUE(point.showsAnchor());
    ASSERT_TRUE(point.anchorCircle() && point.anchorCircle()->isVisible());
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return point.anchorCircle()->appearance() >= 1; }));
    EXPECT_FALSE(hint.isVisible());
    const QImage withAnchor = editor->grab().toImage();
    const QPointF anchorAt = point.anchorCircle()->mapTo(editor, point.anchorCircle()->rect().center());
    EXPECT_GT(changedAround(beforeAnchor, withAnchor, anchorAt, 8), 10) << "the cross-hair is drawn";
    const std::vector<GkPoint> vertices = editor->overlayModel()->pathVertices(
        editor->metrics(), harness.models().rightSidebarModel->renderingModel(), *bar);
    ASSERT_FALSE(vertices.empty());
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return editor->overlay().pathVerticesView()->opacity() >= 1; }));
    const QImage withVertices = editor->grab().toImage();
    // A vertex the canvas shows (the bar's ends lie beyond its sides).
    const QRectF inside = QRectF(editor->rect()).adjusted(8, 8, -8, -8);
    const auto shownVertex = std::find_if(vertices.begin(), vertices.end(), [&](GkPoint vertex) {
        const GkPoint p = GkPointApplyAffineTransform(vertex, editor->symbolToCanvas());
        return inside.contains(QPointF(p.x, p.y));
    });
    ASSERT_NE(shownVertex, vertices.end());
    const GkPoint corner = GkPointApplyAffineTransform(*shownVertex, editor->symbolToCanvas());
    EXPECT_GT(changedAround(beforeAnchor, withVertices, QPointF(corner.x, corner.y), 3), 3) << "a vertex dot";
    AppTestSupport::saveScreenshot(*harness.window, "editing-canvas-rotation-anchor");

    // Draw On: the editor waits for a layer, and the canvas says so.
    choose("Draw On");
    TessaryShared::RailRoadTieEditor &ties = editor->tieEditor();
    EXPECT_FALSE(ties.isVisible());
    EXPECT_EQ(hint.text(), QStringLiteral("Select a layer to place its draw guides."));
    EXPECT_EQ(tabHint.text(), hint.text());
    TessaryShared::AnnotationCanvas &canvas = *editor->editingCanvas().annotationCanvas();
    ASSERT_EQ(canvas.subpaths().size(), 1u);
    const QRectF box = canvas.subpaths().front().bounds.intersected(QRectF(canvas.rect()));
    input.click(canvas, box.center());
    ASSERT_TRUE(ties.isVisible());
    ASSERT_TRUE(ties.toolbar()->isVisible());
    EXPECT_FALSE(tabHint.isVisible());

    // Add mode: the ghost follows the pointer, a click adds the tie.
    input.click(*ties.toolbar()->addTiesToggle(), ties.toolbar()->addTiesToggle()->rect().center());
    ASSERT_TRUE(ties.isAddingTies());
    const QImage beforeGhost = editor->grab().toImage();
    const QPointF left = ties.mapFrom(&canvas, QPointF(box.left() + 0.15 * box.width(), box.center().y()));
    input.move(ties, left);
    const auto ghost = ties.ghost();
    ASSERT_TRUE(ghost) << "the ghost tie follows the pointer";
    const QImage withGhost = editor->grab().toImage();
    EXPECT_GT(changedAround(beforeGhost, withGhost, ties.mapTo(editor, (ghost->first + ghost->second) / 2), 10), 10)
        << "the ghost is drawn";
    AppTestSupport::saveScreenshot(*harness.window, "editing-canvas-ghost-tie");
    input.click(ties, left);
    ASSERT_EQ(ties.tieItems().size(), 1u) << "the click added the tie";
    const QPointF right = ties.mapFrom(&canvas, QPointF(box.left() + 0.85 * box.width(), box.center().y()));
    input.move(ties, right);
    input.click(ties, right);
    ASSERT_EQ(ties.tieItems().size(), 2u);
    input.key(Qt::Key_Escape);
    EXPECT_FALSE(ties.isAddingTies());
    AppTestSupport::saveScreenshot(*harness.window, "editing-canvas-ties");

    // A right click on the canvas opens its menu.
    const QPointF empty = ties.mapFrom(&canvas, QPointF(canvas.width() * 0.1, canvas.height() * 0.2));
    input.click(ties, empty, Qt::RightButton);
    ASSERT_TRUE(AppTestSupport::waitUntil([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }));
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QStringList titles;
    for (const QAction *action : popup->actions())
        titles << action->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("Reset Guide Points"))) << titles.join(", ").toStdString();
    popup->close();
    pumpEvents(10);

    // The canvas plays Draw On along the ties: from the first tie the bar
    // is drawn, the far end lags.
    input.click(*animation.playButton(), animation.playButton()->rect().center());
    pumpEvents(10);
    ASSERT_TRUE(editor->overlayModel()->isAnimating.get() == true);
    ASSERT_TRUE(editor->playback().isVisible());
    const auto [drawnLeft, drawnRight] =
        playbackHalfway(*editor, *bar, harness.models().rightSidebarModel->animatingModel(), *now);
    EXPECT_LT(std::min(drawnLeft, drawnRight), std::max(drawnLeft, drawnRight) - 5)
        << "drawn from one tie, the other end lags: " << drawnLeft << " " << drawnRight;
    editor->playback().update();
    AppTestSupport::saveScreenshot(*harness.window, "editing-canvas-draw-on");
}

} // namespace
