// The colours of the 2-D graphics layer as the window toolkit's painter takes
// them, apart from the rest so that code drawing without the toolkit's
// painting library does not link it.
#include "TessaryShared/renderinginfo/ColorName.h"

#include <QColor>

namespace TessaryShared {

QColor GkColor::qColor() const
{
    const Platform::RasterColor c = rasterColor();
    return QColor::fromRgbF(static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue),
                            static_cast<float>(c.alpha));
}

GkColor GkColor::fromQColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return sRGB(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

} // namespace TessaryShared
