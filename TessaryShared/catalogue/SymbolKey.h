// The identity of every symbol: a private-use scalar of the symbol fonts
// (system symbols) or a custom symbol's UUID.
#pragma once

#include "platform/support/Uuid.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace TessaryShared {

class SymbolKey {
public:
    enum class Case { systemPrivateScalar, customUUID };

    static SymbolKey systemPrivateScalar(char32_t scalar) { return SymbolKey(scalar); }
    static SymbolKey customUUID(const Platform::Uuid &uuid) { return SymbolKey(uuid); }

    Case kind() const { return value_.index() == 0 ? Case::systemPrivateScalar : Case::customUUID; }
    std::optional<char32_t> privateScalar() const
    {
        if (auto *scalar = std::get_if<char32_t>(&value_))
            return *scalar;
        return std::nullopt;
    }
    std::optional<Platform::Uuid> uuid() const
    {
        if (auto *uuid = std::get_if<Platform::Uuid>(&value_))
            return *uuid;
        return std::nullopt;
    }

    // "U+10004C" or "custom:E621E1F8-...", for messages and logs.
    std::string description() const;

    friend bool operator==(const SymbolKey &, const SymbolKey &) = default;

private:
    explicit SymbolKey(char32_t scalar) : value_(scalar) {}
    explicit SymbolKey(const Platform::Uuid &uuid) : value_(uuid) {}
    std::variant<char32_t, Platform::Uuid> value_;
};

} // namespace TessaryShared

// Hashed by case index, then payload.
template <>
struct std::hash<TessaryShared::SymbolKey> {
    std::size_t operator()(const TessaryShared::SymbolKey &key) const noexcept
    {
        std::size_t seed = static_cast<std::size_t>(key.kind());
        std::size_t payload = key.privateScalar() ? std::hash<char32_t>()(*key.privateScalar())
                                                  : std::hash<Platform::Uuid>()(*key.uuid());
        return seed * 0x9E3779B97F4A7C15ull ^ (payload + 0x9E3779B9u + (seed << 6) + (seed >> 2));
    }
};
