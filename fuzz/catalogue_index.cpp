// A kept catalogue index from anywhere: its header, its sections and the
// store and annotations read from them. Each input is read as it is (its
// checksums must hold) and again with its checksums made to match, so that
// changes inside the sections reach their readers.
#include "TessaryShared/catalogue/CatalogueCache.h"
#include "fuzz/support/CatalogueSupport.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace TessaryShared;
    const std::string_view bytes = Fuzz::text(data, size);
    for (const std::string &input : {std::string(bytes), CatalogueCache::resealed(bytes)}) {
        const std::optional<SymbolMetadataStore> store = CatalogueCache::readAll(input);
        if (!store)
            continue;
        Fuzz::exerciseStore(*store, "circle fill");
        for (const SymbolMetadata &metadata : store->symbolMetadata(SymbolMetadataQuery())) {
            (void)metadata.tags();
            (void)metadata.nameHistory();
            (void)metadata.availability(SymbolFeature::multicolor);
        }
    }
    return 0;
}
