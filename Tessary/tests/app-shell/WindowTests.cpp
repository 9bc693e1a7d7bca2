// The main window on the fixture catalogue: its size and columns, the
// autosaved frame and column widths, the title, the grid in step with the
// navigation model, commands through the responder chain.
#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/library/FileSystemSync.h"
#include "Tessary/shell/SymbolBrowserViewController.h"
#include "Tessary/shell/collections/CollectionsArea.h"
#include "Tessary/shell/gallery/GalleryViewController.h"
#include "Tessary/shell/gallery/OneUpCanvas.h"
#include "Tessary/shell/list/GlyphListViewController.h"
#include "Tessary/library/UnsavedChanges.h"
#include "Tessary/shell/toolbar/MainToolbar.h"
#include "Tessary/tests/support/SmallDisk.h"
#include "Tessary/tests/support/WindowHarness.h"
#include "Tessary/tests/support/WindowBrowsers.h"
#include "TessaryShared/catalogue/LibraryPackage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QTest>

#include <fstream>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
using AppTestSupport::WindowHarness;

using WindowTest = AppTest;

// Each test builds a whole window through WindowHarness, drives it by changing the navigation
// model or by sending events to its widgets, and reads the outcome back from the widgets and the
// model. Many changes reach the views on a later turn of the event loop, so pumpEvents usually
// stands between a change and its checks. State that a start should find, such as stored defaults
// or a damaged package, is written before the harness is made. Where persistence matters, a second
// harness in the same test reads what the first one stored.
TEST_F(WindowTest, TheWindowOpensAt1200By800WithThreeColumns)
{
    WindowHarness harness;
    harness.show();
    EXPECT_EQ(harness.window->centralWidget()->size(), QSize(1200, 800));
    QSplitter *split = harness.window->splitView();
    ASSERT_EQ(split->count(), 3);
    const int minimums[] = {200, 150, 400};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(split->widget(i)->minimumWidth(), minimums[i]);
        // A collapsed column reports size zero, so this also shows that all three columns start
        // open.
        EXPECT_GE(split->sizes()[i], minimums[i]);
    }
    EXPECT_EQ(split->widget(1), harness.window->browserContainer());
    EXPECT_EQ(harness.window->browserContainer()->currentWidget(), AppTestSupport::gridBrowser(*harness.window));
    EXPECT_TRUE(harness.window->isInspectorVisible());
    EXPECT_EQ(harness.window->inspectorMenuTitle(), "Hide Inspector");
    EXPECT_EQ(harness.window->categorySidebarMenuTitle(), "Hide Sidebar");
    // Size zero collapses the third column in spite of its minimum of 400. The visibility and the
    // menu title are checked without pumping events, so both must follow the splitter at once.
    split->setSizes({300, 900, 0});
    EXPECT_FALSE(harness.window->isInspectorVisible());
    EXPECT_EQ(harness.window->inspectorMenuTitle(), "Show Inspector");
}

// The browsers that are not shown do no work for a key or a selection: the
// hidden list neither refills nor re-sorts, the hidden gallery does not
// rebuild its canvas or its strip. Shown, each catches up at once.
TEST_F(WindowTest, HiddenBrowsersWaitForAKeyOrASelectionAndCatchUpWhenShown)
{
    WindowHarness harness;
    harness.show();
    SymbolBrowserViewController &browsers = *harness.window->browserContainer();
    GlyphListViewController &list = *browsers.listViewController();
    GalleryViewController &gallery = *browsers.galleryViewController();
    GlyphGridViewController &strip = *browsers.stripViewController();
    ASSERT_EQ(browsers.currentWidget(), AppTestSupport::gridBrowser(*harness.window));
    EXPECT_EQ(list.reloadCount(), 0) << "the hidden list built no rows before the window showed";
    // The strip and the gallery may already have loaded while the window was shown, so they are
    // compared with a starting count, while the list must still be at zero.
    const int stripReloads = strip.reloadCount();
    const int galleryReloads = gallery.reloadCount();

    QLineEdit &field = *harness.window->toolbar()->searchField();
    field.setFocus();
    // Three keys and a Backspace leave "tr", which still matches "trash", so the symbol selected
    // next is among the search's results.
    QTest::keyClicks(&field, QStringLiteral("tra"));
    pumpEvents();
    QTest::keyClick(&field, Qt::Key_Backspace);
    pumpEvents();
    ASSERT_EQ(harness.navigation().searchString(), "tr");
    harness.navigation().setSelectedSymbols({WindowModels::symbol("trash", harness.navigation())});
    pumpEvents();
    const int gridReloads = AppTestSupport::gridBrowser(*harness.window)->reloadCount();
    EXPECT_GT(gridReloads, 0) << "the grid on screen follows every key";
    EXPECT_EQ(list.reloadCount(), 0) << "no refill of the hidden list";
    EXPECT_EQ(strip.reloadCount(), stripReloads) << "no reload of the hidden strip";
    EXPECT_EQ(gallery.reloadCount(), galleryReloads) << "no rebuild of the hidden gallery";

    // Shown, the list shows the search's rows and the selection.
    harness.navigation().setDisplayMode(DisplayMode::list);
    pumpEvents();
    ASSERT_EQ(browsers.currentWidget(), &list);
    // Four keys and a selection passed while the list was hidden, and a single refill has to cover
    // them all.
    EXPECT_EQ(list.reloadCount(), 1);
    ASSERT_EQ(list.model()->rowCount(), static_cast<int>(harness.navigation().filteredKeys().size()));
    std::vector<std::string> rows;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        rows.push_back(list.symbol(list.model()->index(row, 0))->name());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "trash"), rows.end());
    // The selection was made while the list was hidden, so it must be applied after the refill,
    // when the rows it refers to exist.
    EXPECT_EQ(list.targetSymbols(), std::vector<TskSymbolPtr>{WindowModels::symbol("trash", harness.navigation())});

    // The gallery shows the selected symbol over a strip of the search's cells.
    harness.navigation().setDisplayMode(DisplayMode::gallery);
    pumpEvents();
    ASSERT_EQ(browsers.currentWidget(), &gallery);
    EXPECT_EQ(gallery.canvas().symbol(), WindowModels::symbol("trash", harness.navigation()));
    EXPECT_EQ(strip.collectionView()->model()->rowCount(), static_cast<int>(harness.navigation().filteredKeys().size()));
    EXPECT_EQ(strip.targetSymbols(), std::vector<TskSymbolPtr>{WindowModels::symbol("trash", harness.navigation())});
    // Now the list is hidden again: another key leaves it alone.
    const int listReloads = list.reloadCount();
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_Backspace);
    pumpEvents();
    EXPECT_EQ(list.reloadCount(), listReloads);
}

// A switch to the list before the window ever showed shows the rows of the
// search at once.
TEST_F(WindowTest, AListChosenBeforeTheWindowShowsHasItsRowsAtOnce)
{
    // The harness is never shown in this test, so the rows have to come from the switch of display
    // mode and not from a show or paint event.
    WindowHarness harness;
    harness.navigation().setSearchString("trash");
    harness.navigation().setDisplayMode(DisplayMode::list);
    pumpEvents();
    GlyphListViewController *list = harness.window->browserContainer()->listViewController();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), static_cast<int>(harness.navigation().filteredKeys().size()));
    EXPECT_EQ(list->symbol(list->model()->index(0, 0))->name(), "trash");
}

// The weight chosen in the toolbar's pop-up reaches every browser with no
// part of the window handing it on: the grid draws its cells anew, the
// hidden list and strip take the weight for their next paint, and the
// gallery's canvas draws at it.
TEST_F(WindowTest, TheWeightPopUpAloneReachesTheGridTheListAndTheGallery)
{
    WindowHarness harness;
    harness.show();
    FontPickerModel &fonts = *harness.models().fontPickerModel;
    // The test relies on starting at regular: the images can differ only if black is a real change
    // of weight.
    ASSERT_EQ(fonts.selectedWeight(), TessaryShared::HaldenWeight::regular);
    harness.navigation().setSelectedSymbols({WindowModels::symbol("trash", harness.navigation())});
    pumpEvents();
    SymbolBrowserViewController &browsers = *harness.window->browserContainer();
    GlyphGridViewController &grid = *AppTestSupport::gridBrowser(*harness.window);
    QWidget *cells = grid.collectionView()->viewport();
    // Taken after the selection has settled, so the highlight is in both images and cannot account
    // for the difference between them.
    const QImage before = cells->grab().toImage();

    auto *weight = harness.window->toolbar()->findChild<QComboBox *>(QStringLiteral("fontWeightPopUp"));
    ASSERT_TRUE(weight);
    const int black = weight->findData(QStringLiteral("black"));
    // This guards the loop below, which presses Down until it reaches this index. It fails if
    // black lies above the current entry, and also if findData returned -1, since the current
    // index is never below -1.
    ASSERT_GT(black, weight->currentIndex());
    weight->setFocus();
    while (weight->currentIndex() < black)
        QTest::keyClick(weight, Qt::Key_Down);
    pumpEvents();
    ASSERT_EQ(fonts.selectedWeight(), TessaryShared::HaldenWeight::black);

    EXPECT_EQ(grid.currentWeight(), TessaryShared::HaldenWeight::black);
    const QImage after = cells->grab().toImage();
    // The pixels are compared by coordinate, which only makes sense for images of equal size.
    ASSERT_EQ(after.size(), before.size());
    // Each differing pixel adds one, as the comparison converts to 0 or 1. The limit of 100 asks
    // for redrawn glyphs and not a few stray pixels.
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            changed += after.pixel(x, y) != before.pixel(x, y);
    EXPECT_GT(changed, 100) << "the cells are drawn at the heavier weight";
    EXPECT_EQ(browsers.listViewController()->currentWeight(), TessaryShared::HaldenWeight::black);
    EXPECT_EQ(browsers.stripViewController()->currentWeight(), TessaryShared::HaldenWeight::black);

    // The gallery was hidden when the weight changed, so its canvas is checked only after it has
    // been shown.
    harness.navigation().setDisplayMode(DisplayMode::gallery);
    pumpEvents();
    GalleryViewController &gallery = *browsers.galleryViewController();
    ASSERT_EQ(browsers.currentWidget(), &gallery);
    EXPECT_EQ(gallery.canvas().symbol(), WindowModels::symbol("trash", harness.navigation()));
    EXPECT_EQ(gallery.canvas().metrics().weight, TessaryShared::HaldenWeight::black);
}

TEST_F(WindowTest, FrameAndColumnsComeBackFromTheirAutosaveNames)
{
    {
        // The inner scope destroys the first window before the second is made, so the second can
        // get its frame and columns only from what was stored.
        WindowHarness harness;
        harness.show();
        harness.window->resize(1400, 900);
        harness.window->splitView()->setSizes({260, 700, 440});
        // QSplitter sends splitterMoved when a handle is dragged but not from setSizes, so the
        // test emits it to stand for the end of a drag: handle 1 at position 260.
        emit harness.window->splitView()->splitterMoved(260, 1);
        pumpEvents();
        // Writes the values out while the first harness still exists, so that the next one finds
        // them in the file.
        harness.defaults->flush();
    }
    WindowHarness again;
    again.show();
    EXPECT_EQ(again.window->size(), QSize(1400, 900));
    // The widths set above add up to the window's width, 260 + 700 + 440 = 1400, so they can come
    // back without being scaled.
    EXPECT_EQ(again.window->splitView()->sizes()[0], 260);
    EXPECT_EQ(again.window->splitView()->sizes()[2], 440);
}

TEST_F(WindowTest, TheTitleAndTheGridFollowTheNavigationModel)
{
    WindowHarness harness;
    harness.show();
    NavigationModel &navigation = harness.navigation();
    // The expected title is put together from the model's own title and count, so the test holds
    // for whatever number of symbols the fixture has.
    EXPECT_EQ(harness.window->windowTitle().toStdString(),
              navigation.title(SidebarSelection::allSystemSymbols()) + " — " +
                  std::to_string(navigation.shownSymbolCount()) + " Symbols Shown");

    navigation.setUserSearchString("trash");
    // Checked before any events are pumped: the title must still be the old one, because the
    // window reads the model on a later turn and not inside the setter.
    EXPECT_FALSE(harness.window->windowTitle().startsWith("Search All")) << "read on a later turn";
    pumpEvents();
    EXPECT_TRUE(harness.window->windowTitle().startsWith("Search All"));
    QAbstractItemView *grid = AppTestSupport::gridBrowser(*harness.window)->collectionView();
    EXPECT_EQ(grid->model()->rowCount(), static_cast<int>(navigation.filteredKeys().size()));

    // The selection is set by key on the model, and exactly one selected cell in the grid shows
    // that it was carried to the view.
    navigation.setSelectedKeys({navigation.filteredKeys().front()});
    pumpEvents();
    EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 1);
}

TEST_F(WindowTest, SelectAllReachesTheFocusedGridThroughTheMenu)
{
    WindowHarness harness;
    harness.showWithMenus();
    // The command goes to whichever view has the focus, so the grid needs it before the action is
    // triggered.
    AppTestSupport::gridBrowser(*harness.window)->collectionView()->setFocus();
    pumpEvents();
    QAction *selectAll = nullptr;
    for (QAction *menu : harness.window->menuBar()->actions())
        for (QAction *item : menu->menu()->actions())
            if (item->text() == "Select All")
                selectAll = item;
    ASSERT_NE(selectAll, nullptr);
    // Triggering the menu's own action tests the route from menu to grid; calling the grid
    // directly would pass even if that route were broken.
    selectAll->trigger();
    EXPECT_EQ(harness.navigation().selectedKeys().size(), harness.navigation().filteredKeys().size());
}

// A designer can type a search at once: the first keyboard focus of a new
// window is the toolbar's search field.
TEST_F(WindowTest, ANewWindowStartsWithTheFocusInTheSearchField)
{
    WindowHarness harness;
    harness.showWithMenus();
    pumpEvents();
    QLineEdit *field = harness.window->toolbar()->searchField();
    ASSERT_NE(field, nullptr);
    // This asks the window for its focus widget and not the application, so the answer does not
    // depend on the window being the active one. On failure the message names the class and object
    // that had the focus instead.
    ASSERT_EQ(harness.window->focusWidget(), field)
        << (harness.window->focusWidget() ? harness.window->focusWidget()->metaObject()->className() : "none") << " "
        << (harness.window->focusWidget() ? harness.window->focusWidget()->objectName().toStdString() : "");
    // The keys go to whatever has the focus, not to the field by name, as they would for someone
    // typing straight away.
    QTest::keyClicks(harness.window->focusWidget(), "tra");
    pumpEvents();
    EXPECT_EQ(harness.navigation().searchString(), "tra");
}

TEST_F(WindowTest, FindFocusesTheSearchFieldEscapeClearsItAndTypingSelectsInView)
{
    WindowHarness harness;
    // Made small before it is shown so that the grid cannot display every symbol; the scrolling
    // check further down depends on it.
    harness.window->resize(900, 500);
    harness.showWithMenus();
    QListView *grid = AppTestSupport::gridBrowser(*harness.window)->collectionView();
    grid->setFocus();
    pumpEvents();
    // The shortcut has to be seen moving the focus, so the grid must really hold it first.
    ASSERT_EQ(QApplication::focusWidget(), grid);

    // The platform's Find, typed in the grid, goes to the search field.
    QLineEdit *field = harness.window->toolbar()->searchField();
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    pumpEvents();
    EXPECT_EQ(QApplication::focusWidget(), field);

    // Escape in the field clears it, and the search with it.
    QTest::keyClicks(field, "tra");
    ASSERT_EQ(harness.navigation().searchString(), "tra");
    QTest::keyClick(field, Qt::Key_Escape);
    pumpEvents();
    // Both the field's text and the model's search are checked, since clearing one without the
    // other would leave the grid filtered by text that nobody can see.
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(harness.navigation().searchString(), "");

    // Typing a name far down the grid selects it and brings it into view;
    // the arrow keys go on from there.
    grid->setFocus();
    pumpEvents();
    NavigationModel &navigation = harness.navigation();
    // The last but one, so that it has a neighbour on both sides: with 50 symbols this is row 48,
    // and rows 47 and 49 both exist.
    const int row = static_cast<int>(navigation.filteredKeys().size()) - 2;
    // Above zero means at least three symbols, which keeps both row - 1 and row + 1 valid below.
    ASSERT_GT(row, 0);
    const TskSymbolPtr wanted = navigation.symbol(row);
    ASSERT_FALSE(grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(row, 0))))
        << "the window is small enough for the symbol to start out of view";
    QTest::keyClicks(grid, QString::fromStdString(wanted->name()));
    pumpEvents();
    ASSERT_EQ(navigation.selectedSymbols(), std::vector<TskSymbolPtr>{wanted});
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(row, 0))));
    // The number of columns depends on the width, so the wanted cell may be the first on its line.
    // Equal tops mean that the left neighbour is on the same line and Left is pressed; otherwise
    // Right is.
    const bool leftOnItsLine =
        grid->visualRect(grid->model()->index(row - 1, 0)).top() == grid->visualRect(grid->model()->index(row, 0)).top();
    QTest::keyClick(grid, leftOnItsLine ? Qt::Key_Left : Qt::Key_Right);
    pumpEvents();
    EXPECT_EQ(navigation.selectedSymbols(), std::vector<TskSymbolPtr>{navigation.symbol(leftOnItsLine ? row - 1 : row + 1)});
}

TEST_F(WindowTest, BadDefaultsNeverStopTheWindow)
{
    std::filesystem::create_directories(configHome() / "com.orthane.Tessary");
    // The JSON breaks off after the colon, so the file as a whole does not parse; the table
    // further down covers files that parse but hold unusable values.
    std::ofstream(configHome() / "com.orthane.Tessary/UserDefaults.json") << "{\"SymbolBrowserDisplayMode\": ";
    {
        WindowHarness harness;
        harness.show();
        EXPECT_EQ(harness.navigation().displayMode(), DisplayMode::grid);
    }
    // The unreadable file is kept under another name, so a bad file neither stops the start nor
    // vanishes.
    EXPECT_TRUE(std::filesystem::exists(configHome() / "com.orthane.Tessary/UserDefaults.json.corrupt"));

    // A list of pairs and not a map, because two of the keys appear twice with different bad
    // values: a wrong type, an unknown name, an array that is too short, and a negative or huge
    // number.
    const std::vector<std::pair<std::string, nlohmann::json>> values = {
        {"SymbolBrowserDisplayMode", "abc"}, {"SymbolBrowserDisplayMode", 7},
        {"selectedFamily", "No Such Family"}, {"WindowFrame main", {1, 2}},
        {"SplitViewColumns mainSplitView", {"a", "b", "c"}}, {"WindowFrame main", {0, 0, -5, 1e12}},
    };
    for (const auto &[key, value] : values) {
        Platform::UserDefaults defaults;
        defaults.set(key, value);
        // Flushed before the harness is made, because the harness has a defaults object of its own
        // and can learn of the value only from the file.
        defaults.flush();
        WindowHarness harness;
        harness.show();
        EXPECT_EQ(harness.navigation().displayMode(), DisplayMode::grid) << key;
        // The family is checked for every row, so a bad frame or column value must not disturb the
        // font choice either.
        EXPECT_EQ(harness.models().fontPickerModel->selectedFamily(), "Halden Pro") << key;
        EXPECT_FALSE(harness.navigation().filteredKeys().empty()) << key;
    }
}

} // namespace

namespace {

// What a start leaves for later waits for the window's first paint: a
// package of the library that does not read is named once the window is up,
// not while it is made and laid out, and once only.
TEST_F(WindowTest, WhatAStartLeavesForLaterBeginsAtTheFirstPaint)
{
    const std::optional<std::filesystem::path> library = TessaryShared::libraryPackagePath();
    ASSERT_TRUE(library);
    // The folder has the form of a stored symbol, a UUID with the package extension, so the
    // library takes it for one of its own and fails only on the record inside.
    const std::filesystem::path package =
        *library / "Custom Symbols" / (Platform::Uuid::random().uuidString() + ".customsymbol");
    std::filesystem::create_directories(package);
    std::ofstream(package / "CustomSymbol.json") << "{not json";

    WindowHarness harness;
    // Two rounds of events give work queued by the constructor, and work queued by that in turn, a
    // chance to run; the alert is then absent because the window is unpainted, not because no turn
    // has passed.
    pumpEvents();
    pumpEvents();
    CollectionsArea &collections = harness.window->area<CollectionsArea>();
    EXPECT_EQ(collections.damagedItemsAlert(), nullptr) << "nothing before the window is up";

    harness.show();
    // The alert arrives some turns after the paint, so the loop waits for it and sleeps between
    // events instead of pumping a fixed number of times.
    while (!collections.damagedItemsAlert())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(collections.damagedItemsAlert()->text(), "1 item of your symbol library could not be read.");
    // Closes the alert as its button would. The area must then let go of it, or the check after
    // the second show would find the old one.
    collections.damagedItemsAlert()->done(QMessageBox::Ok);
    pumpEvents();
    EXPECT_EQ(collections.damagedItemsAlert(), nullptr);

    // Shown again, the window starts nothing anew.
    harness.window->hide();
    // The damaged package is still on disk, so a second look at the library would name it again;
    // showing the window must not cause one.
    harness.show();
    pumpEvents();
    EXPECT_EQ(collections.damagedItemsAlert(), nullptr) << "once per start";
}

TEST_F(WindowTest, AFailureToSaveTheLibraryIsShownOnce)
{
    WindowHarness harness;
    harness.show();
    EXPECT_FALSE(harness.window->area<CollectionsArea>().hasShownLibraryWriteFailure());
    // Sent twice before any event is handled, so both failures are waiting when the window gets
    // its turn.
    Tessary::libraryWriteFailures().send("The symbol library could not save “Folders.json”: disk full");
    Tessary::libraryWriteFailures().send("The symbol library could not save “Folders.json”: disk full");
    pumpEvents();
    EXPECT_TRUE(harness.window->area<CollectionsArea>().hasShownLibraryWriteFailure());
    // Counting the message boxes below the window catches a second one, which the flag alone would
    // not reveal.
    EXPECT_EQ(harness.window->findChildren<QMessageBox *>().size(), 1);
}

TEST_F(WindowTest, ClosingTheWindowWithChangesTheDiskRefusedAsksFirst)
{
    // Declared before the harness, so it is destroyed after it: the window and its library are
    // gone before the disk is.
    AppTestSupport::SmallDisk disk;
    std::string why;
    // Not every machine lets a test mount a file system, so the test is skipped with the reason
    // and does not fail.
    if (!disk.mount(home() / "disk", 16 * 1024 * 1024, why))
        GTEST_SKIP() << "a read-only disk needs a file system of its own: " << why;
    WindowModels::Makers makers = AppTestSupport::testMakers();
    // Puts the library on the small disk, leaving the rest of the test's home writable. The folder
    // is captured by value because the maker runs later, inside the harness's constructor.
    makers.libraryURL = [folder = home() / "disk" / "Library.tessarylibrary"] {
        return WindowModels::makeLibraryPackage(folder);
    };
    WindowHarness harness(AppTestSupport::fixtureResources(), makers);
    harness.show();
    pumpEvents();
    CollectionsArea &library = harness.window->area<CollectionsArea>();
    // The order matters: the library is made while the disk can be written, then the disk is
    // locked, so only the new collection is left unsaved.
    disk.setReadOnly(true);
    harness.models().userSymbolCollectionsManager->makeCollection();

    // The close is refused at once and the question is asked on a later turn, hence the pump
    // before the alert is looked up.
    EXPECT_FALSE(harness.window->close());
    pumpEvents();
    QMessageBox *alert = library.quitConfirmation();
    ASSERT_NE(alert, nullptr) << "asked on the turn after the close";
    // The question has to name what would be lost, here the collection that was just made.
    EXPECT_TRUE(alert->informativeText().contains("New Collection")) << alert->informativeText().toStdString();
    for (QAbstractButton *button : alert->buttons())
        if (button->text() == "Cancel")
            QTest::mouseClick(button, Qt::LeftButton);
    pumpEvents();
    EXPECT_EQ(library.quitConfirmation(), nullptr);
    EXPECT_TRUE(harness.window->isVisible()) << "Cancel keeps the window";
    // Cancel must not leave a confirmation behind, or the next close would go through with the
    // changes still unsaved.
    EXPECT_FALSE(library.isQuitConfirmed());

    // Once the disk takes the changes, the window closes without a question.
    disk.setReadOnly(false);
    // An empty result means that nothing was left unsaved, which is what lets the following close
    // succeed without an alert.
    ASSERT_TRUE(saveLibrary(*harness.models().customSymbolManager, *harness.models().userSymbolCollectionsManager).empty());
    EXPECT_TRUE(harness.window->close());
}

} // namespace
