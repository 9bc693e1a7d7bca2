/*
 * Finds glyphs for symbol names in a text-layout font. The constructor reads names and metrics
 * once into fields; the scale copies share the same underlying font and differ only in the scale.
 * gkSymbolGlyph takes a name that reads as a hexadecimal codepoint through the character map,
 * where the scale shifts the glyph number, and other names through the glyph names, where the
 * scale is a suffix. In the character map path, glyph 0 stands for no glyph.
 */
#include "VexillaLib/symbols/Font.h"

#include "VexillaLib/paths/Path.h"
#include "platform/support/Fatal.h"
#include "platform/support/Text.h"

#include <array>

namespace VexillaLib {

namespace {

const std::string placeholderGlyphName = "confidential.placeholder";


} // namespace

std::uint32_t Font::compositionTableTag()
{
    static const std::uint32_t tag = fourCharCode("sycp");
    return tag;
}

Font::Font(std::shared_ptr<const ZtFont> ztFont, bool supportsScales)
    : ztFont_(std::move(ztFont)), supportsScales_(supportsScales)
{
    TESSARY_REQUIRE(ztFont_, "Font needs a text-layout font");
    fontName_ = ztFont_->postScriptName();
    styleName_ = ztFont_->styleName();
    version_ = ztFont_->versionName();
    ascender_ = ztFont_->ascent();
    capHeight_ = ztFont_->capHeight();
    descender_ = ztFont_->descent();
    pointSize_ = ztFont_->size();
    unitsPerEm_ = ztFont_->unitsPerEm();
}

// Goes through the constructor, so the metrics are read again at the new size and a scale chosen
// earlier does not carry over.
Font Font::copy(double pointSize) const { return Font(ztFont_->copy(pointSize), true); }

Font Font::copyWithSmallScale() const
{
    TESSARY_REQUIRE(supportsScales_, "Font does not support scales");
    Font f = *this;
    f.symbolScale_ = Symbol::Scale::small;
    return f;
}

Font Font::copyWithLargeScale() const
{
    TESSARY_REQUIRE(supportsScales_, "Font does not support scales");
    Font f = *this;
    f.symbolScale_ = Symbol::Scale::large;
    return f;
}

Font::GlyphID Font::gkSymbolGlyph(std::string_view symbolName) const
{
    // The codepoint reading wins: a name that parses as one is never looked up by name, even if
    // its glyph is 0.
    if (std::optional<std::uint32_t> c = codepoint(symbolName))
        return glyph(*c);
    // The placeholder is looked up without a scale suffix.
    if (symbolName == placeholderGlyphName)
        return ztFont_->glyphWithName(placeholderGlyphName);
    std::string glyphName(symbolName);
    glyphName += '.';
    glyphName += symbolScale_.description();
    return ztFont_->glyphWithName(glyphName);
}

Font::GlyphID Font::gkGlyph(const std::string &glyphName) const { return ztFont_->glyphWithName(glyphName); }

std::optional<std::uint32_t> Font::codepoint(std::string_view hexName)
{
    // Six user-perceived characters that are all hexadecimal digits (or a
    // sign) can only be six ASCII bytes.
    if (hexName.size() != 6)
        return std::nullopt;
    std::string_view digits = hexName;
    bool negative = false;
    // A sign uses up one of the six bytes: "+1F600" has five digits and gives 0x1F600.
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // At most six digits are read, so the value stays within 0xFFFFFF and cannot overflow.
    std::uint32_t value = 0;
    for (char c : digits) {
        const int d = Platform::hexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(d);
    }
    // "-00000" is accepted as 0, while "-00001" is no codepoint.
    if (negative && value != 0)
        return std::nullopt;
    return value;
}

Font::GlyphID Font::glyph(std::uint32_t codepoint) const
{
    // Beyond Unicode there are no characters.
    if (codepoint > 0x10FFFF)
        return 0;
    std::array<char16_t, 2> units{};
    std::size_t count = 1;
    if (codepoint < 0x10000) {
        units[0] = static_cast<char16_t>(codepoint);
    } else {
        // UTF-16 surrogates: 0x1F600 becomes 0xD83D, 0xDE00. The low half needs no subtraction, as
        // 0x10000 has no bits under the mask.
        units[0] = static_cast<char16_t>(0xD800 + ((codepoint - 0x10000) >> 10));
        units[1] = static_cast<char16_t>(0xDC00 + (codepoint & 0x3FF));
        count = 2;
    }
    std::array<GlyphID, 2> glyphs{};
    if (!ztFont_->glyphsForCharacters(std::span(units.data(), count), std::span(glyphs.data(), count))
        || glyphs[0] == 0)
        return 0;
    if (!supportsScales_)
        return glyphs[0];
    // Small is the glyph before the medium one, large the one after it. An
    // identifier that falls outside the glyph numbers means no glyph.
    const long adjusted = long(glyphs[0]) + long(symbolScale_.rawValue()) - 2;
    // Glyph 100 with raw value 3 gives 101; glyph 1 with raw value 1 gives 0 and is refused.
    // Working in long keeps such results from wrapping before the test.
    if (adjusted <= 0 || adjusted > 0xFFFF)
        return 0;
    return static_cast<GlyphID>(adjusted);
}

std::vector<std::string> Font::glyphNames() const
{
    std::vector<std::string> names;
    // The cap keeps the cast to a glyph number from wrapping round. Glyphs without a name are left
    // out, so a position in the result is not a glyph number.
    const std::size_t count = std::min<std::size_t>(ztFont_->glyphCount(), 0x10000);
    names.reserve(count);
    for (std::size_t g = 0; g < count; ++g)
        if (std::optional<std::string> n = ztFont_->nameForGlyph(static_cast<GlyphID>(g)))
            names.push_back(std::move(*n));
    return names;
}

std::string Font::description() const
{
    return "Font: " + fontName_ + " " + doubleDescription(pointSize_) + " pt.";
}

} // namespace VexillaLib
