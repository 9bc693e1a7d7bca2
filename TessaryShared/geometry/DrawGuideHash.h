// Hash mixing for the draw-guide values (paths, ties): order-sensitive, with
// 0 and -0 hashing alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace TessaryShared::DrawGuideHash {

inline void combine(std::size_t &seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

inline std::size_t ofDouble(double value)
{
    return std::hash<double>{}(value == 0.0 ? 0.0 : value);
}

} // namespace TessaryShared::DrawGuideHash
