// What the annotation editor edits: one symbol's unified annotation and the
// window's selection of its groups, layers, shape groups and subpaths. The
// owner (the application's annotation model) publishes every change, registers
// the inverse edit with its undo manager and saves the symbol; the editor owns
// nothing and reads the current values whenever an action runs.
#pragma once

#include "TessaryShared/annotation/AnnotationSelection.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/renderable/RenderableSymbol.h"

#include "platform/app/Publisher.h"
#include "platform/app/UndoManager.h"

#include <memory>
#include <string>

namespace TessaryShared {

class AnnotationEditingModel {
public:
    virtual ~AnnotationEditingModel() = default;

    // The symbol being annotated (drawn by the thumbnails; Reset renders it).
    virtual std::shared_ptr<const RenderableSymbol> annotatedSymbol() const = 0;

    virtual UnifiedSymbolAnnotation editedAnnotation() const = 0;
    // One write: published, undoable and saved by the owner.
    virtual void setEditedAnnotation(UnifiedSymbolAnnotation annotation) = 0;

    virtual AnnotationSelectionSet editedSelection() const = 0;
    virtual void setEditedSelection(AnnotationSelectionSet selection) = 0;

    // Announces every change of the annotation or the selection, before it
    // takes effect.
    virtual const Platform::Subject<> &editingChanges() const = 0;
    // Where the owner registers undo; none when it keeps no history.
    virtual Platform::UndoManager *editingUndoManager() const = 0;
    // The symbol's UUID in upper case followed by "-unified".
    virtual std::string editingSessionID() const = 0;

protected:
    AnnotationEditingModel() = default;
    AnnotationEditingModel(const AnnotationEditingModel &) = default;
    AnnotationEditingModel &operator=(const AnnotationEditingModel &) = default;
};

} // namespace TessaryShared
