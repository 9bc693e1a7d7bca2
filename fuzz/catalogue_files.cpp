// The catalogue's side files, the keyword property list and the category
// titles: the first byte picks the file, the rest is its content; the other
// files are the fixture's.
#include "TessaryShared/catalogue/SymbolCategory.h"
#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "fuzz/support/CatalogueSupport.h"
#include "fuzz/support/FuzzSupport.h"

#include <array>

namespace {

constexpr std::array<const char *, 9> files = {
    "Metadata/aliases.json",        "Metadata/availability.json",      "Metadata/base_symbols.json",
    "Metadata/categories.json",     "Metadata/search_terms.json",      "Metadata/symbol_categories.json",
    "Metadata/symbol_order.json",   "symbols_with_enhanced_keywords.plist", "category_titles.json",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace TessaryShared;
    if (size == 0)
        return 0;
    const std::filesystem::path resources = Fuzz::catalogueFixtures() / "Resources";
    const std::filesystem::path folder = Fuzz::scratchFolder();
    // The fixture copies are the harness's own; one that fails is no finding.
    std::error_code failed;
    std::filesystem::copy(resources / "Metadata", folder / "Metadata", failed);
    if (!failed)
        std::filesystem::copy_file(resources / "symbols_with_enhanced_keywords.plist",
                                   folder / "symbols_with_enhanced_keywords.plist", failed);
    if (!failed)
        std::filesystem::copy_file(resources / "TessaryShared/category_titles.json", folder / "category_titles.json",
                                   failed);
    if (failed)
        return 0;
    const char *chosen = files[data[0] % files.size()];
    std::filesystem::remove(folder / chosen, failed);
    Fuzz::writeFile(folder / chosen, Fuzz::text(data + 1, size - 1));

    SymbolMetadataStore::Sources sources;
    sources.csvText = CatalogueFiles::read(Fuzz::catalogueFixtures() / "tables/symp.csv");
    sources.metadataDirectory = folder / "Metadata";
    sources.enhancedKeywordsURL = folder / "symbols_with_enhanced_keywords.plist";
    sources.localizedCategoryTitles = loadCategoryTitles(folder / "category_titles.json");
    const SymbolMetadataStore store = SymbolMetadataStore::make(sources);
    Fuzz::exerciseStore(store, "circle fill");
    return 0;
}
