// The symbol font reader on a font file from anywhere: its faces by weight,
// the catalogue table, the annotation table, and symbols with their outlines.
//
// Sealed tables cannot survive mutation, so the decryptor hands over a table
// that does not open as it is stored: seeds with plain tables then take the
// fuzzer into the table readers.
#include "TessaryShared/catalogue/SymbolFontReader.h"
#include "VexillaLib/fonts/Crypton.h"
#include "fuzz/support/CatalogueSupport.h"
#include "fuzz/support/FuzzSupport.h"

#include <algorithm>

namespace {

using namespace TessaryShared;

std::optional<FontTable> openedOrStored(const VexillaLib::ZtFont &font, std::uint32_t tag)
{
    if (auto opened = cryptonFontTableDecryptor(font, tag))
        return opened;
    return font.copyTable(tag);
}

// The faces of the browsing font; a file whose names give no weight is taken
// as the regular, light and black faces of an installed family instead.
std::shared_ptr<const SymbolFontProvider> provider(const std::filesystem::path &file)
{
    auto variable = std::make_shared<VariableSymbolFontProvider>(file, true);
    if (!variable->fontDescriptorsByWeight().empty())
        return variable;
    std::vector<InstalledSymbolFontProvider::Face> faces;
    for (const char *style : {"Ultralight", "Regular", "Black"})
        faces.push_back({style, {file.string(), 0, 0, {}}});
    return std::make_shared<InstalledSymbolFontProvider>(faces);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto file = Fuzz::writeFile(Fuzz::scratchFolder() / "Symbols.ttf", Fuzz::text(data, size));
    SymbolFontReader::MetadataReadingOptions options;
    options.fontTableDecryptor = openedOrStored;
    options.metadataDirectory = Fuzz::catalogueFixtures() / "Resources/Metadata";
    options.enhancedKeywordsURL = Fuzz::catalogueFixtures() / "Resources/symbols_with_enhanced_keywords.plist";
    std::optional<SymbolFontReader> reader;
    try {
        reader.emplace(provider(file), options);
    } catch (const SymbolFontReader::SymbolFontReadingError &) {
        return 0;
    } catch (const VexillaLib::FontError &) {
        return 0;
    }

    (void)reader->annotationWarnings();
    const SymbolMetadataStore &store = reader->metadataStore();
    (void)store.loadWarnings();
    const std::vector<SymbolMetadata> rows = store.symbolMetadata(SymbolMetadataQuery());
    for (std::size_t i = 0; i < std::min<std::size_t>(rows.size(), 8); ++i)
        for (bool preferComposite : {false, true})
            (void)reader->symbol(rows[i].name(), preferComposite);

    // Outlines of scalars the catalogue may not list, annotated or not.
    std::vector<char32_t> scalars = {0x100000, 0x100001, 0x10FFFD};
    for (const auto &[scalar, annotation] : reader->annotations()) {
        scalars.push_back(scalar);
        if (scalars.size() == 8)
            break;
    }
    for (char32_t scalar : scalars) {
        try {
            (void)reader->outlinesVXLSymbol(scalar);
        } catch (const SymbolFontReader::OutlinesError &) {
        }
    }
    return 0;
}
