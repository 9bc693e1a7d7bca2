/*
 * Works out what a context menu command covers: annotation selections are resolved against the
 * layer tree into subpath indices, or reduced to layer ids, and the menu titles come from here
 * too. The set version of subpathIndices merges what the single-selection version finds.
 * hasOverriddenTies rules out preset, canvas and weight before it walks the layers. The tree is
 * only read; the one state kept is the titles, each fixed by its first call.
 */
#include "TessaryShared/overlays/OverlayMenuSupport.h"

#include <QCoreApplication>

#include <algorithm>
#include <variant>

namespace TessaryShared {

namespace {

// Without an installed translation this is the key itself.
std::string translated(const char *key, const char *comment)
{
    // Each title is stored on its first call, so one asked for before the application object
    // exists stays the untranslated key for the rest of the run.
    if (!QCoreApplication::instance())
        return key;
    return QCoreApplication::translate("tessaryShared", key, comment).toStdString();
}

// Null for an unknown id and for a node that is not a layer; otherwise a pointer into the tree,
// good only while that node stays in place.
const SubpathIndexSet *layerSubpaths(const UnifiedLayerTree &tree, const std::string &id)
{
    const auto *node = tree.tree.findContent(id);
    const auto *layer = node ? std::get_if<Layer<UnifiedLayerInfo>>(node) : nullptr;
    return layer ? &layer->subpathIndices : nullptr;
}

} // namespace

namespace OverlayMenuTitles {

const std::string &centerRotationAnchorOnLayer()
{
    static const std::string title = translated(
        "Center Rotation Anchor on Layer", "menu item title for centering the rotation anchor on the selected layer.");
    return title;
}

const std::string &resetOverridenTies()
{
    static const std::string title =
        translated("Reset Overriden Ties",
                   "menu item title for resetting the overriden guide points on the non regular template weight.");
    return title;
}

const std::string &deleteGuidePoints()
{
    static const std::string title =
        translated("Delete Guide Points", "delete all the guide points on the selected layer.");
    return title;
}

const std::string &resetGuidePoints()
{
    static const std::string title =
        translated("Reset Guide Points", "menu item title for resetting all guide points");
    return title;
}

} // namespace OverlayMenuTitles

SubpathIndexSet subpathIndices(const UnifiedLayerTree &tree, const AnnotationSelection &selection)
{
    SubpathIndexSet result;
    switch (selection.kind()) {
    case AnnotationSelection::Case::group:
        if (!tree.group(selection.layerID()))
            break;
        // A child that is itself a group yields null and is skipped. Children holding {0, 1} and
        // {1, 4} give {0, 1, 4}.
        if (const auto *children = tree.tree.findChildren(selection.layerID()))
            for (const std::string &child : *children)
                if (const SubpathIndexSet *own = layerSubpaths(tree, child))
                    result.insert(own->begin(), own->end());
        break;
    case AnnotationSelection::Case::layer:
    case AnnotationSelection::Case::subpath:
        if (const SubpathIndexSet *own = layerSubpaths(tree, selection.layerID()))
            result = *own;
        break;
    case AnnotationSelection::Case::shapeGroup:
        break;
    }
    return result;
}

std::optional<SubpathIndexSet> subpathIndices(const UnifiedLayerTree &tree, const AnnotationSelectionSet &selections)
{
    SubpathIndexSet result;
    for (const AnnotationSelection &selection : selections)
        result.merge(subpathIndices(tree, selection));
    // An engaged result therefore holds at least one index.
    if (result.empty())
        return std::nullopt;
    return result;
}

std::vector<std::string> layerIDs(const AnnotationSelectionSet &selections)
{
    std::vector<std::string> ids;
    // Groups are not expanded into their child layers here, unlike in subpathIndices.
    for (const AnnotationSelection &selection : selections)
        if (selection.kind() == AnnotationSelection::Case::layer ||
            selection.kind() == AnnotationSelection::Case::subpath)
            ids.push_back(selection.layerID());
    return ids;
}

namespace MetricsConfig {

std::array<SymbolRenderingMetrics, 3> metricsOfMainWeights(double pointSize)
{
    std::array<SymbolRenderingMetrics, 3> result;
    const auto masters = MainWeight::allCases();
    // Runs to the size of the result, so allCases must give at least that many masters; their
    // order becomes the order of the metrics.
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = SymbolRenderingMetrics(masters[i].haldenWeight(), pointSize, HaldenScale::small);
    return result;
}

} // namespace MetricsConfig

bool hasOverriddenTies(const UnifiedLayerTree &tree, const std::string &selectedID, AnimatingModel::Preset preset,
                       HaldenWeight weight, bool suppressedByCanvas)
{
    if (!AnimatingModel::isDraw(preset) || suppressedByCanvas || weight == HaldenWeight::regular)
        return false;
    // Point size and scale are fixed, so only the weight decides the master.
    const std::optional<MainWeight> master =
        MainWeight::fromMetrics(SymbolRenderingMetrics(weight, 100, HaldenScale::small));
    if (!master)
        return false;
    for (const auto &[id, layer] : tree.layers(selectedID)) {
        // Only this master's ties count: an override on another master leaves the answer false.
        const auto &ties = layer.info.drawRailRoadTies[*master].ties;
        if (std::any_of(ties.begin(), ties.end(), [](const RailRoadTie &tie) { return tie.isOverridden; }))
            return true;
    }
    return false;
}

} // namespace TessaryShared
