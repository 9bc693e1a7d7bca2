// Reading the catalogue's resource files. Internal to the catalogue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Logger;
}

namespace TessaryShared::CatalogueFiles {

// The catalogue's log category.
const Platform::Logger &logger();

// The CRC-32 of bytes: the checksum of the catalogue's kept index.
std::uint32_t checksum(std::string_view bytes);

// Resource files are small; anything above this is refused as unreadable.
inline constexpr std::uintmax_t maximumFileSize = 256u * 1024u * 1024u;

// The bytes of a regular file, or nullopt (missing, not a file, too large,
// unreadable).
std::optional<std::string> read(const std::filesystem::path &file);

} // namespace TessaryShared::CatalogueFiles
