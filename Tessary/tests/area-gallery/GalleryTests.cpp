// The gallery in a window's models: the canvas follows the selection, the
// inspector's animation and rendering, and the gallery answers for its strip
// (a stand-in here: the strip is another area's browser); the layout guides.
#include "Tessary/shell/gallery/GalleryViewController.h"
#include "Tessary/shell/gallery/OneUpCanvas.h"
#include "Tessary/tests/area-gallery/GalleryHarness.h"
#include "TessaryShared/views/AnimationClock.h"
#include "TessaryShared/views/LayoutGuides.h"
#include "TessaryShared/views/SymbolView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tessary;
using namespace GalleryTesting;
using AppTestSupport::pumpEvents;

TEST_F(GalleryTest, TheCanvasShowsTheSelectedSymbolAboveTheStrip)
{
    EXPECT_FALSE(gallery->canvas().symbol()) << "nothing selected, an empty canvas";
    const TskSymbolPtr trash = harness->named("trash");
    harness->navigation().setSelectedSymbols({trash});
    pumpEvents();
    EXPECT_EQ(gallery->canvas().symbol(), trash);
    ASSERT_TRUE(gallery->canvas().symbolView());
    EXPECT_LT(gallery->canvas().geometry().bottom(), gallery->stripView().geometry().top());
    EXPECT_EQ(gallery->stripView().height(), GalleryViewController::stripHeight);
    // The window's commands act on the strip's selection, in the gallery's mode.
    EXPECT_EQ(gallery->displayMode(), DisplayMode::gallery);
    EXPECT_EQ(gallery->targetSymbols(), std::vector<TskSymbolPtr>{strip->first});

    // Several selected: the first is shown large, and the strip scrolls to it
    // whatever symbol the window names.
    harness->navigation().setSelectedSymbols({harness->named("plus"), trash});
    pumpEvents();
    const TskSymbolPtr first = harness->navigation().firstSelectedSymbol();
    ASSERT_TRUE(first);
    EXPECT_EQ(gallery->canvas().symbol(), first);
    strip->calls.clear();
    gallery->scrollToSymbol(harness->named("circle"));
    EXPECT_EQ(strip->calls, std::vector<std::string>{"scrollTo " + first->name()});
    harness->navigation().setSelectedSymbols({});
    pumpEvents();
    strip->calls.clear();
    gallery->scrollToSymbol(harness->named("circle"));
    EXPECT_EQ(strip->calls, std::vector<std::string>{"scrollTo circle"});
}

TEST_F(GalleryTest, TheCanvasPlaysOnlyNewRequests)
{
    harness->navigation().setSelectedSymbols({harness->named("trash")});
    pumpEvents();
    TessaryShared::AnimatingModel model = harness->context->inspectorModel().animatingModel();
    model.commit();
    harness->context->inspectorModel().setAnimatingModel(model);
    pumpEvents();
    TessaryShared::SymbolView &view = *gallery->canvas().symbolView();
    EXPECT_EQ(view.environment().symbolAnimationRequest.id, model.request().id);
    EXPECT_TRUE(view.holdsFrameSubscription()) << "it plays on the window's clock";
    const auto started = view.animationStartTime();

    // Another change of the inspector leaves the playback where it is; the
    // layout guides follow it.
    ASSERT_TRUE(gallery->canvas().layoutGuides());
    EXPECT_FALSE(gallery->canvas().layoutGuides()->showLayoutGuides());
    harness->context->inspectorModel().setShowLayoutGuides(true);
    pumpEvents();
    EXPECT_EQ(view.animationStartTime(), started);
    EXPECT_TRUE(gallery->canvas().layoutGuides()->showLayoutGuides());
    EXPECT_TRUE(gallery->canvas().layoutGuides()->renderingInfo()) << "the guides know where the symbol lies";

    // A symbol chosen afterwards does not replay what already played.
    harness->navigation().setSelectedSymbols({harness->named("plus")});
    pumpEvents();
    ASSERT_TRUE(gallery->canvas().symbolView());
    EXPECT_FALSE(gallery->canvas().symbolView()->animationStartTime());
}

} // namespace
