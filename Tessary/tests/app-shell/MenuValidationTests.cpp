// The rules of every area's items in the assembled window, asked over selections
// of every kind, with the focus, the display mode and the sidebars as they are.
#include "Tessary/tests/support/CommandFixtures.h"

#include "Tessary/tests/support/WindowHarness.h"

#include <gtest/gtest.h>

#include <map>

using namespace Tessary;
using namespace CommandFixtures;

namespace {

// What validation made of an item. An empty title means two things: in a result, that no rule set
// one; in the expected table, that the title is not compared.
struct Outcome {
    bool enabled;
    std::optional<std::string> title;
};

// The rules of the commands every area of a window registers.
class MenuValidation : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The rules under test are those the assembled window registers, so a whole window is
        // built although the tests never show it themselves.
        harness.emplace();
    }
    void TearDown() override
    {
        // The window goes before the base class cleans up, in the reverse order of SetUp.
        harness.reset();
        AppTest::TearDown();
    }

    // The item is changed in place. Tests that look at its check mark, or that set fields
    // validate() does not offer, call this directly and read the item afterwards.
    bool validateUserInterfaceItem(ValidatedItem &item, const ValidationState &state)
    {
        return harness->window->context().commands().validate(item, state);
    }

    // Starts from a fresh item on each call, so a title found afterwards was set by this
    // validation. The check mark is not passed on.
    Outcome validate(const std::string &action, const ValidationState &state, bool isMenuItem = true, int tag = 0)
    {
        ValidatedItem item;
        item.action = action;
        item.isMenuItem = isMenuItem;
        item.tag = tag;
        const bool enabled = validateUserInterfaceItem(item, state);
        return {enabled, item.title};
    }

    std::optional<AppTestSupport::WindowHarness> harness;
};

// Fills in the selection and the kinds of symbols; the remaining fields keep their defaults until
// a test sets them.
ValidationState selecting(std::vector<TskSymbolPtr> symbols)
{
    ValidationState state;
    state.selection = std::move(symbols);
    state.kinds = kinds();
    return state;
}

} // namespace

// The table of the commands over typical selections: enabled or not, and the
// titles, which count the whole selection and never read 0.
TEST_F(MenuValidation, CommandsOverSelectionsOfEveryKind)
{
    // A case lists just the commands it has something to say about; those absent from its map are
    // not asked.
    struct Case {
        const char *selection;
        std::vector<TskSymbolPtr> symbols;
        std::map<std::string, Outcome> expected;
    };
    // The rows for duplicating show how members combine. "heart" alone turns it off, yet beside
    // "circle" and a drawn symbol it is on and counts all 3. A derived symbol turns it off even
    // beside a drawn one. The title says "as Custom Symbols" once a system symbol is among the
    // selected, and "Custom Symbols" when there is none.
    const Case cases[] = {
        {"nothing",
         {},
         {{"delete:", {true, {}}},
          {"copy:", {false, "Copy 1 Symbol"}},
          {"copyAsText:", {false, "Copy 1 Symbol as Text"}},
          {"copyName:", {false, "Copy 1 Symbol Name"}},
          {"copyImage:", {false, "Copy 1 Symbol Image"}},
          {"copyImageAs:", {false, "Copy 1 Symbol Image As"}},
          {"createCustomSymbols:", {true, "Duplicate 1 Custom Symbol"}},
          {"createDerivedSymbols:", {false, "Combine 1 Symbol with Component"}},
          {"exportEditableTemplates:", {false, {}}},
          {"exportDeliverableTemplates:", {false, {}}}}},
        {"two system symbols and a drawn one",
         {systemSymbol("circle"), systemSymbol("heart"), drawnSymbol()},
         {{"delete:", {false, {}}},
          {"copy:", {true, "Copy 3 Symbols"}},
          {"copyAsText:", {true, "Copy 3 Symbols as Text"}},
          {"createCustomSymbols:", {true, "Duplicate 3 Symbols as Custom Symbols"}},
          {"createDerivedSymbols:", {true, {}}},
          {"exportEditableTemplates:", {true, {}}}}},
        {"a symbol that may not be modified",
         {systemSymbol("heart")},
         {{"copy:", {true, "Copy 1 Symbol"}},
          {"createCustomSymbols:", {false, "Duplicate 1 Symbol as Custom Symbol"}},
          {"exportEditableTemplates:", {false, {}}},
          {"exportDeliverableTemplates:", {false, {}}}}},
        {"a derived symbol",
         {derivedSymbol()},
         {{"delete:", {true, {}}},
          {"copy:", {false, "Copy 1 Symbol"}},
          {"copyName:", {true, "Copy 1 Symbol Name"}},
          {"exportEditableTemplates:", {false, {}}},
          {"exportDeliverableTemplates:", {true, {}}},
          {"createCustomSymbols:", {false, "Duplicate 1 Custom Symbol"}},
          {"createDerivedSymbols:", {true, {}}}}},
        {"drawn and derived",
         {drawnSymbol(), derivedSymbol()},
         {{"createCustomSymbols:", {false, "Duplicate 2 Custom Symbols"}},
          {"copyImage:", {true, "Copy 2 Symbol Images"}},
          {"exportEditableTemplates:", {true, {}}}}},
        {"a derived and a restricted system symbol",
         {derivedSymbol(), systemSymbol("heart")},
         {{"createCustomSymbols:", {false, "Duplicate 2 Symbols as Custom Symbols"}},
          {"createDerivedSymbols:", {true, {}}},
          {"exportDeliverableTemplates:", {true, {}}}}},
        {"a confidential and a private system symbol",
         {systemSymbol("lock"), systemSymbol("eye")},
         {{"createCustomSymbols:", {false, {}}}, {"copy:", {true, "Copy 2 Symbols"}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selection);
        const ValidationState state = selecting(c.symbols);
        for (const auto &[action, expected] : c.expected) {
            SCOPED_TRACE(action);
            const Outcome outcome = validate(action, state);
            EXPECT_EQ(outcome.enabled, expected.enabled);
            // A row without a title checks the enabled state alone. It does not claim that the
            // title was left untouched, which other tests check explicitly.
            if (expected.title) {
                EXPECT_EQ(outcome.title, expected.title);
            }
        }
    }
}

// Validates with isMenuItem false, as for a control outside the menus. With the same empty
// selection "copy:" is disabled as a menu item in the table above, but enabled here.
TEST_F(MenuValidation, ItemsThatAreNotMenuItemsSkipTheMenuRules)
{
    const ValidationState none = selecting({});
    // Rules for every item still decide...
    EXPECT_FALSE(validate("exportEditableTemplates:", none, false).enabled);
    EXPECT_TRUE(validate("delete:", none, false).enabled);
    // ...the menu rules do not, and nothing is retitled.
    for (const char *action : {"copy:", "copyImage:", "focusSelectedSymbol:", "chooseSidebarTabMode:"}) {
        SCOPED_TRACE(action);
        // The command and the state are the same as for a menu item, so any difference in the
        // outcome comes from the false passed here.
        const Outcome outcome = validate(action, none, false);
        EXPECT_TRUE(outcome.enabled);
        EXPECT_FALSE(outcome.title);
    }
}

TEST_F(MenuValidation, FocusFollowsDisplayModeAndVariants)
{
    struct Case {
        const char *symbol;
        DisplayMode mode;
        bool focused;
        bool inCollection;
        bool enabled;
    };
    // The first two rows differ only in whether a symbol is focused already, which turns the
    // command off for "character" in the grid. "character.ar" stays enabled in the gallery despite
    // the focus and in the list, where "character" is not, but a collection in the sidebar
    // disables it. "circle" has nothing to focus on.
    const Case cases[] = {
        {"character", DisplayMode::grid, false, false, true},
        {"character", DisplayMode::grid, true, false, false},
        {"character.ar", DisplayMode::gallery, true, false, true},
        {"circle", DisplayMode::grid, false, false, false},
        {"character", DisplayMode::list, false, false, false},
        {"character.ar", DisplayMode::list, false, false, true},
        {"character.ar", DisplayMode::grid, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " mode " + std::to_string(int(c.mode)));
        // A new state per row keeps the flags of one row from leaking into the next.
        ValidationState state = selecting({systemSymbol(c.symbol)});
        state.displayMode = c.mode;
        state.hasFocusedSymbol = c.focused;
        state.sidebarShowsCollection = c.inCollection;
        EXPECT_EQ(validate("focusSelectedSymbol:", state).enabled, c.enabled);
    }
    // "character.ar" could be focused by itself in several of the rows above; a second selected
    // symbol is enough to disable the command.
    ValidationState two = selecting({systemSymbol("character.ar"), systemSymbol("circle")});
    EXPECT_FALSE(validate("focusSelectedSymbol:", two).enabled);

    // Leaving the focus needs no selection: a focused symbol enables the command, and changing
    // nothing but the mode to list disables it again.
    ValidationState focused = selecting({});
    focused.hasFocusedSymbol = true;
    EXPECT_TRUE(validate("showAllSymbols:", focused).enabled);
    focused.displayMode = DisplayMode::list;
    EXPECT_FALSE(validate("showAllSymbols:", focused).enabled);
}

TEST_F(MenuValidation, GuardedRulesFallThroughToTheEnd)
{
    // This one state is used to the end of the test and gains flags on the way, so the order of
    // the checks matters.
    ValidationState state = selecting({systemSymbol("circle"), systemSymbol("heart")});
    // Not in a collection, a system symbol selected: neither rule matches, the
    // items end enabled with their titles untouched.
    for (const char *action : {"removeSymbolsFromCollectionMenuAction:", "deleteSymbolsMenuAction:"}) {
        SCOPED_TRACE(action);
        const Outcome outcome = validate(action, state);
        EXPECT_TRUE(outcome.enabled);
        EXPECT_FALSE(outcome.title);
    }
    // The removal rule goes by this flag, not by sidebarShowsCollection, which the focus test
    // sets. Now that it matches, the item is retitled with the count of 2.
    state.effectiveSidebarShowsCollection = true;
    EXPECT_EQ(validate("removeSymbolsFromCollectionMenuAction:", state).title,
              "Remove 2 Symbols from Collection");
    // The deletion rule left the system symbols above alone; a drawn symbol makes it match and set
    // its title.
    ValidationState custom = selecting({drawnSymbol()});
    EXPECT_EQ(validate("deleteSymbolsMenuAction:", custom).title, "Delete 1 Symbol");

    // Adding to collections needs a selection and a collection.
    EXPECT_FALSE(validate("addSymbolsTo:", state).enabled);
    // Nothing else changes between the two checks, so the existence of a collection alone enables
    // the item.
    state.hasRootCollections = true;
    EXPECT_TRUE(validate("addSymbolsTo:", state).enabled);
    EXPECT_EQ(validate("addSymbolsTo:", state).title, "Add 2 Symbols To");
    // An entry for one collection sends the same command as the item that opens the submenu. Its
    // represented object tells them apart and keeps its own title from being replaced by "Add 2
    // Symbols To".
    ValidatedItem collectionItem;
    collectionItem.action = "addSymbolsTo:";
    collectionItem.tag = 0;
    collectionItem.hasRepresentedObject = true;
    EXPECT_TRUE(validateUserInterfaceItem(collectionItem, state));
    EXPECT_FALSE(collectionItem.title);
}

TEST_F(MenuValidation, SidebarItemsTakeTheirTitlesAndCheckMarks)
{
    // The selection stays empty throughout: these items depend on the sidebars and the display
    // mode, and their titles are taken from the state as given.
    ValidationState state = selecting({});
    state.categorySidebarMenuTitle = "Hide Sidebar";
    state.inspectorMenuTitle = "Show Inspector";
    state.displayMode = DisplayMode::list;
    state.sidebarTabMode = RightSidebarTabMode::color;
    state.isInspectorVisible = false;

    EXPECT_EQ(validate("toggleCategoriesSidebar:", state).title, "Hide Sidebar");
    EXPECT_EQ(validate("toggleInspectorSidebar:", state).title, "Show Inspector");
    // List mode and the color tab both belong to tag 1, so in this loop the same tag must carry
    // the mark in both groups while 0 and 2 stay unmarked.
    for (int tag = 0; tag < 3; ++tag) {
        ValidatedItem mode;
        mode.action = "chooseDisplayModeMenuItem:";
        mode.tag = tag;
        EXPECT_TRUE(validateUserInterfaceItem(mode, state));
        EXPECT_EQ(mode.checked, tag == 1);
        // A collapsed inspector disables the tabs but keeps the check mark.
        ValidatedItem tab;
        tab.action = "chooseSidebarTabMode:";
        tab.tag = tag;
        EXPECT_FALSE(validateUserInterfaceItem(tab, state));
        EXPECT_EQ(tab.checked, tag == 1);
    }
    // Showing the inspector enables the tabs without moving the mark: tag 2 can be chosen now but
    // stays unchecked, because the state still names the color tab.
    state.isInspectorVisible = true;
    ValidatedItem tab;
    tab.action = "chooseSidebarTabMode:";
    tab.tag = 2;
    EXPECT_TRUE(validateUserInterfaceItem(tab, state));
    EXPECT_EQ(tab.checked, false);
}
