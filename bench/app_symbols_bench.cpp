// The application's symbol model: making the parsed font of a symbol font
// (font reading excluded: the reader's metadata store and the template font
// group are made before timing) with the heap its objects hold, and sorting
// its symbol identifiers.
//
// Catalogues:
// - the sample catalogue, when a resources folder is found: the folder named by
//   $TESSARY_BENCH_CATALOGUE, else "Tessary.app/Contents/Resources" of the
//   build tree;
// - a synthetic catalogue of 6,632 rows over the fixture font (localised
//   variants, right-to-left mirrors and composite rows among them), always.
//
// Grid cells: 96 symbols of the sample catalogue drawn as the grid draws a
// cell it has not drawn before (the cell's outlines read from the font, the
// default rendering model, 8-bit coverage kept for one-colour cells), and
// the reading of their outlines alone: whole (cell:0) and what a cell reads
// (cell:1).
//
// Custom symbols: rebuilding a slashed derived symbol after one edit (goal
// under 20 ms), the path tag of a drawn symbol of 50 subpaths (under 1 ms),
// and decoding 1,000 derived-symbol records (under 50 ms).
#include "Tessary/browser/CellRenderer.h"
#include "Tessary/browser/GridCellImages.h"
#include "Tessary/tests/support/StandInManagers.h"
#include "Tessary/symbols/DerivedSymbol.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/ParsedFont.h"
#include "Tessary/symbols/SystemSymbol.h"
#include "TessaryShared/catalogue/FontPack.h"
#include "TessaryShared/tests/catalogue/SampleBundle.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

using namespace Tessary;
namespace fs = std::filesystem;

namespace {

constexpr int syntheticRows = 6632;

// The group made once, so that creation is timed without font reading.
struct FixedTemplateFontGroup final : TemplateFontGroupProvider {
    std::shared_ptr<const VexillaLib::FontGroup> group;
    std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup() const override { return group; }
};

struct Catalogue {
    std::shared_ptr<const TessaryShared::SymbolFontReader> reader;
    FixedTemplateFontGroup templateFonts;
};

// The reader with its metadata store already made.
Catalogue prepared(TessaryShared::SymbolFontReader reader)
{
    Catalogue catalogue{std::make_shared<const TessaryShared::SymbolFontReader>(std::move(reader)), {}};
    catalogue.reader->metadataStore();
    if (const auto &group = catalogue.reader->symbolFontProvider().templateFontGroup())
        catalogue.templateFonts.group = std::make_shared<const VexillaLib::FontGroup>(*group);
    return catalogue;
}

const std::optional<Catalogue> &sampleCatalogue()
{
    static const std::optional<Catalogue> catalogue = []() -> std::optional<Catalogue> {
        const auto resources = SampleBundle::resources("TESSARY_BENCH_CATALOGUE");
        if (!resources)
            return std::nullopt;
        auto reader = TessaryShared::FontPackReader(*resources / "Fonts/manifest.json")
                          .makeBrowsingFontReader(SampleBundle::readingOptions(*resources));
        if (!reader)
            return std::nullopt;
        return prepared(std::move(*reader));
    }();
    return catalogue;
}

std::string hex(unsigned scalar)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", scalar);
    return text;
}

// Rows over the fixture font: every 10th symbol has a ".rtl" form, every
// 20th an ".ar" form, every 25th is marked for mirroring, every 50th names a
// composite glyph.
const Catalogue &syntheticCatalogue()
{
    static const Catalogue catalogue = [] {
        std::string csv = "name,privateScalar,compositePrivateScalar,accessLevel,isReadyForAPI,localeSuffix,mirrorForRTL\n";
        unsigned scalar = 0x100000;
        int rows = 0;
        auto add = [&](const std::string &name, const std::string &composite, const char *locale, bool mirror) {
            if (rows++ < syntheticRows)
                csv += name + "," + hex(scalar++) + "," + composite + ",public,true," + locale + "," +
                       (mirror ? "true" : "false") + "\n";
        };
        for (unsigned base = 0; rows < syntheticRows; ++base) {
            const std::string name = "symbol" + std::to_string(base) + ".fill";
            add(name, base % 50 == 0 ? hex(0x10F000 + base) : "", "", base % 25 == 0);
            if (base % 10 == 0)
                add(name + ".rtl", "", "rtl", false);
            if (base % 20 == 0)
                add(name + ".ar", "", "ar", false);
        }
        const fs::path fixtures = fs::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures";
        auto options = SampleBundle::readingOptions(fixtures / "Resources");
        options.customCSVData = std::move(csv);
        return prepared(TessaryShared::SymbolFontReader(
            std::make_shared<TessaryShared::VariableSymbolFontProvider>(fixtures / "Resources/Fonts/HaldenFixtureSymbols.ttf",
                                                                        true),
            std::move(options)));
    }();
    return catalogue;
}

void runParsedFont(benchmark::State &state, const Catalogue &catalogue)
{
    std::size_t symbols = 0;
    for (auto _ : state) {
        const ParsedFont font(catalogue.reader, ParsedFont::isNonLocalizedFontSymbol, catalogue.templateFonts);
        symbols = font.allSymbols().size();
        benchmark::DoNotOptimize(symbols);
    }
    state.counters["symbols"] = static_cast<double>(symbols);
    // What the objects of one font hold on the heap, untimed.
    const std::size_t before = mallinfo2().uordblks;
    const ParsedFont font(catalogue.reader, ParsedFont::isNonLocalizedFontSymbol, catalogue.templateFonts);
    state.counters["heap_kb"] = static_cast<double>(mallinfo2().uordblks - before) / 1024;
}

void runSort(benchmark::State &state, const Catalogue &catalogue)
{
    const ParsedFont font(catalogue.reader, ParsedFont::isNonLocalizedFontSymbol, catalogue.templateFonts);
    std::vector<TskSymbol::Identifier> shuffled;
    for (const TskSymbolPtr &symbol : font.allSymbols())
        shuffled.push_back(symbol->id());
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<TskSymbol::Identifier> identifiers = shuffled;
        state.ResumeTiming();
        std::sort(identifiers.begin(), identifiers.end());
        benchmark::DoNotOptimize(identifiers.data());
    }
    state.counters["identifiers"] = static_cast<double>(shuffled.size());
}

void BM_ParsedFont_Sample(benchmark::State &state)
{
    if (!sampleCatalogue()) {
        state.SkipWithError("no sample catalogue in this build");
        return;
    }
    runParsedFont(state, *sampleCatalogue());
}

void BM_ParsedFont_Synthetic(benchmark::State &state) { runParsedFont(state, syntheticCatalogue()); }

void BM_SortIdentifiers_Sample(benchmark::State &state)
{
    if (!sampleCatalogue()) {
        state.SkipWithError("no sample catalogue in this build");
        return;
    }
    runSort(state, *sampleCatalogue());
}

void BM_SortIdentifiers_Synthetic(benchmark::State &state) { runSort(state, syntheticCatalogue()); }

// --- Grid cells -----------------------------------------------------------------

constexpr std::size_t cellCount = 96;

// The first cells of the grid: symbols spread over the catalogue.
std::vector<TskSymbolPtr> cellSymbols(const ParsedFont &font)
{
    std::vector<TskSymbolPtr> symbols;
    const auto &all = font.allSymbols();
    const std::size_t step = std::max<std::size_t>(1, all.size() / cellCount);
    for (std::size_t i = 0; i < all.size() && symbols.size() < cellCount; i += step)
        symbols.push_back(all[i]);
    return symbols;
}

void BM_GridCells_Sample(benchmark::State &state)
{
    if (!sampleCatalogue()) {
        state.SkipWithError("no sample catalogue in this build");
        return;
    }
    const ParsedFont font(sampleCatalogue()->reader, ParsedFont::isNonLocalizedFontSymbol,
                          sampleCatalogue()->templateFonts);
    const std::vector<TskSymbolPtr> symbols = cellSymbols(font);
    const QSizeF area(64, 48);
    CellRenderer cells(area);
    const TessaryShared::RenderingModel model;
    const TessaryShared::SymbolRenderingMetrics metrics(TessaryShared::HaldenWeight::regular, 32,
                                                        TessaryShared::HaldenScale::small);
    for (auto _ : state) {
        GridCellImages images;
        for (const TskSymbolPtr &symbol : symbols)
            benchmark::DoNotOptimize(
                images.image({symbol->symbolKey(), cells.id(model)}, *symbol, cells.renderer(model), metrics, area)
                    .constBits());
    }
    state.counters["cells"] = static_cast<double>(symbols.size());
}

void BM_CellOutlines_Sample(benchmark::State &state)
{
    if (!sampleCatalogue()) {
        state.SkipWithError("no sample catalogue in this build");
        return;
    }
    const ParsedFont font(sampleCatalogue()->reader, ParsedFont::isNonLocalizedFontSymbol,
                          sampleCatalogue()->templateFonts);
    std::vector<const SystemSymbol *> symbols;
    for (const TskSymbolPtr &symbol : cellSymbols(font))
        if (const auto *system = dynamic_cast<const SystemSymbol *>(symbol.get()))
            symbols.push_back(system);
    const bool forACell = state.range(0) == 1;
    const TessaryShared::SymbolRenderingMetrics read[] = {
        {TessaryShared::HaldenWeight::regular, 32, TessaryShared::HaldenScale::small},
        TessaryShared::referenceRenderingMetrics};
    for (auto _ : state)
        for (const SystemSymbol *symbol : symbols)
            benchmark::DoNotOptimize(forACell ? TessaryShared::outlines(symbol->symbolFontReader(), symbol->drawnPUA(), read)
                                              : TessaryShared::outlines(symbol->symbolFontReader(), symbol->drawnPUA()));
    state.counters["cells"] = static_cast<double>(symbols.size());
}

// --- Custom symbols -------------------------------------------------------------

// A template whose three small masters hold a row of squares each.
std::string squaresTemplate(int count)
{
    std::string squares;
    for (int i = 0; i < count; ++i)
        squares += "<rect x=\"" + std::to_string(100 + (i % 10) * 8) + "\" y=\"" + std::to_string(630 + (i / 10) * 12) +
                   "\" width=\"5\" height=\"5\"/>";
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3300\" height=\"2200\">"
                      "<text id=\"template-version\">Template v.3.0</text>"
                      "<line id=\"Baseline-S\" x1=\"0\" y1=\"696\" x2=\"3300\" y2=\"696\"/>"
                      "<line id=\"Capline-S\" x1=\"0\" y1=\"625.5\" x2=\"3300\" y2=\"625.5\"/>";
    for (const std::string master : {"Ultralight-S", "Regular-S", "Black-S"})
        svg += "<g id=\"" + master + "\">" + squares + "</g><line id=\"left-margin-" + master +
               "\" x1=\"90\" y1=\"616\" x2=\"90\" y2=\"696\"/><line id=\"right-margin-" + master +
               "\" x1=\"190\" y1=\"616\" x2=\"190\" y2=\"696\"/>";
    return svg + "</svg>";
}

std::shared_ptr<DrawnSymbol> drawnSymbol(const std::shared_ptr<CustomSymbolManager> &manager, int squares)
{
    return DrawnSymbol::make(Platform::Uuid::random(), DrawnSymbolInfo::defaultInfo("squares"), squaresTemplate(squares),
                             manager);
}

void BM_DerivedSymbolRebuildAfterEdit(benchmark::State &state)
{
    const auto manager = std::make_shared<EmptyCustomSymbolManager>();
    manager->derivedSymbolTreatments()["slash"] = std::make_shared<SlashTreatment>();
    const auto base = drawnSymbol(manager, 12);
    DerivedSymbolInfo info;
    info.baseSymbol = base->uuid();
    info.treatment = "slash";
    info.adjustments.regularPositioning = {0.5, 0.5, 1.0, 0};
    const auto derived = DerivedSymbol::make(Platform::Uuid::random(), base, info, manager);
    double x = 0.5;
    for (auto _ : state) {
        x = x > 0.6 ? 0.4 : x + 0.001;
        derived->setRegularPositioning({x, 0.5, 1.0, 0});
        benchmark::DoNotOptimize(derived->renderingAnnotation());
    }
    if (!derived->svgSymbol())
        state.SkipWithError("the slash could not be built");
}

void BM_PathHashString50Subpaths(benchmark::State &state)
{
    const auto symbol = drawnSymbol(std::make_shared<EmptyCustomSymbolManager>(), 50);
    for (auto _ : state)
        benchmark::DoNotOptimize(symbol->pathHashString());
}

void BM_Decode1000DerivedRecords(benchmark::State &state)
{
    std::vector<std::string> records;
    for (int i = 0; i < 1000; ++i) {
        DerivedSymbolInfo info;
        info.baseSymbol = Platform::Uuid::random();
        info.treatment = i % 2 ? "circle.fill" : "badge.plus";
        info.adjustments.regularPositioning = {0.5, 0.001 * i, 0.5, 0};
        if (i % 3 == 0)
            info.adjustments.blackPositioning = DerivedSymbolAdjustments::Positioning{0.5, 0.69, 0.4, 0};
        records.push_back(info.encoded());
    }
    for (auto _ : state)
        for (const std::string &record : records)
            benchmark::DoNotOptimize(DerivedSymbolInfo::decoded(record));
}

} // namespace

BENCHMARK(BM_DerivedSymbolRebuildAfterEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathHashString50Subpaths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode1000DerivedRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridCells_Sample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellOutlines_Sample)->ArgName("cell")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParsedFont_Sample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParsedFont_Synthetic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortIdentifiers_Sample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortIdentifiers_Synthetic)->Unit(benchmark::kMillisecond);
