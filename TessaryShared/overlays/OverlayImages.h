// The overlays' own images, drawn in code at any size: "scope" (the anchor's
// cross-hair), "beziercurve" (a curve with its handles),
// "arrow.trianglehead.counterclockwise" (the reset arrow), and the tie
// editor's: "guidepoint.arrowtriangle.forward" (add ties),
// "guidepoint.numbers" (tie numbers), "guidepoint.horizontal" (a guide
// point), "wand.and.rays", "diamond" and "circle.fill" (tie styles). Colours of the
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
inline constexpr std::string_view addTies = "guidepoint.arrowtriangle.forward";
inline constexpr std::string_view tieNumbers = "guidepoint.numbers";
inline constexpr std::string_view guidePoint = "guidepoint.horizontal";
inline constexpr std::string_view wand = "wand.and.rays";
inline constexpr std::string_view diamond = "diamond";
inline constexpr std::string_view filledCircle = "circle.fill";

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

// The opacity of overlay content that vanishes at once while a previewed
// animation plays and fades back in (ease-in) after it ends; `changed` runs
// on every step of the fade.
class AnimationFade {
public:
    static constexpr int fadeInMilliseconds = 500;

    AnimationFade(QObject *owner, bool animating, std::function<void()> changed);
    // Follows the animation's state as the overlay model tells it.
    void follow(bool animating);
    double opacity() const { return opacity_; }

private:
    double opacity_ = 1;
    bool wasAnimating_ = false;
    QVariantAnimation *fadeIn_;
};

} // namespace TessaryShared::OverlayMotion
