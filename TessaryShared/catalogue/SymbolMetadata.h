// The catalogue facts of one symbol: a row of the catalogue with its store
// (system symbols) or a custom symbol's UUID and name. A value; cheap to copy.
#pragma once

#include "TessaryShared/catalogue/Availability.h"
#include "TessaryShared/catalogue/CatalogueTypes.h"
#include "TessaryShared/catalogue/SymbolFeature.h"
#include "TessaryShared/catalogue/SymbolKey.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace TessaryShared {

namespace CatalogueData {
struct Catalogue;
struct CustomIndex;
} // namespace CatalogueData

class SymbolMetadataStore;

class SymbolMetadata {
public:
    // A custom symbol on its own, outside any store.
    explicit SymbolMetadata(CustomSymbol custom);

    SymbolKey key() const;
    const std::string &name() const;
    bool isCustom() const { return row_ < 0; }

    // Facts of the catalogue row; custom symbols have none of them.
    std::optional<char32_t> privateScalar() const;
    const std::vector<char32_t> &publicScalars() const;
    // Search terms: the catalogue's terms and keywords.
    const std::set<std::string> &tags() const;
    // Older names, each with the availability of its name.
    std::vector<Alias> aliases() const;
    const std::vector<std::string> &functions() const;
    // Custom symbols count as public.
    AccessLevel accessLevel() const;
    std::optional<std::string> useRestrictionsDescription() const;
    std::optional<std::string> localeSuffix() const;
    bool mirrorForRTL() const;
    std::optional<std::int64_t> glyphOrder() const;
    // The row itself; nullptr for custom symbols. Valid while this value lives.
    const SystemSymbolCSVRow *csvRow() const;
    std::optional<SymbolMetadataStore> store() const;

    // The catalogue's availability of a feature of this symbol, looked up by
    // name and then by the feature's raw value.
    std::optional<Availability> availability(const SymbolFeature &feature) const;

    // The name the symbol had when all requirements were met: of the current
    // name and the older names that every requirement admits (each platform's
    // first release not later than the required version), the one that
    // appeared last. The current name when there are no requirements or no
    // availability of the name; none when no name qualifies.
    std::optional<std::string> name(const std::vector<PlatformRequirement> &asOf) const;
    // The current name and then the older names, each with its availability.
    std::vector<NameHistoryEntry> nameHistory() const;

private:
    friend class SymbolMetadataStore;
    SymbolMetadata(std::shared_ptr<const CatalogueData::Catalogue> catalogue,
                   std::shared_ptr<const CatalogueData::CustomIndex> customs, std::int32_t row, std::int32_t custom);

    std::optional<Availability> availabilityOfName(const std::string &name, const std::string &feature) const;

    std::shared_ptr<const CatalogueData::Catalogue> catalogue_;
    std::shared_ptr<const CatalogueData::CustomIndex> customs_;
    std::int32_t row_ = -1;
    std::int32_t custom_ = -1;
};

} // namespace TessaryShared
