// The overlay's widgets driven as a person drives them, offscreen: vertices
// selected by clicks, the anchor dragged and typed in, the control strip.
#include "OverlayFixtures.h"

#include "TessaryShared/overlays/PathVerticesView.h"
#include "TessaryShared/overlays/RotationAnchorView.h"
#include "TessaryShared/overlays/SymbolOverlayMenuView.h"
#include "TessaryShared/overlays/SymbolOverlayView.h"

#include "TessaryShared/tests/drawmodel/DrawModelFixtures.h"
#include "TessaryShared/tests/views/WidgetApplication.h"

#include <QLineEdit>
#include <QPointer>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <limits>

namespace {

using namespace TessaryShared;
using namespace TessaryShared::OverlayFixtures;

[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

// The canvas the overlay lies on: it counts the clicks the overlay leaves.
class Canvas final : public QWidget {
public:
    int clicks = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++clicks; }
};

// A 300-point canvas with the overlay over it, the symbol drawn at twice its
// size: symbol (x, y) lies at (2x + 50, 2y + 250), so the square's corners
// are at (90, 130), (170, 130), (170, 210), (90, 210).
struct Hosted {
    Editing e;
    Canvas canvas;
    SymbolOverlayView *overlay;

    explicit Hosted(SymbolRenderingMetrics metrics = regular,
                    GkAffineTransform transform = GkAffineTransformMake(2, 0, 0, 2, 50, 250))
    {
        e.undo.setGroupsByEvent(true);
        canvas.resize(300, 300);
        overlay = new SymbolOverlayView(e.model, context(metrics, transform), &canvas);
        overlay->resize(canvas.size());
        overlay->setPathVertices(e.model->pathVertices(metrics, e.renderingModel, *e.symbol));
        canvas.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&canvas, 5 * 60 * 1000));
    }

    SymbolOverlayContext context(SymbolRenderingMetrics metrics, GkAffineTransform transform)
    {
        return {e.document, e.renderingModel, transform, metrics, &e.undo};
    }

    PathVerticesView &vertices() const { return *overlay->pathVerticesView(); }
    RotationPointView &anchorLayer() const { return *overlay->rotationPointView(); }
    AnchorCircleView &anchor() const { return *anchorLayer().anchorCircle(); }
    // A point of the overlay in the cross-hair's own coordinates, wherever it is now.
    QPoint onAnchor(QPointF overlayPoint) const { return anchor().mapFrom(overlay, overlayPoint.toPoint()); }

    void show(bool anchors, bool vertices)
    {
        e.model->showRotationAnchors.set(anchors);
        e.model->showPathVertices.set(vertices);
        settle();
    }

    // The pointer held on the cross-hair, moved over the overlay, let go.
    void pressAnchor() { QTest::mousePress(&anchor(), Qt::LeftButton, {}, onAnchor(anchorLayer().transformedPoint())); }
    void moveAnchor(QPointF to) { QTest::mouseMove(&anchor(), onAnchor(to)); }
    void releaseAnchor(QPointF at)
    {
        QTest::mouseRelease(&anchor(), Qt::LeftButton, {}, onAnchor(at));
        e.undo.endOfEvent();
    }

    void dragAnchor(std::initializer_list<QPointF> path)
    {
        pressAnchor();
        for (const QPointF &p : path)
            moveAnchor(p);
        releaseAnchor(*std::prev(path.end()));
    }
};

TEST(PathVerticesView, AClickOnADotSelectsItAndShowsItsCoordinatesAbove)
{
    Hosted h;
    h.show(false, true);
    ASSERT_TRUE(h.vertices().showsVertices());

    QTest::mouseClick(&h.vertices(), Qt::LeftButton, {}, QPoint(171, 131)); // within the dot at (170, 130)
    settle();
    EXPECT_EQ(h.e.model->selectedVertexIndex.get(), PathVertexIndex{1});
    PathVertexLabel &label = *h.vertices().label();
    ASSERT_TRUE(label.isVisible());
    EXPECT_EQ(label.text(), "X:60.00, Y:-60.00");
    // Centred over the vertex, 6 points above it.
    EXPECT_NEAR(label.geometry().center().x(), 170, 1);
    EXPECT_NEAR(label.geometry().bottom() + 1, 130 - PathVerticesView::labelGap, 1);
    EXPECT_EQ(h.vertices().vertexLabelSize(), QSizeF(label.size()));

    // Again on the same dot: nothing selected, no label.
    QTest::mouseClick(&h.vertices(), Qt::LeftButton, {}, QPoint(170, 130));
    settle();
    EXPECT_FALSE(h.e.model->selectedVertexIndex.get());
    EXPECT_FALSE(label.isVisible());

    // Beside the dots the click reaches the canvas.
    QTest::mouseClick(&h.vertices(), Qt::LeftButton, {}, QPoint(130, 170));
    EXPECT_EQ(h.canvas.clicks, 1);
    EXPECT_FALSE(h.e.model->selectedVertexIndex.get());
}

TEST(PathVerticesView, TheLabelShowsCoordinatesAtOneHundredPoints)
{
    struct Case {
        GkPoint vertex;
        double pointSize;
        const char *expected;
    };
    const Case cases[] = {
        {{20, -60}, 50, "X:40.00, Y:-120.00"},
        {{1.005, 0}, 100, "X:1.00, Y:0.00"},
        {{-0.001, 33.3333}, 200, "X:-0.00, Y:16.67"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vertexLabelText(c.vertex, c.pointSize), c.expected);
}

TEST(PathVerticesView, VerticesHideWhileAnAnimationRunsAndFadeInAfter)
{
    Hosted h;
    h.e.model->showPathVertices.set(true);
    h.e.model->startAnimationTimer(std::numeric_limits<double>::infinity());
    settle();
    EXPECT_FALSE(h.vertices().showsVertices());
    QTest::mouseClick(&h.vertices(), Qt::LeftButton, {}, QPoint(90, 130));
    EXPECT_EQ(h.canvas.clicks, 1); // no dot to hit
    EXPECT_FALSE(h.e.model->selectedVertexIndex.get());

    h.e.model->stopAnimationTimer();
    settle();
    EXPECT_TRUE(h.vertices().showsVertices());
    EXPECT_LT(h.vertices().opacity(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.vertices().opacity() == 1; }, 5 * 60 * 1000));
}

TEST(RotationAnchorView, ShowingTheAnchorRegistersNoUndoStep)
{
    Hosted h;
    EXPECT_FALSE(h.anchor().isVisible());
    h.show(true, false);
    ASSERT_TRUE(h.anchor().isVisible());
    const QPointF centre = QRectF(h.anchor().geometry()).center();
    EXPECT_NEAR(centre.x(), 150, 1);
    EXPECT_NEAR(centre.y(), 250 - capHeight, 1);
    EXPECT_EQ(h.e.model->rotationAnchorHistory().size(), 1u);
    h.e.undo.endOfEvent();
    EXPECT_FALSE(h.e.undo.canUndo());

    // Off the masters there is no anchor to show.
    h.overlay->setContext(h.context(medium, GkAffineTransformMake(2, 0, 0, 2, 50, 250)));
    EXPECT_FALSE(h.anchor().isVisible());
}

TEST(RotationAnchorView, ADragMovesTheAnchorAsOneUndoStep)
{
    Hosted h;
    h.show(true, false);
    const GkPoint start = *h.e.anchor();

    // With the vertices hidden the anchor follows the pointer freely.
    h.dragAnchor({{140, 170}, {120, 150}});
    expectPoint(h.e.anchor(), {35, -50});
    EXPECT_FALSE(h.anchorLayer().snappedXPoint());
    EXPECT_EQ(QRectF(h.anchor().geometry()).center(), QPointF(120, 150));

    h.e.undo.undo();
    expectPoint(h.e.anchor(), start);
    h.e.undo.redo();
    expectPoint(h.e.anchor(), {35, -50});

    // A movement shorter than 10 points is no drag.
    h.dragAnchor({{124, 154}});
    expectPoint(h.e.anchor(), {35, -50});
    h.e.undo.undo();
    expectPoint(h.e.anchor(), start);
}

TEST(RotationAnchorView, WithVerticesShownTheDragSnapsAlongEachAxis)
{
    Hosted h;
    h.show(true, true);
    h.pressAnchor();
    // 3 points right of the left edge's x (90): x snaps onto the edge.
    h.moveAnchor({93, 160});
    expectPoint(h.e.anchor(), {20, -45});
    expectPoint(h.anchorLayer().snappedXPoint(), {20, -60}); // the nearer corner
    EXPECT_FALSE(h.anchorLayer().snappedYPoint());
    // Near the bottom edge's y (210) as well: both axes snap.
    h.moveAnchor({167, 206});
    expectPoint(h.e.anchor(), {60, -20});
    expectPoint(h.anchorLayer().snappedXPoint(), {60, -20});
    expectPoint(h.anchorLayer().snappedYPoint(), {60, -20});
    h.releaseAnchor({167, 206});
    EXPECT_FALSE(h.anchorLayer().snappedXPoint());
    EXPECT_FALSE(h.anchorLayer().snappedYPoint());

    // y up on the canvas, symbol (x, y) at (2x + 50, -2y + 50): a mirroring
    // transform snaps all the same.
    Hosted mirrored(regular, GkAffineTransformMake(2, 0, 0, -2, 50, 50));
    mirrored.show(true, true);
    mirrored.pressAnchor();
    mirrored.moveAnchor({93, 130});
    expectPoint(mirrored.e.anchor(), {20, -40});
    EXPECT_TRUE(mirrored.anchorLayer().snappedXPoint());
    mirrored.releaseAnchor({93, 130});
}

TEST(RotationAnchorView, TheFieldsSpeakInHundredPointUnits)
{
    // Drawn at 200 points, unscaled on the canvas: entering X 50 places the
    // anchor at x 100.
    const SymbolRenderingMetrics large(HaldenWeight::regular, 200, HaldenScale::small);
    Hosted h(large, GkAffineTransformMakeTranslation(50, 250));
    h.show(true, false);
    const GkPoint start = *h.e.anchor(large);
    const auto enter = [&](const char *text) {
        QTest::mouseDClick(&h.anchor(), Qt::LeftButton, {}, h.onAnchor(h.anchorLayer().transformedPoint()));
        QPointer<RotationAnchorPopover> popover = h.anchor().popover();
        EXPECT_NE(popover, nullptr);
        if (!popover)
            return QString();
        const QString shown = popover->xField()->text();
        popover->xField()->selectAll();
        QTest::keyClicks(popover->xField(), text);
        QTest::keyClick(popover->xField(), Qt::Key_Return); // stores and closes
        EXPECT_TRUE(QTest::qWaitFor([&] { return !popover; }, 5 * 60 * 1000));
        return shown;
    };
    // What is no finite number stores nothing.
    for (const char *entry : {"nan", "inf", "abc", ""})
        EXPECT_EQ(enter(entry), "50") << entry;
    EXPECT_EQ(h.e.symbol->writes, 0);

    EXPECT_EQ(enter("25"), "50");
    expectPoint(h.e.anchor(large), {50, start.y});
    h.e.undo.endOfEvent();
    h.e.undo.undo();
    expectPoint(h.e.anchor(large), start);
    h.e.undo.redo();
    expectPoint(h.e.anchor(large), {50, start.y});
}

TEST(RotationAnchorView, AControlClickOpensTheFieldsToo)
{
    Hosted h;
    h.show(true, false);
    QTest::mouseClick(&h.anchor(), Qt::LeftButton, Qt::ControlModifier,
                      h.onAnchor(h.anchorLayer().transformedPoint()));
    ASSERT_NE(h.anchor().popover(), nullptr);
    h.anchor().popover()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !h.anchor().popover(); }, 5 * 60 * 1000));
    // A plain click does not.
    QTest::mouseClick(&h.anchor(), Qt::LeftButton, {}, h.onAnchor(h.anchorLayer().transformedPoint()));
    EXPECT_EQ(h.anchor().popover(), nullptr);
}

TEST(SymbolOverlayMenuView, TheTogglesSwitchTheOverlaysAndResetCentresTheAnchor)
{
    Editing e;
    e.undo.setGroupsByEvent(true);
    SymbolOverlayMenuView strip(e.model, {e.document, e.renderingModel, GkAffineTransformIdentity, regular, &e.undo});
    strip.show();
    e.model->shouldAnimateInLayoutGuides.set(true);
    QTest::mouseClick(strip.rotationAnchorToggle(), Qt::LeftButton);
    EXPECT_TRUE(e.model->showRotationAnchors.get());
    EXPECT_FALSE(e.model->shouldAnimateInLayoutGuides.get());
    QTest::mouseClick(strip.pathVerticesToggle(), Qt::LeftButton);
    EXPECT_TRUE(e.model->showPathVertices.get());

    // Switched off elsewhere, the strip follows.
    e.model->showRotationAnchors.set(false);
    settle();
    EXPECT_FALSE(strip.rotationAnchorToggle()->isChecked());

    e.model->setRotationPoint(regular, {30, -30}, e.document, e.renderingModel);
    QTest::mouseClick(strip.resetButton(), Qt::LeftButton);
    expectPoint(e.symbol->storedAnchor(), RotationAnchorConstants::defaultPoint);
    e.undo.endOfEvent();
    e.undo.undo();
    expectPoint(e.anchor(), {30, -30});

    // Without an undo manager the reset works and registers nothing.
    strip.setContext({e.document, e.renderingModel, GkAffineTransformIdentity, regular, nullptr});
    QTest::mouseClick(strip.resetButton(), Qt::LeftButton);
    expectPoint(e.symbol->storedAnchor(), RotationAnchorConstants::defaultPoint);
    EXPECT_FALSE(e.undo.canUndo());
}

TEST(SymbolOverlayView, TheTieEditorIsThereOnlyWhileTheSettingsAskForIt)
{
    Hosted h;
    auto *editor = new QWidget;
    h.overlay->setTieEditor(editor);
    EXPECT_FALSE(editor->isVisible());
    h.overlay->setSettings({true});
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->geometry(), h.overlay->rect());
    h.overlay->setSettings({false});
    EXPECT_FALSE(editor->isVisible());

    // Vertices and anchor work without it.
    h.show(true, true);
    EXPECT_TRUE(h.vertices().showsVertices());
    EXPECT_TRUE(h.anchor().isVisible());
}

TEST(SymbolOverlayReadOnlyView, ShowsTheAnchorOfRotateAndTheTiesOfTheDrawEffects)
{
    using namespace TessaryShared::DrawModelFixtures;
    auto drawn = std::make_shared<FakeSymbol>();
    const OverlayDocument document(drawn);
    DrawModel model;
    const auto add = [&](const std::string &layer, TieEnds ends) {
        model.addTie(drawn->normalized(ends.first), drawn->normalized(ends.second), layer, DrawModelFixtures::regular,
                     document.drawRenderingData());
    };
    add("bar", acrossBar(300));
    add("bar", acrossBar(500));
    add("ring", acrossRing(0));
    const auto drawModel = std::make_shared<const DrawModel>();
    using Preset = AnimatingModel::Preset;
    const auto content = [&](Preset preset, std::optional<GkPoint> anchor, bool withModel) {
        SymbolOverlayReadOnlyView::Content c;
        c.document = document;
        c.metrics = DrawModelFixtures::regular;
        c.drawModel = withModel ? drawModel : nullptr;
        c.rotationAnchorPoint = anchor;
        c.preset = preset;
        return c;
    };
    SymbolOverlayReadOnlyView view(content(Preset::rotate, GkPoint{10, 20}, true));
    EXPECT_EQ(view.shownAnchor(), QPointF(10, 20));
    EXPECT_TRUE(view.shownTies().empty());
    view.setContent(content(Preset::rotate, std::nullopt, true));
    EXPECT_FALSE(view.shownAnchor());
    view.setContent(content(Preset::drawOn, std::nullopt, false));
    EXPECT_TRUE(view.shownTies().empty());
    view.setContent(content(Preset::bounce, GkPoint{10, 20}, true));
    EXPECT_FALSE(view.shownAnchor());
    EXPECT_TRUE(view.shownTies().empty());

    view.setContent(content(Preset::drawOff, GkPoint{10, 20}, true));
    EXPECT_FALSE(view.shownAnchor());
    const auto ties = view.shownTies();
    ASSERT_EQ(ties.size(), 3u);
    int withArrows = 0;
    for (const ReadOnlyTie &tie : ties)
        withArrows += tie.angles.has_value();
    EXPECT_EQ(withArrows, 2); // the first tie of the bar and of the ring

    // A symbol without ties shows none.
    SymbolOverlayReadOnlyView empty(content(Preset::drawOn, std::nullopt, true));
    auto bare = std::make_shared<FakeSymbol>();
    auto c = content(Preset::drawOn, std::nullopt, true);
    c.document = OverlayDocument(bare);
    empty.setContent(c);
    EXPECT_TRUE(empty.shownTies().empty());
}

} // namespace
