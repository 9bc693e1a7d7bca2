// The display modes in the assembled window follow the font picker by
// themselves: a weight set on the font picker's model, and nothing else (no
// pop-up, no menu, no frame), redraws the browser on screen at once and each
// hidden browser as it is shown.
#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/shell/SymbolBrowserViewController.h"
#include "Tessary/shell/gallery/GalleryViewController.h"
#include "Tessary/shell/gallery/OneUpCanvas.h"
#include "Tessary/shell/list/GlyphListViewController.h"
#include "Tessary/tests/support/WindowHarness.h"

#include <QImage>

#include <functional>
#include <map>
#include <vector>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
using AppTestSupport::WindowHarness;
using TessaryShared::HaldenWeight;

using DisplayModeWindowTest = AppTest;

struct ModeProbe {
    const char *name;
    DisplayMode mode;
    // The weight the browser draws at.
    std::function<HaldenWeight()> weight;
    // What the browser shows of the selected symbol, grabbed.
    std::function<QImage()> picture;
};

std::vector<ModeProbe> probes(SymbolBrowserViewController &browsers)
{
    GlyphGridViewController &grid = *browsers.gridViewController();
    GlyphListViewController &list = *browsers.listViewController();
    GalleryViewController &gallery = *browsers.galleryViewController();
    return {
        {"grid", DisplayMode::grid, [&grid] { return grid.currentWeight(); },
         [&grid] { return grid.collectionView()->viewport()->grab().toImage(); }},
        {"list", DisplayMode::list, [&list] { return list.currentWeight(); },
         [&list] { return list.outlineView()->viewport()->grab().toImage(); }},
        {"gallery", DisplayMode::gallery, [&gallery] { return gallery.canvas().metrics().weight; },
         [&gallery] { return gallery.canvas().grab().toImage(); }},
    };
}

TEST_F(DisplayModeWindowTest, EveryDisplayModeDrawsTheFontPickersWeightByItself)
{
    WindowHarness harness;
    harness.show();
    FontPickerModel &fonts = *harness.models().fontPickerModel;
    NavigationModel &navigation = harness.navigation();
    SymbolBrowserViewController &browsers = *harness.window->browserContainer();
    ASSERT_EQ(fonts.selectedWeight(), HaldenWeight::regular);
    navigation.setSelectedSymbols({WindowModels::symbol("trash", navigation)});
    // Each browser below is switched to, and so takes the focus (and draws its
    // selection as focused) in both rounds.
    navigation.setDisplayMode(DisplayMode::gallery);
    pumpEvents();

    // Shown: each browser draws the new weight, and the old one again when
    // the weight goes back.
    std::map<DisplayMode, QImage> regular, black;
    for (const ModeProbe &probe : probes(browsers)) {
        SCOPED_TRACE(probe.name);
        navigation.setDisplayMode(probe.mode);
        pumpEvents();
        ASSERT_EQ(browsers.currentWidget(), browsers.browserWidget(probe.mode));
        ASSERT_EQ(probe.weight(), HaldenWeight::regular);
        regular[probe.mode] = probe.picture();

        fonts.setSelectedWeight(HaldenWeight::black);
        pumpEvents();
        EXPECT_EQ(probe.weight(), HaldenWeight::black);
        black[probe.mode] = probe.picture();
        EXPECT_NE(black[probe.mode], regular[probe.mode]) << "drawn anew at the weight";

        fonts.setSelectedWeight(HaldenWeight::regular);
        pumpEvents();
        EXPECT_EQ(probe.weight(), HaldenWeight::regular);
        EXPECT_EQ(probe.picture(), regular[probe.mode]) << "drawn at the weight it went back to";
    }

    // Hidden: the list and the gallery take the weight chosen while the grid
    // was shown, and show it as they come on screen.
    navigation.setDisplayMode(DisplayMode::grid);
    pumpEvents();
    fonts.setSelectedWeight(HaldenWeight::black);
    pumpEvents();
    for (const ModeProbe &probe : probes(browsers)) {
        SCOPED_TRACE(probe.name);
        navigation.setDisplayMode(probe.mode);
        pumpEvents();
        EXPECT_EQ(probe.weight(), HaldenWeight::black);
        EXPECT_EQ(probe.picture(), black[probe.mode]) << "caught up with the weight as it was shown";
    }
}

} // namespace
