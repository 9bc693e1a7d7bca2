// What the layer outline does with its keys and its context menu: the
// entries a command acts on, the menu's items, and the commands themselves
// (include or leave out subpaths, delete, group, centre the rotation anchor,
// delete guide points). Each command reads the bindings when it runs and
// writes them back as one undo step; every tree write goes through the one
// layer-tree setter, so the draw guides stay in step with the layers however
// the change was made.
#pragma once

#include "TessaryShared/editor/AnnotationListContents.h"

#include <QString>

#include <optional>
#include <vector>

namespace TessaryShared {

// The entries a command of the outline acts on: the clicked row's entry when
// a row outside the selection was right-clicked, else the selection.
AnnotationSelectionSet outlineActionTargets(const AnnotationSelectionSet &selection,
                                            const std::optional<AnnotationSelection> &clickedEntry);

enum class OutlineCommand { createGroup, deleteLayers, deleteGuidePoints, centerRotationAnchor };

struct OutlineMenuItem {
    OutlineCommand command;
    QString title;
    bool separatorAfter = false;
    friend bool operator==(const OutlineMenuItem &, const OutlineMenuItem &) = default;
};

// The context menu, in order: "New Group from Selection" (with a selection),
// the delete item ("Delete %lu Selected Layers" when the targets are the
// selection, else "Delete Layer"), "Delete Guide Points" (a draw preset at
// the regular weight), "Center Rotation Anchor on Layer" (rotate at a master
// weight, with a selection).
std::vector<OutlineMenuItem> outlineMenuItems(const AnnotationListContents &contents,
                                              const AnnotationSelectionSet &targets);

// The entry Space acts on: the first subpath entry in the selection's sorted
// order; none without one.
std::optional<AnnotationSelection> firstSelectedSubpath(const AnnotationSelectionSet &selection);

// Includes the subpath in the layer (or leaves it out); when that subpath is
// selected, every selected subpath of the same layer alike.
void setSubpathInclusion(const AnnotationListContents &contents, const std::string &layerID, SubpathIndex index,
                         bool included);
// Space: flips the inclusion of the first selected subpath (and, with it, of
// the layer's other selected subpaths). False when no subpath is selected.
bool toggleSubpathInclusion(const AnnotationListContents &contents);
// Deletes the targets; the selection empties when the targets were it.
bool deleteLayers(const AnnotationListContents &contents, const AnnotationSelectionSet &targets);
// Puts a new node in place of the selection and selects it; its identifier.
std::string insertNodeAroundSelection(const EditorBindings &bindings, Platform::UndoManager *undoManager,
                                      UnifiedLayerTree::Node node);
// A group named "Group" whose children animate together.
LayerGroup newLayerGroup();
void createGroup(const AnnotationListContents &contents);
void createShapeGroup(const AnnotationListContents &contents);
// The anchor of the contents' weight on the centre of the selected layers'
// subpaths; false when nothing is found or the symbol has no outline there.
bool centerRotationAnchorOnLayer(const AnnotationListContents &contents);
// The anchor on the centre of the subpaths (none: nothing changes).
bool centerRotationAnchor(const AnnotationListContents &contents, const std::optional<SubpathIndexSet> &indices);
// Empties the ties of the selected layers (and of selected subpaths' layers)
// on the three masters.
bool deleteLayerGuidePoints(const AnnotationListContents &contents);

void performOutlineCommand(OutlineCommand command, const AnnotationListContents &contents,
                           const AnnotationSelectionSet &targets);

// How many subpaths the symbol has at the contents' metrics (0 without an
// outline there).
std::size_t symbolSubpathCount(const AnnotationListContents &contents);

} // namespace TessaryShared
