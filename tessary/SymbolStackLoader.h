// The catalogue both commands run on, from the font pack inside the
// application bundle, with the user's custom symbols added to its metadata
// store: alone for the search, with the browsing font's reader for export.
#pragma once

#include "platform/support/Error.h"
#include "TessaryShared/catalogue/CatalogueTypes.h"
#include "TessaryShared/catalogue/SymbolFontReader.h"
#include "TessaryShared/catalogue/SymbolMetadataStore.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessary {

struct LoadedSymbolStack {
    TessaryShared::SymbolFontReader fontReader;
    TessaryShared::SymbolMetadataStore store;
};

class SymbolStackLoaderError : public Platform::Error {
public:
    enum class Case { fontPackNotFound, readerInitFailed, readerReturnedNil };

    static SymbolStackLoaderError fontPackNotFound(std::vector<std::filesystem::path> searched);
    static SymbolStackLoaderError readerInitFailed(const std::string &underlyingDescription);
    static SymbolStackLoaderError readerReturnedNil();

    Case errorCase() const { return case_; }
    // The resource folders tried, in order (fontPackNotFound only).
    const std::vector<std::filesystem::path> &searched() const { return searched_; }

private:
    SymbolStackLoaderError(Case c, const std::string &description, std::vector<std::filesystem::path> searched = {})
        : Platform::Error(description), case_(c), searched_(std::move(searched))
    {
    }
    Case case_;
    std::vector<std::filesystem::path> searched_;
};

// The folder holding the running executable.
std::optional<std::filesystem::path> executableFolder();

// The "Contents/Resources" folder of the application bundle holding a font
// pack, seen from the folder the tool lives in: the innermost enclosing
// "*.app" only, then the bundles in that folder, then (a build tree, where the
// tool lies one folder below the bundle) the bundles in its parent. Throws
// fontPackNotFound with the folders tried.
std::filesystem::path locateApplicationBundle(const std::filesystem::path &start);
std::filesystem::path locateApplicationBundle();

// The folder where the catalogue's index is kept between runs:
// <user cache folder>/<identifier>; none when the user's cache folder cannot
// be found. Nothing is created.
std::optional<std::filesystem::path> indexCacheDirectory();

// The manifest's place in a resource folder.
inline const std::filesystem::path manifestInResources = std::filesystem::path("Fonts") / "manifest.json";

// The reading options of a resource folder's catalogue: its side files and
// the user's index cache folder.
TessaryShared::SymbolFontReader::MetadataReadingOptions catalogueReadingOptions(const std::filesystem::path &resources);

// The catalogue alone, with the user's custom symbols, read without a font
// engine (the index the bundle carries, else the user's, else the font's
// tables). Throws SymbolStackLoaderError.
TessaryShared::SymbolMetadataStore loadCatalogue();
TessaryShared::SymbolMetadataStore loadCatalogue(const std::filesystem::path &resourceFolder);

// The font reader of the browsing font with its catalogue. Throws SymbolStackLoaderError.
LoadedSymbolStack loadSymbolStack();
LoadedSymbolStack loadSymbolStack(const std::filesystem::path &resourceFolder);

namespace CustomSymbolLoader {

// The "Custom Symbols" folder of the user's library package (TessaryShared::libraryPackagePath());
// none when the user's data folder cannot be found. Nothing is created.
std::optional<std::filesystem::path> customSymbolsDirectory();

// The drawn custom symbols of a folder, in listing order. Derived symbols are
// skipped and counted; a package that cannot be read is skipped silently.
struct Listing {
    std::vector<TessaryShared::CustomSymbol> symbols;
    int derivedCount = 0;
};
Listing read(const std::optional<std::filesystem::path> &folder);

// Replaces the store's custom symbols with those of the user's library and
// reports skipped derived symbols on standard error. Never fails.
void load(TessaryShared::SymbolMetadataStore &store);

} // namespace CustomSymbolLoader

} // namespace tessary
