// The inspector's animation tab in its window: the animation inspector edits
// the window's animation model, and the header's previews play what it asks
// on the window's frame clock, stepped here by hand.
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/tests/support/AreaHarness.h"
#include "Tessary/tests/support/FrameProbes.h"
#include "TessaryShared/inspector/AnimatingInspector.h"
#include "TessaryShared/views/RenderingModePreview.h"
#include "TessaryShared/views/SymbolView.h"
#include "TessaryShared/tests/views/WidgetDriving.h"

#include <QAbstractButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <memory>

namespace {

using namespace Tessary;
using AppTestSupport::edgeDistance;
using AppTestSupport::inkedBox;
using AppTestSupport::pumpEvents;
using TessaryShared::AnimatingModel;

// The tests share one time, `seconds`, which stays at 1000 until a test writes another value.
// Animation offsets are therefore exact: a frame drawn at 1000.25 is a quarter second after a
// press made at 1000.
class AnimationTabTest : public AppTestSupport::AreaTest<InspectorArea> {
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        // The lambda holds its own copy of the shared pointer, so it sees later writes and the
        // number lives as long as the clock may ask for it.
        harness->context->animationClock().setTimeSource([seconds = seconds] { return *seconds; });
        harness->frame.window().resize(320, 700);
        area->column().resize(320, 700);
        harness->frame.window().show();
        harness->navigation().setSelectedSymbols({harness->named("trash")});
        pumpEvents();
        QTest::mouseClick(&sidebar().tabButton(RightSidebarTabMode::animation), Qt::LeftButton);
        pumpEvents();
    }
    RightSidebarView &sidebar() { return area->sidebar(); }
    TessaryShared::SymbolView &preview()
    {
        // The strip of previews is there only with one symbol selected and a tab other than
        // information open, as SetUp leaves it; cell 0 stands for the strip in these tests.
        EXPECT_TRUE(sidebar().allModesPreview());
        return sidebar().allModesPreview()->symbolView(0);
    }
    QImage frameAt(double at)
    {
        *seconds = at;
        // Grabbing paints at once, so the image is the frame for the time just set, with no tick
        // between. The time stays set afterwards.
        return preview().grab().toImage();
    }

    std::shared_ptr<double> seconds = std::make_shared<double>(1000);
};

TEST_F(AnimationTabTest, PlayBouncesThePreviewFrameByFrameThenTheClockStops)
{
    EXPECT_EQ(sidebar().tabContent().currentWidget(), &sidebar().animationTab());
    ASSERT_TRUE(sidebar().animatingInspector().isVisible());
    TessaryShared::AnimationClock &clock = harness->context->animationClock();
    EXPECT_FALSE(clock.isRunning()) << "nothing plays yet";
    // Taken before the press, this box is what the later frames are measured against. The width
    // check keeps an empty picture from passing as the symbol at rest.
    const QRect rest = inkedBox(frameAt(1000));
    ASSERT_GT(rest.width(), 10);

    ASSERT_EQ(harness->context->inspectorModel().animatingModel().preset(), AnimatingModel::Preset::bounce);
    QTest::mouseClick(sidebar().animatingInspector().playButton(), Qt::LeftButton);
    pumpEvents();
    EXPECT_FALSE(harness->context->inspectorModel().animatingModel().request().action.isStop());
    EXPECT_TRUE(preview().holdsFrameSubscription());
    EXPECT_TRUE(clock.isRunning());

    const QRect at0 = inkedBox(frameAt(1000));
    const QRect at25 = inkedBox(frameAt(1000.25));
    const QRect at50 = inkedBox(frameAt(1000.5));
    EXPECT_LE(edgeDistance(at0, rest), 1) << "the bounce starts from the symbol at rest";
    EXPECT_GT(edgeDistance(at25, rest), 2) << "a quarter second in, the symbol has moved";
    EXPECT_LT(edgeDistance(at50, rest), edgeDistance(at25, rest)) << "half a second in, it is on its way back";

    // Past its end every preview draws its last frame and lets the clock go.
    *seconds = 1010;
    // Drawing alone is not what is checked here: the tick at 1010, ten seconds after the press,
    // gives the previews their turn to drop their subscriptions.
    clock.tick();
    EXPECT_FALSE(clock.isRunning()) << "nothing plays, no timer runs";
    EXPECT_LE(edgeDistance(inkedBox(frameAt(1010)), rest), 1);
}

TEST_F(AnimationTabTest, ThePreviewKeepsPlayingWhileOtherSettingsChange)
{
    // Pulse loops: one press plays, the next stops.
    WidgetTesting::chooseItem(*sidebar().animatingInspector().presetMenu(), "Pulse");
    QTest::mouseClick(sidebar().animatingInspector().playButton(), Qt::LeftButton);
    pumpEvents();
    // The address and the start time are both kept, because a view made anew or an animation
    // started again would each make the pulse jump.
    TessaryShared::SymbolView *playing = &preview();
    const auto started = playing->animationStartTime();
    ASSERT_TRUE(started);

    // A change of the rendering choice redraws the same views.
    *seconds = 1000.1;
    TessaryShared::RenderingModel rendering = harness->context->inspectorModel().renderingModel();
    rendering.mode = TessaryShared::RenderingModel::Mode::hierarchical;
    harness->context->inspectorModel().setRenderingModel(rendering);
    pumpEvents();
    EXPECT_EQ(&preview(), playing);
    // The time has moved on by 0.1 since the press, so a restart would carry a later start time
    // and fail here.
    EXPECT_EQ(preview().animationStartTime(), started);

    // Stop: a new request, and the views let the clock go.
    QTest::mouseClick(sidebar().animatingInspector().playButton(), Qt::LeftButton);
    pumpEvents();
    EXPECT_TRUE(harness->context->inspectorModel().animatingModel().request().action.isStop());
    EXPECT_FALSE(preview().holdsFrameSubscription());
    EXPECT_FALSE(harness->context->animationClock().isRunning());
}

} // namespace
