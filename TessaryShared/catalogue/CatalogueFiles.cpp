#include "TessaryShared/catalogue/CatalogueFiles.h"

#include "platform/support/Log.h"

#include <zlib.h>

#include <atomic>
#include <fstream>
#include <system_error>

namespace TessaryShared::CatalogueFiles {

const Platform::Logger &logger()
{
    static const Platform::Logger log("com.orthane.Tessary", "catalogue");
    return log;
}

namespace {
std::atomic<bool> said[2];
}

void noteOnce(Notice notice, const char *format, const std::string &argument)
{
    if (!said[static_cast<std::size_t>(notice)].exchange(true))
        logger().error(format, argument.c_str());
}

void forgetNotices()
{
    for (std::atomic<bool> &flag : said)
        flag = false;
}

std::uint32_t checksum(std::string_view bytes)
{
    const uLong start = crc32_z(0L, Z_NULL, 0);
    return static_cast<std::uint32_t>(
        crc32_z(start, reinterpret_cast<const Bytef *>(bytes.data()), static_cast<z_size_t>(bytes.size())));
}

std::optional<std::string> read(const std::filesystem::path &file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    auto size = std::filesystem::file_size(file, error);
    if (error || size > maximumFileSize)
        return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(size));
    stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(stream.gcount()));
    if (stream.bad())
        return std::nullopt;
    return bytes;
}

} // namespace TessaryShared::CatalogueFiles
