#include "TessaryShared/catalogue/CatalogueFiles.h"

#include "platform/support/Log.h"

#include <nmmintrin.h>

#include <array>
#include <atomic>
#include <cstring>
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

namespace {

// CRC-32C (Castagnoli, reflected), a byte at a time.
constexpr std::array<std::uint32_t, 256> crc32cTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0x82F63B78u & (0u - (crc & 1u)));
        table[i] = crc;
    }
    return table;
}();

std::uint32_t crc32cBytes(std::uint32_t crc, const unsigned char *bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        crc = crc32cTable[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return crc;
}

// The processor's own CRC-32C instruction: the same sums, several times faster.
__attribute__((target("sse4.2"))) std::uint32_t crc32cInstruction(std::uint32_t crc, const unsigned char *bytes,
                                                                   std::size_t size)
{
    std::uint64_t wide = crc;
    for (; size >= 8; bytes += 8, size -= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        wide = _mm_crc32_u64(wide, word);
    }
    return crc32cBytes(static_cast<std::uint32_t>(wide), bytes, size);
}

} // namespace

std::uint32_t checksum(std::string_view bytes, ChecksumRoute route)
{
    static const bool hasInstruction = __builtin_cpu_supports("sse4.2");
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::uint32_t crc = route == ChecksumRoute::fastest && hasInstruction
                                  ? crc32cInstruction(0xFFFFFFFFu, data, bytes.size())
                                  : crc32cBytes(0xFFFFFFFFu, data, bytes.size());
    return crc ^ 0xFFFFFFFFu;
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
