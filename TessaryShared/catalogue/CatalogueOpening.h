// Opening the catalogue of a symbol font: from the index the application
// bundle carries when this build made it from these very sources, else from
// the index kept in the user's cache folder, else from the font's tables and
// the side files (keeping an index there for the next run). The font reader,
// the command-line tool's search (which loads no font engine) and the
// build-time index maker all open a catalogue through here. Internal to the
// catalogue.
#pragma once

#include "TessaryShared/catalogue/AnnotationEntries.h"
#include "TessaryShared/catalogue/CatalogueCache.h"
#include "TessaryShared/catalogue/CatalogueSources.h"
#include "TessaryShared/catalogue/SymbolMetadataStore.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace TessaryShared {

// The font behind a catalogue, as the catalogue reads it.
class CatalogueFont {
public:
    virtual ~CatalogueFont() = default;
    // The font file and the face whose tables are read.
    virtual std::filesystem::path file() const = 0;
    virtual unsigned faceIndex() const = 0;
    // A table's stored bytes (enciphered or not), kept by the font; none
    // when the face has no such table.
    virtual std::optional<std::string_view> storedTable(std::uint32_t tag) const = 0;
    // The catalogue table's text: the custom text when there is one, else
    // the deciphered "symp" table.
    virtual std::optional<std::string> csvText() const = 0;
    // The glyph of each private-use scalar of plane 16 the font maps.
    virtual std::unordered_map<char32_t, std::int64_t> privateUseGlyphs() const = 0;
    // The entries of the deciphered "syls" table, kept by the font.
    virtual const AnnotationEntries &annotationTable() const = 0;
};

struct OpenedCatalogue {
    SymbolMetadataStore store;
    // The index the store was read from, which holds the annotations too.
    std::optional<CatalogueCache::Opened> index;
};

// Never fails: what cannot be read is left out, as the font reader's
// metadata store says.
OpenedCatalogue openCatalogue(const CatalogueFont &font, const CatalogueSources &options);

// Writes the index a bundle carries for its font and these options into the
// folder, keyed by this build and by the contents of the sources it is made
// from, so that it holds wherever the bundle is copied; false when it cannot
// be written.
bool writeBundledIndex(const CatalogueFont &font, const CatalogueSources &options, const std::filesystem::path &folder);

// The font file of a font pack's browsing font read without a font engine;
// none when it cannot be read as a font.
std::unique_ptr<CatalogueFont> catalogueFontFile(const std::filesystem::path &file, const CatalogueSources &options);

} // namespace TessaryShared
