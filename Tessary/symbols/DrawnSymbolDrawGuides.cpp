#include "Tessary/symbols/DrawnSymbolDrawGuides.h"

namespace Tessary {

TessaryShared::OverlayDocument DrawnSymbolDrawGuides::document(std::shared_ptr<DrawnSymbol> symbol)
{
    return TessaryShared::OverlayDocument(std::make_shared<DrawnSymbolDrawGuides>(std::move(symbol)));
}

std::shared_ptr<TessaryShared::TieEditorModel> DrawnSymbolDrawGuides::editorModel(std::shared_ptr<DrawnSymbol> symbol)
{
    auto model = std::make_shared<TessaryShared::DrawModelTieEditorModel>(
        std::make_shared<const TessaryShared::DrawModel>(), document(std::move(symbol)));
    model->setMetrics(TessaryShared::SymbolRenderingMetrics::drawConfig(TessaryShared::MainWeight::regular));
    return model;
}

} // namespace Tessary
