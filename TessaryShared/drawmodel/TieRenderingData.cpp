/*
 * Finds a tie's arrow angles in a layer's table and keeps the editor's per-tie records, which can
 * be read back only with a tie array equal to the one they were stored for.
 */
#include "TessaryShared/drawmodel/TieRenderingData.h"

#include <algorithm>

namespace TessaryShared {

std::optional<std::vector<double>> arrowAngles(const Platform::Uuid &tieID, const std::optional<TieArrowAngles> &table,
                                               bool isPairedPath, std::span<const RailRoadTie> ties)
{
    if (!table || table->empty() || (isPairedPath && ties.size() < 2))
        return std::nullopt;
    const auto it = table->find(tieID);
    return it == table->end() ? std::nullopt : std::optional(it->second);
}

std::optional<TieRenderingData> DrawRenderingDataModel::renderingData(const RailRoadTie &tie,
                                                                      std::span<const RailRoadTie> among) const
{
    // The arrays are compared by value and in order, so an edited or reordered array misses even
    // if this tie did not change.
    if (!std::equal(among.begin(), among.end(), ties_.begin(), ties_.end()))
        return std::nullopt;
    const auto it = records_.find(tie);
    return it == records_.end() ? std::nullopt : std::optional(it->second);
}

void DrawRenderingDataModel::setRenderingData(TieRenderingData record, const RailRoadTie &tie,
                                              std::span<const RailRoadTie> among)
{
    // Records of two arrays never mix: the old ones go before the new one is stored.
    if (!std::equal(among.begin(), among.end(), ties_.begin(), ties_.end())) {
        ties_.assign(among.begin(), among.end());
        records_.clear();
    }
    records_.insert_or_assign(tie, std::move(record));
}

} // namespace TessaryShared
