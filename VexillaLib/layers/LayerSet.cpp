/*
 * Converts between per-mode layer sets and a single layer tree, and answers style-class queries on
 * the sets. Going from tree to sets, the flat layers are walked once and each mode numbers its own
 * layers through a ModeSplit. Going back, merge folds the three sets one after another into a
 * shared list, pairing layers that have equal subpaths while keeping each mode's order. Draw
 * attachments refer to layers by number, so both directions translate those numbers as well.
 */
#include "VexillaLib/layers/LayerSet.h"

#include "VexillaLib/layers/LayerTree.h"

#include <map>

namespace VexillaLib {

// MARK: Container

const LayerSetsContainer &LayerSetsContainer::empty()
{
    // Built on the first call and shared by all callers afterwards, so the reference stays valid
    // between calls.
    static const LayerSetsContainer value;
    return value;
}

std::optional<AnyLayerSet> LayerSetsContainer::layerset(SVGRenderingMode mode) const
{
    // make copies the set into the view, so later changes to this container do not show in a view
    // already handed out.
    switch (mode) {
    case SVGRenderingMode::multicolor: return AnyLayerSet::make(multicolor);
    case SVGRenderingMode::hierarchical: return AnyLayerSet::make(hierarchical);
    case SVGRenderingMode::monochrome: return AnyLayerSet::make(monochrome);
    }
    return std::nullopt;
}

// An empty list differs from no value: the mode's set is present, but none of its layers contains
// the subpath.
std::optional<std::vector<LayerClass>> LayerSetsContainer::layerClasses(intptr_t subpath, SVGRenderingMode mode) const
{
    switch (mode) {
    case SVGRenderingMode::multicolor:
        if (multicolor)
            return multicolor->layerClasses(subpath);
        break;
    case SVGRenderingMode::hierarchical:
        if (hierarchical)
            return hierarchical->layerClasses(subpath);
        break;
    case SVGRenderingMode::monochrome:
        if (monochrome)
            return monochrome->layerClasses(subpath);
        break;
    }
    return std::nullopt;
}

std::unordered_set<LayerClass> LayerSetsContainer::allLayerClasses(intptr_t subpath) const
{
    // Equal classes coming from different modes appear once, and modes without a set add nothing.
    std::unordered_set<LayerClass> result;
    for (SVGRenderingMode mode : SVGRenderingModes::allCases)
        if (auto classes = layerClasses(subpath, mode))
            result.insert(classes->begin(), classes->end());
    return result;
}

namespace {

template <class Info>
void dropEraseLayers(std::optional<LayerSet<Info>> &set)
{
    if (!set)
        return;
    // A set that loses all its layers stays present but empty, so isEmpty() still gives false.
    std::erase_if(set->layers, [](const SimpleLayer<Info> &l) { return l.info.isErase(); });
}

} // namespace

void LayerSetsContainer::removeEraseLayers(SVGRenderingMode mode)
{
    switch (mode) {
    case SVGRenderingMode::multicolor: dropEraseLayers(multicolor); break;
    case SVGRenderingMode::hierarchical: dropEraseLayers(hierarchical); break;
    case SVGRenderingMode::monochrome: dropEraseLayers(monochrome); break;
    }
}

// MARK: Tree to sets

namespace {

// Positions in one mode's set, by flat position.
struct ModeSplit {
    // An entry without a value marks a flat layer that has no info for this mode. counter is the
    // set position the next layer will get.
    std::vector<std::optional<intptr_t>> indexMap;
    intptr_t counter = 0;
};

// Must be called in ascending flat position, since counter hands out set positions in call order.
// If only flat layers 1 and 2 have a multicolor info, the map becomes [none, 0, 1], and an
// attachment of layer 2 to flat layer 1 is rewritten to 0.
template <class Info>
void appendLayer(std::optional<LayerSet<Info>> &set, ModeSplit &split, std::size_t position,
                 const std::set<SubpathInfo> &subpaths, Info info, const std::set<std::string> &tags)
{
    if (split.indexMap.size() <= position)
        split.indexMap.resize(position + 1);
    // Recorded before the attachments are looked up, so a layer that refers to its own flat
    // position is resolved too.
    split.indexMap[position] = split.counter++;

    auto &attachments = info.baseInfo.drawAttachments;
    // The bounds test covers negative numbers and positions not reached yet, for which the map has
    // no entry.
    auto entry = [&](const ClipStrokeAttachment &a) -> std::optional<intptr_t> {
        if (a.attachingLayerIndex < 0 || static_cast<std::size_t>(a.attachingLayerIndex) >= split.indexMap.size())
            return std::nullopt;
        return split.indexMap[static_cast<std::size_t>(a.attachingLayerIndex)];
    };
    // A reference to a layer outside the mode (or a later one) keeps every
    // attachment of this info as it was.
    if (std::all_of(attachments.begin(), attachments.end(), [&](const auto &a) { return entry(a).has_value(); }))
        for (ClipStrokeAttachment &a : attachments)
            a.attachingLayerIndex = *entry(a);

    // The set is created with its first layer, so a mode that no tree layer uses stays absent
    // rather than empty.
    if (!set)
        set.emplace();
    set->layers.emplace_back(subpaths, std::move(info), tags);
}

} // namespace

LayerSetsContainer::LayerSetsContainer(const LayerTree &tree)
{
    ModeSplit mono, multi, hier;
    std::vector<LayerTree::Layer> flat = tree.flatLayers();
    // position advances for layers without a given mode too, because attachments in the tree count
    // all flat layers. A layer with no info at all ends up in none of the sets.
    for (std::size_t position = 0; position < flat.size(); ++position) {
        const LayerTree::Layer &layer = flat[position];
        std::set<SubpathInfo> subpaths = layer.referencedSubpaths();
        if (layer.monochrome)
            appendLayer(monochrome, mono, position, subpaths, *layer.monochrome, layer.tags);
        if (layer.multicolor)
            appendLayer(multicolor, multi, position, subpaths, *layer.multicolor, layer.tags);
        if (layer.hierarchical)
            appendLayer(hierarchical, hier, position, subpaths, *layer.hierarchical, layer.tags);
    }
}

// MARK: Sets to tree

namespace {

// One future tree layer. merge fills one member when it creates the entry, so at least one is
// always set.
struct UnifiedLegacyLayer {
    std::optional<SimpleLayer<MonochromeInfo>> monochrome;
    std::optional<SimpleLayer<MulticolorInfo>> multicolor;
    std::optional<SimpleLayer<HierarchicalInfo>> hierarchical;
};

// Lets merge pick the member that belongs to its info type; only the three specialisations below
// have a body.
template <class Info>
std::optional<SimpleLayer<Info>> &field(UnifiedLegacyLayer &u);
template <>
std::optional<SimpleLayer<MonochromeInfo>> &field<MonochromeInfo>(UnifiedLegacyLayer &u) { return u.monochrome; }
template <>
std::optional<SimpleLayer<MulticolorInfo>> &field<MulticolorInfo>(UnifiedLegacyLayer &u) { return u.multicolor; }
template <>
std::optional<SimpleLayer<HierarchicalInfo>> &field<HierarchicalInfo>(UnifiedLegacyLayer &u)
{
    return u.hierarchical;
}

// Merges one mode's set into the unified list; gives the unified position of
// each of the set's layers.
template <class Info>
std::vector<intptr_t> merge(const std::optional<LayerSet<Info>> &set, std::vector<UnifiedLegacyLayer> &unified,
                            std::map<std::set<SubpathInfo>, std::vector<intptr_t>> &bySubpaths)
{
    std::vector<intptr_t> positions;
    if (!set)
        return positions;
    // last is the unified position of this mode's previous layer. Starting at -1 allows position 0
    // to match.
    intptr_t last = -1;
    for (const SimpleLayer<Info> &layer : set->layers) {
        std::vector<intptr_t> &candidates = bySubpaths[layer.subpaths];
        // Only a position after last may match, which keeps the mode's drawing order and prevents
        // filling the same member twice. Say monochrome holds subpath sets A, B and multicolor
        // holds B, A. Monochrome creates positions 0 and 1; multicolor's B joins position 1, but
        // its A cannot go back to 0 and gets a new position 2, giving [1, 2].
        auto match = std::find_if(candidates.begin(), candidates.end(), [last](intptr_t p) { return p > last; });
        if (match != candidates.end()) {
            last = *match;
            field<Info>(unified[static_cast<std::size_t>(last)]) = layer;
        } else {
            last = static_cast<intptr_t>(unified.size());
            unified.emplace_back();
            field<Info>(unified.back()) = layer;
            // New positions are larger than all earlier ones, so the candidates stay ascending and
            // find_if gives the earliest usable one.
            candidates.push_back(last);
        }
        positions.push_back(last);
    }
    return positions;
}

// A legacy attachment counts positions within its mode's set; the tree counts
// flat positions. Indices that name no layer of the set stay as they are.
void renumberAttachments(BaseInfo &info, const std::vector<intptr_t> &positions)
{
    // Each attachment is translated on its own. With positions [1, 2], index 0 becomes 1, while
    // index 5 is left alone.
    for (ClipStrokeAttachment &a : info.drawAttachments)
        if (a.attachingLayerIndex >= 0 && static_cast<std::size_t>(a.attachingLayerIndex) < positions.size())
            a.attachingLayerIndex = positions[static_cast<std::size_t>(a.attachingLayerIndex)];
}

std::vector<SubpathInfo> sortedSubpaths(const std::set<SubpathInfo> &subpaths)
{
    return std::vector<SubpathInfo>(subpaths.begin(), subpaths.end()); // by index, then clip-stroke index
}

} // namespace

LayerTree::LayerTree(const LayerSetsContainer &legacy)
{
    std::vector<UnifiedLegacyLayer> unified;
    std::map<std::set<SubpathInfo>, std::vector<intptr_t>> bySubpaths;
    // The order of the merges matters: monochrome lays down the initial order, and later modes
    // join it or append to its end. A different order can give a different tree.
    auto monoPositions = merge(legacy.monochrome, unified, bySubpaths);
    auto multiPositions = merge(legacy.multicolor, unified, bySubpaths);
    auto hierPositions = merge(legacy.hierarchical, unified, bySubpaths);

    layers.reserve(unified.size());
    for (UnifiedLegacyLayer &u : unified) {
        Layer layer;
        // Layers merged into one entry have equal subpaths, so any mode present could supply the
        // backing. Tags may differ between modes, and those of the first one present are used.
        if (u.monochrome) {
            layer.backing = Backing::subpaths(sortedSubpaths(u.monochrome->subpaths));
            layer.tags = u.monochrome->tags;
        } else if (u.multicolor) {
            layer.backing = Backing::subpaths(sortedSubpaths(u.multicolor->subpaths));
            layer.tags = u.multicolor->tags;
        } else {
            // Reached with hierarchical set, because an entry always has at least one mode.
            layer.backing = Backing::subpaths(sortedSubpaths(u.hierarchical->subpaths));
            layer.tags = u.hierarchical->tags;
        }
        if (u.monochrome) {
            layer.monochrome = u.monochrome->info;
            // Each info needs the position list of its own mode, since its attachment numbers
            // count layers of that mode's set.
            renumberAttachments(layer.monochrome->baseInfo, monoPositions);
        }
        if (u.multicolor) {
            layer.multicolor = u.multicolor->info;
            renumberAttachments(layer.multicolor->baseInfo, multiPositions);
        }
        if (u.hierarchical) {
            layer.hierarchical = u.hierarchical->info;
            renumberAttachments(layer.hierarchical->baseInfo, hierPositions);
        }
        layers.emplace_back(std::move(layer));
    }
}

} // namespace VexillaLib
