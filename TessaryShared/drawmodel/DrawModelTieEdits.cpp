// The draw model's tie edits: adding with counterparts, moving, deleting,
// resetting overridden ties, toggling direction and artificial end ties.
#include "TessaryShared/drawmodel/DrawModel.h"

#include "TessaryShared/drawmodel/DrawModelSupport.h"
#include "TessaryShared/geometry/DrawLog.h"

#include "VexillaLib/paths/Path.h"

#include <algorithm>
#include <unordered_set>

namespace TessaryShared {

using namespace DrawModelSupport;

namespace {

// Both ends of a tie (normalised) projected onto an outline in symbol space;
// none without the outline or when an end cannot be placed.
std::optional<std::pair<ProjectedTieEnd, ProjectedTieEnd>> projected(const ConstructedPath *path,
                                                                     const SymbolGeometry &geometry, GkPoint start,
                                                                     GkPoint end)
{
    // The path is tested first and a failed conversion leaves its optional empty, so
    // nearestPosition is reached only with a real outline and a real point. One missing end
    // discards the other as well: callers get both positions or nothing.
    const auto startThere = geometry.toSymbolSpace(start), endThere = geometry.toSymbolSpace(end);
    const auto s = path && startThere ? path->nearestPosition(*startThere) : std::nullopt;
    const auto e = path && endThere ? path->nearestPosition(*endThere) : std::nullopt;
    if (!s || !e)
        return std::nullopt;
    return std::pair{*s, *e};
}

// Removes at most one element, the first match in list order, and leaves the list as it is when
// nothing matches. The delete steps rely on this, because a master may hold no counterpart of the
// tie being removed.
template <class Matches>
void eraseFirst(std::vector<RailRoadTie> &ties, Matches &&matches)
{
    const auto it = std::find_if(ties.begin(), ties.end(), matches);
    if (it != ties.end())
        ties.erase(it);
}

} // namespace

// Stores the tie at regular first, then places counterparts at ultralight and black that share its
// linkedID but get random ids of their own. The result is the id of the regular tie. None does not
// mean that nothing changed: when the ends cannot be projected onto the outline, the regular tie
// is already stored, without counterparts.
std::optional<Platform::Uuid> DrawModel::addTie(GkPoint start, GkPoint end, const std::string &layerID,
                                                const SymbolRenderingMetrics &metrics,
                                                const DrawRenderingData &rendering, bool isArtificialEndTie,
                                                std::optional<Platform::Uuid> artificialStartTieID,
                                                std::optional<std::int64_t> favoredSubpathIndex) const
{
    if (metrics.weight != HaldenWeight::regular) {
        drawLogger().error("Ties can only be added to the regular weight.");
        return std::nullopt;
    }
    // Off the masters nothing would be stored; a point that is not finite
    // could never be saved.
    if (!MainWeight::fromMetrics(metrics) || !isFinite(start) || !isFinite(end))
        return std::nullopt;
    RailRoadTie tie(start, end, favoredSubpathIndex);
    if (isArtificialEndTie) {
        tie.isArtificialEndTie = true;
        tie.articialLinkedStartTieId = artificialStartTieID;
    }
    const SymbolGeometry geometry = SymbolGeometry::at(metrics, rendering.renderableSymbol);
    const auto path = constructedPath(layerID, std::nullopt, metrics, rendering);

    // A tie's id differs from master to master, so the start tie's linkedID is what carries over
    // to the other two. The lookup follows push_back because growing the vector could invalidate a
    // pointer taken before it.
    std::optional<Platform::Uuid> startTieLinkedID;
    modifyTies(layerID, metrics, rendering.annotationAccess, [&](std::vector<RailRoadTie> &ties) {
        ties.push_back(tie);
        if (isArtificialEndTie && artificialStartTieID)
            if (const RailRoadTie *startTie = firstTie(ties, *artificialStartTieID))
                startTieLinkedID = startTie->linkedID;
    });

    const auto ends = projected(path.get(), geometry, start, end);
    if (!ends)
        return std::nullopt;
    // A master where the tie cannot be placed is skipped, and the other one still gets its
    // counterpart. interpolateTie runs before the counterpart is filed, so it sees the section as
    // it was and can tell whether this is the first tie there.
    for (MainWeight master : {MainWeight::ultralight, MainWeight::black}) {
        const SymbolRenderingMetrics there = atMaster(metrics, master);
        const auto placed = interpolateTie(ends->first, ends->second, there, layerID, rendering, false);
        if (!placed)
            continue;
        RailRoadTie counterpart =
            RailRoadTie::memberwise(Platform::Uuid::random(), tie.linkedID, placed->first, placed->second,
                                    tie.isArtificialEndTie, tie.favoredSubpathIndex, false, false,
                                    RailRoadTieStyle::automatic);
        // Links the counterpart to the start tie of its own master. With a start tie of id A and
        // linkedID L at regular, and id B and linkedID L at black, the end tie stored at black
        // names B.
        if (isArtificialEndTie && startTieLinkedID)
            if (const auto section = layerSection(annotation(rendering.annotationAccess), layerID, there))
                if (const RailRoadTie *startTie = firstLinkedTie(section->ties, *startTieLinkedID))
                    counterpart.articialLinkedStartTieId = startTie->id;
        modifyTies(layerID, there, rendering.annotationAccess,
                   [&](std::vector<RailRoadTie> &ties) { ties.push_back(counterpart); });
    }
    return tie.id;
}

// Carries two outline positions to another master by segment number, which relies on both outlines
// numbering their segments alike: a start on segment 4 at parameter 0.25 lands a quarter of the
// way along segment 4 of the target. The ends come back normalised, ready to be stored by the
// caller; if either cannot be placed, the result is none.
std::optional<TieEnds> DrawModel::interpolateTie(const ProjectedTieEnd &start, const ProjectedTieEnd &end,
                                                 const SymbolRenderingMetrics &targetMetrics,
                                                 const std::string &layerID, const DrawRenderingData &rendering,
                                                 bool mapEndsIndependently) const
{
    // The regular Bézier parameter is taken as a fraction of the target segment's length.
    const auto path = constructedPath(layerID, std::nullopt, targetMetrics, rendering);
    std::optional<GkPoint> startThere, endThere;
    if (path) {
        startThere = path->pointInSegment(start.segment, start.parameter);
        endThere = path->pointInSegment(end.segment, end.parameter);
    }
    bool isFirstTie = false;
    // When the target section already has ties, the end is taken opposite the mapped start, and
    // the mapped end serves only if there is no opposite point. For a first tie both mapped ends
    // stand. During a move or a reset the tie's own counterpart is normally in the section, so
    // even a lone tie does not count as first.
    if (!mapEndsIndependently) {
        const auto section = layerSection(annotation(rendering.annotationAccess), layerID, targetMetrics);
        isFirstTie = !section || section->ties.empty();
        if (startThere && endThere && !isFirstTie)
            endThere = path->oppositePoint(*startThere, false).value_or(*endThere);
    }
    const SymbolGeometry geometry = SymbolGeometry::at(targetMetrics, rendering.renderableSymbol);
    const auto startNormalized = startThere ? geometry.toNormalized(*startThere) : std::nullopt;
    const auto endNormalized = endThere ? geometry.toNormalized(*endThere) : std::nullopt;
    if (startNormalized && endNormalized)
        return TieEnds{*startNormalized, *endNormalized};
    // isFirstTie stays false when the ends are mapped independently, so a failure there logs the
    // general message.
    const std::string weight = targetMetrics.weight.displayName();
    if (isFirstTie)
        drawLogger().error("    First Tie - Interpolation to weight %s failed.\n"
                           "    This will result in a mismatched number of ties.",
                           weight.c_str());
    else
        drawLogger().error("    Interpolation to weight %s failed.\n"
                           "    This will result in a mismatched number of ties.",
                           weight.c_str());
    return std::nullopt;
}

// The end tie lies on the same two points as its start tie and differs by the artificial flag and
// the link to startTie.id. The start tie has to be in normalised space, since addTie stores the
// points as given.
void DrawModel::addArtificialEndTie(const RailRoadTie &startTie, const std::string &layerID,
                                    const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const
{
    addTie(startTie.start, startTie.end, layerID, metrics, rendering, true, startTie.id, std::nullopt);
}

// Adds an end tie when the given tie is alone in its list and joins two different subpaths. A
// single tie from subpath 0 to subpath 1 qualifies; one from 0 to 0, or one that shares its list
// with a second tie, does not.
void DrawModel::addArtificialEndTieIfNeeded(std::optional<Platform::Uuid> tieID, const std::string &layerID,
                                            const SymbolRenderingMetrics &metrics,
                                            const DrawRenderingData &rendering) const
{
    if (!tieID)
        return;
    const UnifiedSymbolAnnotation current = annotation(rendering.annotationAccess);
    const SymbolGeometry geometry = SymbolGeometry::at(metrics, rendering.renderableSymbol);
    const auto section = layerSection(current, layerID, metrics);
    const auto path = layerPath(current, layerID, geometry);
    if (!section || !path)
        return;
    const TieSubpathTable table = tieSubpathData(section->ties, true, layerID, metrics, rendering);
    const std::vector<TieSubpathData> *run = listHolding(table, *tieID);
    if (!run || run->size() != 1 || run->front().startIndex == run->front().endIndex)
        return;
    const TieSubpathData &alone = run->front();
    // Ties in the table are in symbol space and must be converted back before their points can be
    // stored.
    const auto startTie = geometry.toNormalized(alone.tie);
    if (!startTie)
        return;
    addArtificialEndTie(*startTie, layerID, metrics, rendering);
    // The sign of the area tells which way the start subpath winds. An area of -1200 toggles the
    // start tie's direction, 1200 leaves it, and so does a start index without a subpath.
    const auto bySubpath = subpathsByIndex(path->get());
    const auto startSubpath = bySubpath.find(SubpathIndex(alone.startIndex));
    if (startSubpath != bySubpath.end() && VexillaLib::Path::from(startSubpath->second.get()).signedArea() < 0)
        toggleDirection(*tieID, layerID, metrics, rendering);
}

namespace {

// Moves one tie; false when nothing further moves with it (no such tie, or a
// regular tie whose counterparts cannot be placed).
bool moveOne(const DrawModel &model, Platform::Uuid id, GkPoint start, GkPoint end, const std::string &layerID,
             const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering, bool mapEndsIndependently)
{
    AnnotationAccess &symbol = rendering.annotationAccess;
    std::optional<Platform::Uuid> linked;
    const bool isRegular = metrics.weight == HaldenWeight::regular;
    // linked is set only inside the edit, so it also tells whether the tie was found. Off regular
    // the tie is marked overridden, which keeps later moves of the regular tie from repositioning
    // it.
    model.modifyTie(id, layerID, metrics, symbol, [&](RailRoadTie &tie) {
        tie.start = start;
        tie.end = end;
        if (!isRegular)
            tie.isOverridden = true;
        linked = tie.linkedID;
    });
    if (!linked)
        return false;
    // A move at ultralight or black leaves the other masters alone; returning true still lets the
    // artificial end tie follow.
    if (!isRegular)
        return true;
    const auto path = model.constructedPath(layerID, std::nullopt, metrics, rendering);
    const SymbolGeometry geometry = SymbolGeometry::at(metrics, rendering.renderableSymbol);
    // The new points are projected, because the counterparts follow the tie to where it is now. On
    // failure the regular tie has already moved, while its counterparts keep their places.
    const auto ends = projected(path.get(), geometry, start, end);
    if (!ends)
        return false;
    for (MainWeight master : {MainWeight::ultralight, MainWeight::black}) {
        const SymbolRenderingMetrics there = atMaster(metrics, master);
        const auto placed = model.interpolateTie(ends->first, ends->second, there, layerID, rendering,
                                                 mapEndsIndependently);
        if (!placed)
            continue;
        // The flag is tested on the counterpart itself, master by master: one overridden at black
        // stays put while the one at ultralight still follows.
        model.modifyLinkedTie(*linked, layerID, there, symbol, [&](RailRoadTie &tie) {
            if (tie.isOverridden)
                return;
            tie.start = placed->first;
            tie.end = placed->second;
        });
    }
    return true;
}

} // namespace

// An artificial end tie receives the same points as the tie it belongs to. Moving A with end tie E
// takes two passes: A with the caller's mapping, then E with its ends not mapped independently. If
// no tie names E as its start, the search ends the loop.
void DrawModel::moveTie(Platform::Uuid id, GkPoint start, GkPoint end, const std::string &layerID,
                        const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering,
                        bool mapEndsIndependently) const
{
    if (!MainWeight::fromMetrics(metrics) || !isFinite(start) || !isFinite(end))
        return;
    // The moved tie, then its artificial end tie, whose own end tie would
    // follow in turn; a chain that comes back to a moved tie ends there.
    std::unordered_set<Platform::Uuid> moved;
    Platform::Uuid current = id;
    bool independently = mapEndsIndependently;
    while (moved.insert(current).second &&
           moveOne(*this, current, start, end, layerID, metrics, rendering, independently)) {
        // Read again on each pass, because moveOne has just written to the annotation.
        const auto section = layerSection(annotation(rendering.annotationAccess), layerID, metrics);
        if (!section)
            return;
        const auto endTie = std::find_if(section->ties.begin(), section->ties.end(), [&](const RailRoadTie &t) {
            return t.articialLinkedStartTieId == current;
        });
        if (endTie == section->ties.end())
            return;
        current = endTie->id;
        independently = false;
    }
}

// Removes the tie by id at the edited master, its counterparts by linkedID at the others, and then
// the attachments. The rest of the run goes too if the tie was the layer's first and is paired.
void DrawModel::deleteTie(Platform::Uuid id, const std::string &layerID, const SymbolRenderingMetrics &metrics,
                          const DrawRenderingData &rendering) const
{
    const auto master = MainWeight::fromMetrics(metrics);
    if (!master)
        return;
    AnnotationAccess &symbol = rendering.annotationAccess;
    std::optional<RailRoadTie> removed;
    bool wasFirst = false;
    modifyTies(layerID, metrics, symbol, [&](std::vector<RailRoadTie> &ties) {
        const auto it = std::find_if(ties.begin(), ties.end(), [&](const RailRoadTie &t) { return t.id == id; });
        if (it == ties.end())
            return;
        // The copy and the position are taken before erase, which invalidates the iterator; the
        // copy drives the rest of the deletion.
        removed = *it;
        wasFirst = it == ties.begin();
        ties.erase(it);
    });
    if (!removed)
        return;
    const std::array<MainWeight, 3> masters = mastersFrom(*master);
    // Starts at 1 because entry 0 is the master already edited. A deletion at black leaves
    // ultralight and regular to visit.
    for (std::size_t m = 1; m < masters.size(); ++m)
        modifyTies(layerID, atMaster(metrics, masters[m]), symbol, [&](std::vector<RailRoadTie> &ties) {
            eraseFirst(ties, [&](const RailRoadTie &t) { return t.linkedID == removed->linkedID; });
        });

    // The attachments hanging on a removed tie go with it.
    auto removeAttachmentsOn = [&](const std::unordered_set<Platform::Uuid> &tieIDs) {
        // The search covers the sections of all reachable layers, so an attachment filed under
        // another layer is found too. The loop holds its own copies of the sections, so
        // removeAttachment can change the annotation meanwhile.
        for (const auto &[owner, section] : sectionsInLayerOrder(annotation(symbol), metrics))
            for (const DrawAttachment &attachment : section.attachments)
                if (tieIDs.contains(attachment.attachingTieId) || tieIDs.contains(attachment.anchorTieID))
                    removeAttachment(attachment.id, owner, metrics, rendering);
    };
    removeAttachmentsOn({removed->id});

    // The start tie of a run across two subpaths takes the rest of its run
    // along (the ties filed under its key); other runs of the layer stay.
    if (!wasFirst || !isPairedTie(*removed, layerID, metrics, rendering))
        return;
    // The removed tie is no longer in the section, so it is filed by itself to learn its key, and
    // the remaining ties are then filed to find the list under that key. If A shared its key with
    // B while C has another, deleting A takes B along and leaves C.
    const TieSubpathTable own = tieSubpathData(std::span(&*removed, 1), true, layerID, metrics, rendering);
    const auto section = layerSection(annotation(symbol), layerID, metrics);
    if (own.empty() || !section)
        return;
    const TieSubpathTable table = tieSubpathData(section->ties, true, layerID, metrics, rendering);
    const auto run = table.find(own.begin()->first);
    if (run == table.end() || run->second.empty())
        return;
    std::vector<Platform::Uuid> ids, linkedIDs;
    for (const TieSubpathData &filed : run->second) {
        ids.push_back(filed.tie.id);
        linkedIDs.push_back(filed.tie.linkedID);
    }
    // Entry 0 is included this time, because the rest of the run is still stored at the edited
    // master. Ids match there, linkedIDs at the other two.
    for (MainWeight weight : masters)
        modifyTies(layerID, atMaster(metrics, weight), symbol, [&](std::vector<RailRoadTie> &ties) {
            const bool byID = weight == *master;
            for (const Platform::Uuid &wanted : byID ? ids : linkedIDs)
                eraseFirst(ties, [&](const RailRoadTie &t) { return (byID ? t.id : t.linkedID) == wanted; });
        });
    removeAttachmentsOn(std::unordered_set<Platform::Uuid>(ids.begin(), ids.end()));
}

// Puts the tie back where interpolation from its regular counterpart places it. The flag is
// cleared first and stays cleared if the regular tie, its outline or a placement is missing; the
// tie then keeps its position.
void DrawModel::resetOverriddenTie(Platform::Uuid id, const std::string &layerID,
                                   const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const
{
    std::optional<Platform::Uuid> linked;
    modifyTies(layerID, metrics, rendering.annotationAccess, [&](std::vector<RailRoadTie> &ties) {
        const auto it = std::find_if(ties.begin(), ties.end(), [&](const RailRoadTie &t) { return t.id == id; });
        if (it == ties.end())
            return;
        linked = it->linkedID;
        it->isOverridden = false;
    });
    if (!linked)
        return;
    const SymbolRenderingMetrics regular = atMaster(metrics, MainWeight::regular);
    const auto section = layerSection(annotation(rendering.annotationAccess), layerID, regular);
    // regularTie points into section, so section has to outlive its uses below.
    const RailRoadTie *regularTie = section ? firstLinkedTie(section->ties, *linked) : nullptr;
    const auto path = regularTie ? constructedPath(layerID, std::nullopt, regular, rendering) : nullptr;
    if (!path)
        return;
    const SymbolGeometry geometry = SymbolGeometry::at(regular, rendering.renderableSymbol);
    const auto ends = projected(path.get(), geometry, regularTie->start, regularTie->end);
    const auto placed =
        ends ? interpolateTie(ends->first, ends->second, metrics, layerID, rendering, false) : std::nullopt;
    if (!placed)
        return;
    modifyLinkedTie(*linked, layerID, metrics, rendering.annotationAccess, [&](RailRoadTie &tie) {
        tie.start = placed->first;
        tie.end = placed->second;
    });
}

// Loops over copied sections, since each reset writes to the annotation. Overrides at other
// masters are not looked at.
void DrawModel::clearAllOverridenTies(const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const
{
    if (!MainWeight::fromMetrics(metrics))
        return;
    for (const auto &[layerID, section] : sectionsInLayerOrder(annotation(rendering.annotationAccess), metrics))
        for (const RailRoadTie &tie : section.ties)
            if (tie.isOverridden)
                resetOverriddenTie(tie.id, layerID, metrics, rendering);
}

// A tie reached by the edit flips its own flag instead of taking over a shared value, so
// counterparts that differed before still differ afterwards.
void DrawModel::toggleDirection(Platform::Uuid tieID, const std::string &layerID,
                                const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const
{
    editWithCounterparts(tieID, layerID, metrics, rendering,
                         [](RailRoadTie &tie) { tie.pairedPathsInverted = !tie.pairedPathsInverted; });
}

} // namespace TessaryShared
