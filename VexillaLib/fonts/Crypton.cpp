#include "VexillaLib/fonts/Crypton.h"

#include <sodium.h>
#include <zlib.h>

#include <array>
#include <limits>

#ifndef TESSARY_TABLE_KEY_SEED
#error "TESSARY_TABLE_KEY_SEED must be defined by the build"
#endif

namespace VexillaLib {

namespace {

constexpr std::size_t nonceSize = crypto_aead_chacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t tagSize = crypto_aead_chacha20poly1305_ietf_ABYTES;
constexpr std::size_t keySize = crypto_aead_chacha20poly1305_ietf_KEYBYTES;
// A table is a few MB at most; a stream that inflates past this is refused
// rather than exhausting memory.
constexpr std::size_t maxInflatedSize = std::size_t(256) << 20;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Built on each use and wiped afterwards, so the key lives in memory only
// while a box is being opened.
struct TableKey {
    std::array<unsigned char, keySize> bytes{};
    TableKey()
    {
        static constexpr char seed[] = TESSARY_TABLE_KEY_SEED;
        crypto_generichash(bytes.data(), bytes.size(), reinterpret_cast<const unsigned char *>(seed),
                           sizeof(seed) - 1, nullptr, 0);
    }
    ~TableKey() { sodium_memzero(bytes.data(), bytes.size()); }
    TableKey(const TableKey &) = delete;
    TableKey &operator=(const TableKey &) = delete;
};

std::optional<std::vector<std::uint8_t>> inflate(std::span<const std::uint8_t> packed)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, 64 * 1024> chunk;
    stream.next_in = const_cast<Bytef *>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = ::inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
        if (out.size() > maxInflatedSize) {
            status = Z_MEM_ERROR;
            break;
        }
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_DATA_ERROR; // truncated stream
            break;
        }
    }
    inflateEnd(&stream);
    // Bytes after the end of the stream mean the box was not what we sealed.
    if (status != Z_STREAM_END || stream.avail_in != 0)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<std::vector<std::uint8_t>> Crypton::openSealedTable(std::uint32_t tableTag,
                                                                  std::span<const std::uint8_t> sealed)
{
    if (!sodiumReady() || sealed.size() < nonceSize + tagSize)
        return std::nullopt;
    // zlib counts input in 32 bits; font tables never come near that.
    if (sealed.size() > std::numeric_limits<uInt>::max())
        return std::nullopt;
    const unsigned char aad[4] = {static_cast<unsigned char>(tableTag >> 24), static_cast<unsigned char>(tableTag >> 16),
                                  static_cast<unsigned char>(tableTag >> 8), static_cast<unsigned char>(tableTag)};
    const std::span<const std::uint8_t> body = sealed.subspan(nonceSize);
    std::vector<std::uint8_t> packed(body.size() - tagSize);
    unsigned long long packedLength = 0;
    const TableKey key;
    if (crypto_aead_chacha20poly1305_ietf_decrypt(packed.data(), &packedLength, nullptr, body.data(), body.size(), aad,
                                                  sizeof aad, sealed.data(), key.bytes.data()) != 0)
        return std::nullopt;
    packed.resize(static_cast<std::size_t>(packedLength));
    return inflate(packed);
}

} // namespace VexillaLib
