// A release number major.minor.patch, used for catalogue years ("2021",
// "2019.4") and platform releases ("16.0", "10.15").
#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace TessaryShared {

struct Version {
    int major = 0;
    int minor = 0;
    int patch = 0;

    // White space at both ends is trimmed; then one to three "."-separated
    // decimal integers (missing ones are 0). Anything else gives nullopt.
    static std::optional<Version> fromString(std::string_view text);

    // "major.minor" when patch is 0, else "major.minor.patch".
    std::string description() const;

    friend bool operator==(const Version &, const Version &) = default;
    friend auto operator<=>(const Version &, const Version &) = default;
};

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::Version> {
    std::size_t operator()(const TessaryShared::Version &v) const noexcept
    {
        std::size_t h = std::hash<int>()(v.major);
        h = h * 31 + std::hash<int>()(v.minor);
        return h * 31 + std::hash<int>()(v.patch);
    }
};
