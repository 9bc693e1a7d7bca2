// Where a catalogue's parts come from besides its font, and where its
// indexes lie: what the font reader reads a catalogue with, and all that
// opening a catalogue needs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace TessaryShared {

struct CatalogueSources {
    std::optional<std::string> customCSVData;
    std::optional<std::vector<std::string>> additionalCSVColumns;
    std::optional<std::filesystem::path> metadataDirectory;
    std::optional<std::filesystem::path> enhancedKeywordsURL;
    // The folder where the catalogue's index is kept between runs (see
    // SymbolFontReader::metadataStore()); none keeps no index.
    std::optional<std::filesystem::path> indexCacheDirectory;
    // The folder where the application bundle carries the indexes of this
    // font's catalogue, one for each set of reading options its programs use
    // (see SymbolFontReader::metadataStore()); none, or no index there for
    // these options, uses none.
    std::optional<std::filesystem::path> bundledIndexFolder;
};

} // namespace TessaryShared
