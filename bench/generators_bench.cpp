// Annotation generators and derived symbols: aligned subpath matching of a
// symbol of 50, 200 and 500 subpaths against a derived copy (an enclosure in
// front, the symbol shifted by (30, -12)), which is O(A²·S) at worst and where
// 500 subpaths should take under 50 ms; and makeSymbol() of 100 enclosed
// symbols of the fixture catalogue (derived symbols are built when the
// application opens a library), under 10 ms each.
#include "TessaryShared/catalogue/FontPack.h"
#include "TessaryShared/generators/EnclosedSymbolConstructor.h"
#include "TessaryShared/generators/PathMatch.h"

#include "platform/geometry/GkPathPtr.h"
#include "platform/tests/PathTestSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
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

void BM_EnclosedSymbolMakeSymbol(benchmark::State &state)
{
    const auto resources = std::filesystem::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/Resources";
    SymbolFontReader::MetadataReadingOptions options;
    options.fontTableDecryptor = cryptonFontTableDecryptor;
    options.metadataDirectory = resources / "Metadata";
    const auto reader = FontPackReader(resources / "Fonts/manifest.json").makeBrowsingFontReader(options);
    auto symbol = [&](const char *name) -> std::shared_ptr<const RenderableSymbol> {
        return std::make_shared<RenderableSymbolSnapshot>(reader->symbol(name, false)->snapshot());
    };
    const auto circle = symbol("circle");
    // 100 constructors: every annotated base of the fixture, with varying placements.
    std::vector<EnclosedSymbolConstructor> constructors;
    const char *bases[] = {"magnifyingglass", "trash", "plus.circle", "circle"};
    for (int i = 0; i < 100; ++i) {
        const double scale = 0.5 + 0.002 * i;
        constructors.emplace_back(symbol(bases[i % 4]), Enclosure::circle, false, circle,
                                  MainWeightMap<GkPoint>::singleValue({0.5, 0.5}),
                                  MainWeightMap<double>::singleValue(scale), MainWeightMap<double>::singleValue(0.05),
                                  ColorName::tintColor);
    }
    for (auto _ : state) {
        for (const EnclosedSymbolConstructor &constructor : constructors) {
            const auto made = constructor.makeSymbol();
            if (!made)
                state.SkipWithError("an enclosed symbol could not be made");
            benchmark::DoNotOptimize(made.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(constructors.size()));
}
BENCHMARK(BM_EnclosedSymbolMakeSymbol)->Unit(benchmark::kMillisecond);

} // namespace
