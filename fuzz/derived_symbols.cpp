// Derived symbols as the library builds them from their records
// ("DerivedSymbol.json"): a drawn base, a treatment of the table (the slash,
// a circle enclosure open and filled) and the record's adjustments. Whatever
// the record holds, the symbol is built, its outlines and annotation made at
// every master, drawn, and its package written reads back as the record it
// was built from.
#include "Tessary/library/CustomSymbolInfoSyncHandler.h"
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/symbols/DerivedSymbol.h"
#include "Tessary/symbols/DerivedSymbolTreatment.h"
#include "TessaryShared/drawing/SymbolImages.h"
#include "TessaryShared/generators/Enclosure.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/LibrarySupport.h"

#include <cstdlib>

namespace {

namespace fs = std::filesystem;
using namespace Tessary;

struct Library {
    std::shared_ptr<LibraryCustomSymbolManager> manager;
    TskSymbolPtr base;
};

// A library of its own with a base imported from a template and the table
// of treatments, made once.
const Library &library()
{
    static const Library made = [] {
        Library library;
        library.manager = Fuzz::scratchLibrary();
        const fs::path templates = fs::path(TESSARY_SOURCE_DIR) / "fuzz/template_validation/seeds";
        library.base = library.manager->symbol(library.manager->importSymbol(templates / "written-7.0.svg"));
        const TskSymbolPtr border = library.manager->symbol(library.manager->importSymbol(
            fs::path(TESSARY_SOURCE_DIR) / "Tessary/tests/area-import/templates/good.svg"));
        auto &table = library.manager->derivedSymbolTreatments();
        table["slash"] = std::make_shared<SlashTreatment>();
        for (const bool filled : {false, true}) {
            const std::string key = filled ? "circle.fill" : "circle";
            table[key] = std::make_shared<SymbolEnclosure>(key, border, key, TessaryShared::Enclosure::fromName("circle"),
                                                           filled);
        }
        if (!library.base || !border)
            std::abort();
        return library;
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Library &made = library();
    DerivedSymbolInfo info;
    try {
        info = DerivedSymbolInfo::decoded(Fuzz::text(data, size));
    } catch (const CustomSymbolRecordError &) {
        return 0;
    }
    if (!made.manager->derivedSymbolTreatments().contains(info.treatment))
        return 0; // named as damaged by the library, never built
    info.baseSymbol = *made.base->id().customUUID();
    const auto symbol = DerivedSymbol::make(Platform::Uuid::random(), made.base, info, made.manager);
    if (!symbol)
        std::abort();

    using TessaryShared::MainWeight;
    using TessaryShared::SymbolRenderingMetrics;
    (void)symbol->outlines();
    (void)symbol->renderingAnnotation();
    for (MainWeight master : {MainWeight::ultralight, MainWeight::regular, MainWeight::black})
        (void)symbol->symbolPath(SymbolRenderingMetrics::drawConfig(master));
    (void)TessaryShared::SymbolImages::makeImage(
        *symbol, TessaryShared::RenderingModel(),
        SymbolRenderingMetrics(TessaryShared::HaldenWeight::regular, 16, TessaryShared::HaldenScale::small), 1);

    // What it saves is the record it was built from.
    const CustomSymbolPackage package = symbol->customSymbolPackage();
    const CustomSymbolInfoSyncHandler handler;
    if (handler.decode(handler.encode(package, std::nullopt)) != package || !package.derivedContent() ||
        package.derivedContent()->info != info)
        std::abort();
    return 0;
}
