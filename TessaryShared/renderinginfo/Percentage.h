// A fraction (1.0 is 100 %) that compares, hashes and is stored as a whole
// percent, so fractions less than half a percent apart are the same value.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace TessaryShared {

// Whole percent of a fraction: f × 100 in single precision, rounded half away
// from zero (0.285f gives 29, where a double multiply would give 28). Total:
// NaN gives 0, and values beyond the 64-bit range saturate at its ends.
std::int64_t wholePercent(float fraction) noexcept;

struct Percentage {
    float floatValue = 0.0f;

    constexpr Percentage() = default;
    constexpr explicit Percentage(float value) : floatValue(value) {}

    static Percentage fromFloatValue(float value) { return Percentage(value); }
    static Percentage fromIntValue(std::int64_t percent);
    // From a platform (double) value, narrowed to single precision.
    static Percentage fromGkFloatValue(double value);

    static const Percentage zero;
    static const Percentage oneHundred;

    std::int64_t intValue() const noexcept { return wholePercent(floatValue); }
    void setIntValue(std::int64_t percent);

    double gkFloatValue() const noexcept { return floatValue; }
    void setGkFloatValue(double value) { floatValue = static_cast<float>(value); }

    // A fraction that can be compared, hashed and written.
    bool isFinite() const noexcept;

    friend bool operator==(const Percentage &a, const Percentage &b) noexcept
    {
        return a.intValue() == b.intValue();
    }
    friend std::strong_ordering operator<=>(const Percentage &a, const Percentage &b) noexcept
    {
        return a.intValue() <=> b.intValue();
    }
};

inline constexpr Percentage Percentage::zero{0.0f};
inline constexpr Percentage Percentage::oneHundred{1.0f};

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::Percentage> {
    std::size_t operator()(const TessaryShared::Percentage &p) const noexcept
    {
        return std::hash<std::int64_t>{}(p.intValue());
    }
};
