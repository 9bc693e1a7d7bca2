// A name given by someone else (a symbol's) made into one file name, the
// same way wherever a file is named after it: the window's exports and
// copies, and the command-line tool's output.
#pragma once

#include "platform/support/Text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// Whether a character may not stand in a file name as it is: "/" and "\",
// control characters (C0, DEL and C1: a terminal takes "\x9b" as the start
// of a command), the marks, embeddings, overrides and isolates that reorder
// the text around them when it is shown ("bidi-\u202Eexe.gnp.svg" shows as
// "bidi-svg.png.exe"), and the characters that show nothing (zero-width
// space, non-joiner and joiner, word joiner, byte-order mark).
constexpr bool isUnsafeInFileName(char32_t c)
{
    return c == U'/' || c == U'\\' || c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || c == 0x2060 ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

namespace FileNameDetail {

// The next character of UTF-8 text at `at`, which it moves past it; a byte
// that begins no character (a stray continuation, an overlong or cut
// sequence, a surrogate, beyond U+10FFFF) gives U+FFFD and moves one byte.
constexpr char32_t nextCharacter(std::string_view text, std::size_t &at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80) {
        ++at;
        return first;
    }
    const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 0;
    char32_t c = length == 4 ? first & 0x07 : length == 3 ? first & 0x0F : first & 0x1F;
    bool whole = length > 0 && at + length <= text.size();
    for (std::size_t i = 1; whole && i < length; ++i) {
        whole = (byte(at + i) & 0xC0) == 0x80;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    const char32_t least = length == 4 ? 0x10000 : length == 3 ? 0x800 : 0x80;
    if (!whole || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++at;
        return 0xFFFD;
    }
    at += length;
    return c;
}

} // namespace FileNameDetail

// Leaves room for " 99999@10x.png" within the usual limit of 255 bytes.
inline constexpr std::size_t maximumFileNameBytes = 200;

// The name as one file name: each character isUnsafeInFileName() becomes
// "_", as do leading dots (so no hidden file, and never "." or ".."); text
// that is not UTF-8 reads as U+FFFD; a long name is cut at a character
// boundary; an empty name becomes "symbol".
inline std::string sanitizedFileName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    bool leading = true;
    for (std::size_t at = 0; at < name.size();) {
        char32_t c = FileNameDetail::nextCharacter(name, at);
        leading = leading && c == U'.';
        if (leading || isUnsafeInFileName(c))
            c = U'_';
        const std::size_t before = out.size();
        appendUTF8(out, c);
        if (out.size() > maximumFileNameBytes) {
            out.resize(before);
            break;
        }
    }
    return out.empty() ? std::string("symbol") : out;
}

} // namespace Platform
