// What the tie editor draws for each tie of a layer besides the stored tie:
// whether it starts or ends its run, whether it joins two subpaths, its arrow
// angles and its order number; and the editor's cache of these records.
#pragma once

#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "platform/support/Uuid.h"

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace TessaryShared {

// The arrow angles of the first tie of every run of a layer, by tie id:
// degrees in symbol space (0 along +x, 90 along +y), in [90, 630) since
// they are not reduced after 90 or 270 is added.
using TieArrowAngles = std::unordered_map<Platform::Uuid, std::vector<double>>;

struct TieRenderingData {
    bool isStartTie = false;   // first tie of its run: a key of the layer's arrow-angle table
    bool isPairedPath = false; // joins two different subpaths
    bool isEndTie = false;     // ends its run (ties that are not paired only)
    std::optional<std::vector<double>> angles;
    std::optional<std::int64_t> number; // order number of an intermediate tie
    bool startIsClosestStart = false;   // which end the editor treats as the tie's start

    friend bool operator==(const TieRenderingData &, const TieRenderingData &) = default;
};

// A tie's arrows: its entry of the table, when there is a table with
// entries, unless the tie is paired and the layer has fewer than two ties.
std::optional<std::vector<double>> arrowAngles(const Platform::Uuid &tieID, const std::optional<TieArrowAngles> &table,
                                               bool isPairedPath, std::span<const RailRoadTie> ties);

// The editor's records of the ties it shows for a layer, kept for one tie
// array: a record is found for a tie of the same value within an equal tie
// array. Storing a record for another array (the layer's ties changed, or
// another layer is shown) drops the records of the previous one, so the cache
// never outgrows one layer.
class DrawRenderingDataModel {
public:
    std::optional<TieRenderingData> renderingData(const RailRoadTie &tie, std::span<const RailRoadTie> among) const;
    void setRenderingData(TieRenderingData record, const RailRoadTie &tie, std::span<const RailRoadTie> among);

private:
    std::vector<RailRoadTie> ties_;
    std::unordered_map<RailRoadTie, TieRenderingData> records_;
};

} // namespace TessaryShared
