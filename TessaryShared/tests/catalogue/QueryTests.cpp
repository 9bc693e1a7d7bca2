/*
 * Checks which symbols a SymbolMetadataQuery yields and in which order. Most tests fill in a
 * query, run it on a copy of the fixture store that also holds two custom symbols, and compare the
 * names in order. The expected lists come from baseSymbols and allSymbols, which repeat the order
 * of the fixture catalogue and must change along with it. The last two tests alter the custom
 * symbols of a store that already exists and hold it against stores set up from scratch.
 */
#include "CatalogueFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace TessaryShared;
using CatalogueFixture::key;
using CatalogueFixture::names;
using Names = std::vector<std::string>;
using Filter = SymbolMetadataQuery::SymbolVariantFilter;

namespace {

// Fixed UUIDs keep the keys the same in each run. The optional is dereferenced while the program
// starts, so both texts must be valid UUIDs.
const Platform::Uuid starUUID = *Platform::Uuid::fromString("00000000-0000-4000-8000-000000000001");
const Platform::Uuid circleUUID = *Platform::Uuid::fromString("00000000-0000-4000-8000-000000000002");

// Gives a copy of the shared store with two custom symbols added. "circle doodle" shares a word
// with system symbols, so a search for "circle" has to rank both kinds together, and the capitals
// of "My Star" serve the checks on letter case.
SymbolMetadataStore storeWithCustoms()
{
    SymbolMetadataStore s = CatalogueFixture::store();
    s.setCustomSymbols({{starUUID, "My Star"}, {circleUUID, "circle doodle"}});
    return s;
}

// The 18 symbols that are not localised variants, in catalogue order. This is what a new query
// lists before the custom symbols.
const Names baseSymbols = {
    "circle", "circle.fill", "square", "square.fill", "plus", "magnifyingglass", "trash", "trash.fill", "plus.circle",
    "badge.plus", "arrow.right", "bubble.left", "character", "lock", "eye", "heart", "sparkle", "secret.placeholder",
};

// All 20 system symbols. It differs from the list above by bubble.left.rtl and character.ar, each
// directly after its base.
const Names allSymbols = {
    "circle", "circle.fill", "square", "square.fill", "plus", "magnifyingglass", "trash", "trash.fill", "plus.circle",
    "badge.plus", "arrow.right", "bubble.left", "bubble.left.rtl", "character", "character.ar", "lock", "eye",
    "heart", "sparkle", "secret.placeholder",
};

// The first list is taken by value, so the constants passed in stay unchanged.
Names concat(Names a, const Names &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(MetadataQuery, DefaultsOfANewQuery)
{
    SymbolMetadataQuery query;
    EXPECT_FALSE(query.limitingCategoryKey);
    EXPECT_FALSE(query.searchString);
    // Reading the search text as a scalar has to be asked for. Without it a text such as "10004C"
    // is only matched as text.
    EXPECT_FALSE(query.matchPrivateScalarsInSearchString);
    EXPECT_EQ(query.matchStyle, SymbolMetadataQuery::MatchStyle::permissive);
    EXPECT_TRUE(query.includeSystemSymbols);
    EXPECT_TRUE(query.includeCustomSymbols);
    EXPECT_FALSE(query.includeLocalizedVariants);
    EXPECT_TRUE(query.keyFilters.empty() && query.metadataFilters.empty() && query.termMetadataFilters.empty());
    EXPECT_FALSE(query.symbolVariantFilter);
    std::vector<std::string> styles;
    // Pins both the order of the styles and their spelling as text, so renaming or reordering one
    // shows here.
    for (auto style : SymbolMetadataQuery::allMatchStyles)
        styles.emplace_back(SymbolMetadataQuery::rawValue(style));
    EXPECT_EQ(styles, (Names{"permissive", "nameContains", "exactName"}));
}

TEST(MetadataQuery, CandidatesByInclusionCategoryAndVariants)
{
    SymbolMetadataStore s = storeWithCustoms();
    const Names customs = {"My Star", "circle doodle"};
    struct Case {
        const char *name;
        // Changes a new query, so each case states only what differs from the defaults.
        std::function<void(SymbolMetadataQuery &)> setUp;
        Names expected;
    };
    // A category limit leaves custom symbols out even though includeCustomSymbols is still true,
    // and that goes for the key "all" as well. Without a limit they follow the system symbols. An
    // unknown category gives an empty result, not the unlimited list.
    const Case cases[] = {
        {"defaults: base system symbols, then custom symbols", [](auto &) {}, concat(baseSymbols, customs)},
        {"localised variants included",
         [](auto &q) { q.includeLocalizedVariants = true; },
         concat(allSymbols, customs)},
        {"no system symbols", [](auto &q) { q.includeSystemSymbols = false; }, customs},
        {"no custom symbols", [](auto &q) { q.includeCustomSymbols = false; }, baseSymbols},
        {"category all: every system symbol, no custom symbol",
         [](auto &q) { q.limitingCategoryKey = SymbolCategory::Key::all; }, baseSymbols},
        {"a category",
         [](auto &q) { q.limitingCategoryKey = SymbolCategory::Key{"shapes"}; },
         {"circle", "circle.fill", "square", "square.fill", "plus", "plus.circle", "badge.plus"}},
        {"an unknown category", [](auto &q) { q.limitingCategoryKey = SymbolCategory::Key{"transportation"}; }, {}},
        {"variants of a base ignore category, flags and filters",
         [](auto &q) {
             // Each of the settings after this one would keep bubble.left out by itself: it is not
             // among the shapes, system symbols are switched off, and both filters refuse whatever
             // they are given. The pair is listed all the same, because asking for the variants of
             // a base skips those steps.
             q.symbolVariantFilter = Filter::variantsOfBase("bubble.left");
             q.limitingCategoryKey = SymbolCategory::Key{"shapes"};
             q.includeSystemSymbols = false;
             q.addSymbolKeyFilter([](const SymbolKey &) { return false; });
             q.addSymbolMetadataFilter([](const SymbolMetadata &) { return false; });
         },
         {"bubble.left", "bubble.left.rtl"}},
        {"variants of a base named by its variant",
         [](auto &q) { q.symbolVariantFilter = Filter::variantsOfBase("character.ar"); }, {"character", "character.ar"}},
        {"variants of a base without variants",
         [](auto &q) { q.symbolVariantFilter = Filter::variantsOfBase("circle"); }, {"circle"}},
        {"variants of an unknown base", [](auto &q) { q.symbolVariantFilter = Filter::variantsOfBase("nope"); }, {}},
        {"base only wins over the localised flag",
         [](auto &q) {
             // The flag asks for variants and the filter for bases only. The filter decides, so
             // the result is the same as for a new query.
             q.includeLocalizedVariants = true;
             q.symbolVariantFilter = Filter::baseOnly();
         },
         concat(baseSymbols, customs)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SymbolMetadataQuery query;
        c.setUp(query);
        // Both ways of running a query must give the same symbols in the same order, one as
        // metadata and one as keys.
        EXPECT_EQ(names(s.symbolMetadata(query)), c.expected);
        EXPECT_EQ(CatalogueFixture::namesOf(s, s.symbolKeys(query)), c.expected);
    }
}

TEST(MetadataQuery, FlattenedListsVariantsInCatalogueOrder)
{
    SymbolMetadataQuery query;
    // This filter brings in the variants by itself: includeLocalizedVariants is still false here.
    query.symbolVariantFilter = Filter::allFlattened();
    query.includeCustomSymbols = false;
    EXPECT_EQ(names(CatalogueFixture::store().symbolMetadata(query)), allSymbols);
}

TEST(MetadataQuery, KeyAndMetadataFiltersMustAllPass)
{
    SymbolMetadataStore s = storeWithCustoms();

    SymbolMetadataQuery automatic; // rows naming a rendering mode other than monochrome
    // A custom symbol has no row and a row may have no mode, so both are tested before the mode is
    // read. Circle is left out because it names monochrome, and the custom symbols because they
    // have no row.
    automatic.addSymbolMetadataFilter([](const SymbolMetadata &m) {
        return m.csvRow() && m.csvRow()->defaultRenderingMode
            && *m.csvRow()->defaultRenderingMode != RenderingMode::monochrome;
    });
    EXPECT_EQ(names(s.symbolMetadata(automatic)), (Names{"square", "magnifyingglass", "trash"}));

    SymbolMetadataQuery composite;
    composite.addSymbolMetadataFilter([](const SymbolMetadata &m) {
        return m.csvRow() && m.csvRow()->compositePrivateScalar.has_value();
    });
    EXPECT_EQ(names(s.symbolMetadata(composite)), (Names{"badge.plus"}));

    SymbolMetadataQuery both;
    // The filter below holds this counter by reference, so it has to live as long as the query is
    // used.
    int keyCalls = 0;
    // The filters work in turn. This one lets through plus, trash and the two custom symbols; the
    // next two strike out trash and "My Star", which leaves plus and "circle doodle".
    both.addSymbolKeyFilter([&keyCalls](const SymbolKey &k) {
        ++keyCalls;
        return k.kind() == SymbolKey::Case::customUUID || k == key("plus") || k == key("trash");
    });
    both.addSymbolMetadataFilter([](const SymbolMetadata &m) { return m.name() != "trash"; });
    both.addSymbolMetadataFilter([](const SymbolMetadata &m) { return m.name() != "My Star"; });
    EXPECT_EQ(names(s.symbolMetadata(both)), (Names{"plus", "circle doodle"}));
    // Only shows that the key filter was called at all. How often it runs is left open, so the
    // store may skip or repeat calls.
    EXPECT_GT(keyCalls, 0);
}

TEST(MetadataQuery, MatchStylesTable)
{
    SymbolMetadataStore s = storeWithCustoms();
    using Style = SymbolMetadataQuery::MatchStyle;
    struct Case {
        Style style;
        const char *text;
        Names expected;
    };
    // nameContains ignores case and outer blanks and keeps the candidates' order, with custom
    // symbols last. exactName respects case. Neither looks at older names, so "bin" finds nothing
    // there, while permissive finds trash and trash.fill by it. Permissive also sorts by
    // relevance: for "circle" the custom "circle doodle", which starts with the word, comes before
    // plus.circle, where the word stands second.
    const Case cases[] = {
        {Style::nameContains, "plus", {"plus", "plus.circle", "badge.plus"}},
        {Style::nameContains, "PLUS", {"plus", "plus.circle", "badge.plus"}},
        {Style::nameContains, "ircl", {"circle", "circle.fill", "plus.circle", "circle doodle"}},
        {Style::nameContains, "circle.f", {"circle.fill"}},
        {Style::nameContains, "bin", {}}, // older names do not count
        {Style::nameContains, " fill ", {"circle.fill", "square.fill", "trash.fill"}},
        {Style::exactName, "circle", {"circle"}},
        {Style::exactName, "Circle", {}},
        {Style::exactName, "circle.fil", {}},
        {Style::exactName, "bin", {}},
        {Style::exactName, "My Star", {"My Star"}},
        {Style::permissive, "bin", {"trash", "trash.fill"}},
        {Style::permissive, "star", {"My Star"}},
        {Style::permissive, "circle", {"circle", "circle.fill", "circle doodle", "plus.circle"}},
    };
    for (const Case &c : cases) {
        // The style belongs in the trace because the same text appears under several styles.
        SCOPED_TRACE(std::string(SymbolMetadataQuery::rawValue(c.style)) + " \"" + c.text + "\"");
        SymbolMetadataQuery query;
        query.matchStyle = c.style;
        query.searchString = c.text;
        EXPECT_EQ(names(s.symbolMetadata(query)), c.expected);
    }
}

TEST(MetadataQuery, PrivateScalarsInTheSearchText)
{
    SymbolMetadataStore s = storeWithCustoms();
    struct Case {
        const char *text;
        bool enabled;
        SymbolMetadataQuery::MatchStyle style;
        // Only the first result is compared, as text matches may follow the symbol of the scalar.
        // Empty means that there must be no result at all.
        std::optional<std::string> first;
    };
    using Style = SymbolMetadataQuery::MatchStyle;
    // The number may be written with U+ in either case, as bare hex digits or with blanks around
    // it, or the character itself may be given. The bytes F4 80 81 8C carry the bits 100 000000
    // 000001 001100, which is 10004C. The style does not matter for this: even exactName finds
    // circle by its scalar. With the switch off the same texts find nothing.
    const Case cases[] = {
        {"U+10004C", true, Style::permissive, "circle"},
        {"u+10004c", true, Style::permissive, "circle"},
        {"10004C", true, Style::permissive, "circle"},
        {" 100644 ", true, Style::permissive, "plus"},
        {"\xF4\x80\x81\x8C", true, Style::permissive, "circle"}, // U+10004C itself
        {"U+10004C", true, Style::exactName, "circle"},
        {"10004C", true, Style::nameContains, "circle"},
        {"10004C", false, Style::permissive, std::nullopt},
        {"\xF4\x80\x81\x8C", false, Style::permissive, std::nullopt},
        {"U+1027D2", true, Style::permissive, std::nullopt},   // a composite scalar names no symbol
        {"U+100009", true, Style::permissive, std::nullopt},   // a variant, left out of base-only results
        {"U+110000", true, Style::permissive, std::nullopt},   // no scalar at all
        {"\xF4\x80\x81", true, Style::permissive, std::nullopt}, // truncated UTF-8
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        SymbolMetadataQuery query;
        query.searchString = c.text;
        query.matchPrivateScalarsInSearchString = c.enabled;
        query.matchStyle = c.style;
        auto results = names(s.symbolMetadata(query));
        // The ASSERT protects front() in this branch. In the other one front() sits after <<,
        // which is evaluated only if the check fails and so only if there is a first element.
        if (c.first) {
            ASSERT_FALSE(results.empty());
            EXPECT_EQ(results.front(), *c.first);
        } else {
            EXPECT_TRUE(results.empty()) << results.front();
        }
    }
    // The scalar's symbol heads the text matches.
    SymbolMetadataQuery add;
    add.searchString = "100644";
    add.matchPrivateScalarsInSearchString = true;
    add.matchStyle = Style::nameContains;
    // No name contains these digits, so the scalar's symbol is the only result, and it is listed
    // once.
    EXPECT_EQ(names(s.symbolMetadata(add)), (Names{"plus"}));
}

TEST(MetadataQuery, TermFiltersTakeTheirWordOutOfTheText)
{
    SymbolMetadataStore s = storeWithCustoms();
    // The row is tested first because custom symbols have none. They can therefore not pass this
    // filter.
    auto multicolor = [](const SymbolMetadata &m) {
        return m.csvRow() && m.csvRow()->defaultRenderingMode == RenderingMode::multicolor;
    };
    struct Case {
        const char *text;
        Names expected;
    };
    // The term is recognised in any case, removed from the text and its filter switched on, and
    // what is left is searched as usual. "Multicolor delete" searches for "delete" among the
    // multicolor symbols and finds trash. "multicolor circle" is empty because no symbol found by
    // "circle" is multicolor. With "multicolor" alone no text is left, so the filter alone
    // decides.
    const Case cases[] = {
        {"multicolor", {"trash"}},
        {"Multicolor delete", {"trash"}},
        {"multicolor circle", {}},
        {"circle", {"circle", "circle.fill", "circle doodle", "plus.circle"}}, // no term: no filter
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        SymbolMetadataQuery query;
        query.searchString = c.text;
        // The term is registered for each case, also for the text without it, where it must have
        // no effect.
        query.addTermMetadataFilter("multicolor", multicolor);
        EXPECT_EQ(names(s.symbolMetadata(query)), c.expected);
    }
}

TEST(MetadataQuery, SearchRespectsCategoryAndVariantFilters)
{
    SymbolMetadataStore s = storeWithCustoms();
    SymbolMetadataQuery query;
    query.searchString = "bubble";
    EXPECT_EQ(names(s.symbolMetadata(query)), (Names{"bubble.left"}));
    // Only the variant filter changes from the search before, so the extra result is due to it
    // alone.
    query.symbolVariantFilter = Filter::allFlattened();
    EXPECT_EQ(names(s.symbolMetadata(query)), (Names{"bubble.left", "bubble.left.rtl"}));

    SymbolMetadataQuery inCategory;
    inCategory.searchString = "plus";
    inCategory.limitingCategoryKey = SymbolCategory::Key{"objects"};
    // "plus" has matches, but none of them is in this category. The same text with "shapes" finds
    // three, so the limit applies to searches as well as to plain lists.
    EXPECT_TRUE(s.symbolMetadata(inCategory).empty());
    inCategory.limitingCategoryKey = SymbolCategory::Key{"shapes"};
    EXPECT_EQ(names(s.symbolMetadata(inCategory)), (Names{"plus", "plus.circle", "badge.plus"}));

    // Only white space is no search text.
    SymbolMetadataQuery blank;
    blank.searchString = "  \t";
    // The query falls back to the full list: 18 base symbols and the 2 custom ones.
    EXPECT_EQ(names(s.symbolMetadata(blank)).size(), baseSymbols.size() + 2);
    // Punctuation alone matches nothing.
    SymbolMetadataQuery dots;
    dots.searchString = "...";
    // Unlike blanks, this does count as a search text, but it holds no word to look for, so the
    // result is empty and not the full list.
    EXPECT_TRUE(s.symbolMetadata(dots).empty());
}

TEST(MetadataQuery, PlatformRequirementFilterAsTheToolBuildsIt)
{
    SymbolMetadataStore s = storeWithCustoms();
    // The filter below refers to this list and does not copy it, so the list must outlive the use
    // of the query.
    std::vector<PlatformRequirement> requirements = {{Availability::Platform::corvane, {14, 0, 0}}};
    SymbolMetadataQuery query;
    // name(requirements) is empty when the symbol had no name at those versions, and the filter
    // then drops it.
    query.addSymbolMetadataFilter([&](const SymbolMetadata &m) { return m.name(requirements).has_value(); });
    // The search goes by the current name and the results show it too, although for corvane 14 the
    // symbol was called "bin". The requirement only decides whether the symbol is listed.
    query.searchString = "trash";
    // trash existed as "bin"; custom symbols pass every requirement.
    EXPECT_EQ(names(s.symbolMetadata(query)), (Names{"trash", "trash.fill"}));
    // An empty text is no search, so this lists whatever the filter lets through.
    query.searchString = "";
    Names all = names(s.symbolMetadata(query));
    // Each name is counted and not merely looked up, so a symbol listed twice would fail as well.
    EXPECT_EQ(std::count(all.begin(), all.end(), "heart"), 0); // 2022
    EXPECT_EQ(std::count(all.begin(), all.end(), "plus.circle"), 1); // 2020
    EXPECT_EQ(std::count(all.begin(), all.end(), "My Star"), 1);
}

// Custom symbols listed, unlisted and renamed in place search as the same
// list set anew: the same candidates in the same order, found by the same
// words with the same relevance, keyed by their UUIDs; a copy of the store
// taken before keeps what it had and finds what it found. So too when the search texts were
// prepared ahead of any search.
TEST(MetadataQuery, CustomSymbolsChangedInPlaceSearchAsTheSameListSetAnew)
{
    // Turns a small number into a valid UUID by filling the last group to twelve digits: 7 ends in
    // 000000000007. The text has 36 characters, so 40 bytes hold it with its end mark.
    const auto uuid = [](int n) {
        char text[40];
        std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
        return *Platform::Uuid::fromString(text);
    };
    // Whether the search texts were made before the first change (as after
    // the first paint) or by the first search after it.
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared first" : "made by the first search");
        // The plain list that the store is measured against. Each step applies the same edit to it
        // with ordinary vector calls.
        std::vector<CustomSymbol> expected;
        for (int n = 0; n < 40; ++n)
            expected.push_back({uuid(n), "Symbol " + std::to_string(n)});
        SymbolMetadataStore changed = CatalogueFixture::store();
        changed.setCustomSymbols(expected);
        if (prepared)
            changed.prepareCustomSearch();
        // One edit in two forms: change works on the store in place and expect makes the same edit
        // on the plain list. The two must stay in step, since a slip in either one shows up as a
        // failure.
        struct Step {
            const char *what;
            std::function<void(SymbolMetadataStore &)> change;
            std::function<void(std::vector<CustomSymbol> &)> expect;
        };
        // The steps build on each other and cannot be reordered freely. Symbol 3 is unlisted
        // before it comes back, and symbol 20 gets its new name before it is given the same name
        // again. An index past the end, such as 1000, means the end of the list. Removing or
        // renaming tells by its result whether anything changed.
        const std::vector<Step> steps = {
            {"one listed between others", [&](SymbolMetadataStore &s) { s.insertCustomSymbol(7, {uuid(100), "circle of mine"}); },
             [&](std::vector<CustomSymbol> &list) { list.insert(list.begin() + 7, {uuid(100), "circle of mine"}); }},
            {"one listed first", [&](SymbolMetadataStore &s) { s.insertCustomSymbol(0, {uuid(101), "Heart Jar"}); },
             [&](std::vector<CustomSymbol> &list) { list.insert(list.begin(), {uuid(101), "Heart Jar"}); }},
            {"one listed past the end", [&](SymbolMetadataStore &s) { s.insertCustomSymbol(1000, {uuid(102), "trash can"}); },
             [&](std::vector<CustomSymbol> &list) { list.push_back({uuid(102), "trash can"}); }},
            {"one unlisted", [&](SymbolMetadataStore &s) { EXPECT_TRUE(s.removeCustomSymbol(uuid(3))); },
             [&](std::vector<CustomSymbol> &list) {
                 std::erase_if(list, [&](const CustomSymbol &c) { return c.uuid == uuid(3); });
             }},
            {"an unknown one unlisted", [&](SymbolMetadataStore &s) { EXPECT_FALSE(s.removeCustomSymbol(uuid(999))); },
             [](std::vector<CustomSymbol> &) {}},
            {"one renamed", [&](SymbolMetadataStore &s) { EXPECT_TRUE(s.renameCustomSymbol(uuid(20), "Glass circle")); },
             [&](std::vector<CustomSymbol> &list) {
                 // The result of find_if is used without a check, so symbol 20 must still be
                 // listed when this step runs.
                 std::find_if(list.begin(), list.end(), [&](const CustomSymbol &c) { return c.uuid == uuid(20); })->name =
                     "Glass circle";
             }},
            {"one given its own name", [&](SymbolMetadataStore &s) { EXPECT_FALSE(s.renameCustomSymbol(uuid(20), "Glass circle")); },
             [](std::vector<CustomSymbol> &) {}},
            {"the same list set anew", [](SymbolMetadataStore &s) { s.setCustomSymbols(s.customSymbols()); },
             [](std::vector<CustomSymbol> &) {}},
            {"a listed one listed again elsewhere", [&](SymbolMetadataStore &s) { s.insertCustomSymbol(2, {uuid(30), "Symbol 30"}); },
             [&](std::vector<CustomSymbol> &list) {
                 // Listing a symbol again moves it and does not double it. The old entry is taken
                 // out first, so the index 2 counts in the list without it.
                 std::erase_if(list, [&](const CustomSymbol &c) { return c.uuid == uuid(30); });
                 list.insert(list.begin() + 2, {uuid(30), "Symbol 30"});
             }},
            // The slots of symbols that went are taken by those listed after.
            {"an unlisted one listed again first", [&](SymbolMetadataStore &s) { s.insertCustomSymbol(0, {uuid(3), "Symbol 3 back"}); },
             [&](std::vector<CustomSymbol> &list) { list.insert(list.begin(), {uuid(3), "Symbol 3 back"}); }},
            {"two unlisted and two new ones listed between",
             [&](SymbolMetadataStore &s) {
                 // The list has 43 symbols here. Removing two leaves 41 and the insertion at 5
                 // makes 42, so index 39 lies inside the list and counts with the new entry
                 // already in place. Swapping the two insertions would give another order.
                 EXPECT_TRUE(s.removeCustomSymbol(uuid(10)));
                 EXPECT_TRUE(s.removeCustomSymbol(uuid(0)));
                 s.insertCustomSymbol(5, {uuid(103), "circle jar"});
                 s.insertCustomSymbol(39, {uuid(104), "Heart circle"});
             },
             [&](std::vector<CustomSymbol> &list) {
                 std::erase_if(list, [&](const CustomSymbol &c) { return c.uuid == uuid(10) || c.uuid == uuid(0); });
                 list.insert(list.begin() + 5, {uuid(103), "circle jar"});
                 list.insert(list.begin() + 39, {uuid(104), "Heart circle"});
             }},
        };
        // The texts reach different kinds of matches: "circle" finds system and custom symbols
        // together, "jar" only finds symbols added by the steps, "ircl" lies inside a word, and
        // "Symbol 30" is the one that gets moved.
        const std::vector<std::pair<SymbolMetadataQuery::MatchStyle, const char *>> searches = {
            {SymbolMetadataQuery::MatchStyle::permissive, "symbol 3"}, {SymbolMetadataQuery::MatchStyle::permissive, "circle"},
            {SymbolMetadataQuery::MatchStyle::permissive, "jar"},      {SymbolMetadataQuery::MatchStyle::nameContains, "ircl"},
            {SymbolMetadataQuery::MatchStyle::exactName, "Symbol 30"},
        };
        for (const Step &step : steps) {
            SCOPED_TRACE(step.what);
            // Copied before the change, so that an edit which reaches data the two stores share
            // becomes visible in the copy.
            const SymbolMetadataStore before = changed;
            const std::vector<CustomSymbol> listedBefore = expected;
            step.change(changed);
            step.expect(expected);
            // A store made from nothing with the finished list. It has no history of edits, which
            // makes it the measure for the changed one.
            SymbolMetadataStore made = CatalogueFixture::store();
            made.setCustomSymbols(expected);
            EXPECT_EQ(changed.customSymbols(), expected);
            EXPECT_EQ(before.customSymbols(), listedBefore) << "the copy taken before is another value";
            // The same kind of measure for the copy, built from the list as it was before this
            // step.
            SymbolMetadataStore madeBefore = CatalogueFixture::store();
            madeBefore.setCustomSymbols(listedBefore);
            SymbolMetadataQuery all;
            // A query without a text compares the candidates and their order before any relevance
            // comes into play.
            EXPECT_EQ(changed.symbolKeys(all), made.symbolKeys(all));
            for (const auto &[style, text] : searches) {
                SymbolMetadataQuery query;
                query.searchString = text;
                query.matchStyle = style;
                // The copy shares what the change left alone, and finds what it found.
                EXPECT_EQ(before.symbolKeys(query), madeBefore.symbolKeys(query)) << text;
                const auto found = changed.scoredResults(query), wanted = made.scoredResults(query);
                // Stops at unequal lengths, because the loop below uses one index for both lists.
                ASSERT_EQ(found.size(), wanted.size()) << text;
                for (std::size_t i = 0; i < found.size(); ++i) {
                    EXPECT_EQ(found[i].metadata.key(), wanted[i].metadata.key()) << text;
                    EXPECT_EQ(found[i].metadata.name(), wanted[i].metadata.name()) << text;
                    // Relevance has to be equal and not merely lead to the same order. Search data
                    // left over from a symbol that was removed or renamed could change the score
                    // without changing the order here.
                    EXPECT_EQ(found[i].relevance, wanted[i].relevance) << text;
                }
            }
            // Looks up each listed symbol by its key, also those that no search text above
            // reaches, so a key left pointing at another symbol after an edit is found.
            for (const CustomSymbol &custom : expected)
                EXPECT_EQ(changed.symbolMetadata(SymbolKey::customUUID(custom.uuid))->name(), custom.name);
        }
    }
}

// The same custom symbols listed again (their objects made anew, as after the
// library's check at a start) keep the search prepared for them, which a key
// would otherwise make again; another list is searched as itself.
TEST(MetadataQuery, TheSameCustomSymbolsListedAgainKeepTheSearchPreparedForThem)
{
    const Platform::Uuid jar = *Platform::Uuid::fromString("00000000-0000-4000-8000-0000000000AA");
    const Platform::Uuid mug = *Platform::Uuid::fromString("00000000-0000-4000-8000-0000000000AB");
    SymbolMetadataStore s = CatalogueFixture::store();
    s.setCustomSymbols({{jar, "Glass Jar"}, {mug, "Tea Mug"}});
    // Has the search data made now, so that there is something to keep when the same list is set
    // again.
    s.prepareCustomSearch();
    // Keeps the address of the list, not its contents. A list with equal contents built anew would
    // pass a comparison by value but fails this one.
    const std::vector<CustomSymbol> *prepared = &s.customSymbols();
    s.setCustomSymbols({{jar, "Glass Jar"}, {mug, "Tea Mug"}});
    EXPECT_EQ(&s.customSymbols(), prepared) << "the list and what its search prepared are kept";

    // One name differs while both UUIDs are the same, so comparing the UUIDs alone would wrongly
    // keep the old search data.
    s.setCustomSymbols({{jar, "Glass Jar"}, {mug, "Coffee Mug"}});
    SymbolMetadataQuery query;
    query.searchString = "coffee";
    // The new name is found under the unchanged UUID, and the search for "tea" below shows that
    // the old name has left the search data.
    EXPECT_EQ(s.symbolKeys(query), (std::vector<SymbolKey>{SymbolKey::customUUID(mug)}));
    query.searchString = "tea";
    EXPECT_TRUE(s.symbolKeys(query).empty());
}
