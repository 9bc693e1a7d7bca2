// The opener of enciphered font tables, on boxes of arbitrary bytes. Other
// inputs are taken as the compressed table itself and sealed here with the
// build's key, so the fuzzer reaches the inflation behind the cipher: the
// opened table must be what zlib makes of the same stream, and the box must
// not open under another tag.
//
// Input: byte 0 picks the case (even: sealed box, odd: compressed table),
// bytes 1-4 the table tag, the rest the box or the stream.
#include "VexillaLib/fonts/Crypton.h"
#include "fuzz/support/FuzzSupport.h"

#include <sodium.h>
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>

#ifndef TESSARY_TABLE_KEY_SEED
#error "the fuzz build passes the library's table key seed"
#endif

namespace {

constexpr std::size_t nonceSize = crypto_aead_chacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t tagSize = crypto_aead_chacha20poly1305_ietf_ABYTES;
// The opener refuses more; the reference stops there too.
constexpr std::size_t maxInflatedSize = std::size_t(256) << 20;

std::vector<std::uint8_t> seal(std::uint32_t tag, std::span<const std::uint8_t> packed)
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        std::abort();
    std::array<unsigned char, crypto_aead_chacha20poly1305_ietf_KEYBYTES> key{};
    static constexpr char seed[] = TESSARY_TABLE_KEY_SEED;
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char *>(seed), sizeof(seed) - 1,
                       nullptr, 0);
    const unsigned char aad[4] = {static_cast<unsigned char>(tag >> 24), static_cast<unsigned char>(tag >> 16),
                                  static_cast<unsigned char>(tag >> 8), static_cast<unsigned char>(tag)};
    std::vector<std::uint8_t> box(nonceSize + packed.size() + tagSize);
    // A fixed nonce keeps runs repeatable; what opens does not depend on it.
    std::memset(box.data(), 0, nonceSize);
    unsigned long long length = 0;
    crypto_aead_chacha20poly1305_ietf_encrypt(box.data() + nonceSize, &length, packed.data(), packed.size(), aad,
                                              sizeof aad, nullptr, box.data(), key.data());
    box.resize(nonceSize + static_cast<std::size_t>(length));
    return box;
}

// A complete zlib stream with nothing after it, inflated in one go; none otherwise.
std::optional<std::vector<std::uint8_t>> reference(std::span<const std::uint8_t> packed)
{
    std::size_t capacity = 4 * packed.size() + 64;
    for (;;) {
        std::vector<std::uint8_t> out(capacity);
        uLongf outLength = static_cast<uLongf>(out.size());
        uLong inLength = static_cast<uLong>(packed.size());
        const int status = uncompress2(out.data(), &outLength, packed.data(), &inLength);
        if (status == Z_BUF_ERROR && outLength == out.size() && capacity <= maxInflatedSize) {
            capacity *= 2;
            continue;
        }
        if (status != Z_OK || inLength != packed.size() || outLength > maxInflatedSize)
            return std::nullopt;
        out.resize(outLength);
        return out;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using VexillaLib::Crypton;
    if (size < 5)
        return 0;
    const std::uint32_t tag = std::uint32_t(data[1]) << 24 | std::uint32_t(data[2]) << 16 |
                              std::uint32_t(data[3]) << 8 | std::uint32_t(data[4]);
    const std::span<const std::uint8_t> rest(data + 5, size - 5);
    if (data[0] % 2 == 0) {
        (void)Crypton::openSealedTable(tag, rest);
        return 0;
    }
    const std::vector<std::uint8_t> box = seal(tag, rest);
    const auto opened = Crypton::openSealedTable(tag, box);
    if (opened != reference(rest))
        std::abort();
    if (Crypton::openSealedTable(tag ^ 1, box))
        std::abort();
    return 0;
}
