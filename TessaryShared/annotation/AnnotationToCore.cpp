#include "TessaryShared/annotation/AnnotationToCore.h"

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

std::optional<int> counter(const CrossModeIndex &index, Mode mode)
{
    return counter(const_cast<CrossModeIndex &>(index), mode);
}

void advance(CrossModeIndex &index, Mode mode)
{
    std::optional<int> &c = counter(index, mode);
    c = c ? *c + 1 : 0;
}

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
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!(a[i] == b[i]))
            return false;
        if (a[i].group.animateTogether)
            return true;
    }
    return false;
}

void advanceIndices(TraversalContext &context, const UnifiedLayerInfo &info)
{
    std::vector<Mode> modes;
    for (Mode m : allModes)
        if (hasMode(info, m))
            modes.push_back(m);
    if (modes.empty())
        return;

    for (Mode m : modes) {
        if (info.useAutovariable)
            advance(context.variableColorIndex, m);
        if (info.enableVariableDraw)
            advance(context.variableDrawIndex, m);
    }

    if (!context.motionSnapshot) {
        TraversalContext::MotionSnapshot snapshot{context.groupStack, {}};
        for (Mode m : modes)
            counter(snapshot.index, m) = 0;
        context.motionSnapshot = std::move(snapshot);
        return;
    }
    TraversalContext::MotionSnapshot &snapshot = *context.motionSnapshot;
    if (!shareAnimatingGroup(context.groupStack, snapshot.groupStack))
        for (Mode m : modes)
            advance(snapshot.index, m);
    snapshot.groupStack = context.groupStack;
}

// The info of one mode with provisional numbers: the motion group as opened,
// the variable-colour and variable-draw indices (replaced when finalising).
VexillaLib::BaseInfo provisionalBaseInfo(const TraversalContext &context, const UnifiedLayerInfo &info, Mode mode,
                                         const std::vector<VexillaLib::PathTypes::ClipStrokeAttachment> &attachments)
{
    VexillaLib::BaseInfo base;
    base.motionGroup = context.motionSnapshot ? counter(context.motionSnapshot->index, mode).value_or(0) : 0;
    if (info.useAutovariable)
        base.variableThreshold = counter(context.variableColorIndex, mode);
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

CoreLayer makeCoreLayer(const TraversalContext &context, const UnifiedLayerInfo &info, CoreBacking backing,
                        const std::vector<VexillaLib::PathTypes::ClipStrokeAttachment> &attachments)
{
    std::optional<VexillaLib::MonochromeInfo> monochrome;
    std::optional<VexillaLib::MulticolorInfo> multicolor;
    std::optional<VexillaLib::HierarchicalInfo> hierarchical;

    if (info.monochrome) {
        const bool erase = *info.monochrome == MonochromeMode::erase;
        monochrome = VexillaLib::MonochromeInfo(erase ? FillAction::subtract : FillAction::add,
                                                erase || info.clearBehind,
                                                provisionalBaseInfo(context, info, Mode::monochrome, attachments));
    }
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

FillAction shapeAction(const UnifiedLayerInfo &info)
{
    return info.shapeGroupBehavior == MonochromeMode::erase ? FillAction::subtract : FillAction::add;
}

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

CoreLayer convertLayer(TraversalContext &context, const Layer<UnifiedLayerInfo> &layer)
{
    const std::vector<SubpathIndex> sorted(layer.subpathIndices.begin(), layer.subpathIndices.end());
    ClipStrokeExport exported = context.clipStrokeExport(layer.info, sorted);

    CoreBacking backing;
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
        advanceIndices(context, shapeGroup->info);
        std::vector<CoreShape> shapes;
        collectShapes(context.tree, id, shapes);
        out.push_back(makeCoreLayer(context, shapeGroup->info, CoreBacking::shapes(std::move(shapes)), {}));
    }
}

// a ÷ (b + 1) × 100 in single precision, rounded half away from zero.
int percentOf(int a, int b)
{
    const float fraction = static_cast<float>(a) / static_cast<float>(b + 1);
    const float percent = fraction * 100.0f;
    return static_cast<int>(std::round(percent));
}

void finalize(VexillaLib::BaseInfo &base, Mode mode, const TraversalContext &context, Order order)
{
    const std::optional<int> motionIndex =
        context.motionSnapshot ? counter(context.motionSnapshot->index, mode) : std::nullopt;
    base.motionGroup = motionIndex ? *motionIndex - base.motionGroup : 0;

    const std::optional<int> colorCount = counter(context.variableColorIndex, mode);
    if (base.variableThreshold && colorCount) {
        const int a = order == Order::backToFront ? *base.variableThreshold : *colorCount - *base.variableThreshold;
        const int x = percentOf(a, *colorCount);
        // The last of very many layers would land past 100 %, which no value reaches.
        base.variableThreshold = std::min(x == 0 || x == 100 ? x : x + 1, 100);
    } else {
        base.variableThreshold.reset();
    }

    const std::optional<int> drawCount = counter(context.variableDrawIndex, mode);
    if (base.variableDrawRange && drawCount)
        base.variableDrawRange =
            VexillaLib::VariableDrawRange{percentOf(base.variableDrawRange->offset, *drawCount), percentOf(1, *drawCount) };
    else
        base.variableDrawRange.reset();
}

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
    return ExportableLayerTree{std::move(core), std::move(context.attachmentData), context.builder.source()};
}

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

constexpr double degreesPerRadian = 57.29577951308232;

} // namespace

namespace CoreLayerTreeExport {

ClipStrokeExport TraversalContext::clipStrokeExport(const UnifiedLayerInfo &, const std::vector<SubpathIndex> &)
{
    return {};
}

} // namespace CoreLayerTreeExport

ExportableLayerTree makeExportableLayerTree(const UnifiedSymbolAnnotation &annotation, const MasterPaths &paths,
                                            const MasterDrawData &allRailroadTies)
{
    return convert(annotation.layerTree, annotation.variableColorOrder, paths, allRailroadTies);
}

VexillaLib::LayerTree makeCoreLayerTree(const LayerTree<UnifiedLayerInfo> &tree,
                                        UnifiedSymbolAnnotation::VariableColorOrder variableColorOrder,
                                        const MasterPaths &paths, const MasterDrawData &allRailRoadTies,
                                        VexillaLib::ClipStrokeKeyframeSource &keyframes,
                                        std::vector<VexillaLib::AttachmentMetadataSource> &drawAttachmentData)
{
    ExportableLayerTree result = convert(tree, variableColorOrder, paths, allRailRoadTies);
    keyframes = std::move(result.clipStrokeKeyframes);
    drawAttachmentData = std::move(result.drawAttachmentData);
    return std::move(result.tree);
}

VexillaLib::AnnotationEntry makeAnnotationEntryDeliverables(const UnifiedSymbolAnnotation &annotation,
                                                            const MasterPaths &paths,
                                                            const MasterDrawData &allRailRoadTies)
{
    ExportableLayerTree exported = makeExportableLayerTree(annotation, paths, allRailRoadTies);
    return VexillaLib::AnnotationEntry(std::move(exported.tree), makeRotationPointDeliverables(annotation),
                                       std::move(exported.drawAttachmentData),
                                       std::move(exported.clipStrokeKeyframes), makeDefaultsDeliverables(annotation));
}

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

VexillaLib::SymbolDefaults makeDefaultsDeliverables(const UnifiedSymbolAnnotation &annotation)
{
    VexillaLib::SymbolDefaults defaults;
    for (VexillaLib::SymbolDefaultKey key : VexillaLib::SymbolDefaultKeys::allCases) {
        switch (key) {
        case VexillaLib::SymbolDefaultKey::variableColorIsContinuous:
            defaults.variableColorIsContinuous = annotation.variableColorGaplessLooping;
            break;
        case VexillaLib::SymbolDefaultKey::wiggleStyle:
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
            for (const auto &[id, layer] : annotation.layerTree.identifiedLayers())
                if (layer.info.multicolor && layer.info.multicolor->colorName == ColorName::sentira) {
                    defaults.imageFillNames.insert(ColorName::sentira.rawValue);
                    break;
                }
            break;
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

int requiredVersion(const UnifiedSymbolAnnotation &annotation)
{
    if (hasShapeGroup(annotation))
        return 5;
    if (annotation.compatibilityVersion && *annotation.compatibilityVersion <= 3)
        return *annotation.compatibilityVersion == 2 ? 2 : 3;
    return annotation.monochromeConstructedLayerSet() ? 4 : 3;
}

bool hasShapeGroup(const UnifiedSymbolAnnotation &annotation)
{
    return hasShapeGroupBelow(annotation.layerTree, annotation.layerTree.rootID());
}

} // namespace TessaryShared
