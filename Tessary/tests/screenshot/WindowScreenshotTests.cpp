// The main window on the fixture catalogue as a person sees it, in the light
// and the dark appearance: saved as PNG files in build/screenshots for
// review, and probed where the first cells must show their symbols.
#include "Tessary/shell/grid/GlyphGridViewController.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/shell/list/GlyphListViewController.h"
#include "Tessary/shell/toolbar/ToolbarArea.h"
#include "Tessary/tests/support/WindowHarness.h"

#include "TessaryShared/inspector/RenderingInspector.h"
#include "TessaryShared/views/ColorNamePicker.h"
#include "TessaryShared/views/RenderingModePreview.h"

#include <QSplitter>
#include <QTreeView>

#include <algorithm>
#include <set>

namespace {

using namespace Tessary;
using AppTestSupport::WindowHarness;

using WindowScreenshot = AppTest;

// The window as the application opens it, in an appearance ("light", "dark").
struct AppearanceWindow {
    explicit AppearanceWindow(const char *appearance)
        : harness(AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false),
          delegate((harness.defaults->set("AppAppearance", appearance), *harness.defaults), AppDelegate::lightPalette())
    {
        delegate.setWindow(harness.window.get());
        delegate.awake();
        harness.window->awake();
        delegate.applicationWillFinishLaunching();
        harness.show();
        harness.window->activateWindow();
    }
    WindowHarness harness;
    AppDelegate delegate;
};

// How many pixels of the cell's tile differ clearly from the tile's own colour.
int symbolPixels(const QImage &image, const QRect &tile)
{
    const QColor background = image.pixelColor(tile.left() + 6, tile.top() + 6);
    int count = 0;
    for (int y = tile.top() + 8; y < tile.bottom() - 8; ++y)
        for (int x = tile.left() + 8; x < tile.right() - 8; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.lightness() - background.lightness()) > 60)
                ++count;
        }
    return count;
}

// Switches the window to the list, saves it, and checks that the first rows
// show their glyphs.
void expectListShowsGlyphs(WindowHarness &harness, const std::string &name)
{
    harness.window->area<ToolbarArea>().chooseDisplayMode(static_cast<int>(DisplayMode::list));
    AppTestSupport::pumpEvents(10);
    AppTestSupport::saveScreenshot(*harness.window, name);
    QTreeView *list = harness.window->browserContainer()->listViewController()->outlineView();
    ASSERT_TRUE(list->isVisible());
    const QImage image = list->viewport()->grab().toImage();
    const double ratio = image.devicePixelRatio();
    for (int row = 0; row < 3; ++row) {
        const QRect cell = list->visualRect(list->model()->index(row, GlyphListViewController::glyphColumn));
        const QRect glyph(QPoint(int(cell.left() * ratio), int(cell.top() * ratio)),
                          QSize(int(cell.width() * ratio), int(cell.height() * ratio)));
        int inked = 0;
        const QColor background = image.pixelColor(glyph.topLeft() + QPoint(1, 1));
        for (int y = glyph.top() + 2; y < glyph.bottom() - 2; ++y)
            for (int x = glyph.left() + 2; x < glyph.right() - 2; ++x)
                inked += std::abs(image.pixelColor(x, y).lightness() - background.lightness()) > 60;
        EXPECT_GT(inked, 10) << name << " row " << row;
    }
}

TEST_F(WindowScreenshot, TheListShowsItsRowsWithTheirGlyphs)
{
    WindowHarness harness(AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false);
    AppDelegate delegate(*harness.defaults, AppDelegate::lightPalette());
    delegate.setWindow(harness.window.get());
    delegate.awake();
    harness.window->awake();
    harness.show();
    harness.window->activateWindow();
    expectListShowsGlyphs(harness, "window-list");
}

TEST_F(WindowScreenshot, TheWindowShowsTheFirstCellsDrawnInLightAndDark)
{
    for (const auto &[appearance, name] : {std::pair{"light", "window-light"}, std::pair{"dark", "window-dark"}}) {
        AppearanceWindow opened(appearance);
        WindowHarness &harness = opened.harness;
        harness.navigation().setSelectedKeys({harness.navigation().filteredKeys()[1]});
        AppTestSupport::pumpEvents(10);
        const auto file = AppTestSupport::saveScreenshot(*harness.window, name);
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_EQ(harness.window->centralWidget()->size(), QSize(1200, 800));

        QListView *grid = harness.window->symbolBrowser()->collectionView();
        const QImage image = grid->viewport()->grab().toImage();
        const double ratio = image.devicePixelRatio();
        for (int row = 0; row < 4; ++row) {
            const QRect item = grid->visualRect(grid->model()->index(row, 0));
            const QRect tile(QPoint(int((item.left() + (item.width() - 100) / 2) * ratio), int(item.top() * ratio)),
                             QSize(int(100 * ratio), int(80 * ratio)));
            EXPECT_GT(symbolPixels(image, tile), 30) << appearance << " cell " << row;
        }
        QApplication::setPalette(AppDelegate::lightPalette());
    }
}

TEST_F(WindowScreenshot, TheInspectorShowsTheSelectedSymbolOnItsTabsInLightAndDark)
{
    for (const char *appearance : {"light", "dark"}) {
        AppearanceWindow opened(appearance);
        WindowHarness &harness = opened.harness;
        const TskSymbolPtr trash = WindowModels::symbol("trash", harness.navigation());
        ASSERT_TRUE(trash);
        harness.navigation().setSelectedSymbols({trash});
        AppTestSupport::pumpEvents(10);
        RightSidebarView &sidebar = harness.window->area<InspectorArea>().sidebar();

        // The information tab: the symbol drawn in the header's box.
        AppTestSupport::saveScreenshot(*harness.window, std::string("inspector-info-") + appearance);
        ASSERT_TRUE(sidebar.previewBox());
        const QImage box = sidebar.previewBox()->grab().toImage();
        EXPECT_GT(symbolPixels(box, box.rect().adjusted(4, 4, -4, -4)), 200) << appearance << ": the header draws the symbol";

        // The rendering tab in palette mode with a red primary colour: the
        // well shows red, and every mode's preview is drawn.
        TessaryShared::RenderingModel rendering = harness.models().rightSidebarModel->renderingModel();
        rendering.mode = TessaryShared::RenderingModel::Mode::palette;
        rendering.primaryColor.colorName = TessaryShared::ColorName::systemRedColor;
        harness.models().rightSidebarModel->setRenderingModel(rendering);
        harness.models().rightSidebarModel->setSidebarTabMode(RightSidebarTabMode::color);
        AppTestSupport::pumpEvents(10);
        AppTestSupport::saveScreenshot(*harness.window, std::string("inspector-rendering-") + appearance);
        // The primary picker's swatch (its well stays for custom colours).
        const QImage swatch = sidebar.renderingInspector().primaryPicker().popUp().grab().toImage();
        int red = 0;
        for (int y = 0; y < swatch.height(); ++y)
            for (int x = 0; x < swatch.width(); ++x) {
                const QColor pixel = swatch.pixelColor(x, y);
                red += pixel.red() > 180 && pixel.green() < 110 && pixel.blue() < 110;
            }
        EXPECT_GT(red, 20) << appearance << ": the swatch shows the primary colour";
        ASSERT_TRUE(sidebar.allModesPreview());
        for (std::size_t cell = 0; cell < 4; ++cell) {
            const QImage image = sidebar.allModesPreview()->cell(cell).grab().toImage();
            EXPECT_GT(symbolPixels(image, image.rect().adjusted(4, 4, -4, -4)), 30) << appearance << " cell " << cell;
        }
        QApplication::setPalette(AppDelegate::lightPalette());
    }
}

// The sample catalogue of the build tree (or of $TESSARY_CATALOGUE_RESOURCES),
// when there is one: the window as it opens on it, for review.
TEST_F(WindowScreenshot, TheWindowOnTheSampleCatalogue)
{
    std::filesystem::path resources;
    if (const char *named = std::getenv("TESSARY_CATALOGUE_RESOURCES"); named && *named)
        resources = named;
    else
        resources = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
                    "../Tessary.app/Contents/Resources";
    if (!std::filesystem::exists(resources / "Fonts/manifest.json"))
        GTEST_SKIP() << "no sample catalogue in this build";
    WindowHarness harness(resources, AppTestSupport::testMakers(), false);
    AppDelegate delegate(*harness.defaults, AppDelegate::lightPalette());
    delegate.setWindow(harness.window.get());
    delegate.awake();
    harness.window->awake();
    harness.show();
    harness.window->activateWindow();
    AppTestSupport::pumpEvents(10);
    AppTestSupport::saveScreenshot(*harness.window, "window-catalogue");
    QListView *grid = harness.window->symbolBrowser()->collectionView();
    const QImage image = grid->viewport()->grab().toImage();
    const QRect item = grid->visualRect(grid->model()->index(0, 0));
    const double ratio = image.devicePixelRatio();
    const QRect tile(QPoint(int((item.left() + (item.width() - 100) / 2) * ratio), int(item.top() * ratio)),
                     QSize(int(100 * ratio), int(80 * ratio)));
    EXPECT_GT(symbolPixels(image, tile), 30);

    // Down where long names wrap, every cell stays in its column.
    const int count = grid->model()->rowCount();
    const auto wide = std::find_if(harness.navigation().filteredKeys().begin(), harness.navigation().filteredKeys().end(),
                                   [&](const SymbolKey &key) {
                                       const auto found = harness.navigation().symbolsByKey().find(key);
                                       return found != harness.navigation().symbolsByKey().end() &&
                                              found->second->name() == "arrow.circle.left.fill";
                                   });
    if (wide != harness.navigation().filteredKeys().end()) {
        const int row = static_cast<int>(wide - harness.navigation().filteredKeys().begin());
        grid->scrollTo(grid->model()->index(row, 0), QAbstractItemView::PositionAtCenter);
        AppTestSupport::pumpEvents(10);
        AppTestSupport::saveScreenshot(*harness.window, "window-catalogue-wide-names");
    }
    std::set<int> lefts;
    for (int row = 0; row < count; ++row)
        lefts.insert(grid->visualRect(grid->model()->index(row, 0)).left());
    const int columns = std::max(1, grid->viewport()->width() / std::max(1, grid->gridSize().width()));
    EXPECT_LE(lefts.size(), static_cast<std::size_t>(columns)) << "a cell left its column";
    expectListShowsGlyphs(harness, "window-catalogue-list");
}

} // namespace
