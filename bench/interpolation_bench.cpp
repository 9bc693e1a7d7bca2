// Glyphs per second from the interpolation engine: 1,000 symbols, each drawn
// at the 27 configurations and at 100 continuous points from its three small
// masters; beside FreeType instancing the same outlines from the variable
// fixture font (named instances for the configurations, design coordinates for
// the continuous points).
#include "VexillaLib/symbols/FontSymbolStore.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace VexillaLib;

namespace {

const std::string fixtures = std::string(TESSARY_SOURCE_DIR) + "/tools/catalogue/fixtures/";
const char *const names[] = {"circle", "circle.fill", "square", "square.fill", "plus", "magnifyingglass",
                             "trash", "trash.fill", "plus.circle", "badge.plus", "arrow.right", "bubble.left",
                             "bubble.left.rtl", "character", "character.ar", "lock", "eye", "heart", "sparkle"};
constexpr int symbolCount = 1000;
constexpr int continuousCount = 100;

Font open(const ZtFont::Descriptor &descriptor) { return Font(ZtFont::create(descriptor, 100), true); }

// The fixture's symbols from the static small masters, repeated to 1,000.
const std::vector<SimpleSymbol> &symbols()
{
    static const std::vector<SimpleSymbol> all = [] {
        FontSymbolStore::Fonts fonts;
        for (const char *style : {"Ultralight", "Regular", "Black"}) {
            const Font f = open({fixtures + "static/HaldenFixtureSymbols-" + style + ".ttf"}).copyWithSmallScale();
            fonts.emplace(Symbol::Configuration(Symbol::Scale::small, *Symbol::Weight::fromStringLiteral(style)), f);
        }
        const FontSymbolStore store(fonts);
        std::vector<SimpleSymbol> base;
        for (const char *n : names)
            base.push_back(*store.getSymbol(n)->simple());
        std::vector<SimpleSymbol> result;
        for (int i = 0; i < symbolCount; ++i)
            result.push_back(base[std::size_t(i) % base.size()]);
        return result;
    }();
    return all;
}

// 100 points spread over the continuous scales and weights the engine accepts.
std::vector<Symbol::ContinuousConfiguration> continuousPoints()
{
    std::vector<Symbol::ContinuousConfiguration> points;
    for (int i = 0; i < continuousCount; ++i) {
        const double scale = 0.5 + 1.5 * (i % 10) / 9.0;
        const double weight = -0.8 + 1.42 * (i / 10) / 9.0;
        points.emplace_back(Symbol::ContinuousScale(scale), Symbol::ContinuousWeight(weight));
    }
    return points;
}

void BM_EngineAt27Configurations(benchmark::State &state)
{
    const auto &all = symbols();
    const auto &configs = Symbol::Configuration::publicConfigurations();
    for (auto _ : state) {
        for (const SimpleSymbol &s : all)
            for (const Symbol::Configuration &c : configs)
                benchmark::DoNotOptimize(s.representation(c, false));
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(all.size() * configs.size()));
}

void BM_EngineAt100ContinuousPoints(benchmark::State &state)
{
    const auto &all = symbols();
    const auto points = continuousPoints();
    for (auto _ : state) {
        for (const SimpleSymbol &s : all)
            for (const auto &p : points)
                benchmark::DoNotOptimize(s.representation(p, false));
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(all.size() * points.size()));
}

// The same glyphs through FreeType: one font per configuration (named
// instance, scale variant), outline decomposed into a platform path.
void BM_FreeTypeAt27Configurations(benchmark::State &state)
{
    std::vector<Font> fonts;
    for (Symbol::Weight w : Symbol::Weight::allCases()) {
        const Font medium = open({fixtures + "Resources/Fonts/HaldenFixtureSymbols.ttf", 0, w.rawValue() + 1u});
        fonts.push_back(medium.copyWithSmallScale());
        fonts.push_back(medium);
        fonts.push_back(medium.copyWithLargeScale());
    }
    std::vector<std::vector<Font::GlyphID>> glyphs;
    for (const Font &f : fonts) {
        glyphs.emplace_back();
        for (int i = 0; i < symbolCount; ++i)
            glyphs.back().push_back(f.gkSymbolGlyph(names[std::size_t(i) % std::size(names)]));
    }
    for (auto _ : state) {
        for (std::size_t f = 0; f < fonts.size(); ++f)
            for (Font::GlyphID g : glyphs[f])
                benchmark::DoNotOptimize(fonts[f].outline(g));
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(fonts.size()) * symbolCount);
}

// FreeType at 100 points on the weight axis (small variants; FreeType has no
// scale axis), faces prepared beforehand.
void BM_FreeTypeAt100WeightCoordinates(benchmark::State &state)
{
    std::vector<Font> fonts;
    for (int i = 0; i < continuousCount; ++i) {
        const double wght = 100 + 800.0 * i / (continuousCount - 1);
        fonts.push_back(
            open({fixtures + "Resources/Fonts/HaldenFixtureSymbols.ttf", 0, 0, {{fourCharCode("wght"), wght}}})
                .copyWithSmallScale());
    }
    std::vector<Font::GlyphID> glyphs;
    for (int i = 0; i < symbolCount; ++i)
        glyphs.push_back(fonts.front().gkSymbolGlyph(names[std::size_t(i) % std::size(names)]));
    for (auto _ : state) {
        for (const Font &f : fonts)
            for (Font::GlyphID g : glyphs)
                benchmark::DoNotOptimize(f.outline(g));
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(fonts.size()) * symbolCount);
}

} // namespace

BENCHMARK(BM_EngineAt27Configurations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineAt100ContinuousPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeTypeAt27Configurations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeTypeAt100WeightCoordinates)->Unit(benchmark::kMillisecond);
