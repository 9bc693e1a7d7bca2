// The window's frame clock (no timer while nothing plays, views subscribe only
// while on screen and playing), frames of a playing bounce at set times, and
// the previews per weight.
#include "TessaryShared/animation/AnimatingModel.h"
#include "TessaryShared/views/AnimationClock.h"
#include "TessaryShared/views/SymbolPreviews.h"
#include "TessaryShared/views/SymbolView.h"

#include "TessaryShared/tests/rendering/SymbolRenderingFixtures.h"
#include "TessaryShared/tests/views/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <algorithm>

#include <memory>
#include <vector>

using namespace TessaryShared;

namespace {

// Creating a SymbolView or a SymbolPreviews needs a running widget application, so it is set up
// while this file's globals are initialised, ahead of the tests.
[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

// Time that moves only when a test sets it, so frames are repeatable. The value sits behind a
// shared pointer: the clock's source and the test look at the same number.
struct ManualTime {
    std::shared_ptr<double> seconds = std::make_shared<double>(1000);
    AnimationClock::TimeSource source() const
    {
        // Captures the pointer by value, so the source stays valid even if the ManualTime it came
        // from is gone.
        return [seconds = seconds] { return *seconds; };
    }
    // Can be const because it changes the shared number and not the pointer.
    void set(double value) const { *seconds = value; }
};

// --- The clock ---------------------------------------------------------------------

TEST(AnimationClock, RunsOnlyWhileSomethingSubscribes)
{
    ManualTime time;
    AnimationClock clock(time.source());
    EXPECT_FALSE(clock.isRunning()) << "no timer while nothing plays";

    std::vector<std::pair<int, double>> frames;
    auto first = clock.subscribe([&](double at) { frames.emplace_back(1, at); });
    EXPECT_TRUE(clock.isRunning());
    // Declared before it is assigned, because the callback refers to it in order to cancel itself.
    // That works as long as subscribing does not deliver a frame at once, which the expected list
    // confirms: its first entry comes from the first tick.
    Platform::Cancellable second;
    second = clock.subscribe([&](double at) {
        frames.emplace_back(2, at);
        // The subscription ends while the clock is still handing out the frame, so the clock has
        // to cope with its subscribers changing during a tick.
        second.cancel(); // a subscriber may end itself within its frame
    });
    time.set(1000.5);
    clock.tick();
    clock.tick();
    // The first tick reaches 1 and then 2, in the order they subscribed. By the second tick 2 has
    // cancelled itself, so only 1 is called. The time has not moved between the ticks, and 1 still
    // gets its frame.
    const std::vector<std::pair<int, double>> expected{{1, 1000.5}, {2, 1000.5}, {1, 1000.5}};
    EXPECT_EQ(frames, expected);
    EXPECT_TRUE(clock.isRunning());
    // The last subscriber leaves, and that alone has to stop the timer; nothing tells the clock to
    // stop.
    first.cancel();
    EXPECT_FALSE(clock.isRunning());
    EXPECT_EQ(clock.subscriberCount(), 0u);

    // A subscription that outlives its clock ends quietly.
    auto orphan = std::make_unique<AnimationClock>(time.source());
    auto late = orphan->subscribe([](double) {});
    orphan.reset();
    // The clock is already destroyed here, so cancelling must not reach back into it.
    late.cancel();
}

// Pure red on white lets drawnWidth tell the symbol from its background by colour. The symbol is
// centred in a square of the given side, so the side has to match the size of the view that draws
// it.
AnySymbolRenderer redOnWhite(double side)
{
    return AnySymbolRenderer::layeredMonochrome(ColorDescriptor(GkColor::sRGB(1, 0, 0)), std::nullopt, std::nullopt,
                                                false)
        .centered(GkRect{{0, 0}, {side, side}})
        .backgroundColor(ColorDescriptor(GkColor::white()))
        .eraseToAnySymbolRenderer();
}

// A preview as the inspector's symbol views show it: the model's request,
// drawn on the window's clock.
struct PreviewFixture : ::testing::Test {
    static constexpr int side = 128;
    // The order of these members matters. The clock's initialiser asks time for its source, so
    // time comes first; the view keeps a pointer to the clock, so it comes last and is destroyed
    // first.
    ManualTime time;
    AnimationClock clock{time.source()};
    RenderableSymbolSnapshot snapshot = Fixtures::annotatedSquares().snapshot();
    std::unique_ptr<SymbolView> view;

    void SetUp() override
    {
        SymbolViewEnvironment environment;
        environment.symbolRenderer = redOnWhite(side);
        environment.symbolRenderingMetrics = SymbolRenderingMetrics(HaldenWeight::regular, 100, HaldenScale::small);
        // Fixed, so the pixels do not depend on the appearance the machine running the tests is
        // set to.
        environment.colorScheme = SystemAppearance::Mode::light;
        view = std::make_unique<SymbolView>(snapshot, environment);
        // Given before the view is shown or has anything to play, so its subscription goes to the
        // manual clock.
        view->setFrameClock(&clock);
        view->resize(side, side);
        view->show();
    }
    // Grabbing paints the view on the spot at the time just set. No tick is needed, and the
    // subscribers are not called.
    QImage frameAt(double seconds)
    {
        time.set(seconds);
        return view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
};

// How wide the drawn symbol is, in pixels: the red pixels' extent.
int drawnWidth(const QImage &image)
{
    // Starts with the edges crossed over, so the first red pixel sets both, and an image without
    // one is recognised by right still being -1.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Pure red (255, 0, 0) counts and white does not. An edge pixel blended half and half
            // has a green of about 127 and is left out, so the width can come out a pixel short at
            // soft edges; the tests allow for one.
            if (pixel.red() > 200 && pixel.green() < 120) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    // Both ends count: red from column 10 to column 29 is 20 pixels wide. Nothing red gives 0.
    return right < 0 ? 0 : right - left + 1;
}

// Three squares per master, thin at ultralight and thick at black.
RenderableSymbolSnapshot weightedSquares()
{
    std::vector<SymbolPath> paths;
    // The masters differ in nothing but the side of their squares. Each has the same three
    // contours with their points in the same order.
    const std::pair<HaldenWeight, double> masters[] = {
        {HaldenWeight::ultralight, 4}, {HaldenWeight::regular, 8}, {HaldenWeight::black, 16}};
    for (const auto &[weight, side] : masters) {
        Platform::GkMutablePathPtr path;
        for (int i = 0; i < 3; ++i) {
            // The squares start at 2, 22 and 42. Even the black ones, 16 wide, keep a gap of 4, so
            // the three contours stay apart at each master.
            const double x = 2 + 20.0 * i;
            path.moveTo(x, 0);
            path.lineTo(x + side, 0);
            path.lineTo(x + side, -side);
            path.lineTo(x, -side);
            path.close();
        }
        paths.emplace_back(SymbolRenderingMetrics(weight, 100, HaldenScale::small), path, 60, symbolCapHeightAt100);
    }
    // The single layer names components 0, 1 and 2, the three squares above, so they are drawn
    // together.
    return Fixtures::TestSymbol(SymbolOutlines(paths), Fixtures::annotationFromJSON(R"({"layerTree": [
        {"type": "layer", "components": [0, 1, 2], "monochrome": "draw", "hierarchical": 0}],
        "variableColorOrder": "frontToBack"})")).snapshot();
}

TEST_F(PreviewFixture, BounceFramesAtSetTimes)
{
    AnimatingModel model;
    // The whole symbol moves as one, so a single width describes it. No preset is chosen, so the
    // frames are those of the one the model starts with, and changing the setting already makes
    // the model's request a playing one.
    model.modifyCurrentSettings([](AnimatingModel::Settings &settings) {
        settings.layerMode = SymbolAnimationLayerMode::wholeSymbol;
    });
    const double start = 1000;
    time.set(start);
    // Taken before the view has a request: the reference for all later widths.
    const QImage rest = frameAt(start);
    view->setSymbolAnimationRequest(model.request());
    EXPECT_TRUE(view->holdsFrameSubscription());
    EXPECT_TRUE(clock.isRunning());

    const int atRest = drawnWidth(rest);
    // Guards the comparisons below. With nothing drawn every width would be 0, and the frames at
    // rest would agree for the wrong reason.
    ASSERT_GT(atRest, 20);
    const int at0 = drawnWidth(frameAt(start));
    const int at25 = drawnWidth(frameAt(start + 0.25));
    const int at50 = drawnWidth(frameAt(start + 0.5));
    EXPECT_NEAR(at0, atRest, 1) << "the bounce starts from the symbol at rest";
    // Measured as a distance, so the test does not depend on whether the symbol grows or shrinks
    // first.
    EXPECT_GT(std::abs(at25 - atRest), 3) << "a quarter second in, the symbol has moved";
    EXPECT_LT(std::abs(at50 - atRest), std::abs(at25 - atRest)) << "half a second in, it settles back";

    // Past its end the view draws its last frame and lets the clock go.
    time.set(start + 5);
    // Setting the time calls nobody; the tick is what shows the view a time past the end and lets
    // it give up its subscription.
    clock.tick();
    EXPECT_FALSE(view->holdsFrameSubscription());
    EXPECT_FALSE(clock.isRunning()) << "nothing plays, no timer runs";
    EXPECT_NEAR(drawnWidth(frameAt(start + 5)), atRest, 1);
}

TEST_F(PreviewFixture, OnlyVisibleViewsTakeFrames)
{
    AnimatingModel model;
    // A looping preset does not run out, so when the subscription goes below, hiding or stopping
    // is the cause and not the end of the animation.
    model.setPreset(AnimatingModel::Preset::pulse);
    time.set(1000);
    model.commit(); // pulse repeats continuously
    view->setSymbolAnimationRequest(model.request());
    ASSERT_TRUE(view->holdsFrameSubscription());
    view->hide();
    EXPECT_FALSE(view->holdsFrameSubscription());
    EXPECT_FALSE(clock.isRunning());
    // Showing the view again is enough to resume: it still holds the request, and no new one is
    // set.
    view->show();
    EXPECT_TRUE(view->holdsFrameSubscription());
    // This changes the model alone. The view keeps playing until it is handed the new request on
    // the next line.
    model.stop();
    view->setSymbolAnimationRequest(model.request());
    EXPECT_FALSE(view->holdsFrameSubscription());
    EXPECT_FALSE(clock.isRunning());
}

// --- Previews per weight -------------------------------------------------------------

struct PreviewsTest : ::testing::Test {
    RenderableSymbolSnapshot snapshot = weightedSquares();
    State<HaldenWeight> weight{HaldenWeight::regular};
    // Counts writes through the binding, whether or not the weight changes.
    int writes = 0;
    std::unique_ptr<SymbolPreviews> previews;

    void make(RenderingModel model = RenderingModel())
    {
        // Built by hand so that writes from the previews pass through the counter, while
        // weight.set() called by a test does not. The state's change signal is handed over too;
        // the previews need it to follow changes made from outside.
        Binding<HaldenWeight> counted([this] { return weight.get(); },
                                      [this](HaldenWeight value) {
                                          ++writes;
                                          weight.set(value);
                                      },
                                      &weight.changes());
        previews = std::make_unique<SymbolPreviews>(Binding<RenderableSymbolSnapshot>::constant(snapshot),
                                                    std::move(model), counted);
        previews->show();
        WidgetTesting::runMainLoopTurn();
    }
    // The parameter hides the fixture's state of the same name. Nothing is written here; the
    // selection has to come from the preview's own handling of the click.
    void click(HaldenWeight weight)
    {
        QTest::mouseClick(previews->preview(weight), Qt::LeftButton);
        WidgetTesting::runMainLoopTurn();
    }
};

TEST_F(PreviewsTest, ClicksSelectAndTheDotFollows)
{
    make();
    // Medium is a valid weight, but it is none of the three checked here, so no dot is shown: the
    // match is exact and not to the nearest preview.
    const struct {
        HaldenWeight bound;
        bool ultralight, regular, black;
    } dots[] = {
        {HaldenWeight::regular, false, true, false},
        {HaldenWeight::black, false, false, true},
        {HaldenWeight::medium, false, false, false},
        {HaldenWeight::ultralight, true, false, false},
    };
    for (const auto &d : dots) {
        weight.set(d.bound); // from outside, no click
        WidgetTesting::runMainLoopTurn();
        EXPECT_EQ(previews->showsSelection(HaldenWeight::ultralight), d.ultralight);
        EXPECT_EQ(previews->showsSelection(HaldenWeight::regular), d.regular);
        EXPECT_EQ(previews->showsSelection(HaldenWeight::black), d.black);
    }

    click(HaldenWeight::black);
    EXPECT_EQ(weight.get(), HaldenWeight::black);
    EXPECT_TRUE(previews->showsSelection(HaldenWeight::black));
    // The second click leaves the weight at black, so its value cannot show that anything
    // happened; the number of writes can.
    const int before = writes;
    click(HaldenWeight::black);
    EXPECT_EQ(writes, before + 1) << "a click on the selected preview writes again";
}

TEST_F(PreviewsTest, EachPreviewDrawsItsWeightCentredAndStill)
{
    make();
    // The same 32 is expected below as the point size in each preview's own metrics.
    EXPECT_DOUBLE_EQ(SymbolPreviews::pointSize(60, 40), 32);
    for (HaldenWeight::Case w : SymbolPreviews::weights) {
        const SymbolView *view = previews->symbolView(w);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->environment().symbolRenderingMetrics.weight, HaldenWeight(w));
        EXPECT_DOUBLE_EQ(view->environment().symbolRenderingMetrics.pointSize, 32);
        EXPECT_EQ(view->environment().symbolRenderingMetrics.scale, HaldenScale::small);
        EXPECT_TRUE(view->environment().symbolAnimationRequest.action.isStop()) << "never the window's animation";
        EXPECT_FALSE(view->isOuterTimelineRunning());
        EXPECT_EQ(view->size(), QSize(SymbolPreviews::boxWidth, SymbolPreviews::boxHeight));
    }
    // The heavier weight covers more of its box.
    auto ink = [&](HaldenWeight w) {
        // Counts pixels that are both mostly opaque and dark. The alpha test is needed because a
        // fully transparent pixel usually reads as black and would be counted as ink.
        const QImage image = previews->symbolView(w)->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 128;
        return count;
    };
    EXPECT_LT(ink(HaldenWeight::ultralight), ink(HaldenWeight::black));
}

TEST_F(PreviewsTest, EachPreviewRendersOncePerChangeOfTheRenderingModel)
{
    make();
    int renders = 0;
    // Attached after make() has shown the previews, so their first rendering is not counted.
    for (HaldenWeight::Case w : SymbolPreviews::weights)
        previews->symbolView(w)->onRenderingInfoChange = [&](const auto &) { ++renders; };
    // The steps build on each other: each is compared with the model the step before it left. A
    // changed mode costs one rendering per weight, and an equal model costs none even though it is
    // a new object.
    const struct {
        const char *name;
        RenderingModel::Mode mode;
        int renders;
    } steps[] = {
        {"the model they show", RenderingModel::Mode::automatic, 0},
        {"another mode", RenderingModel::Mode::monochrome, int(SymbolPreviews::weights.size())},
        {"that mode again", RenderingModel::Mode::monochrome, 0},
    };
    for (const auto &step : steps) {
        renders = 0;
        RenderingModel model;
        model.mode = step.mode;
        previews->setRenderingModel(model);
        // Read straight after the call, without a turn of the main loop, so the rendering has to
        // be reported before setRenderingModel returns.
        EXPECT_EQ(renders, step.renders) << step.name;
    }
    // The new rendering model must not overwrite what makes each preview different, its weight.
    EXPECT_EQ(previews->symbolView(HaldenWeight::black)->environment().symbolRenderingMetrics.weight,
              HaldenWeight::black);
}

TEST_F(PreviewsTest, UnknownBackgroundFallsBackToTheTextBackground)
{
    RenderingModel model;
    // The unknown name is given in both places, so neither of them can supply a colour.
    model.backgroundColor = UserColor(ColorName("no-such-colour"), 1, std::nullopt, ColorName("no-such-colour"));
    make(model);
    EXPECT_EQ(previews->backgroundColor(), previews->palette().color(QPalette::Base));
    const QImage strip = previews->grab().toImage();
    // Looks at a painted pixel just inside the padding, so it checks what is drawn as well as the
    // colour the previews report.
    EXPECT_EQ(QColor(strip.pixel(strip.width() / 2, SymbolPreviews::padding + 2)),
              previews->palette().color(QPalette::Base));
}

} // namespace
