/*
 * Builds scale and rotation matrices that keep a given point fixed, and reads from a rendering the
 * places and the point size used with them.
 */
#include "TessaryShared/animation/LayerTransforms.h"

#include <cmath>

namespace TessaryShared::LayerTransforms {

namespace {

// m about the point p: translate p to the origin, apply m, translate back.
GkAffineTransform about(GkPoint p, double a, double b, double c, double d)
{
    // The translation is p minus the matrix's image of p. Scaling by 2 about (10, 4) gives (−10,
    // −4), which takes (20, 8) back to (10, 4).
    return GkAffineTransformMake(a, b, c, d, p.x - (a * p.x + c * p.y), p.y - (b * p.x + d * p.y));
}

} // namespace

double pointSize(const SymbolRenderingInfo *info)
{
    return info ? info->symbolPath.metrics().pointSize : 0;
}

GkPoint centre(const SymbolRenderingInfo *info)
{
    return info ? info->symbolPath.metricsCenter() : GkPoint{0, 0};
}

GkPoint rotationAnchor(const SymbolRenderingInfo *info)
{
    return info ? info->annotation.rotationAnchorPoint(info->symbolPath) : GkPoint{0, 0};
}

GkAffineTransform scaling(GkPoint p, double s)
{
    return about(p, s, 0, 0, s);
}

GkAffineTransform rotation(GkPoint p, double angle)
{
    const double cosine = std::cos(angle), sine = std::sin(angle);
    return about(p, cosine, sine, -sine, cosine);
}

} // namespace TessaryShared::LayerTransforms
