// The main window on the fixture catalogue as a person sees it, in the light
// and the dark appearance: saved as PNG files in build/screenshots for
// review, and probed where the first cells must show their symbols.
#include "Tessary/tests/support/WindowHarness.h"

#include <QSplitter>

namespace {

using namespace Tessary;
using AppTestSupport::WindowHarness;

using WindowScreenshot = AppTest;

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

TEST_F(WindowScreenshot, TheWindowShowsTheFirstCellsDrawnInLightAndDark)
{
    for (const auto &[appearance, name] : {std::pair{"light", "window-light"}, std::pair{"dark", "window-dark"}}) {
        WindowHarness harness(AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false);
        harness.defaults->set("AppAppearance", appearance);
        AppDelegate delegate(*harness.defaults, AppDelegate::lightPalette());
        delegate.setWindow(harness.window.get());
        delegate.awake();
        harness.window->awake();
        delegate.applicationWillFinishLaunching();
        harness.show();
        harness.window->activateWindow();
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

} // namespace
