// The component picker as the window's Combine command opens it for a drawn
// symbol: every section's grid has the same five columns, so a section's
// first tile sits in the first column however few tiles it has, and every
// key shows whole or elided under its tile. Saved as component-picker.png and
// component-picker-slash.png.
#include "Tessary/shell/templatesheets/SymbolComponentPicker.h"
#include "Tessary/shell/templatesheets/TemplateSheetsArea.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/WindowHarness.h"

#include <QScrollArea>
#include <QTest>

#include <map>

namespace {

using namespace Tessary;
using AppTestSupport::WindowHarness;

using ComponentPickerScreenshot = AppTest;

TEST_F(ComponentPickerScreenshot, EverySectionsFirstTileSitsInTheFirstColumnAndEveryKeyShows)
{
    WindowHarness harness(AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false);
    harness.showWithMenus(AppDelegate::lightPalette());
    CustomSymbolManager &library = *harness.models().customSymbolManager;
    const TskSymbolPtr ring = library.symbol(library.makeNewDrawnSymbol(
        "ring.and.dot", std::nullopt, CustomSymbolFixture::ringAndDotTemplate(), true, std::nullopt));
    ASSERT_TRUE(ring);
    harness.navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());
    AppTestSupport::pumpEvents(10);
    harness.navigation().setSelectedSymbols({ring});
    AppTestSupport::pumpEvents(10);
    ASSERT_TRUE(harness.window->context().commands().perform("createDerivedSymbols:"));
    AppTestSupport::pumpEvents(10);
    SymbolComponentPicker *picker = harness.window->area<TemplateSheetsArea>().componentPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker, 5 * 60 * 1000));
    AppTestSupport::pumpEvents(10);
    AppTestSupport::saveScreenshot(*picker, "component-picker");

    // Each section's tiles, in order, where the picker shows them.
    std::map<std::string, std::vector<QRect>> tiles;
    for (const SymbolComponentPickerModel::KeySection &section : picker->model().arrangedKeys())
        for (const DerivedSymbolTreatmentKey &key : section.keys)
            if (QWidget *cell = picker->cell(key))
                tiles[section.localizedTitle].push_back(
                    QRect(cell->mapTo(picker, QPoint(0, 0)), cell->size()));
    ASSERT_EQ(tiles.count("Slash"), 1u);
    ASSERT_EQ(tiles["Slash"].size(), 1u) << "the slash is alone in its section";
    ASSERT_GE(tiles["Enclosures"].size(), static_cast<std::size_t>(SymbolComponentPicker::columnCount))
        << "a full row of enclosures";

    // The first row of the enclosures gives the columns.
    std::vector<int> columns;
    for (int column = 0; column < SymbolComponentPicker::columnCount; ++column)
        columns.push_back(tiles["Enclosures"][static_cast<std::size_t>(column)].left());
    for (const auto &[section, shown] : tiles) {
        SCOPED_TRACE(section);
        for (std::size_t position = 0; position < shown.size(); ++position)
            EXPECT_EQ(shown[position].left(), columns[position % columns.size()]) << "tile " << position;
    }

    // Every key under its tile: whole or elided, never cut where the cell
    // ends ("badge.magnifyingglass" is wider than its cell).
    for (const SymbolComponentPickerModel::KeySection &section : picker->model().arrangedKeys())
        for (const DerivedSymbolTreatmentKey &key : section.keys) {
            QWidget *cell = picker->cell(key);
            if (!cell)
                continue;
            SCOPED_TRACE(key);
            const QImage image = cell->grab().toImage();
            const double ratio = image.devicePixelRatio();
            const int top = int((SymbolComponentPicker::tileHeight + 4) * ratio);
            const QColor background = image.pixelColor(image.width() / 2, image.height() - 1);
            int atEdges = 0;
            int inked = 0;
            for (int y = top; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const bool ink = std::abs(image.pixelColor(x, y).lightness() - background.lightness()) > 60;
                    inked += ink;
                    atEdges += ink && (x == 0 || x == image.width() - 1);
                }
            EXPECT_GT(inked, 20) << "the key is drawn";
            EXPECT_EQ(atEdges, 0) << "the key reaches the cell's edges";
        }

    QWidget *slash = picker->cell("slash");
    ASSERT_NE(slash, nullptr);
    picker->findChild<QScrollArea *>()->ensureWidgetVisible(slash);
    AppTestSupport::pumpEvents(10);
    AppTestSupport::saveScreenshot(*picker, "component-picker-slash");
    picker->reject();
}

} // namespace
