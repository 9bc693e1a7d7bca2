// The gallery of a window's models, shown, for the gallery's tests: its strip
// is a stand-in (the strip is another area's browser).
#pragma once

#include "Tessary/shell/gallery/GalleryViewController.h"
#include "Tessary/tests/support/AreaHarness.h"
#include "TessaryShared/views/AnimationClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GalleryTesting {

using namespace Tessary;
using AppTestSupport::pumpEvents;

// Records the scroll calls made on the strip as strings, so that a test can compare them in order,
// and sets up a new window area with a shown gallery around every test. The one symbol held in
// first answers both as the first visible symbol and as the only target. Events are pumped after
// the gallery is shown, so a test body starts with its first layout already handled.
class StandInStrip final : public QWidget, public GlyphCollectionController {
public:
    TskSymbolPtr firstVisibleSymbol() const override { return first; }
    void scrollToSymbol(const TskSymbolPtr &symbol) override { calls.push_back("scrollTo " + symbol->name()); }
    void scrollToTop() override { calls.push_back("scrollToTop"); }
    std::vector<TskSymbolPtr> targetSymbols() const override { return {first}; }
    DisplayMode displayMode() const override { return DisplayMode::grid; }
    QWidget *focusView() const override { return const_cast<StandInStrip *>(this); }
    void searchDidBegin() override {}
    void searchDidEnd() override {}

    TskSymbolPtr first;
    std::vector<std::string> calls;
};

class GalleryTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        harness.emplace();
        strip = new StandInStrip;
        strip->first = harness->named("plus");
        gallery = std::make_unique<GalleryViewController>(*strip, strip, *harness->context);
        gallery->resize(600, 500);
        gallery->show();
        pumpEvents();
    }
    void TearDown() override
    {
        // The gallery goes before the harness because it was built on the harness's context, which
        // must still exist while the gallery is being destroyed.
        gallery.reset();
        harness.reset();
        AppTest::TearDown();
    }

    std::optional<AppTestSupport::AreaHarness> harness;
    StandInStrip *strip = nullptr;
    std::unique_ptr<GalleryViewController> gallery;
};

} // namespace GalleryTesting
