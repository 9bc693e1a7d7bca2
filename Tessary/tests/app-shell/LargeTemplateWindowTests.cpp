// A drawn symbol of a thousand layers in the whole window, after a restart:
// its first picture in the grid and in the list, its selection and its
// editing canvas.
#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/shell/gallery/CanvasWrapper.h"
#include "Tessary/shell/import/ImportArea.h"
#include "Tessary/shell/list/GlyphListViewController.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/WindowHarness.h"
#include "Tessary/tests/support/WindowBrowsers.h"
#include "TessaryShared/editor/EditingCanvas.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
using AppTestSupport::WindowHarness;

using LargeTemplateWindow = AppTest;

// The library holds a symbol whose every shape is a layer of its own and a
// small one. Showing Custom Symbols draws both pictures with their templates
// parsed on the drawing threads, in the grid as in the list: the window's own
// thread parses none, even for two cells (the large one's parse once stopped
// the window for seconds in the middle of the grid's paint). Selecting the
// large symbol and opening it in the gallery then use that parse, whole.
TEST_F(LargeTemplateWindow, AThousandLayersAreParsedOffTheWindowsThreadWhenShownThenSelectedAndOpened)
{
    constexpr int layers = 1000;
    const fs::path large = home() / "thousand.svg", small = home() / "square.svg";
    std::ofstream(large) << CustomSymbolFixture::manyLayersTemplate(layers);
    std::ofstream(small) << CustomSymbolFixture::squareTemplate();
    {
        // Imported as File > Import does it, then the program quits.
        WindowHarness harness;
        harness.show();
        ImportArea &importer = harness.window->area<ImportArea>();
        importer.importCustomSymbols({large, small}, false);
        while (importer.isImporting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        pumpEvents();
        ASSERT_EQ(harness.models().customSymbolManager->allSymbols().size(), 2u);
    }

    for (const DisplayMode mode : {DisplayMode::grid, DisplayMode::list}) {
        SCOPED_TRACE(mode == DisplayMode::grid ? "grid" : "list");
        WindowHarness harness;
        harness.show();
        NavigationModel &navigation = harness.navigation();
        navigation.setDisplayMode(mode);
        navigation.setSidebarSelection(SidebarSelection::allCustomSymbols());
        pumpEvents();
        SymbolBrowserViewController &browsers = *harness.window->browserContainer();
        QAbstractItemView *view = mode == DisplayMode::grid
                                      ? static_cast<QAbstractItemView *>(browsers.gridViewController()->collectionView())
                                      : browsers.listViewController()->outlineView();
        ASSERT_TRUE(view && view->isVisible());
        view->viewport()->repaint();

        CustomSymbolManager &library = *harness.models().customSymbolManager;
        ASSERT_EQ(library.allSymbols().size(), 2u);
        std::shared_ptr<DrawnSymbol> thousand;
        for (const TskSymbolPtr &each : library.allSymbols()) {
            const auto shown = std::dynamic_pointer_cast<DrawnSymbol>(each);
            ASSERT_TRUE(shown);
            SCOPED_TRACE(shown->name());
            if (shown->name() == "thousand")
                thousand = shown;
            EXPECT_TRUE(shown->isTemplateParsed()) << "its picture was drawn";
            EXPECT_FALSE(shown->wasParsedWhereAsked()) << "parsed on the window's thread";
        }
        ASSERT_TRUE(thousand);
        EXPECT_EQ(thousand->unifiedAnnotation().layerTree.identifiedLayers().size(), std::size_t(layers));
        if (mode != DisplayMode::grid)
            continue;

        navigation.setSelectedSymbols({thousand});
        pumpEvents();
        navigation.setDisplayMode(DisplayMode::gallery);
        pumpEvents();
        CanvasWrapper *editor = AppTestSupport::shownEditingCanvas(*harness.window);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->editingCanvas().annotationCanvas()->subpaths().size(), std::size_t(layers));
        EXPECT_FALSE(thousand->wasParsedWhereAsked());
    }
}

} // namespace
