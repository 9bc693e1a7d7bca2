/*
 * Turns the tracks of one recipe into a layer's adjustments at time t, and finds how long those
 * tracks run. `adjustments` samples the tracks that are present and leaves a field absent when
 * nothing feeds it; of the outline tracks it evaluates a single one. Partly drawn outlines come
 * from `drawnOutline`, which looks at the path's stroke keyframes to decide whether the stroke
 * must also be cut to the fill.
 */
#include "TessaryShared/animation/LayerAnimationRecipe.h"

#include "TessaryShared/animation/LayerTransforms.h"

#include "VexillaLib/paths/PathClipping.h"
#include "platform/geometry/PathOps.h"

#include <set>

namespace TessaryShared {

namespace {

std::optional<GkAffineTransform> layerTransform(const LayerAnimationRecipe &recipe,
                                                const LayerAnimationRecipe::Request &request, double t)
{
    const SymbolRenderingInfo *info = request.renderingInfo;
    if (recipe.offset) {
        const GkSize offset = recipe.offset->value(t);
        // Offsets are fractions of the point size: a width of 0.1 at a point size of 20 moves the
        // layer by 2. Without rendering information the point size is 0, so the layer stays in
        // place.
        const double pointSize = LayerTransforms::pointSize(info);
        return GkAffineTransformMakeTranslation(offset.width * pointSize, offset.height * pointSize);
    }
    if (recipe.scale)
        return LayerTransforms::scaling(LayerTransforms::centre(info), recipe.scale->value(t));
    if (recipe.rotation) {
        const GkPoint anchor =
            recipe.useCustomRotationAnchors ? LayerTransforms::rotationAnchor(info) : LayerTransforms::centre(info);
        return LayerTransforms::rotation(anchor, recipe.rotation->value(t));
    }
    if (recipe.transform)
        return recipe.transform->value(t);
    return std::nullopt;
}

Platform::GkPathPtr slashOutline(const SlashComponent::Metrics &metrics)
{
    Platform::GkMutablePathPtr line;
    line.moveTo(metrics.startPoint.x, metrics.startPoint.y);
    line.lineTo(metrics.endPoint.x, metrics.endPoint.y);
    return Platform::strokedPath(line, metrics.thickness, Platform::LineCap::round, Platform::LineJoin::round, 10);
}

// Whether a closed subpath of the path carries no keyframe of the first set.
// The stroke drawn over the others then knows nothing of it: where it is a
// hole (a ring's inner outline whose ties were placed on the outer one only),
// the stroke runs across it.
bool leavesASubpathUntied(const VexillaLib::Path &path)
{
    const VexillaLib::Path::ClipStrokeKeyframeStore &store = path.clipStrokeKeyframes();
    // A path without keyframes does not count as untied, so `drawnOutline` does not ask for the
    // cut to the fill. The check also keeps `store[0]` below within bounds.
    if (store.isEmpty())
        return false;
    std::set<std::int64_t> tied;
    for (const VexillaLib::Path::RawClipStrokeKeyframe &keyframe : store[0]) {
        tied.insert(keyframe.distance0.subpathIndex());
        tied.insert(keyframe.distance1.subpathIndex());
    }
    std::int64_t closed = 0;
    bool untied = false;
    Platform::forEachElement(path.path(), [&](const GkPathElement &element) {
        // The nth close element stands for subpath n, counted from 0. With ties on subpath 0
        // alone, the second close finds 1 missing and the result turns true; from then on the
        // short circuit stops the count, which no longer matters.
        if (element.type == kGkPathElementCloseSubpath)
            untied = untied || !tied.contains(closed++);
    });
    return untied;
}

} // namespace

Platform::GkPathPtr LayerAnimationRecipe::OutlineTrack::drawnOutline(const VexillaLib::Path &path, double percentage,
                                                                     bool inverse, bool removeOtherSubpaths)
{
    using Flags = VexillaLib::Path::RawClipStrokeFlags;
    Flags flags{};
    if (inverse)
        flags.insert(Flags::inverse);
    if (removeOtherSubpaths)
        flags.insert(Flags::removeOtherSubpaths);
    // Cut to the layer's own fill when a subpath has no ties, so the draw
    // never covers what the layer leaves empty.
    return VexillaLib::clipped(path, percentage, 0, Platform::LineCap::round, leavesASubpathUntied(path), flags)
        .gkPath();
}

LayerAnimationAdjustments LayerAnimationRecipe::adjustments(const Request &request, double t) const
{
    LayerAnimationAdjustments result;
    result.transform = layerTransform(*this, request, t);
    if (opacity)
        result.layeredOpacity = opacity->value(t);
    if (drawMode)
        result.drawMode = drawMode->mixableValues(t);
    // Later outline tracks replace earlier ones, so only the last is drawn.
    if (attachment)
        result.path = attachment->outline(t);
    else if (path)
        result.path = path->outline(t);
    else if (slashMetrics)
        result.path = slashOutline(slashMetrics->value(t));
    // The mode names the side that is hidden, the treatment the side that is kept: hiding the
    // north-west means keeping the other side, hence slashMaskFrom.
    if (slashMask) {
        const GkPoint point = slashMask->second.value(t);
        result.specialTreatment = slashMask->first == SlashMaskMode::hideNorthwest
                                      ? LayerAnimationAdjustments::SpecialTreatment::slashMaskFrom(point)
                                      : LayerAnimationAdjustments::SpecialTreatment::slashMaskTo(point);
    }
    return result;
}

double LayerAnimationRecipe::maximumDuration() const
{
    ValueAnimationTiming::Longest longest;
    auto consider = [&longest](const auto &track) {
        if (track)
            longest.consider(track->totalDuration());
    };
    consider(opacity);
    consider(offset);
    consider(rotation);
    consider(scale);
    consider(transform);
    consider(drawMode);
    consider(slashMetrics);
    consider(path);
    consider(attachment);
    // The slash mask is a pair with the track in its second half, so the generic lambda cannot
    // take it.
    if (slashMask)
        longest.consider(slashMask->second.totalDuration());
    return longest.value();
}

} // namespace TessaryShared
