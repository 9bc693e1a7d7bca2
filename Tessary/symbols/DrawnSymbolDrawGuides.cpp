#include "Tessary/symbols/DrawnSymbolDrawGuides.h"

namespace Tessary {

std::shared_ptr<DrawnSymbolDrawGuides> DrawnSymbolDrawGuides::of(const std::shared_ptr<DrawnSymbol> &symbol)
{
    if (!symbol)
        return nullptr;
    if (!symbol->drawGuides_)
        symbol->drawGuides_ = {new DrawnSymbolDrawGuides(*symbol), [](DrawnSymbolDrawGuides *guides) { delete guides; }};
    // Owned by the symbol, counted with it.
    return std::shared_ptr<DrawnSymbolDrawGuides>(symbol, symbol->drawGuides_.get());
}

TessaryShared::OverlayDocument DrawnSymbolDrawGuides::document(const std::shared_ptr<DrawnSymbol> &symbol)
{
    return TessaryShared::OverlayDocument(of(symbol));
}

std::shared_ptr<TessaryShared::TieEditorModel> DrawnSymbolDrawGuides::editorModel(std::shared_ptr<DrawnSymbol> symbol)
{
    auto model = std::make_shared<TessaryShared::DrawModelTieEditorModel>(
        std::make_shared<const TessaryShared::DrawModel>(), document(std::move(symbol)));
    model->setMetrics(TessaryShared::SymbolRenderingMetrics::drawConfig(TessaryShared::MainWeight::regular));
    return model;
}

} // namespace Tessary
