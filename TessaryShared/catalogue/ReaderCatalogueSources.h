// The catalogue sources of a font reader's reading options. Internal to the
// catalogue.
#pragma once

#include "TessaryShared/catalogue/CatalogueOpening.h"
#include "TessaryShared/catalogue/SymbolFontReader.h"

namespace TessaryShared {

inline CatalogueSources catalogueSources(const SymbolFontReader::MetadataReadingOptions &options)
{
    return {options.customCSVData,       options.additionalCSVColumns, options.metadataDirectory,
            options.enhancedKeywordsURL, options.indexCacheDirectory,  options.bundledIndexFolder};
}

} // namespace TessaryShared
