// The overlay model: path vertices, the rotation anchor with its undo steps,
// and the animation timer.
#include "OverlayFixtures.h"

#include "TessaryShared/tests/views/WidgetApplication.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

using namespace TessaryShared;
using namespace TessaryShared::OverlayFixtures;

// Exercises the overlay model mostly through the Editing fixture, which joins a model, a document
// with its symbol, a rendering model and an undo manager. Anchors are set in symbol coordinates,
// stored normalised in the symbol and read back through the fixture; undo steps are checked by
// where the anchor lands. The timer tests need a running Qt event loop, so the application is
// installed during static initialisation, before the tests run. Nothing reads the constant, hence
// the attribute.
[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

TEST(SymbolOverlayViewModel, StartsWithNothingShownOrSelected)
{
    const auto model = SymbolOverlayViewModel::make();
    EXPECT_FALSE(model->selectedVertexIndex.get());
    EXPECT_FALSE(model->marqueeSelectionRect.get());
    EXPECT_FALSE(model->showRotationAnchors.get());
    EXPECT_FALSE(model->showPathVertices.get());
    // The flag has three states: no value before a first animation, true while one runs, false
    // after it ended. A plain comparison with false would fail here, which is why has_value is
    // asked.
    EXPECT_FALSE(model->isAnimating.get().has_value());
    EXPECT_FALSE(model->shouldAnimateInLayoutGuides.get());
    EXPECT_FALSE(model->hoveredAttachmentTieID.get());
    EXPECT_EQ(model->animationTimer(), nullptr);
    EXPECT_TRUE(model->rotationAnchorHistory().empty());
}

TEST(SymbolOverlayViewModel, VerticesAreTheEndPointsOfEveryElementButCloses)
{
    Editing e;
    const auto vertices = e.model->pathVertices(regular, e.renderingModel, *e.symbol);
    ASSERT_EQ(vertices.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        expectPoint(vertices[i], squareCorners[i]);

    // Curves give their end points; every subpath its start.
    Platform::GkMutablePathPtr path;
    path.moveTo(0, 0);
    path.quadTo(5, 5, 10, 0);
    path.cubicTo(12, 2, 14, 4, 16, 0);
    path.close();
    path.moveTo(30, 30);
    path.lineTo(40, 30);
    const auto mixed = SymbolOverlayViewModel::pathVertices(path.snapshot().get());
    // The five points are (0, 0), (10, 0), (16, 0), (30, 30) and (40, 30). Control points such as
    // (5, 5) are left out, and the close adds no repeated start.
    ASSERT_EQ(mixed.size(), 5u);
    expectPoint(mixed[1], {10, 0});
    expectPoint(mixed[2], {16, 0});
    expectPoint(mixed[3], {30, 30});

    // A symbol that cannot be rendered has none.
    Editing unrendered(std::make_shared<Unannotated>());
    EXPECT_TRUE(unrendered.model->pathVertices(regular, e.renderingModel, *unrendered.symbol).empty());
}

TEST(SymbolOverlayViewModel, TheLabelShowsOnlyASelectedVertexInTheList)
{
    const std::vector<GkPoint> vertices(squareCorners.begin(), squareCorners.end());
    struct Case {
        const char *name;
        std::optional<std::int64_t> selected;
        bool shown;
        std::optional<std::int64_t> expected;
    };
    // With four vertices the valid indices are 0 to 3. A selection outside that range yields no
    // label instead of being clamped to the nearest vertex.
    const Case cases[] = {
        {"the last vertex", 3, true, 3},
        {"one past the end", 4, true, std::nullopt},
        {"a negative index", -1, true, std::nullopt},
        {"vertices hidden", 1, false, std::nullopt},
        {"nothing selected", std::nullopt, true, std::nullopt},
    };
    // One model serves all cases; each sets the selection afresh, so the order of the cases does
    // not matter.
    const auto model = SymbolOverlayViewModel::make();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model->selectedVertexIndex.set(c.selected ? std::optional(PathVertexIndex{*c.selected}) : std::nullopt);
        EXPECT_EQ(model->vertexLabelToShow(vertices, c.shown), c.expected);
    }
}

TEST(SymbolOverlayViewModel, TheAnchorBindingSpeaksInSymbolCoordinates)
{
    Editing e;
    // Nothing stored reads the centre of the metrics rectangle.
    expectPoint(e.anchor(), {50, -capHeight / 2});
    ASSERT_TRUE(e.model->setRotationPoint(regular, {25, -capHeight / 4}, e.document, e.renderingModel));
    // The metrics rectangle is 100 wide and runs from -capHeight up to 0. So x is 25 / 100 = 0.25
    // and y is (-capHeight / 4 + capHeight) / capHeight = 0.75.
    expectPoint(e.symbol->storedAnchor(), {0.25, 0.75});
    expectPoint(e.anchor(), {25, -capHeight / 4});
    EXPECT_EQ(e.symbol->storedAnchor(HaldenWeight::black).x, 0.5); // other masters keep theirs

    // At 200 points the same anchor lies twice as far out.
    const SymbolRenderingMetrics large(HaldenWeight::regular, 200, HaldenScale::small);
    // The stored (0.25, 0.75) is unchanged; only the rectangle has doubled, which takes 25 to 50
    // and -capHeight / 4 to -capHeight / 2.
    expectPoint(e.anchor(large), {50, -capHeight / 2});

    // Far outside the symbol is still a place.
    ASSERT_TRUE(e.model->setRotationPoint(regular, {1e6, -1e6}, e.document, e.renderingModel));
    // Normalised values are not clamped to 0..1: 1e6 / 100 is stored as 1e4. The wider tolerance
    // allows for rounding at this size.
    expectPoint(e.symbol->storedAnchor(), {1e4, (-1e6 + capHeight) / capHeight}, 1e-6);
}

TEST(SymbolOverlayViewModel, NoAnchorOffTheMastersOrWithoutRendering)
{
    Editing e;
    // Medium is not one of the masters, and an anchor is neither read for it nor written to it.
    EXPECT_FALSE(e.anchor(medium));
    EXPECT_FALSE(e.model->setRotationPoint(medium, {10, -10}, e.document, e.renderingModel));
    Editing unrendered(std::make_shared<Unannotated>());
    EXPECT_FALSE(unrendered.anchor());
    // Recording reads the current anchor first; with none to read, the history has to stay empty
    // instead of gaining a placeholder.
    unrendered.model->recordRotationAnchor(regular, unrendered.document, unrendered.renderingModel);
    EXPECT_TRUE(unrendered.model->rotationAnchorHistory().empty());
    EXPECT_EQ(e.symbol->writes + unrendered.symbol->writes, 0);
}

TEST(SymbolOverlayViewModel, ARefusedPointStoresNothing)
{
    // Without width the metrics rectangle gives no normalised point: the edit
    // is refused rather than storing NaN.
    Editing e(std::make_shared<Square>(outlinesOf(square(), 0)));
    // Reading still works at zero width, since it multiplies by the width. Writing is the
    // direction that would divide by it.
    ASSERT_TRUE(e.anchor());
    EXPECT_FALSE(e.model->setRotationPoint(regular, {30, -30}, e.document, e.renderingModel, &e.undo));
    EXPECT_FALSE(e.model->editRotationPoint(regular, {30, -30}, e.document, e.renderingModel, &e.undo));
    EXPECT_EQ(e.symbol->writes, 0);
    EXPECT_FALSE(e.undo.canUndo());
    // The stored annotation must still be encodable after the refused edits.
    EXPECT_NO_THROW(e.symbol->annotation().encode());

    // Nor without height, nor for a point that is no number.
    Editing square;
    const SymbolPath flat(regular, DrawGuideFixtures::rectangle(0, 0, 10, 0).get(), 100, 0);
    // The binding is built directly here, because the height of zero comes from the path handed to
    // it and not from the fixture's symbol.
    EXPECT_FALSE(RotationAnchorBinding(square.document, flat, HaldenWeight::regular, {0.5, 0.5}).set({1, 1}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One bad coordinate is enough to refuse the point, whether it is x or y, NaN or infinite.
    for (const GkPoint p : {GkPoint{nan, 10}, GkPoint{10, std::numeric_limits<double>::infinity()}})
        EXPECT_FALSE(square.model->editRotationPoint(regular, p, square.document, square.renderingModel, &square.undo));
    EXPECT_EQ(square.symbol->writes, 0);
}

TEST(SymbolOverlayViewModel, EachDragIsOneUndoStepBackToWhereItBegan)
{
    Editing e;
    e.model->recordRotationAnchor(regular, e.document, e.renderingModel);
    EXPECT_FALSE(e.undo.canUndo()); // showing the anchor changes nothing

    // Copies the point out, since later drags change what the anchor reads.
    const GkPoint start = *e.anchor();
    e.drag({{30, -30}, {40, -40}});
    const GkPoint afterFirst = *e.anchor();
    e.drag({{22, -22}});
    expectPoint(e.anchor(), {22, -22});
    // The history keeps the last two recorded anchors, the latest first.
    ASSERT_EQ(e.model->rotationAnchorHistory().size(), 2u);
    expectPoint(e.model->rotationAnchorHistory()[0], {22, -22});
    expectPoint(e.model->rotationAnchorHistory()[1], afterFirst);

    e.undo.undo();
    expectPoint(e.anchor(), afterFirst);
    e.undo.undo();
    expectPoint(e.anchor(), start);
    EXPECT_FALSE(e.undo.canUndo());
    e.undo.redo();
    expectPoint(e.anchor(), afterFirst);
    e.undo.redo();
    expectPoint(e.anchor(), {22, -22});
    EXPECT_FALSE(e.undo.canRedo());

    // A drag that ends where it began is no change.
    e.drag({{50, -50}, {22, -22}});
    EXPECT_FALSE(e.undo.canRedo());
    e.undo.undo();
    expectPoint(e.anchor(), afterFirst);
}

TEST(SymbolOverlayViewModel, UndoingAResetPutsBackTheAnchorItReplaced)
{
    Editing e;
    e.drag({{30, -30}});
    // Leaves the history's latest entry at (30, -30) while the anchor is at (44, -44). The reset
    // must take its undo value from the stored anchor; taking it from the history would bring back
    // (30, -30).
    e.model->setRotationPoint(regular, {44, -44}, e.document, e.renderingModel, &e.undo); // moved, not recorded
    e.model->resetAnchor(regular, e.document, e.renderingModel, &e.undo);
    // The default is a normalised point, so it is compared with the stored anchor and not with the
    // symbol-space one.
    expectPoint(e.symbol->storedAnchor(), RotationAnchorConstants::defaultPoint);
    e.undo.undo();
    expectPoint(e.anchor(), {44, -44});
    e.undo.redo();
    expectPoint(e.symbol->storedAnchor(), RotationAnchorConstants::defaultPoint);

    // At the centre, or off the masters, a reset changes nothing and adds no step.
    Editing centred;
    centred.model->resetAnchor(regular, centred.document, centred.renderingModel, &centred.undo);
    centred.model->resetAnchor(medium, centred.document, centred.renderingModel, &centred.undo);
    EXPECT_FALSE(centred.undo.canUndo());
    // Counting writes catches a reset that stores the same centre again, which an undo check alone
    // would miss.
    EXPECT_EQ(centred.symbol->writes, 0);

    // Without an undo manager it resets all the same.
    centred.model->setRotationPoint(black, {10, -10}, centred.document, centred.renderingModel);
    centred.model->resetAnchor(black, centred.document, centred.renderingModel, nullptr);
    expectPoint(centred.symbol->storedAnchor(HaldenWeight::black), RotationAnchorConstants::defaultPoint);
}

TEST(SymbolOverlayViewModel, AnEnteredAnchorIsOneUndoStep)
{
    Editing e;
    ASSERT_TRUE(e.model->editRotationPoint(regular, {10, -10}, e.document, e.renderingModel, &e.undo));
    // Two entries in a row are not merged: the first undo gives (10, -10), the second the centre.
    // Unlike the history tests, no anchor has to be recorded beforehand.
    ASSERT_TRUE(e.model->editRotationPoint(regular, {12, -12}, e.document, e.renderingModel, &e.undo));
    e.undo.undo();
    expectPoint(e.anchor(), {10, -10});
    e.undo.undo();
    expectPoint(e.anchor(), {50, -capHeight / 2});
    e.undo.redo();
    expectPoint(e.anchor(), {10, -10});
}

TEST(SymbolOverlayViewModel, AnUndoStepOutlivesTheCanvasThatMadeIt)
{
    Editing e;
    e.drag({{30, -30}});
    // Releases the fixture's model between the drag and the undo. A step that reached back into
    // the model, rather than into the document, would break here.
    e.model.reset(); // the canvas closed
    e.undo.undo();
    expectPoint(e.symbol->storedAnchor(), RotationAnchorConstants::defaultPoint);
    e.undo.redo();
    expectPoint(e.anchor(), {30, -30});
}

TEST(SymbolOverlayViewModel, TheSymbolRegistersNoSecondStepForTheModelsWrites)
{
    // The application's symbols register undo for every annotation write; the
    // model's change stays one step that undoes and redoes cleanly.
    Editing e;
    // Registrations made within one event now share a group, as in the running application, and
    // endOfEvent closes that group. Without that call the drag would still be open when undo is
    // asked for.
    e.undo.setGroupsByEvent(true);
    // From here the symbol also registers its own undo on each write, beside what the model
    // registers.
    e.symbol->undoManager = &e.undo;
    e.drag({{30, -30}, {35, -35}, {40, -40}});
    e.undo.endOfEvent();
    e.undo.undo();
    expectPoint(e.anchor(), {50, -capHeight / 2});
    // A separate step left by the symbol would still be waiting here after the single undo.
    EXPECT_FALSE(e.undo.canUndo());
    e.undo.redo();
    expectPoint(e.anchor(), {40, -40});
    EXPECT_FALSE(e.undo.canRedo());
}

TEST(SymbolOverlayViewModel, ShowingTheAnchorsClearsLayoutGuideAnimation)
{
    const auto model = SymbolOverlayViewModel::make();
    model->shouldAnimateInLayoutGuides.set(true);
    // Turning the anchors off must leave the flag alone; it is turning them on that clears it.
    // Both directions are set so that a handler reacting to any change would fail.
    model->showRotationAnchors.set(false);
    EXPECT_TRUE(model->shouldAnimateInLayoutGuides.get());
    model->showRotationAnchors.set(true);
    EXPECT_FALSE(model->shouldAnimateInLayoutGuides.get());
}

TEST(SymbolOverlayViewModel, ANewAnimationRestartsTheTimerAndAStopEndsIt)
{
    const auto model = SymbolOverlayViewModel::make();
    model->startAnimationTimer(10);
    EXPECT_EQ(model->isAnimating.get(), true);
    EXPECT_TRUE(model->shouldAnimateInLayoutGuides.get());
    EXPECT_TRUE(model->animationStartDate());
    const QTimer *first = model->animationTimer();
    ASSERT_NE(first, nullptr);
    // Durations are given in seconds and the timer counts milliseconds, so 10 becomes 10000.
    EXPECT_EQ(first->interval(), 10000);
    // The spy has to be attached while the first timer is alive, thus before the restart. After
    // that the raw pointer must not be followed.
    QSignalSpy firstGone(first, &QObject::destroyed);

    model->startAnimationTimer(20);
    ASSERT_NE(model->animationTimer(), nullptr);
    EXPECT_TRUE(model->animationTimer()->isActive());
    EXPECT_EQ(model->animationTimer()->interval(), 20000);
    // wait() reports signals that arrive while it is waiting, so the old timer is expected to be
    // destroyed later, from the event loop, and not inside startAnimationTimer. The five minutes
    // are a ceiling; it returns as soon as the signal comes.
    EXPECT_TRUE(firstGone.wait(5 * 60 * 1000)); // the first timer is gone, it cannot fire
    EXPECT_EQ(model->isAnimating.get(), true);

    model->stopAnimationTimer();
    EXPECT_EQ(model->isAnimating.get(), false);
    // Stopping ends the animation but does not clear the layout guide flag.
    EXPECT_TRUE(model->shouldAnimateInLayoutGuides.get());
    EXPECT_EQ(model->animationTimer(), nullptr);
    EXPECT_FALSE(model->animationStartDate());
}

TEST(SymbolOverlayViewModel, TheTimerEndsTheAnimationWhenItFires)
{
    const auto model = SymbolOverlayViewModel::make();
    model->startAnimationTimer(0);
    // Runs the event loop until the condition holds, since even a zero interval fires only from
    // the loop. The optional is compared with false, so a flag with no value would not pass.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->isAnimating.get() == false; }, 5 * 60 * 1000));
    EXPECT_EQ(model->animationTimer(), nullptr);

    // An endless animation runs until it is stopped; an undefined one ends.
    model->startAnimationTimer(std::numeric_limits<double>::infinity());
    // Infinity has no interval in milliseconds, so the model is animating with no timer behind it.
    EXPECT_EQ(model->isAnimating.get(), true);
    EXPECT_EQ(model->animationTimer(), nullptr);
    model->startAnimationTimer(std::numeric_limits<double>::quiet_NaN());
    ASSERT_NE(model->animationTimer(), nullptr);
    // NaN falls back to an interval of 0, which ends the animation on the next pass of the event
    // loop. The endless animation before it is replaced without a stop in between.
    EXPECT_EQ(model->animationTimer()->interval(), 0);
}

// An animator whose animations last a given time, counting what it is asked.
AnySymbolAnimator lasting(double seconds, int &made)
{
    // The counter is captured by reference and must outlive the animator. The duration is captured
    // by value inside the animation, so it can still be asked for after the factory has returned.
    return AnySymbolAnimator(
        [seconds, &made](const SymbolAnimationContext &) {
            ++made;
            SymbolAnimation animation;
            animation.runtime.durationGetter = [seconds] { return seconds; };
            return animation;
        },
        nullptr);
}

TEST(SymbolOverlayViewModel, AnimationRequestsRunTheTimerForTheAnimationsDuration)
{
    Editing e;
    int made = 0;
    e.model->animationIdDidChange(SymbolAnimationRequest(SymbolAnimationRequest::Action::play(lasting(2, made))),
                                  regular, e.renderingModel, *e.symbol);
    EXPECT_EQ(made, 1);
    ASSERT_NE(e.model->animationTimer(), nullptr);
    // The 2 seconds come from the animation's duration getter, not from the request.
    EXPECT_EQ(e.model->animationTimer()->interval(), 2000);

    e.model->animationIdDidChange(SymbolAnimationRequest(SymbolAnimationRequest::Action::stop()), regular,
                                  e.renderingModel, *e.symbol);
    EXPECT_EQ(e.model->isAnimating.get(), false);

    // A symbol that cannot be rendered starts nothing.
    Editing unrendered(std::make_shared<Unannotated>());
    unrendered.model->animationIdDidChange(
        SymbolAnimationRequest(SymbolAnimationRequest::Action::play(lasting(2, made))), regular,
        unrendered.renderingModel, *unrendered.symbol);
    // The count is still 1 from the first request: the animator was not even asked to make an
    // animation for a symbol without a path.
    EXPECT_EQ(made, 1);
    // No value, as opposed to false, shows that the model did not start and stop at once.
    EXPECT_FALSE(unrendered.model->isAnimating.get().has_value());
}

} // namespace
