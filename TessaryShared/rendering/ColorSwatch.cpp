/*
 * Paints the swatch fill first and the border over its edge, with both colours resolved for the
 * same appearance.
 */
#include "TessaryShared/rendering/ColorSwatch.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace TessaryShared {

const std::optional<PlatformColor> &swatchBorderColor()
{
    // A failed lookup is kept as well, so a missing colour stays nullopt for the life of the
    // process.
    static const std::optional<PlatformColor> color = FrameworkResources::namedColor("Swatch Border");
    return color;
}

bool drawColorSwatch(QPainter &painter, const std::optional<PlatformColor> &fill,
                     const std::optional<PlatformColor> &border, const std::optional<SystemAppearance> &appearance)
{
    // Leaves before the painter's state is saved, which keeps save and restore paired.
    if (!fill || !border)
        return true;
    SystemAppearance drawnIn = appearance.value_or(SystemAppearance::current());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    QRectF area(0, 0, swatchWidth, swatchHeight);
    QPainterPath fillPath;
    fillPath.addRoundedRect(area, 3, 3);
    painter.fillPath(fillPath, fill->resolved(drawnIn).qColor());

    // Stroked centred on an outline inset by half the line width, so the
    // border's outer edge is the fill outline.
    QPainterPath borderPath;
    // The inset turns 24 × 12 into 23 × 11, and the radius shrinks by the same 0.5, from 3 to 2.5,
    // so the corners stay concentric.
    borderPath.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
    QPen pen(border->resolved(drawnIn).qColor());
    pen.setWidthF(1);
    painter.strokePath(borderPath, pen);

    painter.restore();
    return true;
}

} // namespace TessaryShared
