#include "Tessary/symbols/AnnotationModel.h"

#include "Tessary/symbols/LocalizedText.h"
#include "TessaryShared/annotation/LayerTreeEdits.h"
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

namespace {
const char *const errorComment = "when a symbol cannot be annotated because its configurations have a mismatched "
                                 "number of subpaths";
} // namespace

std::optional<std::string> AnnotationModel::AnnotationError::errorDescription() const
{
    return localized("Incompatible Variants",
                     (std::string("error message text to be shown in the sidebar ") + errorComment).c_str());
}

std::optional<std::string> AnnotationModel::AnnotationError::recoverySuggestion() const
{
    return localized("Symbols must have the same number of paths between design variants to be annotated.",
                     (std::string("error information text to be shown in the sidebar ") + errorComment).c_str());
}

AnnotationModel::AnnotationModel(std::shared_ptr<DrawnSymbol> customSymbol)
    : customSymbol_(*this, std::move(customSymbol)), unifiedSelection_(*this)
{
}

std::shared_ptr<AnnotationModel> AnnotationModel::make(std::shared_ptr<DrawnSymbol> customSymbol)
{
    std::shared_ptr<AnnotationModel> model(new AnnotationModel(std::move(customSymbol)));
    model->observeCustomSymbol();
    return model;
}

void AnnotationModel::setCustomSymbol(std::shared_ptr<DrawnSymbol> symbol)
{
    customSymbol_.set(std::move(symbol));
    observeCustomSymbol();
}

void AnnotationModel::observeCustomSymbol()
{
    shownDefault_.reset();
    if (const auto &symbol = customSymbol(); symbol && symbol->canAnnotate()) {
        const TessaryShared::UnifiedSymbolAnnotation &stored = symbol->unifiedAnnotation();
        if (stored.layerTree.layerSet().layers.empty())
            shownDefault_ = ShownDefault{stored, withDefaultLayer(stored, TessaryShared::allSubpathIndices(*symbol))};
    }
    customSymbolSink_.cancel();
    if (const auto &symbol = customSymbol())
        customSymbolSink_ = symbol->objectWillChange().sink(
            weak_from_this(), [](AnnotationModel &model) { model.objectWillChange().send(); });
}

std::optional<AnnotationModel::AnnotationError> AnnotationModel::annotationError() const
{
    if (customSymbol() && customSymbol()->canAnnotate())
        return std::nullopt;
    return AnnotationError();
}

TessaryShared::UnifiedSymbolAnnotation AnnotationModel::editedAnnotation() const
{
    const auto &symbol = customSymbol();
    if (!symbol)
        return {};
    const TessaryShared::UnifiedSymbolAnnotation &stored = symbol->unifiedAnnotation();
    // Undoing the first edit brings the default back, with its identifiers.
    if (shownDefault_ && shownDefault_->basedOn == stored)
        return shownDefault_->shown;
    return stored;
}

void AnnotationModel::setEditedAnnotation(TessaryShared::UnifiedSymbolAnnotation annotation)
{
    const auto &symbol = customSymbol();
    if (!symbol)
        return;
    if (shownDefault_ && shownDefault_->basedOn == symbol->unifiedAnnotation() && annotation == shownDefault_->basedOn) {
        // The edit takes away what the default added (its layer deleted):
        // the symbol stays as it is, and is shown so.
        shownDefault_.reset();
        objectWillChange().send();
        return;
    }
    symbol->setUnifiedAnnotation(std::move(annotation));
}

Platform::UndoManager *AnnotationModel::editingUndoManager() const
{
    const auto &symbol = customSymbol();
    return symbol ? symbol->undoManager() : nullptr;
}

std::string AnnotationModel::editingSessionID() const
{
    const auto &symbol = customSymbol();
    return symbol ? symbol->uuid().uuidString() + "-unified" : std::string();
}

} // namespace Tessary
