#include "tessary/SymbolStackLoader.h"

#include "tessary/CommandSupport.h"

#include "TessaryShared/catalogue/CatalogueOpening.h"
#include "TessaryShared/catalogue/FontPack.h"
#include "TessaryShared/catalogue/LibraryPackage.h"
#include "platform/support/JsonNesting.h"
#include "platform/support/RegularFile.h"
#include "platform/support/Uuid.h"

#include <nlohmann/json.hpp>

#include <system_error>

namespace fs = std::filesystem;

namespace tessary {

SymbolStackLoaderError SymbolStackLoaderError::fontPackNotFound(std::vector<fs::path> searched)
{
    std::string text = "tessary could not find an Tessary.app to load resources from. Searched:\n";
    for (size_t i = 0; i < searched.size(); ++i) {
        if (i > 0)
            text += "\n";
        text += "  - " + searched[i].string();
    }
    return SymbolStackLoaderError(Case::fontPackNotFound, text, std::move(searched));
}

SymbolStackLoaderError SymbolStackLoaderError::readerInitFailed(const std::string &underlyingDescription)
{
    return SymbolStackLoaderError(Case::readerInitFailed, "failed to load Font Pack: " + underlyingDescription);
}

SymbolStackLoaderError SymbolStackLoaderError::readerReturnedNil()
{
    return SymbolStackLoaderError(Case::readerReturnedNil, "Font Pack reader did not produce a usable browsing reader");
}

std::optional<fs::path> executableFolder()
{
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error || executable.empty())
        return std::nullopt;
    return executable.parent_path();
}

namespace {


bool isApplicationBundle(const fs::path &path)
{
    return path.extension() == ".app";
}

bool fileExists(const fs::path &path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// The bundles of one folder in listing order; the first with a font pack wins.
std::optional<fs::path> searchFolder(const fs::path &folder, std::vector<fs::path> &searched)
{
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path entry = it->path();
        if (!isApplicationBundle(entry))
            continue;
        const fs::path candidate = entry / "Contents" / "Resources";
        searched.push_back(candidate);
        if (fileExists(candidate / manifestInResources))
            return candidate;
    }
    return std::nullopt;
}

} // namespace

fs::path locateApplicationBundle(const fs::path &start)
{
    std::vector<fs::path> searched;
    bool insideBundle = false;
    for (fs::path current = start; !current.empty(); current = current.parent_path()) {
        if (current == current.root_path())
            break;
        if (isApplicationBundle(current)) {
            insideBundle = true;
            const fs::path candidate = current / "Contents" / "Resources";
            searched.push_back(candidate);
            if (fileExists(candidate / manifestInResources))
                return candidate;
            break;
        }
    }
    if (auto found = searchFolder(start, searched))
        return *found;
    if (!insideBundle && start.has_parent_path() && start.parent_path() != start)
        if (auto found = searchFolder(start.parent_path(), searched))
            return *found;
    throw SymbolStackLoaderError::fontPackNotFound(std::move(searched));
}

fs::path locateApplicationBundle()
{
    const std::optional<fs::path> start = executableFolder();
    if (!start)
        throw SymbolStackLoaderError::fontPackNotFound({});
    return locateApplicationBundle(*start);
}

TessaryShared::SymbolFontReader::MetadataReadingOptions catalogueReadingOptions(const fs::path &resources)
{
    const fs::path keywords = resources / "symbols_with_enhanced_keywords.plist";
    TessaryShared::SymbolFontReader::MetadataReadingOptions options;
    options.metadataDirectory = resources / "Metadata";
    if (fileExists(keywords))
        options.enhancedKeywordsURL = keywords;
    options.indexCacheDirectory = indexCacheDirectory();
    return options;
}

TessaryShared::SymbolMetadataStore loadCatalogue(const fs::path &resources)
{
    TessaryShared::SymbolFontReader::MetadataReadingOptions options = catalogueReadingOptions(resources);
    std::unique_ptr<TessaryShared::CatalogueFont> font;
    try {
        const TessaryShared::FontPackReader pack(resources / manifestInResources, *options.metadataDirectory);
        if (!pack.manifest().browsingFontFile)
            throw SymbolStackLoaderError::readerReturnedNil();
        options.bundledIndexFolder = pack.bundledIndexFolder();
        font = TessaryShared::catalogueFontFile(pack.fontFileURL(*pack.manifest().browsingFontFile),
                                                options);
        // As the font reader says it of a file it cannot open.
        if (!font)
            throw std::runtime_error("The symbol font has no face of any weight.");
    } catch (const SymbolStackLoaderError &) {
        throw;
    } catch (const std::exception &error) {
        throw SymbolStackLoaderError::readerInitFailed(error.what());
    }
    TessaryShared::SymbolMetadataStore store =
        TessaryShared::openCatalogue(*font, options).store;
    CustomSymbolLoader::load(store);
    return store;
}

TessaryShared::SymbolMetadataStore loadCatalogue()
{
    return loadCatalogue(locateApplicationBundle());
}

std::optional<fs::path> indexCacheDirectory()
{
    return TessaryShared::catalogueCachePath();
}

namespace CustomSymbolLoader {

std::optional<fs::path> customSymbolsDirectory()
{
    const std::optional<fs::path> library = TessaryShared::libraryPackagePath();
    if (!library)
        return std::nullopt;
    return *library / "Custom Symbols";
}

namespace {

// The record as the application stores it: a regular file of at most the
// application's size limit, opened without following a link or waiting.
std::optional<std::string> readFile(const fs::path &path)
{
    try {
        return Platform::readRegularFile(path);
    } catch (const Platform::RegularFileError &) {
        return std::nullopt;
    }
}

std::optional<std::string> displayName(const fs::path &record)
{
    const std::optional<std::string> text = readFile(record);
    if (!text)
        return std::nullopt;
    const nlohmann::json json = Platform::parseJsonOrDiscarded(*text);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    const auto name = json.find("displayName");
    if (name == json.end() || !name->is_string())
        return std::nullopt;
    return name->get<std::string>();
}

} // namespace

Listing read(const std::optional<fs::path> &folder)
{
    Listing listing;
    if (!folder)
        return listing;
    std::error_code error;
    fs::directory_iterator it(*folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path entry = it->path();
        const std::string fileName = entry.filename().string();
        if (fileName.empty() || fileName.front() == '.')
            continue;
        if (entry.extension() != ".customsymbol")
            continue;
        const std::optional<Platform::Uuid> uuid = Platform::Uuid::fromString(entry.stem().string());
        if (!uuid)
            continue;
        // A package is a folder of its own; a link put in its place is not followed.
        std::error_code typeError;
        if (!fs::is_directory(fs::symlink_status(entry, typeError)))
            continue;
        if (fileExists(entry / "DerivedSymbol.json")) {
            ++listing.derivedCount;
            continue;
        }
        const std::optional<std::string> name = displayName(entry / "CustomSymbol.json");
        if (!name)
            continue;
        listing.symbols.push_back(TessaryShared::CustomSymbol{*uuid, *name});
    }
    return listing;
}

void load(TessaryShared::SymbolMetadataStore &store)
{
    Listing listing = read(customSymbolsDirectory());
    if (listing.derivedCount > 0)
        writeAll(stderr, std::string(toolName) + ": skipped " + std::to_string(listing.derivedCount) +
                             " derived custom symbol(s) (not yet supported)\n");
    store.setCustomSymbols(std::move(listing.symbols));
}

} // namespace CustomSymbolLoader

} // namespace tessary
