#include "TessaryShared/catalogue/SymbolMetadata.h"

#include "TessaryShared/catalogue/CatalogueData.h"
#include "TessaryShared/catalogue/SymbolMetadataStore.h"

namespace TessaryShared {

namespace {

const std::vector<char32_t> noScalars;
const std::set<std::string> noTags;
const std::vector<std::string> noFunctions;

std::shared_ptr<const CatalogueData::Catalogue> emptyCatalogue()
{
    static const auto catalogue = std::make_shared<const CatalogueData::Catalogue>();
    return catalogue;
}

} // namespace

SymbolMetadata::SymbolMetadata(CustomSymbol custom) : catalogue_(emptyCatalogue()), custom_(0)
{
    customs_ = std::make_shared<CatalogueData::CustomIndex>(std::vector<CustomSymbol>{std::move(custom)});
}

SymbolMetadata::SymbolMetadata(std::shared_ptr<const CatalogueData::Catalogue> catalogue,
                               std::shared_ptr<const CatalogueData::CustomIndex> customs, std::int32_t row,
                               std::int32_t custom)
    : catalogue_(std::move(catalogue)), customs_(std::move(customs)), row_(row), custom_(custom)
{
}

SymbolKey SymbolMetadata::key() const
{
    if (row_ >= 0)
        return SymbolKey::systemPrivateScalar(csvRow()->privateScalar);
    return SymbolKey::customUUID(customs_->symbols[static_cast<std::size_t>(custom_)].uuid);
}

const std::string &SymbolMetadata::name() const
{
    if (row_ >= 0)
        return csvRow()->name;
    return customs_->symbols[static_cast<std::size_t>(custom_)].name;
}

const SystemSymbolCSVRow *SymbolMetadata::csvRow() const
{
    return row_ >= 0 ? &catalogue_->rows[static_cast<std::size_t>(row_)].csv : nullptr;
}

std::optional<char32_t> SymbolMetadata::privateScalar() const
{
    if (auto *row = csvRow())
        return row->privateScalar;
    return std::nullopt;
}

const std::vector<char32_t> &SymbolMetadata::publicScalars() const
{
    auto *row = csvRow();
    return row ? row->publicScalars : noScalars;
}

const std::set<std::string> &SymbolMetadata::tags() const
{
    return row_ >= 0 ? catalogue_->tags(row_) : noTags;
}

std::vector<Alias> SymbolMetadata::aliases() const
{
    std::vector<Alias> aliases;
    if (row_ < 0)
        return aliases;
    for (const std::string &alias : catalogue_->rows[static_cast<std::size_t>(row_)].aliases)
        aliases.push_back(Alias{alias, availabilityOfName(alias, SymbolFeature::name.rawValue)});
    return aliases;
}

const std::vector<std::string> &SymbolMetadata::functions() const
{
    auto *row = csvRow();
    return row ? row->functions : noFunctions;
}

AccessLevel SymbolMetadata::accessLevel() const
{
    auto *row = csvRow();
    return row ? row->accessLevel : AccessLevel::public_;
}

std::optional<std::string> SymbolMetadata::useRestrictionsDescription() const
{
    auto *row = csvRow();
    return row ? row->useRestrictionsDescription : std::nullopt;
}

std::optional<std::string> SymbolMetadata::localeSuffix() const
{
    auto *row = csvRow();
    return row ? row->localeSuffix : std::nullopt;
}

bool SymbolMetadata::mirrorForRTL() const
{
    auto *row = csvRow();
    return row && row->mirrorForRTL;
}

std::optional<std::int64_t> SymbolMetadata::glyphOrder() const
{
    return row_ >= 0 ? catalogue_->rows[static_cast<std::size_t>(row_)].glyphOrder : std::nullopt;
}

std::optional<SymbolMetadataStore> SymbolMetadata::store() const
{
    if (row_ < 0)
        return std::nullopt;
    return SymbolMetadataStore(catalogue_, customs_);
}

std::optional<Availability> SymbolMetadata::availabilityOfName(const std::string &name, const std::string &feature) const
{
    const CatalogueData::AvailabilityTable &table = catalogue_->availability();
    const std::optional<Version> year = table.year(name, feature);
    if (!year)
        return std::nullopt;
    return Availability(*year, table.platformLookup);
}

std::optional<Availability> SymbolMetadata::availability(const SymbolFeature &feature) const
{
    if (row_ < 0)
        return std::nullopt;
    return availabilityOfName(name(), feature.rawValue);
}

std::vector<NameHistoryEntry> SymbolMetadata::nameHistory() const
{
    std::vector<NameHistoryEntry> history;
    history.push_back({name(), availability(SymbolFeature::name)});
    for (Alias &alias : aliases())
        history.push_back({std::move(alias.name), std::move(alias.availability)});
    return history;
}

std::optional<std::string> SymbolMetadata::name(const std::vector<PlatformRequirement> &asOf) const
{
    if (asOf.empty() || !availability(SymbolFeature::name))
        return name();
    std::optional<NameHistoryEntry> chosen;
    for (NameHistoryEntry &entry : nameHistory()) {
        if (!entry.availability)
            continue;
        bool qualifies = true;
        for (const auto &[platform, version] : asOf) {
            auto release = entry.availability->earliestSupportedRelease(platform);
            if (!release || version < *release) {
                qualifies = false;
                break;
            }
        }
        if (qualifies && (!chosen || chosen->availability->earliestYear < entry.availability->earliestYear))
            chosen = std::move(entry);
    }
    if (!chosen)
        return std::nullopt;
    return chosen->name;
}

} // namespace TessaryShared
