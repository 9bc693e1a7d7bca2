// The immutable catalogue behind a metadata store, shared by every copy of
// the store and by every metadata value taken from it. Internal.
//
// Its rows come first; the other parts (categories, availability, search
// terms, the search index) are read when first asked for, from the side
// files taken in when the catalogue was made or from a cached index, so a
// command pays only for what it uses.
#pragma once

#include "TessaryShared/catalogue/Availability.h"
#include "TessaryShared/catalogue/CatalogueTypes.h"
#include "TessaryShared/catalogue/SymbolCategory.h"
#include "TessaryShared/catalogue/SymbolMetadataStore.h"
#include "TessaryShared/catalogue/SymbolSearch.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace TessaryShared::CatalogueData {

struct Row {
    SystemSymbolCSVRow csv;
    std::optional<std::int64_t> glyphOrder;
    std::vector<std::string> aliases;  // older names, oldest chains included
    std::int32_t base = -1;            // row of the base symbol when this is a variant
    std::vector<std::int32_t> variants; // rows of the variants, in catalogue order
    bool isLocalizedVariant() const { return base >= 0 || csv.localeSuffix.has_value(); }
};

// The catalogue's rows. A catalogue made from its sources holds every row;
// one read from a kept index makes each row from the index's bytes the first
// time it is asked for (the bytes were checked whole when the index was
// opened), so a command that looks at a few rows makes only those. Names and
// scalars are answered without making the row.
class RowTable {
public:
    // Makes the row that starts its bytes; they were checked before.
    using Decoder = Row (*)(std::string_view bytes, std::size_t rowCount);

    RowTable() = default;
    RowTable(const RowTable &) = delete;
    RowTable &operator=(const RowTable &) = delete;
    ~RowTable();

    std::size_t size() const { return kept_ ? kept_->names.size() : owned_.size(); }
    bool empty() const { return size() == 0; }
    const Row &operator[](std::size_t row) const;
    std::string_view name(std::size_t row) const
    {
        return kept_ ? kept_->names[row] : std::string_view(owned_[row].csv.name);
    }
    char32_t scalar(std::size_t row) const { return kept_ ? kept_->scalars[row] : owned_[row].csv.privateScalar; }

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = const Row *;
        using reference = const Row &;
        Iterator() = default;
        Iterator(const RowTable *table, std::size_t at) : table_(table), at_(at) {}
        const Row &operator*() const { return (*table_)[at_]; }
        const Row *operator->() const { return &(*table_)[at_]; }
        Iterator &operator++()
        {
            ++at_;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++at_;
            return before;
        }
        friend bool operator==(const Iterator &, const Iterator &) = default;

    private:
        const RowTable *table_ = nullptr;
        std::size_t at_ = 0;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }

    // The rows of a catalogue being made from its sources.
    std::vector<Row> &owned() { return owned_; }

    // Rows made on demand from `bytes` (kept alive by `keeper`): row r
    // starts at starts[r]; names and scalars as the bytes hold them.
    void keep(std::shared_ptr<const void> keeper, std::string_view bytes, std::vector<std::uint32_t> starts,
              std::vector<std::string_view> names, std::vector<char32_t> scalars, Decoder decoder);

private:
    struct Kept {
        std::shared_ptr<const void> keeper;
        std::string_view bytes;
        std::vector<std::uint32_t> starts;
        std::vector<std::string_view> names;
        std::vector<char32_t> scalars;
        Decoder decoder = nullptr;
        // Each row once made; readers on several threads may race to make
        // one, and the first to publish it wins.
        std::unique_ptr<std::atomic<const Row *>[]> made;
    };
    std::vector<Row> owned_;
    std::unique_ptr<Kept> kept_;
};

// What was skipped while reading one part, in order; at most `limit` lines
// are kept and the rest counted.
struct Warnings {
    static constexpr std::size_t limit = 200;
    std::vector<std::string> lines;
    std::size_t dropped = 0;
    void add(std::string line);
};

struct Categories {
    std::vector<SymbolCategory> list;                           // the catalogue's order
    std::unordered_map<std::string, std::vector<std::int32_t>> rows; // key -> rows, ascending
};

// The catalogue year of each feature of each name (current or older), in
// flat lists: nothing to build when it comes from a cached index.
struct AvailabilityTable {
    std::shared_ptr<const Availability::PlatformLookup> platformLookup;
    std::string names;                       // the names, sorted and unique, one after another
    std::vector<std::uint32_t> nameStart;    // each name in `names`; one extra at the end
    std::vector<std::uint32_t> entryStart;   // each name's entries; one extra at the end
    std::string features;                    // each entry's feature, one after another
    std::vector<std::uint32_t> featureStart; // each entry's feature in `features`; one extra at the end
    std::vector<std::int32_t> years;         // each entry's year: major, minor, patch

    using Years = std::map<std::string, std::map<std::string, Version>>;
    static AvailabilityTable make(std::shared_ptr<const Availability::PlatformLookup> lookup, const Years &years);
    // Whether the lists are consistent (within bounds, names sorted), whatever they hold.
    bool isValid() const;
    std::optional<Version> year(std::string_view name, std::string_view feature) const;
};

// A side file behind a lazy part: taken in when the catalogue is made from
// its files, so the catalogue stays what the files were then; a catalogue
// from a cached index reads it only if a part must be made from it after all.
struct SideFile {
    std::optional<std::filesystem::path> path;
    // Reads the file once; none when it is missing or cannot be read.
    const std::optional<std::string> &bytes();
    // The file exists but could not be read.
    bool unreadable() { bytes(); return unreadable_; }

private:
    bool read_ = false;
    bool unreadable_ = false;
    std::optional<std::string> bytes_;
};

struct SideFiles {
    SideFile categories, symbolCategories, availability, searchTerms, keywords;
    std::map<std::string, std::string> localizedCategoryTitles;
    std::optional<std::filesystem::path> categoryImagesDirectory;
    void readAll();
};

struct Catalogue;

// The search terms and keywords of each row, and which of a row's terms are
// weak: associations that rank below every other match.
struct RowTags {
    std::vector<std::set<std::string>> terms;
    std::vector<std::set<std::string>> weak;
};

// Where the lazy parts of a catalogue come from instead of its side files
// (a cached index). Each answer is none when that part cannot be had there.
class PartSource {
public:
    virtual ~PartSource() = default;
    virtual std::optional<Categories> categories(const Catalogue &catalogue, Warnings &warnings) const = 0;
    virtual std::optional<AvailabilityTable> availability(Warnings &warnings) const = 0;
    virtual std::optional<RowTags> tags(std::size_t rows, Warnings &warnings) const = 0;
    virtual std::optional<SymbolSearch::Index> searchIndex(std::size_t rows) const = 0;
};

struct Catalogue {
public:
    RowTable rows; // catalogue order
    std::unordered_map<std::string, std::string> aliasTargets; // old name -> newer name, as listed

    // Warnings of reading the rows, in three groups that keep the order in
    // which the sources are read: the table and the order list, the older
    // names, the base symbols.
    Warnings tableWarnings, aliasWarnings, baseWarnings;

    // Each file is used inside the once of the one part made from it.
    mutable SideFiles sideFiles;
    std::shared_ptr<const PartSource> partSource;

    // Indexes the rows by name and by scalar (the first row of each wins);
    // the rows' names and scalars must not change afterwards.
    void indexRows();
    // The same with the orders given (as a kept index holds them); false
    // unless each lists every row once, sorted as indexRows() sorts.
    bool indexRows(std::vector<std::int32_t> byName, std::vector<std::int32_t> byScalar);
    const std::vector<std::int32_t> &rowsByName() const { return byName_; }
    const std::vector<std::int32_t> &rowsByScalar() const { return byScalar_; }
    // The row of a current name, or of a scalar.
    std::optional<std::int32_t> rowOf(std::string_view name) const;
    std::optional<std::int32_t> rowOfScalar(char32_t scalar) const;
    // A row's name case-folded.
    std::string_view foldedName(std::int32_t row) const;

    const Categories &categories() const;
    const AvailabilityTable &availability() const;
    // A row's search terms and keywords; those of every row.
    const std::set<std::string> &tags(std::int32_t row) const;
    const RowTags &allTags() const;
    const SymbolSearch::Index &searchIndex() const;
    // Every warning, in reading order, the limit applied to the whole.
    const std::vector<std::string> &warnings() const;

    // Rows whose folded name holds `foldedText`, each once, ascending.
    std::vector<std::int32_t> rowsWithNameContaining(std::string_view foldedText) const;

    // The row of a name, following older names to the current one.
    std::optional<std::int32_t> resolveName(std::string_view name) const;

    // The warnings of each lazy part (the part is read first).
    const Warnings &categoryWarnings() const;
    const Warnings &availabilityWarnings() const;
    const Warnings &tagWarnings() const;

    // Builds every part now.
    void buildAllParts() const;
    // Prepares the lemmas of the search index's words (slow: the dictionary
    // is asked for each): for a catalogue about to be kept, before it is shared.
    void prepareSearchLemmas() const;

private:
    void foldNames() const;

    std::vector<std::int32_t> byName_;   // rows sorted by name
    std::vector<std::int32_t> byScalar_; // rows sorted by scalar

    template<class T>
    struct Lazy {
        std::once_flag once;
        T value;
        Warnings warnings;
    };
    mutable Lazy<Categories> categories_;
    mutable Lazy<AvailabilityTable> availability_;
    mutable Lazy<RowTags> tags_;
    mutable Lazy<SymbolSearch::Index> index_;
    mutable std::once_flag namesOnce_;
    mutable std::string nameBlob_;                 // folded names, each followed by '\n'
    mutable std::vector<std::uint32_t> nameStarts_; // start of each row's name; one extra at the end
    mutable std::once_flag warningsOnce_;
    mutable std::vector<std::string> warnings_;
};

// The files of a metadata folder that a catalogue is made of.
inline constexpr const char *metadataFileNames[] = {"symbol_order.json",      "aliases.json",
                                                    "base_symbols.json",      "categories.json",
                                                    "symbol_categories.json", "availability.json",
                                                    "search_terms.json"};

// The side files of the lazy parts, not read yet.
SideFiles sideFilesFor(const SymbolMetadataStore::Sources &sources);

// A catalogue of the table and the side files; the files of the lazy parts
// are taken in now and read when their parts are first asked for.
std::shared_ptr<Catalogue> makeCatalogue(const SymbolMetadataStore::Sources &sources);

// Reading the lazy parts from side files (CatalogueLoading.cpp).
Categories readCategories(const Catalogue &catalogue, Warnings &warnings);
AvailabilityTable readAvailability(SideFile &file, Warnings &warnings);
RowTags readTags(const Catalogue &catalogue, Warnings &warnings);
// The index of rows with the given search terms.
SymbolSearch::Index makeSearchIndex(const Catalogue &catalogue, const RowTags &tags);

// The custom symbols of a store in their order, each with what a search
// matches of it (its name's words, folded), made once as it is listed.
struct CustomIndex {
    std::vector<CustomSymbol> symbols;
    // What a search matches of each symbol, in the same places: made on the
    // first search that asks (a start lists thousands of names and may never
    // search them), then changed along with the list.
    struct SearchTexts {
        // Held by pointers, never changed once made: a symbol listed or
        // unlisted in the middle moves pointers, and a copy of the index
        // shares the texts.
        std::vector<std::shared_ptr<const SymbolSearch::SymbolText>> texts;
        std::vector<std::uint64_t> masks; // byteMask of each name's words
        std::vector<std::string> foldedNames;
    };
    const SearchTexts &searchTexts() const;

    CustomIndex() = default;
    explicit CustomIndex(std::vector<CustomSymbol> listed);
    CustomIndex(const CustomIndex &other);
    CustomIndex &operator=(const CustomIndex &) = delete;
    // The place of the symbol listed under the UUID.
    std::optional<std::size_t> position(const Platform::Uuid &uuid) const;
    bool contains(const Platform::Uuid &uuid) const { return slotByUUID_.contains(uuid); }
    // Lists the symbol at the place (the end past the last); a symbol listed
    // under the same UUID leaves its own place first.
    void insert(std::size_t position, CustomSymbol symbol);
    // Whether the UUID was listed.
    bool erase(const Platform::Uuid &uuid);
    // The name of a listed symbol, in its place; whether it was listed.
    bool rename(const Platform::Uuid &uuid, std::string name);

private:
    // The places of the symbols from that one on, after it moved.
    void renumberFrom(std::size_t position);

    // Each UUID keeps its slot while it is listed; a slot's place moves with
    // the symbols before it. A symbol listed or unlisted renumbers places,
    // not the UUIDs' table.
    std::unordered_map<Platform::Uuid, std::uint32_t> slotByUUID_;
    std::vector<std::uint32_t> slotAt_;         // of each place
    std::vector<std::uint32_t> positionOfSlot_; // of each slot in use
    std::vector<std::uint32_t> freeSlots_;
    mutable std::mutex searchTextsMutex_;
    mutable std::unique_ptr<SearchTexts> searchTexts_;
};

} // namespace TessaryShared::CatalogueData
