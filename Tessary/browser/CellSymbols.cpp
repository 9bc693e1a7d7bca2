/*
 * Draws a cell as a frame of its animation while that runs, else as a kept still picture. The
 * renderer's identifier, weight, appearance, pixel ratio and content revision are part of the
 * picture's key, so a change of one leads to another key and needs no clearing here. drawAhead()
 * requests pictures under the same keys that image() looks up when the cells are painted.
 */
#include "Tessary/browser/CellSymbols.h"

#include <QPainter>
#include <QPaintDevice>

#include <utility>

namespace Tessary {

CellSymbols::CellSymbols(const RightSidebarModel &inspector, QSizeF area, double pointSize, std::size_t maximumBytes,
                         std::function<void(const QRegion &)> repaint)
    : inspector_(inspector), area_(area), pointSize_(pointSize), renderer_(area), images_(maximumBytes),
      animation_(std::move(repaint))
{
}

bool CellSymbols::setWeight(TessaryShared::HaldenWeight weight)
{
    if (weight == weight_)
        return false;
    weight_ = weight;
    return true;
}

void CellSymbols::followInspector(const SymbolKeySet &selected)
{
    // Playbacks made with the dropped renderer have to go here, because the animation's own
    // follow() returns early when the request is the one it already has.
    if (renderer_.follow(inspector_.renderingModel()))
        animation_.forgetPlaybacks();
    animation_.follow(inspector_.animatingModel().request(), selected);
}

const TessaryShared::AnySymbolRenderer &CellSymbols::renderer()
{
    return renderer_.renderer(inspector_.renderingModel());
}

TessaryShared::SymbolRenderingMetrics CellSymbols::metrics() const
{
    return TessaryShared::SymbolRenderingMetrics(weight_, pointSize_, TessaryShared::HaldenScale::small);
}

GridCellImages::Key CellSymbols::key(const TskSymbol &symbol, double pixelRatio)
{
    return {symbol.symbolKey(),
            renderer_.id(inspector_.renderingModel()),
            weight_,
            TessaryShared::SystemAppearance::current().mode,
            pixelRatio,
            symbol.contentRevision()};
}

const QImage &CellSymbols::image(const TskSymbol &symbol, double pixelRatio, QSize view)
{
    // The cache is fitted in device pixels: a view of 800 by 600 at ratio 2 counts as 1600 by
    // 1200.
    images_.fitScreen(view * pixelRatio);
    return images_.image(key(symbol, pixelRatio), symbol, renderer(), metrics(), area_);
}

void CellSymbols::draw(QPainter &painter, const TskSymbol &symbol, const QRectF &area, QSize view)
{
    if (animation_.draw(painter, symbol, area, renderer(), metrics()))
        return;
    painter.drawImage(area.topLeft(), image(symbol, painter.device()->devicePixelRatioF(), view));
}

void CellSymbols::drawAhead(const std::vector<TskSymbolPtr> &symbols, double pixelRatio, QSize view)
{
    std::vector<GridCellImages::Wanted> wanted;
    // Both keys are checked, as in the animation's draw(), since a composite cell plays when its
    // non-composite twin is selected.
    for (const TskSymbolPtr &symbol : symbols)
        if (symbol && !animation_.plays(symbol->symbolKey()) && !animation_.plays(symbol->nonComposite()->symbolKey()))
            wanted.push_back({key(*symbol, pixelRatio), symbol});
    if (wanted.empty())
        return;
    images_.fitScreen(view * pixelRatio);
    images_.drawAhead(wanted, renderer(), metrics(), area_);
}

} // namespace Tessary
