// Our bitmaps and the window toolkit's images, for code that hands drawings
// to the toolkit's painter or takes images from it.
#pragma once

#include "platform/raster/RasterImage.h"

#include <QImage>

namespace TessaryShared::RasterImages {

// The toolkit's view of the same pixels, without copying them: a read-only
// premultiplied ARGB32 image at the same pixel ratio that keeps the pixels
// alive as long as it (or an unmodified copy of it) lives. Null for a null
// image.
QImage wrapped(const Platform::RasterImage &image);

// A bitmap of our own holding the toolkit image's pixels, premultiplied,
// at its pixel ratio. Null for a null image.
Platform::RasterImage copied(const QImage &image);

} // namespace TessaryShared::RasterImages
