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

// The symbol view that renders for the space it is given.
class LocalizedSymbolView::Drawing final : public SymbolView {
public:
    Drawing(const TskSymbol &symbol, bool flip, QWidget *parent)
        : SymbolView(symbol.snapshot(),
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
        setSymbolRenderer(renderer(event->size().width(), event->size().height(), flip_));
    }

private:
    bool flip_;
};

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
    redrawPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            redrawPending_ = false;
            drawing_->setSnapshot(symbol_->snapshot());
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
            const GkAffineTransform mirror = GkAffineTransformMake(-1, 0, 0, 1, info.symbolPath.advance(), 0);
            info.transform = GkAffineTransformConcat(mirror, info.transform);
        })
        .eraseToAnySymbolRenderer();
}

} // namespace Tessary
