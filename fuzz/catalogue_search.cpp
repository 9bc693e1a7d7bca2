// Search text as a user or the tool's arguments give it, over the fixture catalogue.
#include "fuzz/support/CatalogueSupport.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace TessaryShared;
    const SymbolMetadataStore &store = Fuzz::fixtureStore();
    const std::string text(Fuzz::text(data, size));
    for (SymbolMetadataQuery::MatchStyle style : SymbolMetadataQuery::allMatchStyles) {
        SymbolMetadataQuery query;
        query.searchString = text;
        query.matchStyle = style;
        (void)store.scoredResults(query);
    }
    (void)store.symbolKey(text);
    (void)store.modernSystemName(text);
    (void)store.variantNames(text);
    return 0;
}
