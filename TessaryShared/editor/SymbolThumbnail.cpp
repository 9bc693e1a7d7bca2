#include "TessaryShared/editor/SymbolThumbnail.h"

#include "TessaryShared/annotation/LayerTree.h"

#include "platform/geometry/GkPath.h"
#include "platform/geometry/QtPath.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRegion>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>

namespace TessaryShared {

namespace {

constexpr qreal inset = 4;
const SymbolRenderingMetrics thumbnailMetrics{}; // regular, 100 points, small

void collectIndices(const ConstructedShape &shape, SubpathIndexSet &out)
{
    if (const SubpathIndexSet *indices = shape.subpathIndicesIfAny()) {
        out.insert(indices->begin(), indices->end());
        return;
    }
    for (const ShapeConstructor &step : *shape.stepsIfAny())
        collectIndices(step.source, out);
}

// The last symbol path's subpaths, split and converted once: every row of an
// outline draws the same symbol (symbols hand out a new path value each time,
// so the path is compared by its elements). Main thread only.
struct PreparedSubpaths {
    std::optional<SymbolPath> symbolPath;
    std::map<SubpathIndex, QPainterPath> painterPaths;
    std::map<SubpathIndex, QRectF> bounds; // every point's, control points included
    QPainterPath all;
    std::uint64_t generation = 0; // renewed with the path
};

const PreparedSubpaths &prepared(const SymbolPath &symbolPath)
{
    static PreparedSubpaths cache;
    if (cache.symbolPath && *cache.symbolPath == symbolPath)
        return cache;
    cache = PreparedSubpaths{symbolPath, {}, {}, {}, cache.generation + 1};
    for (const auto &[index, subpath] : subpathsByIndex(symbolPath.path().get())) {
        QPainterPath converted = Platform::toQPainterPath(subpath.get());
        cache.all.addPath(converted);
        cache.bounds.emplace(index, converted.controlPointRect());
        cache.painterPaths.emplace(index, std::move(converted));
    }
    return cache;
}

// The outline the thumbnails draw, made once for the symbol's outlines: an
// annotation edit redraws a thumbnail without making its outline anew. Main
// thread only.
struct ThumbnailOutline {
    SymbolOutlines outlines;
    std::optional<SymbolPath> path;
};
std::optional<ThumbnailOutline> &lastThumbnailOutline()
{
    static std::optional<ThumbnailOutline> last;
    return last;
}

std::optional<SymbolPath> thumbnailOutline(const RenderableSymbol &symbol)
{
    std::optional<ThumbnailOutline> &last = lastThumbnailOutline();
    SymbolOutlines outlines = symbol.outlines();
    if (!last || !(last->outlines == outlines)) {
        std::optional<SymbolPath> path = outlines.symbolPath(thumbnailMetrics);
        last = ThumbnailOutline{std::move(outlines), std::move(path)};
    }
    return last->path;
}

QImage transparentImage(QSize pixels, qreal ratio)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// Fills the shape in opaque black, cutting it out of what is there when it is
// a subtracting member; composites draw their members into a layer of their own.
void fillShape(QPainter &painter, const ConstructedShape &shape, const PreparedSubpaths &subpaths,
               const QTransform &transform, bool subtracting)
{
    const QPainter::CompositionMode mode =
        subtracting ? QPainter::CompositionMode_DestinationOut : QPainter::CompositionMode_SourceOver;
    if (const SubpathIndexSet *indices = shape.subpathIndicesIfAny()) {
        QPainterPath united;
        for (SubpathIndex index : *indices)
            if (auto found = subpaths.painterPaths.find(index); found != subpaths.painterPaths.end())
                united.addPath(found->second);
        if (united.isEmpty())
            return;
        QPainterPath path = transform.map(united);
        path.setFillRule(Qt::WindingFill);
        painter.setCompositionMode(mode);
        painter.fillPath(path, Qt::black);
        return;
    }
    const QImage &target = *static_cast<const QImage *>(painter.device());
    QImage layer = transparentImage(target.size(), target.devicePixelRatio());
    {
        QPainter inner(&layer);
        inner.setRenderHint(QPainter::Antialiasing);
        for (const ShapeConstructor &step : *shape.stepsIfAny())
            fillShape(inner, step.source, subpaths, transform, step.action == ShapeConstructorAction::subtract);
    }
    painter.setCompositionMode(mode);
    painter.drawImage(QPointF(0, 0), layer);
}

// Every subpath stroked in the unhighlighted colour: the same picture under
// every row of the outline, drawn once for the symbol, the size and the
// colour (the last few kept; main thread only).
QImage strokedSubpaths(const PreparedSubpaths &subpaths, QSize pixels, qreal ratio, const QTransform &fit,
                       const QColor &color, const std::function<void(QPainter &, const QPainterPath &, const QColor &)> &stroke)
{
    struct Drawn {
        std::uint64_t generation;
        QSize pixels;
        qreal ratio;
        QTransform fit;
        QRgb color;
        QImage image;
    };
    static std::deque<Drawn> drawn;
    for (const Drawn &each : drawn)
        if (each.generation == subpaths.generation && each.pixels == pixels && each.ratio == ratio && each.fit == fit
            && each.color == color.rgba())
            return each.image;
    QImage image = transparentImage(pixels, ratio);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        stroke(painter, subpaths.all, color);
    }
    if (drawn.size() >= 4)
        drawn.pop_front();
    drawn.push_back({subpaths.generation, pixels, ratio, fit, color.rgba(), image});
    return image;
}

// Every subpath but the excepted ones stroked as strokedSubpaths strokes them
// all. Each pixel is blended by the strokes that reach it, in index order, so
// pixels that no excepted subpath's stroke reaches are the same in both
// pictures: only the part the excepted ones reach is drawn again, from the
// subpaths that reach it (a layer's thumbnail is redrawn on every edit of
// it, and the symbol may have thousands of subpaths).
QImage strokedOthers(const PreparedSubpaths &subpaths, const SubpathIndexSet &excepted, QSize pixels, qreal ratio,
                     const QTransform &fit, const QColor &color,
                     const std::function<void(QPainter &, const QPainterPath &, const QColor &)> &stroke)
{
    QImage image = strokedSubpaths(subpaths, pixels, ratio, fit, color, stroke);
    const QRect everywhere(QPoint(0, 0), pixels);
    // The device pixels a one-point stroke with round ends and antialiasing
    // may touch, with a pixel to spare.
    const QTransform toPixels = fit * QTransform::fromScale(ratio, ratio);
    const int pad = int(std::ceil(ratio)) + 2;
    const auto reach = [&](SubpathIndex index) {
        const auto found = subpaths.bounds.find(index);
        if (found == subpaths.bounds.end())
            return QRect();
        const QRectF mapped = toPixels.mapRect(found->second);
        if (!std::isfinite(mapped.left()) || !std::isfinite(mapped.top()) || !std::isfinite(mapped.right())
            || !std::isfinite(mapped.bottom()))
            return everywhere;
        return mapped.toAlignedRect().adjusted(-pad, -pad, pad, pad) & everywhere;
    };
    QRegion redrawn;
    for (SubpathIndex index : excepted)
        redrawn += reach(index);
    if (redrawn.isEmpty())
        return image;
    const QRect around = redrawn.boundingRect();
    QPainterPath near;
    for (const auto &[index, path] : subpaths.painterPaths) {
        if (excepted.contains(index))
            continue;
        const QRect touched = reach(index);
        if (touched.intersects(around) && redrawn.intersects(touched))
            near.addPath(path);
    }
    QImage part = transparentImage(pixels, ratio);
    {
        QPainter painter(&part);
        painter.setRenderHint(QPainter::Antialiasing);
        stroke(painter, near, color);
    }
    const int bytesPerPixel = image.depth() / 8;
    for (const QRect &rect : redrawn)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::memcpy(image.scanLine(y) + rect.left() * bytesPerPixel, part.constScanLine(y) + rect.left() * bytesPerPixel,
                        std::size_t(rect.width() * bytesPerPixel));
    return image;
}

// The fit of a symbol path into a picture of the size.
std::optional<QTransform> pathFit(const SymbolPath &symbolPath, QSizeF size)
{
    return thumbnailFit(GkPathGetBoundingBox(symbolPath.path().get()), QRectF(QPointF(0, 0), size));
}

QSize picturePixels(QSizeF size, qreal pixelRatio)
{
    return QSize(std::max(0, int(std::ceil(size.width() * pixelRatio))),
                 std::max(0, int(std::ceil(size.height() * pixelRatio))));
}

// Strokes in symbol units under the fit, one point wide whatever the scale: a
// cosmetic pen, which the raster engine draws without making an outline of
// the stroke first (thousands of subpaths stay cheap).
std::function<void(QPainter &, const QPainterPath &, const QColor &)> strokeUnder(const QTransform &fit)
{
    return [fit](QPainter &onto, const QPainterPath &path, const QColor &color) {
        onto.save();
        onto.setWorldTransform(fit);
        QPen pen(color, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setCosmetic(true);
        onto.setPen(pen);
        onto.setBrush(Qt::NoBrush);
        onto.drawPath(path);
        onto.restore();
    };
}

} // namespace

std::optional<QTransform> thumbnailFit(const GkRect &bounds, const QRectF &destination)
{
    if (GkRectIsNull(bounds) || !std::isfinite(bounds.origin.x) || !std::isfinite(bounds.origin.y)
        || !std::isfinite(bounds.size.width) || !std::isfinite(bounds.size.height))
        return std::nullopt;
    const QRectF d = destination.adjusted(inset, inset, -inset, -inset);
    const qreal bw = std::abs(bounds.size.width), bh = std::abs(bounds.size.height);
    // A flat box has one extent to fit; a point none (the scale stays 1).
    qreal k = 1;
    if (bw > 0 && bh > 0)
        k = std::min(d.width() / bw, d.height() / bh);
    else if (bw > 0)
        k = d.width() / bw;
    else if (bh > 0)
        k = d.height() / bh;
    if (!std::isfinite(k) || k <= 0)
        return std::nullopt;
    const QPointF b(bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2);
    QTransform transform;
    transform.translate(d.center().x(), d.center().y());
    transform.scale(k, k);
    transform.translate(-b.x(), -b.y());
    return transform;
}

SubpathIndexSet subpathIndicesOf(const ConstructedShape &shape)
{
    SubpathIndexSet result;
    collectIndices(shape, result);
    return result;
}

QImage drawSubpathOutlines(const SymbolPath &symbolPath, const SubpathIndexSet &excepted, QSizeF size, qreal pixelRatio,
                           const QColor &color)
{
    const QSize pixels = picturePixels(size, pixelRatio);
    if (pixels.isEmpty() || !symbolPath.path())
        return transparentImage(pixels, pixelRatio);
    const auto fit = pathFit(symbolPath, size);
    if (!fit)
        return transparentImage(pixels, pixelRatio);
    return strokedOthers(prepared(symbolPath), excepted, pixels, pixelRatio, *fit, color, strokeUnder(*fit));
}

QImage drawThumbnail(const SymbolPath &symbolPath, const ThumbnailHighlight &highlight, QSizeF size,
                     qreal pixelRatio, const QColor &highlighted, const QColor &unhighlighted)
{
    const QSize pixels = picturePixels(size, pixelRatio);
    QImage image = transparentImage(pixels, pixelRatio);
    if (pixels.isEmpty() || !symbolPath.path())
        return image;
    const auto fit = pathFit(symbolPath, size);
    if (!fit)
        return image;
    const PreparedSubpaths &subpaths = prepared(symbolPath);
    SubpathIndexSet stressed;
    if (const auto *index = std::get_if<SubpathIndex>(&highlight))
        stressed.insert(*index);
    else
        stressed = subpathIndicesOf(std::get<ConstructedShape>(highlight));

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto strokeWith = strokeUnder(*fit);
    const auto stroke = [&](const QPainterPath &path, const QColor &color) { strokeWith(painter, path, color); };
    // The others faintly, the stressed part over them.
    painter.drawImage(QPointF(0, 0), strokedOthers(subpaths, stressed, pixels, pixelRatio, *fit, unhighlighted, strokeWith));

    if (const auto *index = std::get_if<SubpathIndex>(&highlight)) {
        if (auto found = subpaths.painterPaths.find(*index); found != subpaths.painterPaths.end())
            stroke(found->second, highlighted);
        return image;
    }
    // The shape in a layer of its own: black where it is, then the colour
    // only there (source-atop), then onto the picture.
    QImage layer = transparentImage(pixels, pixelRatio);
    {
        QPainter shapePainter(&layer);
        shapePainter.setRenderHint(QPainter::Antialiasing);
        fillShape(shapePainter, std::get<ConstructedShape>(highlight), subpaths, *fit, false);
        shapePainter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        shapePainter.fillRect(QRectF(QPointF(0, 0), size), highlighted);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPointF(0, 0), layer);
    return image;
}

QColor thumbnailHighlightColor(bool isSelected, const QPalette &palette)
{
    return isSelected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::WindowText);
}

QColor thumbnailUnhighlightColor(bool isSelected, const QPalette &palette)
{
    QColor color = isSelected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::WindowText);
    color.setAlphaF(isSelected ? 0.3 : 0.25); // the tertiary label colour when not selected
    return color;
}

// --- SymbolThumbnailView ----------------------------------------------------------

SymbolThumbnailView::SymbolThumbnailView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void SymbolThumbnailView::configure(std::shared_ptr<const RenderableSymbol> symbol, ThumbnailHighlight highlight,
                                    bool isSelected)
{
    if (symbol == symbol_ && highlight_ && *highlight_ == highlight && isSelected == isSelected_ && !stale_)
        return;
    symbol_ = std::move(symbol);
    highlight_ = std::move(highlight);
    isSelected_ = isSelected;
    stale_ = true;
    update();
}

void SymbolThumbnailView::invalidate()
{
    stale_ = true;
    lastThumbnailOutline().reset();
    update();
}

void SymbolThumbnailView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    stale_ = true;
    update();
}

void SymbolThumbnailView::redraw()
{
    stale_ = false;
    image_ = QImage();
    if (!symbol_ || !highlight_)
        return;
    const std::optional<SymbolPath> path = thumbnailOutline(*symbol_);
    if (!path)
        return;
    image_ = drawThumbnail(*path, *highlight_, size(), devicePixelRatioF(), thumbnailHighlightColor(isSelected_, palette()),
                           thumbnailUnhighlightColor(isSelected_, palette()));
}

void SymbolThumbnailView::paintEvent(QPaintEvent *)
{
    if (stale_)
        redraw();
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), image_);
}

} // namespace TessaryShared
