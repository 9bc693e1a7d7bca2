#include "CatalogueFixture.h"

#include <gtest/gtest.h>

using namespace TessaryShared;
using CatalogueFixture::key;
using CatalogueFixture::names;
using Names = std::vector<std::string>;
using Filter = SymbolMetadataQuery::SymbolVariantFilter;

namespace {

const Platform::Uuid starUUID = *Platform::Uuid::fromString("00000000-0000-4000-8000-000000000001");
const Platform::Uuid circleUUID = *Platform::Uuid::fromString("00000000-0000-4000-8000-000000000002");

SymbolMetadataStore storeWithCustoms()
{
    SymbolMetadataStore s = CatalogueFixture::store();
    s.setCustomSymbols({{starUUID, "My Star"}, {circleUUID, "circle doodle"}});
    return s;
}

const Names baseSymbols = {
    "circle", "circle.fill", "square", "square.fill", "plus", "magnifyingglass", "trash", "trash.fill", "plus.circle",
    "badge.plus", "arrow.right", "bubble.left", "character", "lock", "eye", "heart", "sparkle", "secret.placeholder",
};

const Names allSymbols = {
    "circle", "circle.fill", "square", "square.fill", "plus", "magnifyingglass", "trash", "trash.fill", "plus.circle",
    "badge.plus", "arrow.right", "bubble.left", "bubble.left.rtl", "character", "character.ar", "lock", "eye",
    "heart", "sparkle", "secret.placeholder",
};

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
    EXPECT_FALSE(query.matchPrivateScalarsInSearchString);
    EXPECT_EQ(query.matchStyle, SymbolMetadataQuery::MatchStyle::permissive);
    EXPECT_TRUE(query.includeSystemSymbols);
    EXPECT_TRUE(query.includeCustomSymbols);
    EXPECT_FALSE(query.includeLocalizedVariants);
    EXPECT_TRUE(query.keyFilters.empty() && query.metadataFilters.empty() && query.termMetadataFilters.empty());
    EXPECT_FALSE(query.symbolVariantFilter);
    std::vector<std::string> styles;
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
        std::function<void(SymbolMetadataQuery &)> setUp;
        Names expected;
    };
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
             q.includeLocalizedVariants = true;
             q.symbolVariantFilter = Filter::baseOnly();
         },
         concat(baseSymbols, customs)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SymbolMetadataQuery query;
        c.setUp(query);
        EXPECT_EQ(names(s.symbolMetadata(query)), c.expected);
        EXPECT_EQ(CatalogueFixture::namesOf(s, s.symbolKeys(query)), c.expected);
    }
}

TEST(MetadataQuery, FlattenedListsVariantsInCatalogueOrder)
{
    SymbolMetadataQuery query;
    query.symbolVariantFilter = Filter::allFlattened();
    query.includeCustomSymbols = false;
    EXPECT_EQ(names(CatalogueFixture::store().symbolMetadata(query)), allSymbols);
}

TEST(MetadataQuery, KeyAndMetadataFiltersMustAllPass)
{
    SymbolMetadataStore s = storeWithCustoms();

    SymbolMetadataQuery automatic; // rows naming a rendering mode other than monochrome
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
    int keyCalls = 0;
    both.addSymbolKeyFilter([&keyCalls](const SymbolKey &k) {
        ++keyCalls;
        return k.kind() == SymbolKey::Case::customUUID || k == key("plus") || k == key("trash");
    });
    both.addSymbolMetadataFilter([](const SymbolMetadata &m) { return m.name() != "trash"; });
    both.addSymbolMetadataFilter([](const SymbolMetadata &m) { return m.name() != "My Star"; });
    EXPECT_EQ(names(s.symbolMetadata(both)), (Names{"plus", "circle doodle"}));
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
        std::optional<std::string> first;
    };
    using Style = SymbolMetadataQuery::MatchStyle;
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
    EXPECT_EQ(names(s.symbolMetadata(add)), (Names{"plus"}));
}

TEST(MetadataQuery, TermFiltersTakeTheirWordOutOfTheText)
{
    SymbolMetadataStore s = storeWithCustoms();
    auto multicolor = [](const SymbolMetadata &m) {
        return m.csvRow() && m.csvRow()->defaultRenderingMode == RenderingMode::multicolor;
    };
    struct Case {
        const char *text;
        Names expected;
    };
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
    query.symbolVariantFilter = Filter::allFlattened();
    EXPECT_EQ(names(s.symbolMetadata(query)), (Names{"bubble.left", "bubble.left.rtl"}));

    SymbolMetadataQuery inCategory;
    inCategory.searchString = "plus";
    inCategory.limitingCategoryKey = SymbolCategory::Key{"objects"};
    EXPECT_TRUE(s.symbolMetadata(inCategory).empty());
    inCategory.limitingCategoryKey = SymbolCategory::Key{"shapes"};
    EXPECT_EQ(names(s.symbolMetadata(inCategory)), (Names{"plus", "plus.circle", "badge.plus"}));

    // Only white space is no search text.
    SymbolMetadataQuery blank;
    blank.searchString = "  \t";
    EXPECT_EQ(names(s.symbolMetadata(blank)).size(), baseSymbols.size() + 2);
    // Punctuation alone matches nothing.
    SymbolMetadataQuery dots;
    dots.searchString = "...";
    EXPECT_TRUE(s.symbolMetadata(dots).empty());
}

TEST(MetadataQuery, PlatformRequirementFilterAsTheToolBuildsIt)
{
    SymbolMetadataStore s = storeWithCustoms();
    std::vector<PlatformRequirement> requirements = {{Availability::Platform::corvane, {14, 0, 0}}};
    SymbolMetadataQuery query;
    query.addSymbolMetadataFilter([&](const SymbolMetadata &m) { return m.name(requirements).has_value(); });
    query.searchString = "trash";
    // trash existed as "bin"; custom symbols pass every requirement.
    EXPECT_EQ(names(s.symbolMetadata(query)), (Names{"trash", "trash.fill"}));
    query.searchString = "";
    Names all = names(s.symbolMetadata(query));
    EXPECT_EQ(std::count(all.begin(), all.end(), "heart"), 0); // 2022
    EXPECT_EQ(std::count(all.begin(), all.end(), "plus.circle"), 1); // 2020
    EXPECT_EQ(std::count(all.begin(), all.end(), "My Star"), 1);
}
