/*
 * Converts VexillaLib layer data into unified annotations by two separate routes. A layer tree is
 * flattened and walked from its last layer to its first, opening groups as the motion group
 * changes, while addUnifiedNode and addUnifiedBacking call each other to build the nodes below.
 * Older per-mode layer sets go through one shared template, are merged by UnifiedLayerSetBuilder
 * and then become an annotation. No state outlives a call: the tree being built is passed along by
 * reference, and each node is attached to a parent identifier the caller supplies.
 */
#include "TessaryShared/annotation/CoreToAnnotation.h"

#include "TessaryShared/annotation/LayerSetMerge.h"
#include "TessaryShared/renderinginfo/Percentage.h"

#include <set>
#include <utility>

namespace TessaryShared {

namespace {

using UnifiedTree = LayerTree<UnifiedLayerInfo>;
using Level = UnifiedLayerInfo::UnifiedHierarchyLevel;
using VexillaLib::FillAction;
using VexillaLib::HierarchicalGroup;

// The one motion group all the layer's infos agree on; none without infos or
// when they disagree.
std::optional<int> commonMotionGroup(const VexillaLib::LayerTree::Layer &layer)
{
    // The set collapses equal values: 2, 2, 2 leaves one entry and gives 2, while 2, 2, 3 leaves
    // two and gives none. A mode without info has no say.
    std::set<int> groups;
    if (layer.monochrome)
        groups.insert(layer.monochrome->baseInfo.motionGroup);
    if (layer.multicolor)
        groups.insert(layer.multicolor->baseInfo.motionGroup);
    if (layer.hierarchical)
        groups.insert(layer.hierarchical->baseInfo.motionGroup);
    if (groups.size() != 1)
        return std::nullopt;
    return *groups.begin();
}

// Quinary has no unified counterpart and gives none, so layerInfo leaves the hierarchical value
// unset.
std::optional<Level> unifiedLevel(HierarchicalGroup group)
{
    switch (group) {
    case HierarchicalGroup::primary: return Level::primary;
    case HierarchicalGroup::secondary: return Level::secondary;
    case HierarchicalGroup::tertiary: return Level::tertiary;
    case HierarchicalGroup::quaternary: return Level::quaternary;
    case HierarchicalGroup::quinary: break;
    }
    return std::nullopt;
}

// A level must be returned here, so quinary becomes primary, unlike in unifiedLevel.
HierarchyLevel hierarchyLevel(HierarchicalGroup group)
{
    switch (group) {
    case HierarchicalGroup::secondary: return HierarchyLevel::secondary;
    case HierarchicalGroup::tertiary: return HierarchyLevel::tertiary;
    case HierarchicalGroup::quaternary: return HierarchyLevel::quaternary;
    case HierarchicalGroup::primary:
    case HierarchicalGroup::quinary: break;
    }
    return HierarchyLevel::primary;
}

// Each mode's value stays unset when the layer has no info for that mode. The flags at the end
// combine several modes and are true only when all the modes they consult agree.
UnifiedLayerInfo layerInfo(const VexillaLib::LayerTree::Layer &layer)
{
    UnifiedLayerInfo info;
    if (layer.monochrome)
        info.monochrome = layer.monochrome->action == FillAction::subtract ? UnifiedLayerInfo::MonochromeMode::erase
                                                                            : UnifiedLayerInfo::MonochromeMode::draw;
    if (const auto &m = layer.multicolor) {
        // A layer that clears behind itself at opacity 0 paints nothing and only erases, so its
        // colour is replaced by the erase colour. At opacity 30, or without clearBehind, it keeps
        // its own colour.
        ColorName name = m->clearBehind && m->opacity == 0 ? ColorName::unifiedErase : tssColorName(m->color);
        info.multicolor = UnifiedLayerInfo::MulticolorInfo(std::move(name), Percentage::fromIntValue(m->opacity));
    }
    if (const auto &h = layer.hierarchical) {
        if (auto level = unifiedLevel(h->level))
            info.hierarchical = h->clearBehind && h->opacity == 0 ? Level::erase : *level;
    }
    info.shapeGroupBehavior = UnifiedLayerInfo::MonochromeMode::draw;
    const bool allThree = layer.monochrome && layer.multicolor && layer.hierarchical;
    // Monochrome is not consulted for clearBehind, but pulse and rotate need all three modes. A
    // layer with only monochrome and multicolor infos therefore gets false for all three flags,
    // whatever its infos say.
    info.clearBehind = layer.multicolor && layer.hierarchical && layer.multicolor->clearBehind &&
                       layer.hierarchical->clearBehind;
    info.canPulse = allThree && layer.monochrome->baseInfo.canPulse && layer.multicolor->baseInfo.canPulse &&
                    layer.hierarchical->baseInfo.canPulse;
    info.canRotate = allThree && layer.monochrome->baseInfo.canRotate && layer.multicolor->baseInfo.canRotate &&
                     layer.hierarchical->baseInfo.canRotate;
    return info;
}

// A shape carries only its add or subtract action; the values for the colour modes keep their
// defaults, since the enclosing layer's node holds them.
UnifiedLayerInfo shapeInfo(const VexillaLib::LayerTree::Shape &shape)
{
    UnifiedLayerInfo info;
    info.shapeGroupBehavior = shape.action == FillAction::subtract ? UnifiedLayerInfo::MonochromeMode::erase
                                                                   : UnifiedLayerInfo::MonochromeMode::draw;
    return info;
}

// The result is a set, so repeated subpaths collapse and their original order is not kept.
template <class Subpaths>
SubpathIndexSet indicesOf(const Subpaths &subpaths)
{
    SubpathIndexSet result;
    for (const VexillaLib::SubpathInfo &s : subpaths)
        result.insert(SubpathIndex(static_cast<std::int64_t>(s.index)));
    return result;
}

// The fields every legacy conversion fills alike.
SharedRenderingInfo legacySharedInfo(const VexillaLib::BaseInfo &base, const std::set<std::string> &tags)
{
    // Opacity and clearBehind are left to the callers' make functions, because each mode derives
    // them differently.
    SharedRenderingInfo shared;
    shared.motionGroup = base.motionGroup;
    shared.canPulse = base.canPulse;
    shared.canRotate = base.canRotate;
    shared.tags = tags;
    if (base.variableThreshold)
        shared.variableThreshold = Percentage::fromIntValue(*base.variableThreshold);
    // Only the presence of a draw range is kept, not its bounds.
    shared.enableVariableDraw = base.variableDrawRange.has_value();
    return shared;
}

// Make receives the mode's info and the filled shared fields, and returns the new layer info.
// Layers are neither dropped nor joined, so layer i of the result comes from layer i of the input.
template <class Out, class In, class Make>
LayerSet<Out> convertLegacy(const VexillaLib::LayerSet<In> &set, Make &&make)
{
    LayerSet<Out> result;
    result.layers.reserve(set.layers.size());
    for (const auto &layer : set.layers) {
        SharedRenderingInfo shared = legacySharedInfo(layer.info.baseInfo, layer.tags);
        result.layers.push_back(Layer<Out>(make(layer.info, std::move(shared)), indicesOf(layer.subpaths)));
    }
    return result;
}

} // namespace

UnifiedSymbolAnnotation unifiedAnnotation(const VexillaLib::LayerTree &tree)
{
    using Order = UnifiedSymbolAnnotation::VariableColorOrder;

    UnifiedTree result;
    const std::string root = result.rootID();

    std::optional<std::string> currentGroup;
    int motionKey = 0;
    int groupCount = 0;
    std::optional<Order> order;
    std::optional<int> followingThreshold; // of the layer handled just before

    const std::vector<VexillaLib::LayerTree::Layer> layers = tree.flatLayers();
    // Walking backwards while putting each group and layer first restores the source order: A, B,
    // C are visited as C, B, A and end up as A, B, C. Changing only the direction or only the
    // placement would reverse the layers.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const VexillaLib::LayerTree::Layer &layer = *it;
        const std::optional<int> motionGroup = commonMotionGroup(layer);

        // A layer joins the open group only if its infos agree on a motion group equal to
        // motionKey, so only neighbouring layers share a group. Motion groups 5, 5, none, 5, in
        // the order visited, give Group 0 with two layers, then Group 1 and Group 2 with one each.
        if (!(motionGroup && currentGroup && *motionGroup == motionKey)) {
            const int number = groupCount++;
            std::string id = UnifiedTree::newID();
            result.tree.setContent(LayerGroup{"Group " + std::to_string(number), true}, id);
            result.tree.prependID(id, root);
            currentGroup = std::move(id);
            motionKey = motionGroup.value_or(number);
        }
        addUnifiedNode(layer, result, *currentGroup);

        // The first pair of neighbours with different monochrome thresholds settles the order.
        // With 30 on a layer and 60 on the one after it, 60 is seen first and is the larger, so
        // the order is back to front; 60 followed by 30 gives front to back. Equal thresholds
        // decide nothing.
        if (!order) {
            std::optional<int> threshold;
            if (layer.monochrome)
                threshold = layer.monochrome->baseInfo.variableThreshold;
            if (threshold && followingThreshold && *threshold != *followingThreshold)
                order = *followingThreshold > *threshold ? Order::backToFront : Order::frontToBack;
            // Stored even when empty, so a layer without a threshold breaks the comparison: 0,
            // none, 50 leaves the order undecided.
            followingThreshold = threshold;
        }
    }

    // Front to back is the fallback when no pair of thresholds decided.
    UnifiedSymbolAnnotation annotation(std::move(result), order.value_or(Order::frontToBack));
    annotation.defaultVariableRendering = VariableMode::color;
    // The optional preferences are cleared explicitly, so none is set whatever the constructor put
    // there.
    annotation.preferredWiggleDirection.reset();
    annotation.customWiggleAngle.reset();
    annotation.preferredRotationDirection.reset();
    annotation.variableColorGaplessLooping.reset();
    annotation.rotationAnchorPoints.reset();
    annotation.compatibilityVersion.reset();
    return annotation;
}

namespace {

// Layers arrive last to first and are placed first; shapes arrive in order and are placed last.
// Both keep the source order.
enum class Placement { first, last };

// A layer node for a backing of subpaths, or a shape group holding the
// backing's shapes (each added last, in order).
void addUnifiedBacking(UnifiedLayerInfo info, const VexillaLib::LayerTree::Backing &backing,
                       LayerTree<UnifiedLayerInfo> &to, const std::string &parent, Placement placement)
{
    const std::string id = UnifiedTree::newID();
    const auto place = [&] {
        if (placement == Placement::first)
            to.tree.prependID(id, parent);
        else
            to.tree.appendID(id, parent);
    };
    // Info is moved in exactly one of the two branches. The group is given its content and
    // attached to its parent before its shapes are added under its identifier.
    if (const auto *shapes = backing.shapeList()) {
        to.tree.setContent(ShapeGroup<UnifiedLayerInfo>(std::move(info)), id);
        place();
        // This leads back into addUnifiedBacking, so a shape that is itself backed by shapes
        // becomes a nested shape group.
        for (const VexillaLib::LayerTree::Shape &shape : *shapes)
            addUnifiedNode(shape, to, id);
    } else {
        // A backing with neither list still gets a layer node, with an empty index set.
        const auto *subpaths = backing.subpathList();
        to.tree.setContent(Layer<UnifiedLayerInfo>(std::move(info), subpaths ? indicesOf(*subpaths)
                                                                            : SubpathIndexSet{}),
                           id);
        place();
    }
}

} // namespace

// Since each call places its layer first, several layers must be added from last to first to keep
// their order.
void addUnifiedNode(const VexillaLib::LayerTree::Layer &layer, LayerTree<UnifiedLayerInfo> &to,
                    const std::string &parent)
{
    addUnifiedBacking(layerInfo(layer), layer.backing, to, parent, Placement::first);
}

// Unlike the layer overload, this one is called in source order.
void addUnifiedNode(const VexillaLib::LayerTree::Shape &shape, LayerTree<UnifiedLayerInfo> &to,
                    const std::string &parent)
{
    addUnifiedBacking(shapeInfo(shape), shape.backing, to, parent, Placement::last);
}

LayerSet<LayeredMonochromeRenderingLayerInfo>
layeredMonochromeRenderingInfo(const VexillaLib::LayerSet<VexillaLib::MonochromeInfo> &set)
{
    return convertLegacy<LayeredMonochromeRenderingLayerInfo>(
        set, [](const VexillaLib::MonochromeInfo &info, SharedRenderingInfo shared) {
            // The opacity comes from the action alone: subtract gives zero and anything else gives
            // full opacity.
            shared.opacity = info.action == FillAction::subtract ? Percentage::zero : Percentage::oneHundred;
            shared.clearBehind = info.clearBehind();
            return LayeredMonochromeRenderingLayerInfo(std::move(shared));
        });
}

LayerSet<HierarchicalRenderingLayerInfo>
hierarchicalRenderingInfo(const VexillaLib::LayerSet<VexillaLib::HierarchicalInfo> &set)
{
    return convertLegacy<HierarchicalRenderingLayerInfo>(
        set, [](const VexillaLib::HierarchicalInfo &info, SharedRenderingInfo shared) {
            shared.opacity = Percentage::fromIntValue(info.opacity);
            shared.clearBehind = info.clearBehind;
            return HierarchicalRenderingLayerInfo(hierarchyLevel(info.level), std::move(shared));
        });
}

LayerSet<MulticolorRenderingLayerInfo>
multicolorRenderingInfo(const VexillaLib::LayerSet<VexillaLib::MulticolorInfo> &set)
{
    // Unlike layerInfo, this keeps the colour name of a layer that only erases; its zero opacity
    // and clearBehind travel as separate fields.
    return convertLegacy<MulticolorRenderingLayerInfo>(
        set, [](const VexillaLib::MulticolorInfo &info, SharedRenderingInfo shared) {
            shared.opacity = Percentage::fromIntValue(info.opacity);
            shared.clearBehind = info.clearBehind;
            return MulticolorRenderingLayerInfo(tssColorName(info.color), std::move(shared));
        });
}

// A mode the container lacks is passed to the builder as none, not as an empty layer set. The
// groups built for a core tree play no part on this route.
UnifiedSymbolAnnotation unifiedAnnotation(const VexillaLib::LayerSetsContainer &legacy)
{
    std::optional<LayerSet<LayeredMonochromeRenderingLayerInfo>> monochrome;
    std::optional<LayerSet<HierarchicalRenderingLayerInfo>> hierarchical;
    std::optional<LayerSet<MulticolorRenderingLayerInfo>> multicolor;
    if (legacy.monochrome)
        monochrome = layeredMonochromeRenderingInfo(*legacy.monochrome);
    if (legacy.hierarchical)
        hierarchical = hierarchicalRenderingInfo(*legacy.hierarchical);
    if (legacy.multicolor)
        multicolor = multicolorRenderingInfo(*legacy.multicolor);
    const LayerSet<UnifiedLayerInfo> merged =
        UnifiedLayerSetBuilder().makeUnifiedLayerSet(monochrome, hierarchical, multicolor);
    return UnifiedSymbolAnnotation::fromLegacyLayerSet(merged);
}

std::optional<VexillaLib::ColorName> vxlColorName(const ColorName &name)
{
    return VexillaLib::ColorName::fromRawValue(name.rawValue);
}

ColorName tssColorName(const VexillaLib::ColorName &name) { return ColorName(name.rawValue()); }

// Each framework level has a unified one, so no optional is needed here, unlike in unifiedLevel.
UnifiedLayerInfo::UnifiedHierarchyLevel unifiedHierarchyLevel(HierarchyLevel level)
{
    switch (level) {
    case HierarchyLevel::secondary: return Level::secondary;
    case HierarchyLevel::tertiary: return Level::tertiary;
    case HierarchyLevel::quaternary: return Level::quaternary;
    case HierarchyLevel::primary: break;
    }
    return Level::primary;
}

} // namespace TessaryShared
