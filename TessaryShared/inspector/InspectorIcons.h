// The small images beside the rendering inspector's labels, drawn for a
// palette: a paint palette, a circle in the accent's gradient, and a slider
// below a square and a filled square.
#pragma once

#include <QPalette>
#include <QPixmap>

namespace TessaryShared {

enum class InspectorIcon { paintPalette, gradientCircle, variableSlider };

// Drawn in the palette's text colour (the circle in its accent), `side`
// points square.
QPixmap inspectorIcon(InspectorIcon icon, const QPalette &palette, int side = 16, double pixelRatio = 2);

} // namespace TessaryShared
