// Opening a font pack: the manifest, the browsing font's instances and the
// metadata store, made from the deciphered catalogue table and the side files
// (cold) or read from a kept index (warm); then the first search, one
// symbol's annotation and the whole annotation table.
//
// The resources folder is $TESSARY_BENCH_CATALOGUE, else
// "Tessary.app/Contents/Resources" of the build tree, else the committed
// fixture bundle (twenty symbols), so the bench always runs.
#include "TessaryShared/catalogue/FontPack.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace TessaryShared;

namespace {

fs::path resources()
{
    if (const char *named = std::getenv("TESSARY_BENCH_CATALOGUE"); named && *named)
        return named;
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length > 0) {
        buffer[length] = '\0';
        const fs::path candidate = fs::path(buffer).parent_path().parent_path() / "Tessary.app/Contents/Resources";
        std::error_code error;
        if (fs::is_regular_file(candidate / "Fonts/manifest.json", error))
            return candidate;
    }
    return fs::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/Resources";
}

SymbolFontReader::MetadataReadingOptions options(const fs::path &folder,
                                                 std::optional<fs::path> indexFolder = std::nullopt)
{
    SymbolFontReader::MetadataReadingOptions result;
    result.fontTableDecryptor = cryptonFontTableDecryptor;
    result.metadataDirectory = folder / "Metadata";
    result.enhancedKeywordsURL = folder / "symbols_with_enhanced_keywords.plist";
    result.indexCacheDirectory = std::move(indexFolder);
    return result;
}

// A folder for the kept index, removed at exit.
const fs::path &indexFolder()
{
    static const struct Folder {
        fs::path path = fs::temp_directory_path() / ("tessary-bench-index-" + std::to_string(::getpid()));
        ~Folder()
        {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } folder;
    return folder.path;
}

SymbolFontReader openReader(const fs::path &folder, std::optional<fs::path> index)
{
    const FontPackReader pack(folder / "Fonts/manifest.json");
    std::optional<SymbolFontReader> reader = pack.makeBrowsingFontReader(options(folder, std::move(index)));
    if (!reader)
        throw std::runtime_error("the manifest names no browsing font");
    return std::move(*reader);
}

// The scalar of a symbol in the middle of the catalogue.
char32_t someScalar(const SymbolFontReader &reader)
{
    const std::vector<SymbolMetadata> all = reader.metadataStore().symbolMetadata(SymbolMetadataQuery());
    return *all.at(all.size() / 2).privateScalar();
}

void BM_OpenFontPackAndBuildStore(benchmark::State &state)
{
    const fs::path folder = resources();
    std::size_t symbols = 0;
    for (auto _ : state) {
        const FontPackReader pack(folder / "Fonts/manifest.json");
        const std::optional<SymbolFontReader> reader = pack.makeBrowsingFontReader(options(folder));
        if (!reader) {
            state.SkipWithError("the manifest names no browsing font");
            return;
        }
        symbols = reader->metadataStore().systemSymbolCount();
        benchmark::DoNotOptimize(symbols);
    }
    state.counters["symbols"] = static_cast<double>(symbols);
    state.SetLabel(folder.string());
}
BENCHMARK(BM_OpenFontPackAndBuildStore)->Unit(benchmark::kMillisecond);

// The same with a kept index: what every run of the tool pays (goal: 25 ms).
void BM_OpenFontPackAndBuildStoreWarm(benchmark::State &state)
{
    const fs::path folder = resources();
    openReader(folder, indexFolder()).metadataStore(); // the index written once
    std::size_t symbols = 0;
    for (auto _ : state) {
        const SymbolFontReader reader = openReader(folder, indexFolder());
        symbols = reader.metadataStore().systemSymbolCount();
        benchmark::DoNotOptimize(symbols);
    }
    state.counters["symbols"] = static_cast<double>(symbols);
}
BENCHMARK(BM_OpenFontPackAndBuildStoreWarm)->Unit(benchmark::kMillisecond);

// The first run after the kept index is gone: the store is made and the
// index written (its search lemmas prepared through the dictionary).
void BM_OpenFontPackAndBuildStoreWritingIndex(benchmark::State &state)
{
    const fs::path folder = resources();
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ignored;
        fs::remove_all(indexFolder(), ignored);
        state.ResumeTiming();
        const SymbolFontReader reader = openReader(folder, indexFolder());
        benchmark::DoNotOptimize(reader.metadataStore().systemSymbolCount());
    }
}
BENCHMARK(BM_OpenFontPackAndBuildStoreWritingIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

// One symbol's annotation from a freshly opened reader, decoded alone (goal:
// 1 ms): from the kept index, and from the font's table.
void BM_OneAnnotation(benchmark::State &state)
{
    const fs::path folder = resources();
    const bool kept = state.range(0) != 0;
    const std::optional<fs::path> index = kept ? std::optional(indexFolder()) : std::nullopt;
    const char32_t scalar = someScalar(openReader(folder, indexFolder()));
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<SymbolFontReader> reader = openReader(folder, index);
        reader->metadataStore();
        state.ResumeTiming();
        benchmark::DoNotOptimize(reader->annotation(scalar));
        state.PauseTiming();
        reader.reset();
        state.ResumeTiming();
    }
    state.SetLabel(kept ? "kept index" : "font table");
}
BENCHMARK(BM_OneAnnotation)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Everything before the first search result: the store as above, then the
// search index of every symbol's name, older names and search terms.
void BM_OpenFontPackAndSearchOnce(benchmark::State &state)
{
    const fs::path folder = resources();
    std::size_t results = 0;
    for (auto _ : state) {
        const FontPackReader pack(folder / "Fonts/manifest.json");
        const std::optional<SymbolFontReader> reader = pack.makeBrowsingFontReader(options(folder));
        if (!reader) {
            state.SkipWithError("the manifest names no browsing font");
            return;
        }
        SymbolMetadataQuery query;
        query.searchString = "envelope";
        results = reader->metadataStore().symbolKeys(query).size();
        benchmark::DoNotOptimize(results);
    }
    state.counters["results"] = static_cast<double>(results);
}
BENCHMARK(BM_OpenFontPackAndSearchOnce)->Unit(benchmark::kMillisecond);

void BM_ReadAnnotations(benchmark::State &state)
{
    const fs::path folder = resources();
    const FontPackReader pack(folder / "Fonts/manifest.json");
    std::size_t count = 0;
    for (auto _ : state) {
        const std::optional<SymbolFontReader> reader = pack.makeBrowsingFontReader(options(folder));
        count = reader ? reader->annotations().size() : 0;
        benchmark::DoNotOptimize(count);
    }
    state.counters["annotations"] = static_cast<double>(count);
}
BENCHMARK(BM_ReadAnnotations)->Unit(benchmark::kMillisecond);

} // namespace
