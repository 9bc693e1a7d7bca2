/*
 * Turns the result of a draw pass into one recipe per layer for drawing a symbol on or off. Stroke
 * lengths are gathered first, since durations, delays and curves all come from them. Three passes
 * then fill one map of recipes, and their order matters: drawn layers come first, attached shapes
 * copy the timing of those strokes, and the layers still without a recipe fade and scale. Finally
 * the map is spread over a list with one entry per layer.
 */
#include "TessaryShared/animation/DrawAnimator.h"

#include "TessaryShared/annotation/LayerTree.h"

#include <utility>

namespace TessaryShared {

namespace {

using VexillaLib::AttachmentMetadata;
using VexillaLib::ClipStrokeAttachment;
using VexillaLib::ClipStrokeAttachmentFlags;
using VexillaLib::Path;
using DrawPathTrack = PropertyAnimationRecipe<DrawPath>;
using AttachmentTrack = PropertyAnimationRecipe<DrawPathAttachment>;
using OutlineTrack = LayerAnimationRecipe::OutlineTrack;

// Everything one plan is made from, shared by its steps.
struct SpecInput {
    // The rendering and the pass are held by reference, so both must outlive this struct;
    // makeAnimationSpec() keeps them alive for its whole run.
    const SymbolRenderingInfo &rendering;
    const DrawSpec::DrawPassResult &pass;
    DrawAnimator::Durations durations;
    bool reversedOrder = false;

    std::int64_t motionGroup(std::int64_t layerIndex) const
    {
        return rendering.constructedLayerSet().layers[static_cast<std::size_t>(layerIndex)].info.motionGroup;
    }
    double drawOf(std::int64_t motionGroup) const
    {
        // A group that is unknown or has no draw time counts as 0 s.
        const auto found = durations.table.find(motionGroup);
        return found == durations.table.end() ? 0 : found->second.draw.value_or(0);
    }
    float progressOf(const Platform::Uuid &tie) const
    {
        // A tie the pass did not record counts as lying at the start of the stroke, progress 0.
        const auto found = pass.tieProgress.find(tie);
        return found == pass.tieProgress.end() ? 0 : found->second;
    }
    // The anchor of an attachment among the ties of its attaching layer.
    GkPoint anchorOf(const DrawAttachment &attachment) const
    {
        const auto ties = pass.tiesByLayer.find(attachment.attachingLayerIndex);
        if (ties == pass.tiesByLayer.end())
            return {0, 0};
        return DrawSpec::anchorPoint(attachment, ties->second);
    }
    AttachmentMetadata metadataOf(const DrawAttachment &attachment) const
    {
        return {1, progressOf(attachment.attachingTieId), VexillaLib::Anchor(anchorOf(attachment))};
    }
};

// metadataIndex is a position in the metadata list of the path that will hold this attachment, so
// the caller must add the matching metadata at that position.
ClipStrokeAttachment clipStrokeAttachment(const DrawAttachment &attachment, std::int64_t metadataIndex)
{
    ClipStrokeAttachment result;
    result.flags = ClipStrokeAttachmentFlags::hasStartProgress;
    result.attachingLayerIndex = attachment.attachingLayerIndex;
    result.attachingIndex = attachment.localAttachingSubpathIndex;
    result.metadataIndex = metadataIndex;
    result.subpathIndices = attachment.localSubpathIndices;
    return result;
}

// The keyframes of all the layer's subpaths as one set, by distance; a single
// keyframe cannot draw anything, so fewer than two make an empty set.
std::vector<ClipStrokeKeyframe> layerKeyframes(const DrawSpec::LayerData &data)
{
    std::vector<ClipStrokeKeyframe> keyframes;
    for (const DrawSpec::SubpathData &subpath : data.subpaths)
        for (const DrawSpec::RRTieData &tie : subpath.keyFrameData)
            keyframes.push_back(tie.tie);
    // The keyframes were collected subpath by subpath, so their distances need not rise across the
    // whole list until they are sorted here.
    sortKeyframesByDistance(keyframes);
    if (keyframes.size() < 2)
        keyframes.clear();
    return keyframes;
}

// The centre of the layer's own outline; the symbol's centre for a layer
// without any outline.
GkPoint layerCentre(const SymbolRenderingInfo &rendering, const SubpathIndexSet &shape)
{
    const Platform::GkPathPtr path = pathFromSubpaths(shape, subpaths(rendering.symbolPath.path().get()));
    const GkRect box = GkPathGetBoundingBox(path.get());
    if (GkRectIsNull(box))
        return rendering.symbolPath.metricsCenter();
    // A box at (10, 20) of size 40 by 10 gives (30, 25). The null box has to be ruled out first,
    // as it has no usable origin or size.
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

} // namespace

std::optional<SymbolAnimationSpec> DrawAnimator::makeAnimationSpec(const SymbolAnimationContext &in) const
{
    if (in.disableAnimationCreation || !in.mainDrawCache)
        return std::nullopt;
    // Without a second symbol the main one is animated, even when useSecondSymbol is set.
    const SymbolRenderingInfo &rendering = useSecondSymbol && in.secondInput ? *in.secondInput : in.mainInput;
    const bool backToFront =
        rendering.annotation.variableColorOrder == UnifiedSymbolAnnotation::VariableColorOrder::backToFront;
    // Two reversals cancel out: a back-to-front symbol that is drawn off in reverse runs its
    // groups in the normal order again.
    const bool reversedOrder = backToFront != (drawOff && reverseDrawOff);
    if (!rendering.drawMetricsPath)
        return std::nullopt;
    const DrawSpec::DrawPassResult pass = DrawSpec::drawPass(rendering, *in.mainDrawCache, layerFilter);
    const auto &layers = rendering.constructedLayerSet().layers;

    // Stroke lengths by motion group and by layer; in wholeSymbol mode every
    // group draws as long as the mean stroke of the symbol.
    double meanLength = 0;
    for (const auto &[index, data] : pass.layerDataByIndex)
        meanLength += data.skeletalLength;
    // Without any drawn layer the mean stays 0, and the division by zero is avoided.
    if (!pass.layerDataByIndex.empty())
        meanLength /= static_cast<double>(pass.layerDataByIndex.size());
    std::map<std::int64_t, std::vector<double>> lengthsByMotionGroup;
    std::map<std::int64_t, double> lengthByLayer;
    std::vector<std::int64_t> layerMotionGroups;
    for (const auto &layer : layers)
        layerMotionGroups.push_back(layer.info.motionGroup);
    for (const auto &[index, data] : pass.layerDataByIndex) {
        const std::int64_t group = layerMotionGroups[static_cast<std::size_t>(index)];
        // Strokes of 10, 20 and 60 all count as 30 here. The group's list is replaced rather than
        // extended, so several layers of one group still leave the single mean in it; in the other
        // modes the list collects each layer's own length and is averaged later.
        if (layerMode == SymbolAnimationLayerMode::wholeSymbol) {
            lengthsByMotionGroup[group] = {meanLength};
            lengthByLayer[index] = meanLength;
        } else {
            lengthsByMotionGroup[group].push_back(data.skeletalLength);
            lengthByLayer[index] = data.skeletalLength;
        }
    }

    // The durations need the complete length maps, so this must come after the loop above. The
    // struct refers to the local pass, which is not changed from here on.
    SpecInput input{rendering, pass,
                    durations(layerMotionGroups, lengthsByMotionGroup, lengthByLayer, pass.nonDrawSubpaths,
                              reversedOrder),
                    reversedOrder};
    const DrawDurationTable &table = input.durations.table;

    // Drawn layers: the outline clipped from one percentage to the other,
    // the layer's own attachments riding on the tip.
    std::map<std::int64_t, LayerAnimationRecipe> recipes;
    const bool reversedDrawOff = drawOff && reverseDrawOff;
    for (const auto &[index, data] : pass.layerDataByIndex) {
        DrawPath first;
        // With fewer than two keyframes the store is empty, but the layer still gets its path
        // track and is therefore not faded by the last pass.
        first.path = Path::from(data.path.get(), Path::ClipStrokeKeyframeStore{layerKeyframes(data)});
        first.attachments.emplace();
        if (const auto owned = pass.attachmentsByLayer.find(index); owned != pass.attachmentsByLayer.end()) {
            for (std::size_t j = 0; j < owned->second.size(); ++j) {
                const DrawAttachment &attachment = owned->second[j].attachment;
                // Attachment and metadata are appended together, so index j leads to the metadata
                // of the same attachment. Skipping one of the two pushes would shift every later
                // pair.
                first.attachments->push_back(clipStrokeAttachment(attachment, static_cast<std::int64_t>(j)));
                first.metadata.push_back(input.metadataOf(attachment));
            }
        }
        // Plain draw-off runs the percentage from 0 to 1 just like draw-on and is told apart by
        // this flag; only reversed draw-off runs it from 1 to 0.
        first.inverse = drawOff && !reverseDrawOff;
        first.drawOff = drawOff;
        first.reverse = reverseDrawOff;
        // Copied before the percentages are set, so the two ends of the track differ in nothing
        // else.
        DrawPath last = first;
        first.percentage = reversedDrawOff ? 1 : 0;
        last.percentage = reversedDrawOff ? 0 : 1;

        const std::int64_t group = input.motionGroup(index);
        // The delay is taken from the table but the curve from the shares. In individually mode
        // the table may already hold the sliced draw times, while the slices of the curve have to
        // be cut by the draw times that follow from stroke length.
        DrawPathTrack track(std::move(first),
                            {DrawPathTrack::Segment::delay(delay(group, table, reversedOrder)),
                             DrawPathTrack::Segment::animate(
                                 std::move(last),
                                 drawCurve(group, input.durations.shares, input.durations.allDraw, reversedOrder),
                                 input.drawOf(group))});
        track.evaluateToEndIfOvershoots = true;
        recipes[index] = LayerAnimationRecipe{.path = OutlineTrack::drawPath(std::move(track))};
    }

    // Attached shapes of layers not drawn themselves: hidden until the
    // attaching layer starts, then riding on its tip.
    for (const auto &[owner, list] : pass.attachmentsByLayer) {
        for (const DrawSpec::AttachmentData &data : list) {
            const DrawAttachment &attachment = data.attachment;
            const auto attaching = recipes.find(attachment.attachingLayerIndex);
            // Only drawn layers have a path track. If the attaching layer has none, the shape is
            // skipped here, and its layer can still be faded by the last pass. The pointer stays
            // valid while recipes are added below, because inserting into a std::map does not move
            // its elements.
            const DrawPathTrack *stroke = attaching == recipes.end() || !attaching->second.path
                                              ? nullptr
                                              : attaching->second.path->recipe<DrawPath>();
            if (!stroke)
                continue;
            DrawPathAttachment common;
            common.attachmentPath = Path::from(data.subpath.get());
            common.attachments = {clipStrokeAttachment(attachment, 0)};
            common.metadata = {input.metadataOf(attachment)};
            common.inverse = pass.startsBisection(attachment);
            common.drawOff = drawOff;
            common.reverse = reverseDrawOff;

            DrawPathAttachment start = common;
            // These percentages depend on drawOff alone: 0 to 1 when drawing on, 1 to 0 when
            // drawing off, whether or not the draw-off is reversed.
            start.percentage = drawOff ? 1 : 0;
            start.path = stroke->lastValue().path;
            AttachmentTrack riding(std::move(start));
            PropertyAnimationRecipe<double> opacity(0);
            // The stroke's segments are copied one by one with their durations and curves, which
            // keeps the shape in step with the tip. A stroke that waits 0.36 s gives the shape the
            // same wait, and the opacity jumps from 0 to 1 at its end.
            for (const auto &segment : stroke->segments) {
                if (const auto *wait = std::get_if<DrawPathTrack::Segment::Delay>(&segment.value)) {
                    riding.segments.push_back(AttachmentTrack::Segment::delay(wait->duration));
                    opacity.segments.push_back(PropertyAnimationRecipe<double>::Segment::delay(wait->duration));
                    opacity.segments.push_back(PropertyAnimationRecipe<double>::Segment::cut(1));
                } else if (const auto *move = std::get_if<DrawPathTrack::Segment::Animate>(&segment.value)) {
                    DrawPathAttachment target = common;
                    target.path = move->toValue.path;
                    target.percentage = drawOff ? 0 : 1;
                    riding.segments.push_back(
                        AttachmentTrack::Segment::animate(std::move(target), move->curvePoints, move->duration));
                }
            }
            // A layer drawn itself, or already riding on an earlier
            // attachment, keeps its recipe.
            recipes.try_emplace(owner, LayerAnimationRecipe{.opacity = std::move(opacity),
                                                            .attachment = OutlineTrack::drawPathAttachment(
                                                                std::move(riding))});
        }
    }

    // Everything else fades and scales as a whole; a composite shape that is
    // not drawn stays as it is.
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const auto i = static_cast<std::int64_t>(index);
        const SubpathIndexSet *shape = layers[index].shape.subpathIndicesIfAny();
        // Keeps the recipes of the two passes above; without this check a drawn layer would be
        // overwritten by a fade.
        if (recipes.contains(i) || !shape)
            continue;
        // A layer that gets here was not drawn by the pass, so its group has a fade time in the
        // table. Fade and scale read the same delay and duration from it and so run together.
        const std::int64_t group = input.motionGroup(i);
        FadeTracks fade = fadeTracks(group, table, layers[index].info.drawMode, reversedOrder);
        recipes[i] = LayerAnimationRecipe{
            .opacity = std::move(fade.opacity),
            .transform = scaleTrack(group, layerCentre(rendering, *shape), table, reversedOrder),
            .drawMode = std::move(fade.drawMode),
        };
    }
    if (recipes.empty())
        return std::nullopt;

    // One entry per layer, so that every recipe is found at its layer's
    // place in drawing order.
    SymbolAnimationRecipe::LayerRecipeLookup::ZOrder zOrder(layers.size());
    for (auto &[index, recipe] : recipes)
        zOrder[static_cast<std::size_t>(index)] = std::move(recipe);
    return SymbolAnimationSpec(
        SymbolAnimationRecipe{.layerRecipes = SymbolAnimationRecipe::LayerRecipeLookup::zOrder(std::move(zOrder))});
}

} // namespace TessaryShared
