#include "VexillaLib/paths/CompactDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace VexillaLib {

namespace {

template <class T>
std::string compact(T value, T tolerance)
{
    char buffer[64];
    // std::round takes halves away from zero. An integer beyond the 64-bit range
    // (or a value that is not finite) keeps its shortest decimal form.
    const T nearest = std::round(value);
    if (std::isfinite(nearest) && nearest >= T(-0x1p63) && nearest < T(0x1p63)
        && std::fabs(value - nearest) < tolerance) {
        auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(nearest));
        return std::string(buffer, r.ptr);
    }
    // Shortest round-trip text; it carries no trailing zeros and no bare point.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

} // namespace

std::string compactDecimalString(float value) { return compact<float>(value, 0x1p-23f); }
std::string compactDecimalString(double value) { return compact<double>(value, 0x1p-52); }

} // namespace VexillaLib
