/*
 * Draws the overlay images as vector strokes and supplies the overlays' colours and fade
 * animation. icon() calls pixmap() for each state and pixel ratio, and pixmap() calls paint(),
 * which maps a unit square onto the target and picks the drawing by name. The drawing functions
 * rely on the pen and empty brush that paint() sets, and may change both freely because paint()
 * restores the painter afterwards.
 */
#include "TessaryShared/overlays/OverlayImages.h"

#include "TessaryShared/rendering/SystemColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace TessaryShared::OverlayImages {

namespace {

// Drawn in a unit square, y down.
void paintScope(QPainter &painter)
{
    painter.drawEllipse(QPointF(0.5, 0.5), 0.34, 0.34);
    const double inner = 0.18, outer = 0.5;
    painter.drawLine(QPointF(0.5, 0.5 - outer), QPointF(0.5, 0.5 - inner));
    painter.drawLine(QPointF(0.5, 0.5 + inner), QPointF(0.5, 0.5 + outer));
    painter.drawLine(QPointF(0.5 - outer, 0.5), QPointF(0.5 - inner, 0.5));
    painter.drawLine(QPointF(0.5 + inner, 0.5), QPointF(0.5 + outer, 0.5));
    // Set only now, so that the large circle above stays hollow and just the centre dot is filled.
    painter.setBrush(painter.pen().color());
    painter.drawEllipse(QPointF(0.5, 0.5), 0.05, 0.05);
}

void paintBezierCurve(QPainter &painter)
{
    const QPointF start(0.14, 0.82), control1(0.14, 0.2), control2(0.86, 0.8), end(0.86, 0.18);
    QPainterPath curve(start);
    curve.cubicTo(control1, control2, end);
    painter.drawPath(curve);
    QPen handle = painter.pen();
    // Handles are thinner than the curve: a 2-pixel stroke gives 1.2-pixel handles.
    handle.setWidthF(handle.widthF() * 0.6);
    painter.setPen(handle);
    painter.drawLine(start, control1);
    painter.drawLine(end, control2);
    // Filling starts after the curve is drawn; drawPath() would otherwise fill the area it
    // encloses.
    painter.setBrush(handle.color());
    for (const QPointF &p : {control1, control2})
        painter.drawEllipse(p, 0.06, 0.06);
    for (const QPointF &p : {start, end})
        painter.drawRect(QRectF(p - QPointF(0.07, 0.07), QSizeF(0.14, 0.14)));
}

void paintResetArrow(QPainter &painter)
{
    const QRectF circle(0.16, 0.16, 0.68, 0.68);
    const double startAngle = 40, sweep = 270; // counterclockwise, degrees
    QPainterPath arc;
    arc.arcMoveTo(circle, startAngle);
    arc.arcTo(circle, startAngle, sweep);
    painter.drawPath(arc);
    // The head points along the arc at its end, counterclockwise on screen.
    const double a = (startAngle + sweep) * std::numbers::pi / 180;
    const QPointF tip = arc.currentPosition();
    // Unit vectors at the arc's end, with y negated because it points down. The end is at 40 + 270
    // = 310 degrees, so along is about (0.77, -0.64), up and to the right, and across is about
    // (0.64, 0.77), straight out from the centre.
    const QPointF along(-std::sin(a), -std::cos(a)), across(std::cos(a), -std::sin(a));
    QPainterPath head;
    head.moveTo(tip + along * 0.16);
    head.lineTo(tip - across * 0.13);
    head.lineTo(tip + across * 0.13);
    head.closeSubpath();
    painter.setBrush(painter.pen().color());
    painter.drawPath(head);
}

} // namespace

void paint(QPainter &painter, std::string_view name, const QRectF &rect, const QColor &color)
{
    const double side = std::min(rect.width(), rect.height());
    // Written as a negation so that a NaN side is turned away too, along with zero and negative
    // ones; the pen width below divides by side.
    if (!(side > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the square in the rectangle: in one of 40 by 24 the side is 24 and the drawing
    // starts 8 in from the left.
    painter.translate(rect.center() - QPointF(side / 2, side / 2));
    painter.scale(side, side);
    // The width is divided by side because the painter is already scaled. A side of 24 gives a
    // stroke of 2, while a side of 9 would give 0.75 and is raised to 1.
    QPen pen(color, std::max(1.0, side / 12) / side, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (name == scope)
        paintScope(painter);
    else if (name == bezierCurve)
        paintBezierCurve(painter);
    else if (name == resetArrow)
        paintResetArrow(painter);
    painter.restore();
}

QPixmap pixmap(std::string_view name, QSizeF size, const QColor &color, qreal pixelRatio)
{
    QPixmap result((size * pixelRatio).toSize());
    // Set before the painter is opened, so that painting uses logical units: a size of 20 at ratio
    // 2 has 40 pixels but is still drawn as 20.
    result.setDevicePixelRatio(pixelRatio);
    // A new pixmap's contents are undefined until filled.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    paint(painter, name, QRectF(QPointF(), size), color);
    return result;
}

// The colours are baked into the pixmaps, so a palette change needs a new icon.
QIcon icon(std::string_view name, QSizeF size, const QPalette &palette)
{
    QIcon result;
    for (const qreal ratio : {1.0, 2.0}) {
        result.addPixmap(pixmap(name, size, palette.color(QPalette::Active, QPalette::ButtonText), ratio),
                         QIcon::Normal);
        result.addPixmap(pixmap(name, size, palette.color(QPalette::Disabled, QPalette::ButtonText), ratio),
                         QIcon::Disabled);
    }
    return result;
}

} // namespace TessaryShared::OverlayImages

namespace TessaryShared::OverlayColors {

QColor accent() { return PlatformColor::accentColor().resolvedForCurrentAppearance().qColor(); }

QColor secondary(const QPalette &palette)
{
    QColor color = palette.color(QPalette::Text);
    // Scales the existing alpha instead of replacing it: 0.8 becomes 0.4.
    color.setAlphaF(color.alphaF() * 0.5f);
    return color;
}

} // namespace TessaryShared::OverlayColors

namespace TessaryShared::OverlayMotion {

QVariantAnimation *ramp(QObject *owner, int milliseconds, QEasingCurve curve, std::function<void(double)> step)
{
    auto *animation = new QVariantAnimation(owner);
    // The end values must be doubles; integers would be interpolated as integers and lose the
    // steps between 0 and 1.
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(curve);
    // The connection lasts as long as the animation, so whatever step captures must stay valid
    // while the animation can run.
    QObject::connect(animation, &QVariantAnimation::valueChanged,
                     [step = std::move(step)](const QVariant &value) { step(value.toDouble()); });
    return animation;
}

} // namespace TessaryShared::OverlayMotion
