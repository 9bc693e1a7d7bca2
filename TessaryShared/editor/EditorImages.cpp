/*
 * Draws the editor's small one-colour images by name, with coordinates given as fractions of the
 * target rectangle so that they scale with it. paint() does the drawing on any painter, pixmap()
 * runs it once per distinct request and keeps the result, and icon() combines two pixel densities
 * of the same image.
 */
#include "TessaryShared/editor/EditorImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <map>
#include <string>
#include <tuple>

namespace TessaryShared::EditorImages {

namespace {

// knob is a fraction of the width: 0.3 on a 20 wide rectangle puts the centre 6 from the left
// edge. Pen and brush come from the caller.
void slider(QPainter &p, const QRectF &r, qreal y, qreal knob)
{
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    p.drawEllipse(QPointF(r.left() + knob * r.width(), y), r.width() * 0.09, r.width() * 0.09);
}

void puzzle(QPainter &p, const QRectF &r, bool filled, const QColor &color)
{
    QPainterPath path;
    // In a 20 by 20 rectangle at the origin the body spans x 2 to 15 and y 5 to 18. The tabs, of
    // radius 2.6, reach up to 2.4 and right to 17.6, inside the rectangle.
    const QRectF body = r.adjusted(r.width() * 0.1, r.height() * 0.25, -r.width() * 0.25, -r.height() * 0.1);
    path.addRect(body);
    path.addEllipse(QPointF(body.center().x(), body.top()), r.width() * 0.13, r.width() * 0.13);
    path.addEllipse(QPointF(body.right(), body.center().y()), r.width() * 0.13, r.width() * 0.13);
    // Winding fill joins the overlapping body and tabs; the default odd-even rule would cut holes
    // where they overlap. simplified() then merges them, so the stroked variant shows no inner
    // lines.
    path.setFillRule(Qt::WindingFill);
    const QPainterPath outline = path.simplified();
    if (filled)
        p.fillPath(outline, color);
    else
        p.drawPath(outline);
}

} // namespace

void paint(QPainter &p, std::string_view name, const QRectF &r, const QColor &color)
{
    // Paired with the restore() at the end, so the pen, brush and hint changes do not leak into
    // the caller's painter. A branch must not return early.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A 24 wide image gets a pen of 2; an 8 wide one would get 0.67 and is held at 1.
    QPen pen(color, std::max<qreal>(1, r.width() / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    const qreal w = r.width(), h = r.height();
    if (name == "plus" || name == "minus") {
        p.drawLine(QPointF(r.left() + w * 0.2, c.y()), QPointF(r.right() - w * 0.2, c.y()));
        if (name == "plus")
            p.drawLine(QPointF(c.x(), r.top() + h * 0.2), QPointF(c.x(), r.bottom() - h * 0.2));
    } else if (name == "square.3.layers.3d") {
        for (int i = 0; i < 3; ++i) {
            // The centres lie at 0.3, 0.5 and 0.7 of the height and each diamond reaches 0.15
            // either way, so neighbours overlap by 0.1. Without a brush, all their edges stay
            // visible.
            const qreal y = r.top() + h * (0.3 + 0.2 * i);
            QPolygonF diamond{{QPointF(c.x(), y - h * 0.15), QPointF(r.right() - w * 0.1, y),
                               QPointF(c.x(), y + h * 0.15), QPointF(r.left() + w * 0.1, y)}};
            p.drawPolygon(diamond);
        }
    } else if (name == "slider.horizontal.3") {
        const QRectF in = r.adjusted(w * 0.12, 0, -w * 0.12, 0);
        slider(p, in, r.top() + h * 0.25, 0.3);
        slider(p, in, c.y(), 0.7);
        slider(p, in, r.top() + h * 0.75, 0.45);
    } else if (name == "ellipsis.circle") {
        p.drawEllipse(r.adjusted(w * 0.1, h * 0.1, -w * 0.1, -h * 0.1));
        // Fills the three dots; set after the circle is drawn so that the circle stays an outline.
        p.setBrush(color);
        for (int i = -1; i <= 1; ++i)
            p.drawEllipse(QPointF(c.x() + i * w * 0.2, c.y()), w * 0.04, w * 0.04);
    } else if (name == "folder.fill") {
        QPainterPath path;
        path.moveTo(r.left() + w * 0.08, r.top() + h * 0.25);
        path.lineTo(r.left() + w * 0.4, r.top() + h * 0.25);
        path.lineTo(r.left() + w * 0.48, r.top() + h * 0.35);
        path.lineTo(r.right() - w * 0.08, r.top() + h * 0.35);
        path.lineTo(r.right() - w * 0.08, r.bottom() - h * 0.2);
        path.lineTo(r.left() + w * 0.08, r.bottom() - h * 0.2);
        path.closeSubpath();
        p.fillPath(path, color);
    } else if (name == "puzzlepiece" || name == "puzzlepiece.fill") {
        puzzle(p, r, name == "puzzlepiece.fill", color);
    } else if (name == "exclamationmark.triangle.fill") {
        QPainterPath path;
        path.moveTo(c.x(), r.top() + h * 0.08);
        path.lineTo(r.right() - w * 0.05, r.bottom() - h * 0.1);
        path.lineTo(r.left() + w * 0.05, r.bottom() - h * 0.1);
        path.closeSubpath();
        QPainterPath mark;
        mark.addRect(QRectF(c.x() - w * 0.05, r.top() + h * 0.35, w * 0.1, h * 0.3));
        mark.addEllipse(QPointF(c.x(), r.bottom() - h * 0.22), w * 0.06, w * 0.06);
        // Subtracting the mark leaves it transparent, so the background shows through instead of a
        // second colour.
        p.fillPath(path.subtracted(mark), color);
    } else if (name == "slider.horizontal.below.square.and.square.filled") {
        p.drawRect(QRectF(r.left() + w * 0.1, r.top() + h * 0.1, w * 0.32, h * 0.32));
        p.fillRect(QRectF(r.right() - w * 0.42, r.top() + h * 0.1, w * 0.32, h * 0.32), color);
        slider(p, r.adjusted(w * 0.1, 0, -w * 0.1, 0), r.top() + h * 0.75, 0.6);
    } else if (name == "slider.horizontal.below.scribble") {
        QPainterPath scribble;
        scribble.moveTo(r.left() + w * 0.1, r.top() + h * 0.4);
        scribble.cubicTo(r.left() + w * 0.3, r.top(), r.left() + w * 0.5, r.top() + h * 0.6, r.right() - w * 0.1,
                         r.top() + h * 0.2);
        p.drawPath(scribble);
        slider(p, r.adjusted(w * 0.1, 0, -w * 0.1, 0), r.top() + h * 0.75, 0.35);
    } else {
        // An unknown name draws a dashed square, so a mistyped one shows up as a placeholder
        // rather than as nothing.
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawRect(r.adjusted(w * 0.15, h * 0.15, -w * 0.15, -h * 0.15));
    }
    p.restore();
}

QPixmap pixmap(std::string_view name, QSizeF size, const QColor &color, qreal pixelRatio)
{
    // Every row of the outline shows the same few images: each is drawn once
    // (main thread only; the names are a fixed few, the colours the palette's).
    using Key = std::tuple<std::string, qreal, qreal, QRgb, qreal>;
    static std::map<Key, QPixmap> drawn;
    // Everything that affects the pixels belongs in the key, including alpha through rgba(). A new
    // drawing parameter left out of it would return a stale image.
    Key key{std::string(name), size.width(), size.height(), color.rgba(), pixelRatio};
    if (const auto found = drawn.find(key); found != drawn.end())
        return found->second;
    // Bounds the memory by emptying the whole cache before a 257th entry. Pixmaps handed out
    // earlier stay valid, since QPixmap shares its data by reference count.
    if (drawn.size() >= 256)
        drawn.clear();
    // The buffer is in device pixels: 16 by 16 at ratio 2 allocates 32 by 32. With the ratio set
    // before painting, the painter still works in the logical size.
    QPixmap image((size * pixelRatio).toSize());
    image.setDevicePixelRatio(pixelRatio);
    // A new pixmap's contents are undefined until filled.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, name, QRectF(QPointF(0, 0), size), color);
    // Ends painting before the pixmap is copied into the cache.
    painter.end();
    drawn.emplace(std::move(key), image);
    return image;
}

QIcon icon(std::string_view name, QSizeF size, const QColor &color)
{
    QIcon result;
    // Supplies both densities, so QIcon has a sharp image on standard and on double-density
    // screens.
    for (qreal ratio : {1.0, 2.0})
        result.addPixmap(pixmap(name, size, color, ratio));
    return result;
}

} // namespace TessaryShared::EditorImages
