/*
 * Files every tie end on a subpath, measures where along that subpath it lies, and turns the
 * result into clip-stroke keyframes. Filing comes first: tieSubpathData assigns a tie's start,
 * then its end in the light of that start, and groups the ties in a table. The variable draw and
 * the attachment preview both walk this table, ask the draw cache for each tie's progress, measure
 * both ends and sort what they collected. The DrawCache passed through nearly every call is the
 * shared state: it supplies the constructed paths and remembers nearest positions, interpolated
 * ties and finished keyframes. The remaining functions find end ties, choose flags and carry
 * attachments from one tie list to another.
 */
#include "TessaryShared/drawguides/TieKeyframes.h"

#include "TessaryShared/drawguides/TieCoordinates.h"
#include "TessaryShared/drawguides/TieInterpolation.h"
#include "TessaryShared/geometry/DrawLog.h"
#include "TessaryShared/geometry/PointMath.h"

#include "VexillaLib/paths/Path.h"

#include <algorithm>
#include <limits>
#include <string>

namespace TessaryShared {

namespace {

using Flags = ClipStrokeKeyframeFlags;
using Distance = VexillaLib::PathTypes::KeyframeDistance;

// A fraction outside [0, 1), or not a number, is 0.
float fractionClamp(float f) { return f >= 0 && f < 1 ? f : 0; }

// The subpath at a local index, or null.
const Platform::GkPathPtr *subpathAt(std::span<const Platform::GkPathPtr> subpaths, std::int64_t index)
{
    // The pointer leads into the caller's list and lives no longer than that list. The callers
    // skip a table key or tie on null, which is how a favoured index that names no subpath drops
    // out.
    return index >= 0 && static_cast<std::size_t>(index) < subpaths.size() ? &subpaths[static_cast<std::size_t>(index)]
                                                                            : nullptr;
}

ClipStrokeKeyframe makeKeyframe(Flags flags, float progress, float distance0, float distance1)
{
    ClipStrokeKeyframe keyframe;
    keyframe.flags = flags;
    keyframe.progress = progress;
    keyframe.distance0 = Distance(static_cast<double>(distance0));
    keyframe.distance1 = Distance(static_cast<double>(distance1));
    return keyframe;
}

// Nearest positions asked of the paths themselves.
struct AskPath {
    std::optional<NearestPosition> operator()(const ConstructedPath &path, GkPoint point) const
    {
        return path.nearestPosition(point);
    }
};

// One search serves two callers: assignedSubpath reads a plain list and asks the paths directly,
// while tieSubpathData reads through pointers into the draw cache and supplies a remembered
// nearest-position lookup.
template <class PathAt, class Nearest = AskPath>
SubpathAssignment assign(GkPoint point, const RailRoadTie &tie, const std::optional<SubpathAssignment> &previous,
                         std::size_t n, PathAt &&pathAt, Nearest &&nearestOf = AskPath())
{
    const auto count = static_cast<std::int64_t>(n);
    std::int64_t index = 0;
    bool valid = false;
    // A favoured subpath is taken without measuring any distance. Both ends of such a tie
    // therefore get the same index when filed, and the tie never joins two subpaths.
    if (tie.favoredSubpathIndex) {
        const std::int64_t f = *tie.favoredSubpathIndex;
        // The index is handed back unchanged rather than clamped, so the tie is filed under a key
        // that matches no subpath instead of landing on a wrong one.
        if (f < 0 || f >= count)
            return {f, previous ? previous->path : Platform::GkMutablePathPtr().snapshot(), false};
        index = f;
        valid = true;
    } else {
        double best = std::numeric_limits<double>::max();
        for (std::size_t k = 0; k < n; ++k) {
            const ConstructedPath &path = pathAt(k);
            if (path.segments.empty())
                continue;
            const auto near = nearestOf(path, point);
            if (!near)
                continue;
            const double d = PointMath::distance(point, near->point);
            // With distances 4, 1.5 and 1.5 the index ends at 2, because an equal distance
            // replaces the earlier find. A distance that is not a number fails the comparison and
            // is never chosen.
            if (d <= best) {
                best = d;
                index = static_cast<std::int64_t>(k);
                valid = true;
            }
        }
    }
    // Without subpaths the index is still 0, so this has to come before the lookup below, which
    // would read past an empty list.
    if (n == 0)
        return {0, previous ? previous->path : Platform::GkMutablePathPtr().snapshot(), false};
    // When no subpath gave a nearest position, index 0 is used with valid still false; a lenient
    // caller files the tie there, a strict one rejects it.
    Platform::GkPathPtr path = pathAt(static_cast<std::size_t>(index)).gkPath;
    if (!previous || previous->index == index)
        return {index, std::move(path), valid};
    // A tie joins two subpaths only where one encloses the other, as the outer
    // and inner outline of a ring-shaped stroke do.
    if (boundingBoxesNest(previous->path.get(), path.get()))
        return {index, std::move(path), valid};
    // The end falls back to the start's subpath: with the start on 0 and the end nearest to 2,
    // which does not nest with 0, the result is index 0 and not valid.
    return {previous->index, previous->path, false};
}

std::vector<ClipStrokeKeyframe> makeVariableDrawKeyframes(std::span<const RailRoadTie> ties, GkPathRef layerPath,
                                                          const GkRect &metricsRect, const VariableDrawSlicing &slicing,
                                                          DrawCache &drawCache);

std::string pointDescription(GkPoint point)
{
    return "(" + VexillaLib::doubleDescription(point.x) + ", " + VexillaLib::doubleDescription(point.y) + ")";
}

} // namespace

std::vector<RailRoadTie> tiesOf(std::span<const TieSubpathData> list)
{
    std::vector<RailRoadTie> ties;
    ties.reserve(list.size());
    for (const TieSubpathData &d : list)
        ties.push_back(d.tie);
    return ties;
}

// Lists are searched by ascending key and the first hit wins. The pointer leads into the table and
// must not outlive it.
const std::vector<TieSubpathData> *listHolding(const TieSubpathTable &table, const Platform::Uuid &tieID)
{
    for (const auto &[key, list] : table)
        if (std::any_of(list.begin(), list.end(), [&](const TieSubpathData &d) { return d.tie.id == tieID; }))
            return &list;
    return nullptr;
}

// Pass no previous assignment for a tie's start, and the start's result for its end; without it
// the nesting rule is not applied.
SubpathAssignment assignedSubpath(GkPoint point, const RailRoadTie &tie, const std::optional<SubpathAssignment> &previous,
                                  std::span<const ConstructedPath> constructedPaths)
{
    return assign(point, tie, previous, constructedPaths.size(),
                  [&](std::size_t k) -> const ConstructedPath & { return constructedPaths[k]; });
}

TieSubpathTable tieSubpathData(std::span<const RailRoadTie> ties, std::span<const Platform::GkPathPtr> subpaths,
                               bool strict, DrawCache &drawCache)
{
    // Holds pointers to the cache's own constructed paths, so the references it returns have to
    // stay valid while the remaining subpaths are looked up.
    std::vector<const ConstructedPath *> constructed;
    constructed.reserve(subpaths.size());
    for (const Platform::GkPathPtr &subpath : subpaths)
        constructed.push_back(&drawCache.constructedPath(subpath.get()));
    auto pathAt = [&](std::size_t k) -> const ConstructedPath & { return *constructed[k]; };
    // Every caller files the same ties over the same subpaths many times.
    auto nearestOf = [&](const ConstructedPath &path, GkPoint point) { return drawCache.nearestPosition(path, point); };

    TieSubpathTable table;
    for (std::size_t i = 0; i < ties.size(); ++i) {
        RailRoadTie tie = ties[i];
        std::int64_t s = 0, e = 0;
        // Without subpaths a lenient call still files every tie, with both indices 0, so that no
        // tie is lost from the table.
        if (subpaths.empty()) {
            if (strict)
                return {};
        } else {
            // The start must be assigned first, since its result decides which subpaths the end
            // may lie on.
            const SubpathAssignment start = assign(tie.start, tie, std::nullopt, constructed.size(), pathAt, nearestOf);
            const SubpathAssignment end = assign(tie.end, tie, start, constructed.size(), pathAt, nearestOf);
            // One misfit discards the whole table, including the ties already filed, so a strict
            // caller never sees a partial result.
            if (strict && (!start.valid || !end.valid))
                return {};
            s = start.index;
            e = end.index;
        }
        const std::int64_t key = tie.favoredSubpathIndex.value_or(std::min(s, e));
        // Points and indices are exchanged together, or each end would be measured on the other's
        // subpath. A tie from subpath 2 to subpath 0 gets key 0, startIndex 0 and endIndex 2, with
        // its former end as its start.
        if (e < s) {
            std::swap(tie.start, tie.end);
            std::swap(s, e);
        }
        // Ties are appended in input order, so the front of a list is the earliest input tie on
        // that key. Flags and callers rely on this to recognise the start tie.
        table[key].push_back(TieSubpathData{std::move(tie), static_cast<std::int64_t>(i), s, e});
    }
    return table;
}

std::vector<RailRoadTie> endTies(std::span<const RailRoadTie> ties, const ConstructedPath &path,
                                 GkPathRef layerPath, bool perSubpath, DrawCache &drawCache)
{
    if (!perSubpath)
        return endTies(ties, path, drawCache);
    const std::vector<Platform::GkPathPtr> subpathList = subpaths(layerPath);
    // Filed leniently, so a tie with an end forced onto its start's subpath still takes part. The
    // keys are positions in subpathList, and the indices walked below have to count the same way.
    const TieSubpathTable table = tieSubpathData(ties, subpathList, false, drawCache);
    std::vector<RailRoadTie> result;
    for (const auto &[index, subpath] : subpathsByIndex(layerPath)) {
        const auto list = table.find(index.rawValue);
        if (list == table.end())
            continue;
        // The ties found so far are moved in and come back extended, so each subpath's search
        // knows the results of the ones before it.
        result = endTies(tiesOf(list->second), drawCache.constructedPath(subpath.get()), drawCache, std::move(result));
    }
    return result;
}

SubpathPairing subpathPairing(std::span<const TieSubpathData> tieData, GkPathRef path, DrawCache &drawCache)
{
    const bool paired = std::any_of(tieData.begin(), tieData.end(),
                                    [](const TieSubpathData &d) { return d.startIndex != d.endIndex; });
    // A pair of subpaths settles the matter: the end ties are not searched and the path is never
    // reported as bidirectional.
    if (paired)
        return {true, false};
    // Measured without memos: nothing of this search is kept.
    DrawCache fresh;
    const std::vector<RailRoadTie> ties = tiesOf(tieData);
    // Two or more end ties make the single subpath bidirectional; one or none does not.
    return {false, endTies(ties, drawCache.constructedPath(path), fresh).size() >= 2};
}

float distanceAlongPath(GkPoint point, GkPathRef path, DrawCache &drawCache)
{
    const ConstructedPath &constructed = drawCache.constructedPath(path);
    const auto near = constructed.segments.empty() ? std::nullopt : constructed.nearestPosition(point);
    if (!near) {
        drawLogger().info("Failed to find closest point: %s along path.", pointDescription(point).c_str());
        return 0;
    }
    // Narrowing to float can round a value such as 0.99999999 up to 1. The keyframe builders here
    // pass the result through fractionClamp, which makes that 0, the start of the subpath.
    return static_cast<float>(constructed.progress(near->segment, near->parameter, constructed.length));
}

ClipStrokeKeyframeFlags keyframeFlags(const TieSubpathData &data, std::span<const TieSubpathData> tieData)
{
    Flags flags;
    // The start tie is recognised by id, not by position; with an empty list no tie counts as one.
    const bool isStartTie = !tieData.empty() && data.tie.id == tieData.front().tie.id;
    if (isStartTie && data.startIndex != data.endIndex && data.tie.pairedPathsInverted)
        flags.insert(Flags::invertJoined);
    // Any tie may carry the cap here, whereas makeVariableDrawKeyframes gives it to the first tie
    // of a list only and sets invertJoined without asking for a start tie. The two sets of rules
    // are not interchangeable.
    if (data.tie.useSmartEndCap)
        flags.insert(Flags::lineCap);
    if (data.tie.style == RailRoadTieStyle::corner)
        flags.insert(Flags::corner);
    return flags;
}

void sortKeyframesByDistance(std::vector<ClipStrokeKeyframe> &keyframes)
{
    // The integer part of a distance is the subpath index, so 0.9 on subpath 0 sorts before 1.1 on
    // subpath 1. The sort needs comparable numbers; fractionClamp turns a fraction that is not a
    // number into 0 before it gets here.
    std::stable_sort(keyframes.begin(), keyframes.end(), [](const ClipStrokeKeyframe &a, const ClipStrokeKeyframe &b) {
        return a.distance0.rawValue < b.distance0.rawValue;
    });
}

std::vector<std::int64_t> uniqueMotionGroups(std::span<const std::int64_t> motionGroups)
{
    // The groups 3, 1, 3, 2 become 3, 1, 2. The order matters, because a group's position decides
    // its slice of the draw amount.
    std::vector<std::int64_t> result;
    for (const std::int64_t group : motionGroups)
        if (std::find(result.begin(), result.end(), group) == result.end())
            result.push_back(group);
    return result;
}

std::vector<RailRoadTie> tiesAtMetrics(const RailRoadTieStore &store, const SymbolRenderingMetrics &metrics,
                                       const SubpathIndexSet *layerSubpaths,
                                       const std::optional<SymbolPathStore> &masters, const SymbolPath &rendered,
                                       DrawCache &drawCache)
{
    // A master's own section is returned as it is stored, before the cache or any interpolation is
    // touched.
    if (const auto section = store.section(metrics))
        return section->ties;
    // This check must precede the key, which dereferences the pointer.
    if (!layerSubpaths)
        return {};
    InterpolationKey key{metrics, store, *layerSubpaths, rendered};
    if (const auto it = drawCache.cachedInterpolation.find(key); it != drawCache.cachedInterpolation.end())
        return it->second;
    auto ties = interpolatedTies(store.ultralight.ties, store.regular.ties, store.black.ties, *layerSubpaths,
                                 metrics.weight, metrics.scale, masters, rendered);
    if (!ties && !store.regular.ties.empty())
        drawLogger().info("The ties of a layer cannot be interpolated to %s at scale %s; it has none there.",
                          std::string(metrics.weight.rawValue()).c_str(), std::string(metrics.scale.rawValue()).c_str());
    // A failed interpolation is stored as an empty list too, so neither the work nor the log
    // message is repeated for an equal key.
    std::vector<RailRoadTie> result = ties ? std::move(*ties) : std::vector<RailRoadTie>{};
    drawCache.cachedInterpolation.emplace(std::move(key), result);
    return result;
}

std::vector<ClipStrokeKeyframe> variableDrawKeyframes(std::span<const RailRoadTie> ties, GkPathRef layerPath,
                                                      const GkRect &metricsRect, const VariableDrawSlicing &slicing,
                                                      DrawCache &drawCache)
{
    // The key owns copies of the ties and motion groups and retains the path, because the spans
    // passed in may be gone by the time a later call compares against it.
    VariableDrawKey key{std::vector<RailRoadTie>(ties.begin(), ties.end()),
                        PathKey{Platform::GkPathPtr::retain(layerPath)},
                        metricsRect,
                        slicing.motionGroup,
                        std::vector<std::int64_t>(slicing.motionGroups.begin(), slicing.motionGroups.end()),
                        slicing.drawsBackToFront};
    if (const auto it = drawCache.cachedKeyframes.find(key); it != drawCache.cachedKeyframes.end())
        return it->second;
    auto keyframes = makeVariableDrawKeyframes(ties, layerPath, metricsRect, slicing, drawCache);
    drawCache.cachedKeyframes.emplace(std::move(key), keyframes);
    return keyframes;
}

namespace {

std::vector<ClipStrokeKeyframe> makeVariableDrawKeyframes(std::span<const RailRoadTie> ties, GkPathRef layerPath,
                                                          const GkRect &metricsRect, const VariableDrawSlicing &slicing,
                                                          DrawCache &drawCache)
{
    // One slice of the draw amount per motion group; a layer the groups do
    // not place gets no keyframes and is drawn whole.
    const std::vector<std::int64_t> groups = uniqueMotionGroups(slicing.motionGroups);
    const auto position = std::find(groups.begin(), groups.end(), slicing.motionGroup);
    if (position == groups.end())
        return {};
    const auto W = static_cast<std::int64_t>(groups.size());
    std::int64_t X = position - groups.begin();
    // Three groups with the layer's group first give X = 2 when drawing from the front and X = 0
    // from the back. A tie with progress 0.5 then lands at 0.5 / 3 + 2 / 3 = 0.833, or at 0.167.
    if (!slicing.drawsBackToFront)
        X = W - 1 - X;
    const float slices = static_cast<float>(W), slice = static_cast<float>(X);

    const std::vector<Platform::GkPathPtr> subpathList = subpaths(layerPath);
    // The ties arrive normalised and the path does not, so they are converted first; otherwise the
    // nearest positions would be measured in the wrong space.
    const TieSubpathTable table = tieSubpathData(denormalizedTies(ties, metricsRect), subpathList, false, drawCache);
    std::vector<ClipStrokeKeyframe> keyframes;
    for (const auto &[key, list] : table) {
        const Platform::GkPathPtr *keyPath = subpathAt(subpathList, key);
        if (!keyPath)
            continue;
        const std::vector<RailRoadTie> listTies = tiesOf(list);
        for (const TieSubpathData &d : list) {
            const Platform::GkPathPtr *endPath = subpathAt(subpathList, d.endIndex);
            if (!endPath)
                continue;
            const double p = drawCache.progress(
                ProgressTieData{d.tie, *keyPath, *endPath, listTies, d.startIndex, d.endIndex});
            // The key names the start's subpath: it is the lower index, or the favoured one that
            // both ends share. The start can therefore be measured on keyPath, while the end needs
            // its own path.
            const float s = fractionClamp(distanceAlongPath(d.tie.start, keyPath->get(), drawCache));
            const float e = fractionClamp(distanceAlongPath(d.tie.end, endPath->get(), drawCache));
            Flags flags;
            if (d.tie.pairedPathsInverted)
                flags.insert(Flags::invertJoined);
            if (d.tie.id == list.front().tie.id && d.tie.useSmartEndCap)
                flags.insert(Flags::lineCap);
            // The distances combine subpath and fraction: an end a quarter of the way along
            // subpath 2 becomes 2.25.
            keyframes.push_back(makeKeyframe(flags, static_cast<float>(p) / slices + slice / slices,
                                             subpathDistance(d.startIndex, s), subpathDistance(d.endIndex, e)));
        }
    }
    sortKeyframesByDistance(keyframes);
    return keyframes;
}

} // namespace

std::optional<AttachmentPreviewDraw> attachmentPreviewDraw(const RailRoadTieStore &store, GkPathRef layerPath,
                                                           HaldenWeight weight, HaldenScale scale,
                                                           DrawCache &drawCache, const GkRect &metricsRect)
{
    const auto section = store.section(SymbolRenderingMetrics(weight, 100, scale));
    // Unlike tiesAtMetrics, nothing is interpolated here: a weight and scale without a stored
    // section give no preview at all.
    if (!section)
        return std::nullopt;
    const std::vector<Platform::GkPathPtr> subpathList = subpaths(layerPath);
    const TieSubpathTable table =
        tieSubpathData(denormalizedTies(section->ties, metricsRect), subpathList, false, drawCache);
    AttachmentPreviewDraw draw;
    for (const auto &[key, list] : table) {
        const Platform::GkPathPtr *keyPath = subpathAt(subpathList, key);
        if (!keyPath)
            continue;
        const std::vector<RailRoadTie> listTies = tiesOf(list);
        for (const TieSubpathData &d : list) {
            const Platform::GkPathPtr *endPath = subpathAt(subpathList, d.endIndex);
            if (!endPath)
                continue;
            const double p = drawCache.progress(
                ProgressTieData{d.tie, *keyPath, *endPath, listTies, d.startIndex, d.endIndex});
            // Should two ties share an id, the later one's progress replaces the earlier, though
            // both still get a keyframe.
            draw.progress[d.tie.id] = p;
            // Both ends on the key's subpath, paired ties included.
            const float s = fractionClamp(distanceAlongPath(d.tie.start, keyPath->get(), drawCache));
            // For a tie joining subpaths 0 and 1 the end is projected onto subpath 0, so both
            // distances stay below 1, where the variable draw would give the end a distance from 1
            // upwards.
            const float e = fractionClamp(distanceAlongPath(d.tie.end, keyPath->get(), drawCache));
            // The progress is used unsliced and no flags are set, because the preview shows one
            // layer by itself.
            draw.keyframes.push_back(
                makeKeyframe(Flags(), static_cast<float>(p), subpathDistance(key, s), subpathDistance(key, e)));
        }
    }
    sortKeyframesByDistance(draw.keyframes);
    return draw;
}

std::optional<std::pair<std::vector<ClipStrokeKeyframe>, std::optional<double>>>
attachmentPreviewKeyframes(const RailRoadTieStore &store, GkPathRef layerPath, HaldenWeight weight, HaldenScale scale,
                           const Platform::Uuid &tieID, DrawCache &drawCache, const GkRect &metricsRect)
{
    std::optional<AttachmentPreviewDraw> draw =
        attachmentPreviewDraw(store, layerPath, weight, scale, drawCache, metricsRect);
    if (!draw)
        return std::nullopt;
    // Two kinds of absence stay apart: no result means the master has no section, while a result
    // without progress means the tie got no keyframe.
    const auto found = draw->progress.find(tieID);
    const std::optional<double> progress =
        found == draw->progress.end() ? std::nullopt : std::optional(found->second);
    return std::pair{std::move(draw->keyframes), progress};
}

std::optional<std::vector<DrawAttachment>>
drawAttachmentData(std::span<const RailRoadTie> source, std::span<const DrawAttachment> attachments,
                   std::span<const RailRoadTie> target, std::span<const RailRoadTieStore> stores,
                   std::span<const std::vector<RailRoadTie>> targetsOfAllLayers)
{
    // These lists must live as long as the function, since source and target may be pointed at
    // them. Each span is set only after its list is filled, because growth would move the
    // elements.
    std::vector<RailRoadTie> allRegular, allTargets;
    if (source.empty()) {
        for (const RailRoadTieStore &store : stores)
            allRegular.insert(allRegular.end(), store.regular.ties.begin(), store.regular.ties.end());
        source = allRegular;
    }
    if (target.empty()) {
        for (const std::vector<RailRoadTie> &ties : targetsOfAllLayers)
            allTargets.insert(allTargets.end(), ties.begin(), ties.end());
        target = allTargets;
    }
    // The id of the target tie linked to the source tie with the given id.
    auto counterpart = [&](const Platform::Uuid &id) -> std::optional<Platform::Uuid> {
        // The lookup takes two steps: the id finds a source tie, and that tie's linked id finds
        // the target tie. If several match, the first in list order is taken.
        const auto from = std::find_if(source.begin(), source.end(), [&id](const RailRoadTie &t) { return t.id == id; });
        if (from == source.end())
            return std::nullopt;
        const auto to = std::find_if(target.begin(), target.end(),
                                     [&from](const RailRoadTie &t) { return t.linkedID == from->linkedID; });
        return to == target.end() ? std::nullopt : std::optional(to->id);
    };
    std::vector<DrawAttachment> result;
    for (const DrawAttachment &attachment : attachments) {
        const auto attaching = counterpart(attachment.attachingTieId);
        const auto anchor = counterpart(attachment.anchorTieID);
        // One unmatched tie abandons the whole list rather than dropping a single attachment. An
        // empty attachment list, by contrast, gives an empty result, not none.
        if (!attaching || !anchor)
            return std::nullopt;
        DrawAttachment moved = attachment;
        // The copy keeps the attachment's other values but takes an id of its own, so it is not
        // confused with the one it was made from.
        moved.id = Platform::Uuid::random();
        moved.attachingTieId = *attaching;
        moved.anchorTieID = *anchor;
        result.push_back(std::move(moved));
    }
    return result;
}

std::vector<std::vector<RailRoadTie>> tiesOfSections(const std::unordered_map<std::string, RailRoadSection> &sections)
{
    std::vector<std::vector<RailRoadTie>> result;
    result.reserve(sections.size());
    // The map is unordered and the layer ids are dropped, so the result cannot be matched back to
    // layers by position alone.
    for (const auto &[layerID, section] : sections)
        result.push_back(section.ties);
    return result;
}

} // namespace TessaryShared
