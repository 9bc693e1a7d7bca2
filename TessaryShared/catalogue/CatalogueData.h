// The immutable catalogue behind a metadata store, shared by every copy of
// the store and by every metadata value taken from it. Internal.
#pragma once

#include "TessaryShared/catalogue/Availability.h"
#include "TessaryShared/catalogue/CatalogueTypes.h"
#include "TessaryShared/catalogue/SymbolCategory.h"
#include "TessaryShared/catalogue/SymbolSearch.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace TessaryShared::CatalogueData {

struct Row {
    SystemSymbolCSVRow csv;
    std::optional<std::int64_t> glyphOrder;
    std::set<std::string> tags;
    std::vector<std::string> aliases;  // older names, oldest chains included
    std::string foldedName;
    std::int32_t base = -1;            // row of the base symbol when this is a variant
    std::vector<std::int32_t> variants; // rows of the variants, in catalogue order
    bool isLocalizedVariant() const { return base >= 0 || csv.localeSuffix.has_value(); }
};

struct Catalogue {
    std::vector<Row> rows; // catalogue order
    std::unordered_map<std::string, std::int32_t> rowByName;
    std::unordered_map<char32_t, std::int32_t> rowByScalar;
    std::unordered_map<std::string, std::string> aliasTargets; // old name -> newer name, as listed

    std::shared_ptr<const Availability::PlatformLookup> platformLookup;
    // name (current or older) -> feature -> catalogue year
    std::unordered_map<std::string, std::unordered_map<std::string, Version>> availability;

    std::vector<SymbolCategory> categories;
    std::unordered_map<std::string, std::vector<std::int32_t>> categoryRows; // key -> rows, ascending

    std::vector<std::string> warnings;

    // Built on the first search, with what each row offers to matching.
    const SymbolSearch::Index &searchIndex() const;
    const SymbolSearch::SymbolText &searchText(std::int32_t row) const;

    // Rows whose folded name holds `foldedText`, each once, ascending.
    std::vector<std::int32_t> rowsWithNameContaining(std::string_view foldedText) const;

    // The row of a name, following older names to the current one.
    std::optional<std::int32_t> resolveName(std::string_view name) const;

private:
    void buildSearchData() const;
    SymbolSearch::SymbolText makeSearchText(std::int32_t row, const SymbolSearch::CatalogueNames &names) const;

    mutable std::once_flag indexOnce_;
    mutable std::unique_ptr<SymbolSearch::Index> index_;
    mutable std::vector<SymbolSearch::SymbolText> texts_;
    mutable std::string nameBlob_;                 // folded names, each followed by '\n'
    mutable std::vector<std::uint32_t> nameStarts_; // start of each row's name; one extra at the end
};

struct CustomIndex {
    std::vector<CustomSymbol> symbols;
    std::unordered_map<Platform::Uuid, std::int32_t> byUUID;
};

} // namespace TessaryShared::CatalogueData
