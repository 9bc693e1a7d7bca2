// The navigation model over the fixture catalogue: display mode, search with
// its stashed selection, sidebar choices and the special categories,
// collections, focused variants, titles and the identity of the shown keys.
#include "BrowserFixture.h"

#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/catalogue/SymbolCategory.h"
#include "TessaryShared/catalogue/TessarySharedBundle.h"

#include <cstdio>
#include <functional>
#include <set>

namespace {

using namespace Tessary;
using AppTestSupport::FakeCustomSymbol;

// Makes a single-layer annotation that differs from the default layer values only in canPulse.
// Handed to FakeCustomSymbol::make, it is the one thing that sets "My Pulse" apart from "My
// Plain", so it is what brings the symbol into the "pulse" category.
std::optional<UnifiedSymbolAnnotation> pulsingAnnotation()
{
    TessaryShared::UnifiedLayerInfo info = TessaryShared::UnifiedLayerInfo::defaultValue();
    info.canPulse = true;
    TessaryShared::LayerSet<TessaryShared::UnifiedLayerInfo> layers({TessaryShared::Layer<TessaryShared::UnifiedLayerInfo>(info)});
    return UnifiedSymbolAnnotation::fromLegacyLayerSet(layers);
}

// The stored value has to be in the defaults before build(), because the mode is checked right
// after building with no further call. The loop builds again for each value within the same test.
TEST_F(BrowserTest, DisplayModeIsReadFromDefaultsAndStoredWhenChanged)
{
    // Only the integers 0, 1 and 2 choose a mode. Numbers out of range (7, -1) and values of
    // another type fall back to the grid: the string "1" and the boolean true would both give the
    // list if they were converted to a number, and the expected grid shows that they are not.
    const std::vector<std::pair<nlohmann::json, DisplayMode>> cases = {
        {nullptr, DisplayMode::grid}, {0, DisplayMode::grid},    {1, DisplayMode::list},
        {2, DisplayMode::gallery},    {7, DisplayMode::grid},    {-1, DisplayMode::grid},
        {"abc", DisplayMode::grid},   {"1", DisplayMode::grid},  {true, DisplayMode::grid},
    };
    for (const auto &[stored, expected] : cases) {
        defaults->set("SymbolBrowserDisplayMode", stored);
        build();
        EXPECT_EQ(navigation->displayMode(), expected) << stored.dump();
    }
    // The last case left a boolean under the key, so this write replaces a value of the wrong
    // type. The check of the JSON type matters because reading back accepts numbers alone: a mode
    // stored as a string would come back as the grid at the next start.
    navigation->setDisplayMode(DisplayMode::gallery);
    EXPECT_EQ(defaults->integer("SymbolBrowserDisplayMode"), 2);
    EXPECT_EQ(defaults->object("SymbolBrowserDisplayMode")->type(), nlohmann::json::value_t::number_integer);
}

// Three ways into the gallery: with nothing selected, with a selection already made, and with
// nothing to select. Each goes back to grid mode first, so that choosing the gallery is a real
// change of mode.
TEST_F(BrowserTest, GalleryModeSelectsTheFirstShownSymbolOnlyWhenNothingIsSelected)
{
    build();
    ASSERT_FALSE(navigation->filteredKeys().empty());
    navigation->setDisplayMode(DisplayMode::gallery);
    EXPECT_EQ(navigation->selectedKeys(), SymbolKeySet{navigation->filteredKeys().front()});

    navigation->setDisplayMode(DisplayMode::grid);
    navigation->setSelectedKeys({key("trash")});
    navigation->setDisplayMode(DisplayMode::gallery);
    EXPECT_EQ(navigation->selectedKeys(), SymbolKeySet{key("trash")});

    // Nothing shown: nothing to select.
    navigation->setDisplayMode(DisplayMode::grid);
    // This test adds no custom symbols, so the choice empties the shown keys. Taking the front of
    // an empty vector is undefined behaviour, which is why gallery mode has to cope with an empty
    // list before it selects the first key.
    navigation->setSidebarSelection(SidebarSelection::allCustomSymbols());
    navigation->setSelectedKeys({});
    navigation->setDisplayMode(DisplayMode::gallery);
    EXPECT_TRUE(navigation->selectedKeys().empty());
}

// A focused symbol narrows the shown keys to its variants. Grid mode leaves that focus alone and
// list mode drops it, after which the variant bubble.left.rtl is hidden behind its base again.
TEST_F(BrowserTest, ListModeEndsTheVariantsViewAndGridModeKeepsIt)
{
    build();
    ASSERT_TRUE(navigation->showVariants(named("bubble.left")));
    navigation->setDisplayMode(DisplayMode::grid);
    EXPECT_NE(navigation->focusedSymbol(), nullptr);
    navigation->setDisplayMode(DisplayMode::list);
    EXPECT_EQ(navigation->focusedSymbol(), nullptr);
    const auto names = shownNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "bubble.left.rtl"), 0);
}

// The selection is put aside when the search goes from empty to "c", and must not be put aside
// again at "ci": by then the selection holds only what the earlier search left of it, and clearing
// the text would bring back that remainder instead of trash and plus.
TEST_F(BrowserTest, SearchingStashesTheSelectionOnceAndClearingRestoresIt)
{
    build();
    navigation->setSelectedKeys({key("trash"), key("plus")});
    std::vector<Platform::Uuid> requests;
    for (const char *text : {"c", "ci", ""}) {
        navigation->setUserSearchString(text);
        ASSERT_TRUE(navigation->lastUserRequest());
        EXPECT_EQ(navigation->lastUserRequest()->kind, NavigationModel::UserRequest::Case::changeSearch);
        requests.push_back(navigation->lastUserRequestUUID());
        if (std::string(text) == "ci") {
            EXPECT_EQ(navigation->selectedKeys(), SymbolKeySet{}) << "the search shows neither symbol";
        }
    }
    EXPECT_EQ(navigation->selectedKeys(), (SymbolKeySet{key("trash"), key("plus")}));
    // Three texts give three different identifiers, so clearing the search counts as a request of
    // its own just as typing does.
    EXPECT_EQ(std::set<Platform::Uuid>(requests.begin(), requests.end()).size(), 3u);
}

TEST_F(BrowserTest, PickingASidebarItemWhileSearchingClearsTheSearchWithoutRestoring)
{
    build();
    navigation->setSelectedKeys({key("trash")});
    navigation->setUserSearchString("circle");
    // Subscribed after the search text is set, so the count covers only what the sidebar choice
    // does: clearing the text once gives one notice.
    int searchNotices = 0;
    auto counting = navigation->searchStringDidChange().sink([&] { ++searchNotices; });
    navigation->setSidebarSelection(SidebarSelection::systemCategory("shapes"));
    EXPECT_EQ(navigation->searchString(), "");
    EXPECT_EQ(searchNotices, 1);
    EXPECT_TRUE(navigation->selectedKeys().empty());
    // Emptying a search that is already empty would restore trash if the selection put aside were
    // still held. That it stays empty shows the sidebar choice threw the stash away and did not
    // merely postpone the restoring.
    navigation->setUserSearchString("");
    EXPECT_TRUE(navigation->selectedKeys().empty());
}

TEST_F(BrowserTest, SearchStringNoticeComesBeforeTheRefilter)
{
    build();
    std::vector<std::string> order;
    auto notice = navigation->searchStringDidChange().sink([&] { order.push_back("notice"); });
    // A run of changes is recorded as one entry, so the indexes checked below do not depend on how
    // many announcements the model makes in a row. Changes, a notice and more changes, for
    // example, are recorded as "change", "notice", "change".
    auto shown = navigation->objectWillChange().sink([&] {
        if (order.empty() || order.back() != "change")
            order.push_back("change");
    });
    navigation->setSearchString("circle");
    // Asserted and not merely expected, since order[1] is read below and would be out of bounds in
    // a shorter vector.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "change"); // the text itself
    EXPECT_EQ(order[1], "notice");
}

// The callback is set after build(), so nothing from the setup is counted. The first call changes
// the selection and is reported, and the second sets the same key and is not.
TEST_F(BrowserTest, SettingAnEqualSelectionDoesNotCallTheCallback)
{
    build();
    int calls = 0;
    navigation->setOnSelectedKeysDidChange([&] { ++calls; });
    navigation->setSelectedKeys({key("trash")});
    navigation->setSelectedKeys({key("trash")});
    EXPECT_EQ(calls, 1);
}

// Two custom symbols, one with the pulsing annotation and one without, stand beside the fixture's
// catalogue. A category may therefore draw on the catalogue's rows or on a symbol's annotation,
// and "draw" shows that a category with no match lists nothing.
TEST_F(BrowserTest, SpecialCategoriesSelectByCatalogueRowAndAnnotation)
{
    customSymbols->add(FakeCustomSymbol::make("My Pulse", pulsingAnnotation()));
    customSymbols->add(FakeCustomSymbol::make("My Plain"));
    build();
    // The expected names are in byte order, as sortedShownNames gives them, so a new row has to be
    // written with capitals before small letters.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"automatic", {"magnifyingglass", "square", "trash"}},
        {"composite", {"badge.plus"}},
        {"pulse", {"My Pulse"}},
        {"draw", {}},
        {"objects", {"arrow.right", "bubble.left", "character", "heart", "magnifyingglass", "trash", "trash.fill"}},
    };
    for (const auto &[category, expected] : cases) {
        navigation->setSidebarSelection(SidebarSelection::systemCategory(category));
        EXPECT_EQ(sortedShownNames(), expected) << category;
    }
    // Read with shownNames, which leaves the order as the model gives it: "My Plain" comes first
    // although it was added second, so the model itself sorts the custom symbols by name.
    navigation->setSidebarSelection(SidebarSelection::allCustomSymbols());
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"My Plain", "My Pulse"}));
    navigation->setSidebarSelection(SidebarSelection::allSystemSymbols());
    const auto all = shownNames();
    EXPECT_EQ(std::count(all.begin(), all.end(), "bubble.left.rtl"), 0) << "variants are reached through their base";
    EXPECT_EQ(std::count(all.begin(), all.end(), "My Plain"), 0);
}

// A collection is shown literally. Of the four identifiers below three come through: the system
// symbol, the custom symbol by its UUID, and the variant, which the full catalogue list would hide
// behind its base. The name that no symbol has is dropped without a gap.
TEST_F(BrowserTest, ACollectionShowsItsOwnMembersThatExist)
{
    auto custom = FakeCustomSymbol::make("Mine");
    customSymbols->add(custom);
    customSymbols->add(FakeCustomSymbol::make("Other"));
    build();
    UserSymbolCollection travel("Travel");
    travel.symbolIDs = {TskSymbol::Identifier::systemName("circle"), TskSymbol::Identifier::customUUID(custom->uuid()),
                        TskSymbol::Identifier::systemName("no.such.symbol"),
                        TskSymbol::Identifier::systemName("bubble.left.rtl")};
    const Platform::Uuid uuid = Platform::Uuid::random();
    collections->setCollection(uuid, travel);
    navigation->setSidebarSelection(SidebarSelection::collection(uuid));
    EXPECT_EQ(sortedShownNames(), (std::vector<std::string>{"Mine", "bubble.left.rtl", "circle"}));
    EXPECT_EQ(navigation->windowTitle(), "Travel");

    // A collection that cannot be read holds nothing, and shows nothing.
    navigation->setSidebarSelection(SidebarSelection::collection(Platform::Uuid::random()));
    EXPECT_TRUE(shownNames().empty());
    EXPECT_EQ(navigation->windowTitle(), "");
}

// The collection that changes is stored under a random identifier that the sidebar never selected,
// so the shown keys need not differ. The identity is renewed all the same, and whoever compares it
// must not take a new identity as proof of a different list.
TEST_F(BrowserTest, ACollectionChangeRenewsTheShownKeysIdentity)
{
    build();
    const Platform::Uuid before = navigation->filteredSymbolsID();
    collections->setCollection(Platform::Uuid::random(), UserSymbolCollection("Anything"));
    EXPECT_NE(navigation->filteredSymbolsID(), before);
}

// Filtering again with the same outcome keeps the identity but still assigns the selection, so
// observers are told even though no key moved. The search for "trash" then shortens the list,
// which renews the identity, while the selected key survives because it is still among the shown
// ones.
TEST_F(BrowserTest, TheShownKeysIdentityChangesOnlyWithTheList)
{
    build();
    navigation->setSelectedKeys({key("trash")});
    const Platform::Uuid id = navigation->filteredSymbolsID();
    int selectionChanges = 0;
    auto watching = navigation->objectWillChange().sink([&] { ++selectionChanges; });
    navigation->updateFilteredKeys();
    EXPECT_EQ(navigation->filteredSymbolsID(), id);
    EXPECT_GT(selectionChanges, 0) << "the selection is reassigned all the same";

    navigation->setSearchString("trash");
    EXPECT_NE(navigation->filteredSymbolsID(), id);
    EXPECT_EQ(navigation->selectedKeys(), SymbolKeySet{key("trash")});
}

// The sidebar stands on the custom symbols, yet the search finds "circle" in the catalogue and
// "circle of mine" in the library. The effective selection is then the system symbols, even though
// custom ones are listed too.
TEST_F(BrowserTest, ASearchLooksEverywhereWhateverTheSidebarShows)
{
    customSymbols->add(FakeCustomSymbol::make("circle of mine"));
    build();
    navigation->setSidebarSelection(SidebarSelection::allCustomSymbols());
    navigation->setUserSearchString("circle");
    const auto names = shownNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "circle"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "circle of mine"), names.end());
    EXPECT_EQ(navigation->windowTitle(), "Search All");
    EXPECT_EQ(navigation->effectiveSidebarSelection(), SidebarSelection::allSystemSymbols());
}

// showVariants answers whether the focus moved: false for a symbol without variants and false for
// the one already focused. On success it also ends the search, shows the base together with its
// variants and leaves the subtitle unset.
TEST_F(BrowserTest, ShowingVariantsFocusesABaseSymbol)
{
    build();
    EXPECT_FALSE(navigation->showVariants(named("circle"))) << "no variants";
    navigation->setSelectedKeys({key("trash")});
    navigation->setUserSearchString("bubble");
    ASSERT_TRUE(navigation->showVariants(named("bubble.left")));
    EXPECT_EQ(navigation->searchString(), "");
    EXPECT_EQ(sortedShownNames(), (std::vector<std::string>{"bubble.left", "bubble.left.rtl"}));
    EXPECT_EQ(navigation->windowTitle(), "bubble.left");
    EXPECT_EQ(navigation->windowSubtitle(), std::nullopt);
    EXPECT_FALSE(navigation->showVariants(named("bubble.left"))) << "already focused";
    // character.ar is itself a variant, so the call goes up to its base and focuses "character".
    // It does so straight from the focus on bubble.left, with no need to leave that one first.
    EXPECT_TRUE(navigation->showBaseSymbolVariants(named("character.ar")));
    EXPECT_EQ(navigation->focusedSymbol()->name(), "character");
}

// The first match in the shown order wins, so "c" gives character before circle, and "circle."
// passes over circle because the dot is part of the prefix. The comparison heeds case: "C" finds
// nothing although names with a small c exist.
TEST_F(BrowserTest, TypeToSelectPicksTheFirstNameWithThePrefix)
{
    build();
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"c", "character"}, {"ci", "circle"}, {"circle.", "circle.fill"}, {"C", std::nullopt}, {"zzz", std::nullopt},
    };
    for (const auto &[prefix, expected] : cases) {
        // Put back for every prefix, so that a prefix without a match can be told by the selection
        // staying on trash, and the result of one case cannot pass for that of the next.
        navigation->setSelectedKeys({key("trash")});
        navigation->selectSymbol(prefix);
        const auto selected = navigation->selectedSymbol();
        ASSERT_TRUE(selected) << prefix;
        EXPECT_EQ(selected->name(), expected.value_or("trash")) << prefix;
    }
}

// An index outside the list is answered with null and not with an error, at both ends: -1 before
// the first key and count just past the last. The check at count - 1 makes sure the upper bound is
// not one too strict.
TEST_F(BrowserTest, SymbolsByIndexStayInsideTheShownKeys)
{
    build();
    const auto count = static_cast<std::ptrdiff_t>(navigation->filteredKeys().size());
    EXPECT_EQ(navigation->symbol(-1), nullptr);
    EXPECT_EQ(navigation->symbol(count), nullptr);
    EXPECT_NE(navigation->symbol(count - 1), nullptr);
}

TEST_F(BrowserTest, TheSubtitleCountsTheVariantsOfBaseSymbols)
{
    build();
    // Taken before any search or custom symbol, as the number the later counts are measured
    // against: the full catalogue view must always come back to this many keys plus the two
    // variants.
    const std::size_t shown = navigation->filteredKeys().size();
    // bubble.left and character have one variant each.
    EXPECT_EQ(navigation->shownSymbolCount(), shown + 2);
    EXPECT_EQ(navigation->windowSubtitle(), std::to_string(shown + 2) + " Symbols Shown");
    // In this search nothing is added for variants, so the count equals the number of keys, unlike
    // in the catalogue view above.
    navigation->setSearchString("bubble");
    EXPECT_EQ(navigation->shownSymbolCount(), navigation->filteredKeys().size());
    // The count follows every change of the shown keys, not one counted before.
    navigation->setSearchString("");
    EXPECT_EQ(navigation->shownSymbolCount(), shown + 2);

    // One symbol reads in the singular.
    customSymbols->add(FakeCustomSymbol::make("Solo"));
    // The wording depends on the count being exactly one, which the single custom symbol added
    // here provides. Going back to the catalogue then has to give the two variants again, with the
    // custom symbol left out of the count.
    navigation->setSidebarSelection(SidebarSelection::allCustomSymbols());
    EXPECT_EQ(navigation->windowSubtitle(), "1 Symbol Shown");
    navigation->setSidebarSelection(SidebarSelection::allSystemSymbols());
    EXPECT_EQ(navigation->shownSymbolCount(), navigation->filteredKeys().size() + 2);
    // The same keys listed again from another provider are counted from it.
    const std::size_t before = navigation->shownSymbolCount();
    fonts->reloadSymbolProvider();
    EXPECT_EQ(navigation->shownSymbolCount(), before);
}

// Comparing the known set spares observers a reload when an announcement brings nothing new. The
// steps build on each other: the library left by one is the starting point of the next, so they
// cannot be reordered on their own.
TEST_F(BrowserTest, TheCustomSymbolsAreReloadedOnlyWhenTheKnownSetChanged)
{
    const auto kept = FakeCustomSymbol::make("Kept");
    customSymbols->add(kept);
    build();
    // One custom symbol, "Kept", is known at this point, so all keys but one belong to the
    // catalogue. The number serves below as the index where the custom keys begin, which holds
    // because they are listed after the system ones.
    const std::size_t systemKeys = navigation->allKeys().size() - 1;
    // Made outside the steps because two of them need the same object: one adds it and a later one
    // deletes it by its UUID.
    const auto added = FakeCustomSymbol::make("Added");
    struct Case {
        const char *what;
        std::function<void()> announce;
        bool reloads;
        std::vector<std::shared_ptr<FakeCustomSymbol>> listed;
    };
    // The type of the empty vector is written out because add also takes a single symbol, and bare
    // braces would not say which is meant. "Added" is expected before "Kept" since the custom
    // symbols are sorted by name and not by when they came.
    const std::vector<Case> cases = {
        {"an announcement that changes nothing", [&] { customSymbols->add(std::vector<std::shared_ptr<FakeCustomSymbol>>{}); },
         false, {kept}},
        {"a symbol added", [&] { customSymbols->add(added); }, true, {added, kept}},
        {"nothing again", [&] { customSymbols->add(std::vector<std::shared_ptr<FakeCustomSymbol>>{}); }, false,
         {added, kept}},
        {"a symbol deleted", [&] { customSymbols->deleteSymbolAndDependents(added->uuid()); }, true, {kept}},
    };
    for (const Case &c : cases) {
        int changes = 0;
        // Subscribed anew in every round, so the count holds only what this one announcement
        // caused.
        auto watching = navigation->objectWillChange().sink([&] { ++changes; });
        c.announce();
        EXPECT_EQ(changes > 0, c.reloads) << c.what;
        // The custom symbols come after the system ones, by name.
        const std::vector<SymbolKey> custom(navigation->allKeys().begin() + static_cast<std::ptrdiff_t>(systemKeys),
                                            navigation->allKeys().end());
        std::vector<SymbolKey> expected;
        for (const auto &symbol : c.listed)
            expected.push_back(symbol->symbolKey());
        EXPECT_EQ(custom, expected) << c.what;
    }
}

// A model that followed the library's changes one by one lists what a model
// made after them lists: the same keys in the same order, and the same
// shown keys for every custom symbol, for searches of their names and for a
// search of the catalogue's. What a few changes add or delete is put in
// place; a hundred at once, and a rename, list the custom symbols anew.
TEST_F(BrowserTest, ChangesAmongManyCustomSymbolsListWhatAModelMadeAfterThemLists)
{
    // Padding with zeros makes the order of the names follow the order of the numbers: "Symbol
    // 002" sorts before "Symbol 010", where "Symbol 2" would not. The longest name used is ten
    // characters, which fits the buffer with its terminator.
    const auto named = [](int number) {
        char name[16];
        std::snprintf(name, sizeof name, "Symbol %03d", number);
        return FakeCustomSymbol::make(name);
    };
    std::vector<std::shared_ptr<FakeCustomSymbol>> many;
    // Even numbers only, 300 symbols from 000 to 598, which leaves the odd numbers free for
    // insertions between neighbours. The index is half the number, so many[10] is "Symbol 020" and
    // many[40] is "Symbol 080".
    for (int number = 0; number < 600; number += 2)
        many.push_back(named(number));
    customSymbols->add(many);
    build();
    // Setting the base is what makes the symbol a dependent of another, so that deleting the base
    // takes it along.
    const auto derived = [&](const std::shared_ptr<FakeCustomSymbol> &base, const char *name) {
        auto symbol = FakeCustomSymbol::make(name);
        symbol->setBase(base->uuid());
        return symbol;
    };
    struct Step {
        const char *what;
        std::function<void()> change;
    };
    // The steps run in order on one library and one model, so each starts from what the earlier
    // ones left. An error in placing a key would carry on into the later comparisons.
    const std::vector<Step> steps = {
        {"one added between others", [&] { customSymbols->add(named(151)); }},
        {"one added first and one last",
         [&] { customSymbols->add({FakeCustomSymbol::make("Aardvark"), FakeCustomSymbol::make("Zebra trash")}); }},
        {"three added at once in different places",
         [&] { customSymbols->add({named(1), named(333), FakeCustomSymbol::make("heart of mine")}); }},
        {"one deleted", [&] { customSymbols->deleteSymbolAndDependents(many[10]->uuid()); }},
        {"one deleted with the two derived from it",
         [&] {
             // Adding and deleting happen within one step, with no comparison between them. The
             // model has to follow two changes in a row, and afterwards neither "Symbol 080" nor
             // the two derived from it may remain.
             customSymbols->add({derived(many[40], "Symbol 080 slashed"), derived(many[40], "Symbol 080 circled")});
             customSymbols->deleteSymbolAndDependents(many[40]->uuid());
         }},
        {"a hundred added at once",
         [&] {
             // The odd numbers from 601 to 799 make exactly one hundred symbols, all numbered
             // above those already there.
             std::vector<std::shared_ptr<FakeCustomSymbol>> more;
             for (int number = 601; number < 800; number += 2)
                 more.push_back(named(number));
             customSymbols->add(more);
         }},
        {"one renamed to another place", [&] { many[5]->setName("Symbol 999"); }},
        {"one renamed in its place", [&] { many[30]->setName("Symbol 060 heart"); }},
    };
    // Each view is applied to both models in the same order, so whatever a view leaves behind is
    // the same on both sides. Choosing a sidebar item ends a running search, which is why no view
    // has to clear the text itself.
    const std::vector<std::pair<const char *, std::function<void(NavigationModel &)>>> views = {
        {"the custom symbols", [](NavigationModel &model) { model.setSidebarSelection(SidebarSelection::allCustomSymbols()); }},
        {"a search of many names", [](NavigationModel &model) { model.setSearchString("symbol 1"); }},
        {"a search of a few", [](NavigationModel &model) { model.setSearchString("heart"); }},
        {"a search of the catalogue's too", [](NavigationModel &model) { model.setSearchString("trash"); }},
        {"the catalogue", [](NavigationModel &model) { model.setSidebarSelection(SidebarSelection::allSystemSymbols()); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Made after the change, so this model lists the library in one go and never sees a
        // difference. It gets the same provider and the same manager as the followed model, so the
        // two can be compared key by key and symbol by symbol.
        const auto fresh = std::make_shared<NavigationModel>(fonts, collections, *defaults);
        fresh->setSystemSymbolProvider(navigation->systemSymbolProvider());
        fresh->setCustomSymbolManager(customSymbols);
        for (const auto &[view, show] : views) {
            show(*navigation);
            show(*fresh);
            EXPECT_EQ(navigation->filteredKeys(), fresh->filteredKeys()) << view;
        }
        EXPECT_EQ(navigation->allKeys(), fresh->allKeys());
        EXPECT_EQ(navigation->symbolsByKey(), fresh->symbolsByKey());
    }
    // The changes were seen: a renamed symbol is found by its new name only,
    // a deleted one not at all.
    navigation->setSearchString("symbol 999");
    EXPECT_EQ(shownNames(), std::vector<std::string>{"Symbol 999"});
    // What the steps did to the library can be read off here: 010 is gone from these names because
    // many[5] was renamed to "Symbol 999", and 020 is gone from the next search because many[10]
    // was deleted. The odd numbers between were never added.
    navigation->setSearchString("symbol 01");
    EXPECT_EQ(sortedShownNames(), (std::vector<std::string>{"Symbol 012", "Symbol 014", "Symbol 016", "Symbol 018"}));
    navigation->setSearchString("symbol 02");
    EXPECT_EQ(sortedShownNames(), (std::vector<std::string>{"Symbol 022", "Symbol 024", "Symbol 026", "Symbol 028"}));
}

// The selected symbols are answered in the order shown, whatever the order
// they were selected in; keys not shown (filtered out by a search) are left
// out, and the first selected symbol is the first of those shown.
TEST_F(BrowserTest, SelectedSymbolsComeInTheOrderShown)
{
    // The names are already in alphabetical order, so an index into this vector is also the place
    // in the shown list. The cases below depend on that when they select by index.
    std::vector<std::shared_ptr<FakeCustomSymbol>> symbols;
    for (const char *name : {"Apple", "Banana", "Cherry", "Damson", "Elder"})
        symbols.push_back(FakeCustomSymbol::make(name));
    customSymbols->add(symbols);
    build();
    navigation->setSidebarSelection(SidebarSelection::allCustomSymbols());
    struct Case {
        const char *what;
        std::vector<int> selected;
        std::string search;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"none", {}, "", {}},
        {"one", {3}, "", {"Damson"}},
        {"one filtered out", {3}, "cherry", {}},
        {"three selected backwards", {4, 2, 0}, "", {"Apple", "Cherry", "Elder"}},
        {"two, one filtered out", {0, 2}, "cherry", {"Cherry"}},
        {"every one", {1, 4, 0, 3, 2}, "", {"Apple", "Banana", "Cherry", "Damson", "Elder"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The text is set in every round, also when it is empty, since the search of the case
        // before would otherwise still hide symbols.
        navigation->setSearchString(c.search);
        SymbolKeySet keys;
        for (int index : c.selected)
            keys.insert(symbols[static_cast<std::size_t>(index)]->symbolKey());
        // Set after the refilter, which keeps only the shown ones.
        navigation->setSelectedKeys(keys);
        std::vector<std::string> names;
        for (const TskSymbolPtr &symbol : navigation->selectedSymbols())
            names.push_back(symbol->name());
        EXPECT_EQ(names, c.expected);
        // No selected symbol among the shown ones gives null, even when keys are selected: in "one
        // filtered out", Damson is selected but hidden by the search for "cherry". Both sides of
        // the comparison below fall back to an empty name then.
        const TskSymbolPtr first = navigation->firstSelectedSymbol();
        EXPECT_EQ(first ? first->name() : "", c.expected.empty() ? "" : c.expected.front());
    }
}

// Symbols imported while the window shows one thing or another and navigated
// to: they are shown selected among every custom symbol, each in its sorted
// place, with no search and no focused symbol, as a model made after the
// import shows them; the request asks the browser to reveal them.
TEST_F(BrowserTest, ImportedSymbolsAreShownSelectedAsAModelMadeAfterTheImportShowsThem)
{
    // Hides the fixture's function of the same name, which looks up a symbol where this one makes
    // a new one. The case that needs the fixture's function therefore calls it through this.
    const auto named = [](const std::string &name) { return FakeCustomSymbol::make(name); };
    std::vector<std::shared_ptr<FakeCustomSymbol>> many;
    for (int number = 0; number < 200; number += 2) {
        char name[16];
        std::snprintf(name, sizeof name, "Symbol %03d", number);
        many.push_back(named(name));
    }
    customSymbols->add(many);
    build();
    struct Case {
        const char *what;
        std::function<void()> show;
        std::vector<std::string> imported;
    };
    // The imports stay in the library, so later cases run among the symbols of the earlier ones.
    // Where a case imports several, their names have to be given in sorted order, because the
    // selected symbols are compared with them in the order shown.
    const std::vector<Case> cases = {
        {"the custom symbols, one selected",
         [&] {
             navigation->setSidebarSelection(SidebarSelection::allCustomSymbols());
             navigation->setSelectedSymbols({many[10]});
         },
         {"Symbol 021 new"}},
        {"the custom symbols again, two imported in different places",
         [&] { navigation->setSidebarSelection(SidebarSelection::allCustomSymbols()); },
         {"Symbol 001 new", "Symbol 151 new"}},
        {"the custom symbols searched",
         [&] {
             // "Symbol 101 new" matches this search and would be visible without leaving it. The
             // search has to end all the same, since the imported symbols are to be seen among all
             // the custom ones.
             navigation->setSidebarSelection(SidebarSelection::allCustomSymbols());
             navigation->setUserSearchString("symbol 1");
         },
         {"Symbol 101 new"}},
        {"the catalogue searched",
         [&] {
             navigation->setSidebarSelection(SidebarSelection::allSystemSymbols());
             navigation->setUserSearchString("trash");
         },
         {"trash of mine"}},
        {"the catalogue", [&] { navigation->setSidebarSelection(SidebarSelection::allSystemSymbols()); },
         {"Aardvark"}},
        {"the variants of a base symbol", [&] { navigation->showVariants(this->named("bubble.left")); }, {"Zebra"}},
        {"the custom symbols in the gallery",
         [&] {
             navigation->setDisplayMode(DisplayMode::gallery);
             navigation->setSidebarSelection(SidebarSelection::allCustomSymbols());
         },
         {"Symbol 051 new"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        navigation->setDisplayMode(DisplayMode::grid);
        c.show();
        std::vector<std::shared_ptr<FakeCustomSymbol>> imported;
        for (const std::string &name : c.imported)
            imported.push_back(named(name));
        // Read before the import and the navigation, so that the comparison at the end proves a
        // new request was made and not that one was left over from the typed search.
        const Platform::Uuid request = navigation->lastUserRequestUUID();
        // The library learns of the symbols before the model is told to show them: a key has to be
        // listed before it can be selected among the shown ones.
        customSymbols->add(imported);
        navigation->showCreatedSymbols({imported.begin(), imported.end()}, true);

        const auto fresh = std::make_shared<NavigationModel>(fonts, collections, *defaults);
        fresh->setSystemSymbolProvider(navigation->systemSymbolProvider());
        fresh->setCustomSymbolManager(customSymbols);
        // Put on the view that the navigation is expected to end in, otherwise the shown keys of
        // the two models could not be compared.
        fresh->setSidebarSelection(SidebarSelection::allCustomSymbols());
        EXPECT_EQ(navigation->sidebarSelection(), SidebarSelection::allCustomSymbols());
        EXPECT_EQ(navigation->searchString(), "");
        EXPECT_EQ(navigation->focusedSymbol(), nullptr);
        EXPECT_EQ(navigation->filteredKeys(), fresh->filteredKeys());
        EXPECT_EQ(navigation->allKeys(), fresh->allKeys());
        SymbolKeySet keys;
        std::vector<std::string> names;
        for (const auto &symbol : imported) {
            keys.insert(symbol->symbolKey());
            names.push_back(symbol->name());
        }
        EXPECT_EQ(navigation->selectedKeys(), keys);
        std::vector<std::string> selected;
        for (const TskSymbolPtr &symbol : navigation->selectedSymbols())
            selected.push_back(symbol->name());
        EXPECT_EQ(selected, names) << "in the order shown";
        // The sorted copy is compared with the list itself, so a symbol appended at the end would
        // be noticed. The order is that of plain string comparison, with capitals first: "trash of
        // mine" comes after "Zebra".
        std::vector<std::string> sortedNames = shownNames();
        std::sort(sortedNames.begin(), sortedNames.end());
        EXPECT_EQ(shownNames(), sortedNames) << "each in its sorted place";
        EXPECT_NE(navigation->lastUserRequestUUID(), request);
        ASSERT_TRUE(navigation->lastUserRequest());
        EXPECT_EQ(navigation->lastUserRequest()->kind, NavigationModel::UserRequest::Case::navigateToSymbols);
        EXPECT_EQ(navigation->lastUserRequest()->keys, keys);
    }
}

// Handing the same font over again must neither rebuild the symbol objects nor drop the search,
// yet the identity is renewed, so here a new identity comes with an unchanged list.
TEST_F(BrowserTest, TheSameFontHandedOverAgainKeepsTheListsAndAppliesTheFilterAnew)
{
    customSymbols->add(FakeCustomSymbol::make("trash of mine"));
    build();
    const std::vector<SymbolKey> all = navigation->allKeys();
    // A copy, like the keys above it, so that the comparison after the reload is made with the
    // earlier state and not with the model's own map.
    const auto objects = navigation->symbolsByKey();
    navigation->setSearchString("trash");
    const std::vector<SymbolKey> found = navigation->filteredKeys();
    ASSERT_FALSE(found.empty());
    const Platform::Uuid id = navigation->filteredSymbolsID();

    fonts->reloadSymbolProvider();
    EXPECT_EQ(navigation->allKeys(), all);
    EXPECT_EQ(navigation->symbolsByKey(), objects) << "the same symbol objects";
    EXPECT_EQ(navigation->filteredKeys(), found) << "the search still applies";
    EXPECT_NE(navigation->filteredSymbolsID(), id) << "the hand-over still renews the identity";

    // A custom symbol that came without an announcement is listed at the next hand-over.
    const auto quiet = FakeCustomSymbol::make("trash too");
    // Nothing tells the model of this symbol, so only the hand-over can bring it in. Keeping the
    // lists for an unchanged font must therefore not skip looking at the custom symbols. Its name
    // matches the running search, which is why both lists grow by one.
    customSymbols->addQuietly(quiet);
    fonts->reloadSymbolProvider();
    EXPECT_EQ(navigation->allKeys().size(), all.size() + 1);
    EXPECT_EQ(navigation->filteredKeys().size(), found.size() + 1);
}

// A catalogue of no symbols at all, handed over in place of the font's.
class EmptyCatalogue final : public SymbolProvider {
public:
    const std::vector<TskSymbolPtr> &baseSymbols() const override { return base_; }
    const SymbolsByName &allSymbolsByName() const override { return byName_; }
    const TessaryShared::SymbolMetadataStore *metadataStore() const override { return &store_; }
    // Null for every key, so a key wrongly kept from the font's catalogue cannot be resolved here
    // and shows up as a key without a symbol in the test below.
    TskSymbolPtr symbol(const SymbolKey &) const override { return nullptr; }
    const SymbolsByScalar &compositeSymbolsByPrivateScalar() const override { return byScalar_; }

private:
    // Never filled. They are members because the functions above return references and a pointer
    // to them, which must stay valid for as long as the provider does; containers made inside
    // those functions would be gone on return.
    std::vector<TskSymbolPtr> base_;
    SymbolsByName byName_;
    TessaryShared::SymbolMetadataStore store_;
    SymbolsByScalar byScalar_;
};

// What the model works out from a catalogue (the store it searches, with the
// custom symbols listed in it, and the count of the shown symbols with their
// variants) stands for that catalogue only: another one handed over is
// searched and counted itself, and so is the first when it comes back.
TEST_F(BrowserTest, WhatIsWorkedOutFromACatalogueStandsForThatCatalogueOnly)
{
    customSymbols->add(FakeCustomSymbol::make("trash of mine"));
    build();
    // Goes through the indexes and asks the model for each symbol, so that a key left over from
    // another catalogue appears under a name of its own and fails the comparison instead of being
    // passed over.
    const auto names = [&] {
        std::set<std::string> shown;
        for (std::ptrdiff_t index = 0; index < static_cast<std::ptrdiff_t>(navigation->filteredKeys().size()); ++index) {
            const TskSymbolPtr symbol = navigation->symbol(index);
            shown.insert(symbol ? symbol->name() : "(a key without a symbol)");
        }
        return shown;
    };
    // As the font picker hands a catalogue over.
    const auto handOver = [&](std::shared_ptr<const SymbolProvider> provider) {
        // The provider is set first because reloadSymbols lists what the current provider holds;
        // the other way round, the lists would still be those of the catalogue before.
        navigation->setSystemSymbolProvider(std::move(provider));
        navigation->renewFilteredSymbolsID();
        navigation->reloadSymbols();
    };
    // Holds on to the font's provider while the empty one is in place, so that the very same
    // object can be handed back at the end.
    const std::shared_ptr<const SymbolProvider> font = navigation->systemSymbolProvider();
    navigation->setSearchString("trash");
    const std::set<std::string> found = names();
    // Needs a find from the catalogue and one from the library, since otherwise the later
    // comparisons could not tell which of the two had been lost.
    ASSERT_TRUE(found.contains("trash") && found.contains("trash of mine"));
    navigation->setSearchString("");
    const std::size_t counted = navigation->shownSymbolCount();
    ASSERT_GT(counted, navigation->filteredKeys().size()) << "the catalogue's variants are counted";

    handOver(std::make_shared<EmptyCatalogue>());
    navigation->setSearchString("trash");
    EXPECT_EQ(names(), std::set<std::string>{"trash of mine"}) << "the custom symbols alone";
    navigation->setSearchString("");
    // With the search cleared the catalogue's own symbols are shown again, and there are none. A
    // count kept from the font would still be the earlier number here.
    EXPECT_EQ(navigation->shownSymbolCount(), 0u);

    handOver(font);
    // Asked before any new search, so the hand-over alone has to replace the zero counted for the
    // empty catalogue.
    EXPECT_EQ(navigation->shownSymbolCount(), counted);
    navigation->setSearchString("trash");
    EXPECT_EQ(names(), found);
}

// The two lists part here: after the reload all the keys come down to the one custom symbol, while
// the shown keys stay what they were. Without a font the filter is not applied anew, so shown keys
// may then be absent from the full list.
TEST_F(BrowserTest, WithoutAFontTheModelListsOnlyCustomSymbolsAndKeepsItsList)
{
    customSymbols->add(FakeCustomSymbol::make("Solo"));
    build();
    navigation->setSystemSymbolProvider(nullptr);
    // Copied after the font is taken away and before the reload, so the comparison is about the
    // reload alone.
    const auto before = navigation->filteredKeys();
    navigation->reloadSymbols();
    EXPECT_EQ(navigation->allKeys().size(), 1u);
    EXPECT_EQ(navigation->filteredKeys(), before);
}

} // namespace

namespace {

TEST_F(BrowserTest, CategoriesAreTitledFromTheFrameworksTable)
{
    const std::optional<std::filesystem::path> &framework = TessaryShared::Bundle::tessaryShared();
    // Skipping returns from the test at once, which is what allows the path to be dereferenced
    // below.
    if (!framework)
        GTEST_SKIP() << "this build has no sample catalogue, so no framework resources to title categories from";
    const std::map<std::string, std::string> titles =
        TessaryShared::loadCategoryTitles(*framework / "category_titles.json");
    if (titles.empty())
        GTEST_SKIP() << "this build's bundle has no category titles";
    build();
    std::size_t titled = 0;
    for (const auto &[key, title] : titles) {
        const std::string shown = navigation->title(SidebarSelection::systemCategory(key));
        // A category the catalogue does not list is titled with its own key. If the table gave
        // "shapes" the title "Shapes", getting "shapes" back would skip the entry, and getting
        // "Shapes" would count it. An entry whose title equals its key is always compared.
        if (shown == key && title != key)
            continue; // a category this catalogue does not list
        EXPECT_EQ(shown, title) << key;
        ++titled;
    }
    // Keeps the loop from passing without having compared anything, as it would if every entry
    // were skipped.
    EXPECT_GT(titled, 0u);
}

} // namespace
