/*
 * Makes, reads, writes and hashes 16-byte UUIDs. Text and bytes share one order, the first digit
 * pair being byte 0, so fromString and uuidString undo each other except that lower case comes
 * back as upper case.
 */
#include "platform/support/Uuid.h"

#include "platform/support/Text.h"

#include "platform/support/Fatal.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace Platform {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

bool isHyphenOffset(size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }


} // namespace

Uuid Uuid::random()
{
    Bytes bytes;
    // The kernel's random source, which blocks only until it is first seeded.
    size_t filled = 0;
    // getrandom may deliver fewer bytes than asked, so the rest is requested until the array is
    // full.
    while (filled < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        TESSARY_REQUIRE(got > 0, "the system's random source cannot be read");
        filled += static_cast<size_t>(got);
    }
    // The masks keep the random low bits: 0xA7 becomes 0x47 here, and 0xFF in byte 8 becomes 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::fromString(std::string_view text)
{
    // The exact length leaves 32 digits beside the four hyphens, so nibble never passes 31 and the
    // array index stays below 16.
    if (text.size() != 36)
        return std::nullopt;
    Bytes bytes{};
    size_t nibble = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isHyphenOffset(i)) {
            if (text[i] != '-')
                return std::nullopt;
            continue;
        }
        int v = Platform::hexDigitValue(text[i]);
        if (v < 0)
            return std::nullopt;
        // The even digit fills the high half, the odd one the low: "E6" gives 0xE0, then 0xE6.
        bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] | (nibble % 2 == 0 ? v << 4 : v));
        ++nibble;
    }
    return Uuid(bytes);
}

std::string Uuid::uuidString() const
{
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < bytes_.size(); ++i) {
        // Byte offsets 4, 6, 8 and 10 are text offsets 8, 13, 18 and 23.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out.push_back('-');
        out.push_back(kDigits[bytes_[i] >> 4]);
        out.push_back(kDigits[bytes_[i] & 0x0F]);
    }
    return out;
}

bool Uuid::isNil() const
{
    for (std::uint8_t b : bytes_)
        if (b != 0)
            return false;
    return true;
}

} // namespace Platform

std::size_t std::hash<Platform::Uuid>::operator()(const Platform::Uuid &uuid) const noexcept
{
    // The two halves mixed in a few steps: sets of thousands of UUIDs are
    // hashed whole at every change of a library.
    std::uint64_t low = 0, high = 0;
    // Copied in the machine's byte order, so the hash is no value to store or exchange.
    std::memcpy(&low, uuid.bytes().data(), sizeof low);
    std::memcpy(&high, uuid.bytes().data() + sizeof low, sizeof high);
    std::uint64_t h = low ^ (high * 0x9E3779B97F4A7C15ull);
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return static_cast<std::size_t>(h);
}
