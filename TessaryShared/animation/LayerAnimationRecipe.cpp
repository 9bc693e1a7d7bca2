#include "TessaryShared/animation/LayerAnimationRecipe.h"

#include "VexillaLib/paths/PathClipping.h"
#include "platform/geometry/PathOps.h"

#include <cmath>

namespace TessaryShared {

namespace {

// Where the request's symbol sits: its point size and the centre of its
// metrics rectangle. Without rendering information everything is 0.
struct Placement {
    double pointSize = 0;
    GkPoint centre{0, 0};

    explicit Placement(const SymbolRenderingInfo *info)
    {
        if (!info)
            return;
        pointSize = info->symbolPath.metrics().pointSize;
        centre = info->symbolPath.metricsCenter();
    }
};

// m about the point p: translate p to the origin, apply m, translate back.
GkAffineTransform about(GkPoint p, double a, double b, double c, double d)
{
    return GkAffineTransformMake(a, b, c, d, p.x - (a * p.x + c * p.y), p.y - (b * p.x + d * p.y));
}

std::optional<GkAffineTransform> layerTransform(const LayerAnimationRecipe &recipe,
                                                const LayerAnimationRecipe::Request &request, double t)
{
    if (recipe.offset) {
        const GkSize offset = recipe.offset->value(t);
        const double pointSize = Placement(request.renderingInfo).pointSize;
        return GkAffineTransformMakeTranslation(offset.width * pointSize, offset.height * pointSize);
    }
    if (recipe.scale) {
        const double s = recipe.scale->value(t);
        return about(Placement(request.renderingInfo).centre, s, 0, 0, s);
    }
    if (recipe.rotation) {
        const double angle = recipe.rotation->value(t);
        const SymbolRenderingInfo *info = request.renderingInfo;
        const GkPoint anchor = recipe.useCustomRotationAnchors && info
                                   ? info->annotation.rotationAnchorPoint(info->symbolPath)
                                   : Placement(info).centre;
        const double cosine = std::cos(angle), sine = std::sin(angle);
        return about(anchor, cosine, sine, -sine, cosine);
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
