// The window's commands on symbols and collections: the browsers' context
// menu and "Add Symbols To", adding to and removing from a collection,
// deleting custom symbols with what derives from them, and going back.
#include "Tessary/tests/support/CollectionsFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

using namespace Tessary;
using AppTestSupport::FakeCustomSymbol;
using Platform::Uuid;
using Names = std::vector<std::string>;

// The fixture runs the window's commands the way the window receives them, through the context
// menu, an action name given to tryToPerform() or a direct call on libraryCommands(). Results are
// read back from the fake stores for collections and custom symbols and from the navigation model.
// A test first fills the stores, then picks a place in the sidebar and a selection, and only then
// performs the command. Deleting takes two steps: the command opens a confirmation, and the store
// changes once one of its buttons is clicked.
class WindowCommandTest : public CollectionsTest {
protected:
    // The action of every item, "-" for a separator.
    Names menuActions()
    {
        // Qt sends aboutToShow just before a menu opens. Emitting it by hand brings the items up
        // to date for the current selection without opening a popup, so the items must be read
        // after it.
        emit window().symbolsMenu()->aboutToShow();
        Names actions;
        for (QAction *item : window().symbolsMenu()->actions())
            actions.push_back(item->isSeparator() ? "-" : item->data().toString().toStdString());
        return actions;
    }

    // The link to the base is set before the symbol enters the store, so the store never holds a
    // derived symbol without its base. Longer chains are built by passing the result of one call
    // as the base of the next.
    std::shared_ptr<FakeCustomSymbol> custom(const std::string &symbolName,
                                             const std::shared_ptr<FakeCustomSymbol> &base = nullptr)
    {
        auto symbol = FakeCustomSymbol::make(symbolName);
        if (base)
            symbol->setBase(base->uuid());
        customSymbols->add(symbol);
        return symbol;
    }

    void selectSymbols(const std::vector<TskSymbolPtr> &symbols)
    {
        // Work queued by earlier steps, such as a symbol just added to the store, runs before the
        // selection is set and so cannot disturb it afterwards.
        AppTestSupport::pumpEvents();
        navigation().setSelectedSymbols(symbols);
    }

    // Reads the store, not the browser, so what the sidebar or a search shows makes no difference.
    // Being a set, it ignores order and would count two symbols of the same name once.
    std::set<std::string> knownNames()
    {
        std::set<std::string> known;
        for (const auto &symbol : customSymbols->allSymbols())
            known.insert(symbol->name());
        return known;
    }

    // Answers the open delete confirmation with its button of that title.
    void answerDelete(const std::string &button)
    {
        QMessageBox *alert = libraryCommands().deleteConfirmation();
        // A failed ASSERT leaves only this helper, not the test that called it; the caller goes on
        // with its next line.
        ASSERT_NE(alert, nullptr);
        for (QAbstractButton *candidate : alert->buttons())
            if (candidate->text().toStdString() == button) {
                // The click may close the alert, so neither the alert nor its buttons are touched
                // afterwards: the helper lets the queued work run and returns out of the loop.
                candidate->click();
                AppTestSupport::pumpEvents();
                return;
            }
        // Reached when no button has exactly this title, so that a changed title fails here
        // instead of leaving the alert unanswered.
        ADD_FAILURE() << "no button " << button;
    }
};

TEST_F(WindowCommandTest, TheContextMenuFitsTheSelectionTheSidebarAndTheDisplayMode)
{
    const auto mine = custom("Mine");
    const Names copies = {"copy:", "copyAsText:", "copyName:", "copyImage:", "copyImageAs:", "-"};
    const Names tail = {"createCustomSymbols:", "createDerivedSymbols:", "addSymbolsTo:"};
    // Joins the parts in menu order: what the selection or place adds, the copy items, the
    // optional variants item with its separator, then the tail. With an empty head that is 6 + 2 +
    // 3 = 11 entries with variants and 9 without.
    auto expected = [&](Names head, bool variants) {
        head.insert(head.end(), copies.begin(), copies.end());
        if (variants) {
            head.push_back("focusSelectedSymbol:");
            head.push_back("-");
        }
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };

    selectSymbols({named("trash")});
    EXPECT_EQ(menuActions(), expected({}, true)) << "a system symbol";
    selectSymbols({named("Mine")});
    EXPECT_EQ(menuActions(), expected({"deleteSymbolsMenuAction:"}, true)) << "a custom symbol";
    // One system symbol in the selection is enough to drop the delete item that "Mine" alone has.
    selectSymbols({named("Mine"), named("trash")});
    EXPECT_EQ(menuActions(), expected({}, true)) << "a mixed selection";

    const Uuid a = add("A");
    // A has no symbols, so nothing is selected once it is shown, yet the remove and delete items
    // are there. Only the presence of items is compared here, not whether they are enabled.
    navigation().setSidebarSelection(SidebarSelection::collection(a));
    EXPECT_EQ(menuActions(), expected({"removeSymbolsFromCollectionMenuAction:", "deleteSymbolsMenuAction:"}, true))
        << "in a collection, nothing selected";
    // The sidebar still stands on the collection while the search runs. Checking the first item is
    // enough, because the remove item would come before the delete item.
    navigation().setUserSearchString("trash");
    EXPECT_EQ(menuActions().front(), "deleteSymbolsMenuAction:") << "a search shows all symbols, not the collection";
    navigation().setUserSearchString("");

    // The list drops the variants item together with its separator, so no two separators meet: 11
    // entries instead of 13.
    navigation().setDisplayMode(DisplayMode::list);
    EXPECT_EQ(menuActions(), expected({"removeSymbolsFromCollectionMenuAction:", "deleteSymbolsMenuAction:"}, false));
}

TEST_F(WindowCommandTest, AddSymbolsToListsTheCollectionsNested)
{
    QWidget owner;
    EXPECT_EQ(libraryCommands().makeAddSymbolsToMenu(&owner), nullptr) << "no collections, no menu";

    const Uuid a = add("A");
    // Qt takes a single ampersand in an item's text as the mark of a shortcut key, so it has to be
    // doubled to be seen. The line break at the end of the name must not reach the menu either.
    const Uuid b = add("B & Co\n", a);
    const Uuid c = add("C");
    const Uuid broken = add("Broken");
    // The record stays in the store and only reading it fails. Of the three top-level collections
    // A, C and Broken, two are therefore listed, while B appears only below A.
    collections->unreadable.insert(broken);
    QMenu *menu = libraryCommands().makeAddSymbolsToMenu(&owner);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "Add Symbols To");
    emit menu->aboutToShow();
    const QList<QAction *> items = menu->actions();
    ASSERT_EQ(items.size(), 2) << "unreadable collections are left out";
    EXPECT_EQ(items[0]->text(), "A");
    EXPECT_EQ(items[0]->data().toString().toStdString(), a.uuidString());
    EXPECT_EQ(items[1]->text(), "C");
    EXPECT_EQ(items[1]->data().toString().toStdString(), c.uuidString());
    EXPECT_EQ(items[1]->menu(), nullptr);
    QMenu *submenu = items[0]->menu();
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(submenu->title(), "A");
    // The signal is sent twice because a menu can be opened again: filling it must replace the
    // earlier items, or A and B would be listed twice.
    emit submenu->aboutToShow();
    emit submenu->aboutToShow();
    Names inside;
    for (QAction *item : submenu->actions())
        if (!item->isSeparator())
            inside.push_back(item->text().toStdString() + "=" + item->data().toString().toStdString());
    EXPECT_EQ(inside, (Names{"A=" + a.uuidString(), "B && Co=" + b.uuidString()}))
        << "A stays a choice; names show as one line with their ampersand";

    // A record that lists its ancestor is not followed around.
    auto record = *collections->collection(b);
    // Closes the circle A, B, A in the stored records. Following child lists without remembering
    // the ancestors would nest menus without end.
    record.childCollectionUUIDs = {a};
    collections->setCollection(b, record);
    QMenu *looping = libraryCommands().makeAddSymbolsToMenu(&owner);
    // The signals go from the outside in, since each level has to be filled before the submenu
    // inside it can be reached.
    emit looping->aboutToShow();
    emit looping->actions()[0]->menu()->aboutToShow();
    QMenu *inner = looping->actions()[0]->menu()->actions().last()->menu();
    ASSERT_NE(inner, nullptr);
    emit inner->aboutToShow();
    EXPECT_EQ(inner->actions().size(), 2) << "B heads its submenu; A, its ancestor, is not listed again";
}

TEST_F(WindowCommandTest, AddingAndRemovingSymbolsEachUndoInOneStep)
{
    // A already holds "trash", so adding "trash" and "heart" gives two entries and not three.
    const Uuid a = add("A", std::nullopt, {"trash"});
    selectSymbols({named("trash"), named("heart")});
    EXPECT_TRUE(libraryCommands().addSymbolsTo(a));
    EXPECT_EQ(collections->collection(a)->symbolIDs.size(), 2u);

    navigation().setSidebarSelection(SidebarSelection::collection(a));
    AppTestSupport::pumpEvents();
    // Drops the undo step of the adding above, so that the undo below can only take back the
    // removal.
    undo().removeAllActions();
    // "circle" is not in the collection. It is passed over, and the command still succeeds because
    // "trash" was removed.
    EXPECT_TRUE(libraryCommands().removeSymbolsFromCollection({named("trash"), named("circle")}));
    EXPECT_EQ(collections->collection(a)->symbolIDs,
              (std::unordered_set<TskSymbol::Identifier>{TskSymbol::Identifier::systemName("heart")}));
    undo().undo();
    EXPECT_EQ(collections->collection(a)->symbolIDs.size(), 2u) << "undo puts them back";

    // A record that cannot be read is refused with an alert and left alone.
    collections->unreadable.insert(a);
    // Counting writes also catches a record written back with the same content, which comparing
    // the symbols would miss.
    const int writes = collections->writes[a];
    EXPECT_FALSE(libraryCommands().addSymbolsTo(a));
    EXPECT_FALSE(libraryCommands().removeSymbolsFromCollection({named("heart")}));
    EXPECT_EQ(collections->writes[a], writes);
    EXPECT_EQ(collections->records.count(a), 1u);
    // One alert for each of the two refused calls.
    EXPECT_EQ(alerts("collectionReadAlert").size(), 2u);

    navigation().setSidebarSelection(SidebarSelection::allSystemSymbols());
    EXPECT_FALSE(libraryCommands().removeSymbolsFromCollection({named("heart")})) << "no collection shown";
}

TEST_F(WindowCommandTest, DeletingABaseTakesTwoLevelsOfDependantsAndOneUndoRestoresThem)
{
    const auto base = custom("Base");
    const auto child = custom("Child", base);
    custom("Grandchild", child);
    custom("Alone");
    navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());

    selectSymbols({named("Base"), named("Alone")});
    window().tryToPerform("deleteSymbolsMenuAction:");
    ASSERT_NE(libraryCommands().deleteConfirmation(), nullptr);
    // Base has a dependant and Alone has none, so one of the two selected symbols is counted and
    // the text says "Some". With Base alone selected the same count becomes "All".
    EXPECT_EQ(libraryCommands().deleteConfirmation()->text(),
              "Some (1) of the selected symbols have been combined with components to create new symbols.");
    EXPECT_FALSE(libraryCommands().deleteConfirmation()->informativeText().isEmpty());
    answerDelete("Cancel");
    EXPECT_EQ(knownNames().size(), 4u) << "cancelling deletes nothing";

    selectSymbols({named("Base")});
    window().tryToPerform("delete:");
    EXPECT_EQ(libraryCommands().deleteConfirmation()->text(),
              "All (1) of the selected symbols have been combined with components to create new symbols.");
    // The stack is cleared while the confirmation is still open, so the deletion is the only step
    // on it. A single undo must then bring back all three symbols.
    undo().removeAllActions();
    answerDelete("Delete");
    // Only Base was selected. Child goes because it derives from Base, and Grandchild because it
    // derives from Child.
    EXPECT_EQ(knownNames(), (std::set<std::string>{"Alone"}));
    undo().undo();
    EXPECT_EQ(knownNames(), (std::set<std::string>{"Alone", "Base", "Child", "Grandchild"}));

    selectSymbols({named("Alone"), named("Child")});
    window().tryToPerform("delete:");
    answerDelete("Cancel");
    // Asking again after a cancelled question must use the new selection: Alone has no dependants,
    // so the plain wording with its own count appears.
    selectSymbols({named("Alone")});
    window().tryToPerform("delete:");
    EXPECT_EQ(libraryCommands().deleteConfirmation()->text(), "Are you sure you want to delete 1 custom symbol?");
    answerDelete("Cancel");
}

TEST_F(WindowCommandTest, DeletingAsksNothingWithoutCustomSymbolsOrOutsideTheirPlaces)
{
    custom("Mine");
    // A custom symbol exists, so the missing confirmation comes from the place and the selection,
    // not from an empty store.
    navigation().setSidebarSelection(SidebarSelection::allSystemSymbols());
    selectSymbols({named("trash")});
    window().tryToPerform("delete:");
    EXPECT_EQ(libraryCommands().deleteConfirmation(), nullptr);

    const Uuid a = add("A");
    navigation().setSidebarSelection(SidebarSelection::collection(a));
    // The symbols are handed over directly, without a selection. The system symbol is left out
    // before counting, so the question speaks of 1 symbol, not 2.
    libraryCommands().deleteSymbols({named("trash"), named("Mine")});
    ASSERT_NE(libraryCommands().deleteConfirmation(), nullptr) << "in a collection the custom ones among them are deleted";
    EXPECT_EQ(libraryCommands().deleteConfirmation()->text(), "Are you sure you want to delete 1 custom symbol?");
    answerDelete("Delete");
    EXPECT_TRUE(knownNames().empty());
}

TEST_F(WindowCommandTest, VariantsAndBack)
{
    selectSymbols({named("bubble.left"), named("trash")});
    window().tryToPerform("focusSelectedSymbol:");
    EXPECT_EQ(navigation().focusedSymbol(), nullptr) << "two symbols focus nothing";

    selectSymbols({named("bubble.left")});
    window().tryToPerform("focusSelectedSymbol:");
    ASSERT_NE(navigation().focusedSymbol(), nullptr);
    EXPECT_EQ(navigation().focusedSymbol()->name(), "bubble.left");

    window().tryToPerform("backButtonPressed:");
    EXPECT_EQ(navigation().focusedSymbol(), nullptr);
    // Taken after the first way back, since leaving a focused symbol may itself refilter. An
    // unchanged ID afterwards shows that the second command did nothing to the list.
    const Uuid filtered = navigation().filteredSymbolsID();
    window().tryToPerform("showAllSymbols:");
    EXPECT_EQ(navigation().filteredSymbolsID(), filtered) << "back without a focused symbol refilters nothing";
}

TEST_F(WindowCommandTest, ShowingCreatedSymbolsSelectsAndNavigates)
{
    const auto mine = custom("Mine");
    AppTestSupport::pumpEvents();
    navigation().showCreatedSymbols({named("Mine")}, true);
    EXPECT_EQ(navigation().sidebarSelection(), SidebarSelection::allCustomSymbols());
    // Must hold before the next lines, which read through the optional request.
    ASSERT_TRUE(navigation().lastUserRequest());
    EXPECT_EQ(navigation().lastUserRequest()->kind, NavigationModel::UserRequest::Case::navigateToSymbols);
    EXPECT_EQ(navigation().lastUserRequest()->keys, SymbolKeySet{mine->symbolKey()});
    EXPECT_EQ(navigation().selectedSymbols().size(), 1u);
}

TEST_F(WindowCommandTest, CreateCustomSymbolsFromTheContextMenuDuplicatesAndSelectsTheCopies)
{
    selectSymbols({named("circle"), named("trash")});
    emit window().symbolsMenu()->aboutToShow();
    QAction *create = nullptr;
    for (QAction *item : window().symbolsMenu()->actions())
        if (item->data().toString() == QLatin1String("createCustomSymbols:"))
            create = item;
    ASSERT_TRUE(create);
    // Triggering a disabled QAction does nothing, so a disabled item is caught here and not later
    // as missing copies.
    ASSERT_TRUE(create->isEnabled());
    EXPECT_EQ(create->text().toStdString(), "Duplicate 2 Symbols as Custom Symbols");
    create->trigger();
    AppTestSupport::pumpEvents();
    EXPECT_EQ(knownNames(), (std::set<std::string>{"custom.circle", "custom.trash"}));
    EXPECT_EQ(navigation().sidebarSelection(), SidebarSelection::allCustomSymbols());
    // The selection has moved from the two system symbols to their two copies, in keeping with the
    // sidebar now showing custom symbols.
    EXPECT_EQ(navigation().selectedSymbols().size(), 2u);
}

TEST_F(WindowCommandTest, EditMenuUndoReachesTheWindowsUndoManager)
{
    const Uuid a = add("A");
    selectSymbols({named("trash")});
    libraryCommands().addSymbolsTo(a);
    EXPECT_EQ(collections->collection(a)->symbolIDs.size(), 1u);
    // No target is given, so the action has to be routed to whoever handles undo, unlike the other
    // tests, which call the undo manager directly. The collection goes from one symbol to none and
    // back to one.
    EXPECT_TRUE(sendAction("undo:", nullptr, &window()));
    EXPECT_TRUE(collections->collection(a)->symbolIDs.empty());
    EXPECT_TRUE(sendAction("redo:", nullptr, &window()));
    EXPECT_EQ(collections->collection(a)->symbolIDs.size(), 1u);
}
