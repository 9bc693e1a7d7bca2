#include "CatalogueFixture.h"

#include "TessaryShared/catalogue/Lemmatizer.h"
#include "TessaryShared/catalogue/SymbolSearch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace TessaryShared;
using CatalogueFixture::names;
using Names = std::vector<std::string>;

namespace {

Names search(const SymbolMetadataStore &store, const std::string &text)
{
    SymbolMetadataQuery query;
    query.searchString = text;
    return names(store.symbolMetadata(query));
}

// What the store indexes for a symbol, rebuilt from its public metadata.
SymbolSearch::SymbolText textOf(const SymbolSearch::CatalogueNames &names, const SymbolMetadata &metadata)
{
    std::vector<std::string> olderNames;
    for (const Alias &alias : metadata.aliases())
        olderNames.push_back(alias.name);
    const std::set<std::string> tags = metadata.tags();
    return SymbolSearch::symbolText(metadata.name(), olderNames, std::vector<std::string>(tags.begin(), tags.end()),
                                    names.parts(metadata.name()));
}

} // namespace

// Expected results, best first, on the fixture catalogue.
TEST(SearchRanking, FixtureQueriesTable)
{
    struct Case {
        const char *query;
        Names expected;
    };
    const Case cases[] = {
        // A whole name first, then names starting with it, then names holding it later.
        {"circle", {"circle", "circle.fill", "plus.circle"}},
        {"plus", {"plus", "plus.circle", "badge.plus"}},
        {"trash", {"trash", "trash.fill"}},
        // Partial words.
        {"circ", {"circle", "circle.fill", "plus.circle"}},
        {"magnify", {"magnifyingglass"}},
        {"sq", {"square", "square.fill"}},
        {"arr", {"arrow.right"}},
        // Every word must match, in any order; the whole name ranks first.
        {"circle fill", {"circle.fill"}},
        {"fill circle", {"circle.fill"}},
        {"plus circle", {"plus.circle"}},
        {"right arrow", {"arrow.right"}},
        {"circle.fill", {"circle.fill"}},
        {"circle heart", {}},
        // Equal relevance keeps catalogue order.
        {"fill", {"circle.fill", "square.fill", "trash.fill"}},
        // Older names, then search terms and keywords.
        {"bin", {"trash", "trash.fill"}},
        {"delete", {"trash"}},
        {"search", {"magnifyingglass"}},
        {"lookup", {"magnifyingglass"}},
        {"ring", {"circle"}},
        {"new", {"plus"}},
        // Inside a word, from three letters on.
        {"glass", {"magnifyingglass"}},
        {"ifying", {"magnifyingglass"}},
        {"gl", {}},
        // Case and surrounding punctuation do not matter.
        {"ARROW", {"arrow.right"}},
        {"  Trash! ", {"trash", "trash.fill"}},
        // No fuzzy matching of misspellings.
        {"cirlce", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(search(CatalogueFixture::store(), c.query), c.expected);
    }
}

// A small catalogue named the way the sample catalogue is: compound names,
// badges and filled forms, and search terms for what names do not say.
TEST(SearchRanking, WhatASymbolShowsComesFirst)
{
    CatalogueFixture::TempFolder folder("search-shows");
    std::ofstream(folder.path / "search_terms.json") << R"({"symbols": {
        "call": ["phone", "telephone"], "bedtime": ["moon", "sleep"], "visibility": ["eye", "view"],
        "mail": ["envelope"], "mail.fill": ["envelope"], "mail.lock": ["envelope", "padlock"],
        "lock": ["padlock"]}})";
    // Catalogue order runs against the expected order where it could decide a tie.
    const char *rows[] = {"bike.scooter", "bike.lane", "pedal.bike", "call", "phone.forwarded", "mail", "mail.fill",
                          "mail.lock", "lock", "lock.open", "moon.stars", "moon.stars.fill", "bedtime",
                          "visibility", "eye.tracking", "graph.network", "graph.3"};
    SymbolMetadataStore::Sources sources;
    std::string csv = "name,privateScalar,accessLevel,isReadyForAPI\r\n";
    char32_t scalar = 0x100000;
    for (const char *row : rows) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(scalar++));
        csv += std::string(row) + "," + hex + ",public,true\r\n";
    }
    sources.csvText = csv;
    sources.metadataDirectory = folder.path;
    const SymbolMetadataStore store = SymbolMetadataStore::make(sources);

    struct Case {
        const char *query;
        Names expected; // the first results
    };
    const Case cases[] = {
        // The last word of a compound name is what it shows: a pedal bike is a bike.
        {"bike", {"pedal.bike", "bike.scooter", "bike.lane"}},
        // A name starting with the word outranks a search term that is the word;
        // a search term that is the query outranks the word later in a name.
        {"phone", {"phone.forwarded", "call"}},
        {"eye", {"eye.tracking", "visibility"}},
        {"moon", {"moon.stars", "bedtime", "moon.stars.fill"}},
        {"telephone", {"call"}},
        // A name that is the query first, then what adds a badge to it, then its
        // filled form, then symbols that only carry the word.
        {"mail", {"mail", "mail.lock", "mail.fill"}},
        {"lock", {"lock", "lock.open", "mail.lock"}},
        {"padlock", {"lock", "mail.lock"}},
        {"envelope", {"mail", "mail.lock", "mail.fill"}},
        // A number after a name leaves the name: graph.3 shows a graph.
        {"graph", {"graph.3", "graph.network"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        Names found = search(store, c.query);
        found.resize(std::min(found.size(), c.expected.size()));
        EXPECT_EQ(found, c.expected);
    }
}

TEST(SearchRanking, WholeWordsOutrankInnerMatchesAcrossSystemAndCustomSymbols)
{
    SymbolMetadataStore s = CatalogueFixture::store();
    s.setCustomSymbols({{*Platform::Uuid::fromString("00000000-0000-4000-8000-0000000000AA"), "Glass Jar"},
                        {*Platform::Uuid::fromString("00000000-0000-4000-8000-0000000000BB"), "Fiberglass"}});
    // Of inner matches, the one covering more of its word ranks higher.
    EXPECT_EQ(search(s, "glass"), (Names{"Glass Jar", "Fiberglass", "magnifyingglass"}));
    EXPECT_EQ(search(s, "jar glass"), (Names{"Glass Jar"}));

    SymbolMetadataQuery query;
    query.searchString = "circle";
    auto scored = s.scoredResults(query);
    ASSERT_EQ(scored.size(), 3u);
    EXPECT_GT(scored[0].relevance, scored[1].relevance);
    EXPECT_GT(scored[1].relevance, scored[2].relevance);
}

TEST(SearchRanking, LemmasOfEnglishWords)
{
    if (!Lemmatizer::english().hasDictionary())
        GTEST_SKIP() << "no en_US hunspell dictionary";
    EXPECT_EQ(search(CatalogueFixture::store(), "circles"), (Names{"circle", "circle.fill", "plus.circle"}));
    EXPECT_EQ(search(CatalogueFixture::store(), "deleting"), (Names{"trash"}));
    EXPECT_EQ(search(CatalogueFixture::store(), "searching"), (Names{"magnifyingglass"}));
    EXPECT_EQ(search(CatalogueFixture::store(), "arrows right"), (Names{"arrow.right"}));
    EXPECT_EQ(Lemmatizer::english().lemmas("boxes"), (Names{"box"}));
    EXPECT_TRUE(Lemmatizer::english().lemmas("circle").empty()); // the word itself is no extra lemma
    EXPECT_TRUE(Lemmatizer::english().lemmas("2x2").empty());
}

TEST(SearchRanking, WithoutADictionaryWordsStandForThemselves)
{
    Lemmatizer none("/nonexistent/en_US.aff", "/nonexistent/en_US.dic");
    EXPECT_FALSE(none.hasDictionary());
    EXPECT_TRUE(none.lemmas("circles").empty());
    SymbolSearch::Query query = SymbolSearch::makeQuery("circles", false);
    ASSERT_EQ(query.words.size(), 1u);
    EXPECT_TRUE(query.words[0].lemmas.empty());
}

TEST(SearchRanking, WordsAreFoldedAndSplitAtNonAlphanumerics)
{
    struct Case {
        const char *text;
        Names expected;
    };
    const Case cases[] = {
        {"square.grid.2x2", {"square", "grid", "2x2"}},
        {"  Arrow--Right_Circle ", {"arrow", "right", "circle"}},
        {"\xC3\x84rger Stra\xC3\x9F" "e", {"\xC3\xA4rger", "strasse"}},
        {"\xCE\xA3\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1", {"\xCF\x83\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1"}},
        {"a\xFF" "b\xC3", {"a", "b"}}, // malformed UTF-8 separates
        {"...", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SymbolSearch::words(c.text), c.expected);
    }
}

// The prebuilt index must rank exactly like matching each symbol directly.
TEST(SearchRanking, IndexAgreesWithDirectMatching)
{
    const SymbolMetadataStore &s = CatalogueFixture::store();
    SymbolMetadataQuery all;
    all.symbolVariantFilter = SymbolMetadataQuery::SymbolVariantFilter::allFlattened();
    auto everything = s.symbolMetadata(all);
    std::vector<std::string> allNames;
    for (const SymbolMetadata &metadata : everything)
        allNames.push_back(metadata.name());
    const SymbolSearch::CatalogueNames names(allNames);
    for (const char *text : {"c", "ci", "circ", "circle", "ircle", "fill", "l", "le", "lef", "plus ci", "bin", "bi",
                             "ass", "glass", "s", "sea", "delete", "zo", "ar", "rtl", "ound", "2x2", "placeholder"}) {
        SCOPED_TRACE(text);
        SymbolMetadataQuery query;
        query.searchString = text;
        query.symbolVariantFilter = all.symbolVariantFilter;
        std::map<std::string, float> fromIndex;
        for (const auto &result : s.scoredResults(query))
            fromIndex[result.metadata.name()] = result.relevance;

        SymbolSearch::Query words = SymbolSearch::makeQuery(text);
        std::map<std::string, float> direct;
        for (const SymbolMetadata &metadata : everything) {
            if (auto relevance = SymbolSearch::score(words, textOf(names, metadata)))
                direct[metadata.name()] = *relevance;
        }
        EXPECT_EQ(fromIndex, direct);
    }
}
