// The inspector in the whole window: a rendering mode chosen in its rendering
// tab reaches the grid's cells, the selection in the grid reaches the
// inspector, and its panels keep their width through its edits.
#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/shell/toolbar/MainToolbar.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/WindowHarness.h"
#include "Tessary/tests/support/WindowBrowsers.h"
#include "TessaryShared/inspector/AnimatingInspector.h"
#include "TessaryShared/inspector/RenderingInspector.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QListView>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
using AppTestSupport::WindowHarness;

// The fixture adds nothing to AppTest. Each test makes its own WindowHarness as a local, so a
// window, its models and its selection last for one test body and nothing is handed on to the next
// test.
class InspectorWindowTest : public AppTest {};

// The image of a cell's drawing.
QImage cellImage(QListView &grid, int row)
{
    const QImage image = grid.viewport()->grab().toImage();
    // The grab is in device pixels while visualRect is in logical ones, hence the scaling. At a
    // ratio of 2, an item at (10, 20) sized 100 by 100 is cut out at (20, 40), sized 200 by 160:
    // the lowest fifth of the item is left out, so what is painted there does not count in a
    // comparison.
    const double ratio = image.devicePixelRatio();
    const QRect item = grid.visualRect(grid.model()->index(row, 0));
    return image.copy(QRect(QPoint(int(item.left() * ratio), int(item.top() * ratio)),
                            QSize(int(item.width() * ratio), int(item.height() * 0.8 * ratio))));
}

// Compares only the area both images share, so a difference in size alone adds nothing to the
// count.
int differingPixels(const QImage &a, const QImage &b)
{
    int differing = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

// Takes a picture of one cell, changes the mode with the keyboard, compares, then goes back and
// compares again. The two limits leave a gap: over 20 pixels must differ for a change, under 5 for
// a return, so a few stray pixels decide neither.
TEST_F(InspectorWindowTest, AModeChosenInTheRenderingTabRepaintsTheGridsCells)
{
    WindowHarness harness;
    harness.show();
    WindowController &window = *harness.window;
    QListView &grid = *AppTestSupport::gridBrowser(window)->collectionView();
    RightSidebarView &sidebar = window.area<InspectorArea>().sidebar();
    // A multicolour symbol: automatic draws it in its colours, monochrome not.
    int trash = 0;
    // The walk ends at the symbol sought or at the first null, which the assertion below turns
    // into a failure. The index found also serves as the cell's row in the grid's model.
    while (harness.navigation().symbol(trash) && harness.navigation().symbol(trash)->name() != "trash")
        ++trash;
    ASSERT_TRUE(harness.navigation().symbol(trash));
    // cellImage cuts the cell out of a picture of the viewport, so the row has to be scrolled into
    // view first.
    grid.scrollTo(grid.model()->index(trash, 0));
    // The tab is opened and the events are run before the first picture, so that the mode is the
    // only thing changed between the two pictures.
    QTest::mouseClick(&sidebar.tabButton(RightSidebarTabMode::color), Qt::LeftButton);
    pumpEvents(5);
    const QImage before = cellImage(grid, trash);
    auto &picker = sidebar.renderingInspector().modePicker();
    // A negative index would end the key loop below before its first press and leave the mode
    // unchanged, so it is ruled out here.
    const int monochrome = picker.indexOfTag(TessaryShared::RenderingModel::Mode::monochrome);
    ASSERT_GE(monochrome, 0);
    picker.setFocus();
    // Real key presses take the combo box through its own handling of user input. Each press is
    // expected to move one entry on: from index 0 to an entry at index 2, that is two presses.
    while (picker.currentIndex() < monochrome)
        QTest::keyClick(&picker, Qt::Key_Down);
    pumpEvents(5);
    ASSERT_EQ(harness.models().rightSidebarModel->renderingModel().mode,
              TessaryShared::RenderingModel::Mode::monochrome);
    EXPECT_GT(differingPixels(before, cellImage(grid, trash)), 20) << "the cell is drawn in the new mode";

    // Back to the first mode: the cell is drawn as before.
    picker.setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which a QComboBox sends for a user's choice only,
    // so the test emits it itself.
    Q_EMIT picker.activated(0);
    pumpEvents(5);
    EXPECT_LT(differingPixels(before, cellImage(grid, trash)), 5);
}

// Follows one click from the grid to the navigation model and on to the inspector: the name shown
// is compared with the model's selected symbol, not with a name fixed in the test.
TEST_F(InspectorWindowTest, TheGridsSelectionReachesTheInspector)
{
    WindowHarness harness;
    harness.show();
    WindowController &window = *harness.window;
    QListView &grid = *AppTestSupport::gridBrowser(window)->collectionView();
    RightSidebarView &sidebar = window.area<InspectorArea>().sidebar();
    // Checked before the click, so that the hidden notice at the end is known to be an effect of
    // the selection.
    EXPECT_EQ(sidebar.emptyState().text(), "No Selection");
    const QRect second = grid.visualRect(grid.model()->index(1, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    pumpEvents(5);
    ASSERT_TRUE(sidebar.previewName());
    const TskSymbolPtr shown = harness.navigation().selectedSymbol();
    ASSERT_TRUE(shown);
    EXPECT_EQ(sidebar.previewName()->text().toStdString(), shown->name());
    EXPECT_FALSE(sidebar.emptyState().isVisible());
}

TEST_F(InspectorWindowTest, TheViewMenuShowsAndHidesTheInspectorAndChoosesItsTabByShortcut)
{
    WindowHarness harness;
    AppDelegate &delegate = harness.showWithMenus();
    pumpEvents();
    // Looks an action up by its keys, so the test does not depend on the menu's wording. Only the
    // menu's direct entries are searched, and null means that none has the shortcut, which is why
    // callers assert the result.
    const auto item = [&](const QKeySequence &shortcut) -> QAction * {
        for (QAction *each : delegate.viewMenu()->actions())
            if (each->shortcut() == shortcut)
                return each;
        return nullptr;
    };
    const auto key = [](Qt::Key key) { return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, key)); };
    RightSidebarModel &model = *harness.models().rightSidebarModel;
    QAction *inspector = item(key(Qt::Key_I));
    ASSERT_TRUE(inspector);
    inspector->trigger();
    pumpEvents();
    // QSplitter reports a size of 0 for a hidden widget. Column 2 holds the inspector and column 0
    // the sidebar on the other side.
    EXPECT_EQ(harness.window->splitView()->sizes()[2], 0) << "hidden";
    // The inspector is still hidden when the first entry is triggered, so that one has to bring it
    // back. Info comes last, after animation, so that choosing it has to change the mode too.
    const std::vector<std::pair<Qt::Key, RightSidebarTabMode>> tabs = {{Qt::Key_2, RightSidebarTabMode::color},
                                                                       {Qt::Key_3, RightSidebarTabMode::animation},
                                                                       {Qt::Key_1, RightSidebarTabMode::info}};
    for (const auto &[digit, mode] : tabs) {
        QAction *tab = item(key(digit));
        ASSERT_TRUE(tab) << digit;
        tab->trigger();
        pumpEvents();
        EXPECT_EQ(model.sidebarTabMode(), mode) << digit;
        EXPECT_GT(harness.window->splitView()->sizes()[2], 0) << "choosing a tab shows the inspector";
        EXPECT_TRUE(harness.window->area<InspectorArea>().sidebar().tabButton(mode).isChecked());
    }
    QAction *sidebar = item(key(Qt::Key_S));
    ASSERT_TRUE(sidebar);
    sidebar->trigger();
    pumpEvents();
    EXPECT_EQ(harness.window->splitView()->sizes()[0], 0);
}

// The keys the View menu shows work from the keyboard: each shortcut of the
// menu bar and the toolbar belongs to one action, or the window takes it for
// none.
TEST_F(InspectorWindowTest, TheViewMenusShortcutsWorkFromTheKeyboard)
{
    WindowHarness harness;
    harness.showWithMenus();
    // Qt matches window shortcuts only in the active window, so keys sent earlier could go
    // unanswered.
    ASSERT_TRUE(QTest::qWaitForWindowActive(harness.window.get()));

    std::map<QString, int> holders;
    QList<QAction *> actions = harness.window->toolbar()->actions();
    for (QAction *menu : harness.window->menuBar()->actions())
        actions.push_back(menu);
    // The list grows while it is walked: the entries of each menu are appended and visited later,
    // which reaches submenus at any depth. An index and a size read anew at each step allow this,
    // where iterators could be invalidated by push_back.
    for (qsizetype index = 0; index < actions.size(); ++index) {
        QAction *action = actions[index];
        if (!action->shortcut().isEmpty())
            ++holders[action->shortcut().toString()];
        if (action->menu())
            for (QAction *item : action->menu()->actions())
                actions.push_back(item);
    }
    // Without this, an empty map would let the loop below pass with nothing checked. toString
    // gives the portable text by default, so the spelling is the same on every platform.
    ASSERT_TRUE(holders.count(QStringLiteral("Ctrl+Alt+I")));
    for (const auto &[shortcut, count] : holders)
        EXPECT_EQ(count, 1) << shortcut.toStdString();

    QSplitter &split = *harness.window->splitView();
    const struct {
        Qt::Key key;
        int column;
    } toggles[] = {{Qt::Key_I, 2}, {Qt::Key_S, 0}};
    // Each key is sent twice, hiding and then showing its column, so the second toggle starts from
    // a window with both columns open.
    for (const auto &toggle : toggles) {
        ASSERT_GT(split.sizes()[toggle.column], 0) << toggle.column;
        QTest::keyClick(harness.window.get(), toggle.key, Qt::ControlModifier | Qt::AltModifier);
        pumpEvents();
        EXPECT_EQ(split.sizes()[toggle.column], 0) << toggle.column;
        QTest::keyClick(harness.window.get(), toggle.key, Qt::ControlModifier | Qt::AltModifier);
        pumpEvents();
        EXPECT_GT(split.sizes()[toggle.column], 0) << toggle.column;
    }
}

// Hiding the inspector widens the grid and deals its cells into other rows;
// shown again, the scrolled grid shows the place it showed before.
TEST_F(InspectorWindowTest, HidingAndShowingTheInspectorKeepsTheGridsPlace)
{
    WindowHarness harness;
    harness.showWithMenus();
    // A small window keeps the grid from fitting its rows, so that it can be scrolled at all; the
    // assertions below confirm it.
    harness.window->resize(900, 420);
    ASSERT_TRUE(QTest::qWaitForWindowActive(harness.window.get()));
    pumpEvents();
    GlyphGridViewController &grid = *AppTestSupport::gridBrowser(*harness.window);
    QListView &view = *AppTestSupport::gridBrowser(*harness.window)->collectionView();
    const int rows = view.model()->rowCount();
    ASSERT_GT(rows, 12);
    grid.scrollToSymbol(harness.navigation().symbol(rows / 2));
    pumpEvents();
    ASSERT_GT(view.verticalScrollBar()->value(), 0) << "the grid is scrolled";
    // The place is remembered as a symbol and not as a scroll value, because the same value stands
    // for other cells once the columns are dealt anew.
    const TskSymbolPtr top = grid.firstVisibleSymbol();
    ASSERT_TRUE(top);
    QSplitter &split = *harness.window->splitView();
    // The same key is pressed in both rounds: the first must hide the inspector, the second show
    // it. The grid must stay scrolled in both, since a jump to the top would lose the place.
    for (const bool shown : {false, true}) {
        QTest::keyClick(harness.window.get(), Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
        pumpEvents();
        ASSERT_EQ(split.sizes()[2] > 0, shown);
        ASSERT_GT(view.verticalScrollBar()->value(), 0) << shown;
    }
    // Back at the width it had, the grid shows the place it showed.
    ASSERT_TRUE(grid.firstVisibleSymbol());
    EXPECT_EQ(grid.firstVisibleSymbol()->name(), top->name());
}

// Only what changes the look of the cells draws them anew: pressing Play or
// Stop, choosing a tab or the same mode again keeps the grid's still
// pictures; another rendering mode or weight does not.
TEST_F(InspectorWindowTest, OnlyAChangeOfTheirLookDrawsTheGridsCellsAnew)
{
    WindowHarness harness;
    harness.show();
    WindowController &window = *harness.window;
    GlyphGridViewController &grid = *AppTestSupport::gridBrowser(window);
    RightSidebarView &sidebar = window.area<InspectorArea>().sidebar();
    auto &picker = sidebar.renderingInspector().modePicker();
    // Sets the entry and emits activated as a user's choice would, even when the index is the
    // current one. The case of the same mode again depends on that.
    const auto choose = [&picker](int index) {
        picker.setCurrentIndex(index);
        Q_EMIT picker.activated(index);
    };
    const int monochrome = picker.indexOfTag(TessaryShared::RenderingModel::Mode::monochrome);
    ASSERT_GE(monochrome, 0);
    QAbstractButton *play = sidebar.animatingInspector().playButton();
    struct Case {
        const char *name;
        std::function<void()> change;
        bool drawsAnew;
    };
    // The cases run in this order on one window and build on each other. The animation tab is
    // opened before its button is clicked, the second click on that button stops what the first
    // began, and the same mode is tried before monochrome replaces it.
    const Case cases[] = {
        {"the animation tab", [&] { QTest::mouseClick(&sidebar.tabButton(RightSidebarTabMode::animation), Qt::LeftButton); },
         false},
        {"play", [&] { QTest::mouseClick(play, Qt::LeftButton); }, false},
        {"stop", [&] { QTest::mouseClick(play, Qt::LeftButton); }, false},
        {"the rendering tab", [&] { QTest::mouseClick(&sidebar.tabButton(RightSidebarTabMode::color), Qt::LeftButton); },
         false},
        {"the same mode again", [&] { choose(picker.currentIndex()); }, false},
        {"another rendering mode", [&] { choose(monochrome); }, true},
        {"another weight", [&] { harness.models().fontPickerModel->setSelectedWeight(TessaryShared::HaldenWeight::bold); },
         true},
    };
    QWidget &cells = *grid.collectionView()->viewport();
    // The first grab paints the cells once, so that the count starts from images already drawn and
    // a later rise means a new drawing.
    pumpEvents(5);
    (void)cells.grab();
    ASSERT_GT(grid.cellImages().drawnCount(), 0u);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The count only serves by its growth: it is read before the change and again after a
        // grab, which paints the cells at once without waiting for a paint event.
        const std::size_t before = grid.cellImages().drawnCount();
        c.change();
        pumpEvents(5);
        (void)cells.grab();
        EXPECT_EQ(grid.cellImages().drawnCount() > before, c.drawsAnew);
    }
    // Shows that the choice of monochrome reached the model, and that the change of weight after
    // it left the mode alone.
    EXPECT_EQ(harness.models().rightSidebarModel->renderingModel().mode, TessaryShared::RenderingModel::Mode::monochrome);
}

} // namespace

// Whatever an edit in the inspector shows or hides, its panels keep their
// width: a form grown taller than its pane scrolls beside them rather than
// narrowing them. A drawn symbol, so that its layer list below leaves the
// form little room.
TEST_F(InspectorWindowTest, EditsInTheInspectorKeepItsPanelsWidth)
{
    WindowHarness harness;
    harness.show();
    CustomSymbolManager &library = *harness.models().customSymbolManager;
    // The library returns an identifier for the new symbol, which is then looked up to get the
    // symbol itself.
    const TskSymbolPtr ring = library.symbol(library.makeNewDrawnSymbol(
        "ring.and.dot", std::nullopt, CustomSymbolFixture::ringAndDotTemplate(), true, std::nullopt));
    ASSERT_TRUE(ring);
    // The custom symbols are listed first and the ring is selected after the events have run, so
    // that the selection is made among the symbols shown.
    harness.navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());
    pumpEvents(5);
    harness.navigation().setSelectedSymbols({ring});
    pumpEvents(5);
    RightSidebarView &sidebar = harness.window->area<InspectorArea>().sidebar();
    ASSERT_TRUE(sidebar.lowerPane());

    // Every entry of a menu chosen in turn, as a click on it does.
    const auto chooseEach = [](QComboBox &menu, const std::function<void(const QString &)> &check) {
        // Entries without text are passed over. The check runs after the events, when the layout
        // has answered the choice.
        for (int index = 0; index < menu.count(); ++index) {
            if (menu.itemText(index).isEmpty())
                continue;
            menu.setCurrentIndex(index);
            Q_EMIT menu.activated(index);
            pumpEvents(5);
            check(menu.itemText(index));
        }
    };
    struct Tab {
        const char *name;
        RightSidebarTabMode mode;
        // Panel and menu are fetched through functions, so they are asked for when the tab's turn
        // has come and not when the table is built.
        std::function<QWidget &()> panel;
        std::function<QComboBox &()> menu;
    };
    const Tab tabs[] = {
        {"rendering", RightSidebarTabMode::color, [&]() -> QWidget & { return sidebar.renderingInspector(); },
         [&]() -> QComboBox & { return sidebar.renderingInspector().modePicker(); }},
        {"animation", RightSidebarTabMode::animation, [&]() -> QWidget & { return sidebar.animatingInspector(); },
         [&]() -> QComboBox & { return *sidebar.animatingInspector().presetMenu(); }},
    };
    auto *form = sidebar.findChild<QScrollArea *>(QStringLiteral("inspectorForm"));
    ASSERT_NE(form, nullptr);
    // Gathered over both tabs. A maximum above 0 means that the form is taller than its pane;
    // unless that happens for some entry, equal widths would say nothing about the scroll bar.
    bool scrolled = false;
    for (const Tab &tab : tabs) {
        SCOPED_TRACE(tab.name);
        QTest::mouseClick(&sidebar.tabButton(tab.mode), Qt::LeftButton);
        pumpEvents(5);
        QWidget &panel = tab.panel();
        ASSERT_TRUE(panel.isVisible());
        // Both widths are taken once the tab is open and before the first entry is chosen, so
        // every entry is measured against the same start.
        const int width = panel.width();
        const int lower = sidebar.lowerPane()->width();
        chooseEach(tab.menu(), [&](const QString &entry) {
            SCOPED_TRACE(entry.toStdString());
            EXPECT_EQ(panel.width(), width);
            EXPECT_EQ(sidebar.lowerPane()->width(), lower);
            scrolled |= form->verticalScrollBar()->maximum() > 0;
        });
    }
    EXPECT_TRUE(scrolled) << "some entry grows the form past its pane";
}
