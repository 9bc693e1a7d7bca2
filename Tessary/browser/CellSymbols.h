// What a browser's cells show of their symbols, in an area of one size: each
// symbol's still picture, drawn with the inspector's rendering model at the
// font picker's weight in the appearance and at the pixel ratio it is shown
// in, and kept (several drawn at once before a paint shows them); or, while
// the inspector's animation plays on a cell, the frame of now. The grid's
// cells and the list's glyphs are drawn by one each; their views and
// delegates draw through it, the browser that owns it tells it the weight
// and the inspector's changes.
#pragma once

#include "Tessary/browser/CellAnimation.h"
#include "Tessary/browser/CellRenderer.h"
#include "Tessary/browser/GridCellImages.h"
#include "Tessary/browser/NavigationModel.h"
#include "Tessary/browser/RightSidebarModel.h"

#include <QRegion>
#include <QSize>
#include <QSizeF>

#include <cstddef>
#include <functional>
#include <vector>

class QPainter;

namespace Tessary {

class CellSymbols {
public:
    // The symbols are drawn into `area` (points) at `pointSize`; at most
    // `maximumBytes` of pictures are kept. `repaint` asks the view to paint
    // that part of it again (everything when empty) as the animation moves.
    CellSymbols(const RightSidebarModel &inspector, QSizeF area, double pointSize, std::size_t maximumBytes,
                std::function<void(const QRegion &)> repaint);

    QSizeF area() const { return area_; }
    TessaryShared::HaldenWeight weight() const { return weight_; }
    // Whether it is another weight than the one drawn so far.
    bool setWeight(TessaryShared::HaldenWeight weight);
    // Takes up the inspector's rendering and animation (on the symbols
    // selected now): only a change of what the symbols look like lets the
    // animation's playbacks go; a play, a stop or another tab keeps them.
    void followInspector(const SymbolKeySet &selected);

    // The renderer every symbol is drawn with, made anew only when the
    // rendering model's values change.
    const TessaryShared::AnySymbolRenderer &renderer();
    TessaryShared::SymbolRenderingMetrics metrics() const;
    // What the still picture of the symbol is kept by.
    GridCellImages::Key key(const TskSymbol &symbol, double pixelRatio);

    // The still picture of the symbol, kept or drawn now; `view` is the size
    // of the view that shows it, whose screenfuls the kept pictures fit.
    const QImage &image(const TskSymbol &symbol, double pixelRatio, QSize view);
    // Draws the symbol into `area` (painter coordinates): the frame of its
    // animation when it plays, else its still picture.
    void draw(QPainter &painter, const TskSymbol &symbol, const QRectF &area, QSize view);
    // The still pictures of the symbols not kept yet, drawn all at once,
    // several at a time; playing symbols are drawn by their animation.
    void drawAhead(const std::vector<TskSymbolPtr> &symbols, double pixelRatio, QSize view);

    CellAnimation &animation() { return animation_; }
    const CellAnimation &animation() const { return animation_; }
    GridCellImages &images() { return images_; }
    const GridCellImages &images() const { return images_; }

private:
    const RightSidebarModel &inspector_;
    QSizeF area_;
    double pointSize_;
    TessaryShared::HaldenWeight weight_ = TessaryShared::HaldenWeight::regular;
    CellRenderer renderer_;
    GridCellImages images_;
    CellAnimation animation_;
};

} // namespace Tessary
