/*
 * Converts between a LayerTree and nested SVG group nodes, in both directions. Writing goes depth
 * first through writeNode, which hands nested trees to writeGroup and layers to writeLayer; one
 * LayerTreeIterationContext travels through the calls and gives out the numbers, so visiting order
 * fixes them. The nodes carry class names only: writers return the classes themselves, and readers
 * look the names up in the document's styles. Reading descends the same way and leaves out nodes
 * it cannot make sense of. For a whole document, collectModePositions and remapTree then turn
 * attachments back into flat positions.
 */
#include "VexillaLib/templates/LayerTreeTemplateGroup.h"

#include "VexillaLib/templates/CSSClasses.h"
#include "VexillaLib/templates/SVGAttributeReader.h"

#include <algorithm>
#include <map>

namespace VexillaLib {

using Platform::SvgAtom;
using Platform::SvgAttribute;
using Platform::SvgDocument;
using Platform::SvgNode;

// ---- Numbering

std::optional<int> LayerTreeIterationContext::IndexMapping::operator[](intptr_t position) const
{
    // Checked before the cast, since a negative position cast to size_t would become a huge one. A
    // position inside the vector can still hold nothing, if set jumped over it.
    if (position < 0 || static_cast<size_t>(position) >= backing.size())
        return std::nullopt;
    return backing[static_cast<size_t>(position)];
}

// Grows the vector to reach the position and leaves skipped places empty: set(2, 0) on an empty
// mapping gives a size of 3 with nothing at 0 and 1. A negative position is ignored.
void LayerTreeIterationContext::IndexMapping::set(intptr_t position, int value)
{
    if (position < 0)
        return;
    if (static_cast<size_t>(position) >= backing.size())
        backing.resize(static_cast<size_t>(position) + 1);
    backing[static_cast<size_t>(position)] = value;
}

// Returns a reference because writeLayer advances the count and fills the mapping through it; a
// copy would lose both.
LayerTreeIterationContext::RenderingModeIndexInfo &LayerTreeIterationContext::indexInfo(SVGRenderingMode mode)
{
    switch (mode) {
    case SVGRenderingMode::monochrome: return monochromeIndexInfo;
    case SVGRenderingMode::multicolor: return multicolorIndexInfo;
    case SVGRenderingMode::hierarchical: return hierarchicalIndexInfo;
    }
    return monochromeIndexInfo;
}

// ---- Writing

namespace {

// The set yields its tags in ascending order, so equal tag sets give equal lists.
LayerClass groupClass(int index, const std::set<std::string> &tags)
{
    return LayerClass::layer(CSSClassType::group, index, std::nullopt, std::nullopt, false, 100, BaseInfo::defaultValue(),
                             {}, std::vector<std::string>(tags.begin(), tags.end()), std::nullopt);
}

void setClass(SvgNode &node, const std::string &names)
{
    node.setAttribute(SvgAttribute(SvgAtom::classAttribute(), names));
}

// Declared ahead because writeGroup and writeNode call each other.
std::vector<LayerClass> writeNode(const LayerTree::LayerNode &node, SvgNode &parent, LayerTreeIterationContext &context);

// Takes its number before going down, so with a fresh context a first shape holding two others
// gets 0 and they get 1 and 2. The count runs on from layer to layer within one write.
std::vector<LayerClass> writeShape(const LayerTree::Shape &shape, SvgNode &parent, LayerTreeIterationContext &context)
{
    const int index = context.shapeCount++;
    const auto *subpaths = shape.backing.subpathList();
    // A shape made of inner shapes has no subpath list; its class gets an empty one and the inner
    // classes carry the indices.
    LayerClass c = LayerClass::shape(index, subpaths ? *subpaths : std::vector<SubpathInfo>{}, shape.action);
    SvgNode *node = parent.appendChild(SvgNode::makeGroup());
    setClass(*node, styleClassName(c));
    std::vector<LayerClass> classes{c};
    if (const auto *shapes = shape.backing.shapeList())
        for (const LayerTree::Shape &inner : *shapes) {
            auto more = writeShape(inner, *node, context);
            classes.insert(classes.end(), more.begin(), more.end());
        }
    return classes;
}

std::vector<LayerClass> writeLayer(const LayerTree::Layer &layer, SvgNode &parent, LayerTreeIterationContext &context)
{
    if (layer.isUnannotated()) {
        // An unannotated layer leaves no node but still uses up its flat position, so attachments
        // naming later layers keep finding the right mapping entry.
        ++context.flatCount;
        return {};
    }
    SvgNode *node = parent.appendChild(SvgNode::makeGroup());

    std::vector<LayerClass> shapeClasses;
    std::vector<SubpathInfo> subpaths;
    if (const auto *shapes = layer.backing.shapeList()) {
        for (const LayerTree::Shape &shape : *shapes) {
            auto more = writeShape(shape, *node, context);
            shapeClasses.insert(shapeClasses.end(), more.begin(), more.end());
        }
    } else if (const auto *list = layer.backing.subpathList()) {
        subpaths = *list;
        // Sorts the copy; the layer keeps its own order.
        std::sort(subpaths.begin(), subpaths.end());
    }
    const std::vector<std::string> tags(layer.tags.begin(), layer.tags.end()); // a set: already ascending

    std::vector<LayerClass> modeClasses;
    // An index is used up only if the layer yields a class for the mode, which keeps each mode's
    // numbering free of gaps. If flat layer 0 has no multicolor class but layers 1 and 2 do, those
    // two become multicolor 0 and 1.
    for (SVGRenderingMode mode : {SVGRenderingMode::monochrome, SVGRenderingMode::multicolor, SVGRenderingMode::hierarchical}) {
        auto &info = context.indexInfo(mode);
        const int i = info.count;
        std::optional<LayerClass> c = layer.cssClass(mode, i, subpaths, tags);
        if (!c)
            continue;
        // Recorded before the attachments are looked at, so a layer can resolve an attachment to
        // itself. Later layers are not in the mapping yet, so an attachment to one of them counts
        // as not renumbered.
        info.mapping.set(context.flatCount, i);
        ++info.count;
        // Attachments name flat positions; within the mode they name mode indices.
        // When one cannot be renumbered, the class keeps them all as they are.
        std::vector<ClipStrokeAttachment> renumbered = c->clipStrokeAttachments;
        bool complete = true;
        for (ClipStrokeAttachment &a : renumbered) {
            auto modeIndex = info.mapping[a.attachingLayerIndex];
            if (!modeIndex) {
                complete = false;
                break;
            }
            // In the example above, layer 2 attached to flat position 1 now names multicolor index
            // 0.
            a.attachingLayerIndex = *modeIndex;
        }
        if (complete)
            c->clipStrokeAttachments = std::move(renumbered);
        modeClasses.push_back(std::move(*c));
    }

    std::string names;
    for (const LayerClass &c : modeClasses)
        names += (names.empty() ? "" : " ") + styleClassName(c);
    setClass(*node, names);

    // Mode classes are returned ahead of the shape classes, although the shapes were written
    // first; the node's own class attribute names just the mode classes.
    modeClasses.insert(modeClasses.end(), shapeClasses.begin(), shapeClasses.end());
    // Advanced last, because the mapping entries above are filed under this layer's own position.
    ++context.flatCount;
    return modeClasses;
}

// Only a tagged group uses up a number, and it does so before its children are written, so outer
// groups are numbered ahead of inner ones. An untagged group becomes a node without a class, which
// readNode takes for a group again.
std::vector<LayerClass> writeGroup(const LayerTree &tree, SvgNode &parent, LayerTreeIterationContext &context)
{
    SvgNode *node = parent.appendChild(SvgNode::makeGroup());
    std::vector<LayerClass> classes;
    if (!tree.tags.empty()) {
        LayerClass c = groupClass(context.groupCount, tree.tags);
        setClass(*node, styleClassName(c));
        classes.push_back(std::move(c));
        ++context.groupCount;
    }
    for (const LayerTree::LayerNode &n : tree.layers) {
        auto more = writeNode(n, *node, context);
        classes.insert(classes.end(), more.begin(), more.end());
    }
    return classes;
}

std::vector<LayerClass> writeNode(const LayerTree::LayerNode &node, SvgNode &parent, LayerTreeIterationContext &context)
{
    if (const LayerTree *nested = node.tree())
        return writeGroup(*nested, parent, context);
    if (const LayerTree::Layer *layer = node.layer())
        return writeLayer(*layer, parent, context);
    return {};
}

} // namespace

// Fills the node it is given instead of appending one, so the root does not go through writeGroup.
// A tagged root takes group number 0 and nested groups go on from 1; an untagged root takes none,
// and with a fresh context the first tagged nested group gets 0.
std::vector<LayerClass> templateGroupNodes(const LayerTree &tree, SvgNode &groupNode, LayerTreeIterationContext &context)
{
    std::vector<LayerClass> classes;
    if (!tree.tags.empty()) {
        LayerClass c = groupClass(0, tree.tags);
        setClass(groupNode, styleClassName(c));
        classes.push_back(std::move(c));
        context.groupCount = 1;
    }
    for (const LayerTree::LayerNode &n : tree.layers) {
        auto more = writeNode(n, groupNode, context);
        classes.insert(classes.end(), more.begin(), more.end());
    }
    return classes;
}

std::vector<LayerClass> templateGroupNodes(const LayerTree &tree, SvgNode &groupNode)
{
    LayerTreeIterationContext context;
    return templateGroupNodes(tree, groupNode, context);
}

// ---- Reading

namespace {

// Documents are parsed with a nesting cap; trees built in memory get the same one here.
constexpr int maximumDepth = SvgDocument::maximumNestingDepth;

// Styles are looked up by selector, so the class name gets its leading dot here.
std::optional<Platform::SvgAttributeMap> styleOf(const std::string &className, const SvgDocument &document)
{
    return document.namedStyle("." + className);
}

// Tags are replaced, not merged: with several group classes, the last one that has a named style
// decides.
std::set<std::string> groupTags(const SvgNode &node, const SvgDocument &document)
{
    std::set<std::string> tags;
    for (const std::string &name : SVGAttributeReader::classNames(node))
        if (CSSClassPatterns::classType(name) == CSSClassType::group)
            if (auto style = styleOf(name, document))
                tags = SVGAttributeReader::layerTags(*style);
    return tags;
}

// Without a shape class the action stays add. A shape class whose style is missing, or whose fill
// action cannot be read, drops the whole shape with everything inside it.
std::optional<LayerTree::Shape> readShape(const SvgNode &node, const SvgDocument &document, int depth)
{
    if (depth > maximumDepth)
        return std::nullopt;
    FillAction action = FillAction::add;
    std::vector<SubpathInfo> subpaths;
    for (const std::string &name : SVGAttributeReader::classNames(node)) {
        if (CSSClassPatterns::classType(name) != CSSClassType::shape)
            continue;
        auto style = styleOf(name, document);
        if (!style)
            return std::nullopt;
        auto fill = style->text(SVGAttributeReader::Names::fillAction());
        auto parsed = fill ? fillActionFromSVGName(*fill) : std::nullopt;
        if (!parsed)
            return std::nullopt;
        action = *parsed;
        subpaths = SVGAttributeReader::subpathIndices(*style);
    }
    // Child nodes take precedence over the node's own indices. Unreadable children are skipped,
    // and when none is left the shape is dropped too, so a returned shape has a non-empty backing.
    if (node.childCount() > 0) {
        std::vector<LayerTree::Shape> shapes;
        for (SvgNode *child : SVGAttributeReader::children(node))
            if (auto s = readShape(*child, document, depth + 1))
                shapes.push_back(std::move(*s));
        if (shapes.empty())
            return std::nullopt;
        return LayerTree::Shape{action, LayerTree::Backing::shapes(std::move(shapes))};
    }
    if (subpaths.empty())
        return std::nullopt;
    return LayerTree::Shape{action, LayerTree::Backing::subpaths(std::move(subpaths))};
}

// A mode class whose info cannot be read leaves that mode unset without dropping the layer.
// Attachments keep the numbers found in the styles, since translating them takes the positions of
// the whole tree.
std::optional<LayerTree::Layer> readLayer(const SvgNode &node, const SvgDocument &document, int depth)
{
    const NamedStyleLookup lookup = SVGAttributeReader::namedStyleLookup(document);
    LayerTree::Layer layer;
    std::vector<SubpathInfo> pending;
    for (const std::string &name : SVGAttributeReader::classNames(node)) {
        const auto type = CSSClassPatterns::classType(name);
        auto style = styleOf(name, document);
        // Taken from any class with a style, whether or not its mode info can be read. The last
        // style decides, which fits the writer: it passes the same subpaths to each mode class of
        // a layer.
        if (style)
            pending = SVGAttributeReader::subpathIndices(*style);
        bool readInfo = false;
        if (type == CSSClassType::monochrome) {
            if (auto info = MonochromeInfo::fromClassName(name, lookup)) {
                layer.monochrome = std::move(*info);
                readInfo = true;
            }
        } else if (type == CSSClassType::multicolor) {
            if (auto info = MulticolorInfo::fromClassName(name, lookup)) {
                layer.multicolor = std::move(*info);
                readInfo = true;
            }
        } else if (type == CSSClassType::hierarchical) {
            if (auto info = HierarchicalInfo::fromClassName(name, lookup)) {
                layer.hierarchical = std::move(*info);
                readInfo = true;
            }
        }
        // Tags, unlike the indices, come only from a mode class whose info was read.
        if (readInfo && style)
            layer.tags = SVGAttributeReader::layerTags(*style);
    }
    if (node.childCount() > 0) {
        std::vector<LayerTree::Shape> shapes;
        for (SvgNode *child : SVGAttributeReader::children(node))
            if (auto s = readShape(*child, document, depth + 1))
                shapes.push_back(std::move(*s));
        if (shapes.empty())
            return std::nullopt;
        layer.backing = LayerTree::Backing::shapes(std::move(shapes));
    } else {
        if (pending.empty())
            return std::nullopt;
        layer.backing = LayerTree::Backing::subpaths(std::move(pending));
    }
    return layer;
}

LayerTree readGroup(const SvgNode &node, const SvgDocument &document, int depth);

// The first rendering mode class settles that the node is a layer; if that layer cannot be read,
// the node is dropped and not tried as a group. A node without such a class becomes a group,
// possibly an empty one.
std::optional<LayerTree::LayerNode> readNode(const SvgNode &node, const SvgDocument &document, int depth)
{
    if (depth > maximumDepth)
        return std::nullopt;
    for (const std::string &name : SVGAttributeReader::classNames(node)) {
        auto type = CSSClassPatterns::classType(name);
        if (type == CSSClassType::monochrome || type == CSSClassType::multicolor || type == CSSClassType::hierarchical) {
            if (auto layer = readLayer(node, document, depth))
                return LayerTree::LayerNode(std::move(*layer));
            return std::nullopt;
        }
    }
    return LayerTree::LayerNode(readGroup(node, document, depth));
}

// Has no failure result: unreadable children are left out, and the layers after them move up to
// lower flat positions.
LayerTree readGroup(const SvgNode &node, const SvgDocument &document, int depth)
{
    LayerTree tree;
    tree.tags = groupTags(node, document);
    for (SvgNode *child : SVGAttributeReader::children(node))
        if (auto n = readNode(*child, document, depth + 1))
            tree.layers.push_back(std::move(*n));
    return tree;
}

// Mode index -> flat position of the tree being read, per mode.
using ModePositions = std::map<SVGRenderingMode, std::vector<intptr_t>>;

// Walks depth first like the writer, so entry n of a mode's list stands for mode index n. The flat
// count is shared across nested groups and advances for layers outside the mode too: if only
// layers 1 and 2 are multicolor, that list is {1, 2}.
void collectModePositions(const LayerTree &tree, ModePositions &positions, intptr_t &flat)
{
    for (const LayerTree::LayerNode &n : tree.layers) {
        if (const LayerTree *nested = n.tree()) {
            collectModePositions(*nested, positions, flat);
        } else if (const LayerTree::Layer *layer = n.layer()) {
            for (SVGRenderingMode mode : SVGRenderingModes::allCases)
                if (layer->takesPart(mode))
                    positions[mode].push_back(flat);
            ++flat;
        }
    }
}

// Works on a copy, so the list changes as a whole or not at all. With positions {1, 2},
// attachments naming 0 and 1 become 1 and 2; if one of them named 2, the list would stay
// untouched.
void remapAttachments(std::vector<ClipStrokeAttachment> &attachments, const std::vector<intptr_t> &positions)
{
    std::vector<ClipStrokeAttachment> mapped = attachments;
    for (ClipStrokeAttachment &a : mapped) {
        if (a.attachingLayerIndex < 0 || static_cast<size_t>(a.attachingLayerIndex) >= positions.size())
            return; // as written: not renumbered into the mode
        a.attachingLayerIndex = positions[static_cast<size_t>(a.attachingLayerIndex)];
    }
    attachments = std::move(mapped);
}

// Needs the finished positions, since an attachment may name a layer in another group. Run it once
// per tree: a second run would take flat positions for mode indices.
void remapTree(LayerTree &tree, const ModePositions &positions)
{
    for (LayerTree::LayerNode &n : tree.layers) {
        if (n.tree()) {
            if (LayerTree *nested = n.mutableTree())
                remapTree(*nested, positions);
        } else if (LayerTree::Layer *layer = n.mutableLayer()) {
            auto list = [&](SVGRenderingMode mode) {
                // A mode in which no layer takes part has no entry; the empty list puts every
                // index out of range, so the attachments stay as they are.
                auto it = positions.find(mode);
                static const std::vector<intptr_t> none;
                return it == positions.end() ? none : it->second;
            };
            if (layer->monochrome)
                remapAttachments(layer->monochrome->baseInfo.drawAttachments, list(SVGRenderingMode::monochrome));
            if (layer->multicolor)
                remapAttachments(layer->multicolor->baseInfo.drawAttachments, list(SVGRenderingMode::multicolor));
            if (layer->hierarchical)
                remapAttachments(layer->hierarchical->baseInfo.drawAttachments, list(SVGRenderingMode::hierarchical));
        }
    }
}

} // namespace

LayerTree layerTreeFromTemplateGroupNode(const SvgNode &node, const SvgDocument &document)
{
    return readGroup(node, document, 0);
}

std::optional<LayerTree::Layer> layerFromTemplateNode(const SvgNode &node, const SvgDocument &document)
{
    return readLayer(node, document, 0);
}

std::optional<LayerTree::Shape> shapeFromTemplateNode(const SvgNode &node, const SvgDocument &document)
{
    return readShape(node, document, 0);
}

std::optional<LayerTree> layerTreeFromTemplateDocument(const SvgDocument &document)
{
    const SvgNode *root = document.root();
    if (!root)
        return std::nullopt;
    const SvgNode *group = nullptr;
    // Only direct children of the root are searched, and the first match is used.
    for (SvgNode *child : SVGAttributeReader::children(*root))
        if (child->identifier() == "LayerTree") {
            group = child;
            break;
        }
    if (!group)
        return std::nullopt;
    LayerTree tree = readGroup(*group, document, 0);

    ModePositions positions;
    intptr_t flat = 0;
    collectModePositions(tree, positions, flat);
    remapTree(tree, positions);
    return tree;
}

} // namespace VexillaLib
