/*
 * Draws a tie from its view item and answers which glyph lies under a point. Painting and hit
 * testing take their measures from the same TieGlyphSizes table, chosen by weight, so a change
 * there moves both what is seen and what can be caught. paintRailRoadTie layers its parts from the
 * bar upwards, and its helpers set their own pen and brush, so none depends on what was drawn
 * before it. tieBounds gives the repaint area from the same sizes.
 */
#include "TessaryShared/overlays/RailRoadTieView.h"

#include "TessaryShared/drawing/TransparencyLayer.h"
#include "TessaryShared/overlays/OverlayImages.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace TessaryShared {

namespace {

constexpr double barWidth = 2;
constexpr double hoveredBarWidth = 3;
// How near the bar a point counts as on it.
constexpr double barReach = 4;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// Angles follow the view's axes with y pointing down, so 0 degrees is to the right and 90 is
// downwards: along(90, 10) is about (0, 10).
QPointF along(double degrees, double distance)
{
    return {distance * std::cos(radians(degrees)), distance * std::sin(radians(degrees))};
}

double length(QPointF v) { return std::hypot(v.x(), v.y()); }

QPen plainPen(const QColor &color, double width) { return QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin); }

void fillCircle(QPainter &painter, QPointF centre, double diameter, const QColor &color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(centre, diameter / 2, diameter / 2);
}

// The ring or disc at a tie's centre: a circle filled (or left empty) with an
// edge in the window colour around it.
void paintCenterCircle(QPainter &painter, QPointF centre, double diameter, double lineWidth, bool fill,
                       const QColor &windowBackground)
{
    // The pen straddles the circle's edge: a regular ring of diameter 9 with a line of 3 covers
    // radii 3 to 6.
    painter.setPen(plainPen(windowBackground, lineWidth));
    painter.setBrush(fill ? QBrush(windowBackground) : QBrush(Qt::NoBrush));
    painter.drawEllipse(centre, diameter / 2, diameter / 2);
}

double centerCircleDiameter(const TieGlyphSizes &sizes, bool small, bool hovered)
{
    return (small ? sizes.discDiameter : sizes.ringDiameter) + (hovered ? 1 : 0);
}

void paintBar(QPainter &painter, const TieViewItem &item, const QColor &color, double width)
{
    painter.setPen(plainPen(color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(item.start, item.end);
}

// The bar of a start tie with the centre ring's place cut out of it, through
// a transparent layer: erasing straight into the canvas would erase the
// symbol under the tie too.
void paintCutBar(QPainter &painter, const TieViewItem &item, const TieGlyphSizes &sizes, const QColor &color,
                 double width, const QColor &windowBackground)
{
    // The margin gives a level or upright bar an area at all: from (0, 0) to (100, 0) at width 2
    // the plain rectangle has no height, the adjusted one runs from (-2, -2) to (102, 2).
    const QRectF area = QRectF(item.start, item.end).normalized().adjusted(-width, -width, width, width);
    drawInTransparencyLayer(painter, area, [&](QPainter &inLayer) {
        paintBar(inLayer, item, color, width);
        // The bar has to be in the layer before this switch. DestinationOut removes what is
        // already there according to the opacity of the new shape, so the circle's colour does not
        // show.
        inLayer.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        paintCenterCircle(inLayer, item.midpoint(), centerCircleDiameter(sizes, false, false), sizes.ringLineWidth,
                          true, windowBackground);
    });
}

// The side is that of the square before turning; a side of 8 gives a diamond about 11.3 across.
// Saving and restoring keeps the turn from reaching later glyphs.
void paintDiamond(QPainter &painter, QPointF centre, double side, const QColor &color)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(45);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRect(QRectF(-side / 2, -side / 2, side, side));
    painter.restore();
}

// A filled triangle pointing up in a square of the size, turned about its centre.
void paintArrow(QPainter &painter, QPointF centre, double size, double degrees, const QColor &color)
{
    // The factors keep the triangle inside its square: at size 14 the tip is 5.88 above the centre
    // and the base 4.76 below it.
    painter.save();
    painter.translate(centre);
    painter.rotate(degrees);
    QPainterPath triangle;
    triangle.moveTo(0, -size * 0.42);
    triangle.lineTo(size * 0.4, size * 0.34);
    triangle.lineTo(-size * 0.4, size * 0.34);
    triangle.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(triangle);
    painter.restore();
}

void paintCapsule(QPainter &painter, QPointF centre, double height, double degrees, const QColor &color)
{
    // The corner radius is half the width, which makes both ends round. At 0 degrees the capsule
    // stands upright.
    constexpr double width = 4;
    painter.save();
    painter.translate(centre);
    painter.rotate(degrees);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(-width / 2, -height / 2, width, height), width / 2, width / 2);
    painter.restore();
}

bool isThin(HaldenWeight weight) { return weight == HaldenWeight::ultralight; }

} // namespace

TieGlyphSizes TieGlyphSizes::of(HaldenWeight weight)
{
    // Both lists are positional and must follow the field order of TieGlyphSizes; inserting or
    // reordering a field shifts the values without an error, as all are doubles.
    if (isThin(weight))
        return {5, 4, 4, 1, 4, 8, 8, 6, 4, 6};
    return {10, 9, 8, 3, 8, 14, 16, 10, 12, 10};
}

TieColors TieColors::from(const QPalette &palette)
{
    QColor secondary = Qt::gray;
    secondary.setAlphaF(0.5f);
    return {OverlayColors::accent(), palette.color(QPalette::Window), Qt::gray, secondary, QColor(255, 149, 0)};
}

// The first match wins: a drop target shows the accent colour whatever else it is, and an
// overridden tie of another layer stays grey instead of orange.
QColor TieViewItem::tieColor(const TieColors &colors) const
{
    if (isAttachmentHovered)
        return colors.accent;
    if (isSecondary)
        return colors.secondary;
    if (tie.isOverridden)
        return colors.overridden;
    return colors.standard;
}

void paintRailRoadTie(QPainter &painter, const TieViewItem &item, HaldenWeight weight, const TieColors &colors)
{
    if (item.tie.isArtificialEndTie)
        return;
    const TieGlyphSizes sizes = TieGlyphSizes::of(weight);
    // Dragging suppresses the highlight, and the clamp keeps the sizes within their range if the
    // given value strays outside 0 to 1.
    const double hover = item.isDragging ? 0 : std::clamp(item.hover, 0.0, 1.0);
    const QColor color = item.tieColor(colors);
    const QColor drawn = item.isActive ? colors.accent : color;
    const QPointF mid = item.midpoint();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The width grows smoothly with the highlight, 2.5 at 0.5, as do the dots and the diamond. The
    // ring and the disc instead jump by one point once it passes 0.5.
    const double width = barWidth + (hoveredBarWidth - barWidth) * hover;
    if (item.isStartTie)
        paintCutBar(painter, item, sizes, drawn, width, colors.windowBackground);
    else
        paintBar(painter, item, drawn, width);

    fillCircle(painter, item.start, sizes.endDiameter + hover, drawn);
    // A tie that is both start and end gets the ring, and a corner tie gets its diamond only when
    // it is neither.
    if (item.isStartTie)
        paintCenterCircle(painter, mid, centerCircleDiameter(sizes, false, hover > 0.5), sizes.ringLineWidth, false,
                          colors.windowBackground);
    else if (item.isEndTie)
        paintCenterCircle(painter, mid, centerCircleDiameter(sizes, true, hover > 0.5), sizes.ringLineWidth, true,
                          colors.windowBackground);
    else if (item.tie.style == RailRoadTieStyle::corner)
        paintDiamond(painter, mid, sizes.cornerSide + hover, drawn);
    fillCircle(painter, item.end, sizes.endDiameter + hover, drawn);

    if (item.isStartTie && item.arrowAngles)
        for (const double angle : *item.arrowAngles) {
            // The triangle points up before turning, hence the extra 90: at angle 0 it is turned
            // to the right and sits to the right of the centre.
            paintArrow(painter, mid + along(angle, sizes.arrowDistance), sizes.arrowSize, angle + 90,
                       colors.windowBackground);
            // The capsule goes on the opposite side of the centre and takes the angle without the
            // extra 90, so it lies across the arrow's direction.
            if (item.isPairedPath)
                paintCapsule(painter, mid - along(angle, sizes.capsuleDistance), sizes.capsuleHeight, angle,
                             colors.windowBackground);
        }

    if (item.number) {
        // The label sits a quarter turn from the direction of travel, so the flag decides its
        // side. For a regular tie from (0, 0) to (100, 0) the label is centred at (50, 10), and
        // with the flag off at (50, -10).
        const QPointF from = item.startPointIsStartTiePoint ? item.start : item.end;
        const QPointF to = item.startPointIsStartTiePoint ? item.end : item.start;
        const double direction = std::atan2(to.y() - from.y(), to.x() - from.x()) * 180 / std::numbers::pi;
        const QPointF centre = mid + along(direction + 90, sizes.numberDistance);
        const QString text = QString::number(*item.number);
        const QRectF box(centre - QPointF(20, 10), QSizeF(40, 20));
        painter.setPen(colors.windowBackground);
        painter.drawText(box, Qt::AlignCenter, text);
    }
    painter.restore();
}

void paintGhostTie(QPainter &painter, QPointF start, QPointF end, HaldenWeight weight, const QColor &color,
                   double distance)
{
    const TieGlyphSizes sizes = TieGlyphSizes::of(weight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    fillCircle(painter, start, sizes.endDiameter, color);
    fillCircle(painter, end, sizes.endDiameter, color);
    const QPointF d = end - start;
    const double l = length(d);
    // Ends that coincide have no direction, and dividing by their length would fail; only the dots
    // are drawn then.
    if (l > 0) {
        // The gap is measured from the dots' centres: for ends 100 apart and a distance of 10, the
        // line runs from 10 to 90.
        const QPointF gap = d / l * distance;
        painter.setPen(plainPen(color, barWidth));
        painter.drawLine(start + gap, end - gap);
    }
    painter.restore();
}

std::optional<TieGlyph> tieGlyphAt(const TieViewItem &item, HaldenWeight weight, QPointF point)
{
    // Matches paintRailRoadTie, which draws nothing for such a tie, so an invisible tie cannot be
    // caught.
    if (item.tie.isArtificialEndTie)
        return std::nullopt;
    const TieGlyphSizes sizes = TieGlyphSizes::of(weight);
    // Small glyphs get a little room around them, so a thin tie can be caught.
    const double endReach = std::max(sizes.endDiameter / 2 + 1, 4.0);
    // The reach is 6 for regular ties and 4 for thin ones, where the dot's own 3.5 is raised to
    // the minimum. Testing start first settles the case of overlapping ends.
    if (length(point - item.start) <= endReach)
        return TieGlyph::start;
    if (length(point - item.end) <= endReach)
        return TieGlyph::end;
    const bool hasCentreGlyph = item.isStartTie || item.isEndTie || item.tie.style == RailRoadTieStyle::corner;
    // The ring's size serves the disc and the diamond too: a reach of 5.5 for regular ties and 4
    // for thin ones.
    if (hasCentreGlyph && length(point - item.midpoint()) <= std::max(sizes.ringDiameter / 2 + 1, 4.0))
        return TieGlyph::centre;
    const QPointF d = item.end - item.start;
    const double squared = d.x() * d.x() + d.y() * d.y();
    if (squared > 0) {
        // Finds the nearest point of the bar as a fraction of its length; the clamp stops it at
        // the ends. For a bar from (0, 0) to (100, 0) and the point (30, 3), t is 0.3 and the
        // distance 3, within the reach of 4.
        const double t = std::clamp(QPointF::dotProduct(point - item.start, d) / squared, 0.0, 1.0);
        if (length(point - (item.start + d * t)) <= barReach)
            return TieGlyph::bar;
    }
    return std::nullopt;
}

QRectF tieBounds(const TieViewItem &item, HaldenWeight weight)
{
    const TieGlyphSizes sizes = TieGlyphSizes::of(weight);
    // The margin comes to 52 for regular ties and 34 for thin ones. It ignores the item's flags,
    // so turning arrows, number or highlight on or off leaves the area unchanged. A larger glyph
    // or distance must stay covered by this sum.
    const double margin = sizes.arrowDistance + sizes.arrowSize + sizes.numberDistance + 12;
    return QRectF(item.start, item.end).normalized().adjusted(-margin, -margin, margin, margin);
}

} // namespace TessaryShared
