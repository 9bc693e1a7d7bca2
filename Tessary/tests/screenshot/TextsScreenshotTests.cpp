// The window's words as a designer meets them under the window manager: a
// custom symbol's name under its cell in the grid and in the gallery's strip,
// the list's last column header scrolled fully right, and the alert of Check
// Installed Fonts. Each is probed where a cut text would show, and saved as
// texts-*.png for review.
#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/shell/fontcheck/FontCheckArea.h"
#include "Tessary/shell/gallery/GalleryViewController.h"
#include "Tessary/shell/list/GlyphListViewController.h"
#include "Tessary/shell/toolbar/ToolbarArea.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/WindowHarness.h"
#include "Tessary/tests/support/WindowBrowsers.h"

#include <QHeaderView>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include <cstdlib>

namespace {

using namespace Tessary;
using AppTestSupport::WindowHarness;

using TextsScreenshot = AppTest;

// The columns, in pixels of the image, where the area holds text: pixels
// clearly darker or lighter than the area's first pixel.
struct Ink {
    int left = -1;
    int right = -1;
    int width() const { return left < 0 ? 0 : right - left + 1; }
};

Ink inkIn(const QImage &image, const QRect &area)
{
    const QColor background = image.pixelColor(area.topLeft());
    Ink ink;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (std::abs(image.pixelColor(x, y).lightness() - background.lightness()) > 60) {
                if (ink.left < 0)
                    ink.left = x;
                ink.right = x;
                break;
            }
    return ink;
}

// The logical rectangle in the pixels of an image grabbed at its ratio.
QRect pixels(const QRectF &logical, double ratio)
{
    return QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect();
}

// The two lines of the name under a cell of a grid (or the strip) that shows
// no selection: as wide as their words, each drawn whole inside the cell.
void expectNameLines(QListView &view, int row, const QString &first, const QString &second, const std::string &shot)
{
    const QRect item = view.visualRect(view.model()->index(row, 0));
    ASSERT_TRUE(view.viewport()->rect().contains(item)) << "the cell is on screen";
    const QImage image = view.viewport()->grab().toImage();
    const double ratio = image.devicePixelRatio();
    QFont font = view.font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    const QFontMetricsF metrics(font);
    const QRectF cell(item.left() + (item.width() - GlyphGridViewController::itemSize.width()) / 2.0, item.top(),
                      GlyphGridViewController::itemSize.width(), GlyphGridViewController::itemSize.height());
    const double top = cell.top() + GlyphGridViewController::symbolArea.height() + 6;
    const double line = metrics.lineSpacing();
    int lineNumber = 0;
    for (const QString &words : {first, second}) {
        SCOPED_TRACE(shot + ": line " + std::to_string(++lineNumber) + " " + words.toStdString());
        const QRectF band(cell.left() + 1, top + (lineNumber - 1) * line, cell.width() - 2, line);
        const Ink ink = inkIn(image, pixels(band, ratio));
        // Text drawn whole is about as wide as its words; "e" alone or a word cut
        // at the cell's edges is not.
        EXPECT_NEAR(ink.width() / ratio, metrics.horizontalAdvance(words), 4.0);
        EXPECT_GT(ink.left, pixels(band, ratio).left() + 2) << "not cut at the cell's left edge";
        EXPECT_LT(ink.right, pixels(band, ratio).right() - 2) << "not cut at the cell's right edge";
    }
}

int rowOf(WindowHarness &harness, const TskSymbolPtr &symbol)
{
    const auto &keys = harness.navigation().filteredKeys();
    const auto found = std::find(keys.begin(), keys.end(), symbol->symbolKey());
    return found == keys.end() ? -1 : static_cast<int>(found - keys.begin());
}

// A custom symbol named after the file it came from breaks at its hyphens,
// never inside a word: "heart-ink-" above "inkscape", in the grid and in the
// gallery's strip.
TEST_F(TextsScreenshot, ACustomSymbolsNameBreaksBetweenItsWordsInTheGridAndTheStrip)
{
    WindowHarness harness(AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false);
    harness.showWithMenus(AppDelegate::lightPalette());
    CustomSymbolManager &library = *harness.models().customSymbolManager;
    const TskSymbolPtr heart = library.symbol(library.makeNewDrawnSymbol(
        "heart-ink-inkscape", std::nullopt, CustomSymbolFixture::ringAndDotTemplate(), true, std::nullopt));
    const TskSymbolPtr ring = library.symbol(library.makeNewDrawnSymbol(
        "ring", std::nullopt, CustomSymbolFixture::ringAndDotTemplate(), true, std::nullopt));
    ASSERT_TRUE(heart && ring);
    harness.navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());
    AppTestSupport::pumpEvents(10);
    harness.navigation().setSelectedSymbols({ring});
    AppTestSupport::pumpEvents(10);
    ASSERT_GE(rowOf(harness, heart), 0);

    AppTestSupport::saveScreenshot(*harness.window, "texts-grid-name");
    expectNameLines(*AppTestSupport::gridBrowser(*harness.window)->collectionView(), rowOf(harness, heart),
                    QStringLiteral("heart-ink-"), QStringLiteral("inkscape"), "grid");

    harness.window->area<ToolbarArea>().chooseDisplayMode(static_cast<int>(DisplayMode::gallery));
    harness.navigation().setSelectedSymbols({ring});
    AppTestSupport::pumpEvents(10);
    AppTestSupport::saveScreenshot(*harness.window, "texts-strip-name");
    QListView *strip = harness.window->browserContainer()->stripViewController()->collectionView();
    ASSERT_TRUE(strip->isVisible());
    expectNameLines(*strip, rowOf(harness, heart), QStringLiteral("heart-ink-"), QStringLiteral("inkscape"), "strip");
}

// The list scrolled fully right, with the Available column as wide as a long
// availability makes it: the last column's title shows whole within the list.
TEST_F(TextsScreenshot, TheListsLastHeaderShowsWholeScrolledFullyRight)
{
    WindowHarness harness(AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false);
    harness.showWithMenus(AppDelegate::lightPalette());
    harness.window->area<ToolbarArea>().chooseDisplayMode(static_cast<int>(DisplayMode::list));
    AppTestSupport::pumpEvents(10);
    QTreeView *list = harness.window->browserContainer()->listViewController()->outlineView();
    QHeaderView *header = list->header();
    header->resizeSection(GlyphListViewController::availableColumn, 600);
    AppTestSupport::pumpEvents(10);
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    AppTestSupport::pumpEvents(10);
    AppTestSupport::saveScreenshot(*harness.window, "texts-list-header");

    const int column = GlyphListViewController::restrictedColumn;
    const QString title = list->model()->headerData(column, Qt::Horizontal).toString();
    ASSERT_EQ(title, QStringLiteral("Usage Restrictions"));
    const int left = header->sectionViewportPosition(column);
    const int right = left + header->sectionSize(column);
    EXPECT_LE(right, header->viewport()->width()) << "the whole column can be scrolled to";
    const QImage image = header->viewport()->grab().toImage();
    const double ratio = image.devicePixelRatio();
    const QRect section = pixels(QRectF(left + 2, 3, std::min(right, header->viewport()->width()) - left - 4,
                                        header->height() - 6),
                                 ratio);
    const Ink ink = inkIn(image, section);
    EXPECT_GE(ink.width() / ratio, header->fontMetrics().horizontalAdvance(title) - 3) << "the title is whole";
    EXPECT_LT(ink.right, section.right() - 2) << "not cut at the column's edge";
}

// Help ▸ Check Installed Fonts… with every font as required: a short title in
// the title bar, the sentence as the message.
TEST_F(TextsScreenshot, CheckInstalledFontsHasAShortTitleAndItsSentenceAsTheMessage)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the title bar is drawn by a window manager";
    WindowHarness harness(AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false);
    harness.showWithMenus(AppDelegate::lightPalette());
    QAction *check = nullptr;
    for (QAction *menu : harness.window->menuBar()->actions())
        if (menu->menu())
            for (QAction *item : menu->menu()->actions())
                if (item->text() == QStringLiteral("Check Installed Fonts…"))
                    check = item;
    ASSERT_NE(check, nullptr);
    check->trigger();
    QMessageBox *alert = harness.window->area<FontCheckArea>().fontAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert, 5 * 60 * 1000));
    AppTestSupport::pumpEvents(10);
    AppTestSupport::saveScreen("texts-check-fonts");
    EXPECT_EQ(alert->text(), QStringLiteral("All required fonts are installed and up-to-date."));
    EXPECT_FALSE(alert->windowTitle().isEmpty());
    EXPECT_NE(alert->windowTitle().toStdString(), alert->text().toStdString());
    // The title with room for the window manager's buttons on either side.
    EXPECT_LE(alert->fontMetrics().horizontalAdvance(alert->windowTitle()) + 120, alert->frameGeometry().width())
        << alert->windowTitle().toStdString();
    alert->accept();
}

} // namespace
