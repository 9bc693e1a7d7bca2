/*
 * Turns a symbol's metrics into two corner points in view coordinates, then draws four lines and
 * two labels from them. Geometry and painting are separate functions, so the guides can be painted
 * with a caller's own painter as well as by the widget. The widget stores just its inputs and
 * works out geometry and colour anew at each paint.
 */
#include "TessaryShared/views/LayoutGuides.h"

#include "TessaryShared/rendering/SystemColors.h"

#include <QCoreApplication>
#include <QPainter>

namespace TessaryShared {

namespace {

QPointF through(const GkAffineTransform &transform, double x, double y)
{
    const GkPoint p = GkPointApplyAffineTransform(GkPoint{x, y}, transform);
    return {p.x, p.y};
}

std::string frameworkText(const char *key)
{
    // Without an installed translation this is the key itself.
    if (!QCoreApplication::instance())
        return key;
    return QCoreApplication::translate("tessaryShared", key).toStdString();
}

} // namespace

// In symbol space the baseline is at y = 0 and the cap line at a negative y. With a cap height of
// 70, an advance of 90 and a transform that doubles and then moves by (10, 200), the points are
// (10, 60) and (190, 200).
LayoutGuideGeometry LayoutGuideGeometry::make(const SymbolRenderingInfo &info)
{
    const SymbolPath &path = info.symbolPath;
    return {through(info.transform, 0, -path.capHeight()), through(info.transform, path.advance(), 0)};
}

QPainterPath LayoutGuideGeometry::guidePath(const QRectF &bounds) const
{
    QPainterPath path;
    for (double x : {topLeading.x(), bottomTrailing.x()}) {
        path.moveTo(x, bounds.top());
        path.lineTo(x, bounds.bottom());
    }
    for (double y : {topLeading.y(), bottomTrailing.y()}) {
        path.moveTo(bounds.left(), y);
        path.lineTo(bounds.right(), y);
    }
    return path;
}

// For a first point of (10, 60) the box runs from (-90, -40) to that point.
QRectF LayoutGuideGeometry::zeroLabelBox() const
{
    using namespace LayoutGuideStyle;
    return {topLeading.x() - labelBoxSide, topLeading.y() - labelBoxSide, labelBoxSide, labelBoxSide};
}

QRectF LayoutGuideGeometry::hundredLabelBox() const
{
    using namespace LayoutGuideStyle;
    return {bottomTrailing.x(), bottomTrailing.y(), labelBoxSide, labelBoxSide};
}

const std::string &LayoutGuideStyle::zeroLabel()
{
    // QT_TRANSLATE_NOOP marks the literal for the translation tools and leaves it unchanged. The
    // first call fixes the text for the rest of the run.
    static const std::string text = frameworkText(QT_TRANSLATE_NOOP("tessaryShared", "0%"));
    return text;
}

const std::string &LayoutGuideStyle::hundredLabel()
{
    static const std::string text = frameworkText(QT_TRANSLATE_NOOP("tessaryShared", "100%"));
    return text;
}

void paintLayoutGuides(QPainter &painter, const QRectF &bounds, const LayoutGuideGeometry &geometry, bool shown,
                       const QColor &color)
{
    using namespace LayoutGuideStyle;
    if (!shown)
        return; // fully transparent: the geometry stays, nothing shows
    // Pen, brush, opacity and hints belong to the caller's painter, so they are put back at the
    // end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setOpacity(lineOpacity);
    painter.drawPath(geometry.guidePath(bounds));

    // setOpacity replaces the earlier value and does not multiply it, so the labels get 0.5 and
    // not 0.15. Their colour is still that of the pen.
    painter.setOpacity(labelOpacity);
    const QMarginsF padding(labelPadding, labelPadding, labelPadding, labelPadding);
    painter.drawText(geometry.zeroLabelBox().marginsRemoved(padding), Qt::AlignRight | Qt::AlignBottom,
                     QString::fromStdString(zeroLabel()));
    painter.drawText(geometry.hundredLabelBox().marginsRemoved(padding), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(hundredLabel()));
    painter.restore();
}

LayoutGuides::LayoutGuides(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps Qt from filling the widget before it paints, so the view underneath stays visible.
    setAttribute(Qt::WA_NoSystemBackground);
}

void LayoutGuides::setShowLayoutGuides(bool show)
{
    if (show == showLayoutGuides_)
        return;
    showLayoutGuides_ = show;
    update();
}

void LayoutGuides::setRenderingInfo(std::optional<SymbolRenderingInfo> info)
{
    renderingInfo_ = std::move(info);
    update();
}

QColor LayoutGuides::guideColor() { return PlatformColor::accentColor().resolvedForCurrentAppearance().qColor(); }

void LayoutGuides::paintEvent(QPaintEvent *)
{
    if (!renderingInfo_)
        return;
    QPainter painter(this);
    paintLayoutGuides(painter, rect(), LayoutGuideGeometry::make(*renderingInfo_), showLayoutGuides_, guideColor());
}

} // namespace TessaryShared
