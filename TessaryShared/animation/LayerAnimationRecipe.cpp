#include "TessaryShared/animation/LayerAnimationRecipe.h"

#include "TessaryShared/animation/LayerTransforms.h"

#include "VexillaLib/paths/PathClipping.h"
#include "platform/geometry/PathOps.h"


namespace TessaryShared {

namespace {

std::optional<GkAffineTransform> layerTransform(const LayerAnimationRecipe &recipe,
                                                const LayerAnimationRecipe::Request &request, double t)
{
    const SymbolRenderingInfo *info = request.renderingInfo;
    if (recipe.offset) {
        const GkSize offset = recipe.offset->value(t);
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
    return VexillaLib::clipped(path, percentage, 0, Platform::LineCap::round, false, flags).gkPath();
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
    if (slashMask)
        longest.consider(slashMask->second.totalDuration());
    return longest.value();
}

} // namespace TessaryShared
