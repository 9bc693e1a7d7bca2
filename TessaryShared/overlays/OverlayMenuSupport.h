// What the layer editor's context menus take from the overlays for their
// commands on the rotation anchor and the guide points (draw guides): the
// titles, and which subpaths, layers and weights a command concerns.
#pragma once

#include "TessaryShared/animation/AnimatingModel.h"
#include "TessaryShared/annotation/AnnotationSelection.h"
#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/geometry/SymbolPath.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace TessaryShared {

// Translated once, on first use.
namespace OverlayMenuTitles {
const std::string &centerRotationAnchorOnLayer(); // "Center Rotation Anchor on Layer"
const std::string &resetOverridenTies();          // "Reset Overriden Ties"
const std::string &deleteGuidePoints();           // "Delete Guide Points"
const std::string &resetGuidePoints();            // "Reset Guide Points"
} // namespace OverlayMenuTitles

using UnifiedLayerTree = LayerTree<UnifiedLayerInfo>;

// The subpaths one selection concerns: a layer's whole set (also for one of
// its subpaths); a group's direct child layers (deeper nodes are not
// visited); nothing for a shape group or an id of another kind or of no node.
SubpathIndexSet subpathIndices(const UnifiedLayerTree &tree, const AnnotationSelection &selection);
// The union over the selections; none when it is empty.
std::optional<SubpathIndexSet> subpathIndices(const UnifiedLayerTree &tree, const AnnotationSelectionSet &selections);

// The ids of the layer and subpath selections, in the set's order; an id
// comes as often as it is selected.
std::vector<std::string> layerIDs(const AnnotationSelectionSet &selections);

namespace MetricsConfig {
// Ultralight, regular and black at the point size, scale small.
std::array<SymbolRenderingMetrics, 3> metricsOfMainWeights(double pointSize);
} // namespace MetricsConfig

// Whether "Reset Overriden Ties" applies: a draw preset, a master other than
// regular, the canvas not suppressing it, and some layer at or below the
// selected node with an overridden tie on that master.
bool hasOverriddenTies(const UnifiedLayerTree &tree, const std::string &selectedID, AnimatingModel::Preset preset,
                       HaldenWeight weight, bool suppressedByCanvas);

} // namespace TessaryShared
