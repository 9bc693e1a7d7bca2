#include "CatalogueFixture.h"

#include "TessaryShared/catalogue/Lemmatizer.h"
#include "TessaryShared/catalogue/SymbolSearch.h"

#include <gtest/gtest.h>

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
SymbolSearch::SymbolText textOf(const SymbolMetadata &metadata)
{
    SymbolSearch::SymbolText text;
    text.nameWords = SymbolSearch::words(metadata.name());
    for (const Alias &alias : metadata.aliases())
        text.aliasWords.push_back(SymbolSearch::words(alias.name));
    for (const std::string &tag : metadata.tags()) {
        for (std::string &word : SymbolSearch::words(tag)) {
            if (std::find(text.tagWords.begin(), text.tagWords.end(), word) == text.tagWords.end())
                text.tagWords.push_back(word);
        }
    }
    return text;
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
            if (auto relevance = SymbolSearch::score(words, textOf(metadata)))
                direct[metadata.name()] = *relevance;
        }
        EXPECT_EQ(fromIndex, direct);
    }
}
