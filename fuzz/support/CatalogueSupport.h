// The fixture catalogue of tools/catalogue, for targets that vary one of its files.
#pragma once

#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "TessaryShared/catalogue/SymbolMetadata.h"
#include "TessaryShared/catalogue/SymbolMetadataQuery.h"
#include "TessaryShared/catalogue/SymbolMetadataStore.h"

#include <filesystem>
#include <string>

namespace Fuzz {

inline std::filesystem::path catalogueFixtures()
{
    return std::filesystem::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures";
}

// The store of the fixture catalogue's tables, made once.
inline const TessaryShared::SymbolMetadataStore &fixtureStore()
{
    using namespace TessaryShared;
    static const SymbolMetadataStore store = [] {
        SymbolMetadataStore::Sources sources;
        sources.csvText = CatalogueFiles::read(catalogueFixtures() / "tables/symp.csv");
        sources.metadataDirectory = catalogueFixtures() / "Resources/Metadata";
        sources.enhancedKeywordsURL = catalogueFixtures() / "Resources/symbols_with_enhanced_keywords.plist";
        return SymbolMetadataStore::make(sources);
    }();
    return store;
}

// Every listing and a search over the store, which read what loading kept.
inline void exerciseStore(const TessaryShared::SymbolMetadataStore &store, const std::string &searchText)
{
    using namespace TessaryShared;
    (void)store.loadWarnings();
    (void)store.categories();
    for (const SymbolMetadata &metadata : store.symbolMetadata(SymbolMetadataQuery())) {
        (void)store.variantNames(metadata.name());
        (void)store.baseName(metadata.name());
        (void)store.modernSystemName(metadata.name());
    }
    for (SymbolMetadataQuery::MatchStyle style : SymbolMetadataQuery::allMatchStyles) {
        SymbolMetadataQuery query;
        query.searchString = searchText;
        query.matchStyle = style;
        (void)store.scoredResults(query);
    }
}

} // namespace Fuzz
