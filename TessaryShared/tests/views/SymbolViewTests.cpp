/*
 * Checks how a symbol view plays, stops, restarts, replaces and explodes symbols, and how the
 * strip of rendering-mode cells follows taps and its environment. Time comes from a clock the
 * tests set by hand: a test sends a request, moves the clock, grabs a frame and compares its
 * pixels with another frame. The fixture holds the snapshot, the clock and a sliding animator, and
 * a view takes the first two when it is made, so a test swaps the snapshot before it makes the
 * view. Small symbols built from paths and JSON annotations give known geometry for the pixel
 * checks. The last tests check the environment's values and the strip without an animation.
 */
#include "TessaryShared/views/RenderingModePreview.h"
#include "TessaryShared/views/SymbolPlayback.h"
#include "TessaryShared/views/SymbolView.h"

#include "TessaryShared/animation/AppearAnimator.h"
#include "TessaryShared/animation/BounceAnimator.h"
#include "TessaryShared/animation/BreatheAnimator.h"
#include "TessaryShared/animation/DisappearAnimator.h"
#include "TessaryShared/animation/DrawAnimator.h"
#include "TessaryShared/animation/PulseAnimator.h"
#include "TessaryShared/animation/ReplaceAnimator.h"
#include "TessaryShared/animation/RotateAnimator.h"
#include "TessaryShared/animation/ScaleAnimator.h"
#include "TessaryShared/animation/VariableColorAnimator.h"
#include "TessaryShared/animation/WiggleAnimator.h"

#include "TessaryShared/tests/rendering/SymbolRenderingFixtures.h"
#include "TessaryShared/tests/views/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace TessaryShared;

namespace {

// Qt needs a QApplication before the first widget is constructed. The call runs as this constant
// is initialised, outside any test body, and nothing reads the result, hence maybe_unused.
[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

// Side of the square view and also of the rectangle the test renderers centre symbols in. The two
// must stay equal, or the symbol would no longer sit in the middle of the view.
constexpr int viewSide = 64;
// Seconds the sliding animation lasts. The tests have it written into their clock values: started
// at 100, it reaches its end at 101 and is over at 101.2.
constexpr double duration = 1;

// Red on opaque white lets the tests find the symbol by colour alone: white has full green, so a
// test for high red and low green picks out symbol pixels and leaves the background.
AnySymbolRenderer redOnWhite()
{
    return AnySymbolRenderer::layeredMonochrome(ColorDescriptor(GkColor::sRGB(1, 0, 0)), std::nullopt, std::nullopt,
                                                false)
        .centered(GkRect{{0, 0}, {viewSide, viewSide}})
        .backgroundColor(ColorDescriptor(GkColor::white()))
        .eraseToAnySymbolRenderer();
}

// Pins the appearance to light and the size to 100 points, so frames don't depend on the system's
// settings. At this size the test symbols map one unit to one view point, which the position
// checks below rely on.
SymbolViewEnvironment testEnvironment()
{
    SymbolViewEnvironment environment;
    environment.symbolRenderer = redOnWhite();
    environment.symbolRenderingMetrics = SymbolRenderingMetrics(HaldenWeight::regular, 100, HaldenScale::small);
    environment.colorScheme = SystemAppearance::Mode::light;
    return environment;
}

// Slides the whole symbol right by 20 pt per second for one second.
struct SlidingAnimator {
    // What the animation maker saw. It lives outside the animator because the maker runs inside
    // the view, where a test can't reach it.
    struct Record {
        int made = 0;
        std::optional<SymbolAnimationContext> lastContext;
    };
    // Shared, so the closures made by animator() and any copies of them write to the same record
    // that the test reads afterwards.
    std::shared_ptr<Record> record = std::make_shared<Record>();
    // Incoming symbol of a replacement, or nothing for a plain animation. animator() copies it, so
    // it has to be set before animator() is called; a later change doesn't reach an animator
    // already made.
    std::optional<RenderableSymbolSnapshot> second;

    // Packs the slide into a type-erased animator made of two closures: one builds the animation
    // and notes the context it was given, the other hands out the second symbol. Both capture
    // copies, so the result can outlive this object.
    AnySymbolAnimator animator() const
    {
        AnySymbolAnimator result;
        result.animationMaker = [record = record](const SymbolAnimationContext &context) {
            ++record->made;
            record->lastContext = context;
            SymbolAnimation animation;
            // The position depends on t alone, with no state between calls, so frames can be asked
            // for in any order. At t = 0.25 the shift is 5 pt, at 0.5 it is 10 pt and at 1 it is
            // 20 pt.
            animation.runtime.valueGetter = [](const LayerAnimationAdjustments::Request &request,
                                                 double t) -> std::optional<LayerAnimationAdjustments> {
                // Requests for single layers get no adjustment. Answering them too would give the
                // layers a shift of their own besides that of the whole symbol.
                if (!request.layer.wholeSymbol)
                    return std::nullopt;
                LayerAnimationAdjustments adjustments;
                adjustments.transform = GkAffineTransformMakeTranslation(20 * t, 0);
                return adjustments;
            };
            animation.runtime.durationGetter = [] { return duration; };
            animation.options.isolateMultipleSymbols = true;
            return animation;
        };
        result.secondSymbolGetter = [second = second] { return second; };
        return result;
    }
};

// Time source under the test's control. The seconds sit behind a shared pointer, so a function
// handed to a view by clock() sees each later set(). It starts at 100 rather than 0, which keeps a
// start time apart from an elapsed time in the checks.
struct ManualClock {
    std::shared_ptr<double> seconds = std::make_shared<double>(100);
    SymbolView::Clock clock() const
    {
        return [seconds = seconds] { return *seconds; };
    }
    // Const although it changes the time: the pointer stays the same and only the value behind it
    // is written.
    void set(double value) const { *seconds = value; }
};

// Draws the view at the clock's current time and returns the pixels. grab() renders at once,
// without the event loop, so a frame can be taken straight after the clock is set. The conversion
// gives the images one format, since images of different formats don't compare equal.
QImage frame(SymbolView &view)
{
    return view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// State shared by the view tests. GoogleTest builds a new fixture for each test, so the clock is
// back at 100 and the record is empty whenever a test begins.
struct ViewFixture : ::testing::Test {
    // The symbol makeView() shows. Tests with their own symbol assign it first; a view made
    // earlier keeps what it was given.
    RenderableSymbolSnapshot snapshot = Fixtures::annotatedSquares().snapshot();
    ManualClock clock;
    SlidingAnimator sliding;

    // Makes a shown view on the manual clock. The clock goes in before show(), because a request
    // already in the environment may start as the view comes on screen, and its start time must
    // then be the manual time.
    std::unique_ptr<SymbolView> makeView(SymbolViewEnvironment environment = testEnvironment())
    {
        auto view = std::make_unique<SymbolView>(snapshot, std::move(environment));
        view->setClock(clock.clock());
        view->resize(viewSide, viewSide);
        view->show();
        return view;
    }
};

using SymbolViewTest = ViewFixture;

TEST_F(SymbolViewTest, PlaysWhileRunningThenStaysStillAndRestartsOnANewIdentifier)
{
    auto view = makeView();
    const QImage still = frame(*view);
    ASSERT_FALSE(view->isOuterTimelineRunning());
    ASSERT_FALSE(view->isInnerTimelineRunning());

    // A request built from an action alone gets a fresh identifier, and it is the change of
    // identifier that starts the playback. The start time is read from the clock at this moment,
    // hence 100.
    view->setSymbolAnimationRequest(SymbolAnimationRequest(SymbolAnimationRequest::Action::play(sliding.animator())));
    EXPECT_EQ(view->animationStartTime(), 100);
    EXPECT_TRUE(view->isOuterTimelineRunning());
    EXPECT_TRUE(view->isInnerTimelineRunning());
    // The slide is 20 * 0 = 0 pt here, so the playing frame has to equal the resting one pixel for
    // pixel.
    EXPECT_EQ(frame(*view), still) << "t = 0 is the still symbol";

    clock.set(100.25);
    const QImage quarter = frame(*view);
    clock.set(100.5);
    const QImage half = frame(*view);
    EXPECT_NE(quarter, still);
    EXPECT_NE(half, quarter);
    // The elapsed time equals the duration exactly: 101 - 100 = 1. The end belongs to the
    // animation, so the symbol is drawn 20 pt to the right and not yet back at rest.
    clock.set(101);
    EXPECT_NE(frame(*view), half) << "the end of the duration still animates";

    // After the end the frames draw still, and the next outer tick pauses
    // the inner timeline while the outer one keeps going.
    clock.set(101.2);
    // 1.2 s have passed, beyond the duration of 1, so the frame is still. Drawing it doesn't stop
    // the inner timeline; the tick below does that.
    EXPECT_EQ(frame(*view), still);
    EXPECT_TRUE(view->isInnerTimelineRunning());
    // Called by hand in place of a timer, so the pause happens at a known point of the test.
    view->outerTick();
    EXPECT_FALSE(view->isInnerTimelineRunning());
    EXPECT_TRUE(view->isOuterTimelineRunning());
    clock.set(105);
    EXPECT_EQ(frame(*view), still);

    // A new identifier restarts at 0; the same one does not.
    const SymbolAnimationRequest again(SymbolAnimationRequest::Action::play(sliding.animator()));
    // The request is kept in a variable so that its identifier can be sent a second time below.
    // The clock stands at 105, which becomes the new start.
    view->setSymbolAnimationRequest(again);
    EXPECT_EQ(view->animationStartTime(), 105);
    EXPECT_TRUE(view->isInnerTimelineRunning());
    clock.set(105.5);
    // 105.5 - 105 gives the same 0.5 s as 100.5 - 100 did in the first run, so the two frames must
    // match.
    EXPECT_EQ(frame(*view), half);
    // Sent again with its identifier unchanged, half way through. If this restarted the playback,
    // the start would be 105.5 and the frame would be still.
    view->setSymbolAnimationRequest(again);
    EXPECT_EQ(view->animationStartTime(), 105);
    EXPECT_EQ(frame(*view), half);
}

TEST_F(SymbolViewTest, StopRequestsRestartTheClockButDrawStill)
{
    auto view = makeView();
    const QImage still = frame(*view);
    view->setSymbolAnimationRequest(SymbolAnimationRequest(SymbolAnimationRequest::Action::play(sliding.animator())));
    clock.set(100.5);
    ASSERT_NE(frame(*view), still);

    view->setSymbolAnimationRequest(SymbolAnimationRequest(SymbolAnimationRequest::Action::stop()));
    // A stop request has an identifier of its own as well, so the start time moves to the present
    // although nothing is going to play.
    EXPECT_EQ(view->animationStartTime(), 100.5);
    EXPECT_FALSE(view->isOuterTimelineRunning());
    EXPECT_FALSE(view->isInnerTimelineRunning());
    EXPECT_EQ(frame(*view), still);

    // A play request with an empty identifier never runs the timelines.
    view->setSymbolAnimationRequest(
        SymbolAnimationRequest(std::string(), SymbolAnimationRequest::Action::play(sliding.animator())));
    EXPECT_FALSE(view->isOuterTimelineRunning());
}

// Runs both settings through the same expectations, with the expected result written in terms of
// the flag.
TEST_F(SymbolViewTest, AnInitialRequestPlaysOnlyWhenAllowedOnComingOnScreen)
{
    for (bool allow : {false, true}) {
        SCOPED_TRACE(allow);
        // The request is in the environment before the view exists, so it is part of the view's
        // first state and not a change made to a visible view.
        SymbolViewEnvironment environment = testEnvironment().withSymbolAnimationRequest(
            SymbolAnimationRequest(SymbolAnimationRequest::Action::play(sliding.animator())));
        environment.allowSymbolAnimationOnAppear = allow;
        // The second pass needs this as well, since the first one leaves the clock at 200.5.
        clock.set(200);
        auto view = makeView(environment);
        EXPECT_EQ(view->animationStartTime().has_value(), allow);
        EXPECT_EQ(view->isInnerTimelineRunning(), allow);
        // A view without a request, drawn at the same moment, gives the resting frame to compare
        // with.
        auto stillView = makeView();
        clock.set(200.5);
        // Half a second in, a playing symbol has moved 10 pt and differs from the still view; one
        // that wasn't allowed to play matches it.
        EXPECT_EQ(frame(*view) == frame(*stillView), !allow);
    }
}

TEST_F(SymbolViewTest, AnimationContextCarriesBothSymbolsAndTheDrawCache)
{
    // Set before sliding.animator() is called below, as that call takes its copy.
    sliding.second = Fixtures::annotatedSquares(RenderingMode::multicolor).snapshot();
    auto view = makeView();
    view->setSymbolAnimationRequest(SymbolAnimationRequest(SymbolAnimationRequest::Action::play(sliding.animator())));
    // At least once rather than exactly once: how often the view builds its animation is left
    // open.
    ASSERT_GE(sliding.record->made, 1);
    // Refers into the record, so it is read before the reset further down and not after it.
    const auto &context = *sliding.record->lastContext;
    EXPECT_EQ(context.mainDrawCache, snapshot.drawCache());
    EXPECT_FALSE(context.disableAnimationCreation);
    ASSERT_TRUE(context.secondInput.has_value());

    // A second symbol the renderer cannot draw is left out.
    AnySymbolRenderer withoutDefaultModeOnly([base = redOnWhite()](const RenderableSymbol &symbol,
                                                                  const SymbolRenderingMetrics &metrics) {
        // Refuses symbols that have a default mode. The first symbol has none and still renders,
        // while the incoming multicolor one yields nothing.
        return symbol.defaultRenderingMode() ? std::nullopt : base.render(symbol, metrics);
    });
    // Emptied so that a context found afterwards must come from the renderer change: setting a
    // renderer has to build the animation again, without a new request.
    sliding.record->lastContext.reset();
    view->setSymbolRenderer(withoutDefaultModeOnly);
    ASSERT_TRUE(view->renderingInfo().has_value());
    ASSERT_TRUE(sliding.record->lastContext.has_value());
    EXPECT_FALSE(sliding.record->lastContext->secondInput.has_value());
}

// At t = 0 neither symbol has moved and the two cover each other, so the colour of one pixel tells
// which is on top: red for the outgoing symbol, green for the incoming one.
TEST_F(SymbolViewTest, TheIncomingSymbolDrawsBelowUnlessTheAnimationInvertsTheOrder)
{
    // Symbols with a default mode draw green, the others red.
    SymbolViewEnvironment environment = testEnvironment();
    const AnySymbolRenderer red = redOnWhite();
    const AnySymbolRenderer green =
        AnySymbolRenderer::layeredMonochrome(ColorDescriptor(GkColor::sRGB(0, 1, 0)), std::nullopt, std::nullopt, false)
            .centered(GkRect{{0, 0}, {viewSide, viewSide}})
            .eraseToAnySymbolRenderer();
    environment.symbolRenderer = AnySymbolRenderer(
        [red, green](const RenderableSymbol &symbol, const SymbolRenderingMetrics &metrics) {
            return symbol.defaultRenderingMode() ? green.render(symbol, metrics) : red.render(symbol, metrics);
        });
    sliding.second = Fixtures::annotatedSquares(RenderingMode::multicolor).snapshot();

    for (bool invert : {false, true}) {
        SCOPED_TRACE(invert);
        auto animator = sliding.animator();
        // The original maker is copied out before the member is overwritten, because the new
        // closure calls it and then changes a single option in the result.
        auto maker = animator.animationMaker;
        animator.animationMaker = [maker, invert](const SymbolAnimationContext &context) {
            SymbolAnimation animation = maker(context);
            animation.options.invertZOrder = invert;
            return animation;
        };
        auto view = makeView(environment);
        view->setSymbolAnimationRequest(SymbolAnimationRequest(SymbolAnimationRequest::Action::play(animator)));
        // Inside square 0 of both symbols, at t = 0.
        const QColor probe = frame(*view).pixelColor(16, 62);
        EXPECT_EQ(probe, invert ? QColor(0, 255, 0) : QColor(255, 0, 0));
    }
}

// A playback draws each frame, however often, in whatever order of times and
// in either appearance, as the symbols drawn afresh with the animation at that
// time: what it keeps from frame to frame never shows a frame gone by.
TEST_F(SymbolViewTest, PlaybackFramesMatchTheSymbolsDrawnAfreshAtEachTime)
{
    // The label colour differs between light and dark, unlike the fixed red used elsewhere, so a
    // frame kept from the other appearance would show up as a wrong colour.
    const AnySymbolRenderer renderer =
        AnySymbolRenderer::layeredMonochrome(ColorDescriptor(ColorName::labelColor), std::nullopt, std::nullopt, false)
            .centered(GkRect{{0, 0}, {viewSide, viewSide}})
            .eraseToAnySymbolRenderer();
    const SymbolRenderingMetrics metrics = testEnvironment().symbolRenderingMetrics;
    sliding.second = Fixtures::annotatedSquares(RenderingMode::multicolor).snapshot();
    const auto first = renderer.render(snapshot, metrics);
    const auto second = renderer.render(*sliding.second, metrics);
    // Both results are dereferenced below, so the test ends here if either symbol fails to render.
    ASSERT_TRUE(first && second);
    const auto playback = SymbolPlayback::make(
        *first, SymbolAnimationRequest(SymbolAnimationRequest::Action::play(sliding.animator())), renderer, metrics,
        snapshot.drawCache());
    ASSERT_TRUE(playback);

    const QRectF area(0, 0, viewSide, viewSide);
    // Paints into an image 8 pixels wider than the view on both sides, with the origin moved to
    // match. Anything drawn beyond the view's area lands in these margins and makes the comparison
    // fail instead of being cut off by the image's edge.
    auto draw = [&](const std::function<void(QPainter &)> &paint) {
        QImage image(viewSide + 16, viewSide, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(8, 0);
        paint(painter);
        return image;
    };
    using Key = LayerAnimationAdjustments::Request::SymbolKey;
    // The reference picture, built anew for each call from the two rendered symbols. The incoming
    // one is painted first so that it lies below, and the clip to the area is set by hand, as the
    // playback is expected to do for itself.
    auto fresh = [&](double at, SystemAppearance::Mode scheme) {
        return draw([&](QPainter &painter) {
            painter.setClipRect(area);
            for (const auto &[info, key] : {std::pair(&*second, Key::second), std::pair(&*first, Key::first)})
                GraphicsContextRenderableSymbol(*info, scheme,
                                                GraphicsContextRenderableSymbol::Animation{playback->animation(), key, at})
                    .render(painter, 0, snapshot.drawCache());
        });
    };
    using Mode = SystemAppearance::Mode;
    // The order matters. It changes the appearance at one time (0.5 light, then dark), goes back
    // in time (1, then 0.25) and repeats a frame unchanged (0.25 light twice), so reuse of an
    // earlier frame is tried along each of these ways.
    const std::pair<double, Mode> frames[] = {{0, Mode::light},    {0.5, Mode::light}, {0.5, Mode::dark},
                                              {0.25, Mode::dark},  {1, Mode::light},   {0.25, Mode::light},
                                              {0.25, Mode::light}, {0, Mode::dark}};
    for (const auto &[at, scheme] : frames) {
        SCOPED_TRACE(testing::Message() << at << (scheme == Mode::dark ? " dark" : " light"));
        const QImage drawn =
            draw([&](QPainter &painter) { playback->drawFrame(painter, area, at, scheme, 0, snapshot.drawCache()); });
        EXPECT_EQ(drawn, fresh(at, scheme));
        // The same through the function the views draw with.
        EXPECT_EQ(draw([&](QPainter &painter) {
                      // drawSymbolFrame gets the still symbol as well as the playback. With a
                      // playback present it must give the same pixels as the playback's own
                      // drawing.
                      drawSymbolFrame(painter, area, *first, &*playback, at, scheme, 0, snapshot.drawCache());
                  }),
                  drawn);
    }
    // The frames differ: the symbols move, and the label colour follows the appearance.
    EXPECT_NE(fresh(0, Mode::light), fresh(0.5, Mode::light));
    EXPECT_NE(fresh(0.5, Mode::light), fresh(0.5, Mode::dark));
}

// A frame drawn into a larger picture (as a browser's cells are) stays
// within the view's area, however far the symbol moves.
TEST_F(SymbolViewTest, AFrameDrawsNothingOutsideTheViewsArea)
{
    auto view = makeView();
    view->setSymbolAnimationRequest(SymbolAnimationRequest(SymbolAnimationRequest::Action::play(sliding.animator())));
    ASSERT_TRUE(view->animationStartTime());
    // Three view widths side by side; the view is drawn into the middle one, which leaves room on
    // both sides to catch stray pixels.
    QImage picture(3 * viewSide, viewSide, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // The extra half pixel puts the view's edges inside pixels: the area runs from 64.5 to
        // 128.5, so a clip at its right edge can touch column 128 but not column 129.
        painter.translate(viewSide + 0.5, 0);
        // The time passed is the clock's time, not the time since the start, so 0.9 is added to
        // the start: 20 * 0.9 = 18 pt.
        view->drawFrame(painter, *view->animationStartTime() + 0.9); // 18 pt to the right
    }
    int outside = 0, red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Column 128 counts as inside because the area covers its left half, so the right side
            // begins after 2 * 64. On the left, column 64 is the first that is partly covered.
            if (x < viewSide || x > 2 * viewSide)
                outside += pixel.alpha() > 0;
            else
                red += pixel.red() > 200 && pixel.green() < 60;
        }
    EXPECT_EQ(outside, 0);
    // Guards against an empty picture, which would pass the check above without drawing a thing.
    EXPECT_GT(red, 20) << "the symbol is drawn";
}

TEST_F(SymbolViewTest, WithoutRenderingInformationTheViewIsEmptyAndMakesNoAnimation)
{
    SymbolViewEnvironment environment = testEnvironment();
    environment.symbolRenderer = AnySymbolRenderer(
        [](const RenderableSymbol &, const SymbolRenderingMetrics &) { return std::optional<SymbolRenderingInfo>(); });
    auto view = makeView(environment);
    // The callback is attached after the view is made, so it records changes from here on and not
    // what happened during construction.
    std::vector<bool> reported;
    view->onRenderingInfoChange = [&](const std::optional<SymbolRenderingInfo> &info) {
        reported.push_back(info.has_value());
    };
    view->setSymbolAnimationRequest(SymbolAnimationRequest(SymbolAnimationRequest::Action::play(sliding.animator())));
    EXPECT_FALSE(view->renderingInfo().has_value());
    // The maker was never called: without a rendered symbol there is no context to build an
    // animation from, even though a play request has arrived.
    EXPECT_EQ(sliding.record->made, 0);
    EXPECT_FALSE(view->isInnerTimelineRunning());
    QImage image(viewSide, viewSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // 100.5 would be half way through the slide if the request had played.
        view->drawFrame(painter, 100.5);
    }
    EXPECT_EQ(image.pixel(32, 32), qRgba(0, 0, 0, 0));

    view->setSymbolRenderer(redOnWhite());
    // Comparing the whole list checks two things: the new renderer reported a value once, and the
    // request sent before it reported nothing.
    EXPECT_EQ(reported, std::vector<bool>{true});
}

// Three 10-point squares in a row, one layer each, inside the cap band.
Fixtures::TestSymbol threeLayerSquares()
{
    Platform::GkMutablePathPtr path;
    for (int i = 0; i < 3; ++i) {
        // The squares begin at x = 5, 25 and 45 and are 10 wide, which leaves gaps of 10 between
        // them. The y values are negative because the outline stands above the baseline at 0.
        const double x = 5 + 20.0 * i;
        path.moveTo(x, -40);
        path.lineTo(x + 10, -40);
        path.lineTo(x + 10, -30);
        path.lineTo(x, -30);
        path.close();
    }
    // The 60 is the advance width: the last square ends at 55, so the margins on both sides are 5.
    const std::vector<SymbolPath> paths{SymbolPath(SymbolRenderingMetrics(), path, 60, symbolCapHeightAt100)};
    return Fixtures::TestSymbol(SymbolOutlines(paths), Fixtures::annotationFromJSON(R"({"layerTree": [
        {"type": "layer", "components": [0], "monochrome": "draw"},
        {"type": "layer", "components": [1], "monochrome": "draw"},
        {"type": "layer", "components": [2], "monochrome": "draw"}],
        "variableColorOrder": "frontToBack"})"));
}

// Moves the second drawn layer down by a fifth of the point size over one
// second, at an even pace.
struct LayerShiftAnimator : SpecSymbolAnimator<LayerShiftAnimator> {
    // Describes the motion as data instead of computing it per frame. It ignores the context, so
    // the layer list below fits symbols of three layers.
    std::optional<SymbolAnimationSpec> makeAnimationSpec(const SymbolAnimationContext &) const
    {
        PropertyAnimationRecipe<GkSize> shift(GkSize{0, 0});
        // The offset is a fraction of the point size. At 100 points 0.2 comes to 20 pt after one
        // second, and the identity curve makes that 5 pt after a quarter.
        shift.segments.push_back(PropertyAnimationRecipe<GkSize>::Segment::animate(
            GkSize{0, 0.2}, SymbolAnimationCurvePoints::identity, 1));
        LayerAnimationRecipe moving{.offset = shift};
        // One slot per layer in drawing order; an empty slot leaves its layer where it is.
        return std::make_optional<SymbolAnimationSpec>(SymbolAnimationRecipe{
            .layerRecipes = SymbolAnimationRecipe::LayerRecipeLookup::zOrder({std::nullopt, moving, std::nullopt})});
    }
};

TEST_F(SymbolViewTest, ASpecAnimatorMovesOnlyItsLayer)
{
    snapshot = threeLayerSquares().snapshot();
    auto view = makeView();
    view->setSymbolAnimationRequest(
        SymbolAnimationRequest(SymbolAnimationRequest::Action::play(LayerShiftAnimator{}.erasedToAnySymbolAnimator())));
    EXPECT_TRUE(view->isInnerTimelineRunning());
    const QImage start = frame(*view);
    clock.set(100.25);
    const QImage quarter = frame(*view);

    // The middle square, where it starts and 5 points lower, in view pixels.
    ASSERT_TRUE(view->renderingInfo());
    // The renderer's own transform takes symbol coordinates to view pixels, so the test need not
    // repeat how the symbol is centred.
    const GkAffineTransform toView = view->renderingInfo()->transform;
    const GkPoint topLeft = GkPointApplyAffineTransform({25, -40}, toView);
    // The square spans y -40 to -30 at the start. The box reaches down to -25, which adds the 5
    // points moved by t = 0.25.
    const GkPoint bottomRight = GkPointApplyAffineTransform({35, -25}, toView);
    // Rounded outwards and widened by a pixel, as antialiased edges may touch the neighbouring
    // pixels.
    const QRect moving = QRectF(QPointF(topLeft.x, topLeft.y), QPointF(bottomRight.x, bottomRight.y))
                             .toAlignedRect()
                             .adjusted(-1, -1, 1, 1);
    int changed = 0;
    for (int y = 0; y < start.height(); ++y)
        for (int x = 0; x < start.width(); ++x)
            if (start.pixel(x, y) != quarter.pixel(x, y)) {
                ++changed;
                // A change outside the box would mean that one of the outer squares moved or that
                // the middle one went too far.
                EXPECT_TRUE(moving.contains(x, y)) << x << ", " << y;
            }
    // About 5 rows of 10 pixels are uncovered at the top and as many are newly covered below, some
    // 100 in all. The 5 rows where the two positions overlap stay as they were.
    EXPECT_GT(changed, 50);
    // The square's top rows are left, rows below it are covered.
    const int middle = moving.center().x();
    // Two pixels below the old top edge lies within the 5 rows the square has left, so the
    // symbol's colour must have given way to the background.
    EXPECT_NE(start.pixelColor(middle, static_cast<int>(topLeft.y) + 2), quarter.pixelColor(middle, static_cast<int>(topLeft.y) + 2));
}

// A custom symbol of one bar, x 10 to 50 and y -40 to -30, with ties across
// it at its ends and in the middle, drawn left to right.
Fixtures::TestSymbol tiedBar()
{
    Platform::GkMutablePathPtr path;
    path.moveTo(10, -40);
    path.lineTo(50, -40);
    path.lineTo(50, -30);
    path.lineTo(10, -30);
    path.close();
    const double advance = 60;
    // Ties are stored as fractions, not in symbol units: x of the advance, and y of the cap height
    // counted down from the cap line. For x = 30 that is 30 / 60 = 0.5; y = -40 becomes (cap
    // height - 40) / cap height.
    auto across = [&](double x) {
        return RailRoadTie({x / advance, (symbolCapHeightAt100 - 40) / symbolCapHeightAt100},
                           {x / advance, (symbolCapHeightAt100 - 30) / symbolCapHeightAt100});
    };
    RailRoadTieStore store;
    // The outer ties sit 2 units in from the ends of the bar, which are at 10 and 50, and the
    // third lies in its middle.
    store.regular.ties = {across(12), across(30), across(48)};
    // Small for drawing, medium for measuring the strokes.
    const std::vector<SymbolPath> paths{
        SymbolPath(SymbolRenderingMetrics(), path, advance, symbolCapHeightAt100),
        SymbolPath(SymbolRenderingMetrics(HaldenWeight::regular, 100, HaldenScale::medium), path, advance,
                   symbolCapHeightAt100)};
    return Fixtures::TestSymbol(
        SymbolOutlines(paths),
        Fixtures::annotationFromJSON(R"({"layerTree": [{"type": "layer", "components": [0], "monochrome": "draw",
            "drawRailRoadTies": )" + store.encode().dump() + R"(}], "variableColorOrder": "frontToBack"})"));
}

TEST_F(SymbolViewTest, TheDrawEffectDrawsTiedStrokesOnAndOff)
{
    snapshot = tiedBar().snapshot();
    // Red pixels of the bar's row between two x positions of the symbol.
    auto redBetween = [](const QImage &image, const GkAffineTransform &toView, double from, double to) {
        const GkPoint a = GkPointApplyAffineTransform({from, -35}, toView);
        const GkPoint b = GkPointApplyAffineTransform({to, -35}, toView);
        int red = 0;
        for (int x = static_cast<int>(std::ceil(a.x)); x < static_cast<int>(b.x); ++x) {
            const QColor pixel = image.pixelColor(x, static_cast<int>(a.y));
            red += pixel.red() > 200 && pixel.green() < 80;
        }
        return red;
    };
    for (const bool drawOff : {false, true}) {
        SCOPED_TRACE(drawOff ? "draw-off" : "draw-on");
        // The first pass leaves the clock at its animation's end, so the second has to start from
        // 100 again.
        clock.set(100);
        auto view = makeView();
        ASSERT_TRUE(view->renderingInfo());
        ASSERT_TRUE(view->renderingInfo()->drawMetricsPath);
        const GkAffineTransform toView = view->renderingInfo()->transform;
        // Measured from 11 to 49, one unit inside each end of the bar, and taken before the
        // request as the yardstick for a full stroke.
        const int wholeBar = redBetween(frame(*view), toView, 11, 49);
        ASSERT_GT(wholeBar, 20);

        DrawAnimator animator;
        animator.drawOff = drawOff;
        view->setSymbolAnimationRequest(
            SymbolAnimationRequest(SymbolAnimationRequest::Action::play(animator.erasedToAnySymbolAnimator())));
        // Built from the same rendering information and cache as the view has, to ask the animator
        // how long its animation runs. The times below then follow the effect's own length.
        const SymbolAnimationContext context(*view->renderingInfo(), std::nullopt, snapshot.drawCache(), false);
        // Hides the constant of the same name above; from here on it is the draw effect's length.
        const double duration = animator.makeAnimation(context).runtime.duration();
        ASSERT_GT(duration, 0);
        // At t = 0 the two forms are opposites: drawing off begins with the whole bar and drawing
        // on with nothing.
        EXPECT_EQ(redBetween(frame(*view), toView, 11, 49), drawOff ? wholeBar : 0);

        // Half way the stroke is partly there: drawn from its left end, or
        // erased from it.
        clock.set(100 + duration / 2);
        const QImage half = frame(*view);
        const int drawn = redBetween(half, toView, 11, 49);
        EXPECT_GT(drawn, 3);
        // Three pixels of slack at either end rule out a stroke that has barely begun or is nearly
        // complete.
        EXPECT_LT(drawn, wholeBar - 3);
        // The left end and the right end are checked apart, since the count alone can't tell in
        // which direction the stroke runs. Both forms work from the left, so at half time the left
        // part is drawn in one case and already erased in the other.
        EXPECT_EQ(redBetween(half, toView, 12, 20) > 0, !drawOff);
        EXPECT_EQ(redBetween(half, toView, 48, 49) > 0, drawOff);

        // At the end it is all there, or all gone.
        clock.set(100 + duration);
        EXPECT_EQ(redBetween(frame(*view), toView, 11, 49), drawOff ? 0 : wholeBar);
    }
}

// A row of `count` squares, one layer each.
Fixtures::TestSymbol squaresRow(int count)
{
    Platform::GkMutablePathPtr path;
    std::string layers;
    for (int i = 0; i < count; ++i) {
        // Squares are 7 wide with gaps of 2. Six of them begin at 3, 12, 21, 30, 39 and 48 and the
        // last ends at 55.
        const double x = 3 + 9.0 * i;
        path.moveTo(x, -45);
        path.lineTo(x + 7, -45);
        path.lineTo(x + 7, -25);
        path.lineTo(x, -25);
        path.close();
        // Layer i takes the i-th square, and a comma goes before each entry but the first to keep
        // the JSON valid.
        layers += (i ? ", " : "") + std::string(R"({"type": "layer", "components": [)") + std::to_string(i) +
                  R"(], "monochrome": "draw"})";
    }
    // The advance grows with the row: 9 * 6 + 3 = 57 still fits the 64-point view, whereas seven
    // squares would need 66.
    const std::vector<SymbolPath> paths{
        SymbolPath(SymbolRenderingMetrics(), path, 9.0 * count + 3, symbolCapHeightAt100)};
    const std::string annotation = R"({"layerTree": [)" + layers + R"(], "variableColorOrder": "frontToBack"})";
    return Fixtures::TestSymbol(SymbolOutlines(paths), Fixtures::annotationFromJSON(annotation));
}

// The test renderer, with the layers in the given motion groups (in turn),
// the first layer able to rotate, every other one to pulse, and variable
// thresholds rising from back to front.
AnySymbolRenderer withEffectLayers(std::vector<std::int64_t> groups)
{
    // Wraps the base renderer and edits the layers it returns, so the symbols need no annotations
    // for these effects. The groups are captured by copy, as the renderer is used after this
    // function returns.
    return AnySymbolRenderer([base = redOnWhite(), groups](const RenderableSymbol &symbol,
                                                           const SymbolRenderingMetrics &metrics) {
        std::optional<SymbolRenderingInfo> info = base.render(symbol, metrics);
        if (info)
            info->modifyConstructedLayerSet([&](SymbolRenderingInfo::LayerSet &set) {
                const std::size_t count = set.layers.size();
                for (std::size_t i = 0; i < count; ++i) {
                    auto &operation = set.layers[i].info;
                    // The groups repeat when there are more layers than groups. The list must not
                    // be empty, because its size is the divisor.
                    operation.motionGroup = groups[i % groups.size()];
                    operation.canRotate = i == 0;
                    // Layers 1, 3, 5 and so on. A symbol with a single layer therefore has none
                    // marked to pulse, and the pulse effect is still expected to change its
                    // frames.
                    operation.canPulse = i % 2 == 1;
                    // With three layers the thresholds are 1/3, 2/3 and 1; the last layer always
                    // gets 1.
                    operation.variableThreshold = Percentage(static_cast<float>(i + 1) / static_cast<float>(count));
                }
            });
        return info;
    });
}

// Every effect in its forms, replacing with `incoming`.
std::vector<std::pair<std::string, AnySymbolAnimator>> everyEffect(const RenderableSymbolSnapshot &incoming)
{
    using Mode = SymbolAnimationLayerMode;
    using Direction = SymbolAnimationDirection;
    // Ends up with 35 entries: 16 for each of the two layer modes and 3 variable colour effects.
    // Names aren't unique, as the continuous and the single form of an effect share one.
    std::vector<std::pair<std::string, AnySymbolAnimator>> effects;
    auto add = [&](std::string name, const auto &animator) {
        effects.emplace_back(std::move(name), animator.erasedToAnySymbolAnimator());
    };
    for (const Mode mode : {Mode::byLayer, Mode::wholeSymbol}) {
        const std::string suffix = mode == Mode::byLayer ? " by layer" : " whole";
        // Takes the animator by value, so setting the layer mode leaves the caller's object as it
        // was and it can be changed and added again, as the wiggle is below.
        auto inMode = [&](const std::string &name, auto animator) {
            animator.layerMode = mode;
            add(name + suffix, animator);
        };
        for (bool continuous : {false, true}) {
            BounceAnimator bounce(Direction::down);
            bounce.isContinuous = continuous;
            inMode("bounce", bounce);
            WiggleAnimator wiggle;
            wiggle.isContinuous = continuous;
            inMode("wiggle", wiggle);
            // Same object as before with a direction added, so it keeps the continuous setting
            // from above.
            wiggle.wiggleDirection = WiggleDirection::clockwise;
            inMode("turning wiggle", wiggle);
            RotateAnimator rotate;
            rotate.willLoop = continuous;
            inMode("rotate", rotate);
        }
        inMode("appear", AppearAnimator());
        inMode("disappear", DisappearAnimator());
        inMode("pulse", PulseAnimator());
        inMode("scale", ScaleAnimator());
        BreatheAnimator breathe;
        breathe.pulses = true;
        inMode("breathe", breathe);
        for (const auto direction : {ReplaceAnimator::Direction::downUp, ReplaceAnimator::Direction::upUp,
                                     ReplaceAnimator::Direction::offUp}) {
            ReplaceAnimator replace(incoming);
            replace.direction = direction;
            // The test recognises these entries by their "replace" prefix, so the name has to
            // begin with it. The number tells the directions apart in a failure message.
            inMode("replace " + std::to_string(static_cast<int>(direction)), replace);
        }
    }
    using VC = VariableColorAnimator;
    add("cumulative colour", VC(VC::FillRule::cumulative, true, VC::InactiveEffect::hide, false));
    add("iterative colour", VC(VC::FillRule::iterative, false, VC::InactiveEffect::dim, false));
    add("bouncing iterative colour", VC(VC::FillRule::iterative, true, VC::InactiveEffect::hide, false));
    return effects;
}

TEST_F(SymbolViewTest, EveryEffectPlaysOnSymbolsOfAnyMotionGroups)
{
    // The incoming symbol of the replace effects: one tall bar, drawn alone
    // once the swap is over.
    const Fixtures::TestSymbol incoming = squaresRow(1);
    // One group, consecutive groups and groups with gaps. The row gets as many squares as there
    // are groups, so each layer of it is in a group of its own.
    const std::vector<std::vector<std::int64_t>> groupings{{0}, {0, 1, 2}, {0, 1, 2, 3, 4, 5}, {0, 3, 7}};
    for (const auto &groups : groupings) {
        SCOPED_TRACE(testing::Message() << groups.size() << " groups up to " << groups.back());
        SymbolViewEnvironment environment = testEnvironment();
        environment.symbolRenderer = withEffectLayers(groups);
        // makeView() reads the fixture's snapshot, which is why it is swapped twice here: to the
        // row for the resting frame, to the incoming symbol for its frame, and back to the row for
        // the effects.
        snapshot = squaresRow(static_cast<int>(groups.size())).snapshot();
        auto still = makeView(environment);
        const QImage rest = frame(*still);
        snapshot = incoming.snapshot();
        // The temporary view lives until the end of this statement, long enough for its frame to
        // be grabbed.
        const QImage incomingAlone = frame(*makeView(environment));
        snapshot = squaresRow(static_cast<int>(groups.size())).snapshot();

        for (const auto &[name, animator] : everyEffect(incoming.snapshot())) {
            SCOPED_TRACE(name);
            // The effect before this one left the clock at 102.5 or 100.6. Without the reset the
            // new request would start there and the elapsed times below would be wrong.
            clock.set(100);
            auto view = makeView(environment);
            view->setSymbolAnimationRequest(SymbolAnimationRequest(SymbolAnimationRequest::Action::play(animator)));
            EXPECT_TRUE(view->isInnerTimelineRunning());
            int moving = 0;
            // One frame that differs is enough, because an effect may pass through its resting
            // look at some of these times.
            for (double t : {0.0, 0.1, 0.2, 0.35, 0.5, 0.8, 1.2, 1.7, 2.5}) {
                clock.set(100 + t);
                if (frame(*view) != rest)
                    ++moving;
            }
            EXPECT_GT(moving, 0);
            if (name.starts_with("replace")) {
                // Goes back from 2.5 s to 0.6 s, so the frame has to follow from the clock and not
                // from the frames drawn before it.
                clock.set(100.6);
                EXPECT_EQ(frame(*view), incomingAlone) << "the incoming symbol has taken over";
            }
        }
    }
}

TEST_F(SymbolViewTest, TheExplodedViewMovesBetweenItsRatiosWhenAskedTo)
{
    auto view = makeView();
    EXPECT_EQ(view->explodeRatio(view->now()), 0);
    // The length of the transition is left out, so the ratio is 1 at the very moment of the
    // change.
    view->setExplodeSymbols(true);
    EXPECT_EQ(view->explodeRatio(100), 1) << "without a transition it jumps";
    EXPECT_FALSE(view->isExplodeTransitionRunning());
    const QImage exploded = frame(*view);

    view->setExplodeSymbols(false, 0.5);
    EXPECT_TRUE(view->isExplodeTransitionRunning());
    EXPECT_DOUBLE_EQ(view->explodeRatio(100), 1);
    // Half of the 0.5 s has passed, so the ratio is half way from 1 to 0.
    EXPECT_DOUBLE_EQ(view->explodeRatio(100.25), 0.5);
    EXPECT_DOUBLE_EQ(view->explodeRatio(100.5), 0);
    EXPECT_EQ(frame(*view), exploded) << "the transition starts where the view was";

    // Turned back half way, it starts from where it is.
    clock.set(100.25);
    view->setExplodeSymbols(true, 0.5);
    // The new transition takes the 0.5 reached so far as its start, not 0, so the picture doesn't
    // jump on a reversal.
    EXPECT_DOUBLE_EQ(view->explodeRatio(100.25), 0.5);
    // The transition ends at 100.25 + 0.5 = 100.75, and later times stay at 1 without going beyond
    // it.
    EXPECT_DOUBLE_EQ(view->explodeRatio(101), 1);
    clock.set(101);
    EXPECT_EQ(frame(*view), exploded);
}

TEST(SymbolViewEnvironmentTest, ModifiersReplaceOneMetricsFieldAndKeepTheOthers)
{
    // The weight and the scale differ from the defaults checked below, so a modifier that fell
    // back to a default there would be caught.
    const SymbolViewEnvironment base =
        SymbolViewEnvironment().withSymbolRenderingMetrics({HaldenWeight::bold, 30, HaldenScale::large});
    struct Case {
        SymbolViewEnvironment changed;
        SymbolRenderingMetrics expected;
    };
    const Case cases[] = {
        {base.withSymbolRenderingPointSize(45), {HaldenWeight::bold, 45, HaldenScale::large}},
        {base.withSymbolRenderingWeight(HaldenWeight::thin), {HaldenWeight::thin, 30, HaldenScale::large}},
        {base.withSymbolRenderingScale(HaldenScale::small), {HaldenWeight::bold, 30, HaldenScale::small}},
    };
    for (const auto &c : cases) {
        // The three fields are compared one at a time, so a failure names the field that was lost.
        EXPECT_EQ(c.changed.symbolRenderingMetrics.weight, c.expected.weight);
        EXPECT_EQ(c.changed.symbolRenderingMetrics.pointSize, c.expected.pointSize);
        EXPECT_EQ(c.changed.symbolRenderingMetrics.scale, c.expected.scale);
    }

    const auto &defaults = SymbolViewEnvironment::defaultSymbolRenderingMetrics();
    EXPECT_EQ(defaults.weight, HaldenWeight::regular);
    EXPECT_EQ(defaults.scale, HaldenScale::medium);
    EXPECT_GT(defaults.pointSize, 0);
    const auto request = SymbolAnimationRequest::defaultValue();
    EXPECT_TRUE(request.id.empty());
    EXPECT_TRUE(request.action.isStop());
    // Two requests built the same way still differ in their identifiers. The restart tests above
    // depend on this, since sending an equal action again has to count as a new request.
    EXPECT_NE(SymbolAnimationRequest(SymbolAnimationRequest::Action::stop()).id,
              SymbolAnimationRequest(SymbolAnimationRequest::Action::stop()).id);
}

TEST(SymbolViewEnvironmentTest, RenderingInfoPreferenceKeepsTheLastPresentValue)
{
    const auto info = Fixtures::annotatedSquares().snapshot();
    const auto rendered = redOnWhite().render(info, SymbolRenderingMetrics());
    ASSERT_TRUE(rendered.has_value());
    SymbolRenderingInfoPreferenceKey::Value value = SymbolRenderingInfoPreferenceKey::defaultValue();
    // Nothing combined with nothing stays absent, so the default value must be empty to begin
    // with.
    SymbolRenderingInfoPreferenceKey::reduce(value, std::nullopt);
    EXPECT_FALSE(value.has_value());
    SymbolRenderingInfoPreferenceKey::reduce(value, rendered);
    ASSERT_TRUE(value.has_value());
    SymbolRenderingInfoPreferenceKey::reduce(value, std::nullopt);
    EXPECT_TRUE(value.has_value()) << "an absent value leaves the accumulated one";
}

// --- The rendering-mode strip.

using Mode = RenderingModel::Mode;
using Mark = AllRenderingModePreviewSelectionView::Mark;

// A ring marks the cell that automatic mode falls on, and a filled dot a mode chosen explicitly.
// Palette and a missing default both come out as the monochrome cell under automatic; with an
// explicit mode the symbol's default has no say.
TEST(RenderingModePreviewTest, SelectionDotFollowsTheModelAndTheSymbolsDefault)
{
    struct Case {
        Mode modelMode;
        std::optional<RenderingMode> defaultMode;
        Mode markedCell;
        Mark mark;
    };
    const Case cases[] = {
        {Mode::automatic, RenderingMode::palette, Mode::monochrome, Mark::ring},
        {Mode::automatic, std::nullopt, Mode::monochrome, Mark::ring},
        {Mode::automatic, RenderingMode::hierarchical, Mode::hierarchical, Mark::ring},
        {Mode::automatic, RenderingMode::multicolor, Mode::multicolor, Mark::ring},
        {Mode::palette, RenderingMode::multicolor, Mode::palette, Mark::filled},
        {Mode::monochrome, std::nullopt, Mode::monochrome, Mark::filled},
    };
    for (const auto &c : cases) {
        RenderingModel model;
        model.mode = c.modelMode;
        for (Mode cell : AllRenderingModePreview::cellModes) {
            SCOPED_TRACE(::testing::Message() << "model " << int(c.modelMode) << " cell " << int(cell));
            const AllRenderingModePreviewSelectionView view{model, cell, c.defaultMode};
            // Cells other than the expected one must carry no mark, so this also checks that a
            // model never marks two cells.
            EXPECT_EQ(view.mark(), cell == c.markedCell ? c.mark : Mark::none);
        }
    }
}

struct RenderingModePreviewFixture : ::testing::Test {
    // Its palette default puts the ring on the monochrome cell, number 0, while the model is
    // automatic. The tap test starts from that state.
    Fixtures::TestSymbol symbol = Fixtures::annotatedSquares(RenderingMode::palette);

    // Makes a shown strip. It takes a snapshot of the symbol, and the model is passed by value and
    // moved in, so the strip's changes don't reach the caller's model.
    std::unique_ptr<AllRenderingModePreview> makeStrip(RenderingModel model = RenderingModel())
    {
        auto strip = std::make_unique<AllRenderingModePreview>(symbol.snapshot(), std::move(model));
        strip->resize(300, AllRenderingModePreview::stripHeight);
        strip->show();
        return strip;
    }
};

using RenderingModePreviewStripTest = RenderingModePreviewFixture;

TEST_F(RenderingModePreviewStripTest, TapOnACellSetsTheModelsModeAndFillsItsDot)
{
    auto strip = makeStrip();
    std::vector<Mode> changes;
    // Collects the reported modes in order, so the check below also catches a second report for a
    // single tap.
    strip->onRenderingModelChange = [&](const RenderingModel &model) { changes.push_back(model.mode); };
    ASSERT_EQ(strip->selectionView(0).mark(), Mark::ring);

    // The tap lands on the symbol view inside the hierarchical cell.
    SymbolView &target = strip->symbolView(1);
    const QPointF inside(target.width() / 2.0, target.height() / 2.0);
    const QPointF global = target.mapToGlobal(inside);
    // The last but one argument is the set of buttons held after the event: left for the press,
    // none for the release. Qt expects a mouse event's state in this form.
    QMouseEvent press(QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the checks below need no event loop. Press and
    // release go in pairs to make up one tap.
    QApplication::sendEvent(&target, &press);
    QApplication::sendEvent(&target, &release);

    EXPECT_EQ(strip->renderingModel().mode, Mode::hierarchical);
    EXPECT_EQ(changes, std::vector<Mode>{Mode::hierarchical});
    EXPECT_EQ(strip->selectionView(1).mark(), Mark::filled);
    EXPECT_EQ(strip->selectionView(0).mark(), Mark::none);
    // The tap changes the mode and leaves the colours at their defaults.
    EXPECT_EQ(strip->renderingModel().primaryColor, RenderingModel().primaryColor);
}

TEST_F(RenderingModePreviewStripTest, CellsDrawAtFortyFivePointsSmallInTheSurroundingWeight)
{
    auto strip = makeStrip();
    // The fixture has a regular outline only: heavy cells draw nothing, but
    // carry the weight.
    strip->setEnvironment(
        SymbolViewEnvironment().withSymbolRenderingMetrics({HaldenWeight::heavy, 12, HaldenScale::large}));
    // Of the surrounding metrics only the weight gets through to the cells; the 12 points and the
    // large scale given above are replaced, as the next loop checks.
    for (std::size_t i = 0; i < AllRenderingModePreview::cellModes.size(); ++i)
        EXPECT_EQ(strip->symbolView(i).environment().symbolRenderingMetrics.weight, HaldenWeight::heavy);
    strip->setEnvironment(
        SymbolViewEnvironment().withSymbolRenderingMetrics({HaldenWeight::regular, 12, HaldenScale::large}));
    for (std::size_t i = 0; i < AllRenderingModePreview::cellModes.size(); ++i) {
        SCOPED_TRACE(i);
        const SymbolView &view = strip->symbolView(i);
        const auto &metrics = view.environment().symbolRenderingMetrics;
        EXPECT_EQ(metrics.pointSize, AllRenderingModePreview::cellPointSize);
        EXPECT_EQ(metrics.scale, HaldenScale::small);
        EXPECT_EQ(metrics.weight, HaldenWeight::regular);
        // Needed before the dereference below. The weight was set back to regular for this, since
        // a heavy cell has nothing rendered.
        ASSERT_TRUE(view.renderingInfo().has_value());
        // Centred in the cell's symbol area.
        const auto &info = *view.renderingInfo();
        // The centre is taken from the metrics box, not from the drawn shape, so a symbol whose
        // ink is off centre within its box would still count as centred.
        const GkRect box = info.symbolPath.metricsRect();
        const GkPoint centre = GkPointApplyAffineTransform(
            {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2}, info.transform);
        EXPECT_NEAR(centre.x, view.width() / 2.0, 1e-6);
        EXPECT_NEAR(centre.y, view.height() / 2.0, 1e-6);
    }
    // Each cell renders in its own mode: the palette and monochrome cells
    // differ from the multicolor one.
    EXPECT_NE(strip->symbolView(3).grab().toImage(), strip->symbolView(0).grab().toImage());
}

} // namespace
