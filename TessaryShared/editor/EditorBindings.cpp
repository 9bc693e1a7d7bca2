/*
 * Connects the editor views to one editing model through getter and setter pairs that capture it
 * by reference, all three announcing changes through the same subject. The annotation and the
 * selection pass straight through, while a layer tree write goes by way of the whole annotation.
 * The undo guard is independent of the bindings.
 */
#include "TessaryShared/editor/EditorBindings.h"

namespace TessaryShared {

EditorBindings EditorBindings::of(AnnotationEditingModel &model)
{
    const Platform::Subject<> *changes = &model.editingChanges();
    Binding<UnifiedSymbolAnnotation> annotation([&model] { return model.editedAnnotation(); },
                                                [&model](UnifiedSymbolAnnotation value) {
                                                    model.setEditedAnnotation(std::move(value));
                                                },
                                                changes);
    Binding<UnifiedLayerTree> layerTree([&model] { return model.editedAnnotation().layerTree; },
                                        [&model](UnifiedLayerTree tree) {
                                            // Starts from the model's current annotation, so the
                                            // fields outside the tree survive the write. The
                                            // outlines are passed as a callable rather than
                                            // computed up front.
                                            UnifiedSymbolAnnotation value = model.editedAnnotation();
                                            setLayerTree(value, std::move(tree), [&model] {
                                                return masterDrawOutlines(model.annotatedSymbol().get());
                                            });
                                            model.setEditedAnnotation(std::move(value));
                                        },
                                        changes);
    Binding<AnnotationSelectionSet> selection([&model] { return model.editedSelection(); },
                                              [&model](AnnotationSelectionSet value) {
                                                  model.setEditedSelection(std::move(value));
                                              },
                                              changes);
    return {std::move(annotation), std::move(layerTree), std::move(selection)};
}

UndoGroup::UndoGroup(Platform::UndoManager *manager) : manager_(manager)
{
    // A null manager is allowed and turns the guard into a no-op at both ends.
    if (manager_)
        manager_->beginUndoGrouping();
}

UndoGroup::~UndoGroup()
{
    // Runs on early returns and exceptions too, so each group begun is also ended.
    if (manager_)
        manager_->endUndoGrouping();
}

} // namespace TessaryShared
