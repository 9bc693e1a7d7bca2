#include "TessaryShared/catalogue/CatalogueData.h"

#include <algorithm>

namespace TessaryShared::CatalogueData {

namespace {
// Older names are followed at most this far, so a loop in the data ends.
constexpr int longestAliasChain = 64;
} // namespace

SymbolSearch::SymbolText Catalogue::searchText(std::int32_t row) const
{
    const Row &r = rows[static_cast<std::size_t>(row)];
    SymbolSearch::SymbolText text;
    text.nameWords = SymbolSearch::words(r.csv.name);
    for (const std::string &alias : r.aliases)
        text.aliasWords.push_back(SymbolSearch::words(alias));
    for (const std::string &tag : r.tags) {
        for (std::string &word : SymbolSearch::words(tag)) {
            if (std::find(text.tagWords.begin(), text.tagWords.end(), word) == text.tagWords.end())
                text.tagWords.push_back(std::move(word));
        }
    }
    return text;
}

const SymbolSearch::Index &Catalogue::searchIndex() const
{
    std::call_once(indexOnce_, [this] {
        std::vector<SymbolSearch::SymbolText> texts;
        texts.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            texts.push_back(searchText(static_cast<std::int32_t>(i)));
        index_ = std::make_unique<SymbolSearch::Index>(texts);
    });
    return *index_;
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
