// UUIDs as 16 bytes, written in upper case as 8-4-4-4-12 hexadecimal digits.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The nil UUID (all zero).
    Uuid() = default;
    explicit Uuid(const Bytes &bytes) : bytes_(bytes) {}

    // A fresh random (version 4) UUID from the system's random source.
    static Uuid random();

    // Reads exactly 36 characters: hexadecimal digits of either case with
    // hyphens at offsets 8, 13, 18 and 23. Anything else (braces, blanks,
    // missing or extra digits) gives nullopt. Any version and variant is read.
    static std::optional<Uuid> fromString(std::string_view text);

    // "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"
    std::string uuidString() const;

    const Bytes &bytes() const { return bytes_; }
    bool isNil() const;

    friend bool operator==(const Uuid &, const Uuid &) = default;
    friend auto operator<=>(const Uuid &, const Uuid &) = default;

private:
    Bytes bytes_{};
};

} // namespace Platform

template <>
struct std::hash<Platform::Uuid> {
    std::size_t operator()(const Platform::Uuid &uuid) const noexcept;
};
