// Writing and reading templates of a synthetic symbol with 10, 40 and 160
// contours and a 10-layer tree: a 7.0 template (variable setup), a 4.0
// template (static setup, preview data on), and reading plus checking.
// And templates the command-line tool exported, each read into a symbol with
// its annotation as a custom symbol's template is read before it is drawn.
#include "VexillaLib/fonts/FontLoader.h"
#include "VexillaLib/templates/SymbolTemplate.h"
#include "VexillaLib/templates/TemplateWriter.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

using namespace VexillaLib;

namespace {

// The group is loaded once, on the first call, and later calls hand out another pointer to the
// same one. The benchmarks reach it through options() before their timing loops, so reading the
// three font files is not part of a measured write.
std::shared_ptr<const FontGroup> fonts()
{
    static const auto group = [] {
        std::vector<std::string> files;
        for (const char *style : {"Ultralight", "Regular", "Black"})
            files.push_back(std::string(TESSARY_SOURCE_DIR) + "/tools/catalogue/fixtures/static/HaldenFixtureSymbols-" +
                            style + ".ttf");
        return std::make_shared<const FontGroup>(FontLoader::fallbackFontGroup(files, 100, true));
    }();
    return group;
}

// n small squares on a grid, scaled per master.
SimpleSymbol synthetic(int n)
{
    // Sides are 3, 4 and 5 for the three masters on a grid with a pitch of 6, so even the heaviest
    // squares stay 1 unit apart. Contour 17 starts at (6, 6): column 17 % 16 = 1, row 17 / 16 = 1.
    SimpleSymbol s("synthetic");
    const Symbol::Configuration masters[] = {{Symbol::Scale::small, Symbol::Weight::ultralight},
                                             {Symbol::Scale::small, Symbol::Weight::regular},
                                             {Symbol::Scale::small, Symbol::Weight::black}};
    for (int m = 0; m < 3; ++m) {
        std::vector<Path> contours;
        const double side = 3 + m;
        for (int i = 0; i < n; ++i) {
            const double x = (i % 16) * 6, y = (i / 16) * 6;
            // Each master gets the same contours in the same order, with the same corners from the
            // same start; only the side differs. The contour index therefore means the same square
            // in all three, which the layer tree relies on.
            Path p;
            p.move({x, y});
            p.addLine({x + side, y});
            p.addLine({x + side, y + side});
            p.addLine({x, y + side});
            p.closeSubpath();
            contours.push_back(p);
        }
        s.setRepresentation(*Glyph::make(std::span<const Path>(contours), 5, 5, CompositionAnchorStore::empty, 100),
                            masters[m]);
    }
    return s;
}

// Deals the contours out in turn, so each belongs to exactly one layer: with n = 40, layer 3 holds
// 3, 13, 23 and 33. From n = 10 up no layer is empty.
LayerTree tenLayers(int n)
{
    LayerTree::Nodes nodes;
    for (int l = 0; l < 10; ++l) {
        std::vector<SubpathInfo> subpaths;
        for (int i = l; i < n; i += 10)
            subpaths.push_back(SubpathInfo(i, 0));
        nodes.push_back(LayerTree::Layer({}, LayerTree::Backing::subpaths(subpaths), {}, MonochromeInfo(FillAction::add),
                                         MulticolorInfo(ColorName::systemBlueColor, 100)));
    }
    return LayerTree({}, std::move(nodes));
}

// Pass the same n as to synthetic(), because the layer tree names contours 0 to n - 1 by index.
Template::WritingOptions options(Template::Version v, std::optional<Template::Setup> setup, bool preview, int n)
{
    return Template::WritingOptions(v, v, fonts(), tenLayers(n), std::move(setup), std::nullopt, false, false, true,
                                    false, preview, true, false);
}

void BM_Write7(benchmark::State &state)
{
    const int n = int(state.range(0));
    // The symbol and the options are built ahead of the loop, so the time is that of the writer
    // alone.
    const Symbol symbol(synthetic(n));
    const auto o = options(Template::Version::version_7_0, Template::Setup::variable(), false, n);
    for (auto _ : state)
        benchmark::DoNotOptimize(SVGTemplateWriter::data(symbol, o));
    // Gives the complexity fit its n, here contours per master.
    state.SetComplexityN(n);
}

void BM_Write4Preview(benchmark::State &state)
{
    const int n = int(state.range(0));
    const Symbol symbol(synthetic(n));
    const auto o = options(Template::Version::version_4_0, Template::Setup::staticSetup(), true, n);
    for (auto _ : state)
        benchmark::DoNotOptimize(SVGTemplateWriter::data(symbol, o));
    state.SetComplexityN(n);
}

void BM_ReadAndValidate(benchmark::State &state)
{
    const int n = int(state.range(0));
    // The template is written once, untimed; the loop measures only the reading and checking of
    // that text.
    const std::string data = SVGTemplateWriter::data(
        Symbol(synthetic(n)), options(Template::Version::version_7_0, Template::Setup::variable(), false, n));
    for (auto _ : state)
        benchmark::DoNotOptimize(SymbolTemplate::validate(data));
    state.SetComplexityN(n);
}

// A file that cannot be opened gives an empty string, which the caller turns into a skipped
// benchmark.
std::string exportedTemplate(const char *name)
{
    std::ifstream file(std::string(TESSARY_SOURCE_DIR) + "/fuzz/svg_symbol/seeds/exported-" + name + ".svg",
                       std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

void BM_ReadExportedTemplate(benchmark::State &state, const char *name)
{
    const std::string data = exportedTemplate(name);
    if (data.empty()) {
        state.SkipWithError("no exported template");
        return;
    }
    for (auto _ : state) {
        const SymbolTemplate read = SymbolTemplate::fromData(data);
        // The annotation is fetched inside the loop so that its cost counts along with the parse.
        benchmark::DoNotOptimize(read.getAnnotation());
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_ReadExportedTemplate, magnifyingglass, "magnifyingglass")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadExportedTemplate, trash, "trash")->Unit(benchmark::kMicrosecond);
// Each size is four times the last, so linear cost shows as times that roughly quadruple from step
// to step.
BENCHMARK(BM_Write7)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Write4Preview)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReadAndValidate)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond)->Complexity();
