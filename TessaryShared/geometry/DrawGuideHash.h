// Hash mixing for the draw-guide values (paths, ties): order-sensitive, with
// 0 and -0 hashing alike.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace TessaryShared::DrawGuideHash {

inline void combine(std::size_t &seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

// The bits of the value, mixed (a finaliser of splitmix64): paths and tie
// lists hash many coordinates, so this stays cheap.
inline std::size_t ofDouble(double value)
{
    std::uint64_t x = std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value);
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::size_t>(x ^ (x >> 31));
}

} // namespace TessaryShared::DrawGuideHash
