// The small picture of a symbol that each outline row shows: every subpath
// outlined thinly, and the row's part stressed: one subpath outlined in the
// highlight colour, or a layer's or shape group's constructed shape filled with
// it (subtracted members cut out). Drawn offscreen into an ARGB image, so the
// shape's transparency layers work on any platform, also without a display.
#pragma once

#include "TessaryShared/annotation/ConstructedShape.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "TessaryShared/renderable/RenderableSymbol.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QTransform>
#include <QWidget>

#include <memory>
#include <optional>
#include <variant>

namespace TessaryShared {

// A constructed shape, or one subpath.
using ThumbnailHighlight = std::variant<ConstructedShape, SubpathIndex>;

// The transform that scales the bounds uniformly into the destination (inset
// 4 points) about their centres. A flat bounding box scales by its one
// extent, a point by 1; none for null or non-finite bounds.
std::optional<QTransform> thumbnailFit(const GkRect &bounds, const QRectF &destination);

// Every subpath index a shape uses, subtracted ones included.
SubpathIndexSet subpathIndicesOf(const ConstructedShape &shape);

// Every subpath but the excepted ones outlined thinly in the colour, fitted as
// in a thumbnail: its faint part. Transparent where there is nothing to draw.
QImage drawSubpathOutlines(const SymbolPath &symbolPath, const SubpathIndexSet &excepted, QSizeF size, qreal pixelRatio,
                           const QColor &color);

// The picture at the size (points) and pixel ratio; transparent where there is
// nothing to draw.
QImage drawThumbnail(const SymbolPath &symbolPath, const ThumbnailHighlight &highlight, QSizeF size,
                     qreal pixelRatio, const QColor &highlighted, const QColor &unhighlighted);

// The colours of a row's thumbnail: the label colours, or the selected text
// colour (the others at 30 %) in a selected row.
QColor thumbnailHighlightColor(bool isSelected, const QPalette &palette);
QColor thumbnailUnhighlightColor(bool isSelected, const QPalette &palette);

class SymbolThumbnailView : public QWidget {
public:
    explicit SymbolThumbnailView(QWidget *parent = nullptr);

    // Redraws only when something changed.
    void configure(std::shared_ptr<const RenderableSymbol> symbol, ThumbnailHighlight highlight, bool isSelected);
    // Drops the cached picture (the symbol's outline changed).
    void invalidate();
    const QImage &image() const { return image_; }

    QSize sizeHint() const override { return {60, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();

    std::shared_ptr<const RenderableSymbol> symbol_;
    std::optional<ThumbnailHighlight> highlight_;
    bool isSelected_ = false;
    QImage image_;
    bool stale_ = true;
};

} // namespace TessaryShared
