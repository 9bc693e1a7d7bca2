// The overlays' own images, drawn in code at any size: "scope" (the anchor's
// cross-hair), "beziercurve" (a curve with its handles) and
// "arrow.trianglehead.counterclockwise" (the reset arrow). Colours of the
// overlays, read from the palette when asked, and the ramp their fades run on.
#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QIcon>
#include <QPixmap>
#include <QSizeF>

#include <functional>
#include <string_view>

class QObject;
class QPainter;
class QPalette;
class QRectF;
class QVariantAnimation;

namespace TessaryShared::OverlayImages {

inline constexpr std::string_view scope = "scope";
inline constexpr std::string_view bezierCurve = "beziercurve";
inline constexpr std::string_view resetArrow = "arrow.trianglehead.counterclockwise";

// Draws the image into the rectangle with strokes of the colour; nothing
// for a name it does not know.
void paint(QPainter &painter, std::string_view name, const QRectF &rect, const QColor &color);
QPixmap pixmap(std::string_view name, QSizeF size, const QColor &color, qreal pixelRatio = 1);
// Follows the palette's text colour, dimmed when disabled.
QIcon icon(std::string_view name, QSizeF size, const QPalette &palette);

} // namespace TessaryShared::OverlayImages

namespace TessaryShared::OverlayColors {

// The user's accent colour.
QColor accent();
// Text of lesser weight: the palette's text colour, half transparent.
QColor secondary(const QPalette &palette);

} // namespace TessaryShared::OverlayColors

namespace TessaryShared::OverlayMotion {

// An animation of a value from 0 to 1 over the duration, owned by `owner`,
// that hands each value to `step`; started by the caller.
QVariantAnimation *ramp(QObject *owner, int milliseconds, QEasingCurve curve, std::function<void(double)> step);

} // namespace TessaryShared::OverlayMotion
