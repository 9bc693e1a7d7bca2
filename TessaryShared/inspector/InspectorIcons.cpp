/*
 * Draws the inspector's icons as vector shapes on a pixmap, so their colours come from the palette
 * passed in. inspectorIcon prepares a transparent pixmap, scales the painter to a 16-unit grid and
 * hands it to the routine of the icon asked for. Those routines set their own pen and brush but
 * rely on inspectorIcon for the scale and the antialiasing.
 */
#include "TessaryShared/inspector/InspectorIcons.h"

#include "TessaryShared/rendering/SystemColors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace TessaryShared {

namespace {

// On a 16-point grid.
void drawPaintPalette(QPainter &painter, const QColor &ink)
{
    QPainterPath palette;
    palette.addEllipse(QRectF(1.5, 2.5, 13, 11));
    QPainterPath thumb;
    thumb.addEllipse(QRectF(8.5, 8.5, 3.5, 3.5));
    painter.setPen(QPen(ink, 1.3));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(palette.subtracted(thumb));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    for (const QPointF &dab : {QPointF(5, 6.5), QPointF(8, 5), QPointF(11.2, 6.3), QPointF(4.8, 9.8)})
        painter.drawEllipse(dab, 1.2, 1.2);
}

void drawGradientCircle(QPainter &painter, const QColor &accent)
{
    QLinearGradient gradient(QPointF(8, 1.5), QPointF(8, 14.5));
    gradient.setColorAt(0, accent.lighter(140));
    gradient.setColorAt(1, accent);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
}

void drawVariableSlider(QPainter &painter, const QColor &ink)
{
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 5.5, 5.5), 1.2, 1.2);
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(9, 1.5, 5.5, 5.5), 1.2, 1.2);
    painter.drawLine(QPointF(1.5, 12), QPointF(14.5, 12));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(10, 12), 2.2, 2.2);
}

} // namespace

QPixmap inspectorIcon(InspectorIcon icon, const QPalette &palette, int side, double pixelRatio)
{
    // The pixmap holds side times pixelRatio device pixels, 32 by 32 for a side of 16 at ratio 2.
    // With the ratio set on it the painter still works in points, so the scale below depends on
    // side alone: a side of 32 gives a factor of 2.
    QPixmap pixmap(QSize(side, side) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 16.0, side / 16.0);
    const QColor ink = palette.color(QPalette::WindowText);
    switch (icon) {
    case InspectorIcon::paintPalette: drawPaintPalette(painter, ink); break;
    case InspectorIcon::gradientCircle: drawGradientCircle(painter, PaletteAppearance::accentColor(palette)); break;
    case InspectorIcon::variableSlider: drawVariableSlider(painter, ink); break;
    }
    return pixmap;
}

} // namespace TessaryShared
