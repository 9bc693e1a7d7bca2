/*
 * Builds the draw data of a rendered symbol one layer at a time. drawPass splits the outline into
 * subpaths in three frames, places each accepted layer's ties, files them by subpath and has
 * computeTieKeyframes turn each group into keyframes and a stroke length; the attached shapes are
 * looked up last. The results gather in one DrawPassResult, which computeTieKeyframes also writes
 * to directly through LayerPass. Two kinds of subpath index are in play: positions in the whole
 * symbol, and local positions within one layer.
 */
#include "TessaryShared/animation/DrawPass.h"

#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/drawguides/TieCoordinates.h"
#include "TessaryShared/drawguides/TieInterpolation.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace TessaryShared::DrawSpec {

namespace {

using Subpaths = std::vector<Platform::GkPathPtr>;
using Distance = VexillaLib::PathTypes::KeyframeDistance;

// The result points into the list, so it holds only while the list lives unchanged.
const Platform::GkPathPtr *at(const Subpaths &list, std::int64_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

// The fraction of a keyframe distance, and a fraction outside [0, 1) (or
// not a number) as 0.
float fractionOf(Distance distance) { return distance.rawValue - std::floor(distance.rawValue); }
// A fraction of 1 added to index 2 would read as 3.0, the start of the next subpath, so it wraps
// to 0. NaN fails both comparisons and also ends up as 0.
float clampedFraction(float f) { return f >= 0 && f < 1 ? f : 0; }

// The outlines of one symbol in the three frames, split into subpaths.
struct Frames {
    // Must stay declared ahead of thousandSubpaths, whose initialiser reads it: members are
    // initialised in declaration order.
    SymbolPath thousand;
    Subpaths thousandSubpaths;
    // A layer's shape indices are applied to all three lists alike, so the outlines have to split
    // into the same subpaths in the same order.
    Subpaths renderingSubpaths;
    Subpaths drawMetricsSubpaths;

    Frames(const SymbolRenderingInfo &input, const SymbolPath &drawMetricsPath)
        : thousand(input.symbolPath.scaledToPointSize(1000)), thousandSubpaths(subpaths(thousand.path().get())),
          renderingSubpaths(subpaths(input.symbolPath.path().get())),
          drawMetricsSubpaths(subpaths(drawMetricsPath.path().get()))
    {
    }
};

// The tie stores of all layers and their ties placed at 1000 pt, which draw
// attachments are carried over to when a weight has no ties of its own.
struct AllLayerTies {
    // stores[k] and ties[k] belong together. k is not a layer index, because layers without a
    // store are skipped.
    std::vector<RailRoadTieStore> stores;
    std::vector<std::vector<RailRoadTie>> ties;
};

// Takes no account of the layer filter or of a missing shape, so a layer that drawPass passes over
// can still supply ties here.
AllLayerTies collectTies(const SymbolRenderingInfo &input, const Frames &frames, DrawCache &drawCache)
{
    AllLayerTies all;
    for (const auto &layer : input.constructedLayerSet().layers) {
        if (!layer.info.drawRailRoadTies)
            continue;
        const RailRoadTieStore &store = *layer.info.drawRailRoadTies;
        all.stores.push_back(store);
        const std::vector<RailRoadTie> ties =
            tiesAtMetrics(store, frames.thousand.metrics(), layer.shape.subpathIndicesIfAny(),
                          input.interpolatableSymbolPathStore, input.symbolPath, drawCache);
        all.ties.push_back(denormalizedTies(ties, frames.thousand.metricsRect()));
    }
    return all;
}

// What one layer's groups are measured on and written to.
struct LayerPass {
    // The position in the full layer list, used as part of the key of each bisection mark.
    std::int64_t layerIndex = 0;
    const Subpaths &thousandSubpaths;   // of the layer, at 1000 pt
    const Subpaths &drawMetricsSubpaths; // of the layer, at the draw metrics
    DrawCache &drawCache;
    DrawPassResult &result;
};

// The keyframes, pairing and stroke length of the group of ties filed under
// subpath s; none when that subpath cannot be found in both frames.
std::optional<SubpathData> computeTieKeyframes(std::int64_t s, std::span<const TieSubpathData> group, LayerPass &pass)
{
    const Platform::GkPathPtr *start = at(pass.thousandSubpaths, s);
    if (!start)
        return std::nullopt;
    // Progress is worked out against the whole group, including ties that are skipped below for
    // want of an end subpath. The stored tie list can therefore be longer than the keyframe list,
    // and positions in the two need not match.
    const std::vector<RailRoadTie> groupTies = tiesOf(group);
    std::vector<RRTieData> keyframes;
    for (const TieSubpathData &element : group) {
        // The end may lie on another subpath than the start, as with ties that join the two
        // outlines of a ring, so it is looked up by its own index.
        const Platform::GkPathPtr *end = at(pass.thousandSubpaths, element.endIndex);
        if (!end)
            continue;
        const double progress = pass.drawCache.progress(
            ProgressTieData{element.tie, *start, *end, groupTies, element.startIndex, element.endIndex});
        float d0 = distanceAlongPath(element.tie.start, start->get(), pass.drawCache);
        float d1 = distanceAlongPath(element.tie.end, end->get(), pass.drawCache);
        pass.result.tieProgress[element.tie.id] = static_cast<float>(progress);
        const ClipStrokeKeyframeFlags flags = keyframeFlags(element, group);
        // A closing tie lands where the stroke started.
        if (element.tie.isArtificialEndTie && !keyframes.empty()) {
            // Only the fraction is copied, since the subpath index is added again below: a first
            // distance of 2.25 gives 0.25, and a closing tie that starts on subpath 2 gets 2.25
            // once more. Its progress remains its own.
            d0 = fractionOf(keyframes.front().tie.distance0);
            d1 = fractionOf(keyframes.front().tie.distance1);
        }
        ClipStrokeKeyframe keyframe;
        keyframe.flags = flags;
        keyframe.progress = static_cast<float>(progress);
        keyframe.distance0 = Distance(subpathDistance(element.startIndex, clampedFraction(d0)));
        keyframe.distance1 = Distance(subpathDistance(element.endIndex, clampedFraction(d1)));
        keyframes.push_back({keyframe, keyframe.progress, element.tie.id});
    }

    // The group's tie progress is in the result by now and stays there even if this lookup fails
    // and no SubpathData is returned.
    const Platform::GkPathPtr *measured = at(pass.drawMetricsSubpaths, s);
    if (!measured)
        return std::nullopt;
    const SubpathPairing pairing = subpathPairing(group, start->get(), pass.drawCache);
    if (pairing.isBidirectional) {
        for (std::size_t position = 0; position < keyframes.size(); ++position) {
            // In a bidirectional group, the keyframes with a progress of exactly 0 are the ones
            // the draw starts from.
            if (keyframes[position].tie.progress != 0)
                continue;
            keyframes[position].tie.flags.insert(ClipStrokeKeyframeFlags::bisectionPoint);
            // The position counts keyframes, not ties of the group. startsBisection builds the
            // same triple from the stored keyframe list, so that list must not be reordered or
            // thinned out afterwards.
            pass.result.bisectionMarks.insert({pass.layerIndex, s, static_cast<std::int64_t>(position)});
        }
    }
    // The outline of a single stroke runs along both of its sides.
    double length = pass.drawCache.constructedPath(measured->get()).length;
    // An outline 200 long around a single stroke gives a stroke of 100. In a paired path the
    // subpath is just one side of the stroke, so its full length counts.
    if (!pairing.isPairedPath)
        length /= 2;

    SubpathData data;
    data.ties = groupTies;
    data.keyFrameData = std::move(keyframes);
    data.path = *start;
    data.skeletalLength = length;
    data.isBidirectional = pairing.isBidirectional;
    data.isPairedPath = pairing.isPairedPath;
    // The first tie speaks for the whole group.
    data.isInverted = !group.empty() && group.front().tie.pairedPathsInverted;
    data.subpathIndex = s;
    return data;
}

// The attached shapes of a layer's attachments that name a subpath of the
// rendered symbol.
std::vector<AttachmentData> attachedShapes(std::span<const DrawAttachment> attachments, const Subpaths &rendering)
{
    std::vector<AttachmentData> shapes;
    for (const DrawAttachment &attachment : attachments) {
        if (attachment.subpathIndices.empty())
            continue;
        // The index counts subpaths of the whole symbol, not of the layer, and only the
        // attachment's first one is used. Attachments without a matching subpath are dropped, so
        // the result can be shorter than the input.
        if (const Platform::GkPathPtr *shape = at(rendering, attachment.subpathIndices.front()))
            shapes.push_back({*shape, attachment});
    }
    return shapes;
}

} // namespace

// Searches the layer the shape attaches to, not the one that owns the shape. The first keyframe
// made from the attaching tie decides; a layer without draw data gives false.
bool DrawPassResult::startsBisection(const DrawAttachment &attachment) const
{
    const auto layer = layerDataByIndex.find(attachment.attachingLayerIndex);
    if (layer == layerDataByIndex.end())
        return false;
    for (const SubpathData &subpath : layer->second.subpaths)
        for (std::size_t position = 0; position < subpath.keyFrameData.size(); ++position)
            if (subpath.keyFrameData[position].tieID == attachment.attachingTieId)
                return bisectionMarks.contains(
                    {attachment.attachingLayerIndex, subpath.subpathIndex, static_cast<std::int64_t>(position)});
    return false;
}

DrawPassResult drawPass(const SymbolRenderingInfo &input, DrawCache &drawCache, const LayerFilter &layerFilter)
{
    DrawPassResult result;
    if (!input.drawMetricsPath)
        return result;
    const Frames frames(input, *input.drawMetricsPath);
    const GkRect thousandRect = frames.thousand.metricsRect(), renderingRect = input.symbolPath.metricsRect();
    // Filled by the first layer that needs it and reused by later ones, because it places the ties
    // of all layers.
    std::optional<AllLayerTies> allLayerTies;

    const auto &layers = input.constructedLayerSet().layers;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const auto i = static_cast<std::int64_t>(index);
        const auto &operation = layers[index].info;
        const SubpathIndexSet *shape = layers[index].shape.subpathIndicesIfAny();
        // An empty filter accepts every layer. Skipped layers still advance the index, so result
        // keys remain positions in the full list.
        if ((layerFilter && !layerFilter(operation)) || !operation.drawRailRoadTies || !shape)
            continue;
        const RailRoadTieStore &store = *operation.drawRailRoadTies;

        // Joining the layer's subpaths and splitting them again renumbers them from 0, which
        // yields the local indices used by the tie table and the keyframe distances.
        const Subpaths layerSubpaths = subpaths(pathFromSubpaths(*shape, frames.thousandSubpaths).get());
        const Subpaths drawMetricsSubpaths = subpaths(pathFromSubpaths(*shape, frames.drawMetricsSubpaths).get());
        const std::vector<RailRoadTie> ties = tiesAtMetrics(store, frames.thousand.metrics(), shape,
                                                            input.interpolatableSymbolPathStore, input.symbolPath,
                                                            drawCache);
        const std::vector<RailRoadTie> thousandTies = denormalizedTies(ties, thousandRect);
        result.tiesByLayer[i] = denormalizedTies(ties, renderingRect);

        const TieSubpathTable table = tieSubpathData(thousandTies, layerSubpaths, false, drawCache);
        // Without a single filed tie, every subpath that is not attached would count as uncovered,
        // so nothing is recorded in that case.
        if (!table.empty()) {
            std::vector<std::int64_t> uncovered = uncoveredSubpaths(static_cast<std::int64_t>(layerSubpaths.size()),
                                                                    table, store.regular.attachments, i);
            if (operation.drawMode.isFill() && !uncovered.empty())
                result.nonDrawSubpaths[i] = std::move(uncovered);
        }

        LayerPass pass{i, layerSubpaths, drawMetricsSubpaths, drawCache, result};
        std::vector<SubpathData> collected;
        for (const auto &[s, group] : table)
            if (auto data = computeTieKeyframes(s, group, pass))
                collected.push_back(std::move(*data));
        // Guards the division below; a layer whose groups all failed gets no entry.
        if (!collected.empty()) {
            double total = 0;
            for (const SubpathData &data : collected)
                total += data.skeletalLength;
            // Braced initialisers run left to right, so the size is read before the list is moved
            // away. Keep that order. Lengths of 100 and 300 give a mean of 200.
            result.layerDataByIndex[i] = LayerData{pathFromSubpaths(*shape, frames.renderingSubpaths),
                                                   total / static_cast<double>(collected.size()), std::move(collected)};
        }

        std::optional<std::vector<DrawAttachment>> attachments;
        // A section found for these metrics brings attachments of its own; otherwise they are
        // carried over by way of the ties.
        if (const auto section = store.section(frames.thousand.metrics())) {
            attachments = section->attachments;
        } else {
            if (!allLayerTies)
                allLayerTies = collectTies(input, frames, drawCache);
            attachments = drawAttachmentData(store.regular.ties, store.regular.attachments, thousandTies,
                                             allLayerTies->stores, allLayerTies->ties);
        }
        // The entry can still be an empty list, when no attachment names a subpath of the
        // rendering.
        if (attachments && !attachments->empty())
            result.attachmentsByLayer[i] = attachedShapes(*attachments, frames.renderingSubpaths);
    }
    return result;
}

// With a count of 4, one group under key 0 whose tie ends on subpath 1, and subpath 2 attached to
// this same layer, the result is {3}. Indices come out in ascending order.
std::vector<std::int64_t> uncoveredSubpaths(std::int64_t count, const TieSubpathTable &tieData,
                                            std::span<const DrawAttachment> attachments, std::int64_t layerIndex)
{
    auto attachedHere = [&](std::int64_t k) {
        return std::any_of(attachments.begin(), attachments.end(), [&](const DrawAttachment &attachment) {
            // A shape attached to another layer does not count as covered here.
            return attachment.attachingLayerIndex == layerIndex &&
                   std::find(attachment.localSubpathIndices.begin(), attachment.localSubpathIndices.end(), k) !=
                       attachment.localSubpathIndices.end();
        });
    };
    // Looks through all groups, since a subpath where ties merely end need not have a key of its
    // own.
    auto endOfATie = [&](std::int64_t k) {
        for (const auto &[key, group] : tieData)
            for (const TieSubpathData &element : group)
                if (element.startIndex == k || element.endIndex == k)
                    return true;
        return false;
    };
    std::vector<std::int64_t> uncovered;
    for (std::int64_t k = 0; k < count; ++k)
        if (!tieData.contains(k) && !attachedHere(k) && !endOfATie(k))
            uncovered.push_back(k);
    return uncovered;
}

// The point is in the frame of the ties passed in: a tie from (2, 4) to (6, 8) gives (4, 6).
// Searching from the back lets the last of several equal ids win.
GkPoint anchorPoint(const DrawAttachment &attachment, std::span<const RailRoadTie> ties)
{
    for (auto it = ties.rbegin(); it != ties.rend(); ++it)
        if (it->id == attachment.anchorTieID)
            return {(it->start.x + it->end.x) / 2, (it->start.y + it->end.y) / 2};
    return {0, 0};
}

} // namespace TessaryShared::DrawSpec
