/*
 * Checks what a SymbolMetadataStore makes of its sources: the fields of a table row, older names,
 * variants, availability, categories and sort order. Most tests read the store shared through
 * CatalogueFixture, going from a name to a key and from the key to the metadata. Tests that need
 * other data copy that store, or fill a Sources value and pass it to make, so the shared one stays
 * as it was. Bad input is expected to cost only the row, entry or file it stands in, while the
 * rest loads.
 */
#include "CatalogueFixture.h"

#include "TessaryShared/catalogue/SymbolVariant.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

using namespace TessaryShared;
using CatalogueFixture::key;
using CatalogueFixture::store;
using Platform_ = Availability::Platform;

TEST(MetadataStore, FixtureLoadsWithoutWarnings)
{
    EXPECT_EQ(store().systemSymbolCount(), 20u);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(store().loadWarnings().empty()) << store().loadWarnings().front();
}

TEST(MetadataStore, RowFieldsAndMissingValueForms)
{
    auto circle = store().symbolMetadata(key("circle"));
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->name(), "circle");
    EXPECT_EQ(circle->privateScalar(), U'\U0010004C');
    // The key of a system symbol is its private scalar, here the same 0x10004C that the row gives.
    EXPECT_EQ(circle->key(), SymbolKey::systemPrivateScalar(0x10004C));
    EXPECT_EQ(circle->publicScalars(), (std::vector<char32_t>{0x25CB}));
    EXPECT_EQ(circle->functions(), (std::vector<std::string>{"shape"}));
    // Tags are a set, so the order of the search terms does not matter. Functions and public
    // scalars are lists and are compared in order.
    EXPECT_EQ(circle->tags(), (std::set<std::string>{"ring", "round"}));
    EXPECT_EQ(circle->accessLevel(), AccessLevel::public_);
    EXPECT_EQ(circle->glyphOrder(), 0);
    ASSERT_NE(circle->csvRow(), nullptr);
    EXPECT_EQ(circle->csvRow()->defaultRenderingMode, RenderingMode::monochrome);
    EXPECT_TRUE(circle->csvRow()->isReadyForAPI);
    EXPECT_TRUE(circle->store());

    // Every missing-value form of the fixture reads as missing.
    for (const char *name : {"circle.fill", "square", "square.fill", "plus", "trash"}) {
        SCOPED_TRACE(name);
        auto metadata = store().symbolMetadata(key(name));
        // A missing value must read as an empty optional, not as zero or an empty string, because
        // callers tell the two apart with has_value.
        EXPECT_EQ(metadata->csvRow()->compositePrivateScalar, std::nullopt);
        EXPECT_EQ(metadata->localeSuffix(), std::nullopt);
        EXPECT_EQ(metadata->useRestrictionsDescription(), std::nullopt);
    }
    EXPECT_EQ(store().symbolMetadata(key("plus"))->functions(), (std::vector<std::string>{"add", "create"}));
    EXPECT_EQ(store().symbolMetadata(key("plus"))->publicScalars(), (std::vector<char32_t>{0x2B}));
    EXPECT_EQ(store().symbolMetadata(key("square"))->csvRow()->defaultRenderingMode, RenderingMode::palette);

    auto badge = store().symbolMetadata(key("badge.plus"));
    // The composite scalar is an extra field of the row. It does not serve as a key, which the
    // test of custom symbols below checks with the same number.
    EXPECT_EQ(badge->csvRow()->compositePrivateScalar, U'\U001027D2');

    auto heart = store().symbolMetadata(key("heart"));
    EXPECT_EQ(heart->accessLevel(), AccessLevel::publicNonModifiable);
    // Only a part of the sentence is compared, so the rest of the wording can change without
    // breaking the test.
    EXPECT_NE(heart->useRestrictionsDescription()->find("may not be modified"), std::string::npos);
    EXPECT_EQ(store().symbolMetadata(key("lock"))->accessLevel(), AccessLevel::confidential);
    EXPECT_FALSE(store().symbolMetadata(key("lock"))->csvRow()->isReadyForAPI);
    EXPECT_EQ(store().symbolMetadata(key("eye"))->accessLevel(), AccessLevel::private_);
    EXPECT_EQ(store().symbolMetadata(key("secret.placeholder"))->accessLevel(), AccessLevel::placeholder);
    EXPECT_TRUE(store().symbolMetadata(key("arrow.right"))->mirrorForRTL());
    // Keywords of the property list join the search terms.
    EXPECT_EQ(store().symbolMetadata(key("magnifyingglass"))->tags(),
              (std::set<std::string>{"find", "inspect", "lookup", "search", "zoom"}));
}

TEST(MetadataStore, CustomSymbolsAreKeyedByUUIDAndCarryNoRow)
{
    // Storing into a copy keeps the shared store free of custom symbols, which other tests rely on
    // when they count or list its contents.
    SymbolMetadataStore copy = store();
    // fromString gives an optional, and it is dereferenced unchecked, so the text has to be a
    // valid UUID.
    auto uuid = *Platform::Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    copy.setCustomSymbols({{uuid, "My Star"}});
    EXPECT_TRUE(store().customSymbols().empty()); // the original store is another value

    auto custom = copy.symbolMetadata(SymbolKey::customUUID(uuid));
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->name(), "My Star");
    EXPECT_EQ(custom->key(), SymbolKey::customUUID(uuid));
    // A custom symbol has a name and a key but nothing that comes from the table: scalars, tags,
    // glyph order and row are empty, and the access level is public.
    EXPECT_EQ(custom->privateScalar(), std::nullopt);
    EXPECT_TRUE(custom->publicScalars().empty());
    EXPECT_TRUE(custom->tags().empty());
    EXPECT_EQ(custom->accessLevel(), AccessLevel::public_);
    EXPECT_EQ(custom->glyphOrder(), std::nullopt);
    EXPECT_EQ(custom->csvRow(), nullptr);
    EXPECT_FALSE(custom->store());
    EXPECT_EQ(custom->availability(SymbolFeature::name), std::nullopt);
    // With no availability to compare against, a platform requirement cannot rule the name out. A
    // system symbol behaves differently: "trash" has no name at all for corvane 12.
    EXPECT_EQ(custom->name({{Platform_::corvane, {13, 0, 0}}}), "My Star");

    // The call replaces the whole list, so an empty list removes the symbol and its key no longer
    // finds anything.
    copy.setCustomSymbols({});
    EXPECT_FALSE(copy.symbolMetadata(SymbolKey::customUUID(uuid)));
    EXPECT_FALSE(store().symbolMetadata(SymbolKey::systemPrivateScalar(0x1027D2))); // composite scalar is no key
}

TEST(MetadataStore, VariantsAndBaseNames)
{
    const SymbolMetadataStore &s = store();
    // The question is asked of the base name. "circle" is known but has no variants, and an
    // unknown name gives false as well, not an error.
    EXPECT_TRUE(s.hasVariants("bubble.left"));
    EXPECT_TRUE(s.hasVariants("character"));
    EXPECT_FALSE(s.hasVariants("circle"));
    EXPECT_FALSE(s.hasVariants("no.such.symbol"));
    EXPECT_EQ(s.variantNames("character"), (std::vector<std::string>{"character.ar"}));
    // No variants is reported as an empty optional, not as an empty list. variantKeys does the
    // same below.
    EXPECT_EQ(s.variantNames("circle"), std::nullopt);
    EXPECT_TRUE(s.isVariantSymbol("bubble.left.rtl"));
    EXPECT_FALSE(s.isBaseSymbol("bubble.left.rtl"));
    EXPECT_TRUE(s.isBaseSymbol("bubble.left"));
    EXPECT_TRUE(s.isBaseSymbol("unknown")); // only known variant names are no base symbols
    // Only a variant has a base name. Asked about the base itself the store gives no value, so a
    // caller has to fall back to the name it already holds.
    EXPECT_EQ(s.baseName("character.ar"), "character");
    EXPECT_EQ(s.baseName("character"), std::nullopt);
    EXPECT_EQ(s.variantKeys(key("bubble.left")), (std::vector<SymbolKey>{key("bubble.left.rtl")}));
    EXPECT_EQ(s.variantKeys(key("circle")), std::nullopt);
}

TEST(MetadataStore, NamesResolveThroughOlderNames)
{
    const SymbolMetadataStore &s = store();
    // An older name leads to the key of the current symbol, so "bin" and "trash" give the same
    // key.
    EXPECT_EQ(s.symbolKey("bin"), key("trash"));
    EXPECT_EQ(s.symbolKey("bin.fill"), key("trash.fill"));
    EXPECT_EQ(s.symbolKey("no.such"), std::nullopt);
    // A value comes back only if the name is an older one. No value can mean either that the name
    // is current or that it is unknown, so use symbolKey to tell these apart.
    EXPECT_EQ(s.modernSystemName("bin"), "trash");
    EXPECT_EQ(s.modernSystemName("trash"), std::nullopt);   // already current
    EXPECT_EQ(s.modernSystemName("unknown"), std::nullopt); // not in the catalogue

    auto trash = s.symbolMetadata(key("trash"));
    auto aliases = trash->aliases();
    ASSERT_EQ(aliases.size(), 1u);
    EXPECT_EQ(aliases[0].name, "bin");
    ASSERT_TRUE(aliases[0].availability);
    // The older name has its own availability. It dates from 2019, two years before the name
    // "trash" (2021), and this gap is what lets a name be chosen for an earlier platform version.
    EXPECT_EQ(aliases[0].availability->earliestYear, (Version{2019, 0, 0}));
}

TEST(MetadataStore, AvailabilityByNameThenFeature)
{
    auto trash = store().symbolMetadata(key("trash"));
    EXPECT_EQ(trash->availability(SymbolFeature::name)->earliestYear, (Version{2021, 0, 0}));
    EXPECT_EQ(trash->availability(SymbolFeature::multicolor)->earliestYear, (Version{2022, 0, 0}));
    // A feature without an entry of its own has no availability. It does not fall back to that of
    // the name.
    EXPECT_EQ(trash->availability(SymbolFeature::hierarchical), std::nullopt);
    auto glass = store().symbolMetadata(key("magnifyingglass"));
    // The year in the entry is turned into a version for each platform through the release table,
    // here 14 for corvane.
    EXPECT_EQ(glass->availability(SymbolFeature::hierarchical)->earliestSupportedRelease(Platform_::corvane),
              (Version{14, 0, 0}));
    // Release-table facts come with the availability.
    auto bubble = store().symbolMetadata(key("bubble.left"));
    auto name = bubble->availability(SymbolFeature::name);
    EXPECT_EQ(name->earliestSupportedRelease(Platform_::brintel), (Version{11, 0, 0})); // 10.15 raised
    EXPECT_EQ(name->earliestSupportedRelease(Platform_::ferrowind), (Version{13, 0, 0}));
    EXPECT_EQ(name->earliestSupportedRelease(Platform_::tessary), (Version{1, 0, 0}));
    // A platform that has no release for the year gives no value, not version zero.
    EXPECT_EQ(name->earliestSupportedRelease(Platform_::spectrel), std::nullopt);
    auto square = store().symbolMetadata(key("square"));
    EXPECT_EQ(square->availability(SymbolFeature::name)->earliestSupportedRelease(Platform_::tessary),
              (Version{1, 4, 0}));
}

TEST(MetadataStore, NameAsOfPlatformVersions)
{
    auto trash = store().symbolMetadata(key("trash"));
    struct Case {
        const char *name;
        std::vector<PlatformRequirement> asOf;
        // Empty when no name of the symbol is available under the requirements. The symbol then
        // counts as unavailable.
        std::optional<std::string> expected;
    };
    // The newest name that meets all requirements wins. For corvane the change falls at 15:
    // version 14.9 still gives "bin" and 15 gives "trash". With corvane 16 and brintel 11 together
    // the first would allow "trash", but the second does not, so the answer is "bin". A platform
    // without releases gives no name, however high the version asked for.
    const Case cases[] = {
        {"no requirements", {}, "trash"},
        {"before the rename", {{Platform_::corvane, {14, 0, 0}}}, "bin"},
        {"at the rename", {{Platform_::corvane, {15, 0, 0}}}, "trash"},
        {"minor versions count", {{Platform_::corvane, {14, 9, 0}}}, "bin"},
        {"every requirement must hold", {{Platform_::corvane, {16, 0, 0}}, {Platform_::brintel, {11, 0, 0}}}, "bin"},
        {"too early for any name", {{Platform_::corvane, {12, 0, 0}}}, std::nullopt},
        {"platform without releases", {{Platform_::spectrel, {26, 0, 0}}}, std::nullopt},
        {"ferrowind as corvane", {{Platform_::ferrowind, {15, 0, 0}}}, "trash"},
        {"brintel raised to 11", {{Platform_::brintel, {11, 0, 0}}}, "bin"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trash->name(c.asOf), c.expected);
    }
    // A symbol without any name availability keeps its name.
    auto history = trash->nameHistory();
    ASSERT_EQ(history.size(), 2u);
    // The history runs from the newest name to the oldest, starting with the current one.
    EXPECT_EQ(history[0].name, "trash");
    EXPECT_EQ(history[0].availability->earliestYear, (Version{2021, 0, 0}));
    EXPECT_EQ(history[1].name, "bin");
}

TEST(MetadataStore, CategoriesInListOrderWithTitles)
{
    const auto &categories = store().categories();
    ASSERT_EQ(categories.size(), 3u);
    // The key "all" is a category like the others and comes first in the list.
    EXPECT_EQ(categories[0].key, SymbolCategory::Key::all);
    EXPECT_EQ(categories[0].localizedTitle, "All");
    EXPECT_EQ(categories[0].iconName, "square.grid.2x2");
    EXPECT_EQ(categories[1].key.rawValue, "shapes");
    EXPECT_EQ(categories[1].localizedTitle, "Shapes");
    EXPECT_EQ(categories[2].iconName, "trash");

    // Without titles a category shows its key.
    auto sources = CatalogueFixture::sources();
    sources.localizedCategoryTitles.clear();
    EXPECT_EQ(SymbolMetadataStore::make(sources).categories()[2].localizedTitle, "objects");
}

TEST(MetadataStore, GlyphOrderFromTheFontSortsRows)
{
    auto sources = CatalogueFixture::sources();
    sources.metadataDirectory.reset(); // no catalogue order list: glyph order rules
    // The numbers are sort positions: 0x100644 (plus) has 3, 0x10014F (square) has 6 and 0x10004C
    // (circle) has 9. The expected start is therefore plus, square, circle, although the
    // catalogue's own order begins with circle.
    sources.glyphOrder = std::unordered_map<char32_t, std::int64_t>{{0x100644, 3}, {0x10004C, 9}, {0x10014F, 6}};
    SymbolMetadataStore s = SymbolMetadataStore::make(sources);
    auto keys = s.symbolKeys(SymbolMetadataQuery());
    auto names = CatalogueFixture::namesOf(s, keys);
    // Guards the range of three names taken below. Only the start is compared, since the remaining
    // symbols have no position in this map and come after these.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"plus", "square", "circle"}));
    EXPECT_EQ(s.symbolMetadata(*s.symbolKey("square"))->glyphOrder(), 6);
    EXPECT_EQ(s.symbolMetadata(*s.symbolKey("trash"))->glyphOrder(), std::nullopt); // not in the font
}

TEST(MetadataStore, BadTableOrSideFilesLeaveTheRestIntact)
{
    namespace fs = std::filesystem;
    // The process number keeps test runs at the same time out of each other's folder. The folder
    // is cleared first in case an earlier run ended before removing it.
    fs::path folder = fs::temp_directory_path() / ("tessary-catalogue-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The stream is a temporary that closes at the end of the statement, so each file is complete
    // before make reads it.
    auto write = [&folder](const char *name, const std::string &text) {
        std::ofstream(folder / name) << text;
    };
    // Three kinds of chain: "a" and "b" point at each other, "old" leads through "mid" to a real
    // symbol, and "gone" ends at a name that the table lacks.
    write("aliases.json", R"({"aliases": {"a": "b", "b": "a", "old": "mid", "mid": "new.name", "gone": "nowhere"}})");
    // The text breaks off before its closing brace, so the whole file is unusable and no symbol
    // gets an availability from it.
    write("availability.json", "{\"releases\": [1, 2]");
    // Entries that are not strings are skipped one by one, so "fresh" survives next to a number
    // and a null.
    write("search_terms.json", R"({"symbols": {"new.name": ["fresh", 7, null]}})");
    // An entry without a key is dropped and a repeated key counts once, which leaves one category
    // out of three entries.
    write("categories.json", R"({"categories": [{"icon": "x"}, {"key": "things"}, {"key": "things"}]})");
    write("symbol_categories.json", R"({"symbols": {"new.name": ["things", 3], "ghost": ["things"]}})");
    // A symbol that is its own base, or whose base is not in the table, is not treated as a
    // variant.
    write("base_symbols.json", R"({"bases": {"new.name": "new.name", "thing.ar": "missing"}})");
    write("symbol_order.json", R"({"order": "not a list"})");

    SymbolMetadataStore::Sources sources;
    // Three rows survive: new.name, odd.mode and thing.ar. The others fall out for an empty name,
    // a missing scalar, a scalar past 10FFFF, a surrogate, a zero scalar, an unknown access level,
    // or a name or scalar that an earlier row has taken. Unknown words in the last columns do not
    // cost odd.mode its row. The lines end in CR LF, which must not stick to the last field.
    sources.csvText = "name,privateScalar,accessLevel,isReadyForAPI,defaultRenderingMode,publicScalars\r\n"
                      "new.name,100000,public,true,monochrome,25CB;XYZ\r\n"
                      ",100001,public,true,,\r\n"
                      "no.scalar,,public,true,,\r\n"
                      "bad.scalar,110000,public,true,,\r\n"
                      "surrogate,D800,public,true,,\r\n"
                      "nul,000000,public,true,,\r\n"
                      "odd.level,100002,superuser,true,,\r\n"
                      "odd.mode,100003,private,maybe,sparkly,\r\n"
                      "new.name,100004,public,true,,\r\n"
                      "same.scalar,100000,public,true,,\r\n"
                      "thing.ar,100005,public,true,,\r\n";
    sources.metadataDirectory = folder;
    sources.enhancedKeywordsURL = folder / "missing.plist";
    SymbolMetadataStore s = SymbolMetadataStore::make(sources);
    // The folder goes before the first check, so whatever is tested below has to come from what
    // make read into memory.
    fs::remove_all(folder);

    EXPECT_EQ(CatalogueFixture::namesOf(s, s.symbolKeys(SymbolMetadataQuery())),
              (std::vector<std::string>{"new.name", "odd.mode", "thing.ar"}));
    EXPECT_FALSE(s.loadWarnings().empty());

    auto fresh = s.symbolMetadata(*s.symbolKey("new.name"));
    // From "25CB;XYZ" the readable scalar is kept and the other part is dropped.
    EXPECT_EQ(fresh->publicScalars(), (std::vector<char32_t>{0x25CB}));
    EXPECT_EQ(fresh->tags(), (std::set<std::string>{"fresh"}));
    auto odd = s.symbolMetadata(*s.symbolKey("odd.mode"));
    // "maybe" is no truth value and reads as false, and the unknown mode "sparkly" reads as no
    // mode.
    EXPECT_FALSE(odd->csvRow()->isReadyForAPI);
    EXPECT_EQ(odd->csvRow()->defaultRenderingMode, std::nullopt);

    // A loop of older names ends; a chain leads to the current name.
    EXPECT_EQ(s.symbolKey("a"), std::nullopt);
    EXPECT_EQ(s.symbolKey("old"), s.symbolKey("new.name"));
    EXPECT_EQ(s.modernSystemName("old"), "new.name");
    EXPECT_EQ(s.symbolKey("gone"), std::nullopt);
    std::vector<std::string> older;
    for (const Alias &alias : fresh->aliases())
        older.push_back(alias.name);
    // Both links of the chain count as older names of the symbol, the one farthest back first.
    EXPECT_EQ(older, (std::vector<std::string>{"old", "mid"}));

    ASSERT_EQ(s.categories().size(), 1u);
    EXPECT_EQ(s.categories()[0].key.rawValue, "things");
    SymbolMetadataQuery things;
    things.limitingCategoryKey = SymbolCategory::Key{"things"};
    // The entry for "ghost" has no row behind it and adds nothing to the category, and the number
    // 3 in the list of new.name is passed over.
    EXPECT_EQ(CatalogueFixture::names(s.symbolMetadata(things)), (std::vector<std::string>{"new.name"}));
    EXPECT_FALSE(s.isVariantSymbol("new.name"));
    EXPECT_FALSE(s.isVariantSymbol("thing.ar"));
    // Broken availability: no availability, nothing thrown.
    EXPECT_EQ(fresh->availability(SymbolFeature::name), std::nullopt);
}

TEST(MetadataStore, TablesThatCannotBeReadGiveNoRows)
{
    // An empty text, a quote that is never closed, a header without the needed columns and a
    // single stray word. Each must give an empty store that can still be listed and searched,
    // without an exception.
    for (const char *text : {"", "\"unterminated,100000\n", "title,other\nx,y\n", "garbage"}) {
        SCOPED_TRACE(text);
        SymbolMetadataStore::Sources sources;
        sources.csvText = text;
        SymbolMetadataStore s = SymbolMetadataStore::make(sources);
        EXPECT_EQ(s.systemSymbolCount(), 0u);
        EXPECT_TRUE(s.symbolKeys(SymbolMetadataQuery()).empty());
        SymbolMetadataQuery search;
        search.searchString = "circle";
        EXPECT_TRUE(s.symbolKeys(search).empty());
    }
    // A store made without any sources has to answer questions too, since callers may hold one
    // before a catalogue is loaded.
    SymbolMetadataStore empty;
    EXPECT_TRUE(empty.categories().empty());
    EXPECT_EQ(empty.symbolKey("circle"), std::nullopt);
}

TEST(MetadataStore, AdditionalColumnsAreKept)
{
    auto sources = CatalogueFixture::sources();
    sources.csvText = "name,privateScalar,accessLevel,note,weight\nx,100000,public,hello,\n";
    sources.additionalCSVColumns = {"note", "weight", "absent"};
    SymbolMetadataStore s = SymbolMetadataStore::make(sources);
    auto row = s.symbolMetadata(*s.symbolKey("x"))->csvRow();
    // Of the three columns asked for, only "note" is kept: "weight" is empty in this row and
    // "absent" is not in the header. A missing key therefore covers both cases.
    EXPECT_EQ(row->additionalColumns, (std::map<std::string, std::string>{{"note", "hello"}}));
}
