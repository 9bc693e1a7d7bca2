// The user's custom symbols as the command-line tool loads them for its
// search: every package of the library's "Custom Symbols" folder listed, a
// drawn one by the name its record gives, a derived one counted and
// skipped. Whatever a record holds, the listing names at most the one drawn
// package, by the name it reads, counts the derived one, and the catalogue
// searches with it.
#include "fuzz/support/CatalogueSupport.h"
#include "fuzz/support/FuzzSupport.h"
#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "tessary/SymbolStackLoader.h"

#include <cstdlib>

namespace {

namespace fs = std::filesystem;

// A derived symbol's record as the application writes it.
const std::string &derivedRecord()
{
    static const std::string record = *TessaryShared::CatalogueFiles::read(
        fs::path(TESSARY_SOURCE_DIR) / "fuzz/custom_symbol_records/seeds/derived-regular-only.json");
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TessaryShared::SymbolMetadataStore &system = Fuzz::fixtureStore();
    const fs::path folder = Fuzz::scratchFolder() / "Custom Symbols";
    Fuzz::writeFile(folder / "E621E1F8-C36C-495A-93FC-0C247A3E6E5F.customsymbol" / "CustomSymbol.json",
                    Fuzz::text(data, size));
    Fuzz::writeFile(folder / "1B4E28BA-2FA1-11D2-883F-0016D3CCA427.customsymbol" / "DerivedSymbol.json", derivedRecord());

    tessary::CustomSymbolLoader::Listing listing = tessary::CustomSymbolLoader::read(folder);
    if (listing.derivedCount != 1 || listing.symbols.size() > 1)
        std::abort();
    const std::string name = listing.symbols.empty() ? std::string() : listing.symbols.front().name;

    TessaryShared::SymbolMetadataStore store = system;
    store.setCustomSymbols(std::move(listing.symbols));
    Fuzz::exerciseStore(store, name);
    return 0;
}
