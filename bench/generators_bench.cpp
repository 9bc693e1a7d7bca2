// Annotation generators and derived symbols: aligned subpath matching of a
// symbol of 50, 200 and 500 subpaths against a derived copy (an enclosure in
// front, the symbol shifted by (30, -12)), which is O(A²·S) at worst and where
// 500 subpaths should take under 50 ms; makeSymbol() of 100 enclosed, 100
// slashed and 100 badged symbols of the fixture catalogue (derived symbols are
// built when the application opens a library), under 10 ms each; and slash
// detection over every outline of a catalogue at the default metrics, under
// 2 s for the full sample catalogue.
//
// The catalogue of the slash detection is $TESSARY_BENCH_CATALOGUE, else
// "Tessary.app/Contents/Resources" of the build tree, else the committed
// fixture bundle.
#include "TessaryShared/catalogue/FontPack.h"
#include "TessaryShared/generators/BadgeAnnotations.h"
#include "TessaryShared/generators/BadgedSymbolConstructor.h"
#include "TessaryShared/generators/EnclosedSymbolConstructor.h"
#include "TessaryShared/generators/PathMatch.h"
#include "TessaryShared/generators/SlashDetector.h"
#include "TessaryShared/generators/SlashedSymbolConstructor.h"

#include "platform/geometry/GkPathPtr.h"
#include "platform/tests/PathTestSupport.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <vector>

using namespace TessaryShared;

namespace {

// count shapes on a grid, circles (cubics), squares (lines) and diamonds
// (quadratics) in turn, of slightly different sizes, the first the largest;
// or, as the worst case, count equal circles.
Platform::GkPathPtr gridOfShapes(int count, bool equal)
{
    Platform::GkMutablePathPtr path;
    const int columns = static_cast<int>(std::ceil(std::sqrt(count)));
    for (int i = 0; i < count; ++i) {
        const double x = 10.0 * (i % columns), y = 10.0 * (i / columns);
        const double r = equal ? 3 : i == 0 ? 4.5 : 2 + 0.001 * (i % 997);
        switch (equal ? 0 : i % 3) {
        case 0: PathTestSupport::addCircle(path, x, y, r); break;
        case 1: PathTestSupport::addSquare(path, x - r, y - r, 2 * r); break;
        default:
            path.moveTo(x, y - r);
            path.quadTo(x + r, y - r, x + r, y);
            path.quadTo(x + r, y + r, x, y + r);
            path.quadTo(x - r, y + r, x - r, y);
            path.close();
            break;
        }
    }
    return path.snapshot();
}

// The derived symbol: a square frame of two subpaths, then the source moved
// (in reverse subpath order for the worst case: every equal circle before
// the right one is tried as the alignment first).
void BM_AlignedPathMatch(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const bool worst = state.range(1) != 0;
    const Platform::GkPathPtr source = gridOfShapes(count, worst);
    Platform::GkMutablePathPtr derived;
    for (double half : {400.0, 390.0}) {
        derived.moveTo(-half, -half);
        derived.lineTo(half, -half);
        derived.lineTo(half, half);
        derived.lineTo(-half, half);
        derived.close();
    }
    const GkAffineTransform shift = GkAffineTransformMakeTranslation(30, -12);
    const SubpathsByIndex sourceSubpaths = subpathsByIndex(source.get());
    if (worst) {
        for (auto it = sourceSubpaths.rbegin(); it != sourceSubpaths.rend(); ++it)
            GkPathAddPath(derived.get(), &shift, it->second.get());
    } else {
        GkPathAddPath(derived.get(), &shift, source.get());
    }
    const SubpathsByIndex derivedSubpaths = subpathsByIndex(derived);
    for (auto _ : state) {
        const PathMatch match = PathMatch::aligned(sourceSubpaths, derivedSubpaths, 0.2);
        if (!match.unmatchedSourceIndices.empty())
            state.SkipWithError("the shifted copy did not match");
        benchmark::DoNotOptimize(match.subpathIndexMap.size());
    }
}
BENCHMARK(BM_AlignedPathMatch)
    ->ArgNames({"subpaths", "worst"})
    ->ArgsProduct({{50, 200, 500}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

namespace fs = std::filesystem;

fs::path fixtureResources() { return fs::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/Resources"; }

// The catalogue named by $TESSARY_BENCH_CATALOGUE, else the build tree's
// sample bundle, else the fixture.
fs::path catalogueResources()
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
    return fixtureResources();
}

std::optional<SymbolFontReader> browsingReader(const fs::path &resources)
{
    SymbolFontReader::MetadataReadingOptions options;
    options.fontTableDecryptor = cryptonFontTableDecryptor;
    options.metadataDirectory = resources / "Metadata";
    return FontPackReader(resources / "Fonts/manifest.json").makeBrowsingFontReader(options);
}

// The fixture catalogue's symbols as the constructors take them.
struct FixtureSymbols {
    std::optional<SymbolFontReader> reader = browsingReader(fixtureResources());

    std::shared_ptr<const RenderableSymbol> operator()(const char *name) const
    {
        return std::make_shared<RenderableSymbolSnapshot>(reader->symbol(name, false)->snapshot());
    }
    // Every annotated base of the fixture.
    static constexpr const char *bases[] = {"magnifyingglass", "trash", "plus.circle", "circle"};
};

template <class Constructor>
void makeEvery(benchmark::State &state, const std::vector<Constructor> &constructors)
{
    for (auto _ : state) {
        for (const Constructor &constructor : constructors) {
            const auto made = constructor.makeSymbol();
            if (!made)
                state.SkipWithError("a derived symbol could not be made");
            benchmark::DoNotOptimize(made.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(constructors.size()));
}

void BM_EnclosedSymbolMakeSymbol(benchmark::State &state)
{
    const FixtureSymbols symbol;
    const auto circle = symbol("circle");
    // 100 constructors with varying placements.
    std::vector<EnclosedSymbolConstructor> constructors;
    for (int i = 0; i < 100; ++i) {
        const double scale = 0.5 + 0.002 * i;
        constructors.emplace_back(symbol(FixtureSymbols::bases[i % 4]), Enclosure::circle, false, circle,
                                  MainWeightMap<GkPoint>::singleValue({0.5, 0.5}),
                                  MainWeightMap<double>::singleValue(scale), MainWeightMap<double>::singleValue(0.05),
                                  ColorName::tintColor);
    }
    makeEvery(state, constructors);
}
BENCHMARK(BM_EnclosedSymbolMakeSymbol)->Unit(benchmark::kMillisecond);

void BM_SlashedSymbolMakeSymbol(benchmark::State &state)
{
    const FixtureSymbols symbol;
    std::vector<SlashedSymbolConstructor> constructors;
    for (int i = 0; i < 100; ++i) {
        const double shift = 0.001 * i;
        constructors.emplace_back(symbol(FixtureSymbols::bases[i % 4]),
                                  MainWeightMap<GkPoint>::singleValue({0.5 + shift, 0.5 - shift}),
                                  MainWeightMap<double>(0.9, 1 - shift, 1.05), ColorName::systemRedColor,
                                  std::string("slashed"));
    }
    makeEvery(state, constructors);
}
BENCHMARK(BM_SlashedSymbolMakeSymbol)->Unit(benchmark::kMillisecond);

void BM_BadgedSymbolMakeSymbol(benchmark::State &state)
{
    const FixtureSymbols symbol;
    // The fixture's badge is stored without an annotation: one layer over all of it.
    const auto stored = symbol("badge.plus");
    const auto badge = std::make_shared<RenderableSymbolSnapshot>(
        stored->outlines(), SingleLayerAnnotationGenerator(*stored, ColorName::systemGreenColor).makeAnnotation(),
        std::nullopt, stored->drawCache());
    std::vector<BadgedSymbolConstructor> constructors;
    for (int i = 0; i < 100; ++i) {
        const double shift = 0.001 * i;
        constructors.emplace_back(symbol(FixtureSymbols::bases[i % 4]), "badge.plus", i % 2 == 0, badge,
                                  MainWeightMap<GkPoint>::singleValue({0.8 + shift, 0.2 + shift}),
                                  ColorName::systemBlueColor, std::nullopt);
    }
    makeEvery(state, constructors);
}
BENCHMARK(BM_BadgedSymbolMakeSymbol)->Unit(benchmark::kMillisecond);

// One pass of slash detection over every drawable outline of the catalogue,
// as the slashed-annotation generator runs it (mirrored to y up, the bar
// along the backslash between 30 and 60 degrees), at the default metrics.
// The outlines are read before the clock starts.
void BM_SlashDetectionOverCatalogue(benchmark::State &state)
{
    const fs::path resources = catalogueResources();
    const std::optional<SymbolFontReader> reader = browsingReader(resources);
    if (!reader) {
        state.SkipWithError("no catalogue");
        return;
    }
    const GkAffineTransform mirror = GkAffineTransformMakeScale(1, -1);
    std::vector<Platform::GkPathPtr> outlines;
    for (const SymbolKey &key : reader->metadataStore().symbolKeys(SymbolMetadataQuery())) {
        const auto metadata = reader->metadataStore().symbolMetadata(key);
        const auto symbol = metadata ? reader->symbol(metadata->name(), false) : std::nullopt;
        const auto path = symbol ? symbol->snapshot().symbolPath(SymbolRenderingMetrics::defaultValue) : std::nullopt;
        if (path)
            outlines.push_back(
                Platform::GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(path->path().get(), &mirror)));
    }
    const SlashDetector detector{.backslashDirectionOnly = true, .minAngle = 30, .maxAngle = 60};
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const Platform::GkPathPtr &outline : outlines)
            found += detector.detectSlashes(outline.get()).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["outlines"] = static_cast<double>(outlines.size());
    state.counters["slashes"] = static_cast<double>(found);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(outlines.size()));
    state.SetLabel(resources.string());
}
BENCHMARK(BM_SlashDetectionOverCatalogue)->Unit(benchmark::kMillisecond);

} // namespace
