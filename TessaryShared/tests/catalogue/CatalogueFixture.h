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

// A folder of its own below the temporary folder, removed at the end.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const char *name)
        : path(std::filesystem::temp_directory_path() / (std::string("tessary-") + name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

} // namespace CatalogueFixture
