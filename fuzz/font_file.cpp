// Symbol fonts from anywhere: the file opened through FreeType, its names,
// metrics, outlines and composition table, and symbols read from it.
#include "VexillaLib/symbols/Font.h"
#include "VexillaLib/symbols/FontSymbolStore.h"
#include "VexillaLib/symbols/ZtFont.h"
#include "fuzz/support/FuzzSupport.h"

#include <algorithm>
#include <string>

// Only a FontError from opening the file counts as a refusal. No later step has a handler, so an
// exception from one of them ends the run as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace VexillaLib;
    const auto file = Fuzz::writeFile(Fuzz::scratchFolder() / "font.ttf", Fuzz::text(data, size));
    std::shared_ptr<const ZtFont> ztFont;
    try {
        ztFont = ZtFont::create(file.string(), 100);
    } catch (const FontError &) {
        return 0;
    }
    (void)ztFont->postScriptName();
    (void)ztFont->styleName();
    (void)ztFont->versionName();
    (void)ztFont->ascent();
    (void)ztFont->descent();
    (void)ztFont->capHeight();
    (void)ztFont->unitsPerEm();

    const Font font(ztFont, true);
    const std::vector<std::string> names = font.glyphNames();
    // Outlines of the first glyphs; every glyph would make large fonts slow
    // without finding more.
    const size_t count = std::min<size_t>(ztFont->glyphCount(), 64);
    for (size_t g = 0; g < count; ++g) {
        const auto glyph = static_cast<Font::GlyphID>(g);
        (void)font.outline(glyph);
        (void)font.advances(glyph);
        (void)ztFont->nameForGlyph(glyph);
    }
    // The last two units are a surrogate pair: 0x3C0 << 10, plus 4, plus 0x10000 gives 0x100004,
    // the code point looked up directly below. The glyphs array has one slot per UTF-16 unit, not
    // per character.
    const char16_t units[] = {u'a', 0xDBC0, 0xDC04};
    Font::GlyphID glyphs[3] = {};
    (void)ztFont->glyphsForCharacters(units, glyphs);
    (void)font.glyph(0x100004);

    auto composition = FontSymbolStore::readCompositionData(font);
    FontSymbolStore::Fonts fonts;
    // One opened font supplies all three scales at regular weight, so a single input is enough to
    // build the store.
    fonts.emplace(Symbol::Configuration(Symbol::Scale::small, Symbol::Weight::regular), font.copyWithSmallScale());
    fonts.emplace(Symbol::Configuration(Symbol::Scale::medium, Symbol::Weight::regular), font);
    fonts.emplace(Symbol::Configuration(Symbol::Scale::large, Symbol::Weight::regular), font.copyWithLargeScale());
    const FontSymbolStore store(std::move(fonts), std::move(composition));
    std::vector<std::string> symbols;
    for (const std::string &name : names) {
        // The suffix counts only at the very end: "square.medium" has dot 6, and 6 + 7 is its
        // length 13, so "square" is kept, while "a.medium.b" is skipped.
        const size_t dot = name.rfind(".medium");
        if (dot != std::string::npos && dot + 7 == name.size())
            symbols.push_back(name.substr(0, dot));
        if (symbols.size() == 16)
            break;
    }
    // Composition names top the list up to 32. The loop above adds at most 16, so the equality
    // test below cannot be stepped over.
    if (store.compositionData())
        for (const auto &[name, entry] : store.compositionData()->entries) {
            symbols.push_back(name);
            if (symbols.size() == 32)
                break;
        }
    for (const std::string &name : symbols)
        (void)store.getSymbol(name);
    return 0;
}
