// Where an effect moves a layer from, and the transforms about that place:
// the centre of the symbol's metrics rectangle, the annotation's rotation
// anchor, the point size that offsets are measured in.
#pragma once

#include "TessaryShared/rendering/SymbolRenderingInfo.h"
#include "platform/geometry/GkPath.h"

namespace TessaryShared::LayerTransforms {

// Of the request's symbol; 0 and the origin without rendering information.
double pointSize(const SymbolRenderingInfo *info);
GkPoint centre(const SymbolRenderingInfo *info);
// The annotation's rotation anchor for the symbol's path; the origin
// without rendering information.
GkPoint rotationAnchor(const SymbolRenderingInfo *info);

// A uniform scale by s that keeps p in place.
GkAffineTransform scaling(GkPoint p, double s);
// A turn by angle radians about p, clockwise on screen (the y axis points down).
GkAffineTransform rotation(GkPoint p, double angle);

} // namespace TessaryShared::LayerTransforms
