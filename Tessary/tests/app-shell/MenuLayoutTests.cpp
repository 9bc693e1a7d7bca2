// The menus of the assembled window as a user reads them: every menu of the
// menu bar with its items' titles, shortcuts, check marks and separators in
// order (the Appearance submenu included), the symbols' context menu in the
// states that change what it lists, the collections' context menu and the
// toolbar's buttons.
#include "Tessary/shell/sidebar/GlyphCategoriesViewController.h"
#include "Tessary/shell/toolbar/MainToolbar.h"
#include "Tessary/tests/support/WindowHarness.h"
#include "Tessary/tests/support/WindowBrowsers.h"

#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
using Lines = std::vector<std::string>;

// One line per item, opened first as a user opens it: "-" for a separator,
// else its title, its shortcuts after a tab, "[x]"/"[ ]" when it has a check
// mark, "(off)" when disabled; a submenu's items follow indented.
void describe(QMenu &menu, Lines &lines, const std::string &indent = "")
{
    // The signal goes out before actions() is read, because a slot connected to it may add,
    // retitle or disable items. Read the other way round, the lines would show the menu as it
    // stood before it was opened.
    emit menu.aboutToShow();
    for (QAction *item : menu.actions()) {
        // A separator ends its turn here, so no title, check mark or "(off)" is ever looked up for
        // it.
        if (item->isSeparator()) {
            lines.push_back(indent + "-");
            continue;
        }
        std::string line = indent + item->text().toStdString();
        QStringList keys;
        // Empty key sequences are dropped, so an item that holds nothing else gets no tab.
        // PortableText spells the keys alike on all platforms, which lets the expected lines be
        // fixed strings.
        for (const QKeySequence &shortcut : item->shortcuts())
            if (!shortcut.isEmpty())
                keys << shortcut.toString(QKeySequence::PortableText);
        if (!keys.isEmpty())
            line += "\t" + keys.join(QStringLiteral(", ")).toStdString();
        // An item that cannot be checked gets no brackets at all, which keeps it apart from an
        // unchecked one. The mark comes before "(off)", so the expected strings must keep that
        // order.
        if (item->isCheckable())
            line += item->isChecked() ? " [x]" : " [ ]";
        if (!item->isEnabled())
            line += " (off)";
        lines.push_back(line);
        // The submenu is opened by the same function, so it too receives aboutToShow before it is
        // read, even when its own item is disabled. Two spaces are added per level: under the "  "
        // that menuBar() passes in, the entries of Appearance start with four.
        if (QMenu *submenu = item->menu())
            describe(*submenu, lines, indent + "  ");
    }
}

// Gives each test a window of its own with its menus installed, and turns those menus into lines
// that compare as a whole.
class MenuLayout : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Built after the base class's SetUp and torn down before its TearDown, so the window
        // lives entirely inside the environment AppTest prepares.
        harness.emplace(AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false);
        harness->launchWithMenus(AppDelegate::lightPalette());
    }
    void TearDown() override
    {
        harness.reset();
        // The palette belongs to the application and outlives the harness, so it is set back here
        // for whichever test runs next in the process.
        QApplication::setPalette(AppDelegate::lightPalette());
        AppTest::TearDown();
    }

    WindowController &window() { return *harness->window; }

    // Puts "# " before a menu's title and indents its items below it. It dereferences
    // title->menu(), so an action in the bar without a menu would break it.
    Lines menuBar()
    {
        Lines lines;
        for (QAction *title : window().menuBar()->actions()) {
            lines.push_back("# " + title->text().toStdString());
            describe(*title->menu(), lines, "  ");
        }
        return lines;
    }

    // Events are pumped first, so what a preceding change of selection, sidebar or mode has queued
    // is handled before the menu is opened and described.
    Lines symbolsMenu()
    {
        pumpEvents();
        Lines lines;
        describe(*window().symbolsMenu(), lines);
        return lines;
    }

    // Optional so that SetUp decides when the window is made and TearDown when it is destroyed,
    // rather than the fixture's constructor and destructor.
    std::optional<AppTestSupport::WindowHarness> harness;
};

// The window is read as launched: grid mode, nothing selected. Counted titles then read 1 rather
// than 0, and a new, moved or retitled item anywhere in the bar needs its line changed here.
TEST_F(MenuLayout, TheMenuBarReadsMenuByMenu)
{
    const Lines expected = {
        "# &File",
        "  Import Custom Symbols…\tCtrl+O",
        "  New Collection\tCtrl+Shift+N",
        "  -",
        "  Duplicate 1 Custom Symbol",
        "  Combine 1 Symbol with Component (off)",
        "  -",
        "  Export Editable Templates… (off)",
        "  Export Templates… (off)",
        "  Validate Templates…",
        "  -",
        "  Quit Tessary",
        "# &Edit",
        "  Undo\tCtrl+Z (off)",
        "  Redo\tCtrl+Shift+Z, Ctrl+Y, Alt+Shift+Backspace (off)",
        "  -",
        "  Delete\tDel",
        "  -",
        "  Select All\tCtrl+A",
        "  -",
        "  Copy 1 Symbol\tCtrl+C (off)",
        "  Copy 1 Symbol as Text (off)",
        "  Copy 1 Symbol Name (off)",
        "  Copy 1 Symbol Image (off)",
        "  Copy 1 Symbol Image As (off)",
        "  -",
        "  Find\tCtrl+F",
        "# &View",
        "  Hide Sidebar\tCtrl+Alt+S",
        "  -",
        "  as Grid [x]",
        "  as List [ ]",
        "  as Gallery [ ]",
        "  -",
        "  Show Symbol Variants (off)",
        "  Show All Symbols (off)",
        "  -",
        "  Hide Inspector\tCtrl+Alt+I",
        "  Info\tCtrl+Alt+1 [x]",
        "  Color\tCtrl+Alt+2 [ ]",
        "  Animation\tCtrl+Alt+3 [ ]",
        "  -",
        "  Show Search Field",
        "  -",
        "  Appearance",
        "    System [x]",
        "    Light [ ]",
        "    Dark [ ]",
        "# &Help",
        "  About Tessary",
        "  -",
        "  Check Installed Fonts…",
        "  What’s New in Tessary",
    };
    EXPECT_EQ(menuBar(), expected);
}

// The cases share one window and run in order, so each starts from the state its predecessor left.
// Moving or inserting a case can change what the later ones see.
TEST_F(MenuLayout, TheSymbolsMenuListsWhatFitsTheSelectionTheSidebarAndTheMode)
{
    NavigationModel &navigation = harness->navigation();
    struct Case {
        const char *what;
        std::function<void()> arrange;
        Lines expected;
    };
    // The first case arranges nothing and so depends on running first, while the selection is
    // still empty.
    const std::vector<Case> cases = {
        {"nothing selected in the grid", [] {},
         {
             "Delete 1 Symbol",
             "Copy 1 Symbol\tCtrl+C (off)",
             "Copy 1 Symbol as Text (off)",
             "Copy 1 Symbol Name (off)",
             "Copy 1 Symbol Image (off)",
             "Copy 1 Symbol Image As (off)",
             "-",
             "Show Symbol Variants (off)",
             "-",
             "Duplicate 1 Custom Symbol",
             "Combine 1 Symbol with Component (off)",
             "Add 1 Symbol To (off)",
         }},
        {"a system symbol in the grid",
         [&] { navigation.setSelectedSymbols({WindowModels::symbol("trash", navigation)}); },
         {
             "Copy 1 Symbol\tCtrl+C",
             "Copy 1 Symbol as Text",
             "Copy 1 Symbol Name",
             "Copy 1 Symbol Image",
             "Copy 1 Symbol Image As",
             "-",
             "Show Symbol Variants (off)",
             "-",
             "Duplicate 1 Symbol as Custom Symbol",
             "Combine 1 Symbol with Component (off)",
             "Add 1 Symbol To (off)",
         }},
        {"a collection shown as a list",
         [&] {
             // Clears the "trash" selection left by the case before. With it in place the copy
             // items would be enabled, and this case expects them off.
             navigation.setSelectedKeys({});
             harness->models().userSymbolCollectionsManager->makeCollection();
             const Platform::Uuid collection =
                 harness->models().userSymbolCollectionsManager->rootCollectionIDs().front();
             // With a collection in the sidebar the menu starts with the removal item, and in the
             // list the entry for variants is gone together with its separator.
             navigation.setSidebarSelection(SidebarSelection::collection(collection));
             navigation.setDisplayMode(DisplayMode::list);
         },
         {
             "Remove 1 Symbol from Collection",
             "Delete 1 Symbol",
             "Copy 1 Symbol\tCtrl+C (off)",
             "Copy 1 Symbol as Text (off)",
             "Copy 1 Symbol Name (off)",
             "Copy 1 Symbol Image (off)",
             "Copy 1 Symbol Image As (off)",
             "-",
             "Duplicate 1 Custom Symbol",
             "Combine 1 Symbol with Component (off)",
             "Add 1 Symbol To (off)",
             "  New Collection",
         }},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        each.arrange();
        EXPECT_EQ(symbolsMenu(), each.expected);
    }
}

// Select All in a category: the window counts the variants its grid stacks
// behind their base symbols among the symbols shown, the Edit menu's items
// count the selected symbols; each counted item says on hover how many
// variants it leaves out, and the two numbers add up to the window's.
TEST_F(MenuLayout, CountedItemsSayWhichSymbolsShownTheyLeaveOut)
{
    // Takes the first run of digits, so "Copy 12 Symbols" gives 12. Text without digits gives -1,
    // which fails the checks for a number above zero instead of passing as a count.
    const auto number = [](const QString &text) {
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("(\\d+)")).match(text);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    QMenu *edit = nullptr;
    for (QAction *title : window().menuBar()->actions())
        if (title->text() == QStringLiteral("&Edit"))
            edit = title->menu();
    ASSERT_NE(edit, nullptr);
    // Looks an item up by its command, since its title changes with the count. The menu is opened
    // anew on each call, so text and tooltip match the selection of that moment; null means no
    // item sends the command.
    const auto item = [&](const char *action) -> QAction * {
        emit edit->aboutToShow();
        for (QAction *each : edit->actions())
            if (commandName(*each) == action)
                return each;
        return nullptr;
    };
    // A QMenu shows its actions' tooltips only when this property is on; without it the hints
    // checked below would never appear.
    EXPECT_TRUE(edit->toolTipsVisible());

    // One symbol without variants: nothing left out, nothing to say.
    harness->navigation().setSelectedSymbols({WindowModels::symbol("trash", harness->navigation())});
    pumpEvents();
    ASSERT_TRUE(item("copy:"));
    // QAction falls back to its text when no tooltip was set, so a tooltip equal to the title
    // counts as having nothing to say, just as an empty one does.
    EXPECT_TRUE(item("copy:")->toolTip() == item("copy:")->text() || item("copy:")->toolTip().isEmpty());

    AppTestSupport::gridBrowser(window())->collectionView()->setFocus();
    // The selection is made by a key press on the grid instead of through the navigation model, so
    // the path from Ctrl+A to the counted titles is covered as well.
    QTest::keyClick(AppTestSupport::gridBrowser(window())->collectionView(), Qt::Key_A, Qt::ControlModifier);
    pumpEvents();
    const int shown = number(window().windowTitle());
    ASSERT_GT(shown, 0) << window().windowTitle().toStdString();
    for (const char *action : {"copy:", "copyName:", "copyImage:", "copyImageAs:"}) {
        SCOPED_TRACE(action);
        QAction *counted = item(action);
        ASSERT_TRUE(counted);
        // The title gives the selected cells and the tooltip the variants stacked behind them.
        // With 100 cells and 20 hidden variants, say, the two would read 100 and 20 and the
        // window's title 120.
        const int selected = number(counted->text());
        const int leftOut = number(counted->toolTip());
        EXPECT_EQ(selected, static_cast<int>(harness->navigation().filteredKeys().size())) << "every cell";
        EXPECT_GT(leftOut, 0) << counted->toolTip().toStdString();
        EXPECT_TRUE(counted->toolTip().contains(QStringLiteral("not selected"))) << counted->toolTip().toStdString();
        EXPECT_EQ(selected + leftOut, shown) << window().windowTitle().toStdString();
    }
}

// A collection is made but the test selects none, and the two menu items are expected disabled,
// counting 1.
TEST_F(MenuLayout, TheCollectionsMenuAndTheToolbarButtonsSendTheirCommands)
{
    harness->models().userSymbolCollectionsManager->makeCollection();
    pumpEvents();
    Lines lines;
    describe(*window().categoriesSidebar()->userCollectionMenu(), lines);
    // Separators and actions that embed a widget are passed over, leaving the plain buttons. Their
    // lines join the menu's in one list, made of object name, command and tooltip.
    for (QAction *item : window().toolbar()->actions())
        if (!item->isSeparator() && !qobject_cast<QWidgetAction *>(item))
            lines.push_back(item->objectName().toStdString() + " " + commandName(*item) + " " +
                            item->toolTip().toStdString());
    const Lines expected = {
        "Duplicate 1 Collection (off)",
        "Delete 1 Collection (off)",
        "toggleSidebar toggleCategoriesSidebar: Toggle Sidebar",
        "toggleInspector toggleInspectorSidebar: Toggle Inspector",
    };
    EXPECT_EQ(lines, expected);
}

} // namespace
