// How often everyday words put the symbol meant among the first three results
// of the sample bundle's search (see data/everyday_words.tsv).
#include "SampleBundle.h"

#include "TessaryShared/catalogue/CatalogueFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <sstream>

namespace {

using namespace TessaryShared;

struct EverydayWord {
    std::string word;
    std::vector<std::string> right; // names, the one meant first; "x.*" is x and every name below it
};

std::vector<EverydayWord> everydayWords(const char *file)
{
    const auto path = std::filesystem::path(TESSARY_SOURCE_DIR) / "TessaryShared/tests/catalogue/data" / file;
    const auto text = CatalogueFiles::read(path);
    EXPECT_TRUE(text) << path;
    std::vector<EverydayWord> list;
    std::set<std::string> seen;
    std::istringstream lines(text.value_or(""));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t tab = line.find('\t');
        EverydayWord entry;
        entry.word = line.substr(0, tab);
        std::istringstream names(tab == std::string::npos ? "" : line.substr(tab + 1));
        for (std::string name; names >> name;)
            entry.right.push_back(name);
        EXPECT_FALSE(entry.right.empty()) << "no right symbol for \"" << entry.word << "\"";
        EXPECT_TRUE(seen.insert(entry.word).second) << "\"" << entry.word << "\" is listed twice";
        list.push_back(std::move(entry));
    }
    return list;
}

bool counts(const EverydayWord &entry, const std::string &name)
{
    for (const std::string &right : entry.right) {
        if (right.ends_with(".*")) {
            const std::string_view stem = std::string_view(right).substr(0, right.size() - 2);
            if (name == stem || (name.starts_with(stem) && name[stem.size()] == '.'))
                return true;
        } else if (name == right || name == right + ".fill") {
            return true;
        }
    }
    return false;
}

// The rate over the whole list and over each half of it (the list in file
// order, split in the middle), each at least 90 %; every miss is printed
// with the results that beat the first right one, and where that one came.
void evaluate(const char *file)
{
    const std::vector<EverydayWord> words = everydayWords(file);
    ASSERT_GE(words.size(), 150u);
    const auto folder = SampleBundle::resources();
    if (!folder)
        GTEST_SKIP() << "no sample bundle in this build";
    const FontPackReader pack(*folder / "Fonts/manifest.json");
    const auto reader = pack.makeBrowsingFontReader(SampleBundle::readingOptions(*folder));
    ASSERT_TRUE(reader);
    const SymbolMetadataStore &store = reader->metadataStore();

    SymbolMetadataQuery everything;
    everything.includeLocalizedVariants = true;
    std::vector<std::string> names;
    for (const SymbolMetadata &metadata : store.symbolMetadata(everything))
        names.push_back(metadata.name());

    struct Tally {
        const char *label;
        std::size_t evaluated = 0, hits = 0;
        double rate() const { return evaluated == 0 ? 0 : static_cast<double>(hits) / static_cast<double>(evaluated); }
    };
    Tally whole{"whole list"}, halves[2] = {{"first half"}, {"second half"}};
    std::ostringstream misses;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const EverydayWord &entry = words[w];
        // A word counts where the catalogue holds the symbol meant, the one
        // listed first (the small profile lacks many).
        const EverydayWord meant{entry.word, {entry.right.front()}};
        if (std::none_of(names.begin(), names.end(), [&](const std::string &n) { return counts(meant, n); }))
            continue;
        Tally &half = halves[2 * w < words.size() ? 0 : 1];
        ++whole.evaluated;
        ++half.evaluated;
        SymbolMetadataQuery query;
        query.searchString = entry.word;
        const auto results = store.symbolMetadata(query);
        std::size_t right = 0;
        while (right < results.size() && !counts(entry, results[right].name()))
            ++right;
        if (right < 3) {
            ++whole.hits;
            ++half.hits;
            continue;
        }
        misses << "  \"" << entry.word << "\":";
        for (std::size_t i = 0; i < 3 && i < results.size(); ++i)
            misses << ' ' << results[i].name();
        if (right < results.size())
            misses << " before " << results[right].name() << " (" << right + 1 << ".)\n";
        else
            misses << (results.empty() ? " nothing\n" : ", no right one\n");
    }
    ASSERT_GT(whole.evaluated, 0u);
    std::cout << file << ": top-3 hit rate on " << store.systemSymbolCount() << " symbols ("
              << words.size() - whole.evaluated << " words without their symbol here):\n";
    for (const Tally *tally : {&whole, &halves[0], &halves[1]})
        std::cout << "  " << tally->label << ": " << tally->hits << "/" << tally->evaluated << " = "
                  << 100 * tally->rate() << " %\n";
    std::cout << "misses:\n" << misses.str();
    ::testing::Test::RecordProperty("hitRatePercent", std::to_string(100 * whole.rate()));
    // Over a handful of words (the small profile holds few of the symbols
    // meant) one miss moves the rate by many points: the floor holds where
    // a rate means something.
    constexpr std::size_t fewestWordsRated = 20;
    for (const Tally *tally : {&whole, &halves[0], &halves[1]})
        if (tally->evaluated >= fewestWordsRated)
            EXPECT_GE(tally->rate(), 0.9) << tally->label;
}

} // namespace

// The list the ranking was tuned on, and one written later and measured
// before any change made for it (a fairer view of words never tuned for).
TEST(SearchEvaluation, EverydayWordsPutTheSymbolMeantInTheTopThree)
{
    evaluate("everyday_words.tsv");
}

TEST(SearchEvaluation, FreshEverydayWordsPutTheSymbolMeantInTheTopThree)
{
    evaluate("fresh_everyday_words.tsv");
}
