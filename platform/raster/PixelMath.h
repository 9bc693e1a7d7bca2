// Arithmetic on premultiplied pixels, four 8-bit channels at a time: the
// red and blue channels in the low bytes of two 16-bit halves of one word,
// alpha and green in another, so that a product of a channel and a factor
// of 0...255 fits its half. Every division by 255 rounds to nearest.
#pragma once

#include "platform/raster/RasterImage.h"

#include <cstdint>

// Loops over rows of pixels: compiled for the baseline processor and again
// for one with AVX2, the better of the two picked on the first call (x86-64
// with GCC or Clang; elsewhere only the baseline). The choice is an ordinary
// function pointer rather than a loader-resolved symbol, so that it works in
// any build, sanitized ones included, whose code runs before relocation is
// done. The loops themselves stay plain, for the compiler to vectorise either
// way.
//
//   TESSARY_ROW_LOOP(name, (parameters...), (arguments...))
//
// defines name(parameters...) over the always-inlined body nameBody, which
// must be defined before it.
#if defined(__x86_64__) && defined(__GNUC__)
#define TESSARY_ROW_LOOP_BODY [[gnu::always_inline]] inline
#define TESSARY_ROW_LOOP(name, parameters, arguments)                                                              \
    void name##Baseline parameters { name##Body arguments; }                                                       \
    __attribute__((target("avx2"))) void name##Avx2 parameters { name##Body arguments; }                           \
    void name parameters                                                                                           \
    {                                                                                                              \
        static const auto loop = ::Platform::Raster::detail::rowLoopsUseAvx2() ? name##Avx2 : name##Baseline;      \
        loop arguments;                                                                                            \
    }
#else
#define TESSARY_ROW_LOOP_BODY inline
#define TESSARY_ROW_LOOP(name, parameters, arguments)                                                              \
    void name parameters { name##Body arguments; }
#endif

namespace Platform::Raster::detail {

// Whether the row loops take their AVX2 form on this processor; asked once.
bool rowLoopsUseAvx2();

} // namespace Platform::Raster::detail

namespace Platform::Raster::detail {

// Rounds t / 255 to nearest for t in 0...255 * 255, in each 16-bit half of a
// word of two halves (the classic (t + 128 + ((t + 128) >> 8)) >> 8).
constexpr std::uint32_t divide255Pairs(std::uint32_t t)
{
    t += 0x00800080u;
    return ((t + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// One channel: round(x * a / 255).
constexpr std::uint32_t multiplyChannel(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t t = x * a + 128;
    return (t + (t >> 8)) >> 8;
}

// Every channel of p times a / 255, a in 0...255.
constexpr PremultipliedPixel multiplyPixel(PremultipliedPixel p, std::uint32_t a)
{
    std::uint32_t rb = divide255Pairs((p & 0x00ff00ffu) * a);
    std::uint32_t ag = divide255Pairs(((p >> 8) & 0x00ff00ffu) * a);
    return rb | (ag << 8);
}

// round((x * c + y * (255 - c)) / 255) in every channel, c in 0...255. One
// rounding of the sum, so that a channel no larger than its alpha in both
// stays so.
constexpr PremultipliedPixel interpolatePixel(PremultipliedPixel x, PremultipliedPixel y, std::uint32_t c)
{
    std::uint32_t ic = 255 - c;
    std::uint32_t rb = divide255Pairs((x & 0x00ff00ffu) * c + (y & 0x00ff00ffu) * ic);
    std::uint32_t ag = divide255Pairs(((x >> 8) & 0x00ff00ffu) * c + ((y >> 8) & 0x00ff00ffu) * ic);
    return rb | (ag << 8);
}

// s + d, every channel at most 255.
constexpr PremultipliedPixel addSaturated(PremultipliedPixel s, PremultipliedPixel d)
{
    std::uint32_t rb = (s & 0x00ff00ffu) + (d & 0x00ff00ffu);
    std::uint32_t ag = ((s >> 8) & 0x00ff00ffu) + ((d >> 8) & 0x00ff00ffu);
    // A carry into bit 8 of a half saturates that half.
    rb = (rb | (0x01000100u - ((rb >> 8) & 0x00010001u))) & 0x00ff00ffu;
    ag = (ag | (0x01000100u - ((ag >> 8) & 0x00010001u))) & 0x00ff00ffu;
    return rb | (ag << 8);
}

// s + d × (1 − sα).
constexpr PremultipliedPixel sourceOver(PremultipliedPixel s, PremultipliedPixel d)
{
    return s + multiplyPixel(d, 255 - (s >> 24));
}

// A straight ARGB word premultiplied: each colour channel times alpha / 255.
constexpr PremultipliedPixel premultiply(std::uint32_t straight)
{
    std::uint32_t a = straight >> 24;
    return (multiplyPixel(straight, a) & 0x00ffffffu) | (a << 24);
}

// A premultiplied colour channel back to straight: (c × 255 + a / 2) / a,
// at most 255 (a channel larger than its alpha is not a valid pixel, but it
// must not wrap); 0 for a of 0.
constexpr std::uint32_t unpremultiplyChannel(std::uint32_t c, std::uint32_t a)
{
    if (a == 0)
        return 0;
    std::uint32_t v = (c * 255 + a / 2) / a;
    return v > 255 ? 255 : v;
}

} // namespace Platform::Raster::detail
