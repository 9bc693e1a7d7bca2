// The catalogue of one symbol font: the system symbols of its catalogue table
// with their side files, plus the custom symbols set by the caller; lookups by
// name, key and variant, and queries with ranked search.
//
// A value: copies share the catalogue, which never changes after it is made;
// setting the custom symbols of a copy leaves other copies as they were.
#pragma once

#include "TessaryShared/catalogue/CatalogueTypes.h"
#include "TessaryShared/catalogue/SymbolCategory.h"
#include "TessaryShared/catalogue/SymbolKey.h"
#include "TessaryShared/catalogue/SymbolMetadata.h"
#include "TessaryShared/catalogue/SymbolMetadataQuery.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace TessaryShared {

class SymbolMetadataStore {
public:
    // What a store is made of. The font reader fills it from the font's
    // deciphered "symp" table, the font's glyph order and the resources.
    struct Sources {
        // The catalogue table as CSV text; none or unreadable gives no rows.
        std::optional<std::string> csvText;
        // Extra columns kept in each row's `additionalColumns`.
        std::vector<std::string> additionalCSVColumns;
        // Glyph index of each private scalar in the font. Without it a row's
        // place in the table is its glyph order; with it, a scalar the map
        // lacks has none.
        std::optional<std::unordered_map<char32_t, std::int64_t>> glyphOrder;
        // The folder of side files (categories, availability, older names,
        // search terms, order, base symbols); missing or bad files are skipped.
        std::optional<std::filesystem::path> metadataDirectory;
        // The property list of extra search keywords.
        std::optional<std::filesystem::path> enhancedKeywordsURL;
        // Category key -> localized title; a category without one shows its key.
        std::map<std::string, std::string> localizedCategoryTitles;
        // Folder of the category images.
        std::optional<std::filesystem::path> categoryImagesDirectory;
    };

    // A store without symbols.
    SymbolMetadataStore();
    // A store over a catalogue made elsewhere (a cached index); internal to
    // the catalogue.
    explicit SymbolMetadataStore(std::shared_ptr<const CatalogueData::Catalogue> catalogue);
    const CatalogueData::Catalogue &catalogue() const { return *catalogue_; }
    // Never throws: what cannot be read is left out and noted in loadWarnings().
    static SymbolMetadataStore make(const Sources &sources);

    // What was skipped while making the store, one line each.
    const std::vector<std::string> &loadWarnings() const;
    std::size_t systemSymbolCount() const;

    // Categories in the order of the catalogue's list.
    const std::vector<SymbolCategory> &categories() const;

    // Candidates after the system symbols, in this order.
    const std::vector<CustomSymbol> &customSymbols() const;
    // The same list again (its symbols listed anew) keeps what a search
    // has prepared of it.
    void setCustomSymbols(std::vector<CustomSymbol> symbols);
    // Changes of that list in place, each costing what it changes (and a
    // copy of the list the first time when another store shares it): a
    // symbol listed at a place (the end past the last; one of the same UUID
    // leaves its own place first), one unlisted (whether it was listed),
    // one renamed where it is (whether it was listed under another name).
    void insertCustomSymbol(std::size_t position, CustomSymbol symbol);
    bool removeCustomSymbol(const Platform::Uuid &uuid);
    bool renameCustomSymbol(const Platform::Uuid &uuid, std::string name);

    // Variants are the catalogue's localised forms of a base symbol
    // ("character.ar" of "character").
    bool isBaseSymbol(std::string_view name) const;
    bool isVariantSymbol(std::string_view name) const;
    bool hasVariants(std::string_view baseName) const;
    std::optional<std::vector<std::string>> variantNames(std::string_view baseName) const;
    std::optional<std::string> baseName(std::string_view variantName) const;
    std::optional<std::vector<SymbolKey>> variantKeys(const SymbolKey &baseKey) const;

    // The key of a system symbol name; an older name is followed to the
    // current one. None for names the catalogue does not hold.
    std::optional<SymbolKey> symbolKey(std::string_view systemName) const;
    std::optional<SymbolMetadata> symbolMetadata(const SymbolKey &key) const;
    // The current name of an older name; none for unknown or current names.
    std::optional<std::string> modernSystemName(std::string_view alias) const;

    // Matching symbols: system symbols in catalogue order, then custom
    // symbols; with a search text, by descending relevance, equal relevance
    // keeping that order. Predicates run during the call. Never fails.
    std::vector<SymbolMetadata> symbolMetadata(const SymbolMetadataQuery &query) const;
    std::vector<SymbolKey> symbolKeys(const SymbolMetadataQuery &query) const;

    // A result with its relevance (0 without search text).
    struct ScoredResult {
        SymbolMetadata metadata;
        float relevance = 0;
    };
    std::vector<ScoredResult> scoredResults(const SymbolMetadataQuery &query) const;

    // Does on this thread the one-time work of a first search (the search
    // index and its lemmas, the scratch space), so that the first search a
    // user types costs what later ones cost. Logs nothing.
    void prepareSearch() const;
    // Makes the custom symbols' search texts, which the first search that
    // admits them would make otherwise. Logs nothing.
    void prepareCustomSearch() const;

private:
    friend class SymbolMetadata;
    SymbolMetadataStore(std::shared_ptr<const CatalogueData::Catalogue> catalogue,
                        std::shared_ptr<const CatalogueData::CustomIndex> customs);

    struct Candidate {
        std::int32_t row = -1;
        std::int32_t custom = -1;
        float relevance = 0;
    };
    std::vector<Candidate> run(const SymbolMetadataQuery &query) const;
    std::vector<Candidate> runLogged(const SymbolMetadataQuery &query) const;
    SymbolMetadata metadata(const Candidate &candidate) const;
    SymbolKey key(const Candidate &candidate) const;
    // The custom symbols of this store alone, copied first when shared.
    CatalogueData::CustomIndex &ownCustoms();

    std::shared_ptr<const CatalogueData::Catalogue> catalogue_;
    std::shared_ptr<const CatalogueData::CustomIndex> customs_;
};

} // namespace TessaryShared
