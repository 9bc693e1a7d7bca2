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

// What the catalogue says once a run, however often it opens its catalogue
// (every font reader, every test): an index the bundle carries that cannot
// serve, and a cache folder that cannot keep one.
enum class Notice { bundledIndexRefused, cacheFolderUnwritable };
// Logs the notice as an error, the argument in place of "%s", the first
// time only.
void noteOnce(Notice notice, const char *format, const std::string &argument);
// Forgets which notices were said, as at the start of a run (for tests).
void forgetNotices();

// The CRC-32C of bytes: the checksum of the catalogue's kept index. The
// processor's instruction computes it where there is one; `portable` asks
// for the table-driven sum every machine computes (the same value).
enum class ChecksumRoute { fastest, portable };
std::uint32_t checksum(std::string_view bytes, ChecksumRoute route = ChecksumRoute::fastest);

// Resource files are small; anything above this is refused as unreadable.
inline constexpr std::uintmax_t maximumFileSize = 256u * 1024u * 1024u;

// The bytes of a regular file, or nullopt (missing, not a file, too large,
// unreadable).
std::optional<std::string> read(const std::filesystem::path &file);

} // namespace TessaryShared::CatalogueFiles
