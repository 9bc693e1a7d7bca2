// The gallery's one-up canvas: its point size, the derived-symbol drag in
// points at two canvas sizes and per weight, one undo step per drag that
// writes nothing back when it ends, and a cancelled drag that leaves undo
// working.
#include "Tessary/shell/gallery/OneUpCanvas.h"

#include "Tessary/symbols/DerivedSymbolPositioning.h"
#include "TessaryShared/views/SymbolPreviews.h"

#include "Tessary/tests/support/AppTest.h"
#include "Tessary/tests/support/DerivedSymbolSession.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

namespace {

using namespace Tessary;
using TessaryShared::HaldenWeight;

// Checks the canvas's point size on plain numbers, then drives derived-symbol drags at two levels:
// the gesture object by itself, and the canvas widget with mouse and key events. A drag is a run
// of changed calls closed by ended, cancelled or the gesture's destruction. While it runs, the
// guides flag is on and the symbol has an undo merge key, and both must be clear once it is over.
// The session's undo stack and record store then show how many steps were made and what was
// written.
TEST(OneUpCanvasGeometry, PointSizeIsThreeQuartersOfTheSmallerSide)
{
    const double inf = std::numeric_limits<double>::infinity();
    // With 300 as the smaller side the result is 0.75 * 300 = 225, whether that side is the width
    // or the height. An empty, negative or infinite canvas must give 0, so that no unusable size
    // reaches the metrics.
    const struct {
        QSizeF canvas;
        double pointSize;
    } cases[] = {{{400, 300}, 225}, {{300, 800}, 225}, {{100, 100}, 75}, {{0, 300}, 0}, {{-5, 10}, 0}, {{inf, inf}, 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(OneUpCanvasGeometry::pointSize(c.canvas), c.pointSize)
            << c.canvas.width() << " x " << c.canvas.height();
    const auto metrics = OneUpCanvasGeometry::metrics(HaldenWeight::black, {400, 300});
    EXPECT_EQ(metrics.weight, HaldenWeight::black);
    EXPECT_EQ(metrics.scale, TessaryShared::HaldenScale::small);
}

struct DragTest : ::testing::Test {
    AppTestSupport::DerivedSymbolSession session;
    std::shared_ptr<DerivedSymbol> slash = session.derived("slash");
    // The fixture owns these two states and hands out bindings to them, so a test can read here
    // what a gesture or the canvas wrote.
    TessaryShared::State<bool> guides{false};
    TessaryShared::State<HaldenWeight> weight{HaldenWeight::regular};

    void SetUp() override
    {
        AppTest::application();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use slash
        // without checking it again.
        ASSERT_TRUE(slash);
    }
    // Drags by (dx, dy) view points on a canvas of the size, in three moves.
    void drag(QSizeF canvas, HaldenWeight at, double dx, double dy, bool cancel = false)
    {
        const auto metrics = OneUpCanvasGeometry::metrics(at, canvas);
        DerivedSymbolDrag gesture(slash, metrics, GkAffineTransformMakeTranslation(canvas.width() / 2, 200),
                                  guides.binding());
        const QPointF start(100, 120);
        for (int step = 1; step <= 3; ++step) {
            // Each call gives the distance from the fixed start, not from the previous move: a dx
            // of 30 is sent as 10, 20 and 30. A gesture that added them up would move by 60, and
            // the offset checks would fail.
            gesture.changed(start, start + QPointF(dx * step / 3, dy * step / 3));
            EXPECT_TRUE(guides.get()) << "the guides show during a drag";
            EXPECT_FALSE(slash->undoMergeKey().empty()) << "the moves merge into one step";
        }
        // The end writes nothing: no value of before the drag, nor the last one again.
        const int writes = session.manager->writeCount(slash->uuid());
        if (cancel)
            gesture.cancelled();
        else
            gesture.ended();
        EXPECT_EQ(session.manager->writeCount(slash->uuid()), writes) << "nothing is written back at the end";
        EXPECT_FALSE(guides.get());
        EXPECT_TRUE(slash->undoMergeKey().empty());
        // The count includes writes from earlier drags in the same test. At zero there is no
        // written record to compare with.
        if (session.manager->writeCount(slash->uuid()) > 0) {
            const auto stored = std::dynamic_pointer_cast<DerivedSymbol>(session.manager->readBack(slash->uuid()));
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->adjustments(), slash->adjustments()) << "the record holds the value the drag ended with";
        }
    }
};

TEST_F(DragTest, OffsetsInPointsAtTwoCanvasSizes)
{
    // Measured with the same metrics as the first drag, because a horizontal offset is a fraction
    // of this path's advance and a vertical one a fraction of its cap height.
    const auto path = session.base->symbolPath(OneUpCanvasGeometry::metrics(HaldenWeight::regular, {400, 300}));
    ASSERT_TRUE(path);
    const auto start = slash->regularPositioning();
    drag({400, 300}, HaldenWeight::regular, 30, -12);
    const auto large = slash->regularPositioning();
    EXPECT_NEAR(large.xOffset - start.xOffset, 30 / path->advance(), 1e-9);
    EXPECT_NEAR(large.yOffset - start.yOffset, -12 / path->capHeight(), 1e-9);

    // The same drag on a canvas half the size moves twice as far.
    drag({200, 150}, HaldenWeight::regular, 30, -12);
    // The point size drops from 225 to 112.5, so 30 points cover twice the fraction of the symbol.
    // This drag began where the first one stopped, which is why its share is counted from large
    // and not from start.
    const auto small = slash->regularPositioning();
    EXPECT_NEAR(small.xOffset - large.xOffset, 2 * (large.xOffset - start.xOffset), 1e-9);
    EXPECT_NEAR(small.yOffset - large.yOffset, 2 * (large.yOffset - start.yOffset), 1e-9);
    EXPECT_EQ(small.scale, start.scale);
}

TEST_F(DragTest, WhichMasterMoves)
{
    // Regular moves without an override, ultralight and black only with their own, and medium
    // stays put even with both set.
    const struct {
        HaldenWeight weight;
        bool overrideUltralight, overrideBlack;
        bool moves;
    } cases[] = {
        {HaldenWeight::regular, false, false, true},   {HaldenWeight::ultralight, false, false, false},
        {HaldenWeight::ultralight, true, false, true}, {HaldenWeight::black, false, false, false},
        {HaldenWeight::black, false, true, true},      {HaldenWeight::medium, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.weight.rawValue());
        // Both flags are set on every pass, since the cases share one symbol and would otherwise
        // inherit the overrides of the case before.
        slash->setOverrideUltralightPositioning(c.overrideUltralight);
        slash->setOverrideBlackPositioning(c.overrideBlack);
        EXPECT_EQ(DerivedSymbolDrag::isDragEnabled(*slash, c.weight), c.moves);
        // Read after the flags are set, so that only the drag can account for a difference.
        const auto before = slash->adjustments();
        const auto shownBefore = DerivedSymbolPositioning::shown(*slash, c.weight);
        const auto metrics = OneUpCanvasGeometry::metrics(c.weight, {400, 300});
        DerivedSymbolDrag gesture(slash, metrics, GkAffineTransformIdentity, guides.binding());
        // The move is sent even for a weight that cannot be dragged: the gesture itself has to
        // ignore it, without relying on its caller to ask isDragEnabled first.
        gesture.changed({10, 10}, {40, 10});
        gesture.ended();
        if (!c.moves) {
            EXPECT_EQ(slash->adjustments(), before);
            continue;
        }
        EXPECT_GT(DerivedSymbolPositioning::shown(*slash, c.weight).xOffset, shownBefore.xOffset);
        if (c.weight != HaldenWeight::regular) {
            EXPECT_EQ(slash->regularPositioning(), before.regularPositioning) << "only the overridden master";
        }
    }
}

TEST_F(DragTest, EachDragIsOneUndoStep)
{
    const auto start = slash->regularPositioning();
    drag({400, 300}, HaldenWeight::regular, 30, 0);
    const auto first = slash->regularPositioning();
    drag({400, 300}, HaldenWeight::regular, 0, 20);
    ASSERT_NE(slash->regularPositioning(), first);
    // The second drag sent three moves. Had they not merged, this undo would take back only the
    // last third of it and miss first.
    session.undo.undo();
    EXPECT_EQ(slash->regularPositioning(), first);
    session.undo.undo();
    EXPECT_EQ(slash->regularPositioning(), start);
    EXPECT_FALSE(session.undo.canUndo());
    session.undo.redo();
    EXPECT_EQ(slash->regularPositioning(), first);
}

TEST_F(DragTest, ACancelledDragLeavesUndoWorking)
{
    const auto start = slash->regularPositioning();
    // Cancelling keeps what the moves have written. It is the undo below that brings the start
    // back, not the cancel.
    drag({400, 300}, HaldenWeight::regular, 30, 0, true);
    EXPECT_TRUE(slash->undoMergeKey().empty());
    session.undo.undo();
    EXPECT_EQ(slash->regularPositioning(), start) << "the cancelled drag is undoable";

    // Later edits register as before.
    slash->setRegularPositioning({0.2, 0.3, 1.0, 0});
    EXPECT_TRUE(session.undo.canUndo());

    // A drag dropped without an end ends its step too: the next edit is a
    // step of its own.
    const auto edited = slash->regularPositioning();
    {
        // The inner scope destroys the gesture with neither ended nor cancelled called, so its
        // destructor has to clear the merge key and the guides.
        DerivedSymbolDrag gesture(slash, OneUpCanvasGeometry::metrics(HaldenWeight::regular, {400, 300}),
                                  GkAffineTransformIdentity, guides.binding());
        gesture.changed({0, 0}, {5, 5});
        EXPECT_FALSE(slash->undoMergeKey().empty());
    }
    EXPECT_TRUE(slash->undoMergeKey().empty());
    EXPECT_FALSE(guides.get());
    const auto dropped = slash->regularPositioning();
    ASSERT_NE(dropped, edited);
    // If the dropped drag had left its step open, this edit would merge into it, and the first
    // undo would go straight back to edited instead of stopping at dropped.
    slash->setRegularPositioning({0.4, 0.1, 1.0, 0});
    session.undo.undo();
    EXPECT_EQ(slash->regularPositioning(), dropped);
    session.undo.undo();
    EXPECT_EQ(slash->regularPositioning(), edited);
}

TEST_F(DragTest, HugeDragsStopAtTheEndsOfTheRanges)
{
    const double huge = 1e300;
    // The symbol is kept between passes, so the second drag starts from wherever the first was
    // stopped. Infinity is tried besides the huge finite values because arithmetic on it can
    // produce NaN, which a clamp made of plain comparisons may let through.
    for (double d : {huge, -huge, std::numeric_limits<double>::infinity()}) {
        DerivedSymbolDrag gesture(slash, OneUpCanvasGeometry::metrics(HaldenWeight::regular, {400, 300}),
                                  GkAffineTransformIdentity, guides.binding());
        gesture.changed({0, 0}, {d, d});
        gesture.ended();
        const auto p = slash->regularPositioning();
        EXPECT_TRUE(std::isfinite(p.xOffset) && std::isfinite(p.yOffset)) << d;
        EXPECT_GE(p.xOffset, -0.5);
        EXPECT_LE(p.xOffset, 1.5);
        EXPECT_GE(p.yOffset, -0.5);
        EXPECT_LE(p.yOffset, 1.5);
    }
}

TEST_F(DragTest, CanvasDragsWithTheMouse)
{
    OneUpSymbolCanvas canvas(TessaryShared::RenderingModel(), weight.binding(), guides.binding());
    canvas.resize(400, 300);
    canvas.setSymbol(slash);
    canvas.show();
    AppTestSupport::pumpEvents();
    EXPECT_DOUBLE_EQ(canvas.metrics().pointSize, 225);
    ASSERT_TRUE(canvas.previews()) << "a derived symbol shows its weights";

    const auto start = slash->regularPositioning();
    // Press and move differ by 30 points across and none down, so only the x offset is expected to
    // grow, and a single undo must restore the start.
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(&canvas, QPoint(230, 200));
    EXPECT_TRUE(guides.get());
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(230, 200));
    EXPECT_FALSE(guides.get());
    EXPECT_GT(slash->regularPositioning().xOffset, start.xOffset);
    session.undo.undo();
    EXPECT_EQ(slash->regularPositioning(), start);

    // Escape cancels a drag under way; undo still registers afterwards.
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(&canvas, QPoint(210, 190));
    QTest::keyClick(&canvas, Qt::Key_Escape);
    EXPECT_TRUE(slash->undoMergeKey().empty());
    // The button is still down after Escape, so this release arrives with no drag to end. The undo
    // above took back the first drag, which leaves the cancelled one as the step that can be
    // undone.
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(210, 190));
    EXPECT_TRUE(session.undo.canUndo());

    // Choosing the black preview selects the weight; without its override
    // a drag there does nothing.
    QTest::mouseClick(canvas.previews()->preview(HaldenWeight::black), Qt::LeftButton);
    AppTestSupport::pumpEvents();
    EXPECT_EQ(weight.get(), HaldenWeight::black);
    // Taken after the preview was clicked, so the comparison covers the drag alone. The same kind
    // of drag moved the symbol at the regular weight.
    const auto adjustments = slash->adjustments();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(&canvas, QPoint(260, 200));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(260, 200));
    EXPECT_EQ(slash->adjustments(), adjustments);
}

} // namespace
