// The catalogue table (the "symp" CSV) under the fixture side files.
#include "fuzz/support/CatalogueSupport.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace TessaryShared;
    SymbolMetadataStore::Sources sources;
    // The input goes in unparsed, so malformed tables reach make() too; nothing is caught here, so
    // an exception that escapes ends the run.
    sources.csvText = std::string(Fuzz::text(data, size));
    // These side files are the same for each input, leaving the table as what varies.
    sources.metadataDirectory = Fuzz::catalogueFixtures() / "Resources/Metadata";
    sources.enhancedKeywordsURL = Fuzz::catalogueFixtures() / "Resources/symbols_with_enhanced_keywords.plist";
    const SymbolMetadataStore store = SymbolMetadataStore::make(sources);
    Fuzz::exerciseStore(store, "circle");
    return 0;
}
