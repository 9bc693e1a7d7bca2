/*
 * Draws a symbol beside its localized label and keeps the drawing current. The row's constructor
 * builds a nested symbol view, whose renderer is fitted to its size, and subscribes to the
 * symbol's change announcement. An announcement queues a redraw on the event loop, which takes a
 * fresh snapshot of the symbol. Mirroring is done by the renderer alone, so the snapshot is the
 * same for flipped and plain rows.
 */
#include "Tessary/views/LocalizedSymbolView.h"

#include "Tessary/symbols/LocalizedText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>

namespace Tessary {

using TessaryShared::AnySymbolRenderer;
using TessaryShared::ColorDescriptor;
using TessaryShared::ColorName;
using TessaryShared::SymbolRenderingInfo;
using TessaryShared::SymbolView;
using TessaryShared::SymbolViewEnvironment;

namespace {

// What the drawing shows of a symbol: a symbol without an annotation (a
// catalogue's own right-to-left glyph may have none) is drawn whole, as one
// layer, as the grid draws it.
TessaryShared::RenderableSymbolSnapshot drawnWhole(const TskSymbol &symbol)
{
    return TessaryShared::RenderableSymbolSnapshot(symbol.outlines(),
                                                   symbol.renderingAnnotation().value_or(UnifiedSymbolAnnotation()),
                                                   symbol.defaultRenderingMode(), symbol.drawCache());
}

} // namespace

// The symbol view that renders for the space it is given.
class LocalizedSymbolView::Drawing final : public SymbolView {
public:
    // The base class is built before flip_, so its renderer is made from the parameter; the member
    // is not yet initialised at that point.
    Drawing(const TskSymbol &symbol, bool flip, QWidget *parent)
        : SymbolView(drawnWhole(symbol),
                     SymbolViewEnvironment()
                         .withSymbolRenderingPointSize(renderingPointSize)
                         .withSymbolRenderer(renderer(drawingSize, drawingSize, flip)),
                     parent),
          flip_(flip)
    {
        setFixedSize(drawingSize, drawingSize);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        SymbolView::resizeEvent(event);
        // The centring rectangle is fixed inside a renderer, so a new size needs a new renderer.
        setSymbolRenderer(renderer(event->size().width(), event->size().height(), flip_));
    }

private:
    bool flip_;
};

// A null symbol is replaced by the placeholder. The parameter has been moved from after this, so
// the body works with symbol_.
LocalizedSymbolView::LocalizedSymbolView(TskSymbolPtr symbol, std::string label, bool flip, QWidget *parent)
    : QWidget(parent), symbol_(symbol ? std::move(symbol) : TskSymbol::placeholder()), flip_(flip)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    drawing_ = new Drawing(*symbol_, flip_, this);
    label_ = new QLabel(QString::fromStdString(
                            localized(label, "Shown in the info pane to indicate the type of localization for a symbol")),
                        this);
    layout->addWidget(drawing_, 0, Qt::AlignVCenter);
    layout->addWidget(label_, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    // The sink captures this, so the subscription must not outlive the row; it is the last member
    // declared and therefore the first destroyed.
    subscription_ = symbol_->objectWillChange().sink([this] { symbolWillChange(); });
}

LocalizedSymbolView::LocalizedSymbolView(const LocalizedSymbol &row, QWidget *parent)
    : LocalizedSymbolView(row.base, row.label, row.flip, parent)
{
}

LocalizedSymbolView::~LocalizedSymbolView() = default;

void LocalizedSymbolView::symbolWillChange()
{
    // The change has not happened yet: read the symbol again once it has.
    if (redrawPending_)
        return;
    // Announcements that arrive before the queued call runs share it: three in a row cause one
    // redraw.
    redrawPending_ = true;
    // Passing this as the context object drops the queued call if the row is deleted first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the symbol is read, so that a change announced from here on queues
            // another redraw.
            redrawPending_ = false;
            drawing_->setSnapshot(drawnWhole(*symbol_));
        },
        Qt::QueuedConnection);
}

AnySymbolRenderer LocalizedSymbolView::renderer(double width, double height, bool flip)
{
    const auto base = AnySymbolRenderer::layeredMonochrome(ColorDescriptor(ColorName::secondaryLabelColor), std::nullopt,
                                                           TessaryShared::VariableMode::default_, false)
                          .backgroundColor(ColorDescriptor(ColorName::black).withOpacity(TessaryShared::Percentage::zero))
                          .centered(GkRect{{0, 0}, {width, height}});
    if (!flip)
        return base.eraseToAnySymbolRenderer();
    return base
        .map([](SymbolRenderingInfo &info) {
            // Maps x to advance - x: with an advance of 30, a point at 10 moves to 20 and one at 0
            // to 30, so the symbol stays within its advance.
            const GkAffineTransform mirror = GkAffineTransformMake(-1, 0, 0, 1, info.symbolPath.advance(), 0);
            // The mirror comes first in the product because the advance is measured in the path's
            // own coordinates, before the existing transform places it.
            info.transform = GkAffineTransformConcat(mirror, info.transform);
        })
        .eraseToAnySymbolRenderer();
}

} // namespace Tessary
