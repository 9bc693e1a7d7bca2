// The committed fixture catalogue of tools/catalogue (plain tables and the
// resources folder), made into a metadata store the way the font reader does;
// and the readers of a bundle's resources folder, the fixture's or the
// generated sample bundle's.
#pragma once

#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "TessaryShared/catalogue/FontPack.h"
#include "TessaryShared/catalogue/SymbolCategory.h"
#include "TessaryShared/catalogue/SymbolMetadataStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace CatalogueFixture {

inline std::filesystem::path root() { return std::filesystem::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures"; }
inline std::filesystem::path resources() { return root() / "Resources"; }

inline TessaryShared::SymbolMetadataStore::Sources sources()
{
    TessaryShared::SymbolMetadataStore::Sources sources;
    sources.csvText = TessaryShared::CatalogueFiles::read(root() / "tables/symp.csv");
    sources.metadataDirectory = resources() / "Metadata";
    sources.enhancedKeywordsURL = resources() / "symbols_with_enhanced_keywords.plist";
    sources.localizedCategoryTitles = TessaryShared::loadCategoryTitles(resources() / "TessaryShared/category_titles.json");
    return sources;
}

inline const TessaryShared::SymbolMetadataStore &store()
{
    static const TessaryShared::SymbolMetadataStore store = TessaryShared::SymbolMetadataStore::make(sources());
    return store;
}

inline std::vector<std::string> names(const std::vector<TessaryShared::SymbolMetadata> &results)
{
    std::vector<std::string> list;
    for (const auto &metadata : results)
        list.push_back(metadata.name());
    return list;
}

inline std::vector<std::string> namesOf(const TessaryShared::SymbolMetadataStore &store,
                                        const std::vector<TessaryShared::SymbolKey> &keys)
{
    std::vector<std::string> list;
    for (const auto &key : keys) {
        auto metadata = store.symbolMetadata(key);
        list.push_back(metadata ? metadata->name() : "?");
    }
    return list;
}

inline TessaryShared::SymbolKey key(const char *name) { return *store().symbolKey(name); }

// The generated sample bundle of the build tree, when the build made one
// (TESSARY_BUILD_CATALOGUE), or the folder named by $TESSARY_CATALOGUE_RESOURCES.
inline std::optional<std::filesystem::path> sampleBundleResources()
{
    if (const char *named = std::getenv("TESSARY_CATALOGUE_RESOURCES"); named && *named)
        return std::filesystem::path(named);
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return std::nullopt;
    buffer[length] = '\0';
    const std::filesystem::path candidate =
        std::filesystem::path(buffer).parent_path().parent_path() / "Tessary.app/Contents/Resources";
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate / "Fonts/manifest.json", error))
        return candidate;
    return std::nullopt;
}

inline TessaryShared::SymbolFontReader::MetadataReadingOptions readingOptions(const std::filesystem::path &folder)
{
    TessaryShared::SymbolFontReader::MetadataReadingOptions options;
    options.fontTableDecryptor = TessaryShared::cryptonFontTableDecryptor;
    options.metadataDirectory = folder / "Metadata";
    options.enhancedKeywordsURL = folder / "symbols_with_enhanced_keywords.plist";
    return options;
}

// The browsing font reader of a resources folder.
inline std::optional<TessaryShared::SymbolFontReader> browsingReader(const std::filesystem::path &folder)
{
    return TessaryShared::FontPackReader(folder / "Fonts/manifest.json").makeBrowsingFontReader(readingOptions(folder));
}

} // namespace CatalogueFixture
