// The main window's commands as its items show them: every command an area
// carries out is sent by some item (the menu bar, the symbols' and the
// collections' context menus, the toolbar) and every item sends a command an
// area registered; the context menu and Edit ▸ Delete as the rules leave them.
#include "Tessary/shell/sidebar/GlyphCategoriesViewController.h"
#include "Tessary/shell/toolbar/MainToolbar.h"
#include "Tessary/tests/support/WindowHarness.h"

#include <QMenu>
#include <QMenuBar>
#include <QWidgetAction>

#include <set>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;

// Commands registered before their action exists: shown, disabled.
const std::set<std::string> notAvailableYet = {"createCustomSymbols:", "createDerivedSymbols:"};

// The items of a menu and of its submenus (opened, so that those made on
// opening exist); a submenu's own title item sends nothing.
void gather(QMenu &menu, std::vector<QAction *> &items)
{
    // actions() returns its list by value, so the loop below walks the items as they stand once
    // this signal has been handled. Emitted any later, it would miss items that a handler adds.
    emit menu.aboutToShow();
    for (QAction *item : menu.actions()) {
        if (item->isSeparator())
            continue;
        // A title without a command is skipped, though its submenu is still walked below. A plain
        // item without a command is kept on purpose, so that the walk test fails on its empty
        // name. An item with both a command and a submenu is collected and walked as well.
        if (!commandName(*item).empty() || !item->menu())
            items.push_back(item);
        if (item->menu())
            gather(*item->menu(), items);
    }
}

class CommandWalk : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        harness.emplace(AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false);
        harness->launchWithMenus(QApplication::palette());
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the window goes first, while what AppTest set up is still there.
        harness.reset();
        AppTest::TearDown();
    }

    WindowController &window() { return *harness->window; }

    // Rebuilds the menu on each call so that the item reflects the current selection; callers use
    // the pointer at once and do not keep it across calls. Searches the top level only and returns
    // null when no item sends the command, which the delete check relies on.
    QAction *symbolsMenuItem(const char *name)
    {
        window().rebuildSymbolsMenu();
        for (QAction *item : window().symbolsMenu()->actions())
            if (commandName(*item) == name)
                return item;
        return nullptr;
    }

    // Optional so that it is built after AppTest::SetUp has run, not with the fixture object.
    // window() dereferences it and is valid only between SetUp and TearDown.
    std::optional<AppTestSupport::WindowHarness> harness;
};

// Compares items and registry in both directions. Forwards, each gathered item must name a
// registered command; backwards, each command with an action must have been sent by some item. A
// command without an action passes only if it is listed in notAvailableYet.
TEST_F(CommandWalk, EveryCommandIsSentByAnItemAndEveryItemIsCarriedOut)
{
    // A collection shown, nothing selected and a symbol's variants focused:
    // every item of the context menus and the toolbar is there.
    NavigationModel &navigation = harness->navigation();
    harness->models().userSymbolCollectionsManager->makeCollection();
    ASSERT_TRUE(navigation.showVariants(WindowModels::symbol("bubble.left", navigation)));
    pumpEvents();

    std::vector<QAction *> items;
    for (QAction *title : window().menuBar()->actions())
        gather(*title->menu(), items);
    // front() needs at least one root collection, which is why makeCollection() runs at the start.
    const Platform::Uuid collection = harness->models().userSymbolCollectionsManager->rootCollectionIDs().front();
    navigation.setSidebarSelection(SidebarSelection::collection(collection));
    gather(*window().symbolsMenu(), items);
    gather(*window().categoriesSidebar()->userCollectionMenu(), items);
    navigation.setFocusedSymbol(WindowModels::symbol("bubble.left", navigation));
    pumpEvents();
    // Entries that wrap a widget are left out, as the checks below are about plain actions that
    // name a command.
    for (QAction *item : window().toolbar()->actions())
        if (!item->isSeparator() && !qobject_cast<QWidgetAction *>(item))
            items.push_back(item);

    const CommandRegistry &commands = window().context().commands();
    std::set<std::string> sent;
    for (QAction *item : items) {
        const std::string name = commandName(*item);
        SCOPED_TRACE(item->text().toStdString() + " " + name);
        ASSERT_FALSE(name.empty()) << "an item that sends no command";
        const Command *command = commands.command(name);
        // Fatal, unlike the check after it, because the pointer is dereferenced next.
        ASSERT_NE(command, nullptr) << "an item no area carries out";
        if (!command->action) {
            EXPECT_TRUE(notAvailableYet.contains(name)) << "an item of a command nobody carries out";
        }
        sent.insert(name);
    }
    for (const std::string &name : commands.names()) {
        const Command &command = *commands.command(name);
        if (command.action) {
            EXPECT_TRUE(sent.contains(name)) << name << ": a command no item sends";
        }
    }
    for (const std::string &name : notAvailableYet)
        EXPECT_TRUE(sent.contains(name)) << name << " stays visible";
}

TEST_F(CommandWalk, TheContextMenuCountsThreeSystemSymbolsAndDisablesWhatTheRulesDisable)
{
    NavigationModel &navigation = harness->navigation();
    navigation.setSelectedSymbols({WindowModels::symbol("circle", navigation), WindowModels::symbol("heart", navigation),
                                   WindowModels::symbol("trash", navigation)});
    pumpEvents();
    // The titles below carry the count 3, so the browser must really show all three symbols as
    // selected before they are compared.
    ASSERT_EQ(window().visibleBrowserSelection().size(), 3u);
    struct Expected {
        const char *name;
        const char *title;
        bool enabled;
    };
    for (const Expected &expected :
         {Expected{"copy:", "Copy 3 Symbols", true}, Expected{"copyAsText:", "Copy 3 Symbols as Text", true},
          Expected{"copyName:", "Copy 3 Symbol Names", true}, Expected{"copyImageAs:", "Copy 3 Symbol Images As", true},
          Expected{"focusSelectedSymbol:", "Show Symbol Variants", false},
          Expected{"createCustomSymbols:", "Duplicate 3 Symbols as Custom Symbols", true},
          Expected{"createDerivedSymbols:", "Combine 3 Symbols with Component", false},
          Expected{"addSymbolsTo:", "Add 3 Symbols To", false}}) {
        SCOPED_TRACE(expected.name);
        QAction *item = symbolsMenuItem(expected.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), expected.title);
        EXPECT_EQ(item->isEnabled(), expected.enabled);
    }
    // Null means the item is left out of the menu altogether, not just disabled like the rows
    // above.
    EXPECT_EQ(symbolsMenuItem("deleteSymbolsMenuAction:"), nullptr) << "no custom symbol to delete";
    EXPECT_FALSE(symbolsMenuItem("copyAsText:")->icon().isNull()) << "command images load";

    // One symbol reads in the singular.
    navigation.setSelectedSymbols({WindowModels::symbol("circle", navigation)});
    pumpEvents();
    EXPECT_EQ(symbolsMenuItem("copy:")->text(), "Copy 1 Symbol");
}

TEST_F(CommandWalk, EditDeleteIsDisabledForSystemSymbols)
{
    // Found by object name, so the visible title can change without breaking the test.
    QMenu *edit = nullptr;
    for (QAction *title : window().menuBar()->actions())
        if (title->menu()->objectName() == "editMenu")
            edit = title->menu();
    ASSERT_NE(edit, nullptr);
    QAction *remove = edit->findChild<QAction *>(QStringLiteral("deleteMenuItem"));
    ASSERT_NE(remove, nullptr);
    NavigationModel &navigation = harness->navigation();
    navigation.setSelectedSymbols({WindowModels::symbol("trash", navigation)});
    pumpEvents();
    // The signal stands in for opening the menu and is sent again after each selection change,
    // before the enabled state is read.
    emit edit->aboutToShow();
    EXPECT_FALSE(remove->isEnabled());
    navigation.setSelectedKeys({});
    pumpEvents();
    emit edit->aboutToShow();
    // The rule is that no system symbol is selected, not that a custom one is: one system symbol
    // disables the item, while zero symbols leave it enabled.
    EXPECT_TRUE(remove->isEnabled()) << "nothing but custom symbols (here: none) is selected";
    EXPECT_FALSE(window().tryToPerform("noSuchCommand:")) << "a command no area registered";
}

} // namespace
