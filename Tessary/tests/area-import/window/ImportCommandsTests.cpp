// Imports in the assembled window: batches of templates, files handed to the
// application and the panel's, entities never expanded, the library that
// keeps what was read, and drops onto a drawn symbol.
#include "Tessary/tests/support/WindowCommandsFixture.h"
#include "Tessary/tests/support/WindowBrowsers.h"

#include "Tessary/browser/SymbolRenaming.h"
#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/shell/SymbolBrowserViewController.h"
#include "Tessary/shell/list/GlyphListViewController.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QSignalSpy>

#include <fstream>
#include <iterator>

// A batch goes on past the files it cannot import: the others are imported
// and selected, and one alert names every file left out with its reason (for
// Inkscape-saved masters that cannot be mixed, the master that differs and how).
TEST_F(WindowCommands, ImportBatchesNameEveryFileTheyLeaveOutWithItsReason)
{
    const fs::path good = templates() / "good.svg", shapes = templates() / "shape-group.svg",
                   malformed = templates() / "malformed.svg";
    const fs::path differing =
        fs::path(TESSARY_SOURCE_DIR) / "VexillaLib/tests/templates/fixtures/inkscape/heart-dot-missing-on-black-inkscape.svg";
    const fs::path binary = fs::path(temporary.path().toStdString()) / "binary.svg";
    {
        QFile out(QString::fromStdString(binary.string()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    }

    importer().importCustomSymbols({good, shapes, good}, false);
    finishImports(importer());
    auto alerts = takeAlerts(window());
    ASSERT_EQ(stored().size(), 2u) << (alerts.empty() ? "" : alerts[0].first + " " + alerts[0].second);
    EXPECT_EQ(stored()[0].displayName, "good");
    EXPECT_EQ(stored()[1].displayName, "good.2");
    QFile goodFile(QString::fromStdString(good.string()));
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray::fromStdString(stored()[0].svgData), goodFile.readAll());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "Some symbols could not be imported.");
    EXPECT_EQ(harness->navigation().sidebarSelection(), SidebarSelection::allCustomSymbols());

    // Four files left out of five, each with its name and reason, in order.
    library->drawn.clear();
    importer().importCustomSymbols({shapes, malformed, differing, good, binary}, false);
    finishImports(importer());
    ASSERT_EQ(stored().size(), 1u) << "the good file after the bad ones is imported";
    ASSERT_EQ(harness->navigation().selectedSymbols().size(), 1u) << "and selected";
    EXPECT_EQ(harness->navigation().selectedSymbols().front()->name(), stored()[0].displayName);
    alerts = takeAlerts(window());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "4 symbols could not be imported.");
    const QStringList entries = QString::fromStdString(alerts[0].second).split(QStringLiteral("\n\n"));
    ASSERT_EQ(entries.size(), 4) << alerts[0].second;
    EXPECT_EQ(entries[0].toStdString(), "shape-group.svg: Templates created using symbol components cannot be imported "
                                        "back into the Tessary app.");
    EXPECT_TRUE(entries[1].startsWith(QStringLiteral("malformed.svg: Errors: "))) << entries[1].toStdString();
    EXPECT_EQ(entries[2].toStdString(), "heart-dot-missing-on-black-inkscape.svg: Errors: The provided variants are not "
                                        "interpolatable. Black-S: 3 subpaths; Ultralight-S, Regular-S: 4 subpaths");
    EXPECT_EQ(entries[3].toStdString(), "binary.svg: The file “binary.svg” is not an SVG document.");

    library->drawn.clear();
    importer().importCustomSymbols({binary}, false);
    finishImports(importer());
    EXPECT_TRUE(stored().empty());
    alerts = takeAlerts(window());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "The symbol could not be imported.");
    EXPECT_EQ(alerts[0].second, "binary.svg: The file “binary.svg” is not an SVG document.");
}

TEST_F(WindowCommands, FilesHandedToTheApplicationImportOnlySVG)
{
    AppDelegate delegate(*harness->defaults, QApplication::palette());
    delegate.setWindow(&window());
    const fs::path png = fs::path(temporary.path().toStdString()) / "b.png";
    QFile(QString::fromStdString(png.string())).open(QIODevice::WriteOnly);
    EXPECT_TRUE(delegate.openFiles({templates() / "good.svg", png}));
    finishImports(importer());
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].displayName, "good");
    EXPECT_TRUE(takeAlerts(window()).empty());
}

TEST_F(WindowCommands, TheImportPanelHandsItsFilesOver)
{
    int shown = 0;
    importer().setImportPanel([&](QWidget *) -> std::optional<std::vector<fs::path>> {
        ++shown;
        return shown == 1 ? std::nullopt : std::optional(std::vector<fs::path>{templates() / "good.svg"});
    });
    ASSERT_TRUE(window().tryToPerform("importCustomSymbol:"));
    EXPECT_TRUE(stored().empty());
    importer().showImportPanel();
    finishImports(importer());
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(WindowCommands, EntitiesAreNeverExpanded)
{
    // A document type with an internal subset is not looked into; parsed
    // without it, the file is no template and the import says so.
    const fs::path file = fs::path(temporary.path().toStdString()) / "entities.svg";
    QFile out(QString::fromStdString(file.string()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;'>]>"
              "<svg xmlns='http://www.w3.org/2000/svg'><text id='template-version'>&b;</text></svg>");
    out.close();
    importer().importCustomSymbols({file}, false);
    finishImports(importer());
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(takeAlerts(window()).size(), 1u);
}

// A template whose document size is no number or an infinite one is refused
// as an unreadable one is, saying why; a size in another unit imports.
TEST_F(WindowCommands, ATemplateOfNoFiniteSizeIsRefusedWithItsReason)
{
    std::ifstream in(templates() / "good.svg", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    const std::string size = "width=\"3300\" height=\"2200\" viewBox=\"0 0 3300 2200\"";
    ASSERT_NE(good.find(size), std::string::npos);
    const struct {
        const char *file;
        std::string size;
        bool imports;
    } cases[] = {
        {"no number.svg", "width=\"NaN\" height=\"2200\"", false},
        {"infinite.svg", "width=\"3300\" height=\"Infinity\"", false},
        {"overflowing.svg", "width=\"3300\" height=\"2200\" viewBox=\"0 0 1e999 2200\"", false},
        {"millimetres.svg", "width=\"297mm\" height=\"210mm\"", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        library->drawn.clear();
        std::string data = good;
        data.replace(data.find(size), size.size(), c.size);
        const fs::path file = fs::path(temporary.path().toStdString()) / c.file;
        std::ofstream(file, std::ios::binary) << data;
        importer().importCustomSymbols({file}, false);
        finishImports(importer());
        const auto alerts = takeAlerts(window());
        if (c.imports) {
            EXPECT_EQ(stored().size(), 1u);
            EXPECT_TRUE(alerts.empty());
            continue;
        }
        EXPECT_TRUE(stored().empty());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0],
                  (std::pair<std::string, std::string>{"The symbol could not be imported.",
                                                       std::string(c.file) + ": Errors: SVG file could not be read."}));
    }
}

namespace {

class LibraryImport : public AppTest {};

// The bytes of the good template, as a file import reads them.
std::string goodTemplate()
{
    std::ifstream in(templates() / "good.svg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(LibraryImport, TheApplicationsLibraryKeepsImportedTemplatesAsDrawnSymbols)
{
    AppTestSupport::WindowHarness harness;
    WindowController &window = *harness.window;
    window.area<ImportArea>().importCustomSymbols({templates() / "good.svg"}, false);
    finishImports(window.area<ImportArea>());
    AppTestSupport::pumpEvents();
    EXPECT_TRUE(takeAlerts(window).empty());

    CustomSymbolManager &library = *harness.models().customSymbolManager;
    ASSERT_EQ(library.knownUUIDs().size(), 1u);
    const TskSymbolPtr symbol = library.symbol(*library.knownUUIDs().begin());
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->name(), "good");
    EXPECT_TRUE(dynamic_cast<const DrawnSymbol *>(symbol.get())) << "an imported template is a drawn symbol";
    EXPECT_EQ(harness.navigation().selectedSymbols(), std::vector<TskSymbolPtr>{symbol}) << "the new symbol is shown";

    // Templates dropped on the sidebar are taken and imported; one that does
    // not import makes no symbol and says why.
    EXPECT_TRUE(window.categoriesSidebar()->importDroppedTemplates({templates() / "malformed.svg"}));
    finishImports(window.area<ImportArea>());
    EXPECT_EQ(library.knownUUIDs().size(), 1u);
    EXPECT_EQ(takeAlerts(window).size(), 1u);
    EXPECT_TRUE(window.categoriesSidebar()->importDroppedTemplates({templates() / "good.svg"}));
    finishImports(window.area<ImportArea>());
    EXPECT_EQ(library.knownUUIDs().size(), 2u);
}

// The first row the view shows at its top edge.
QModelIndex topShownRow(QAbstractItemView &view)
{
    for (int y = 0; y < view.viewport()->height(); y += 2)
        for (int x = 0; x < view.viewport()->width(); x += 4)
            if (const QModelIndex index = view.indexAt(QPoint(x, y)); index.isValid())
                return index.siblingAtColumn(0);
    return {};
}

// A template dropped on the browser while it shows the custom symbols, in
// the grid and in the list: the view's model gains the one new row in its
// place and is not reset, the row at the top of the scrolled view stays
// there, and the new symbol is shown selected.
TEST_F(LibraryImport, AnImportInsertsItsRowAndKeepsWhatTheBrowserShows)
{
    QTemporaryDir folder;
    const fs::path file = fs::path(folder.path().toStdString()) / "Symbol 021 new.svg";
    fs::copy_file(templates() / "good.svg", file);
    const std::string svg = goodTemplate();
    AppTestSupport::WindowHarness harness;
    harness.show();
    CustomSymbolManager &library = *harness.models().customSymbolManager;
    for (int index = 0; index < 80; ++index) {
        char name[16];
        std::snprintf(name, sizeof name, "Symbol %03d", index);
        library.makeNewDrawnSymbol(name, std::nullopt, svg, true, std::nullopt);
    }
    harness.navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());
    for (const DisplayMode mode : {DisplayMode::grid, DisplayMode::list}) {
        SCOPED_TRACE(mode == DisplayMode::grid ? "grid" : "list");
        harness.navigation().setDisplayMode(mode);
        AppTestSupport::pumpEvents();
        SymbolBrowserViewController &browsers = *harness.window->browserContainer();
        QAbstractItemView &view = mode == DisplayMode::grid
                                      ? static_cast<QAbstractItemView &>(*AppTestSupport::gridBrowser(*harness.window)->collectionView())
                                      : *browsers.listViewController()->outlineView();
        ASSERT_TRUE(view.isVisible());
        QAbstractItemModel &model = *view.model();
        ASSERT_EQ(model.rowCount(), 80);
        const auto rowNamed = [&](const std::string &name) {
            for (int row = 0; row < model.rowCount(); ++row)
                if (model.index(row, mode == DisplayMode::grid ? 0 : 1).data().toString().toStdString() == name)
                    return model.index(row, 0);
            return QModelIndex();
        };
        const QModelIndex top = rowNamed("Symbol 020");
        ASSERT_TRUE(top.isValid());
        view.scrollTo(top, QAbstractItemView::PositionAtTop);
        AppTestSupport::pumpEvents();
        ASSERT_EQ(topShownRow(view), top);
        ASSERT_GT(view.verticalScrollBar()->value(), 0);
        const int scrolled = view.verticalScrollBar()->value();

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        ImportArea &importer = harness.window->area<ImportArea>();
        importer.importCustomSymbols({file}, true);
        finishImports(importer);
        AppTestSupport::pumpEvents();
        EXPECT_TRUE(takeAlerts(*harness.window).empty());

        EXPECT_EQ(resets.count(), 0) << "the rows are not refilled";
        ASSERT_EQ(model.rowCount(), 81);
        const QModelIndex made = rowNamed("Symbol 021 new");
        ASSERT_TRUE(made.isValid());
        EXPECT_EQ(made.row(), 22);
        ASSERT_EQ(inserts.count(), 1);
        EXPECT_FALSE(inserts[0][0].toModelIndex().isValid());
        EXPECT_EQ(inserts[0][1].toInt(), made.row());
        EXPECT_EQ(inserts[0][2].toInt(), made.row());

        EXPECT_EQ(topShownRow(view), rowNamed("Symbol 020")) << "the view keeps its place";
        EXPECT_EQ(view.verticalScrollBar()->value(), scrolled);
        const QModelIndexList selected = view.selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.front(), made) << "the new symbol is shown selected";
        EXPECT_EQ(harness.navigation().selectedSymbols().size(), 1u);
        EXPECT_EQ(harness.navigation().selectedSymbols().front()->name(), "Symbol 021 new");

        // Undone, the next browser starts from the same library.
        harness.window->undoManager().undo();
        AppTestSupport::pumpEvents();
        ASSERT_EQ(library.knownUUIDs().size(), 80u);
    }
}

// A template imported from the menu while the grid shows the custom symbols
// (scrolled down, one selected) or while a search is typed: the grid then
// shows every custom symbol in name order, as a window opened after the
// import would, the new one selected and scrolled into view. Shown already,
// the rows gain the new one in its place without being refilled.
TEST_F(LibraryImport, AnImportFromTheMenuShowsItsRowSelectedAmongTheCustomSymbols)
{
    QTemporaryDir folder;
    const std::string svg = goodTemplate();
    AppTestSupport::WindowHarness harness;
    harness.show();
    CustomSymbolManager &library = *harness.models().customSymbolManager;
    std::vector<std::string> names;
    for (int index = 0; index < 80; ++index) {
        char name[16];
        std::snprintf(name, sizeof name, "Symbol %03d", index);
        library.makeNewDrawnSymbol(name, std::nullopt, svg, true, std::nullopt);
        names.emplace_back(name);
    }
    NavigationModel &navigation = harness.navigation();
    navigation.setDisplayMode(DisplayMode::grid);
    struct Case {
        const char *what;
        std::function<void()> show;
        std::string imported;
        bool refilled; // another list was shown
    };
    const std::vector<Case> cases = {
        {"the custom symbols, scrolled to the start",
         [&] { navigation.setSidebarSelection(SidebarSelection::allCustomSymbols()); }, "Symbol 002 new", false},
        {"the custom symbols, scrolled down with one selected",
         [&] {
             navigation.setSidebarSelection(SidebarSelection::allCustomSymbols());
             AppTestSupport::pumpEvents();
             QAbstractItemView &grid = *AppTestSupport::gridBrowser(*harness.window)->collectionView();
             grid.scrollTo(grid.model()->index(40, 0), QAbstractItemView::PositionAtTop);
             grid.selectionModel()->select(grid.model()->index(41, 0), QItemSelectionModel::ClearAndSelect);
         },
         "Symbol 070 new", false},
        {"a search", [&] { navigation.setUserSearchString("symbol 01"); }, "Symbol 011 new", true},
        {"the catalogue", [&] { navigation.setSidebarSelection(SidebarSelection::allSystemSymbols()); },
         "Symbol 030 new", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.show();
        AppTestSupport::pumpEvents();
        QAbstractItemView &grid = *AppTestSupport::gridBrowser(*harness.window)->collectionView();
        ASSERT_TRUE(grid.isVisible());
        QAbstractItemModel &model = *grid.model();
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        const fs::path file = fs::path(folder.path().toStdString()) / (c.imported + ".svg");
        fs::copy_file(templates() / "good.svg", file);
        ImportArea &importer = harness.window->area<ImportArea>();
        importer.importCustomSymbols({file}, false);
        finishImports(importer);
        AppTestSupport::pumpEvents();
        EXPECT_TRUE(takeAlerts(*harness.window).empty());
        names.push_back(c.imported);
        std::sort(names.begin(), names.end());

        EXPECT_EQ(navigation.sidebarSelection(), SidebarSelection::allCustomSymbols());
        EXPECT_EQ(navigation.searchString(), "");
        std::vector<std::string> shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.push_back(model.index(row, 0).data().toString().toStdString());
        EXPECT_EQ(shown, names);
        if (!c.refilled) {
            EXPECT_EQ(resets.count(), 0) << "the rows are not refilled";
            EXPECT_EQ(inserts.count(), 1);
        }
        const auto at = std::find(names.begin(), names.end(), c.imported) - names.begin();
        const QModelIndexList selected = grid.selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.front().row(), at) << "the new symbol is shown selected";
        ASSERT_EQ(navigation.selectedSymbols().size(), 1u);
        EXPECT_EQ(navigation.selectedSymbols().front()->name(), c.imported);
        EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(selected.front()))) << "and scrolled to";
    }
}

// A search in the window over a library of many custom symbols finds them
// by their names as they are now, after an import, a rename and a deletion,
// where the ranking puts them (of equal relevance, in name order), and the
// catalogue's symbols by their names and search terms as before.
TEST_F(LibraryImport, ASearchFindsCustomSymbolsByTheirNamesAfterAnImportARenameAndADeletion)
{
    QTemporaryDir folder;
    const fs::path file = fs::path(folder.path().toStdString()) / "Symbol 025.svg";
    fs::copy_file(templates() / "good.svg", file);
    const std::string svg = goodTemplate();
    AppTestSupport::WindowHarness harness;
    harness.show();
    auto &library = dynamic_cast<LibraryCustomSymbolManager &>(*harness.models().customSymbolManager);
    for (int index = 0; index < 80; index += 2) {
        char name[16];
        std::snprintf(name, sizeof name, "Symbol %03d", index);
        library.makeNewDrawnSymbol(name, std::nullopt, svg, true, std::nullopt);
    }
    NavigationModel &navigation = harness.navigation();
    const auto found = [&](const std::string &text) {
        navigation.setUserSearchString(text);
        AppTestSupport::pumpEvents();
        std::vector<std::string> names;
        for (std::size_t row = 0; row < navigation.filteredKeys().size(); ++row)
            names.push_back(navigation.symbol(static_cast<std::ptrdiff_t>(row))->name());
        navigation.setUserSearchString("");
        return names;
    };
    TskSymbolPtr imported;
    struct Step {
        const char *what;
        std::function<void()> change;
        std::vector<std::pair<std::string, std::vector<std::string>>> searches;
    };
    const std::vector<Step> steps = {
        {"before",
         [] {},
         {{"symbol 02", {"Symbol 020", "Symbol 022", "Symbol 024", "Symbol 026", "Symbol 028"}}, {"new", {"plus"}}}},
        {"imported",
         [&] {
             ImportArea &importer = harness.window->area<ImportArea>();
             importer.importCustomSymbols({file}, false);
             finishImports(importer);
             AppTestSupport::pumpEvents();
             ASSERT_EQ(navigation.selectedSymbols().size(), 1u);
             imported = navigation.selectedSymbols().front();
         },
         {{"symbol 02", {"Symbol 020", "Symbol 022", "Symbol 024", "Symbol 025", "Symbol 026", "Symbol 028"}},
          {"symbol 025", {"Symbol 025"}}}},
        {"renamed",
         [&] { EXPECT_TRUE(renameSymbol(imported, "New lantern")); },
         {{"symbol 02", {"Symbol 020", "Symbol 022", "Symbol 024", "Symbol 026", "Symbol 028"}},
          {"lantern", {"New lantern"}},
          {"new", {"plus", "New lantern"}}}},
        {"deleted",
         [&] { EXPECT_TRUE(library.deleteSymbolAndDependents(imported->id().customUUID().value())); },
         {{"lantern", {}}, {"new", {"plus"}}, {"symbol 02", {"Symbol 020", "Symbol 022", "Symbol 024", "Symbol 026", "Symbol 028"}}}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        for (const auto &[text, names] : step.searches)
            EXPECT_EQ(found(text), names) << text;
    }
}

// A template of three masters of `shapes` small squares each, the way large
// templates come from drawing programs: one path element per shape.
std::string manyShapesTemplate(int shapes)
{
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3300\" height=\"2200\" "
                      "viewBox=\"0 0 3300 2200\">\n<text id=\"template-version\">Template v.3.0</text>\n"
                      "<line id=\"Baseline-S\" x1=\"0\" y1=\"696\" x2=\"3300\" y2=\"696\"/>\n"
                      "<line id=\"Capline-S\" x1=\"0\" y1=\"625.5\" x2=\"3300\" y2=\"625.5\"/>\n";
    const std::pair<const char *, double> masters[] = {{"Ultralight-S", 400}, {"Regular-S", 1400}, {"Black-S", 2400}};
    char buffer[256];
    for (const auto &[name, x] : masters) {
        svg += std::string("<g id=\"") + name + "\">\n";
        for (int i = 0; i < shapes; ++i) {
            std::snprintf(buffer, sizeof buffer, "<path d=\"M%.2f %.2fh0.4v0.4h-0.4z\"/>\n", x + 4 + (i % 100) * 0.7,
                          625.5 + (i / 100) * 0.6);
            svg += buffer;
        }
        svg += "</g>\n";
        std::snprintf(buffer, sizeof buffer,
                      "<line id=\"left-margin-%s\" x1=\"%.1f\" y1=\"600\" x2=\"%.1f\" y2=\"696\"/>\n"
                      "<line id=\"right-margin-%s\" x1=\"%.1f\" y1=\"600\" x2=\"%.1f\" y2=\"696\"/>\n",
                      name, x, x, name, x + 80, x + 80);
        svg += buffer;
    }
    return svg + "</svg>\n";
}

TEST_F(LibraryImport, TheWindowAnswersWhileALargeTemplateIsRead)
{
    QTemporaryDir folder;
    const fs::path file = fs::path(folder.path().toStdString()) / "many.svg";
    { std::ofstream(file) << manyShapesTemplate(10000); }
    AppTestSupport::WindowHarness harness;
    harness.show();
    WindowController &window = *harness.window;
    ImportArea &importer = window.area<ImportArea>();
    CustomSymbolManager &library = *harness.models().customSymbolManager;
    std::vector<std::string> events;
    // The loop runs free until the import ends (no waiting helper that
    // sleeps between its turns).
    QEventLoop untilImported;
    auto finished = importer.importDidFinish().sink([&] {
        events.push_back("imported");
        untilImported.quit();
    });

    // The main loop keeps turning while the template is read: each turn
    // queues the next one as long as the import runs. The first finds the
    // window answering: busy, nothing made yet, and the search field taking
    // keys. Read on the main loop, the whole read would be one turn, with a
    // turn before it and one after; read beside it, the loop turns freely
    // (a turn is a few calls, the read of 30,000 paths takes thousands of
    // times as long), so a hundred turns are far below what any machine
    // makes however busy, and far above what a read on the loop allows.
    QLineEdit &search = *window.toolbar()->searchField();
    int turnsWhileReading = 0;
    std::function<void()> turn = [&] {
        if (!importer.isImporting())
            return;
        if (turnsWhileReading++ == 0) {
            events.push_back("answered");
            EXPECT_EQ(window.cursor().shape(), Qt::BusyCursor) << "the window shows it is busy";
            EXPECT_TRUE(library.knownUUIDs().empty());
            QTest::keyClicks(&search, "tra");
            EXPECT_EQ(harness.navigation().searchString(), "tra");
            QTest::keyClick(&search, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(&search, Qt::Key_Backspace);
        }
        Platform::MainLoop::post(turn);
    };
    Platform::MainLoop::post(turn);
    importer.importCustomSymbols({file}, false);
    EXPECT_TRUE(events.empty()) << "the import returns before the file is read";
    untilImported.exec();
    EXPECT_EQ(events, (std::vector<std::string>{"answered", "imported"}));
    EXPECT_GE(turnsWhileReading, 100) << "the main loop stood still while the template was read";
    EXPECT_TRUE(takeAlerts(window).empty());
    EXPECT_NE(window.cursor().shape(), Qt::BusyCursor);

    ASSERT_EQ(library.knownUUIDs().size(), 1u);
    const auto symbol = std::dynamic_pointer_cast<DrawnSymbol>(library.symbol(*library.knownUUIDs().begin()));
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->name(), "many");
    EXPECT_EQ(harness.navigation().selectedSymbols(), std::vector<TskSymbolPtr>{symbol});
}

TEST_F(LibraryImport, BatchesArriveInTheOrderTheyBeganAndEachIsOneStepToUndo)
{
    AppTestSupport::WindowHarness harness;
    WindowController &window = *harness.window;
    ImportArea &importer = window.area<ImportArea>();
    CustomSymbolManager &library = *harness.models().customSymbolManager;
    QTemporaryDir folder;
    const fs::path large = fs::path(folder.path().toStdString()) / "large.svg";
    { std::ofstream(large) << manyShapesTemplate(2000); }
    // The symbols each batch made (shown selected), by name: names are made
    // unique in the order the symbols are stored.
    std::vector<std::set<std::string>> batches;
    auto finished = importer.importDidFinish().sink([&] {
        std::set<std::string> names;
        for (const TskSymbolPtr &symbol : harness.navigation().selectedSymbols())
            names.insert(symbol->name());
        batches.push_back(names);
    });
    // The large batch first: the small one after it waits for it.
    importer.importCustomSymbols({large, templates() / "good.svg"}, false);
    importer.importCustomSymbols({templates() / "good.svg"}, false);
    finishImports(importer);
    EXPECT_EQ(batches, (std::vector<std::set<std::string>>{{"large", "good"}, {"good.2"}}));
    ASSERT_EQ(library.knownUUIDs().size(), 3u);

    Platform::UndoManager &undo = window.undoManager();
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(library.knownUUIDs().size(), 2u) << "the second batch goes alone";
    undo.undo();
    EXPECT_TRUE(library.knownUUIDs().empty());
}

TEST_F(LibraryImport, ClosingTheWindowCallsOffAnImportUnderWay)
{
    QTemporaryDir folder;
    std::vector<fs::path> files;
    for (int i = 0; i < 4; ++i) {
        files.push_back(fs::path(folder.path().toStdString()) / ("many-" + std::to_string(i) + ".svg"));
        std::ofstream(files.back()) << manyShapesTemplate(5000);
    }
    auto harness = std::make_unique<AppTestSupport::WindowHarness>();
    harness->window->area<ImportArea>().importCustomSymbols(files, false);
    harness.reset();
    // What was read arrives after the window has gone, and is dropped: the
    // library opened again holds no symbol of the batch, or all of it where
    // it was read and stored before the window went.
    AppTestSupport::pumpEvents();
    AppTestSupport::WindowHarness again;
    const std::size_t kept = again.models().customSymbolManager->knownUUIDs().size();
    EXPECT_TRUE(kept == 0 || kept == files.size()) << kept;
}

} // namespace

namespace {

QMimeData *fileDrop(const std::vector<fs::path> &files)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const fs::path &file : files)
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    data->setUrls(urls);
    return data;
}

// Answers the replacement question with the button of that title.
void answerReplacement(QWidget &window, const QString &button)
{
    auto *question = window.findChild<QMessageBox *>(QStringLiteral("replaceTemplateAlert"));
    ASSERT_TRUE(question && question->isVisible());
    for (QAbstractButton *candidate : question->buttons())
        if (candidate->text() == button)
            candidate->click();
    AppTestSupport::pumpEvents();
}

TEST_F(LibraryImport, ADropOntoADrawnSymbolReplacesItsTemplateAfterAsking)
{
    AppTestSupport::WindowHarness harness;
    WindowController &window = *harness.window;
    CustomSymbolManager &library = *harness.models().customSymbolManager;
    const TskSymbolPtr system = harness.navigation().symbol(0);
    ASSERT_TRUE(system && system->id().kind() != TskSymbol::Identifier::Case::customUUID);
    ImportArea &importer = window.area<ImportArea>();
    importer.importCustomSymbols({templates() / "good.svg"}, false);
    finishImports(importer);
    AppTestSupport::pumpEvents();
    const auto drawn = std::dynamic_pointer_cast<DrawnSymbol>(library.symbol(*library.knownUUIDs().begin()));
    ASSERT_TRUE(drawn);
    const std::string before = drawn->templateSVG();

    QTemporaryDir folder;
    const fs::path replacement = fs::path(folder.path().toStdString()) / "Other Name.svg";
    std::string text = before;
    text.insert(text.rfind("</svg>"), "<!-- drawn again -->");
    { std::ofstream(replacement) << text; }
    const std::unique_ptr<QMimeData> two(fileDrop({replacement, templates() / "good.svg"}));

    // Onto a system symbol nothing is taken.
    EXPECT_FALSE(importer.canAcceptSymbolFileDrop(*two, system));
    EXPECT_TRUE(importer.canAcceptSymbolFileDrop(*two, drawn));

    // "Cancel" changes nothing; "Replace" takes the first file only.
    ASSERT_TRUE(importer.acceptSymbolFileDrop(*two, drawn));
    answerReplacement(window, QStringLiteral("Cancel"));
    EXPECT_EQ(drawn->templateSVG(), before);
    ASSERT_TRUE(importer.acceptSymbolFileDrop(*two, drawn));
    answerReplacement(window, QStringLiteral("Replace"));
    EXPECT_EQ(drawn->templateSVG(), text);
    EXPECT_EQ(drawn->templateName(), "Other Name.svg");
    EXPECT_TRUE(drawn->hasConcreteSource());
    EXPECT_EQ(library.knownUUIDs().size(), 1u) << "a replacement makes no new symbol";
    harness.window->undoManager().undo();
    EXPECT_EQ(drawn->templateSVG(), before) << "the replacement is undoable";

    // A template made with symbol components is refused before asking.
    const std::unique_ptr<QMimeData> shapes(fileDrop({templates() / "shape-group.svg"}));
    ASSERT_TRUE(importer.acceptSymbolFileDrop(*shapes, drawn));
    EXPECT_EQ(takeAlerts(window), (std::vector<std::pair<std::string, std::string>>{
                                      {"The template could not be imported.",
                                       "Templates created using symbol components cannot be imported back into the "
                                       "Tessary app."}}));
}

} // namespace
