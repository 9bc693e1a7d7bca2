// Reading the catalogue's resource files. Internal to the catalogue.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace TessaryShared::CatalogueFiles {

// Resource files are small; anything above this is refused as unreadable.
inline constexpr std::uintmax_t maximumFileSize = 256u * 1024u * 1024u;

// The bytes of a regular file, or nullopt (missing, not a file, too large,
// unreadable).
std::optional<std::string> read(const std::filesystem::path &file);

// The JSON of a file; a missing file gives nullopt silently, any other
// failure gives nullopt and one line in `warnings` (when given).
std::optional<nlohmann::ordered_json> readJSON(const std::filesystem::path &file,
                                               std::vector<std::string> *warnings);

} // namespace TessaryShared::CatalogueFiles
