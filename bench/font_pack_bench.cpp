// Opening a font pack: the manifest, the browsing font's nine instances and
// template font group, the deciphered catalogue table and the metadata store
// with its side files, then the first search, then the annotation table.
//
// The resources folder is $TESSARY_BENCH_CATALOGUE, else
// "Tessary.app/Contents/Resources" of the build tree, else the committed
// fixture bundle (twenty symbols), so the bench always runs.
#include "TessaryShared/catalogue/FontPack.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>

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

SymbolFontReader::MetadataReadingOptions options(const fs::path &folder)
{
    SymbolFontReader::MetadataReadingOptions result;
    result.fontTableDecryptor = cryptonFontTableDecryptor;
    result.metadataDirectory = folder / "Metadata";
    result.enhancedKeywordsURL = folder / "symbols_with_enhanced_keywords.plist";
    return result;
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
