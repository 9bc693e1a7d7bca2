// What the tie editor asks the draw model: attachments of ties, untied
// subpaths, subpath numbering, end ties, tie numbers and order, and the tie
// proposed at the pointer.
#include "TessaryShared/drawmodel/DrawModel.h"

#include "TessaryShared/drawmodel/DrawModelSupport.h"
#include "TessaryShared/geometry/PointMath.h"

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace TessaryShared {

using namespace DrawModelSupport;

namespace {

// The given ties (as handed in) with the ids of the listed ties, in list order.
std::vector<RailRoadTie> asGiven(std::span<const RailRoadTie> listed, std::span<const RailRoadTie> given)
{
    // The listed ties may have been moved to symbol space, so each is swapped for the caller's own
    // tie with the same id, which has the caller's coordinates. Listed ties whose id was not given
    // are dropped.
    std::vector<RailRoadTie> result;
    for (const RailRoadTie &tie : listed)
        if (const RailRoadTie *original = firstTie(given, tie.id))
            result.push_back(*original);
    return result;
}

} // namespace

// Finds the attachment by the tie that attaches it, in all layers. Within a layer the first match
// counts, but a later layer overwrites an earlier one: if the first and third layers both have a
// match, the third's is returned.
std::optional<DrawAttachment> DrawModel::attachment(Platform::Uuid attachingTieID,
                                                    const SymbolRenderingMetrics &metrics,
                                                    const AnnotationAccess &symbol) const
{
    std::optional<DrawAttachment> result;
    for (const auto &[id, section] : sectionsInLayerOrder(annotation(symbol), metrics)) {
        const auto it = std::find_if(section.attachments.begin(), section.attachments.end(),
                                     [&](const DrawAttachment &a) { return a.attachingTieId == attachingTieID; });
        if (it != section.attachments.end())
            result = *it;
    }
    return result;
}

// Gives, for each layer, the symbol subpaths on which none of that layer's ties lie. A symbol
// without a path at these metrics yields an empty map.
std::map<std::string, SubpathsByIndex> DrawModel::subpathsByLayer(const SymbolRenderingMetrics &metrics,
                                                                  const DrawRenderingData &rendering) const
{
    const SymbolGeometry geometry = SymbolGeometry::at(metrics, rendering.renderableSymbol);
    if (!geometry.symbolPath)
        return {};
    const SubpathsByIndex symbolSubpaths = subpathsByIndex(geometry.symbolPath->path().get());
    // Kept in a local for the whole loop: if the symbol has no cache, this pointer is the sole
    // owner of a fresh one.
    const auto cache = drawCacheOf(rendering.renderableSymbol);
    std::map<std::string, SubpathsByIndex> result;
    for (const auto &[id, layer] : annotation(rendering.annotationAccess).layerTree.identifiedLayers()) {
        std::set<std::int64_t> tied;
        const auto section = layer.info.drawRailRoadTies.section(metrics);
        if (section && !section->ties.empty()) {
            // Stored favored indices count within the layer, while the table is built over all
            // subpaths of the symbol. They must be renumbered first, or a tie could favor a
            // subpath of another layer. Only the table's keys are used, as the set of tied
            // subpaths.
            const auto ties = withSymbolWideFavoredSubpaths(geometry.toSymbolSpace(section->ties),
                                                            layer.subpathIndices, geometry.subpaths.size());
            for (const auto &[key, list] : TessaryShared::tieSubpathData(ties, geometry.subpaths, false, *cache))
                tied.insert(key);
        }
        // With subpaths 0, 1 and 2 in the layer and a tie on 1, entries 0 and 2 are added. Indices
        // the symbol path does not have are passed over. A layer with nothing to add gets no entry
        // at all, since the entry is created by the first assignment.
        for (SubpathIndex index : layer.subpathIndices) {
            const auto subpath = symbolSubpaths.find(index);
            if (!tied.contains(index.rawValue) && subpath != symbolSubpaths.end())
                result[id][index] = subpath->second;
        }
    }
    return result;
}

// Builds one table over the ties of all layers, numbered symbol-wide, so that ties of different
// layers can be looked up together.
TieSubpathTable DrawModel::allTieSubpathData(const SymbolRenderingMetrics &metrics,
                                             const DrawRenderingData &rendering) const
{
    const SymbolGeometry geometry = SymbolGeometry::at(metrics, rendering.renderableSymbol);
    std::vector<RailRoadTie> ties;
    for (const auto &[id, layer] : annotation(rendering.annotationAccess).layerTree.identifiedLayers()) {
        const auto section = layer.info.drawRailRoadTies.section(metrics);
        if (!section)
            continue;
        // Renumbering must happen per layer, before the lists are merged. Local index 0 means
        // subpath 2 in a layer holding {2, 5} but subpath 0 in one holding {0, 1}, and the merged
        // list no longer tells which layer a tie came from.
        const auto placed = withSymbolWideFavoredSubpaths(geometry.toSymbolSpace(section->ties), layer.subpathIndices,
                                                          geometry.subpaths.size());
        ties.insert(ties.end(), placed.begin(), placed.end());
    }
    return TessaryShared::tieSubpathData(ties, geometry.subpaths, false, *drawCacheOf(rendering.renderableSymbol));
}

// Answers by subpath, not by tie id: true when any entry in the tie's run starts on a subpath that
// an attachment of any layer names as its attaching one. Other ties in the same run therefore get
// the same answer.
bool DrawModel::isAttachmentTie(Platform::Uuid id, const std::string &, const SymbolRenderingMetrics &metrics,
                                const DrawRenderingData &rendering) const
{
    // The table needs a name of its own, because the list found next points into it.
    const TieSubpathTable table = allTieSubpathData(metrics, rendering);
    const std::vector<TieSubpathData> *list = listHolding(table, id);
    if (!list)
        return false;
    const auto attachments = allAttachments(sectionsInLayerOrder(annotation(rendering.annotationAccess), metrics));
    return std::any_of(attachments.begin(), attachments.end(), [list](const DrawAttachment &attachment) {
        return std::any_of(list->begin(), list->end(), [&](const TieSubpathData &d) {
            return d.startIndex == attachment.attachingSubpathIndex;
        });
    });
}

// Finds the subpath a tie lies on in two steps: first its place in an outline made of this layer's
// subpaths alone, then the symbol-wide number of that subpath.
std::optional<std::int64_t> DrawModel::symbolSubpathIndex(const RailRoadTie &tie, const std::string &layerID,
                                                          const SymbolRenderingMetrics &metrics,
                                                          const DrawRenderingData &rendering) const
{
    const auto layer = reachableLayer(annotation(rendering.annotationAccess), layerID);
    if (!layer)
        return std::nullopt;
    const SymbolGeometry geometry = SymbolGeometry::at(metrics, rendering.renderableSymbol);
    const SubpathsByIndex symbolSubpaths =
        geometry.symbolPath ? subpathsByIndex(geometry.symbolPath->path().get()) : SubpathsByIndex{};
    const auto outline = subpaths(pathUsing(layer->subpathIndices, symbolSubpaths).get());
    const auto placed = geometry.toSymbolSpace(tie);
    if (!placed)
        return std::nullopt;
    // The table is built for this single tie, so its first key is taken as the answer.
    const TieSubpathTable table =
        TessaryShared::tieSubpathData(std::span(&*placed, 1), outline, false, *drawCacheOf(rendering.renderableSymbol));
    if (table.empty())
        return std::nullopt;
    const std::int64_t local = table.begin()->first;
    // A key that is no position in the outline, such as a negative one, is returned as it is;
    // using it to index the outline would read out of bounds.
    if (local < 0 || static_cast<std::uint64_t>(local) >= outline.size())
        return local;
    // Outline positions are not symbol numbers: a layer with subpaths 2 and 5 has positions 0 and
    // 1. The number is recovered by comparing the paths themselves, so of two identical subpaths
    // the first one met is reported. If none is equal, the local position is returned.
    for (const auto &[index, subpath] : symbolSubpaths)
        if (GkPathEqualToPath(subpath.get(), outline[static_cast<std::size_t>(local)].get()))
            return index.rawValue;
    return local;
}

std::optional<Platform::Uuid> DrawModel::nearestTieID(GkPoint point, const SymbolRenderingMetrics &metrics,
                                                      const DrawRenderingData &rendering) const
{
    const SymbolGeometry geometry = SymbolGeometry::at(metrics, rendering.renderableSymbol);
    const auto there = geometry.toSymbolSpace(point);
    if (!there)
        return std::nullopt;
    const auto sections = sectionsInLayerOrder(annotation(rendering.annotationAccess), metrics);
    const auto ties = geometry.toSymbolSpace(allTies(sections));
    double best = std::numeric_limits<double>::max();
    std::optional<Platform::Uuid> result;
    for (const RailRoadTie &tie : ties) {
        // Measured to the tie's midpoint, not to its line. A tie from (0, 0) to (100, 0) is 50
        // away from a point at (0, 0), although that point is on the tie.
        const double distance = PointMath::distance(*there, PointMath::lerp(tie.start, tie.end, 0.5));
        // The strict comparison lets the first tie in layer order win when two are equally near.
        // With no ties the result stays empty.
        if (distance < best) {
            best = distance;
            result = tie.id;
        }
    }
    return result;
}

// Gives a single index, counted within the layer. None means that the layer was not found; an
// index the layer does not hold comes back unchanged, so a result alone does not prove membership.
std::optional<std::int64_t> DrawModel::layerSubpathIndices(const std::string &layerID, std::int64_t subpathIndex,
                                                           const SymbolRenderingMetrics &metrics,
                                                           const DrawRenderingData &rendering) const
{
    const auto layer = reachableLayer(annotation(rendering.annotationAccess), layerID);
    if (!layer)
        return std::nullopt;
    return localSubpathIndex(subpathIndex, layer->subpathIndices,
                             SymbolGeometry::at(metrics, rendering.renderableSymbol).subpaths.size());
}

std::vector<RailRoadTie> DrawModel::endTies(std::span<const RailRoadTie> ties, const std::string &layerID,
                                            const SymbolRenderingMetrics &metrics,
                                            const DrawRenderingData &rendering) const
{
    const auto path = constructedPath(layerID, std::nullopt, metrics, rendering);
    if (!path)
        return {};
    // The search runs in symbol space, to match the constructed path. The results are then
    // exchanged by id for the caller's ties, so the returned coordinates are those passed in.
    const auto placed = symbolSpaceTies(ties, metrics, rendering);
    return asGiven(TessaryShared::endTies(placed, *path, path->gkPath.get(), true,
                                          *drawCacheOf(rendering.renderableSymbol)),
                   ties);
}

namespace {

// Ultralight and black ties are numbered and ordered as their regular ties
// are: the layer's regular ties that have a counterpart among the given ones,
// each with the given tie it stands for.
struct RegularStandIns {
    // Kept in the order of the regular section, not in the order of the given ties. On the regular
    // master these are the given ties themselves.
    std::vector<RailRoadTie> ties;
    std::unordered_map<Platform::Uuid, Platform::Uuid> givenID; // by regular id

    std::optional<Platform::Uuid> given(const Platform::Uuid &regularID) const
    {
        const auto it = givenID.find(regularID);
        return it == givenID.end() ? std::nullopt : std::optional(it->second);
    }
};

// Matches by linked id. If regular has R1 (linked L1) and R2 (linked L2) and the only given tie is
// B2 (linked L2), the result holds R2 and maps R2 to B2; R1 is left out. Given ties without a
// regular partner drop out too.
RegularStandIns regularStandIns(std::span<const RailRoadTie> given, MainWeight master,
                                const std::optional<RailRoadSection> &regularSection)
{
    RegularStandIns result;
    if (master == MainWeight::regular) {
        result.ties.assign(given.begin(), given.end());
        // On regular every tie stands for itself, so callers can use the same lookup for all three
        // masters.
        for (const RailRoadTie &tie : given)
            result.givenID.try_emplace(tie.id, tie.id);
        return result;
    }
    if (!regularSection)
        return result;
    for (const RailRoadTie &tie : regularSection->ties)
        if (const RailRoadTie *counterpart = firstLinkedTie(given, tie.linkedID)) {
            result.ties.push_back(tie);
            result.givenID.try_emplace(tie.id, counterpart->id);
        }
    return result;
}

} // namespace

// Lists tie ids per subpath key in their order along the outline. Path, table and sorting all use
// the regular master, and ids are translated back to the given ties at the end, so linked ties are
// ordered alike whichever master is asked for.
std::map<std::int64_t, std::vector<Platform::Uuid>> DrawModel::tieNumbering(std::span<const RailRoadTie> ties,
                                                                            const std::string &layerID,
                                                                            const SymbolRenderingMetrics &metrics,
                                                                            const DrawRenderingData &rendering) const
{
    const auto master = MainWeight::fromMetrics(metrics);
    if (!master)
        return {};
    const SymbolRenderingMetrics regular = atMaster(metrics, MainWeight::regular);
    const auto path = constructedPath(layerID, std::nullopt, regular, rendering);
    if (!path)
        return {};
    const RegularStandIns standIns =
        regularStandIns(ties, *master, layerSection(annotation(rendering.annotationAccess), layerID, regular));
    const auto cache = drawCacheOf(rendering.renderableSymbol);
    std::map<std::int64_t, std::vector<Platform::Uuid>> result;
    std::unordered_set<Platform::Uuid> numbered;
    for (const auto &[key, list] : tieSubpathData(standIns.ties, true, layerID, regular, rendering)) {
        // Creates the entry before any tie is accepted, so a run without a countable tie still
        // appears, with an empty list.
        std::vector<Platform::Uuid> &ids = result[key];
        for (const SortableRailRoadTiePoint &point : cache->sortedTiePoints(tiesOf(list), true, *path, path->length)) {
            const auto id = standIns.given(point.tieId);
            // A tie can turn up at more than one point, and the set lets it count once across all
            // runs: points R1, R2, R1 give two ids. The insert comes last so that a corner point
            // or one without a given tie does not use up an id.
            if (point.style == RailRoadTieStyle::corner || !id || !numbered.insert(*id).second)
                continue;
            ids.push_back(*id);
        }
    }
    return result;
}

std::vector<RailRoadTie> DrawModel::pairedTieOrder(const RailRoadTie &tie, std::span<const RailRoadTie> ties,
                                                   const std::string &layerID, const SymbolRenderingMetrics &metrics,
                                                   const DrawRenderingData &rendering) const
{
    const auto master = MainWeight::fromMetrics(metrics);
    if (!master)
        return {};
    const SymbolRenderingMetrics regular = atMaster(metrics, MainWeight::regular);
    // The path is limited to the subpath where the tie starts. Without such a subpath there is no
    // path, and the result is empty.
    const auto start = startSubpathIndex(tie, layerID, regular, rendering);
    const auto path = start ? constructedPath(layerID, start, regular, rendering) : nullptr;
    if (!path)
        return {};
    const RegularStandIns standIns =
        regularStandIns(ties, *master, layerSection(annotation(rendering.annotationAccess), layerID, regular));
    // The run of the tie's regular counterpart (the tie itself on regular).
    const RailRoadTie *own = *master == MainWeight::regular ? &tie : firstLinkedTie(standIns.ties, tie.linkedID);
    const TieSubpathTable table = tieSubpathData(standIns.ties, true, layerID, regular, rendering);
    // Points into the table above. It is null when the tie has no regular counterpart or lies in
    // no run, and both cases give an empty result.
    const std::vector<TieSubpathData> *run = own ? listHolding(table, own->id) : nullptr;
    if (!run)
        return {};
    std::vector<RailRoadTie> drawn = tiesOf(*run);
    // Artificial end ties are removed before the sort, so they cannot take part in the pairing.
    std::erase_if(drawn, [](const RailRoadTie &t) { return t.isArtificialEndTie; });
    std::vector<RailRoadTie> result;
    // Goes from the sorted regular tie to the given id and from there to the given tie, so the
    // caller gets its own coordinates and weight back. A tie that fails either lookup is skipped.
    for (const RailRoadTie &sorted : DrawCache::pairedPathSorted(*path, drawn))
        if (const auto id = standIns.given(sorted.id))
            if (const RailRoadTie *given = firstTie(ties, *id))
                result.push_back(*given);
    return result;
}

namespace {

// Whether the tie's end lies farther along the outline from its run's start
// than its start does; true when that cannot be told.
bool isForward(const RailRoadTie &tie, const TieSubpathTable &table, const ConstructedPath &path,
               const SymbolGeometry &geometry)
{
    const auto placed = geometry.toSymbolSpace(tie);
    const std::vector<TieSubpathData> *run = listHolding(table, tie.id);
    if (!placed || !run)
        return true;
    // The start of the run's first tie is the common origin. If the tie's start lies 10 along from
    // it and its end 40, the tie is forward; with 40 and 10 it is not. Equal distances count as
    // not forward.
    const GkPoint runStart = run->front().tie.start;
    return path.forwardDistance(runStart, placed->end) > path.forwardDistance(runStart, placed->start);
}

} // namespace

// Tests one tie, building the path and the table anew on each call; forwardTies shares them over a
// whole list. Without a path the answer is true, as in isForward.
bool DrawModel::isTieForward(const RailRoadTie &tie, std::span<const RailRoadTie> among, const std::string &layerID,
                             const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const
{
    const auto path = constructedPath(layerID, std::nullopt, metrics, rendering);
    if (!path)
        return true;
    return isForward(tie, tieSubpathData(among, true, layerID, metrics, rendering), *path,
                     SymbolGeometry::at(metrics, rendering.renderableSymbol));
}

std::unordered_map<Platform::Uuid, bool> DrawModel::forwardTies(std::span<const RailRoadTie> among,
                                                                const std::string &layerID,
                                                                const SymbolRenderingMetrics &metrics,
                                                                const DrawRenderingData &rendering) const
{
    std::unordered_map<Platform::Uuid, bool> result;
    const auto path = constructedPath(layerID, std::nullopt, metrics, rendering);
    const TieSubpathTable table = path ? tieSubpathData(among, true, layerID, metrics, rendering) : TieSubpathTable();
    const SymbolGeometry geometry = SymbolGeometry::at(metrics, rendering.renderableSymbol);
    // Without a path every tie counts as forward, and the test for it comes first so that a null
    // path is never dereferenced. If an id occurs twice, the first result is kept.
    for (const RailRoadTie &tie : among)
        result.try_emplace(tie.id, !path || isForward(tie, table, *path, geometry));
    return result;
}

// Proposes a tie from the outline point nearest the pointer to the point opposite it. Input and
// result are normalized; the search between them runs in symbol space.
std::optional<TieEnds> DrawModel::proposedTie(GkPoint near, const std::string &layerID,
                                              std::optional<std::int64_t> subpathIndex, bool snapsAngle,
                                              const SymbolRenderingMetrics &metrics,
                                              const DrawRenderingData &rendering) const
{
    const auto path = constructedPath(layerID, subpathIndex, metrics, rendering);
    if (!path || path->segments.empty())
        return std::nullopt;
    const SymbolGeometry geometry = SymbolGeometry::at(metrics, rendering.renderableSymbol);
    const auto pointer = geometry.toSymbolSpace(near);
    auto start = pointer ? path->nearestPosition(*pointer) : std::nullopt;
    // A pointer farther from the outline than the symbol is large is off the
    // canvas: it proposes nothing.
    if (start && geometry.symbolPath) {
        const GkRect rect = geometry.symbolPath->metricsRect();
        // Both sides are squared, which spares a square root. For a symbol of 300 by 400 the limit
        // is 250000, a distance of 500 or one diagonal, so a pointer 501 away proposes nothing.
        if (start->squaredDistance > rect.size.width * rect.size.width + rect.size.height * rect.size.height)
            start.reset();
    }
    // A start exists only if the pointer could be converted, so the pointer may be dereferenced
    // here without another test.
    const auto end = start ? path->oppositePoint(*pointer, snapsAngle) : std::nullopt;
    if (!end)
        return std::nullopt;
    const auto startThere = geometry.toNormalized(start->point), endThere = geometry.toNormalized(*end);
    // Both ends must convert back; a tie with one usable end is not returned.
    if (!startThere || !endThere)
        return std::nullopt;
    return TieEnds{*startThere, *endThere};
}

} // namespace TessaryShared
