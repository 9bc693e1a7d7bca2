// A symbol font at one size and scale: the text-layout font with the names and
// metrics read from it, and the lookup of a symbol's glyph by name.
//
// Symbol fonts hold three consecutive glyphs per symbol, "<name>.small",
// "<name>.medium" and "<name>.large"; the character of a symbol maps to the
// medium one.
#pragma once

#include "VexillaLib/symbols/Symbol.h"
#include "VexillaLib/symbols/ZtFont.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VexillaLib {

class Font {
public:
    using GlyphID = ZtFont::GlyphID;

    struct Defaults {
        static constexpr double unitsPerEm = 2048;
        static constexpr double capHeight(double pointSize) { return pointSize * 0.70458984375; }
    };

    // The tag of the table that holds a symbol font's composition data, "sycp".
    static std::uint32_t compositionTableTag();

    // Addresses the medium variant. ztFont must not be null.
    Font(std::shared_ptr<const ZtFont> ztFont, bool supportsScales);

    // The same face at another size; medium, with scale support.
    Font copy(double pointSize) const;
    // The same font addressing the small or large variant. Only for fonts
    // that support scales: anything else stops the process.
    Font copyWithSmallScale() const;
    Font copyWithLargeScale() const;

    // The glyph of a symbol at this font's scale; 0 when the font has none.
    // A six-digit hexadecimal name is a code point; "confidential.placeholder"
    // is looked up as is; any other name gets the scale's suffix.
    GlyphID gkSymbolGlyph(std::string_view symbolName) const;
    // The glyph of that exact name; 0 when none.
    GlyphID gkGlyph(const std::string &glyphName) const;
    // "10004C" -> U+10004C: exactly six hexadecimal digits (or "+" and five).
    static std::optional<std::uint32_t> codepoint(std::string_view hexName);
    // The glyph of a character, moved to this font's scale variant when the
    // font supports scales; 0 when the font has none.
    GlyphID glyph(std::uint32_t codepoint) const;
    GkSize advances(GlyphID glyph) const { return ztFont_->advance(glyph); }
    // The names of all glyphs in glyph order; unnamed glyphs are skipped.
    std::vector<std::string> glyphNames() const;
    // The outline of a glyph at this font's size (y up); none when the font lacks it.
    std::optional<Platform::GkPathPtr> outline(GlyphID glyph) const { return ztFont_->path(glyph); }

    // "Font: <PostScript name> 100.0 pt."
    std::string description() const;

    const std::shared_ptr<const ZtFont> &ztFont() const { return ztFont_; }
    const std::string &fontName() const { return fontName_; }
    const std::string &styleName() const { return styleName_; }
    const std::string &version() const { return version_; }
    double ascender() const { return ascender_; }
    double capHeight() const { return capHeight_; }
    double descender() const { return descender_; }
    double pointSize() const { return pointSize_; }
    std::int64_t unitsPerEm() const { return unitsPerEm_; }
    Symbol::Scale symbolScale() const { return symbolScale_; }
    bool supportsScales() const { return supportsScales_; }

private:
    std::shared_ptr<const ZtFont> ztFont_;
    std::string fontName_;
    std::string styleName_;
    std::string version_;
    double ascender_ = 0;
    double capHeight_ = 0;
    double descender_ = 0;
    double pointSize_ = 0;
    std::int64_t unitsPerEm_ = 0;
    Symbol::Scale symbolScale_ = Symbol::Scale::medium;
    bool supportsScales_ = false;
};

} // namespace VexillaLib
