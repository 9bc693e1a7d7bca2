// A template edited in a drawing program the way a designer edits it, imported
// from File ▸ Import Custom Symbols: every path it holds is drawn in the grid
// cell and in the inspector's preview, as the layer list shows it. Saved as
// import-combined-path*.png for review.
#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/shell/SymbolBrowserViewController.h"
#include "Tessary/shell/annotation/AnnotationArea.h"
#include "Tessary/shell/import/ImportArea.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/tests/support/WindowHarness.h"
#include "Tessary/tests/support/WindowBrowsers.h"
#include "TessaryShared/editor/AnnotationList.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <filesystem>

namespace {

using namespace Tessary;
using AppTestSupport::WindowHarness;
namespace fs = std::filesystem;

using ImportScreenshot = AppTest;

// The heart's template as `tessary export heart --format svg` writes it,
// edited in Inkscape 1.2.2 (Debian 12): a circle drawn in each master group
// (a <circle> at the end of Black-S, Regular-S and Ultralight-S), then
//   inkscape heart-circles.svg --actions="select-by-element:circle;object-to-path;
//     select-clear;select-by-selector:#Black-S > path:first-child;select-by-id:circle1;path-combine;
//     select-clear;select-by-selector:#Regular-S > path:first-child;select-by-id:circle2;path-combine;
//     select-clear;select-by-selector:#Ultralight-S > path:first-child;select-by-id:circle3;path-combine;
//     select-clear;select-by-id:Regular-S;transform-translate:24,0;
//     export-filename:heart-combined-in-inkscape.svg;export-overwrite;export-do"
// (Object to Path, Path ▸ Combine of the heart's first path with the circle,
// the Regular master moved, saved as Inkscape SVG). Combine gave each combined
// path the circle's attributes: it has no layer class.
fs::path combinedInInkscape()
{
    return fs::path(TESSARY_SOURCE_DIR) / "Tessary/tests/area-import/templates/heart-combined-in-inkscape.svg";
}

// The class the heart's first path had before the Combine.
constexpr const char *heartClass = "monochrome-0 multicolor-0:tintColor hierarchical-0:primary TessaryPreviewWireframe";

// How many pixels of the image are clearly darker than its top-left corner.
int inkedPixels(const QImage &image)
{
    const int background = image.pixelColor(0, 0).lightness();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).lightness() < background - 80;
    return count;
}

struct Imported {
    std::shared_ptr<DrawnSymbol> symbol;
    int cellInk = 0;
    int previewInk = 0;
};

// Imports the file from the File menu's command (its panel answering with the
// file), as the window then shows it selected among the custom symbols; the
// ink of its grid cell and of the inspector's preview, saved as `name`.png.
Imported importFromTheMenu(WindowHarness &harness, const fs::path &file, const std::string &name)
{
    ImportArea &importer = harness.window->area<ImportArea>();
    importer.setImportPanel([file](QWidget *) { return std::optional(std::vector<fs::path>{file}); });
    EXPECT_TRUE(harness.window->context().commands().perform("importCustomSymbol:"));
    EXPECT_TRUE(AppTestSupport::waitUntil([&] { return !importer.isImporting(); }));
    AppTestSupport::pumpEvents(10);
    Imported imported;
    const auto &selected = harness.navigation().selectedSymbols();
    if (selected.size() != 1)
        return imported;
    imported.symbol = std::dynamic_pointer_cast<DrawnSymbol>(selected.front());
    AppTestSupport::saveScreenshot(*harness.window, name);

    const auto &keys = harness.navigation().filteredKeys();
    const auto found = std::find(keys.begin(), keys.end(), selected.front()->symbolKey());
    if (found == keys.end())
        return imported;
    KeyedCollectionView &grid = *AppTestSupport::gridBrowser(*harness.window)->collectionView();
    const QRect cell = grid.visualRect(grid.model()->index(int(found - keys.begin()), 0));
    const QRect tile(cell.topLeft(), GlyphGridViewController::symbolArea.toSize());
    imported.cellInk = inkedPixels(grid.viewport()->grab(tile.adjusted(8, 8, -8, -8)).toImage());
    if (QWidget *preview = harness.window->area<InspectorArea>().sidebar().previewBox())
        imported.previewInk = inkedPixels(preview->grab().toImage().copy(preview->rect().adjusted(4, 4, -4, -4)));
    return imported;
}

TEST_F(ImportScreenshot, APathCombinedInInkscapeIsDrawnInTheLayerTheImportGaveIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The same file with the layer class put back on the combined paths.
    QFile in(QString::fromStdString(combinedInInkscape().string()));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray classed = in.readAll();
    for (const char *id : {"circle1", "circle2", "circle3"}) {
        const QByteArray attribute = QByteArray("id=\"") + id + "\"";
        ASSERT_TRUE(classed.contains(attribute)) << id;
        classed.replace(attribute, attribute + " class=\"" + heartClass + "\"");
    }
    const fs::path classedFile = fs::path(folder.path().toStdString()) / "heart-classed.svg";
    QFile out(QString::fromStdString(classedFile.string()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(classed);
    out.close();

    WindowHarness harness(AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false);
    harness.showWithMenus(AppDelegate::lightPalette());
    harness.window->resize(1600, 1000);
    AppTestSupport::pumpEvents(10);

    const Imported reference = importFromTheMenu(harness, classedFile, "import-combined-path-classed");
    ASSERT_TRUE(reference.symbol);
    EXPECT_GT(reference.cellInk, 150) << "the heart with its dot, classed, draws in its cell";
    EXPECT_GT(reference.previewInk, 300) << "and in the inspector";
    EXPECT_EQ(reference.symbol->unifiedAnnotation().layerTree.layerSet().layers.size(), 2u)
        << "every path has its layer from its class";

    const Imported combined = importFromTheMenu(harness, combinedInInkscape(), "import-combined-path");
    ASSERT_TRUE(combined.symbol);
    EXPECT_EQ(combined.symbol->name(), "heart-combined-in-inkscape");
    EXPECT_NEAR(combined.cellInk, reference.cellInk, reference.cellInk / 20)
        << "the cell draws the combined path as the classed file draws it";
    EXPECT_NEAR(combined.previewInk, reference.previewInk, reference.previewInk / 20) << "so does the inspector";

    // The layer list: the classed path's layer, and the one the import made
    // for the combined path (the heart's outline and hole and the circle).
    const auto layers = combined.symbol->unifiedAnnotation().layerTree.layerSet().layers;
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].subpathIndices, TessaryShared::SubpathIndexSet({0}));
    EXPECT_EQ(layers[1].subpathIndices, TessaryShared::SubpathIndexSet({1, 2, 3}));
    EXPECT_EQ(layers[1].info, TessaryShared::UnifiedLayerInfo::defaultValue());
    auto *pane = dynamic_cast<AnnotationPane *>(harness.window->area<InspectorArea>().sidebar().lowerPane());
    ASSERT_TRUE(pane && pane->list());
    std::size_t rows = 0;
    TessaryShared::AnnotationOutlineViewController &outline = *pane->list()->outline();
    for (QTreeWidgetItemIterator it(&outline); *it; ++it)
        rows += dynamic_cast<TessaryShared::LayerOutlineCell *>(outline.rowFor(*it)) != nullptr;
    EXPECT_EQ(rows, 2u) << "the list shows both layers";
}

} // namespace
