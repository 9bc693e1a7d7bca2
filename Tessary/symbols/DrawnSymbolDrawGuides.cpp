#include "Tessary/symbols/DrawnSymbolDrawGuides.h"

#include "TessaryShared/renderable/SubpathIndices.h"
#include "TessaryShared/rendering/UnifiedAnnotationHandler.h"

namespace Tessary {

namespace {

// The annotation with one default layer over all the subpaths: the default
// annotation itself for an empty one, else the annotation with that layer
// added last at the top level.
TessaryShared::UnifiedSymbolAnnotation withDefaultLayer(const TessaryShared::UnifiedSymbolAnnotation &annotation,
                                                        const TessaryShared::SubpathIndexSet &allSubpaths)
{
    TessaryShared::UnifiedSymbolAnnotation defaults = TessaryShared::UnifiedSymbolAnnotation::fromLegacyLayerSet(
        TessaryShared::UnifiedAnnotationHandler::defaultLayerSet(allSubpaths));
    const auto &tree = annotation.layerTree.tree;
    const auto *topLevel = tree.findChildren(annotation.layerTree.rootID());
    if (!topLevel || topLevel->empty())
        return defaults;
    const auto &defaultTree = defaults.layerTree.tree;
    const auto *defaultTopLevel = defaultTree.findChildren(defaults.layerTree.rootID());
    const auto *layer = defaultTopLevel && !defaultTopLevel->empty() ? defaultTree.findContent(defaultTopLevel->front())
                                                                     : nullptr;
    TessaryShared::UnifiedSymbolAnnotation shown = annotation;
    if (layer) {
        const std::string id = TessaryShared::UnifiedLayerTree::newID();
        shown.layerTree.tree.setContent(*layer, id);
        shown.layerTree.tree.appendID(id, shown.layerTree.rootID());
    }
    return shown;
}

} // namespace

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

TessaryShared::UnifiedSymbolAnnotation DrawnSymbolDrawGuides::annotation() const
{
    TessaryShared::UnifiedSymbolAnnotation annotation = symbol_.unifiedAnnotation();
    // Undoing the first edit brings the default back, with its identifiers.
    if (showsDefault())
        annotation.layerTree = shownDefault_->shown;
    return annotation;
}

void DrawnSymbolDrawGuides::setAnnotation(TessaryShared::UnifiedSymbolAnnotation annotation)
{
    if (showsDefault()) {
        if (annotation.layerTree == shownDefault_->shown) {
            // An edit beside the layers (a rotation anchor): the default
            // stays only shown.
            annotation.layerTree = shownDefault_->basedOn;
        } else if (annotation.layerTree == shownDefault_->basedOn) {
            // What the default added is taken away: the tree stays as it is.
            shownDefault_.reset();
        }
        if (annotation == symbol_.unifiedAnnotation())
            return;
    }
    symbol_.setUnifiedAnnotation(std::move(annotation));
}

void DrawnSymbolDrawGuides::showDefaultIfNoLayers()
{
    if (!symbol_.canAnnotate())
        return;
    const TessaryShared::UnifiedSymbolAnnotation &stored = symbol_.unifiedAnnotation();
    if (!stored.layerTree.layerSet().layers.empty() || showsDefault())
        return;
    shownDefault_ =
        ShownDefault{stored.layerTree, withDefaultLayer(stored, TessaryShared::allSubpathIndices(symbol_)).layerTree};
}

bool DrawnSymbolDrawGuides::showsDefault() const
{
    return shownDefault_ && shownDefault_->basedOn == symbol_.unifiedAnnotation().layerTree;
}

} // namespace Tessary
