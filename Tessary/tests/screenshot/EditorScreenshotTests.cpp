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
#include "Tessary/shell/annotation/AnnotationArea.h"
#include "Tessary/shell/gallery/CanvasWrapper.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/shell/toolbar/ToolbarArea.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/WindowHarness.h"
#include "Tessary/tests/support/WindowBrowsers.h"
#include "TessaryShared/animation/DrawAnimator.h"
#include "TessaryShared/annotation/LayerTreeEdits.h"
#include "TessaryShared/editor/AnnotationList.h"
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
#include <filesystem>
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
    CanvasWrapper *editor = AppTestSupport::shownEditingCanvas(*harness.window);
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
    EXPECT_EQ(hint.text(), QStringLiteral("Select a layer's row in the Layers list to place its draw guides."));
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

TessaryShared::AnnotationSelectionSet selectionIn(WindowHarness &harness)
{
    const auto model = harness.navigation().annotationModel();
    return model ? model->unifiedSelection() : TessaryShared::AnnotationSelectionSet{};
}

// The heart as a designer brings it in: its template exported from the
// catalogue, imported, shown in the gallery with Draw On chosen. Its outline
// is a ring: an outer and an inner subpath in one layer.
struct HeartOnTheCanvas {
    HeartOnTheCanvas()
    {
        harness.showWithMenus(AppDelegate::lightPalette());
        EXPECT_TRUE(QTest::qWaitForWindowActive(harness.window.get(), 5 * 60 * 1000));
        harness.window->context().animationClock().setTimeSource([now = now] { return *now; });
        const std::filesystem::path heart =
            std::filesystem::path(TESSARY_SOURCE_DIR) / "VexillaLib/tests/templates/fixtures/inkscape/heart-exported.svg";
        harness.window->context().importer()->importCustomSymbols({heart}, false);
        CustomSymbolManager &library = *harness.models().customSymbolManager;
        EXPECT_TRUE(AppTestSupport::waitUntil([&] { return !library.allSymbols().empty(); }));
        if (library.allSymbols().empty())
            return;
        symbol = std::dynamic_pointer_cast<DrawnSymbol>(library.allSymbols().front());
        harness.window->area<ToolbarArea>().chooseDisplayMode(static_cast<int>(DisplayMode::gallery));
        harness.navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());
        pumpEvents(10);
        harness.navigation().setSelectedSymbols({symbol});
        pumpEvents(10);
        editor = AppTestSupport::shownEditingCanvas(*harness.window);
        if (!editor)
            return;
        RightSidebarView &sidebar = this->sidebar();
        input.click(sidebar.tabButton(RightSidebarTabMode::animation),
                    sidebar.tabButton(RightSidebarTabMode::animation).rect().center());
        WidgetTesting::chooseItem(*sidebar.animatingInspector().presetMenu(), QStringLiteral("Draw On"));
        pumpEvents(10);
        EXPECT_TRUE(AppTestSupport::waitUntil([&] { return editor->overlayModel()->isAnimating.get() != true; }));
    }

    RightSidebarView &sidebar() { return harness.window->area<InspectorArea>().sidebar(); }
    TessaryShared::AnnotationCanvas &canvas() { return *editor->editingCanvas().annotationCanvas(); }
    // The outer and the inner outline of the ring, on the canvas.
    const TessaryShared::CanvasSubpath &outer() { return canvas().subpaths().at(0); }
    const TessaryShared::CanvasSubpath &inner() { return canvas().subpaths().at(1); }
    // A point of the ring itself, between its outlines, on the left of the lobes.
    QPointF onTheRing() { return {(outer().bounds.left() + inner().bounds.left()) / 2, inner().bounds.top() + 0.3 * inner().bounds.height()}; }
    QPointF inTheHole() { return inner().bounds.center(); }

    TessaryShared::RailRoadTieEditor &ties() { return editor->tieEditor(); }
    // The tie editor's first toggle, as a click switches it on.
    void switchOnAddingTies()
    {
        ASSERT_TRUE(ties().isVisible());
        input.click(*ties().toolbar()->addTiesToggle(), ties().toolbar()->addTiesToggle()->rect().center());
        ASSERT_TRUE(ties().isAddingTies());
    }
    // In add mode, the pointer brought to a point of the canvas (its ghost
    // tie follows) and clicked there.
    void addTieAt(QPointF at)
    {
        input.move(ties(), ties().mapFrom(&canvas(), at + QPointF(1, 1)));
        input.move(ties(), ties().mapFrom(&canvas(), at));
        ASSERT_TRUE(ties().ghost());
        input.click(ties(), ties().mapFrom(&canvas(), at));
    }

    // A click on the thumbnail of the ring's layer's row in the layer list.
    void pickTheLayerByItsRow()
    {
        auto *pane = dynamic_cast<AnnotationPane *>(sidebar().lowerPane());
        ASSERT_TRUE(pane && pane->list());
        TessaryShared::AnnotationOutlineViewController &outline = *pane->list()->outline();
        const auto id = TessaryShared::layerIDContainingSubpath(symbol->unifiedAnnotation().layerTree, outer().index);
        ASSERT_TRUE(id);
        layerID = *id;
        QTreeWidgetItem *item = outline.itemFor(layerID);
        ASSERT_NE(item, nullptr);
        outline.scrollToItem(item);
        auto *row = dynamic_cast<TessaryShared::LayerOutlineCell *>(outline.rowFor(item));
        ASSERT_TRUE(row && row->thumbnail());
        input.click(*row->thumbnail(), row->thumbnail()->rect().center());
        ASSERT_EQ(selectionIn(harness),
                  (TessaryShared::AnnotationSelectionSet{TessaryShared::AnnotationSelection::layer(layerID)}));
    }

    WindowHarness harness{AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false};
    std::shared_ptr<double> now = std::make_shared<double>(1000);
    WindowInput input{*harness.window};
    std::shared_ptr<DrawnSymbol> symbol;
    CanvasWrapper *editor = nullptr;
    std::string layerID; // the ring's, once picked by its row
};

// The note names the layer list, where the layer is picked whole; its ties
// cross the ring. Ties clicked in on one outline picked on the canvas may
// span the whole figure, yet Draw On never fills the ring's hole.
TEST_F(EditorScreenshot, TheHeartsLayerIsPickedInTheListAndItsDrawOnLeavesTheHoleEmpty)
{
    HeartOnTheCanvas heart;
    ASSERT_TRUE(heart.symbol && heart.editor);
    ASSERT_EQ(heart.canvas().subpaths().size(), 3u) << "outer, inner and an empty subpath";
    QLabel &hint = *heart.editor->editingCanvas().hint();
    ASSERT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.text(), QStringLiteral("Select a layer's row in the Layers list to place its draw guides."));
    EXPECT_GT(inkedPixels(hint.grab().toImage()), 100) << "the note is written on the canvas";
    AppTestSupport::saveScreenshot(*heart.harness.window, "editing-canvas-heart-note");

    // The layer's row, as the note says: a ghost tie crosses the ring, not the figure.
    heart.pickTheLayerByItsRow();
    if (HasFatalFailure())
        return;
    TessaryShared::RailRoadTieEditor &ties = heart.ties();
    heart.switchOnAddingTies();
    if (HasFatalFailure())
        return;
    heart.input.move(ties, ties.mapFrom(&heart.canvas(), heart.onTheRing()));
    const auto acrossTheRing = ties.ghost();
    ASSERT_TRUE(acrossTheRing);
    const QPointF span = acrossTheRing->second - acrossTheRing->first;
    EXPECT_LT(std::hypot(span.x(), span.y()), 0.25 * heart.outer().bounds.width()) << "the ghost crosses the ring";
    heart.input.key(Qt::Key_Escape);

    // One outline picked on the canvas, ties clicked in on it: each spans the figure.
    heart.input.click(heart.canvas(), heart.onTheRing());
    const TessaryShared::AnnotationSelectionSet picked = selectionIn(heart.harness);
    ASSERT_EQ(picked.size(), 1u);
    ASSERT_EQ(picked.begin()->subpathIndex(), heart.outer().index) << "the click picked the outer outline";
    heart.switchOnAddingTies();
    const QRectF o = heart.outer().bounds, i = heart.inner().bounds;
    for (const QPointF at : {heart.onTheRing(), QPointF(o.center().x(), (o.bottom() + i.bottom()) / 2 - 3)})
        heart.addTieAt(at);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ties.tieItems().size(), 2u);
    heart.input.key(Qt::Key_Escape);
    AppTestSupport::saveScreenshot(*heart.harness.window, "editing-canvas-heart-ties");

    // The canvas plays Draw On: the ring is drawn, its hole never.
    TessaryShared::AnimatingInspector &animation = heart.sidebar().animatingInspector();
    heart.input.click(*animation.playButton(), animation.playButton()->rect().center());
    ASSERT_TRUE(heart.editor->overlayModel()->isAnimating.get() == true);
    TessaryShared::SymbolView &view = heart.editor->playback();
    ASSERT_TRUE(view.isVisible());
    const auto start = view.animationStartTime();
    ASSERT_TRUE(start);
    const QPoint hole = view.mapFrom(&heart.canvas(), heart.inTheHole()).toPoint();
    const QPoint ring = view.mapFrom(&heart.canvas(), heart.onTheRing()).toPoint();
    const double runtime = heart.harness.models().rightSidebarModel->animatingModel().makeAnimation()->makeAnimation(
        TessaryShared::SymbolAnimationContext(*view.renderingInfo(), std::nullopt, heart.symbol->drawCache(), false)).runtime.duration();
    ASSERT_GT(runtime, 0);
    std::optional<double> ringDrawnAt, holeFilledAt;
    constexpr int frames = 40;
    for (int frame = 0; frame <= frames; ++frame) {
        const double at = *start + runtime * frame / frames;
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            view.drawFrame(painter, at);
        }
        if (image.pixelColor(ring).lightness() < 128 && !ringDrawnAt)
            ringDrawnAt = at;
        if (image.pixelColor(hole).lightness() < 128 && !holeFilledAt)
            holeFilledAt = at - *start;
    }
    ASSERT_TRUE(ringDrawnAt) << "the ring is drawn on";
    EXPECT_FALSE(holeFilledAt) << "the hole is filled " << holeFilledAt.value_or(0) << " s into the draw";
    // On screen, as the ring is drawn.
    *heart.now = *ringDrawnAt;
    view.update();
    pumpEvents(10);
    const QImage shown = heart.editor->grab().toImage();
    const QPoint holeShown = heart.canvas().mapTo(heart.editor, heart.inTheHole()).toPoint() * shown.devicePixelRatio();
    EXPECT_GT(shown.pixelColor(holeShown).lightness(), 200) << "the hole shows the canvas's background";
    AppTestSupport::saveScreenshot(*heart.harness.window, "editing-canvas-heart-draw-on");
}

} // namespace
