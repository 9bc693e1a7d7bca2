// The bindings every editor view works through, made from the editing model:
// the annotation, its layer tree (written back through the one setter that
// keeps the draw guides in step with the layers' subpaths and places) and
// the selection; and the undo group that makes one user gesture one undo
// step.
#pragma once

#include "TessaryShared/annotation/LayerTreeEdits.h"
#include "TessaryShared/drawmodel/AnnotationEditingModel.h"
#include "TessaryShared/views/Binding.h"

namespace TessaryShared {

struct EditorBindings {
    Binding<UnifiedSymbolAnnotation> annotation;
    Binding<UnifiedLayerTree> layerTree;
    Binding<AnnotationSelectionSet> selection;

    // Valid while the model lives.
    static EditorBindings of(AnnotationEditingModel &model);
};

// Everything registered while it lives forms one undo step (nested inside the
// event's step when the manager groups by event).
class UndoGroup {
public:
    explicit UndoGroup(Platform::UndoManager *manager);
    ~UndoGroup();
    UndoGroup(const UndoGroup &) = delete;
    UndoGroup &operator=(const UndoGroup &) = delete;

private:
    Platform::UndoManager *manager_;
};

} // namespace TessaryShared
