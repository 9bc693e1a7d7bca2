/*
 * Converts between float fractions and whole percents, with a single rounding rule that intValue,
 * and through it comparison and hashing, relies on.
 */
#include "TessaryShared/renderinginfo/Percentage.h"

#include <cmath>
#include <limits>

namespace TessaryShared {

std::int64_t wholePercent(float fraction) noexcept
{
    // Single precision on purpose: 0.285f * 100 is 28.5f, which rounds to 29.
    const float scaled = fraction * 100.0f;
    if (std::isnan(scaled))
        return 0;
    const float rounded = std::round(scaled); // half away from zero
    // Casting a float outside the 64-bit range is undefined, so both ends are cut off first; 2^63
    // itself is already too large, while -2^63 still fits.
    if (rounded >= 0x1p63f)
        return std::numeric_limits<std::int64_t>::max();
    if (rounded < -0x1p63f)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

Percentage Percentage::fromIntValue(std::int64_t percent)
{
    Percentage p;
    p.setIntValue(percent);
    return p;
}

Percentage Percentage::fromGkFloatValue(double value)
{
    return Percentage(static_cast<float>(value));
}

void Percentage::setIntValue(std::int64_t percent)
{
    floatValue = static_cast<float>(percent) / 100.0f;
}

bool Percentage::isFinite() const noexcept
{
    return std::isfinite(floatValue);
}

} // namespace TessaryShared
