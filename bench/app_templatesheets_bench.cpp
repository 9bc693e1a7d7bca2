// The template sheets and the custom-symbol commands on the fixture catalogue
// (its symbols repeated up to 100), in a library of a temporary folder:
// - exporting 100 deliverable templates into a folder; goal <= 2 s;
// - opening the export sheet for 100 symbols until its first preview is
//   painted; goal <= 150 ms;
// - validating 100 template files; goal <= 1 s;
// - duplicating 100 system symbols as custom symbols; goal <= 1 s.
#include "Tessary/library/CustomSymbolCreation.h"
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/shell/templatesheets/ProofSheetView.h"
#include "Tessary/shell/templatesheets/TemplateExport.h"
#include "Tessary/shell/templatesheets/TemplateValidation.h"
#include "Tessary/symbols/ParsedFont.h"
#include "TessaryShared/inspector/ProofSheet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <filesystem>

using namespace Tessary;
namespace fs = std::filesystem;

namespace {

// Each benchmark works on the same list of 100 symbols, made once from the fixture font together
// with the application that the widgets need. The benchmarks check their results inside the loop
// and turn a failure or a wrong count into an error, so that incomplete work does not pass for a
// fast run. Files go to temporary folders, fresh for each iteration where the benchmark writes
// them and shared where it only reads them.
constexpr std::size_t count = 100;

fs::path fixtures() { return fs::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures"; }

struct Catalogue {
    Catalogue()
    {
        // Has to be set before the application is constructed, which is when the platform plugin
        // is chosen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to these for its whole life, and it lives as long as the
        // static catalogue, so locals of the constructor would not last.
        static int argc = 1;
        static char name[] = "bench_app_templatesheets";
        static char *argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);

        TessaryShared::SymbolFontReader::MetadataReadingOptions options;
        options.fontTableDecryptor = TessaryShared::cryptonFontTableDecryptor;
        options.metadataDirectory = fixtures() / "Resources/Metadata";
        options.enhancedKeywordsURL = fixtures() / "Resources/symbols_with_enhanced_keywords.plist";
        const fs::path fontFile = fixtures() / "Resources/Fonts/HaldenFixtureSymbols.ttf";
        const TessaryShared::VariableSymbolFontProvider provider(fontFile, true);
        font = std::make_unique<ParsedFont>(
            std::make_shared<const TessaryShared::SymbolFontReader>(
                std::make_shared<TessaryShared::VariableSymbolFontProvider>(fontFile, true), options),
            ParsedFont::isNonLocalizedFontSymbol, VariableSymbolFontTemplateFontGroupProvider(provider));
        std::vector<TskSymbolPtr> publicSymbols;
        for (const TskSymbolPtr &symbol : font->allSymbols())
            if (mayBeDuplicated(*symbol))
                publicSymbols.push_back(symbol);
        // Wraps around the symbols that may be duplicated: with 30 of them, index 30 takes the
        // first again and index 99 the tenth. The fixture has to supply at least one, as their
        // number is the divisor.
        for (std::size_t index = 0; index < count; ++index)
            symbols.push_back(publicSymbols[index % publicSymbols.size()]);
    }

    // Declared first so that it is destroyed last, after the font and the symbols.
    std::unique_ptr<QApplication> application;
    std::unique_ptr<ParsedFont> font;
    std::vector<TskSymbolPtr> symbols;
};

Catalogue &catalogue()
{
    // Made on the first call and kept until the program exits, so the benchmarks share one
    // QApplication, of which a process may hold only one at a time.
    static Catalogue made;
    return made;
}

void BM_ExportDeliverableTemplates_100(benchmark::State &state)
{
    const ProofSheetModel model(ProofSheetModel::Intent::production, catalogue().symbols);
    for (auto _ : state) {
        // A new folder for each iteration, so that every export starts with no files from the one
        // before; making and removing it is part of the measured time.
        QTemporaryDir folder;
        const auto failures = exportTemplates(model.makeTemplateGenerator(), model.exportedSymbols(),
                                              folder.path().toStdString());
        if (!failures.empty())
            state.SkipWithError(failures.front().reason.c_str());
    }
}
BENCHMARK(BM_ExportDeliverableTemplates_100)->Unit(benchmark::kMillisecond);

void BM_OpenExportSheet_100(benchmark::State &state)
{
    for (auto _ : state) {
        ProofSheetController sheet(
            std::make_shared<ProofSheetModel>(ProofSheetModel::Intent::production, catalogue().symbols));
        // Gives the sheet its size from its contents before the image is made to match it.
        sheet.adjustSize();
        // The first preview, painted.
        QImage image(sheet.size(), QImage::Format_ARGB32_Premultiplied);
        // Paints the sheet and its child widgets into the image at once, without showing a window
        // or running the event loop.
        sheet.render(&image);
        benchmark::DoNotOptimize(image.constBits());
        if (!sheet.proofSheet())
            state.SkipWithError("no preview");
    }
}
BENCHMARK(BM_OpenExportSheet_100)->Unit(benchmark::kMillisecond);

void BM_ValidateTemplates_100(benchmark::State &state)
{
    // Static, like the list of files, because the function can be entered more than once while the
    // iteration count is being settled: the first entry exports the templates and later ones find
    // the list filled.
    static QTemporaryDir folder;
    static std::vector<fs::path> files;
    if (files.empty()) {
        const TessaryShared::TemplateGenerator generator(TessaryShared::TemplateGenerator::Intent::design);
        const auto names = templateFileNames(catalogue().symbols);
        exportTemplates(generator, catalogue().symbols, folder.path().toStdString());
        for (const std::string &name : names)
            files.push_back(fs::path(folder.path().toStdString()) / name);
    }
    for (auto _ : state) {
        const TemplateValidationSummary summary = TemplateValidationSummary::validate(files);
        // Compares the number of results only, not what the validation found in each file.
        if (summary.results.size() != count)
            state.SkipWithError("not every file was validated");
    }
}
BENCHMARK(BM_ValidateTemplates_100)->Unit(benchmark::kMillisecond);

void BM_DuplicateSystemSymbols_100(benchmark::State &state)
{
    for (auto _ : state) {
        // Creating the empty library is left out of the time; each iteration gets its own, so that
        // no duplicates from an earlier one are present.
        state.PauseTiming();
        QTemporaryDir home;
        auto library = LibraryCustomSymbolManager::make(fs::path(home.path().toStdString()) / "library",
                                                        LibraryCustomSymbolManager::symbolModelBuilders());
        state.ResumeTiming();
        const DuplicationResult result = duplicateAsCustomSymbols(*library, catalogue().symbols);
        // A symbol repeated in the list must give a new custom symbol each time, so 100 are
        // expected even when the fixture has fewer distinct ones.
        if (result.failure || result.created.size() != count)
            state.SkipWithError(result.failure ? result.failure->informativeText.c_str() : "symbols missing");
        // Until the packages are on disk.
        library->waitForPendingWrites();
        state.PauseTiming();
        // Destroyed here rather than at the end of the scope, so that closing the library is not
        // timed and happens while its folder still exists.
        library.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DuplicateSystemSymbols_100)->Unit(benchmark::kMillisecond);

} // namespace
