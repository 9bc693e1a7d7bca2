/*
 * Reads whole files into memory, computes CRC-32C sums over bytes, and logs each kind of notice
 * once until the notices are forgotten. The checksum has two routes, a table walk and the SSE4.2
 * instruction, which pass the same 32-bit register along and must agree bit for bit. The
 * instruction route hands over from long strands to short ones, then to single words, then to the
 * table for the last bytes. The only state that changes between calls is the set of notice flags,
 * which are atomic.
 */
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
// One flag for each Notice, indexed by its numeric value, so a further enumerator needs a larger
// array.
std::atomic<bool> said[2];
}

void noteOnce(Notice notice, const char *format, const std::string &argument)
{
    // The exchange sets the flag and returns its old value in one step, so of several threads
    // arriving together only one logs.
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
        // Subtracting the low bit from zero gives a mask of all ones or none, which applies the
        // polynomial without a branch. Entry 128 shifts down to 1 in seven steps, and the eighth
        // leaves 0x82F63B78.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0x82F63B78u & (0u - (crc & 1u)));
        table[i] = crc;
    }
    return table;
}();

// Takes and returns the raw register, without the inversions checksum() applies, so a run can be
// continued from where another stopped.
std::uint32_t crc32cBytes(std::uint32_t crc, const unsigned char *bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        crc = crc32cTable[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return crc;
}

// The sum's register after `length` zero bytes more, for any register: a
// linear map, kept as the images of each byte value at each of the four
// places (made from the map of one zero bit, squared and multiplied).
class ZerosShift {
public:
    constexpr explicit ZerosShift(std::size_t length)
    {
        // One zero bit moves every bit down a place, and a bit falling off the low end turns into
        // the polynomial.
        Map zeroBit{};
        zeroBit[0] = 0x82F63B78u;
        for (int bit = 1; bit < 32; ++bit)
            zeroBit[bit] = 1u << (bit - 1);
        Map shift{};
        for (int bit = 0; bit < 32; ++bit)
            shift[bit] = 1u << bit;
        // Repeated squaring: for 256 bytes, 2048 zero bits, the only set bit is reached after
        // eleven squarings, so a single map is composed into the identity.
        for (std::size_t bits = 8 * length; bits > 0; bits >>= 1, zeroBit = composed(zeroBit, zeroBit))
            if (bits & 1)
                shift = composed(zeroBit, shift);
        for (int place = 0; place < 4; ++place)
            for (std::uint32_t value = 0; value < 256; ++value)
                table_[place][value] = applied(shift, value << (8 * place));
    }

    std::uint32_t operator()(std::uint32_t crc) const
    {
        return table_[0][crc & 0xFFu] ^ table_[1][(crc >> 8) & 0xFFu] ^ table_[2][(crc >> 16) & 0xFFu]
               ^ table_[3][crc >> 24];
    }

private:
    // The image of each bit.
    using Map = std::array<std::uint32_t, 32>;
    static constexpr std::uint32_t applied(const Map &map, std::uint32_t value)
    {
        std::uint32_t out = 0;
        for (int bit = 0; bit < 32; ++bit)
            if ((value >> bit) & 1u)
                out ^= map[bit];
        return out;
    }
    // `outer` after `inner`.
    static constexpr Map composed(const Map &outer, const Map &inner)
    {
        Map out{};
        for (int bit = 0; bit < 32; ++bit)
            out[bit] = applied(outer, inner[bit]);
        return out;
    }
    std::array<std::array<std::uint32_t, 256>, 4> table_{};
};

// The processor's own CRC-32C instruction: the same sums, several times
// faster. Each instruction waits for the one before it, so long runs are
// summed as three strands side by side, joined by shifting the sum of a
// strand over the lengths of those after it.
template<std::size_t strand>
__attribute__((target("sse4.2"))) std::uint32_t crc32cStrands(std::uint32_t crc, const unsigned char *&bytes,
                                                              std::size_t &size)
{
    // Computed at compile time, once for each strand length.
    static constexpr ZerosShift shift(strand);
    // The strand must be a multiple of 8, since the inner loop reads whole words. The caller's
    // pointer and size advance past what was summed.
    for (; size >= 3 * strand; bytes += 3 * strand, size -= 3 * strand) {
        // Only the first strand carries the incoming register; the others start at zero because
        // the sum is linear and their parts are joined by XOR.
        std::uint64_t first = crc, second = 0, third = 0;
        for (std::size_t at = 0; at < strand; at += 8) {
            std::uint64_t words[3];
            std::memcpy(&words[0], bytes + at, 8);
            std::memcpy(&words[1], bytes + strand + at, 8);
            std::memcpy(&words[2], bytes + 2 * strand + at, 8);
            first = _mm_crc32_u64(first, words[0]);
            second = _mm_crc32_u64(second, words[1]);
            third = _mm_crc32_u64(third, words[2]);
        }
        // Two strands follow the first, so its sum is shifted twice, the second's once and the
        // third's not at all.
        crc = shift(shift(static_cast<std::uint32_t>(first)) ^ static_cast<std::uint32_t>(second))
              ^ static_cast<std::uint32_t>(third);
    }
    return crc;
}

__attribute__((target("sse4.2"))) std::uint32_t crc32cInstruction(std::uint32_t crc, const unsigned char *bytes,
                                                                   std::size_t size)
{
    // For 30005 bytes, one long round takes 24576, seven short rounds take 5376, six words take
    // 48, and the table finishes the last 5.
    crc = crc32cStrands<8192>(crc, bytes, size);
    crc = crc32cStrands<256>(crc, bytes, size);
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
    // Asked once and remembered; the instruction would fault on a processor without SSE4.2.
    static const bool hasInstruction = __builtin_cpu_supports("sse4.2");
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::uint32_t crc = route == ChecksumRoute::fastest && hasInstruction
                                  ? crc32cInstruction(0xFFFFFFFFu, data, bytes.size())
                                  : crc32cBytes(0xFFFFFFFFu, data, bytes.size());
    // The register starts as all ones and is inverted at the end, so empty input sums to 0.
    return crc ^ 0xFFFFFFFFu;
}

// An empty regular file gives an empty string, while none means it is missing, not a regular file,
// too large or unreadable.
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
    // The file may have shrunk since its size was taken, so only the bytes that arrived are kept;
    // bytes added since then are not read.
    bytes.resize(static_cast<std::size_t>(stream.gcount()));
    if (stream.bad())
        return std::nullopt;
    return bytes;
}

} // namespace TessaryShared::CatalogueFiles
