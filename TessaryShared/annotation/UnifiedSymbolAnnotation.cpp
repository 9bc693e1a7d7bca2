/*
 * Answers questions about one symbol's annotation and edits it in place: its rotation anchors, its
 * draw guides and the structure of its layer tree. Anchors sit in a list that may be absent or
 * short, so single points are read through storedAnchor, which fills in the centre, and written
 * through setNormalizedRotationAnchorPoints, which replaces the list with three entries. Tree
 * nodes are edited by value: the code copies a layer or node, changes the copy and hands it back
 * to the tree, and without that last step the change is lost.
 */
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"

#include "VexillaLib/symbols/KeyframeMutator.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

namespace TessaryShared {

namespace {

using Info = UnifiedLayerInfo;
using AnnotationTree = LayerTree<Info>;
using Node = AnnotationTree::Node;

// Stands in for anchors that are not stored. Normalised coordinates are fractions of the metrics
// rectangle, so this is its middle on both axes.
constexpr GkPoint centre{0.5, 0.5};

// Both coordinates must pass, so a NaN or an infinity in one of them rejects the whole point.
bool isFinite(GkPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Index of a master weight in the anchor list.
std::optional<std::size_t> anchorIndex(HaldenWeight weight)
{
    // These indices must match the order in which setNormalizedRotationAnchorPoints fills the
    // list. Other weights have no slot of their own.
    switch (weight) {
    case HaldenWeight::ultralight: return 0;
    case HaldenWeight::regular: return 1;
    case HaldenWeight::black: return 2;
    default: return std::nullopt;
    }
}

GkPoint storedAnchor(const std::optional<std::vector<GkPoint>> &points, std::size_t index)
{
    // An absent list and a list too short for the index are treated alike, so callers need no
    // bounds check: with two points stored, index 2 gives the centre.
    if (!points || index >= points->size())
        return centre;
    return (*points)[index];
}

} // namespace

std::string_view UnifiedSymbolAnnotation::rawValue(VariableColorOrder order)
{
    return order == VariableColorOrder::backToFront ? "backToFront" : "frontToBack";
}

std::optional<UnifiedSymbolAnnotation::VariableColorOrder>
UnifiedSymbolAnnotation::variableColorOrderFromRawValue(std::string_view text)
{
    // The match is exact and case-sensitive. Unknown text gives nullopt instead of a default,
    // which leaves the decision to the caller.
    if (text == "frontToBack")
        return VariableColorOrder::frontToBack;
    if (text == "backToFront")
        return VariableColorOrder::backToFront;
    return std::nullopt;
}

UnifiedSymbolAnnotation::UnifiedSymbolAnnotation(LayerTree<UnifiedLayerInfo> tree, VariableColorOrder order)
    : layerTree(std::move(tree)), variableColorOrder(order)
{
}

UnifiedSymbolAnnotation UnifiedSymbolAnnotation::fromLegacyLayerSet(const LayerSet<UnifiedLayerInfo> &legacyLayerSet)
{
    // The order is passed explicitly because the member's own default is frontToBack.
    return UnifiedSymbolAnnotation(AnnotationTree(legacyLayerSet), VariableColorOrder::backToFront);
}

bool operator==(const UnifiedSymbolAnnotation &a, const UnifiedSymbolAnnotation &b)
{
    auto samePoints = [](const std::optional<std::vector<GkPoint>> &x, const std::optional<std::vector<GkPoint>> &y) {
        // Two absent lists are equal, but an absent list differs from three stored centres,
        // although both yield the same anchors.
        if (!x || !y)
            return !x && !y;
        // The four-iterator form also compares lengths, so lists of different length are unequal
        // and neither is read past its end.
        return std::equal(x->begin(), x->end(), y->begin(), y->end(),
                          [](GkPoint p, GkPoint q) { return p.x == q.x && p.y == q.y; });
    };
    return a.layerTree == b.layerTree && a.variableColorOrder == b.variableColorOrder
        && a.preferredWiggleDirection == b.preferredWiggleDirection && a.customWiggleAngle == b.customWiggleAngle
        && a.preferredRotationDirection == b.preferredRotationDirection
        && a.variableColorGaplessLooping == b.variableColorGaplessLooping
        && samePoints(a.rotationAnchorPoints, b.rotationAnchorPoints)
        && a.defaultVariableRendering == b.defaultVariableRendering && a.compatibilityVersion == b.compatibilityVersion;
}

std::optional<VariableMode> UnifiedSymbolAnnotation::coercedVariableRendering() const
{
    // Both flags are looked up over the whole tree, so one layer with variable draw and another
    // with automatic colour are enough to leave the choice to the default.
    const bool draw = hasVariableDrawInfo();
    const bool automatic = layerTree.containsInfo([](const Info &info) { return info.useAutovariable; });
    if (draw && !automatic)
        return VariableMode::draw;
    if (automatic && !draw)
        return VariableMode::color;
    return defaultVariableRendering;
}

// --- Rotation anchors --------------------------------------------------------

std::map<HaldenWeight, GkPoint> UnifiedSymbolAnnotation::normalizedRotationAnchorPoints() const
{
    return {
        {HaldenWeight::ultralight, storedAnchor(rotationAnchorPoints, 0)},
        {HaldenWeight::regular, storedAnchor(rotationAnchorPoints, 1)},
        {HaldenWeight::black, storedAnchor(rotationAnchorPoints, 2)},
    };
}

void UnifiedSymbolAnnotation::setNormalizedRotationAnchorPoints(const std::map<HaldenWeight, GkPoint> &points)
{
    // Taken before the list is replaced, as the fallback for non-finite points. It holds all three
    // masters, so the at() below finds its key.
    const std::map<HaldenWeight, GkPoint> current = normalizedRotationAnchorPoints();
    std::vector<GkPoint> list;
    // The order of this loop is the storage order that anchorIndex and storedAnchor count on.
    for (HaldenWeight weight : {HaldenWeight::ultralight, HaldenWeight::regular, HaldenWeight::black}) {
        auto it = points.find(weight);
        // A missing weight is reset, not kept: a map with only regular at (0.4, 0.6) stores (0.5,
        // 0.5), (0.4, 0.6), (0.5, 0.5), whatever was there before.
        if (it == points.end())
            list.push_back(centre);
        else if (isFinite(it->second))
            list.push_back(it->second);
        else
            list.push_back(current.at(weight));
    }
    rotationAnchorPoints = std::move(list);
}

bool UnifiedSymbolAnnotation::setNormalizedRotationAnchorPoint(GkPoint point, HaldenWeight weight)
{
    if (!isFinite(point))
        return false;
    // Starts from all three current anchors, because the setter would move the masters left out of
    // the map back to the centre.
    std::map<HaldenWeight, GkPoint> points = normalizedRotationAnchorPoints();
    points.insert_or_assign(weight, point);
    setNormalizedRotationAnchorPoints(points);
    return true;
}

std::optional<GkPoint> UnifiedSymbolAnnotation::normalizedRotationAnchorPoint(HaldenWeight weight) const
{
    const std::map<HaldenWeight, GkPoint> points = normalizedRotationAnchorPoints();
    if (auto it = points.find(weight); it != points.end())
        return it->second;
    return std::nullopt;
}

bool UnifiedSymbolAnnotation::setRotationAnchorPoint(GkPoint point, const SymbolPath &symbolPath)
{
    const std::optional<GkPoint> normalized = symbolPath.normalize(point);
    // A failed normalisation and a non-finite result are both refused before the list is touched.
    if (!normalized || !isFinite(*normalized))
        return false;
    return setNormalizedRotationAnchorPoint(*normalized, symbolPath.metrics().weight);
}

GkPoint UnifiedSymbolAnnotation::rotationAnchorPoint(const SymbolPath &symbolPath) const
{
    const SymbolRenderingMetrics &metrics = symbolPath.metrics();
    GkPoint normalized = centre;
    // Without a list the three masters would all be the centre, so the mixing is skipped and the
    // centre is converted directly.
    if (rotationAnchorPoints) {
        // At a master's own weight and the small scale the stored point is used as it is, with no
        // interpolation. The weight test also guards the dereference in the next line.
        if (metrics.scale == HaldenScale::small && anchorIndex(metrics.weight)) {
            normalized = storedAnchor(rotationAnchorPoints, *anchorIndex(metrics.weight));
        } else {
            // Mix the masters for the weight, then scale as the outlines are:
            // larger scales grow the glyph and its advance by K about the
            // middle of the cap band while the cap height stays, so in units
            // of the metrics rectangle x is unchanged and y grows about 0.5.
            // (The core's own scale step works in glyph points and would put
            // a normalised anchor several cap heights away.)
            const VexillaLib::Symbol::Configuration masters(VexillaLib::Symbol::Scale::small,
                                                            metrics.weight.vxlWeight());
            // A short list still supplies three masters here, since storedAnchor puts the centre
            // in the empty places.
            const GkPoint mixed = VexillaLib::interpolate(storedAnchor(rotationAnchorPoints, 0),
                                                          storedAnchor(rotationAnchorPoints, 1),
                                                          storedAnchor(rotationAnchorPoints, 2), masters,
                                                          metrics.pointSize);
            const double k = metrics.scale.vxlScale().continuous();
            // With k = 1.2 a y of 0.75 becomes 1.2 * 0.25 + 0.5 = 0.8, while a y of 0.5 stays
            // where it is.
            normalized = {mixed.x, k * (mixed.y - 0.5) + 0.5};
        }
    }
    return symbolPath.unnormalize(normalized);
}

// --- Draw guides ---------------------------------------------------------------

std::unordered_map<std::string, RailRoadSection>
UnifiedSymbolAnnotation::drawRailRoadTiesPerLayer(const SymbolRenderingMetrics &metrics) const
{
    std::unordered_map<std::string, RailRoadSection> result;
    // A layer whose store selects no section for the metrics still gets an entry, so callers can
    // look up each of these ids without treating it as missing.
    for (const auto &[id, layer] : layerTree.identifiedLayers())
        result.insert_or_assign(id, layer.info.drawRailRoadTies.section(metrics).value_or(RailRoadSection{}));
    return result;
}

namespace {

// Edits a layer's draw section at the given metrics in place; a missing layer
// or section is left alone.
template <class Edit>
void editDrawSection(LayerTree<UnifiedLayerInfo> &layerTree, const std::string &layerID,
                     const SymbolRenderingMetrics &metrics, Edit edit)
{
    // This is a copy of the layer. The edited section goes back into the copy and the copy back
    // into the tree, in that order.
    std::optional<Layer<UnifiedLayerInfo>> layer = layerTree.layer(layerID);
    if (!layer)
        return;
    std::optional<RailRoadSection> section = layer->info.drawRailRoadTies.section(metrics);
    if (!section)
        return;
    edit(*section);
    layer->info.drawRailRoadTies.setSection(metrics, std::move(section));
    layerTree.setLayer(layerID, std::move(*layer));
}

} // namespace

void UnifiedSymbolAnnotation::setDrawRailRoadTies(std::vector<RailRoadTie> ties, const std::string &layerID,
                                                  const SymbolRenderingMetrics &metrics)
{
    // The edit runs at most once per call, so the captured vector can be moved from. If the layer
    // or section is missing, the ties are simply dropped.
    editDrawSection(layerTree, layerID, metrics, [&](RailRoadSection &section) { section.ties = std::move(ties); });
}

void UnifiedSymbolAnnotation::setDrawAttachments(std::vector<DrawAttachment> attachments,
                                                 const std::string &layerID, const SymbolRenderingMetrics &metrics)
{
    editDrawSection(layerTree, layerID, metrics,
                    [&](RailRoadSection &section) { section.attachments = std::move(attachments); });
}

bool UnifiedSymbolAnnotation::hasDrawInfo() const
{
    return layerTree.containsInfo([](const Info &info) { return !info.drawRailRoadTies.isEmpty(); });
}

bool UnifiedSymbolAnnotation::hasVariableDrawInfo() const
{
    return layerTree.containsInfo([](const Info &info) { return info.enableVariableDraw; });
}

void UnifiedSymbolAnnotation::clearAllDrawRailRoadTies()
{
    // The callback returns the node that takes the place of the one it was given, so it works on a
    // copy and must return it even when nothing changed.
    layerTree.tree.modifyContent([](const Node &node) {
        Node changed = node;
        if (Layer<Info> *layer = std::get_if<Layer<Info>>(&changed))
            layer->info.drawRailRoadTies = RailRoadTieStore{};
        return changed;
    });
}

void UnifiedSymbolAnnotation::removeDrawAttachmentsAttachedToTiesOfLayerID(const std::string &layerID)
{
    std::optional<Layer<Info>> owner = layerTree.layer(layerID);
    if (!owner)
        return;
    // The tie ids have to be gathered before the layer's store is emptied below; afterwards
    // nothing would tell which attachments referred to them. Ties from all sections go into one
    // set.
    std::unordered_set<Platform::Uuid> tieIDs;
    for (const RailRoadSection &section : owner->info.drawRailRoadTies.sections())
        for (const RailRoadTie &tie : section.ties)
            tieIDs.insert(tie.id);
    // One match is enough: an attachment goes whether the layer's tie is its anchor or the tie
    // being attached.
    auto refersToTies = [&tieIDs](const DrawAttachment &attachment) {
        return tieIDs.contains(attachment.anchorTieID) || tieIDs.contains(attachment.attachingTieId);
    };
    layerTree.tree.modifyContent([&](const Node &node) {
        Node changed = node;
        if (Layer<Info> *layer = std::get_if<Layer<Info>>(&changed))
            for (MainWeight master : MainWeight::allCases())
                std::erase_if(layer->info.drawRailRoadTies[master].attachments, refersToTies);
        return changed;
    });
    // The layer is fetched again because the sweep may have replaced its node since owner was
    // copied.
    if (std::optional<Layer<Info>> layer = layerTree.layer(layerID)) {
        layer->info.drawRailRoadTies = RailRoadTieStore{};
        layerTree.setLayer(layerID, std::move(*layer));
    }
}

// --- Restructuring ---------------------------------------------------------------

void UnifiedSymbolAnnotation::nestChildren(const std::string &ofID,
                                           const std::function<void(UnifiedLayerInfo &)> &adjustingInfo,
                                           const std::optional<UnifiedLayerInfo> &newShapeGroupInfo,
                                           const std::string &newID)
{
    auto &tree = layerTree.tree;
    if (newID == ofID || tree.idIsAncestorOfID(newID, ofID))
        return; // the new node would become its own descendant

    // Layers and shape groups take their shape-group behaviour from their
    // monochrome value; erasing, clearing and nested shape groups need the
    // content to become a shape group. Layers without a monochrome value keep
    // their place: they still show in the other modes.
    bool needsShapeGroup = false;
    // Writes the shape-group behaviour into the tree while it gathers needsShapeGroup, so those
    // values are stored whichever kind of node is created later.
    auto inspect = [&](const std::string &id) {
        const Node *node = tree.findContent(id);
        if (!node)
            return;
        Info *info = nullptr;
        // info points into this copy, so the copy must stay alive and unmoved until the last write
        // through info is done.
        Node changed = *node;
        if (Layer<Info> *layer = std::get_if<Layer<Info>>(&changed))
            info = &layer->info;
        else if (ShapeGroup<Info> *group = std::get_if<ShapeGroup<Info>>(&changed)) {
            info = &group->info;
            // Set before the monochrome test, so a nested shape group counts even when it has no
            // monochrome value.
            needsShapeGroup = true;
        }
        if (!info || !info->monochrome)
            return;
        if (*info->monochrome == Info::MonochromeMode::erase) {
            info->shapeGroupBehavior = Info::MonochromeMode::erase;
            needsShapeGroup = true;
        } else {
            info->shapeGroupBehavior = Info::MonochromeMode::draw;
            if (info->clearBehind)
                needsShapeGroup = true;
        }
        tree.setContent(std::move(changed), id);
    };
    // Groups are walked through; the walk does not enter shape groups.
    std::vector<std::string> pending;
    // A layer given as ofID is inspected itself; for other nodes the walk begins with the
    // children.
    if (const Node *start = tree.findContent(ofID); start && std::get_if<Layer<Info>>(start))
        pending.push_back(ofID);
    else if (const auto *children = tree.findChildren(ofID))
        pending.assign(children->rbegin(), children->rend());
    // An explicit stack replaces recursion. Children are pushed in reverse so that they are popped
    // in tree order: a, b, c goes in as c, b, a and a comes out first.
    while (!pending.empty()) {
        std::string id = std::move(pending.back());
        pending.pop_back();
        const Node *node = tree.findContent(id);
        if (!node)
            continue;
        if (std::get_if<LayerGroup>(node)) {
            if (const auto *children = tree.findChildren(id))
                pending.insert(pending.end(), children->rbegin(), children->rend());
            continue;
        }
        inspect(id);
    }

    // When the content needs a shape group but no info was given, the code falls through to the
    // plain group. adjustingInfo is called only in that second branch.
    if (needsShapeGroup && newShapeGroupInfo) {
        tree.setContent(Node(ShapeGroup<Info>(*newShapeGroupInfo)), newID);
    } else {
        tree.modifyContentOfDescendantsOfID(ofID, [&](const std::string &, const Node &node) {
            Node changed = node;
            if (Layer<Info> *layer = std::get_if<Layer<Info>>(&changed))
                adjustingInfo(layer->info);
            return changed;
        });
        tree.setContent(Node(LayerGroup{"nested", true}), newID);
    }
    // The child list must be copied before ofID gets its new one, or the former children could no
    // longer be found.
    std::vector<std::string> formerChildren;
    if (const auto *children = tree.findChildren(ofID))
        formerChildren = *children;
    // Turns ofID with children a and b into ofID with the single child newID, which in turn holds
    // a and b in their old order.
    tree.setChildren({newID}, ofID);
    tree.setChildren(std::move(formerChildren), newID);
}

} // namespace TessaryShared
