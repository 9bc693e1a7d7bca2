// The layer list: the outline of a drawn symbol's layers (or, in its place, an
// error panel) above a bar with an add menu (New Layer, New Group, New Shape
// Group), a layers menu (Reverse Layer Order, Reset) and a More button whose
// popover holds what the presenter puts in it (the symbol's animation
// defaults). It owns no model: every action reads the annotation and the
// selection when it runs and writes them back through the editing model, as
// one undo step.
#pragma once

#include "TessaryShared/editor/AnnotationOutlineViewController.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace TessaryShared {

struct AnnotationListOptions {
    // The enclosed look: no border round the outline, a divider above a
    // taller bar with side padding and borderless controls. The standard look
    // (the inspector's) borders the outline with the grouped form's corners.
    bool enclosedLayout = false;
    bool showVariableRenderingControls = false;
    bool differentiateWithoutColor = false;
    // Where the symbol is shown and the animation being annotated (the
    // outline's subpath rows and its menu follow them).
    SymbolRenderingMetrics metrics = SymbolRenderingMetrics::defaultValue;
    std::optional<AnimatingModel::Preset> animationPreset;
    // What the More button's popover shows, made anew each time it opens,
    // with the popover as parent; a null answer shows why there is nothing.
    // Without it the button is disabled.
    std::function<QWidget *(QWidget *popover)> morePopoverContent;
};

class AnnotationList : public QWidget {
public:
    // The model must outlive the list.
    AnnotationList(AnnotationEditingModel &model, UnifiedAnnotationHandler handler, AnnotationListOptions options,
                   std::optional<EditorError> error = std::nullopt, QWidget *parent = nullptr);

    // The caller's error: shown in place of the outline, the whole list disabled.
    void setError(std::optional<EditorError> error);
    void setHandler(UnifiedAnnotationHandler handler);
    void setAnimationContext(SymbolRenderingMetrics metrics, std::optional<AnimatingModel::Preset> preset);
    // The rows' variable-colour toggle bars come and go with it.
    void setShowVariableRenderingControls(bool show);
    bool showsVariableRenderingControls() const { return options_.showVariableRenderingControls; }

    // Opens the More popover (what the button does).
    void showMorePopover();
    // The popover while it is open, else null.
    QWidget *morePopover() const;

    void makeNewLayer();
    void makeNewGroup();
    void makeNewShapeGroup();
    void reverseLayerOrder();
    void resetLayerTree();
    std::optional<ReversibleLayerRange> reversibleLayerRange() const;
    bool canReverseLayerOrder() const { return reversibleLayerRange().has_value(); }
    const std::optional<std::string> &lastCreatedGroupID() const { return lastCreatedGroupID_; }

    AnnotationOutlineViewController *outline() const { return outline_; }
    // The error panel's texts while it shows, else null.
    QWidget *errorPanel() const;
    QLabel *errorDescription() const { return errorDescription_; }
    QToolButton *addButton() const { return addButton_; }
    QToolButton *layersButton() const { return layersButton_; }
    QToolButton *moreButton() const { return moreButton_; }
    QFrame *bar() const { return bar_; }
    QAction *newShapeGroupAction() const { return newShapeGroup_; }
    QAction *reverseAction() const { return reverse_; }

    // Brings the list up to date now (it does so on the main-loop turn after
    // each change of the model).
    void reread();

private:
    void updateContent();
    void updateMenus();

    AnnotationEditingModel &model_;
    EditorBindings bindings_;
    UnifiedAnnotationHandler handler_;
    AnnotationListOptions options_;
    std::optional<EditorError> error_;
    std::optional<std::string> lastCreatedGroupID_;

    QStackedWidget *content_;
    QWidget *outlineHolder_;
    AnnotationOutlineViewController *outline_;
    QWidget *errorPanel_;
    QLabel *errorDescription_;
    QLabel *errorSuggestion_;
    QFrame *bar_;
    QToolButton *addButton_;
    QToolButton *layersButton_;
    QToolButton *moreButton_;
    QFrame *morePopover_;
    QAction *newShapeGroup_;
    QAction *reverse_;
    ModelWatcher watcher_;
};

} // namespace TessaryShared
