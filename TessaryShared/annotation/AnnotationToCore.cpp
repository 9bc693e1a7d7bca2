/*
 * Flattens an annotation's layer tree into core layers and derives the rest of an annotation entry
 * from it: rotation anchors, defaults and the required version. The walk over the tree shares one
 * traversal context, which holds the open groups, the counters of each rendering mode, the
 * keyframe builder and the attachment list. Each layer first gets provisional numbers from the
 * counters; only when the walk is over are the totals known and the numbers turned into their
 * final form. The order of the walk therefore decides the numbering, and each layer must be
 * converted once.
 */
#include "TessaryShared/annotation/AnnotationToCore.h"

#include "TessaryShared/drawguides/DrawCache.h"
#include "TessaryShared/drawguides/TieKeyframes.h"
#include "TessaryShared/renderinginfo/ColorName.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace TessaryShared {

namespace {

using namespace CoreLayerTreeExport;
using UnifiedTree = LayerTree<UnifiedLayerInfo>;
using CoreLayer = VexillaLib::LayerTree::Layer;
using CoreShape = VexillaLib::LayerTree::Shape;
using CoreBacking = VexillaLib::LayerTree::Backing;
using VexillaLib::FillAction;
using Order = UnifiedSymbolAnnotation::VariableColorOrder;
using MonochromeMode = UnifiedLayerInfo::MonochromeMode;
using Level = UnifiedLayerInfo::UnifiedHierarchyLevel;

enum class Mode { monochrome, multicolor, hierarchical };
// advanceIndices loops over this list, so a mode missing from it would not be numbered.
constexpr std::array<Mode, 3> allModes{Mode::monochrome, Mode::multicolor, Mode::hierarchical};

std::optional<int> &counter(CrossModeIndex &index, Mode mode)
{
    switch (mode) {
    case Mode::multicolor: return index.multicolor;
    case Mode::hierarchical: return index.hierarchical;
    case Mode::monochrome: break;
    }
    return index.monochrome;
}

// The cast only lets the lookup above be reused. The result is a copy, so nothing is written
// through it.
std::optional<int> counter(const CrossModeIndex &index, Mode mode)
{
    return counter(const_cast<CrossModeIndex &>(index), mode);
}

// A counter goes from none to 0, 1, 2 and so on. It holds the index of the last layer counted, not
// the number of layers: three layers leave it at 2.
void advance(CrossModeIndex &index, Mode mode)
{
    std::optional<int> &c = counter(index, mode);
    c = c ? *c + 1 : 0;
}

// A hidden colour still counts as having the multicolor mode, so such a layer uses up a number
// there although makeCoreLayer gives it no multicolor info.
bool hasMode(const UnifiedLayerInfo &info, Mode mode)
{
    switch (mode) {
    case Mode::multicolor: return info.multicolor.has_value();
    case Mode::hierarchical: return info.hierarchical.has_value();
    case Mode::monochrome: break;
    }
    return info.monochrome.has_value();
}

// Whether two group stacks share an enclosing group that animates together,
// comparing from the outermost group inward.
bool shareAnimatingGroup(const std::vector<GroupNode> &a, const std::vector<GroupNode> &b)
{
    // Only the common outer part can be shared, so the first difference ends the search. Take
    // stacks A, B and A, C: if A animates together the answer is yes at once; if not, B against C
    // settles it as no. A layer outside all groups has an empty stack and shares with nobody.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!(a[i] == b[i]))
            return false;
        if (a[i].group.animateTogether)
            return true;
    }
    return false;
}

// Must run before the layer is built, because provisionalBaseInfo reads the counters as this
// leaves them. A layer without any mode returns early and changes nothing, not even the remembered
// group stack.
void advanceIndices(TraversalContext &context, const UnifiedLayerInfo &info)
{
    std::vector<Mode> modes;
    for (Mode m : allModes)
        if (hasMode(info, m))
            modes.push_back(m);
    if (modes.empty())
        return;

    // Groups play no part in these two counters: each flagged layer takes the next number in every
    // mode it has.
    for (Mode m : modes) {
        if (info.useAutovariable)
            advance(context.variableColorIndex, m);
        if (info.enableVariableDraw)
            advance(context.variableDrawIndex, m);
    }

    // The first layer starts motion numbering at 0, but only in its own modes. A mode it lacks
    // stays at none until a later layer advances it.
    if (!context.motionSnapshot) {
        TraversalContext::MotionSnapshot snapshot{context.groupStack, {}};
        for (Mode m : modes)
            counter(snapshot.index, m) = 0;
        context.motionSnapshot = std::move(snapshot);
        return;
    }
    TraversalContext::MotionSnapshot &snapshot = *context.motionSnapshot;
    // The comparison is with the layer just before, not with the one that opened the motion group.
    // A loose layer, two layers in a group that animates together, and another loose layer are
    // numbered 0, 1, 1, 2.
    if (!shareAnimatingGroup(context.groupStack, snapshot.groupStack))
        for (Mode m : modes)
            advance(snapshot.index, m);
    // The stack is replaced even when the number stayed, so that the next layer is compared with
    // this one.
    snapshot.groupStack = context.groupStack;
}

// The info of one mode with provisional numbers: the motion group as opened,
// the variable-colour and variable-draw indices (replaced when finalising).
VexillaLib::BaseInfo provisionalBaseInfo(const TraversalContext &context, const UnifiedLayerInfo &info, Mode mode,
                                         const std::vector<VexillaLib::PathTypes::ClipStrokeAttachment> &attachments)
{
    VexillaLib::BaseInfo base;
    // A mode that has no motion number yet is treated as 0.
    base.motionGroup = context.motionSnapshot ? counter(context.motionSnapshot->index, mode).value_or(0) : 0;
    if (info.useAutovariable)
        base.variableThreshold = counter(context.variableColorIndex, mode);
    // The offset holds a layer index for now, and the second number is a placeholder; finalize
    // replaces both with percentages.
    if (info.enableVariableDraw)
        if (auto d = counter(context.variableDrawIndex, mode))
            base.variableDrawRange = VexillaLib::VariableDrawRange{*d, 0};
    base.canPulse = info.canPulse;
    base.canRotate = info.canRotate;
    base.drawAttachments = attachments;
    base.gradientType = info.gradientInfo && info.gradientInfo->optOut ? VexillaLib::GradientType::flat
                                                                        : VexillaLib::GradientType::automatic;
    base.gradientSizeToLayer = info.gradientInfo ? info.gradientInfo->alignToLayer : false;
    return base;
}

// Fills in each of the three modes on its own, and leaves a mode empty when the layer does not
// have it. The same attachments are copied into every mode that is filled.
CoreLayer makeCoreLayer(const TraversalContext &context, const UnifiedLayerInfo &info, CoreBacking backing,
                        const std::vector<VexillaLib::PathTypes::ClipStrokeAttachment> &attachments)
{
    std::optional<VexillaLib::MonochromeInfo> monochrome;
    std::optional<VexillaLib::MulticolorInfo> multicolor;
    std::optional<VexillaLib::HierarchicalInfo> hierarchical;

    // An erasing layer subtracts, and it passes true where other layers pass their clear-behind
    // flag, whatever that flag says.
    if (info.monochrome) {
        const bool erase = *info.monochrome == MonochromeMode::erase;
        monochrome = VexillaLib::MonochromeInfo(erase ? FillAction::subtract : FillAction::add,
                                                erase || info.clearBehind,
                                                provisionalBaseInfo(context, info, Mode::monochrome, attachments));
    }
    // A hidden colour produces no multicolor info at all. The erasing colour has no counterpart by
    // name: it becomes the tint colour at opacity 0 with clearing turned on.
    if (info.multicolor && !(info.multicolor->colorName == ColorName::hidden)) {
        VexillaLib::BaseInfo base = provisionalBaseInfo(context, info, Mode::multicolor, attachments);
        if (info.multicolor->colorName == ColorName::unifiedErase)
            multicolor = VexillaLib::MulticolorInfo(VexillaLib::ColorName::tintColor, 0, true, std::move(base));
        else
            multicolor = VexillaLib::MulticolorInfo(VexillaLib::ColorName::fromRawValue(info.multicolor->colorName.rawValue),
                                                    static_cast<int>(info.multicolor->opacity.intValue()),
                                                    info.clearBehind, std::move(base));
    }
    if (info.hierarchical) {
        const bool erase = *info.hierarchical == Level::erase;
        VexillaLib::HierarchicalGroup level = VexillaLib::HierarchicalGroup::primary;
        // Erase is not a level of its own in the core tree. It keeps the primary level and is told
        // apart by the 0 in place of 100 and by the clearing flag.
        switch (*info.hierarchical) {
        case Level::secondary: level = VexillaLib::HierarchicalGroup::secondary; break;
        case Level::tertiary: level = VexillaLib::HierarchicalGroup::tertiary; break;
        case Level::quaternary: level = VexillaLib::HierarchicalGroup::quaternary; break;
        case Level::erase:
        case Level::primary: break;
        }
        hierarchical = VexillaLib::HierarchicalInfo(level, erase ? 0 : 100, erase || info.clearBehind,
                                                    provisionalBaseInfo(context, info, Mode::hierarchical, attachments));
    }
    return CoreLayer(std::set<std::string>(info.tags.begin(), info.tags.end()), std::move(backing), {},
                     std::move(monochrome), std::move(multicolor), std::move(hierarchical));
}

std::vector<intptr_t> rawIndices(const SubpathIndexSet &indices)
{
    std::vector<intptr_t> result;
    result.reserve(indices.size());
    for (SubpathIndex i : indices)
        result.push_back(static_cast<intptr_t>(i.rawValue));
    return result;
}

// The behaviour within a shape group is a separate setting from the layer's monochrome mode.
// Anything but erase adds.
FillAction shapeAction(const UnifiedLayerInfo &info)
{
    return info.shapeGroupBehavior == MonochromeMode::erase ? FillAction::subtract : FillAction::add;
}

// Appends the shapes below a node in child order. Plain groups are dissolved into their parent,
// while a nested shape group stays one shape with its own list inside. A layer next to a plain
// group of two layers gives three shapes; next to a shape group of two it gives two shapes, the
// second holding two.
void collectShapes(const UnifiedTree &tree, const std::string &id, std::vector<CoreShape> &out)
{
    const auto *kids = tree.tree.findChildren(id);
    if (!kids)
        return;
    for (const std::string &kid : *kids) {
        const UnifiedTree::Node *node = tree.tree.findContent(kid);
        if (!node)
            continue;
        if (const auto *layer = std::get_if<Layer<UnifiedLayerInfo>>(node)) {
            const std::vector<intptr_t> indices = rawIndices(layer->subpathIndices);
            out.push_back(CoreShape{shapeAction(layer->info), CoreBacking::subpathIndices(indices)});
        } else if (const auto *shapeGroup = std::get_if<ShapeGroup<UnifiedLayerInfo>>(node)) {
            std::vector<CoreShape> inner;
            collectShapes(tree, kid, inner);
            out.push_back(CoreShape{shapeAction(shapeGroup->info), CoreBacking::shapes(std::move(inner))});
        } else {
            collectShapes(tree, kid, out);
        }
    }
}

// Changes the context as well as reading it: the export adds the layer's keyframes to the shared
// builder and its attachments to the shared list. Calling it twice for one layer would add them
// twice.
CoreLayer convertLayer(TraversalContext &context, const Layer<UnifiedLayerInfo> &layer)
{
    const std::vector<SubpathIndex> sorted(layer.subpathIndices.begin(), layer.subpathIndices.end());
    ClipStrokeExport exported = context.clipStrokeExport(layer.info, sorted);

    CoreBacking backing;
    // Local and global indices are paired by position, which works only when there is exactly one
    // global index for each subpath. Otherwise the layer is exported with its plain subpath
    // indices.
    if (exported.globalIndices && exported.globalIndices->size() == sorted.size()) {
        std::vector<VexillaLib::SubpathInfo> infos;
        infos.reserve(sorted.size());
        for (std::size_t i = 0; i < sorted.size(); ++i)
            infos.emplace_back(static_cast<intptr_t>(sorted[i].rawValue),
                               static_cast<intptr_t>((*exported.globalIndices)[i]));
        backing = CoreBacking::subpaths(std::move(infos));
    } else {
        backing = CoreBacking::subpathIndices(rawIndices(layer.subpathIndices));
    }
    return makeCoreLayer(context, layer.info, std::move(backing), exported.drawAttachments);
}

// Appends the core layers at and below a node, depth first. A group yields no layer itself; it is
// only on the stack while its children are visited, and must be popped afterwards or the next
// siblings would seem to be inside it. An unknown identifier is skipped.
void visit(TraversalContext &context, const std::string &id, std::vector<CoreLayer> &out)
{
    const UnifiedTree::Node *node = context.tree.tree.findContent(id);
    if (!node)
        return;
    if (const auto *group = std::get_if<LayerGroup>(node)) {
        context.groupStack.push_back(GroupNode{*group, id});
        if (const auto *kids = context.tree.tree.findChildren(id))
            for (const std::string &kid : *kids)
                visit(context, kid, out);
        context.groupStack.pop_back();
    } else if (const auto *layer = std::get_if<Layer<UnifiedLayerInfo>>(node)) {
        advanceIndices(context, layer->info);
        out.push_back(convertLayer(context, *layer));
    } else if (const auto *shapeGroup = std::get_if<ShapeGroup<UnifiedLayerInfo>>(node)) {
        // A shape group counts as one layer. The layers within it become shapes, so they advance
        // no counters and go through no clip stroke export.
        advanceIndices(context, shapeGroup->info);
        std::vector<CoreShape> shapes;
        collectShapes(context.tree, id, shapes);
        out.push_back(makeCoreLayer(context, shapeGroup->info, CoreBacking::shapes(std::move(shapes)), {}));
    }
}

// a ÷ (b + 1) × 100 in single precision, rounded half away from zero.
int percentOf(int a, int b)
{
    // The second argument is a last index, so one is added to get the number of layers. With three
    // layers (b = 2), a = 1 gives 33.33 and so 33, and a = 2 gives 66.67 and so 67. The callers
    // pass counters, which start at 0, so the divisor is at least 1.
    const float fraction = static_cast<float>(a) / static_cast<float>(b + 1);
    const float percent = fraction * 100.0f;
    return static_cast<int>(std::round(percent));
}

// Works only on the counters as they stand after the whole walk. The order argument affects the
// colour thresholds and nothing else here.
void finalize(VexillaLib::BaseInfo &base, Mode mode, const TraversalContext &context, Order order)
{
    const std::optional<int> motionIndex =
        context.motionSnapshot ? counter(context.motionSnapshot->index, mode) : std::nullopt;
    // Numbers count upwards during the walk and are turned round here, so that the last motion
    // group becomes 0: layers opened as 0, 1, 1, 2 end as 2, 1, 1, 0.
    base.motionGroup = motionIndex ? *motionIndex - base.motionGroup : 0;

    // With three layers the counter ends at 2. From back to front the indices 0, 1, 2 give 0, 33,
    // 67 percent, and then thresholds 0, 34, 68, since everything but 0 and 100 is raised by one.
    // In the other order the same layers get 68, 34, 0.
    const std::optional<int> colorCount = counter(context.variableColorIndex, mode);
    if (base.variableThreshold && colorCount) {
        const int a = order == Order::backToFront ? *base.variableThreshold : *colorCount - *base.variableThreshold;
        const int x = percentOf(a, *colorCount);
        // The last of very many layers would land past 100 %, which no value reaches.
        base.variableThreshold = std::min(x == 0 || x == 100 ? x : x + 1, 100);
    } else {
        base.variableThreshold.reset();
    }

    // Each layer gets an equal share, starting at its index. Three layers start at 0, 33 and 67
    // with a share of 33 each; start and share are rounded separately, so they need not add up to
    // exactly 100.
    const std::optional<int> drawCount = counter(context.variableDrawIndex, mode);
    if (base.variableDrawRange && drawCount)
        base.variableDrawRange =
            VexillaLib::VariableDrawRange{percentOf(base.variableDrawRange->offset, *drawCount), percentOf(1, *drawCount) };
    else
        base.variableDrawRange.reset();
}

// Visits the children of the root and not the root itself, so the root never counts as an
// enclosing group. The layers wait in a list of their own until the walk has ended, because
// finalize needs the last value of every counter. A root without children gives an empty tree.
ExportableLayerTree convert(const UnifiedTree &tree, Order order, const MasterPaths &paths,
                            const MasterDrawData &allRailroadTies)
{
    TraversalContext context(tree, paths, allRailroadTies);
    std::vector<CoreLayer> layers;
    if (const auto *kids = tree.tree.findChildren(tree.rootID()))
        for (const std::string &kid : *kids)
            visit(context, kid, layers);

    VexillaLib::LayerTree core;
    for (CoreLayer &layer : layers) {
        if (layer.monochrome)
            finalize(layer.monochrome->baseInfo, Mode::monochrome, context, order);
        if (layer.multicolor)
            finalize(layer.multicolor->baseInfo, Mode::multicolor, context, order);
        if (layer.hierarchical)
            finalize(layer.hierarchical->baseInfo, Mode::hierarchical, context, order);
        core.layers.emplace_back(std::move(layer));
    }
    // Attachments and keyframes are gathered across all layers, so they can be taken out only now.
    return ExportableLayerTree{std::move(core), std::move(context.attachmentData), context.builder.source()};
}

// Tests the node itself before its children and stops at the first shape group found.
bool hasShapeGroupBelow(const UnifiedTree &tree, const std::string &id)
{
    const UnifiedTree::Node *node = tree.tree.findContent(id);
    if (node && std::holds_alternative<ShapeGroup<UnifiedLayerInfo>>(*node))
        return true;
    if (const auto *kids = tree.tree.findChildren(id))
        for (const std::string &kid : *kids)
            if (hasShapeGroupBelow(tree, kid))
                return true;
    return false;
}

// 180 divided by pi.
constexpr double degreesPerRadian = 57.29577951308232;

} // namespace

namespace CoreLayerTreeExport {

namespace {

using Keyframe = VexillaLib::PathTypes::RawClipStrokeKeyframe;
using KeyframeFlags = VexillaLib::PathTypes::RawClipStrokeKeyframeFlags;

SymbolPathStore masterStore(const MasterPaths &paths) { return {paths.ultralight, paths.regular, paths.black}; }

// The result points into the given ties and is null when none has the identifier.
const RailRoadTie *tieWithID(std::span<const RailRoadTie> ties, const Platform::Uuid &id)
{
    const auto it = std::find_if(ties.begin(), ties.end(), [&id](const RailRoadTie &t) { return t.id == id; });
    return it == ties.end() ? nullptr : &*it;
}

VexillaLib::Anchor midpoint(const RailRoadTie &tie)
{
    return VexillaLib::Anchor((tie.start.x + tie.end.x) / 2, (tie.start.y + tie.end.y) / 2);
}

// A tie without a keyframe counts as progress 0.
float progressOf(const MasterKeyframes &keyframes, const Platform::Uuid &id)
{
    const auto it = keyframes.progress.find(id);
    return it == keyframes.progress.end() ? 0 : it->second;
}

// The keyframes of every master of one layer, without fractions; none when
// the masters' ties cannot be matched or placed.
std::optional<MainWeightMap<MasterKeyframes>> keyframesOfLayer(const MasterPaths &paths,
                                                               const MainWeightMap<const ContextDrawData *> &data)
{
    // One failure is enough to drop all three masters, since their keyframes are used together. No
    // fractions are passed on, so masterKeyframes measures the distances from the tie points.
    const auto placed =
        matchedPlacedTies(data.ultralight->ties, data.regular->ties, data.black->ties, masterStore(paths));
    if (!placed)
        return std::nullopt;
    return MainWeightMap<MasterKeyframes>::make([&](MainWeight m) {
        return masterKeyframes((*placed)[m], std::nullopt, paths[m].path().get(), data[m]->subpathIndices);
    });
}

// The metadata of one attachment (its copies on the three masters) of a layer
// with the given store and keyframes; none when its anchor tie is found
// neither in the layer nor in the layer it rides on, or its start progress
// there lies outside 0...1.
std::optional<VexillaLib::AttachmentMetadataSource>
attachmentMetadata(const TraversalContext &context, const MainWeightMap<const DrawAttachment *> &attachment,
                   const RailRoadTieStore &store, const MainWeightMap<MasterKeyframes> &keyframes)
{
    // Two different ties are involved: the start progress belongs to the attaching tie, the anchor
    // is the middle of the anchor tie. The anchors are dereferenced here, so all three must have
    // been found, which anchorsIn ensures.
    auto metadataWith = [&](const MainWeightMap<const RailRoadTie *> &anchors,
                            const MainWeightMap<MasterKeyframes> &progress) {
        VexillaLib::AttachmentMetadataSource metadata;
        metadata.progress = {1, 1, 1};
        metadata.startProgress = {progressOf(progress.ultralight, attachment.ultralight->attachingTieId),
                                  progressOf(progress.regular, attachment.regular->attachingTieId),
                                  progressOf(progress.black, attachment.black->attachingTieId)};
        metadata.anchor = {midpoint(*anchors.ultralight), midpoint(*anchors.regular), midpoint(*anchors.black)};
        return metadata;
    };
    // Gives all three anchors or none; an anchor found on only one or two masters is not used.
    auto anchorsIn = [&](const MainWeightMap<std::span<const RailRoadTie>> &ties)
        -> std::optional<MainWeightMap<const RailRoadTie *>> {
        MainWeightMap<const RailRoadTie *> anchors = MainWeightMap<const RailRoadTie *>::make(
            [&](MainWeight m) { return tieWithID(ties[m], attachment[m]->anchorTieID); });
        if (!anchors.ultralight || !anchors.regular || !anchors.black)
            return std::nullopt;
        return anchors;
    };

    // The anchor tie in the layer's own ties.
    if (const auto anchors = anchorsIn(MainWeightMap<std::span<const RailRoadTie>>(
            store.ultralight.ties, store.regular.ties, store.black.ties)))
        return metadataWith(*anchors, keyframes);

    // The anchor tie in the layer the shape rides on: its keyframes give the
    // start progress.
    const std::int64_t layer = attachment.ultralight->attachingLayerIndex;
    // The ultralight copy names the layer for all three masters, and that layer must have data on
    // each of them. The pointers refer to the context's own maps, so no tie data is copied.
    std::optional<MainWeightMap<const ContextDrawData *>> data;
    {
        auto find = [&](MainWeight m) -> const ContextDrawData * {
            const auto it = context.allRailroadTies[m].find(layer);
            return it == context.allRailroadTies[m].end() ? nullptr : &it->second;
        };
        MainWeightMap<const ContextDrawData *> found = MainWeightMap<const ContextDrawData *>::make(find);
        if (!found.ultralight || !found.regular || !found.black)
            return std::nullopt;
        data = found;
    }
    const auto anchors = anchorsIn(MainWeightMap<std::span<const RailRoadTie>>(
        data->ultralight->ties, data->regular->ties, data->black->ties));
    if (!anchors)
        return std::nullopt;
    const auto attachingKeyframes = keyframesOfLayer(context.pathSources, *data);
    if (!attachingKeyframes)
        return std::nullopt;
    VexillaLib::AttachmentMetadataSource metadata = metadataWith(*anchors, *attachingKeyframes);
    // Written as a negated range test so that a progress that is not a number is refused too.
    for (const float p : {metadata.startProgress.ultralight, metadata.startProgress.regular, metadata.startProgress.black})
        if (!(p >= 0 && p <= 1))
            return std::nullopt;
    return metadata;
}

} // namespace

// Builds the keyframes of a single master: one for each tie whose two ends lie on subpaths of the
// layer, grouped by subpath. It also records the progress by tie identifier, which
// attachmentMetadata looks up later. Without ties the result is empty.
MasterKeyframes masterKeyframes(std::span<const RailRoadTie> ties,
                                const std::optional<std::vector<InterpolationFractionData>> &fractions,
                                GkPathRef outline, const SubpathIndexSet &subpathIndices)
{
    MasterKeyframes result;
    if (ties.empty())
        return result;
    DrawCache drawCache;
    // From here on a subpath index is a position among the layer's own subpaths, not among those
    // of the whole symbol.
    const std::vector<Platform::GkPathPtr> layerSubpaths = subpaths(compoundPath(outline, subpathIndices).get());
    // A negative index or one past the end gives null, and the ties that depend on it are skipped
    // below.
    auto subpathAt = [&](std::int64_t index) -> const Platform::GkPathPtr * {
        return index >= 0 && static_cast<std::size_t>(index) < layerSubpaths.size()
                   ? &layerSubpaths[static_cast<std::size_t>(index)]
                   : nullptr;
    };
    // Does not check the subpath for null; the loop below has already made sure that both ends
    // have one.
    auto measured = [&](GkPoint point, std::int64_t subpath) {
        const float f = distanceAlongPath(point, subpathAt(subpath)->get(), drawCache);
        return subpathDistance(subpath, f);
    };
    for (const auto &[key, group] : tieSubpathData(ties, layerSubpaths, false, drawCache)) {
        const Platform::GkPathPtr *keyPath = subpathAt(key);
        if (!keyPath)
            continue;
        // Marks where the keyframes of this subpath begin. The artificial end tie and the
        // bisection step both rely on it to stay clear of earlier subpaths.
        const std::size_t groupStart = result.keyframes.size();
        // Progress is worked out against all ties of the group, including those that get no
        // keyframe themselves.
        std::vector<RailRoadTie> groupTies;
        for (const TieSubpathData &d : group)
            groupTies.push_back(d.tie);
        for (const TieSubpathData &d : group) {
            const Platform::GkPathPtr *startPath = subpathAt(d.startIndex);
            const Platform::GkPathPtr *endPath = subpathAt(d.endIndex);
            if (!startPath || !endPath)
                continue;
            const float progress = static_cast<float>(
                drawCache.progress(ProgressTieData{d.tie, *keyPath, *endPath, groupTies, d.startIndex, d.endIndex}));
            Keyframe keyframe;
            keyframe.flags = keyframeFlags(d, group);
            keyframe.progress = progress;
            // Fractions are found by the tie's index. A negative index turns into a huge unsigned
            // number, fails the size test and falls back to measuring, as does an index past the
            // end.
            const auto index = static_cast<std::size_t>(d.tieIndex);
            if (fractions && index < fractions->size()) {
                keyframe.distance0 = VexillaLib::PathTypes::KeyframeDistance((*fractions)[index].start.fraction);
                keyframe.distance1 = VexillaLib::PathTypes::KeyframeDistance((*fractions)[index].end.fraction);
            } else {
                keyframe.distance0 = VexillaLib::PathTypes::KeyframeDistance(measured(d.tie.start, d.startIndex));
                keyframe.distance1 = VexillaLib::PathTypes::KeyframeDistance(measured(d.tie.end, d.endIndex));
            }
            // An artificial end tie closes its subpath where the subpath's
            // drawing starts: at its first keyframe.
            if (d.tie.isArtificialEndTie && result.keyframes.size() > groupStart) {
                // This reference points into the vector, so it must be used before the push below,
                // which may move the elements. If the end tie is the first keyframe of its group,
                // it keeps its own distances.
                const Keyframe &first = result.keyframes[groupStart];
                keyframe.distance0.setDistanceFraction(first.distance0.distanceFraction());
                keyframe.distance1.setDistanceFraction(first.distance1.distanceFraction());
            }
            result.keyframes.push_back(keyframe);
            result.progress[d.tie.id] = progress;
        }
        // A subpath drawn from its start tie towards both ends is cut in two
        // at its start keyframes.
        const SubpathPairing pairing = subpathPairing(group, keyPath->get(), drawCache);
        // Only a progress of exactly 0 marks a start keyframe. Paired subpaths, and those drawn in
        // one direction, get no bisection point.
        if (!pairing.isPairedPath && pairing.isBidirectional)
            for (std::size_t k = groupStart; k < result.keyframes.size(); ++k)
                if (result.keyframes[k].progress == 0)
                    result.keyframes[k].flags.insert(KeyframeFlags::bisectionPoint);
    }
    return result;
}

// Works out the attachments of a layer and merges its keyframes into the symbol's. When the ties
// do not fit together the result is empty, without global indices, and convertLayer then falls
// back to plain subpath indices.
ClipStrokeExport TraversalContext::clipStrokeExport(const UnifiedLayerInfo &info, const std::vector<SubpathIndex> &subpaths)
{
    const RailRoadTieStore &store = info.drawRailRoadTies;
    // The ties of the three masters belong together, so unequal counts end the export before
    // anything is placed.
    if (store.ultralight.ties.size() != store.regular.ties.size() ||
        store.black.ties.size() != store.regular.ties.size())
        return {};
    const SubpathIndexSet subpathSet(subpaths.begin(), subpaths.end());
    const auto placed = placedMasterTies(store.ultralight.ties, store.regular.ties, store.black.ties,
                                         masterStore(pathSources), subpathSet);
    if (!placed)
        return {};
    // Each master is measured on its own outline with its own fractions.
    const MainWeightMap<MasterKeyframes> keyframes(
        masterKeyframes(placed->ultralight.ties, placed->ultralight.fractions, pathSources.ultralight.path().get(),
                        subpathSet),
        masterKeyframes(placed->regular.ties, placed->regular.fractions, pathSources.regular.path().get(), subpathSet),
        masterKeyframes(placed->black.ties, placed->black.fractions, pathSources.black.path().get(), subpathSet));

    ClipStrokeExport result;
    // The regular master decides how many attachments there are; extra ones on ultralight or black
    // are ignored.
    for (std::size_t i = 0; i < store.regular.attachments.size(); ++i) {
        const DrawAttachment &regular = store.regular.attachments[i];
        // Attachments pair up by position; one missing on ultralight or black
        // has no counterpart there and so no metadata.
        auto at = [i](const RailRoadSection &section) {
            return i < section.attachments.size() ? &section.attachments[i] : nullptr;
        };
        const DrawAttachment *ultralight = at(store.ultralight), *black = at(store.black);
        std::optional<VexillaLib::AttachmentMetadataSource> metadata;
        if (ultralight && black)
            metadata = attachmentMetadata(*this, MainWeightMap<const DrawAttachment *>(ultralight, &regular, black),
                                          store, keyframes);
        VexillaLib::PathTypes::ClipStrokeAttachment attachment;
        attachment.flags = VexillaLib::PathTypes::ClipStrokeAttachmentFlags::hasStartProgress;
        attachment.attachingLayerIndex = regular.attachingLayerIndex;
        attachment.attachingIndex = regular.localAttachingSubpathIndex;
        // The position of its metadata in the symbol's list, which every
        // layer's attachments share; without metadata an index that names none.
        attachment.metadataIndex = -1;
        if (metadata) {
            // The size is read before the push, so it is the index the new entry will have: with
            // two entries already in the list, this one gets 2.
            attachment.metadataIndex = static_cast<std::int64_t>(attachmentData.size());
            attachmentData.push_back(*metadata);
        }
        attachment.subpathIndices = regular.localSubpathIndices;
        result.drawAttachments.push_back(std::move(attachment));
    }

    // The builder gets the symbol-wide subpath numbers in the caller's order, which is the order
    // convertLayer relies on when it pairs the answer with its own subpaths.
    std::vector<std::int64_t> globalIndices;
    globalIndices.reserve(subpaths.size());
    for (const SubpathIndex index : subpaths)
        globalIndices.push_back(index.rawValue);
    result.globalIndices = builder.merge(keyframes.ultralight.keyframes, keyframes.regular.keyframes,
                                         keyframes.black.keyframes, globalIndices);
    return result;
}

} // namespace CoreLayerTreeExport

ExportableLayerTree makeExportableLayerTree(const UnifiedSymbolAnnotation &annotation, const MasterPaths &paths,
                                            const MasterDrawData &allRailroadTies)
{
    return convert(annotation.layerTree, annotation.variableColorOrder, paths, allRailroadTies);
}

// Same conversion, with the keyframes and attachment metadata handed back through the last two
// arguments. Whatever these held before is replaced, not extended.
VexillaLib::LayerTree makeCoreLayerTree(const LayerTree<UnifiedLayerInfo> &tree,
                                        UnifiedSymbolAnnotation::VariableColorOrder variableColorOrder,
                                        const MasterPaths &paths, const MasterDrawData &allRailRoadTies,
                                        VexillaLib::ClipStrokeKeyframeSource &keyframes,
                                        std::vector<VexillaLib::AttachmentMetadataSource> &drawAttachmentData)
{
    ExportableLayerTree result = convert(tree, variableColorOrder, paths, allRailRoadTies);
    keyframes = std::move(result.clipStrokeKeyframes);
    drawAttachmentData = std::move(result.drawAttachmentData);
    // The tree is a member of a local, so it would be copied without the explicit move.
    return std::move(result.tree);
}

VexillaLib::AnnotationEntry makeAnnotationEntryDeliverables(const UnifiedSymbolAnnotation &annotation,
                                                            const MasterPaths &paths,
                                                            const MasterDrawData &allRailRoadTies)
{
    ExportableLayerTree exported = makeExportableLayerTree(annotation, paths, allRailRoadTies);
    // The converted parts are moved out one by one, so the exported value must not be used after
    // this.
    return VexillaLib::AnnotationEntry(std::move(exported.tree), makeRotationPointDeliverables(annotation),
                                       std::move(exported.drawAttachmentData),
                                       std::move(exported.clipStrokeKeyframes), makeDefaultsDeliverables(annotation));
}

// Gives none when the annotation has no anchor points. Otherwise the normalised points must
// include ultralight, regular and black, because the lookup throws std::out_of_range for a missing
// weight; other weights are not used.
std::optional<VexillaLib::AnchorSource> makeRotationPointDeliverables(const UnifiedSymbolAnnotation &annotation)
{
    if (!annotation.rotationAnchorPoints || annotation.rotationAnchorPoints->empty())
        return std::nullopt;
    const std::map<HaldenWeight, GkPoint> points = annotation.normalizedRotationAnchorPoints();
    auto anchor = [&](HaldenWeight weight) {
        const GkPoint p = points.at(weight);
        return VexillaLib::Anchor(p.x, p.y);
    };
    return VexillaLib::AnchorSource{anchor(HaldenWeight::ultralight), anchor(HaldenWeight::regular),
                                    anchor(HaldenWeight::black)};
}

// Goes through the keys one at a time. Where the annotation says nothing about an optional
// setting, the field keeps the value it was constructed with.
VexillaLib::SymbolDefaults makeDefaultsDeliverables(const UnifiedSymbolAnnotation &annotation)
{
    VexillaLib::SymbolDefaults defaults;
    for (VexillaLib::SymbolDefaultKey key : VexillaLib::SymbolDefaultKeys::allCases) {
        switch (key) {
        case VexillaLib::SymbolDefaultKey::variableColorIsContinuous:
            defaults.variableColorIsContinuous = annotation.variableColorGaplessLooping;
            break;
        case VexillaLib::SymbolDefaultKey::wiggleStyle:
            // Every direction other than the two rotating ones is linear, including a custom one;
            // its angle is set under the next key.
            if (const auto &direction = annotation.preferredWiggleDirection) {
                if (*direction == WiggleDirection::clockwise)
                    defaults.wiggleStyle = VexillaLib::WiggleStyle::clockwise;
                else if (*direction == WiggleDirection::counterclockwise)
                    defaults.wiggleStyle = VexillaLib::WiggleStyle::counterClockwise;
                else
                    defaults.wiggleStyle = VexillaLib::WiggleStyle::linear;
            }
            break;
        case VexillaLib::SymbolDefaultKey::wiggleAngle:
            // A custom angle is taken over without conversion. The other directions give radians,
            // so a quarter turn of pi / 2 becomes 90. A direction without a linear angle sets
            // nothing.
            if (const auto &direction = annotation.preferredWiggleDirection) {
                if (*direction == WiggleDirection::custom) {
                    if (annotation.customWiggleAngle)
                        defaults.wiggleAngle = static_cast<double>(*annotation.customWiggleAngle);
                } else if (auto radians = WiggleDirections::linearAngle(*direction)) {
                    defaults.wiggleAngle = *radians * degreesPerRadian;
                }
            }
            break;
        case VexillaLib::SymbolDefaultKey::rotatesClockwise:
            if (annotation.preferredRotationDirection)
                defaults.rotatesClockwise = *annotation.preferredRotationDirection == RotationDirection::clockwise;
            break;
        case VexillaLib::SymbolDefaultKey::hasImageFills:
            break;
        case VexillaLib::SymbolDefaultKey::imageFillNames:
            // One layer with this colour is enough. The inner break leaves the loop, not the
            // switch.
            for (const auto &[id, layer] : annotation.layerTree.identifiedLayers())
                if (layer.info.multicolor && layer.info.multicolor->colorName == ColorName::sentira) {
                    defaults.imageFillNames.insert(ColorName::sentira.rawValue);
                    break;
                }
            break;
        // When the layers use only one of the two kinds of variable rendering, that kind wins over
        // the annotation's own preference. The preference decides when both are used or neither
        // is, and anything but draw then means colour.
        case VexillaLib::SymbolDefaultKey::variableValueMode: {
            const bool draw =
                annotation.layerTree.containsInfo([](const UnifiedLayerInfo &i) { return i.enableVariableDraw; });
            const bool color =
                annotation.layerTree.containsInfo([](const UnifiedLayerInfo &i) { return i.useAutovariable; });
            if (draw && !color)
                defaults.variableValueMode = VexillaLib::VariableValueMode::draw;
            else if (color && !draw)
                defaults.variableValueMode = VexillaLib::VariableValueMode::color;
            else
                defaults.variableValueMode = annotation.defaultVariableRendering == VariableMode::draw
                                                 ? VexillaLib::VariableValueMode::draw
                                                 : VexillaLib::VariableValueMode::color;
            break;
        }
        case VexillaLib::SymbolDefaultKey::drawReversesMotionGroups:
            defaults.drawReversesMotionGroups = annotation.variableColorOrder == Order::backToFront;
            break;
        }
    }
    return defaults;
}

// The checks run in order of precedence. A shape group needs 5 even if the annotation asks for
// compatibility with 2. After that a compatibility version of 3 or less gives 2 for exactly 2 and
// otherwise 3, so 1 also gives 3. A higher one, or none, leaves the choice between 4 and 3 to the
// constructed monochrome layers.
int requiredVersion(const UnifiedSymbolAnnotation &annotation)
{
    if (hasShapeGroup(annotation))
        return 5;
    if (annotation.compatibilityVersion && *annotation.compatibilityVersion <= 3)
        return *annotation.compatibilityVersion == 2 ? 2 : 3;
    return annotation.monochromeConstructedLayerSet() ? 4 : 3;
}

// Starts at the root, so shape groups at any depth are found.
bool hasShapeGroup(const UnifiedSymbolAnnotation &annotation)
{
    return hasShapeGroupBelow(annotation.layerTree, annotation.layerTree.rootID());
}

} // namespace TessaryShared
