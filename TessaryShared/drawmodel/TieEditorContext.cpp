/*
 * Answers the questions of a tie editor: which ties are paired, what number a tie shows, which way
 * it runs and where a dragged point snaps. DrawModelTieEditorDrawing passes such questions to the
 * draw model with one fixed set of metrics and rendering data, and TieEditorContext adds the view
 * transform, the selected layer and memos of recent answers. Points go from view to symbol to
 * normalised space on the way in and back again for display. The free tieRenderingData function
 * gathers the answers for one tie into a record and keeps it in a cache.
 */
#include "TessaryShared/drawmodel/TieEditorContext.h"

#include "TessaryShared/renderable/RenderableSymbol.h"

#include <algorithm>
#include <cmath>

namespace TessaryShared {

// --- The draw model's answers ------------------------------------------------

std::optional<TieArrowAngles> DrawModelTieEditorDrawing::tieRenderingData(std::span<const RailRoadTie> ties,
                                                                          const std::string &layerID) const
{
    return drawModel_.tieRenderingData(ties, layerID, metrics_, rendering_);
}

bool DrawModelTieEditorDrawing::isPairedTie(const RailRoadTie &tie, const std::string &layerID) const
{
    return drawModel_.isPairedTie(tie, layerID, metrics_, rendering_);
}

// Asks about the ties one at a time. If an id occurs twice in the list, try_emplace keeps the
// first answer.
std::unordered_map<Platform::Uuid, bool> TieEditorDrawing::pairedTies(std::span<const RailRoadTie> among,
                                                                       const std::string &layerID) const
{
    std::unordered_map<Platform::Uuid, bool> paired;
    for (const RailRoadTie &tie : among)
        paired.try_emplace(tie.id, isPairedTie(tie, layerID));
    return paired;
}

std::unordered_map<Platform::Uuid, bool> DrawModelTieEditorDrawing::pairedTies(std::span<const RailRoadTie> among,
                                                                                const std::string &layerID) const
{
    // Each tie is filed on its own terms, so one filing of them all answers for each.
    std::unordered_map<Platform::Uuid, bool> paired;
    // A tie counts as paired when its ends lie on different subpaths: 0 and 1 give true, 2 and 2
    // give false.
    for (const auto &[key, list] : drawModel_.tieSubpathData(among, true, layerID, metrics_, rendering_))
        for (const TieSubpathData &filed : list)
            paired.try_emplace(filed.tie.id, filed.startIndex != filed.endIndex);
    // Fills in false for ties that were filed nowhere, so each id in the list gets an entry.
    // try_emplace leaves the answers from the filing untouched.
    for (const RailRoadTie &tie : among)
        paired.try_emplace(tie.id, false);
    return paired;
}

std::vector<RailRoadTie> DrawModelTieEditorDrawing::endTies(std::span<const RailRoadTie> ties,
                                                            const std::string &layerID) const
{
    return drawModel_.endTies(ties, layerID, metrics_, rendering_);
}

std::vector<RailRoadTie> DrawModelTieEditorDrawing::pairedTieOrder(const RailRoadTie &tie,
                                                                   std::span<const RailRoadTie> ties,
                                                                   const std::string &layerID) const
{
    return drawModel_.pairedTieOrder(tie, ties, layerID, metrics_, rendering_);
}

std::map<std::int64_t, std::vector<Platform::Uuid>>
DrawModelTieEditorDrawing::tieNumberGroups(std::span<const RailRoadTie> ties, const std::string &layerID) const
{
    return drawModel_.tieNumbering(ties, layerID, metrics_, rendering_);
}

std::unordered_map<Platform::Uuid, bool>
DrawModelTieEditorDrawing::startsAreClosestStarts(std::span<const RailRoadTie> among, const std::string &layerID) const
{
    // A tie whose end lies farther along its run than its start has its
    // start closest to the run's start.
    return drawModel_.forwardTies(among, layerID, metrics_, rendering_);
}

std::optional<GkPoint> DrawModelTieEditorDrawing::snappedPoint(GkPoint point, const std::string &layerID) const
{
    return drawModel_.snappedPoint(point, layerID, metrics_, rendering_);
}

std::vector<GkPoint> DrawModelTieEditorDrawing::pathVertices(const std::string &layerID) const
{
    return drawModel_.pathVertices(layerID, metrics_, rendering_);
}

std::optional<GkPoint> DrawModelTieEditorDrawing::normalizedPoint(GkPoint symbolPoint) const
{
    // The qualification is needed: inside the class the plain name finds this member, which hides
    // the free function.
    return TessaryShared::normalizedPoint(symbolPoint, metrics_, rendering_.renderableSymbol);
}

std::optional<GkPoint> DrawModelTieEditorDrawing::denormalizedPoint(GkPoint point) const
{
    return TessaryShared::denormalizedPoint(point, metrics_, rendering_.renderableSymbol);
}

// --- The editor's queries ---------------------------------------------------

namespace {

// A uniform scale of 2 gives 2 * 2 - 0 = 4 and can be inverted; a scale of 0 gives 0 and cannot.
// The finiteness test also rejects NaN, which would pass the comparison with 0.
bool isInvertible(const GkAffineTransform &t)
{
    const double det = t.a * t.d - t.b * t.c;
    return det != 0 && std::isfinite(det);
}

// Positions count from 1, as shown to the user: the second id in the list gives 2, an absent one
// none.
std::optional<std::int64_t> positionOf(const Platform::Uuid &id, const std::vector<Platform::Uuid> &ids)
{
    const auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end())
        return std::nullopt;
    return static_cast<std::int64_t>(it - ids.begin()) + 1;
}

} // namespace

// The view transform is undone first, because the drawing normalises points in symbol space. A
// transform that cannot be inverted, such as one of zero scale, gives none.
std::optional<GkPoint> TieEditorContext::normalizedPoint(GkPoint viewPoint) const
{
    if (!isInvertible(state_.transform))
        return std::nullopt;
    return drawing_.normalizedPoint(
        GkPointApplyAffineTransform(viewPoint, GkAffineTransformInvert(state_.transform)));
}

std::optional<GkPoint> TieEditorContext::viewPoint(GkPoint normalized) const
{
    const std::optional<GkPoint> symbolPoint = drawing_.denormalizedPoint(normalized);
    if (!symbolPoint)
        return std::nullopt;
    return GkPointApplyAffineTransform(*symbolPoint, state_.transform);
}

// Asks the drawing once per layer and keeps the answer, even when it is none. The entry is keyed
// by the layer alone, so it stands for one value of shownTies.
std::optional<TieArrowAngles> TieEditorContext::tieRenderingData(const std::string &layerID) const
{
    if (!state_.shownTies)
        return std::nullopt;
    auto known = startTies_.find(layerID);
    if (known == startTies_.end())
        known = startTies_.emplace(layerID, drawing_.tieRenderingData(*state_.shownTies, layerID)).first;
    return known->second;
}

// Holds the answer for one list of ties and asks again when the list differs in length, content or
// order. Drawing five ties against the same list therefore asks once. The selected layer is not
// part of the comparison, so an answer belongs to the layer selected when it was computed. The
// reference stays good until the memo is refilled.
template <class Answer, class Ask>
const Answer &TieEditorContext::remembered(AmongMemo<Answer> &memo, std::span<const RailRoadTie> among, Ask ask) const
{
    if (!memo.answer || !std::equal(among.begin(), among.end(), memo.among.begin(), memo.among.end())) {
        memo.among.assign(among.begin(), among.end());
        memo.answer = ask();
    }
    return *memo.answer;
}

std::optional<std::int64_t> TieEditorContext::tieNumber(const RailRoadTie &tie, std::span<const RailRoadTie> among,
                                                        bool isStartTie, bool isEndTie, bool isPairedPath) const
{
    if (isStartTie || isEndTie || !state_.selectedLayerID || tie.style == RailRoadTieStyle::corner)
        return std::nullopt;
    const std::string &layerID = *state_.selectedLayerID;
    // The order of a paired run depends on the tie asked about, so it is fetched for each call
    // instead of going through the memo.
    if (isPairedPath) {
        std::vector<Platform::Uuid> order;
        for (const RailRoadTie &t : drawing_.pairedTieOrder(tie, among, layerID))
            order.push_back(t.id);
        return positionOf(tie.id, order);
    }
    // Numbers restart in each group: with groups [A, B] and [C], B gets 2 and C gets 1. A tie
    // found in no group gets no number.
    const auto &groups = remembered(numberGroups_, among, [&] { return drawing_.tieNumberGroups(among, layerID); });
    for (const auto &[key, group] : groups)
        if (const auto position = positionOf(tie.id, group))
            return position;
    return std::nullopt;
}

bool TieEditorContext::startIsClosestStart(const RailRoadTie &tie, std::span<const RailRoadTie> among) const
{
    if (!state_.selectedLayerID)
        return true;
    const auto &closest = remembered(closestStarts_, among, [&] {
        return drawing_.startsAreClosestStarts(among, *state_.selectedLayerID);
    });
    // Without a known answer the start counts as the closest, the same default as with no layer
    // selected.
    const auto it = closest.find(tie.id);
    return it == closest.end() || it->second;
}

bool TieEditorContext::isPairedTie(const RailRoadTie &tie, std::span<const RailRoadTie> among) const
{
    if (!state_.selectedLayerID)
        return false;
    const auto &paired =
        remembered(paired_, among, [&] { return drawing_.pairedTies(among, *state_.selectedLayerID); });
    // The memo covers only the ties in the list; a tie from outside it is asked about directly.
    const auto it = paired.find(tie.id);
    return it == paired.end() ? drawing_.isPairedTie(tie, *state_.selectedLayerID) : it->second;
}

std::vector<SnapGuidePointType> TieEditorContext::guides() const
{
    std::vector<SnapGuidePointType> guides;
    if (!state_.selectedLayerID)
        return guides;
    // Vertices need only the view transform, while tie ends are normalised and go through
    // viewPoint. Vertices are listed before ties, and snappedPoint depends on that order when two
    // candidates are equally near.
    for (const GkPoint &vertex : drawing_.pathVertices(*state_.selectedLayerID))
        guides.emplace_back(SnapGuideVertex{GkPointApplyAffineTransform(vertex, state_.transform)});
    if (state_.secondaryTies)
        for (const RailRoadTie &tie : *state_.secondaryTies) {
            const auto start = viewPoint(tie.start), end = viewPoint(tie.end);
            if (start && end)
                guides.emplace_back(SnapGuideTie{*start, *end});
        }
    return guides;
}

std::vector<SnapGuidePoint> TieEditorContext::snapGuidePoints() const
{
    // The ids are random on each call, so they cannot be used to match guides between two calls.
    std::vector<SnapGuidePoint> points;
    for (SnapGuidePointType &type : guides())
        points.push_back({Platform::Uuid::random(), std::move(type)});
    return points;
}

// Works in view space: the pointer is placed on the outline, and the guides are then measured from
// that outline point. None means that no snap applies, which is also the result when the outline
// point is found but no guide lies near it.
std::optional<GkPoint> TieEditorContext::snappedPoint(GkPoint p) const
{
    if (!state_.shouldSnap || !state_.selectedLayerID)
        return std::nullopt;
    const std::optional<GkPoint> normalized = normalizedPoint(p);
    const std::optional<GkPoint> onOutline =
        normalized ? drawing_.snappedPoint(*normalized, *state_.selectedLayerID) : std::nullopt;
    const std::optional<GkPoint> outlinePoint = onOutline ? viewPoint(*onOutline) : std::nullopt;
    if (!outlinePoint)
        return std::nullopt;
    const GkPoint P = *outlinePoint;

    // Distances run from the outline point; a tie guide fixes one coordinate
    // and keeps the pointer's other one. The first nearest candidate wins.
    std::optional<double> bestDistance;
    GkPoint best{0, 0};
    const auto consider = [&](double distance, GkPoint point) {
        // The strict comparison lets an earlier candidate keep its place at equal distance.
        if (!bestDistance || distance < *bestDistance) {
            bestDistance = distance;
            best = point;
        }
    };
    for (const SnapGuidePointType &guide : guides()) {
        if (const auto *vertex = std::get_if<SnapGuideVertex>(&guide)) {
            const double distance = std::hypot(vertex->point.x - P.x, vertex->point.y - P.y);
            if (distance <= TieSnapping::vertexDistance)
                consider(distance, vertex->point);
            continue;
        }
        const auto &tie = std::get<SnapGuideTie>(guide);
        // With the outline point at (100, 50), the pointer at (104, 58) and a tie start at x =
        // 101, the first test has distance 1 and offers (101, 58).
        const std::pair<double, GkPoint> tests[] = {
            {std::abs(tie.start.x - P.x), {tie.start.x, p.y}},
            {std::abs(tie.start.y - P.y), {p.x, tie.start.y}},
            {std::abs(tie.end.x - P.x), {tie.end.x, p.y}},
            {std::abs(tie.end.y - P.y), {p.x, tie.end.y}},
        };
        // The first test within the limit speaks for the whole tie, even if a later one is nearer,
        // so the order of the tests matters: start before end, x before y.
        for (const auto &[distance, point] : tests)
            if (distance <= TieSnapping::tieDistance) {
                consider(distance, point);
                break;
            }
    }
    if (!bestDistance)
        return std::nullopt;
    return best;
}

// --- Per-tie records --------------------------------------------------------

TieRenderingData tieRenderingData(const RailRoadTie &tie, std::span<const RailRoadTie> ties,
                                  const std::string &layerID, std::span<const RailRoadTie> endTies,
                                  const TieEditorContext &editor, DrawRenderingDataModel &cache)
{
    // A cached record is found by the tie and its list; layerID and endTies take no part in the
    // lookup.
    if (auto cached = cache.renderingData(tie, ties))
        return *cached;

    const std::optional<TieArrowAngles> starts = editor.tieRenderingData(layerID);
    TieRenderingData data;
    data.isStartTie = starts && starts->contains(tie.id);
    // The editor's memoised answer is for the selected layer, so a tie of another layer is put to
    // the drawing directly.
    data.isPairedPath = layerID == editor.state().selectedLayerID ? editor.isPairedTie(tie, ties)
                                                                  : editor.drawing().isPairedTie(tie, layerID);
    data.angles = arrowAngles(tie.id, starts, data.isPairedPath, ties);
    // The order of these steps matters: pairing decides the angles and rules out an end tie, and
    // the number needs all three flags.
    data.isEndTie = !data.isPairedPath && std::any_of(endTies.begin(), endTies.end(),
                                                      [&](const RailRoadTie &end) { return end.id == tie.id; });
    data.number = editor.tieNumber(tie, ties, data.isStartTie, data.isEndTie, data.isPairedPath);
    data.startIsClosestStart = editor.startIsClosestStart(tie, ties);
    cache.setRenderingData(data, tie, ties);
    return data;
}

} // namespace TessaryShared
