// Opening of the enciphered tables of symbol fonts ("symp", "syls").
//
// A sealed table is nonce(12) || ciphertext || tag(16): ChaCha20-Poly1305
// (IETF) over the zlib-compressed table, with the four tag bytes as associated
// data, so a box stored under another tag does not open. The key is built here
// from the build's seed and never leaves this file.
#pragma once
#include "VexillaLib/symbols/ZtFont.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace VexillaLib {

struct Crypton {
    // The deciphered table of the font with the tag; none when the font has no
    // such table, the box does not open or the contents do not inflate.
    // Inline, so that opening tables read without the font engine links none.
    static std::optional<std::vector<std::uint8_t>> decryptObfuscatedFontTable(std::uint32_t tableTag,
                                                                               const ZtFont &font)
    {
        const std::optional<std::vector<std::uint8_t>> sealed = font.copyTable(tableTag);
        if (!sealed)
            return std::nullopt;
        return openSealedTable(tableTag, *sealed);
    }
    // The same for a sealed table already read from a font.
    static std::optional<std::vector<std::uint8_t>> openSealedTable(std::uint32_t tableTag,
                                                                    std::span<const std::uint8_t> sealed);
};

} // namespace VexillaLib
