// The generated sample bundle of the build tree, when the build made one
// (TESSARY_BUILD_CATALOGUE), or the folder named by $TESSARY_CATALOGUE_RESOURCES
// (or another variable),
// opened the way the tool opens it.
#pragma once

#include "TessaryShared/catalogue/FontPack.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace SampleBundle {

// The variable, when set, names the folder instead.
inline std::optional<std::filesystem::path> resources(const char *variable = "TESSARY_CATALOGUE_RESOURCES")
{
    namespace fs = std::filesystem;
    if (const char *named = std::getenv(variable); named && *named)
        return fs::path(named);
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return std::nullopt;
    buffer[length] = '\0';
    const fs::path candidate = fs::path(buffer).parent_path().parent_path() / "Tessary.app/Contents/Resources";
    std::error_code error;
    if (fs::is_regular_file(candidate / "Fonts/manifest.json", error))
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

} // namespace SampleBundle
