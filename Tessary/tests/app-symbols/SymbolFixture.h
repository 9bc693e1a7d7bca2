// The committed fixture catalogue of tools/catalogue (a variable font with
// its enciphered tables, and the metadata files) as the application reads
// it, and the parsed font made of it.
#pragma once

#include "Tessary/symbols/ParsedFont.h"
#include "TessaryShared/catalogue/SymbolFontReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace SymbolFixture {

inline std::filesystem::path root() { return std::filesystem::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures"; }
inline std::filesystem::path fontFile() { return root() / "Resources/Fonts/HaldenFixtureSymbols.ttf"; }

inline TessaryShared::SymbolFontReader::MetadataReadingOptions options(std::optional<std::string> customCSV = std::nullopt)
{
    TessaryShared::SymbolFontReader::MetadataReadingOptions options;
    options.fontTableDecryptor = TessaryShared::cryptonFontTableDecryptor;
    options.metadataDirectory = root() / "Resources/Metadata";
    options.enhancedKeywordsURL = root() / "Resources/symbols_with_enhanced_keywords.plist";
    options.customCSVData = std::move(customCSV);
    return options;
}

inline std::shared_ptr<const TessaryShared::SymbolFontReader>
reader(TessaryShared::SymbolFontReader::MetadataReadingOptions readingOptions = options())
{
    return std::make_shared<const TessaryShared::SymbolFontReader>(
        std::make_shared<TessaryShared::VariableSymbolFontProvider>(fontFile(), true), std::move(readingOptions));
}

// A template font group provider that gives nothing.
struct NoTemplateFontGroup final : Tessary::TemplateFontGroupProvider {
    std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup() const override { return nullptr; }
};

inline Tessary::ParsedFont parse(std::shared_ptr<const TessaryShared::SymbolFontReader> fontReader = reader())
{
    return Tessary::ParsedFont(std::move(fontReader), Tessary::ParsedFont::isNonLocalizedFontSymbol,
                               NoTemplateFontGroup());
}

// The fixture's parsed font, made once.
inline const Tessary::ParsedFont &font()
{
    static const Tessary::ParsedFont parsed = parse();
    return parsed;
}

// A symbol of the fixture font by name; fails the test when there is none.
inline Tessary::TskSymbolPtr symbol(const std::string &name)
{
    const auto found = font().allSymbolsByName().find(name);
    EXPECT_NE(found, font().allSymbolsByName().end()) << name;
    return found == font().allSymbolsByName().end() ? nullptr : found->second;
}

} // namespace SymbolFixture
