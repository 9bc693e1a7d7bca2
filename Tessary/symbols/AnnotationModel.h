// The small observable model through which the views annotate one drawn
// symbol: the symbol under edit, the window's selection of annotation
// elements, and whether the symbol can be annotated at all. Every change of
// the symbol is passed on as a change of the model. The edits themselves go
// into the symbol. The annotation editor's views work on it through the
// editing interface: the symbol registers undo and saves each write.
//
// A symbol that can be annotated but has no layer when the model is made (a
// new one with an empty annotation, or one whose layers the user deleted
// before, its groups kept) is edited from a default: its annotation with one
// layer over all its subpaths added (its groups kept). The default is only
// shown, by the symbol's draw guides (which the canvas's overlays edit too),
// for as long as the symbol's layer tree is the one it was made from; the
// symbol and its record change with the user's first edit of the layers,
// which is one undo step like any other.
#pragma once

#include "Tessary/symbols/DrawnSymbol.h"
#include "TessaryShared/annotation/AnnotationSelection.h"
#include "TessaryShared/drawmodel/AnnotationEditingModel.h"
#include "platform/app/Publisher.h"

#include <memory>
#include <optional>
#include <string>

namespace Tessary {

class AnnotationModel final : public Platform::ObservableObject,
                              public TessaryShared::AnnotationEditingModel,
                              public std::enable_shared_from_this<AnnotationModel> {
public:
    // The one failure: the design variants do not have corresponding paths
    // (or the template cannot be read at all).
    class AnnotationError : public LocalizedError {
    public:
        enum class Case { mismatchedSubpathCount };
        Case errorCase() const { return Case::mismatchedSubpathCount; }
        std::optional<std::string> errorDescription() const override;
        std::optional<std::string> recoverySuggestion() const override;
        friend bool operator==(const AnnotationError &, const AnnotationError &) { return true; }
    };

    static std::shared_ptr<AnnotationModel> make(std::shared_ptr<DrawnSymbol> customSymbol);

    const std::shared_ptr<DrawnSymbol> &customSymbol() const { return customSymbol_.get(); }
    // Announces the change, then follows the new symbol; the selection stays.
    void setCustomSymbol(std::shared_ptr<DrawnSymbol> symbol);
    const Platform::Subject<std::shared_ptr<DrawnSymbol>> &customSymbolPublisher() const
    {
        return customSymbol_.publisher();
    }

    const TessaryShared::AnnotationSelectionSet &unifiedSelection() const { return unifiedSelection_.get(); }
    void setUnifiedSelection(TessaryShared::AnnotationSelectionSet selection) { unifiedSelection_.set(std::move(selection)); }
    const Platform::Subject<TessaryShared::AnnotationSelectionSet> &unifiedSelectionPublisher() const
    {
        return unifiedSelection_.publisher();
    }

    // None when the symbol can be annotated.
    std::optional<AnnotationError> annotationError() const;

    // --- The editor's interface (a model without a symbol edits an empty annotation) ---
    std::shared_ptr<const TessaryShared::RenderableSymbol> annotatedSymbol() const override { return customSymbol(); }
    TessaryShared::UnifiedSymbolAnnotation editedAnnotation() const override;
    void setEditedAnnotation(TessaryShared::UnifiedSymbolAnnotation annotation) override;
    TessaryShared::AnnotationSelectionSet editedSelection() const override { return unifiedSelection(); }
    void setEditedSelection(TessaryShared::AnnotationSelectionSet selection) override
    {
        setUnifiedSelection(std::move(selection));
    }
    const Platform::Subject<> &editingChanges() const override { return objectWillChange(); }
    Platform::UndoManager *editingUndoManager() const override;
    // The symbol's UUID in upper case followed by "-unified".
    std::string editingSessionID() const override;

private:
    explicit AnnotationModel(std::shared_ptr<DrawnSymbol> customSymbol);
    void observeCustomSymbol();

    Platform::Published<std::shared_ptr<DrawnSymbol>> customSymbol_;
    Platform::Cancellable customSymbolSink_;
    Platform::Published<TessaryShared::AnnotationSelectionSet> unifiedSelection_;
};

} // namespace Tessary
