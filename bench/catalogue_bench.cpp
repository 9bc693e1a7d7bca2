// Catalogue search: 200 typical queries (one to three words, partial words)
// per iteration; the "per_query" counter is the time of one query.
//
// Catalogues:
// - the sample catalogue, when a resources folder is found: the folder named by
//   $TESSARY_BENCH_CATALOGUE, else "Tessary.app/Contents/Resources" of the
//   build tree. Its table is enciphered in the font, which the font reader
//   opens; the bench reads a plain "symp.csv" placed in the folder, or else
//   makes the rows from the catalogue order with sequential scalars (names,
//   older names, search terms and keywords are the catalogue's own);
// - synthetic catalogues of 2,500 to 20,000 symbols made here, to show growth.
#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "TessaryShared/catalogue/SymbolCategory.h"
#include "TessaryShared/catalogue/SymbolMetadataStore.h"
#include "platform/support/JsonScan.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>

using namespace TessaryShared;
namespace fs = std::filesystem;

namespace {

// Times searches over symbol stores that are made once and cached in function-local statics, so
// repeated benchmark calls reuse them. A catalogue function supplies the store, its names feed
// typicalQueries, and runQueries searches for the resulting strings inside the timed loop.
// Catalogues and queries must be made before that loop starts, or their cost would count as search
// time. The last benchmark reverses this and times the making of a store together with its first
// search. Fixed random seeds keep names and queries the same from run to run.
constexpr int queriesPerIteration = 200;

// A folder named by the environment is returned unchecked, so a wrong path shows up later as
// unreadable files. The fallback goes two levels up from the executable: build/bench/tool leads to
// build, and the folder counts only if it has a Metadata directory.
std::optional<fs::path> sampleResources()
{
    if (const char *named = std::getenv("TESSARY_BENCH_CATALOGUE"); named && *named)
        return fs::path(named);
    char buffer[4096];
    // readlink writes no terminating zero, so one byte of the buffer is held back for the one
    // added below.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return std::nullopt;
    buffer[length] = '\0';
    fs::path candidate = fs::path(buffer).parent_path().parent_path() / "Tessary.app/Contents/Resources";
    // With an error code, is_directory returns false for a missing path instead of throwing.
    std::error_code error;
    if (fs::is_directory(candidate / "Metadata", error))
        return candidate;
    return std::nullopt;
}

// Pads to at least six uppercase digits, so 0x1F600 gives "01F600". A 32-bit value needs eight
// digits at most, well within the buffer.
std::string hex(char32_t scalar)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(scalar));
    return text;
}

// Keeps the names beside the store they were read from, so queries can be drawn without asking the
// store again.
struct Sample {
    SymbolMetadataStore store;
    std::vector<std::string> names;
};

const Sample *sampleCatalogue()
{
    // The lambda runs on the first call only, and a failure is remembered as well as a success.
    // The pointer handed out stays valid because the static is not changed afterwards.
    static const std::optional<Sample> sample = []() -> std::optional<Sample> {
        auto folder = sampleResources();
        if (!folder)
            return std::nullopt;
        SymbolMetadataStore::Sources sources;
        sources.metadataDirectory = *folder / "Metadata";
        sources.enhancedKeywordsURL = *folder / "symbols_with_enhanced_keywords.plist";
        sources.localizedCategoryTitles = loadCategoryTitles(*folder / "TessaryShared/category_titles.json");
        sources.csvText = CatalogueFiles::read(*folder / "symp.csv");
        // Without a plain table, rows are made from the "order" list. An unreadable file, bad JSON
        // or a missing member all end in "no sample", which the caller reports as a skip.
        if (!sources.csvText) {
            const auto text = CatalogueFiles::read(*folder / "Metadata/symbol_order.json");
            const auto root = text ? Platform::JsonScan::parse(*text) : std::nullopt;
            const auto order = root ? Platform::JsonScan::member(*root, "order") : std::nullopt;
            if (!order)
                return std::nullopt;
            std::string csv = "name,privateScalar,accessLevel,isReadyForAPI\r\n";
            // Scalars count up from U+100000, the start of a Unicode private use plane, so no two
            // rows share one: the first name gets 100000, the second 100001.
            char32_t scalar = 0x100000;
            for (const std::string &name : Platform::JsonScan::strings(*order))
                csv += name + "," + hex(scalar++) + ",public,true\r\n";
            sources.csvText = std::move(csv);
        }
        Sample sample{SymbolMetadataStore::make(sources), {}};
        SymbolMetadataQuery all;
        // Localized variants are included so that queries can be drawn from their names too.
        all.includeLocalizedVariants = true;
        for (const auto &metadata : sample.store.symbolMetadata(all))
            sample.names.push_back(metadata.name());
        // typicalQueries takes a random number modulo the number of names, so an empty list must
        // not get through: it would divide by zero.
        if (sample.names.empty())
            return std::nullopt;
        return sample;
    }();
    return sample ? &*sample : nullptr;
}

// Words of the synthetic names: a vocabulary like a symbol catalogue's.
const std::vector<std::string> &vocabulary()
{
    static const std::vector<std::string> words = [] {
        const char *roots[] = {
            "arrow", "circle", "square", "person", "doc", "folder", "trash", "star", "heart", "bell", "play", "pause",
            "stop", "forward", "backward", "cloud", "sun", "moon", "bolt", "flame", "drop", "leaf", "camera", "photo",
            "video", "mic", "speaker", "wave", "phone", "envelope", "paperplane", "tray", "archivebox", "calendar",
            "clock", "alarm", "timer", "gear", "wrench", "hammer", "lock", "key", "shield", "flag", "tag", "bookmark",
            "book", "magazine", "newspaper", "pencil", "eraser", "scissors", "paintbrush", "wand", "cart", "bag",
            "creditcard", "gift", "house", "building", "map", "location", "globe", "car", "bus", "tram", "bicycle",
            "airplane", "ferry", "figure", "hand", "eye", "ear", "nose", "mouth", "brain", "lungs", "pills", "cross",
            "bandage", "thermometer", "battery", "power", "wifi", "antenna", "network", "server", "desktop", "laptop",
            "keyboard", "printer", "tv", "gamecontroller", "headphones", "music", "note", "film", "ticket", "trophy",
            "medal", "crown", "dice", "puzzle", "cube", "cylinder", "cone", "pyramid", "triangle", "diamond",
            "hexagon", "octagon", "capsule", "oval", "seal", "shippingbox", "cup", "fork", "knife", "carrot", "fish",
            "bird", "tortoise", "hare", "ant", "ladybug", "pawprint", "tree", "mountain", "snowflake", "tornado",
            "hurricane", "rainbow", "umbrella", "sparkles", "text", "list", "number", "chart", "gauge", "ruler",
            "compass", "scope", "binoculars", "lightbulb", "lamp", "fan", "bed", "sofa", "chair", "door", "window",
            "stairs", "toilet", "shower", "bathtub", "sink", "washer", "dryer", "oven", "stove", "refrigerator",
        };
        const char *modifiers[] = {"fill", "circle", "square", "slash", "badge", "plus", "minus", "checkmark",
                                   "xmark", "left", "right", "up", "down", "and", "rectangle", "2", "3", "stack",
                                   "dashed", "inverse", "portrait", "landscape", "open", "closed", "half"};
        std::vector<std::string> list(std::begin(roots), std::end(roots));
        // The modifiers must stay at the end, because syntheticCatalogue tells roots from
        // modifiers by position. "circle" and "square" are in both lists and so are drawn more
        // often.
        list.insert(list.end(), std::begin(modifiers), std::end(modifiers));
        return list;
    }();
    return words;
}

const SymbolMetadataStore &syntheticCatalogue(int count)
{
    // Stores are kept by symbol count. References into a std::map stay valid when other counts are
    // added, so callers may hold on to the result.
    static std::map<int, SymbolMetadataStore> stores;
    auto found = stores.find(count);
    if (found != stores.end())
        return found->second;

    const auto &words = vocabulary();
    // 25 is the number of modifiers at the end of the vocabulary. Change it together with that
    // list, or names could start with a modifier or miss some roots.
    const std::size_t rootCount = words.size() - 25;
    // The seed depends on the count, so each size has its own repeatable names. Plain modulo on
    // mt19937 gives the same sequence with any standard library, which the distribution classes
    // don't promise.
    std::mt19937 random(20000 + count);
    std::set<std::string> used;
    std::string csv = "name,privateScalar,accessLevel,isReadyForAPI,defaultRenderingMode\r\n";
    char32_t scalar = 0x100000;
    std::vector<std::string> names;
    while (static_cast<int>(names.size()) < count) {
        std::string name = words[random() % rootCount];
        // Zero to three further words, so a name has one to four before any number is added, such
        // as "bell" or "bell.slash.fill".
        int extra = static_cast<int>(random() % 4);
        for (int i = 0; i < extra; ++i)
            name += "." + words[random() % words.size()];
        // A repeated name gets the current number of names as a suffix: "bell" drawn again when 40
        // names exist becomes "bell.40".
        if (!used.insert(name).second)
            name += "." + std::to_string(names.size());
        names.push_back(name);
        csv += name + "," + hex(scalar++) + ",public,true,monochrome\r\n";
    }
    // Search terms: two words of the vocabulary per symbol, and an older name for some.
    fs::path folder = fs::temp_directory_path() / ("tessary-bench-" + std::to_string(::getpid()) + "-" + std::to_string(count));
    // The process id and the count in the folder name keep benches running at the same time out of
    // each other's files.
    fs::create_directories(folder);
    nlohmann::json terms = nlohmann::json::object(), aliases = nlohmann::json::object();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Two plain strings in braces become a JSON array here, not an object, since neither is a
        // key and value pair.
        terms[names[i]] = {words[random() % words.size()], words[random() % words.size()]};
        // Symbols 0, 50, 100 and so on get an older name, about 2% of the catalogue.
        if (i % 50 == 0)
            aliases["old." + names[i]] = names[i];
    }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before make is given the folder.
    std::ofstream(folder / "search_terms.json") << nlohmann::json{{"symbols", terms}}.dump();
    std::ofstream(folder / "aliases.json") << nlohmann::json{{"aliases", aliases}}.dump();

    SymbolMetadataStore::Sources sources;
    sources.csvText = std::move(csv);
    sources.metadataDirectory = folder;
    SymbolMetadataStore store = SymbolMetadataStore::make(sources);
    // Must come after make, whose sources point to this folder.
    fs::remove_all(folder);
    return stores.emplace(count, std::move(store)).first->second;
}

// 200 queries: whole words, partial words (three to five letters), two and
// three words, older-name and search-term words, mixed case.
std::vector<std::string> typicalQueries(const std::vector<std::string> &names)
{
    // Seeded afresh on each call, so equal name lists give equal queries and runs can be compared.
    std::mt19937 random(7);
    std::vector<std::string> queries;
    // Picks one dot-separated part at random: "arrow.up.circle" gives "arrow", "up" or "circle".
    auto component = [&](const std::string &name) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        // The comparison includes the end, so an empty name still gives one empty part and the
        // modulo below never divides by zero.
        while (start <= name.size()) {
            std::size_t dot = name.find('.', start);
            parts.push_back(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            if (dot == std::string::npos)
                break;
            start = dot + 1;
        }
        return parts[random() % parts.size()];
    };
    while (queries.size() < queriesPerIteration) {
        const std::string &name = names[random() % names.size()];
        std::string word = component(name);
        // One query is added per pass, so the size steps through the five kinds in turn, 40 of
        // each in 200.
        switch (queries.size() % 5) {
        case 0: queries.push_back(word); break;
        // Cuts to three, four or five letters: "circle" may become "circ", while "up" is too short
        // to cut and stays whole.
        case 1: queries.push_back(word.substr(0, std::min<std::size_t>(word.size(), 3 + random() % 3))); break;
        case 2: queries.push_back(word + " " + component(names[random() % names.size()]).substr(0, 4)); break;
        // All three pieces come from the same name, so at least that name contains them all. They
        // are drawn independently and may repeat.
        case 3: {
            std::string second = component(name);
            queries.push_back(word + " " + second + " " + component(name).substr(0, 2));
            break;
        }
        default: {
            std::string upper = word;
            // The cast matters because toupper is undefined for a negative char.
            if (!upper.empty())
                upper[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[0])));
            queries.push_back(upper);
            break;
        }
        }
    }
    return queries;
}

void runQueries(benchmark::State &state, const SymbolMetadataStore &store, const std::vector<std::string> &queries,
                SymbolMetadataQuery::MatchStyle style)
{
    std::size_t results = 0;
    // The first search loads the dictionary and builds the index.
    SymbolMetadataQuery warm;
    warm.searchString = "warm up";
    benchmark::DoNotOptimize(store.symbolKeys(warm));
    for (auto _ : state) {
        for (const std::string &text : queries) {
            SymbolMetadataQuery query;
            query.searchString = text;
            query.matchStyle = style;
            query.matchPrivateScalarsInSearchString = true;
            auto keys = store.symbolKeys(query);
            results += keys.size();
            benchmark::DoNotOptimize(keys);
        }
    }
    // The library multiplies the 200 by the iterations, divides by the elapsed time and inverts
    // the rate: 10 iterations in 0.02 s are 100,000 queries a second, shown as 10 µs.
    state.counters["per_query"] = benchmark::Counter(queriesPerIteration,
                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Results add up over all iterations, hence the division by both factors: 6,000 keys in 10
    // iterations are 3 per query. A shift in this figure means that timings no longer compare
    // equal work.
    state.counters["results_per_query"] =
        static_cast<double>(results) / static_cast<double>(state.iterations() * queriesPerIteration);
}

std::vector<std::string> syntheticNames(const SymbolMetadataStore &store)
{
    std::vector<std::string> names;
    for (const auto &metadata : store.symbolMetadata(SymbolMetadataQuery()))
        names.push_back(metadata.name());
    return names;
}

void BM_SearchSample(benchmark::State &state)
{
    const Sample *sample = sampleCatalogue();
    if (!sample) {
        // SkipWithError doesn't leave the function, so the return is needed to keep the null
        // sample from being used.
        state.SkipWithError("no sample catalogue (set TESSARY_BENCH_CATALOGUE to a resources folder)");
        return;
    }
    state.SetLabel(std::to_string(sample->store.systemSymbolCount()) + " symbols");
    runQueries(state, sample->store, typicalQueries(sample->names), SymbolMetadataQuery::MatchStyle::permissive);
}
// The unit applies to the time column, which covers a whole iteration: 5,000 µs there means 25 µs
// per query.
BENCHMARK(BM_SearchSample)->Unit(benchmark::kMicrosecond);

void BM_SearchSynthetic(benchmark::State &state)
{
    const SymbolMetadataStore &store = syntheticCatalogue(static_cast<int>(state.range(0)));
    runQueries(state, store, typicalQueries(syntheticNames(store)), SymbolMetadataQuery::MatchStyle::permissive);
}
BENCHMARK(BM_SearchSynthetic)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// At 20,000 symbols this shares the cached store and the queries of BM_SearchSynthetic, so the two
// differ only in match style.
void BM_NameContainsSynthetic(benchmark::State &state)
{
    const SymbolMetadataStore &store = syntheticCatalogue(static_cast<int>(state.range(0)));
    runQueries(state, store, typicalQueries(syntheticNames(store)), SymbolMetadataQuery::MatchStyle::nameContains);
}
BENCHMARK(BM_NameContainsSynthetic)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Making the store and its search index (the first search) for 20,000 symbols.
void BM_MakeStoreAndIndex(benchmark::State &state)
{
    const SymbolMetadataStore &source = syntheticCatalogue(20000);
    std::string csv = "name,privateScalar,accessLevel,isReadyForAPI\r\n";
    // Only names and scalars are carried over. With no metadata folder set, the synthetic search
    // terms and older names are not part of this timing.
    for (const auto &metadata : source.symbolMetadata(SymbolMetadataQuery()))
        csv += metadata.name() + "," + hex(*metadata.privateScalar()) + ",public,true\r\n";
    for (auto _ : state) {
        SymbolMetadataStore::Sources sources;
        // Copied rather than moved, because the next iteration needs the text again. The copy is
        // inside the timed region.
        sources.csvText = csv;
        SymbolMetadataStore store = SymbolMetadataStore::make(sources);
        SymbolMetadataQuery query;
        query.searchString = "arrow";
        // Keeps the search from being optimised away; without it the index would not be part of
        // the measurement.
        benchmark::DoNotOptimize(store.symbolKeys(query));
    }
}
BENCHMARK(BM_MakeStoreAndIndex)->Unit(benchmark::kMillisecond);

} // namespace
