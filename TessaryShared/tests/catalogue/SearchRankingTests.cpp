#include "CatalogueFixture.h"

#include "TessaryShared/catalogue/Lemmatizer.h"
#include "TessaryShared/catalogue/SymbolSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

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

// A store of the named rows, in that order, with sequential scalars, and the
// side files of a metadata folder.
SymbolMetadataStore storeOf(const std::vector<const char *> &rows, const std::filesystem::path &metadata)
{
    SymbolMetadataStore::Sources sources;
    std::string csv = "name,privateScalar,accessLevel,isReadyForAPI\r\n";
    char32_t scalar = 0x100000;
    for (const char *row : rows) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(scalar++));
        csv += std::string(row) + "," + hex + ",public,true\r\n";
    }
    sources.csvText = csv;
    sources.metadataDirectory = metadata;
    return SymbolMetadataStore::make(sources);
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
    const SymbolMetadataStore store =
        storeOf({"bike.scooter", "bike.lane", "pedal.bike", "call", "phone.forwarded", "mail", "mail.fill", "mail.lock",
                 "lock", "lock.open", "moon.stars", "moon.stars.fill", "bedtime", "visibility", "eye.tracking",
                 "graph.network", "graph.3"},
                folder.path);

    struct Case {
        const char *query;
        Names expected; // the first results
    };
    const Case cases[] = {
        // The last word of a compound name is what it shows: a pedal bike is a bike.
        {"bike", {"pedal.bike", "bike.scooter", "bike.lane"}},
        // A search term that is the whole query says what the symbol shows: it
        // outranks a name that merely starts with the word, or holds it later.
        {"phone", {"call", "phone.forwarded"}},
        {"eye", {"visibility", "eye.tracking"}},
        {"moon", {"bedtime", "moon.stars", "moon.stars.fill"}},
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

namespace {

// A catalogue named like the sample catalogue where everyday words used to
// find a variant or an unrelated symbol first, with strong search terms
// (what a symbol shows) and weak ones (associations). Catalogue order runs
// against the expected order where it could decide a tie.
const SymbolMetadataStore &everydayStore()
{
    static CatalogueFixture::TempFolder folder("search-everyday");
    static const SymbolMetadataStore store = [] {
        std::ofstream(folder.path / "search_terms.json") << R"({"symbols": {
            "phone.enabled": ["phone"], "phone.enabled.fill": ["phone"], "call": ["phone", "telephone", "landline"],
            "call.fill": ["phone", "telephone", "landline"], "calendar.month": ["calendar", "date"],
            "calendar.month.fill": ["calendar", "date"], "calendar.today": ["calendar"], "today": ["calendar"],
            "pets": ["dog", "paw", "pet"], "mood": ["mood smile", "smile"], "sentiment.satisfied": ["smile"],
            "face": ["smile"], "flight": ["plane", "airplane"], "pedal.bike": ["bicycle"],
            "directions.bike": ["bicycle"], "hotdog": ["sausage"], "movie": ["video", "film"],
            "movie.fill": ["video", "film"], "snooze": ["tired", "sleep"], "apartment": ["building"],
            "eco": ["leaf", "green"], "local.florist": ["flower", "bouquet"], "speaker": ["volume", "loudspeaker"],
            "volume.up": ["volume", "loud"]},
          "weak": {
            "skeleton": ["dog", "skull"], "orthopedics": ["dog"], "footprint": ["dog"],
            "sticker": ["smile"], "sticker.add": ["smile"], "file.open": ["smile"], "chair": ["airplane", "seat"],
            "transition.push": ["bicycle"], "hotdog": ["canine"], "mail": ["hotdog"], "pets": ["cat", "dog"]}})";
        return storeOf({
            "phone.in.talk", "phone.forwarded", "phone.locked", "phone.locked.fill", "phone.cancel", "phone.enabled",
            "phone.enabled.fill", "phone.disabled", "call", "call.fill", "calendar.clock", "calendar.lock",
            "calendar.check", "calendar.month", "calendar.month.fill", "calendar.today", "today", "skeleton",
            "orthopedics", "footprint", "sound.detection.dog.barking", "pets", "sticker", "sticker.add", "file.open",
            "mood", "sentiment.satisfied", "face", "airplane.ticket", "chair", "airplanemode.inactive", "flight",
            "transition.push", "walk.bike", "bike.lane", "pedal.bike", "directions.bike", "hotdog", "video.locked",
            "video.library", "video.cancel", "movie", "movie.fill", "category", "cookie", "cooking", "tire.repair",
            "snooze", "build", "apartment", "monochrome.photos", "motion.photos.on", "photo", "eco", "local.florist",
            "flower.pot", "speaker", "volume.down", "volume.mute", "volume.up",
            // Words that three symbols add to another's name are badges and states.
            "mail", "mail.locked", "mail.cancel", "mail.disabled", "mail.clock", "mail.lock", "mail.check",
            "key", "key.locked", "key.cancel", "key.disabled", "key.clock", "key.lock", "key.check",
            "cloud", "cloud.locked", "cloud.cancel", "cloud.disabled", "cloud.clock", "cloud.lock", "cloud.check",
            "mail.up", "key.up", "cloud.up", "mail.down", "key.down", "cloud.down"},
                       folder.path);
    }();
    return store;
}

} // namespace

// The plain symbol first: a name that only adds a badge or a state to what
// another symbol shows ranks after that symbol (and after its filled form),
// and associations rank after every symbol that shows the word.
TEST(SearchRanking, EverydayWordsFindThePlainSymbolFirst)
{
    struct Case {
        const char *query;
        Names expected; // the first results
    };
    const Case cases[] = {
        // The plain phone and its filled form, then its states in their own order.
        {"phone", {"phone.enabled", "phone.enabled.fill", "phone.locked", "phone.cancel", "phone.disabled"}},
        {"calendar", {"calendar.month", "calendar.today", "calendar.month.fill", "calendar.clock", "calendar.lock"}},
        // A state variant searched as its core is the plain picture: the other
        // states go under it, not under a symbol merely associated with the word.
        {"volume", {"volume.up", "volume.down", "speaker"}},
        // Associations (a bone is a dog's) after the symbols that show the word,
        // parts of words after whole words.
        {"dog", {"pets", "sound.detection.dog.barking", "skeleton", "orthopedics", "footprint", "hotdog"}},
        {"smile", {"mood", "face", "sentiment.satisfied", "sticker", "sticker.add", "file.open"}},
        {"airplane", {"flight", "airplane.ticket", "chair", "airplanemode.inactive"}},
        {"bicycle", {"pedal.bike", "directions.bike", "transition.push"}},
        // States that outrank the symbol they add to go right after it and its filled form.
        {"video", {"movie", "video.library", "movie.fill", "video.locked", "video.cancel"}},
        {"hotdog", {"hotdog", "mail"}},
        // A whole word, or a form of it, before the start of another word.
        {"cat", {"pets", "category"}},
        {"cook", {"cooking", "cookie"}},
        {"canine", {"hotdog"}},
        // A query word that some symbol has whole finds it before the stems of
        // other words ("tired" is not "tire"); a form no symbol has finds its stem.
        {"tired", {"snooze", "tire.repair"}},
        {"building", {"apartment", "build"}},
        {"tires", {"tire.repair"}},
        {"builds", {"build"}},
        // A plural is the thing itself, though some name holds the plural
        // ("photos" is photo), irregular ones too; a search term in the
        // singular is then the whole query.
        {"photos", {"photo", "monochrome.photos", "motion.photos.on"}},
        {"leaves", {"eco"}},
        {"flowers", {"local.florist", "flower.pot"}},
        // A variant named by the query keeps its place, though its base matches too.
        {"phone.l", {"phone.locked", "phone.locked.fill"}},
        {"phone locked", {"phone.locked", "phone.locked.fill"}},
        {"calendar lock", {"calendar.lock"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        Names found = search(everydayStore(), c.query);
        found.resize(std::min(found.size(), c.expected.size()));
        EXPECT_EQ(found, c.expected);
    }
}

// The variants lowered under a base sit right below it and its filled form,
// by relevance too, in their own order; weak matches below every other.
TEST(SearchRanking, VariantsLoweredUnderTheirBaseKeepTheirOrder)
{
    auto relevanceOf = [](const char *text) {
        SymbolMetadataQuery query;
        query.searchString = text;
        std::vector<std::pair<std::string, float>> ranked;
        for (const auto &result : everydayStore().scoredResults(query))
            ranked.emplace_back(result.metadata.name(), result.relevance);
        return ranked;
    };
    const auto video = relevanceOf("video");
    ASSERT_GE(video.size(), 5u);
    EXPECT_GT(video[2].second, video[3].second); // movie.fill over video.locked
    EXPECT_EQ(video[3].second, video[4].second); // video.locked and video.cancel, as they were
    EXPECT_GT(video[3].second, video[2].second - 1);

    // Whole words, then associations, then parts of words: apart by more
    // than any relevance within a kind.
    const auto dog = relevanceOf("dog");
    ASSERT_GE(dog.size(), 6u);
    EXPECT_GT(dog[1].second - dog[2].second, 1000); // sound.detection.dog.barking, skeleton
    EXPECT_GT(dog[4].second - dog[5].second, 1000); // footprint, hotdog
}

// Odd queries give a ranked list or none: never a crash, never every symbol.
TEST(SearchRanking, OddQueriesGiveARankedListOrNothing)
{
    std::string control;
    for (char c = 1; c < 32; ++c)
        control.push_back(c);
    std::string mixed;
    while (mixed.size() < 10000)
        mixed += "phone \x01lock\xFF 7 ";
    const std::string queries[] = {"fill", "off", "slash", "locked", "fill off slash", control, "\x7F\x1B[2J",
                                   "0", "2", "1234567890", std::string(10000, 'a'), std::string(10000, '7'),
                                   mixed.substr(0, 10000)};
    for (const SymbolMetadataStore *store : {&everydayStore(), &CatalogueFixture::store()}) {
        const std::size_t all = store->systemSymbolCount();
        for (const std::string &text : queries) {
            SCOPED_TRACE(text.substr(0, 40));
            SymbolMetadataQuery query;
            query.searchString = text;
            const auto results = store->scoredResults(query);
            EXPECT_LT(results.size(), all);
            for (std::size_t i = 1; i < results.size(); ++i)
                EXPECT_GE(results[i - 1].relevance, results[i].relevance);
        }
    }
    // State words still find what they name.
    EXPECT_EQ(search(everydayStore(), "locked").front(), "phone.locked");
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

// The quick test by bytes passes over no name that matches: whatever a
// query word matches (the whole word, its start, a lemma, a part of it,
// letters beyond ASCII), its bytes or its lemma's are all among the name's.
TEST(SearchRanking, TheQuickTestOfANamesBytesKeepsEveryMatch)
{
    const std::vector<const char *> names = {"Glass Jar", "Fiberglass", "box of mine", "Boxes", "Café au lait",
                                             "circle 2x2",  "Symbol 0412", "mice", "mouse trap",  "Über Straße"};
    const std::vector<const char *> queries = {"glass", "gl",    "iberg", "boxes", "box",     "café", "caf",
                                               "lait au", "2x",  "041",   "412",   "mouse",   "mice", "über",
                                               "strasse", "stra", "circles", "jar glass", "z",  "xyz"};
    int matches = 0;
    for (const char *name : names) {
        SymbolSearch::SymbolText text;
        text.nameWords = SymbolSearch::words(name);
        std::uint64_t mask = 0;
        for (const std::string &word : text.nameWords)
            mask |= SymbolSearch::byteMask(word);
        for (const char *typed : queries) {
            const SymbolSearch::Query query = SymbolSearch::makeQuery(typed);
            if (!SymbolSearch::score(query, text))
                continue;
            ++matches;
            EXPECT_TRUE(SymbolSearch::mayMatch(query, mask)) << typed << " matches " << name;
        }
        // A query word with a byte the name lacks is passed over.
        EXPECT_FALSE(SymbolSearch::mayMatch(SymbolSearch::makeQuery("qq"), mask)) << name;
    }
    EXPECT_GT(matches, 20) << "the table exercises matches";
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

// Only inflections count as lemmas: a stem made by taking off a prefix or a
// suffix that makes another word means something else.
TEST(SearchRanking, LemmasAreInflectionsOnly)
{
    struct Case {
        const char *word, *stem;
        bool inflects;
    };
    const Case cases[] = {
        {"boxes", "box", true},     {"cities", "city", true},    {"copied", "copy", true},
        {"deleted", "delete", true}, {"moving", "move", true},    {"stopping", "stop", true},
        {"waves", "wave", true},    {"cooking", "cook", true},   {"circles", "circle", true},
        {"read", "ad", false},      {"unhappy", "happy", false}, {"listen", "list", false},
        {"card", "car", false},     {"busses", "bus", false},    {"ticket", "tick", false},
        {"category", "cat", false}, {"cook", "cook", false},     {"s", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " / " + c.stem);
        EXPECT_EQ(Lemmatizer::inflects(c.word, c.stem), c.inflects);
    }
    if (!Lemmatizer::english().hasDictionary())
        GTEST_SKIP() << "no en_US hunspell dictionary";
    for (const char *word : {"read", "unhappy", "listen", "disappointed"}) {
        SCOPED_TRACE(word);
        for (const std::string &lemma : Lemmatizer::english().lemmas(word))
            EXPECT_TRUE(Lemmatizer::inflects(word, lemma)) << lemma;
    }
    EXPECT_TRUE(Lemmatizer::english().lemmas("read").empty());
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
