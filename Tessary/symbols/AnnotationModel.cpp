/*
 * Gives an editor access to the annotation of one symbol, which is read from and written to that
 * symbol's DrawnSymbolDrawGuides and not stored here. The model passes on the symbol's change
 * notices as its own, and each change of symbol moves the subscription. Without a symbol the
 * getters return empty values and setting an annotation does nothing.
 */
#include "Tessary/symbols/AnnotationModel.h"

#include "Tessary/symbols/DrawnSymbolDrawGuides.h"
#include "Tessary/symbols/LocalizedText.h"

namespace Tessary {

namespace {
const char *const errorComment = "when a symbol cannot be annotated because its configurations have a mismatched "
                                 "number of subpaths";
} // namespace

std::optional<std::string> AnnotationModel::AnnotationError::errorDescription() const
{
    // The joined string is a temporary that lives until the whole call ends, so its c_str() is
    // valid inside localized().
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
    // Observing has to wait until a shared_ptr owns the model, because weak_from_this() is still
    // empty in the constructor.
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
    if (const auto &symbol = customSymbol())
        DrawnSymbolDrawGuides::of(symbol)->showDefaultIfNoLayers();
    // The old subscription is cancelled even when the new symbol is null, so a replaced symbol no
    // longer triggers notices here.
    customSymbolSink_.cancel();
    if (const auto &symbol = customSymbol())
        customSymbolSink_ = symbol->objectWillChange().sink(
            weak_from_this(), [](AnnotationModel &model) { model.objectWillChange().send(); });
}

std::optional<AnnotationModel::AnnotationError> AnnotationModel::annotationError() const
{
    // A missing symbol counts as an error too.
    if (customSymbol() && customSymbol()->canAnnotate())
        return std::nullopt;
    return AnnotationError();
}

TessaryShared::UnifiedSymbolAnnotation AnnotationModel::editedAnnotation() const
{
    const auto &symbol = customSymbol();
    return symbol ? DrawnSymbolDrawGuides::of(symbol)->annotation() : TessaryShared::UnifiedSymbolAnnotation();
}

void AnnotationModel::setEditedAnnotation(TessaryShared::UnifiedSymbolAnnotation annotation)
{
    const auto &symbol = customSymbol();
    if (!symbol)
        return;
    const std::shared_ptr<DrawnSymbolDrawGuides> guides = DrawnSymbolDrawGuides::of(symbol);
    // This must be read before setAnnotation(), which can change the answer.
    const bool defaultShown = guides->showsDefault();
    guides->setAnnotation(std::move(annotation));
    // A default taken away leaves the symbol as it is, shown so.
    if (defaultShown && !guides->showsDefault())
        objectWillChange().send();
}

Platform::UndoManager *AnnotationModel::editingUndoManager() const
{
    const auto &symbol = customSymbol();
    return symbol ? symbol->undoManager() : nullptr;
}

std::string AnnotationModel::editingSessionID() const
{
    const auto &symbol = customSymbol();
    // The ID depends on the symbol alone, so choosing the same symbol again gives the same
    // session.
    return symbol ? symbol->uuid().uuidString() + "-unified" : std::string();
}

} // namespace Tessary
