// The small form beside each layer and shape group of the outline: the
// rendering mode's control (a monochrome, hierarchy or colour picker, or only
// Fill/Erase inside a shape group), the variable-colour and variable-draw
// switches, and a button opening the further options (erase behind, pulse,
// rotate, the tags and the gradient flags). An edit in the row of a selected
// node goes to every selected layer and shape group, as one undo step.
//
// The mode controls are the shared pickers: monochrome, hierarchical, or the
// colour-name picker with its opacity editor.
#pragma once

#include "TessaryShared/editor/ToggleBar.h"
#include "TessaryShared/editor/LayerEditorContext.h"
#include "TessaryShared/views/PopUpPicker.h"

#include <QComboBox>
#include <QFrame>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace TessaryShared {

class ColorNamePicker;
class PercentageEditor;

// The tags of one node: editable rows, "plus" and "minus".
class ManualLayerTagView : public QWidget {
public:
    explicit ManualLayerTagView(LayerEditorContext context, QWidget *parent = nullptr);

    QListWidget *list() const { return list_; }
    QToolButton *addButton() const { return add_; }
    QToolButton *removeButton() const { return remove_; }
    void reread();

private:
    void rowEdited(QListWidgetItem *item);
    void addTag();
    void removeTag();

    LayerEditorContext context_;
    QListWidget *list_;
    QToolButton *add_;
    QToolButton *remove_;
    ModelWatcher watcher_;
};

// The options pop-over of one row.
class LayerOptionsPopover : public QFrame {
public:
    LayerOptionsPopover(LayerEditorContext context, bool showAdvancedOptions, QWidget *parent = nullptr);

    QCheckBox *eraseBehind() const { return toggles_[0]; }
    QCheckBox *canPulse() const { return toggles_[1]; }
    QCheckBox *canRotate() const { return toggles_[2]; }
    QCheckBox *alignToLayer() const { return toggles_.size() > 3 ? toggles_[3] : nullptr; }
    QCheckBox *optOut() const { return toggles_.size() > 4 ? toggles_[4] : nullptr; }
    ManualLayerTagView *tags() const { return tags_; }
    void reread();

private:
    LayerEditorContext context_;
    std::vector<QCheckBox *> toggles_;
    std::vector<Binding<bool>> bindings_;
    ManualLayerTagView *tags_ = nullptr;
    ModelWatcher watcher_;
};

class LayerForm : public QWidget {
public:
    LayerForm(const UnifiedAnnotationHandler &handler, LayerEditorContext context, bool differentiateWithoutColor,
              QWidget *parent = nullptr);

    const LayerEditorContext &context() const { return context_; }
    bool isShapeGroup() const { return isShapeGroup_; }
    bool isInsideShapeGroup() const { return isInsideShapeGroup_; }
    // "puzzlepiece.fill", "puzzlepiece" or empty.
    const std::string &markerImage() const { return marker_; }

    using Behavior = UnifiedLayerInfo::MonochromeMode;

    // The controls present (null when the form does not show one): the mode's
    // pop-up (of the colour picker in multicolor), the colour picker and its
    // opacity editor, the Fill/Erase pop-up inside a shape group.
    QComboBox *modePicker() const { return modePicker_; }
    ColorNamePicker *colorPicker() const { return colorPicker_; }
    PercentageEditor *opacityField() const;
    PopUpPicker<Behavior> *shapeGroupBehaviorPicker() const { return behaviorPicker_; }
    ToggleBar *variableBar() const { return variableBar_; }
    ToggleButton *optionsButton() const { return optionsButton_; }
    LayerOptionsPopover *optionsPopover() const { return popover_; }

    // Shows the node's values again (controls never write while re-reading).
    void reread();
    void setSelected(bool selected);

private:
    void buildModeControl(const UnifiedAnnotationHandler &handler);
    void toggleOptions();
    bool optionsAreOn() const;

    LayerEditorContext context_;
    bool showAdvancedOptions_;
    bool isShapeGroup_ = false;
    bool isInsideShapeGroup_ = false;
    std::string marker_;
    QComboBox *modePicker_ = nullptr;
    ColorNamePicker *colorPicker_ = nullptr;
    PopUpPicker<Behavior> *behaviorPicker_ = nullptr;
    ToggleBar *variableBar_ = nullptr;
    ToggleButton *optionsButton_ = nullptr;
    LayerOptionsPopover *popover_ = nullptr;
    ModelWatcher watcher_;
};

} // namespace TessaryShared
