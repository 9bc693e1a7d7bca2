#include "TessaryShared/overlays/OverlayImages.h"

#include "TessaryShared/rendering/SystemColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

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
    handle.setWidthF(handle.widthF() * 0.6);
    painter.setPen(handle);
    painter.drawLine(start, control1);
    painter.drawLine(end, control2);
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
    const QPointF along(-std::sin(a), -std::cos(a)), across(std::cos(a), -std::sin(a));
    QPainterPath head;
    head.moveTo(tip + along * 0.16);
    head.lineTo(tip - across * 0.13);
    head.lineTo(tip + across * 0.13);
    head.closeSubpath();
    painter.setBrush(painter.pen().color());
    painter.drawPath(head);
}

// A tie across a stroke: a bar between two dots, the dots filled.
void paintGuidePoint(QPainter &painter, double y = 0.5)
{
    painter.drawLine(QPointF(0.22, y), QPointF(0.78, y));
    painter.setBrush(painter.pen().color());
    painter.drawEllipse(QPointF(0.14, y), 0.09, 0.09);
    painter.drawEllipse(QPointF(0.86, y), 0.09, 0.09);
}

void paintAddTies(QPainter &painter)
{
    paintGuidePoint(painter, 0.72);
    QPainterPath head;
    head.moveTo(0.5, 0.1);
    head.lineTo(0.68, 0.42);
    head.lineTo(0.32, 0.42);
    head.closeSubpath();
    painter.drawPath(head);
}

void paintTieNumbers(QPainter &painter)
{
    paintGuidePoint(painter, 0.78);
    // A "1" above the bar.
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(0.52, 0.1), QPointF(0.52, 0.56));
    painter.drawLine(QPointF(0.52, 0.1), QPointF(0.4, 0.22));
    painter.drawLine(QPointF(0.4, 0.56), QPointF(0.64, 0.56));
}

void paintWand(QPainter &painter)
{
    painter.drawLine(QPointF(0.12, 0.88), QPointF(0.62, 0.38));
    for (const auto &[from, to] : {std::pair{QPointF(0.78, 0.1), QPointF(0.78, 0.26)},
                                   std::pair{QPointF(0.9, 0.22), QPointF(0.94, 0.2)},
                                   std::pair{QPointF(0.74, 0.5), QPointF(0.9, 0.5)},
                                   std::pair{QPointF(0.5, 0.12), QPointF(0.54, 0.26)}})
        painter.drawLine(from, to);
}

void paintDiamond(QPainter &painter)
{
    QPainterPath diamond;
    diamond.moveTo(0.5, 0.1);
    diamond.lineTo(0.9, 0.5);
    diamond.lineTo(0.5, 0.9);
    diamond.lineTo(0.1, 0.5);
    diamond.closeSubpath();
    painter.drawPath(diamond);
}

void paintFilledCircle(QPainter &painter)
{
    painter.setBrush(painter.pen().color());
    painter.drawEllipse(QPointF(0.5, 0.5), 0.38, 0.38);
}

} // namespace

void paint(QPainter &painter, std::string_view name, const QRectF &rect, const QColor &color)
{
    const double side = std::min(rect.width(), rect.height());
    if (!(side > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center() - QPointF(side / 2, side / 2));
    painter.scale(side, side);
    QPen pen(color, std::max(1.0, side / 12) / side, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (name == scope)
        paintScope(painter);
    else if (name == bezierCurve)
        paintBezierCurve(painter);
    else if (name == resetArrow)
        paintResetArrow(painter);
    else if (name == addTies)
        paintAddTies(painter);
    else if (name == tieNumbers)
        paintTieNumbers(painter);
    else if (name == guidePoint)
        paintGuidePoint(painter);
    else if (name == wand)
        paintWand(painter);
    else if (name == diamond)
        paintDiamond(painter);
    else if (name == filledCircle)
        paintFilledCircle(painter);
    painter.restore();
}

QPixmap pixmap(std::string_view name, QSizeF size, const QColor &color, qreal pixelRatio)
{
    QPixmap result((size * pixelRatio).toSize());
    result.setDevicePixelRatio(pixelRatio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    paint(painter, name, QRectF(QPointF(), size), color);
    return result;
}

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
    color.setAlphaF(color.alphaF() * 0.5f);
    return color;
}

} // namespace TessaryShared::OverlayColors

namespace TessaryShared::OverlayMotion {

QVariantAnimation *ramp(QObject *owner, int milliseconds, QEasingCurve curve, std::function<void(double)> step)
{
    auto *animation = new QVariantAnimation(owner);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(curve);
    QObject::connect(animation, &QVariantAnimation::valueChanged,
                     [step = std::move(step)](const QVariant &value) { step(value.toDouble()); });
    return animation;
}

AnimationFade::AnimationFade(QObject *owner, bool animating, std::function<void()> changed)
    : wasAnimating_(animating), fadeIn_(ramp(owner, fadeInMilliseconds, QEasingCurve::InQuad,
                                             [this, changed = std::move(changed)](double opacity) {
                                                 opacity_ = opacity;
                                                 changed();
                                             }))
{
}

void AnimationFade::follow(bool animating)
{
    if (animating) {
        fadeIn_->stop();
        opacity_ = 0;
    } else if (wasAnimating_) {
        opacity_ = 0;
        fadeIn_->start();
    }
    wasAnimating_ = animating;
}

} // namespace TessaryShared::OverlayMotion
