#include "TessaryShared/catalogue/CatalogueData.h"

#include <algorithm>
#include <cstring>

namespace TessaryShared::CatalogueData {

namespace {
// Older names are followed at most this far, so a loop in the data ends.
constexpr int longestAliasChain = 64;
} // namespace

SymbolSearch::SymbolText Catalogue::makeSearchText(std::int32_t row, const SymbolSearch::CatalogueNames &names) const
{
    const Row &r = rows[static_cast<std::size_t>(row)];
    return SymbolSearch::symbolText(r.csv.name, r.aliases, std::vector<std::string>(r.tags.begin(), r.tags.end()),
                                    names.parts(r.csv.name));
}

void Catalogue::buildSearchData() const
{
    std::call_once(indexOnce_, [this] {
        std::vector<std::string> allNames;
        allNames.reserve(rows.size());
        for (const Row &row : rows)
            allNames.push_back(row.csv.name);
        const SymbolSearch::CatalogueNames names(std::move(allNames));
        texts_.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            texts_.push_back(makeSearchText(static_cast<std::int32_t>(i), names));
        index_ = std::make_unique<SymbolSearch::Index>(texts_);
        nameStarts_.reserve(rows.size() + 1);
        for (const Row &row : rows) {
            nameStarts_.push_back(static_cast<std::uint32_t>(nameBlob_.size()));
            nameBlob_ += row.foldedName;
            nameBlob_.push_back('\n');
        }
        nameStarts_.push_back(static_cast<std::uint32_t>(nameBlob_.size()));
    });
}

const SymbolSearch::Index &Catalogue::searchIndex() const
{
    buildSearchData();
    return *index_;
}

const SymbolSearch::SymbolText &Catalogue::searchText(std::int32_t row) const
{
    buildSearchData();
    return texts_[static_cast<std::size_t>(row)];
}

std::vector<std::int32_t> Catalogue::rowsWithNameContaining(std::string_view text) const
{
    buildSearchData();
    std::vector<std::int32_t> hits;
    if (text.empty())
        return hits;
    const char *base = nameBlob_.data();
    std::size_t position = 0;
    while (position < nameBlob_.size()) {
        const void *found = memmem(base + position, nameBlob_.size() - position, text.data(), text.size());
        if (!found)
            break;
        auto at = static_cast<std::uint32_t>(static_cast<const char *>(found) - base);
        auto next = std::upper_bound(nameStarts_.begin(), nameStarts_.end(), at);
        auto row = static_cast<std::size_t>(next - nameStarts_.begin()) - 1;
        std::uint32_t end = nameStarts_[row + 1] - 1; // the row's '\n'
        if (at + text.size() <= end) {
            hits.push_back(static_cast<std::int32_t>(row));
            position = end + 1;
        } else {
            // The hit runs into the next name (a name holding a line break).
            position = at + 1;
        }
    }
    return hits;
}

std::optional<std::int32_t> Catalogue::resolveName(std::string_view name) const
{
    std::string current(name);
    for (int step = 0; step <= longestAliasChain; ++step) {
        if (auto found = rowByName.find(current); found != rowByName.end())
            return found->second;
        auto next = aliasTargets.find(current);
        if (next == aliasTargets.end())
            return std::nullopt;
        current = next->second;
    }
    return std::nullopt;
}

} // namespace TessaryShared::CatalogueData
