/*
 * Turns an annotation's layer tree into one list of layers per rendering mode. The tree is first
 * flattened in outline order, giving an entry per layer or shape group with a provisional motion
 * group. makeDeliverables() then walks the entries from last to first and works out motion group
 * numbers and variable thresholds for each mode separately. The per-mode getters rebuild those
 * deliverables and keep the entries that have an info for their mode. OutgoingLayerSets flattens
 * the three results once more into plain layer sets and encodes those that exist.
 */
#include "TessaryShared/annotation/OutgoingLayerSets.h"

#include "TessaryShared/annotation/LayerTreeCoding.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <utility>

namespace TessaryShared {

namespace {

using Info = UnifiedLayerInfo;
using AnnotationTree = LayerTree<Info>;
using Node = AnnotationTree::Node;

// The identifier here is only ever compared for equality; it may skip numbers. The motion group
// written out is a dense number worked out per mode in makeDeliverables().
struct FlattenedLayerInfo {
    Info unified;
    std::int64_t motionGroupID = 0;
};

using Flattened = std::vector<ConstructedLayer<FlattenedLayerInfo>>;

// Only erase cuts away from the combined shape; any other behaviour adds to it.
ShapeConstructor::Action shapeGroupAction(const Info &info)
{
    return info.shapeGroupBehavior == Info::MonochromeMode::erase ? ShapeConstructor::Action::subtract
                                                                   : ShapeConstructor::Action::add;
}

// Every layer or shape group outside animate-together groups is a motion group
// of its own; everything below an outermost animate-together group shares it.
void flatten(const AnnotationTree &layerTree, const std::string &id, int &depth, std::int64_t &counter, Flattened &out)
{
    // An identifier without content yields nothing, and its children are not visited either.
    const Node *node = layerTree.tree.findContent(id);
    if (!node)
        return;
    // The root is visited at depth 0 too, so the counter is at least 1 before the first entry is
    // stored. For a plain root holding layer A, an animate-together group of B and C, and layer D,
    // the identifiers are A 2, B and C 4, D 5.
    if (depth == 0)
        ++counter;
    if (const LayerGroup *group = std::get_if<LayerGroup>(node)) {
        const bool together = group->animateTogether;
        if (together) {
            if (depth == 0)
                ++counter;
            // The depth counts the animate-together groups around the current node. Nested ones
            // raise it without touching the counter, which is how the outermost group wins. It
            // must be lowered again after the children, or the siblings that follow would join
            // this group.
            ++depth;
        }
        if (const auto *children = layerTree.tree.findChildren(id))
            for (const std::string &child : *children)
                flatten(layerTree, child, depth, counter, out);
        if (together)
            --depth;
    } else if (const Layer<Info> *layer = std::get_if<Layer<Info>>(node)) {
        out.push_back(ConstructedLayer<FlattenedLayerInfo>(FlattenedLayerInfo{layer->info, counter},
                                                           ConstructedShape::subpathIndices(layer->subpathIndices)));
    } else if (const ShapeGroup<Info> *shapeGroup = std::get_if<ShapeGroup<Info>>(node)) {
        // The callback returns an action for whatever info it is given, so it leaves nothing out
        // itself. The shape group becomes a single entry with its own info; its children are not
        // flattened separately. Without a shape there is no entry.
        std::optional<ConstructedShape> shape =
            layerTree.constructedShape(id, [](const Info &info) { return std::optional(shapeGroupAction(info)); });
        if (shape)
            out.push_back(ConstructedLayer<FlattenedLayerInfo>(FlattenedLayerInfo{shapeGroup->info, counter},
                                                               std::move(*shape)));
    }
}

// The values index the three-element arrays in makeDeliverables(), so they must stay 0 to 2.
enum Mode { monochromeMode, multicolorMode, hierarchicalMode };

// The same test decides both the counting pass and the conversion pass. If the two differed, the
// running number in step() could leave the range 0 to count - 1.
bool takesPart(const Info &info, Mode mode)
{
    switch (mode) {
    case monochromeMode: return info.monochrome.has_value();
    case multicolorMode: return info.multicolor && !(info.multicolor->colorName == ColorName::hidden);
    case hierarchicalMode: return info.hierarchical.has_value();
    }
    return false;
}

// k of count, handed out as whole percents one above the even split, so that
// a threshold is passed strictly after its share; at most 100 %.
Percentage threshold(std::int64_t k, std::int64_t count)
{
    // The count is at least 1 here, because the entry asking for a threshold was itself counted.
    const double t = static_cast<double>(k) / static_cast<double>(count);
    const std::int64_t p = wholePercent(static_cast<float>(t));
    // A share below one whole percent is kept as the exact fraction, so the first layer (k = 0)
    // gets 0 and not 1 %. With four layers the thresholds are 0, 26, 51 and 76 %.
    if (p == 0)
        return Percentage::fromGkFloatValue(t);
    return Percentage::fromIntValue(std::min<std::int64_t>(p + 1, 100));
}

SharedRenderingInfo sharedInfo(const Info &info, std::int64_t motionGroup, std::optional<Percentage> variableThreshold,
                               Percentage opacity, bool clearBehind)
{
    SharedRenderingInfo shared;
    shared.opacity = opacity;
    shared.variableThreshold = variableThreshold;
    shared.clearBehind = clearBehind;
    shared.motionGroup = motionGroup;
    shared.canPulse = info.canPulse;
    shared.canRotate = info.canRotate;
    // The set drops the order and any duplicates; DeliverableLayerInfo::tags keeps the list as it
    // was.
    shared.tags = std::set<std::string>(info.tags.begin(), info.tags.end());
    shared.drawRailRoadTies = info.drawRailRoadTies;
    shared.enableVariableDraw = info.enableVariableDraw;
    shared.gradientInfo = info.gradientInfo;
    return shared;
}

} // namespace

ConstructedLayerSet<DeliverableLayerInfo> UnifiedSymbolAnnotation::makeDeliverables() const
{
    Flattened flattened;
    {
        int depth = 0;
        std::int64_t counter = 0;
        flatten(layerTree, layerTree.rootID(), depth, counter, flattened);
    }

    // The totals must be known before the conversion starts: each threshold is a share of its
    // mode's total, and the reversed order counts down from it.
    std::array<std::int64_t, 3> autovariableCounts{0, 0, 0};
    for (const auto &entry : flattened)
        if (entry.info.unified.useAutovariable)
            for (Mode mode : {monochromeMode, multicolorMode, hierarchicalMode})
                if (takesPart(entry.info.unified, mode))
                    ++autovariableCounts[mode];

    // An annotation without a compatibility version counts as recent enough.
    // monochromeConstructedLayerSet() tests the same bound, so the two must change together.
    const bool monochromeAllowed = !compatibilityVersion || *compatibilityVersion >= 4;
    // No flattened entry has the identifier -1, so the first entry met in a mode always opens
    // motion group 0.
    std::array<std::int64_t, 3> lastMotionGroupID{-1, -1, -1};
    std::array<std::int64_t, 3> motionIndex{-1, -1, -1};
    std::array<std::int64_t, 3> converted{0, 0, 0};

    std::vector<ConstructedLayer<DeliverableLayerInfo>> result(flattened.size(),
        ConstructedLayer<DeliverableLayerInfo>(DeliverableLayerInfo{}, ConstructedShape::subpathIndices(SubpathIndexSet{})));
    // Numbering runs from the last entry to the first, while writing to result[i] keeps the
    // outline order. An entry that takes part in no mode still fills its slot, with its tags
    // alone.
    for (std::size_t i = flattened.size(); i-- > 0;) {
        const Info &info = flattened[i].info.unified;
        const std::int64_t motionGroupID = flattened[i].info.motionGroupID;
        DeliverableLayerInfo deliverable;
        deliverable.tags = info.tags;

        // Motion group and threshold of the entry in one mode.
        auto step = [&](Mode mode) -> std::pair<std::int64_t, std::optional<Percentage>> {
            // Comparing with the previous identifier is enough because layers sharing one are
            // adjacent in the flattened list. Identifiers 2, 4, 4, 5 become groups 2, 1, 1, 0. If
            // both 4s are hidden in multicolour, the first entry gets group 1 there, so a mode's
            // numbers have no gaps.
            if (motionGroupID != lastMotionGroupID[mode]) {
                ++motionIndex[mode];
                lastMotionGroupID[mode] = motionGroupID;
            }
            std::optional<Percentage> variableThreshold;
            if (info.useAutovariable) {
                const std::int64_t count = autovariableCounts[mode];
                // With frontToBack the last entry in outline order gets k = 0 and so the lowest
                // threshold; otherwise the first entry does.
                const std::int64_t k = variableColorOrder == VariableColorOrder::frontToBack
                                           ? converted[mode]
                                           : count - 1 - converted[mode];
                variableThreshold = threshold(k, count);
                ++converted[mode];
            }
            return {motionIndex[mode], variableThreshold};
        };

        if (monochromeAllowed && takesPart(info, monochromeMode)) {
            // step() advances the mode's counters, so it may run only once per entry and mode, and
            // only for an entry that takes part.
            const auto [group, variable] = step(monochromeMode);
            const bool erase = *info.monochrome == Info::MonochromeMode::erase;
            deliverable.monochrome = LayeredMonochromeRenderingLayerInfo(sharedInfo(
                info, group, variable, erase ? Percentage::zero : Percentage::oneHundred, erase || info.clearBehind));
        }
        if (takesPart(info, multicolorMode)) {
            const auto [group, variable] = step(multicolorMode);
            // Erasing is expressed as zero opacity plus clearBehind; the tint colour only fills
            // the colour field. The hierarchical branch does the same with the primary level.
            if (info.multicolor->colorName == ColorName::unifiedErase)
                deliverable.multicolor = MulticolorRenderingLayerInfo(
                    ColorName::tintColor, sharedInfo(info, group, variable, Percentage::zero, true));
            else
                deliverable.multicolor = MulticolorRenderingLayerInfo(
                    info.multicolor->colorName,
                    sharedInfo(info, group, variable, info.multicolor->opacity, info.clearBehind));
        }
        if (takesPart(info, hierarchicalMode)) {
            const auto [group, variable] = step(hierarchicalMode);
            if (*info.hierarchical == Info::UnifiedHierarchyLevel::erase)
                deliverable.hierarchical = HierarchicalRenderingLayerInfo(
                    HierarchyLevel::primary, sharedInfo(info, group, variable, Percentage::zero, true));
            else
                deliverable.hierarchical = HierarchicalRenderingLayerInfo(
                    static_cast<HierarchyLevel>(static_cast<int>(*info.hierarchical)),
                    sharedInfo(info, group, variable, Percentage::oneHundred, info.clearBehind));
        }
        result[i] = ConstructedLayer<DeliverableLayerInfo>(std::move(deliverable), flattened[i].shape);
    }
    ConstructedLayerSet<DeliverableLayerInfo> set;
    set.layers = std::move(result);
    return set;
}

namespace {

// Copies out the layers for which pick finds an info, in their order. A mode without any layer
// gives none, never an empty set.
template <class ModeInfo, class Pick>
std::optional<ConstructedLayerSet<ModeInfo>> modeSet(const ConstructedLayerSet<DeliverableLayerInfo> &deliverables,
                                                     Pick &&pick)
{
    ConstructedLayerSet<ModeInfo> set;
    for (const auto &layer : deliverables.layers)
        if (const std::optional<ModeInfo> &info = pick(layer.info))
            set.layers.push_back(ConstructedLayer<ModeInfo>(*info, layer.shape));
    if (set.layers.empty())
        return std::nullopt;
    return set;
}

} // namespace

std::optional<ConstructedLayerSet<LayeredMonochromeRenderingLayerInfo>>
UnifiedSymbolAnnotation::monochromeConstructedLayerSet() const
{
    if (compatibilityVersion && *compatibilityVersion < 4)
        return std::nullopt;
    return modeSet<LayeredMonochromeRenderingLayerInfo>(
        makeDeliverables(), [](const DeliverableLayerInfo &info) -> const auto & { return info.monochrome; });
}

std::optional<ConstructedLayerSet<MulticolorRenderingLayerInfo>>
UnifiedSymbolAnnotation::multicolorConstructedLayerSet() const
{
    // Hidden colours never become a multicolour info, so every present one counts.
    return modeSet<MulticolorRenderingLayerInfo>(
        makeDeliverables(), [](const DeliverableLayerInfo &info) -> const auto & { return info.multicolor; });
}

std::optional<ConstructedLayerSet<HierarchicalRenderingLayerInfo>>
UnifiedSymbolAnnotation::hierarchicalConstructedLayerSet() const
{
    return modeSet<HierarchicalRenderingLayerInfo>(
        makeDeliverables(), [](const DeliverableLayerInfo &info) -> const auto & { return info.hierarchical; });
}

// --- DeliverableLayerInfo ------------------------------------------------------

DeliverableLayerInfo DeliverableLayerInfo::decode(const RenderingInfoDecoder &decoder)
{
    DeliverableLayerInfo info;
    info.monochrome =
        decoder.decodeNestedIfPresent<LayeredMonochromeRenderingLayerInfo>(RenderingInfoCodingKey::monochrome);
    info.multicolor = decoder.decodeNestedIfPresent<MulticolorRenderingLayerInfo>(RenderingInfoCodingKey::multicolor);
    info.hierarchical =
        decoder.decodeNestedIfPresent<HierarchicalRenderingLayerInfo>(RenderingInfoCodingKey::hierarchical);
    // A missing list reads as empty, matching encode(), which leaves an empty list out.
    info.tags = decoder.decodeStringArrayIfPresent(RenderingInfoCodingKey::tags).value_or(std::vector<std::string>{});
    return info;
}

void DeliverableLayerInfo::encode(RenderingInfoEncoder &encoder) const
{
    if (monochrome)
        encoder.encodeNested(RenderingInfoCodingKey::monochrome, *monochrome);
    if (multicolor)
        encoder.encodeNested(RenderingInfoCodingKey::multicolor, *multicolor);
    if (hierarchical)
        encoder.encodeNested(RenderingInfoCodingKey::hierarchical, *hierarchical);
    if (!tags.empty())
        encoder.encode(RenderingInfoCodingKey::tags, tags);
}

// --- OutgoingLayerSets -----------------------------------------------------------

namespace {

// One shape group makes the whole mode absent, not just that layer. Modes in which the shape group
// takes no part keep their flat set, since modeSet() has already dropped it there. Exceptions
// other than ShapeGroupError pass through.
template <class ModeInfo>
std::optional<LayerSet<ModeInfo>> flat(const std::optional<ConstructedLayerSet<ModeInfo>> &set)
{
    if (!set)
        return std::nullopt;
    try {
        return set->makeLayerSet();
    } catch (const ShapeGroupError &) {
        return std::nullopt; // a shape group has no flat form
    }
}

} // namespace

OutgoingLayerSets::OutgoingLayerSets(const UnifiedSymbolAnnotation &annotation)
    : monochrome(flat(annotation.monochromeConstructedLayerSet())),
      multicolor(flat(annotation.multicolorConstructedLayerSet())),
      hierarchical(flat(annotation.hierarchicalConstructedLayerSet()))
{
}

RenderingInfoJson OutgoingLayerSets::encode() const
{
    // Starting from an explicit object makes the result an empty object when no mode is present.
    RenderingInfoJson object = RenderingInfoJson::object();
    if (monochrome)
        object["monochrome"] = encodeLayerSet(*monochrome);
    if (multicolor)
        object["multicolor"] = encodeLayerSet(*multicolor);
    if (hierarchical)
        object["hierarchical"] = encodeLayerSet(*hierarchical);
    return object;
}

} // namespace TessaryShared
