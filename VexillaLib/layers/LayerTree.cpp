/*
 * Implements a tree whose nodes are either single layers or nested trees, with its JSON form, its
 * queries and its edits. A layer's backing holds either subpath indices into a contour list
 * supplied by the caller, or shapes whose own backings nest in the same way; an outline exists
 * only once those indices are resolved. Flattening walks the nodes depth first in stored order,
 * which fixes the flat positions that clip stroke attachments refer to. Nested trees are held as
 * shared const objects, so an edit first gives the node a copy of its own.
 */
#include "VexillaLib/layers/LayerTree.h"

#include "VexillaLib/layers/LayerSet.h"
#include "platform/geometry/PathOps.h"

#include <algorithm>

namespace VexillaLib {

using namespace LayerJSON;
using Kind = LayerDecodingError::Kind;

// MARK: Outlines

Path contoursAt(ContourList contours, std::span<const intptr_t> indices)
{
    std::vector<Path> selected;
    selected.reserve(indices.size());
    // Indices outside the contour list are skipped without an error, while order and duplicates
    // are kept: with 3 contours, {2, 5, 0, 2} selects contours 2, 0 and 2.
    for (intptr_t i : indices)
        if (i >= 0 && static_cast<std::size_t>(i) < contours.size())
            selected.push_back(contours[static_cast<std::size_t>(i)]);
    if (selected.empty())
        return Path();
    return Path::joining(selected);
}

LayerTree::Backing LayerTree::Backing::subpaths(std::vector<SubpathInfo> infos)
{
    Backing b;
    b.value = std::move(infos);
    return b;
}

LayerTree::Backing LayerTree::Backing::subpaths(std::initializer_list<intptr_t> indices)
{
    return subpathIndices(std::span<const intptr_t>(indices.begin(), indices.size()));
}

LayerTree::Backing LayerTree::Backing::subpathIndices(std::span<const intptr_t> indices)
{
    std::vector<SubpathInfo> infos;
    // The clip stroke index 0 is the default: a list holding nothing else is encoded without
    // "clipStrokeIndices".
    for (intptr_t i : indices)
        infos.emplace_back(i, 0);
    return subpaths(std::move(infos));
}

LayerTree::Backing LayerTree::Backing::shapes(std::vector<Shape> shapes)
{
    Backing b;
    b.value = std::move(shapes);
    return b;
}

// A subpath list is joined as it stands. A shape list is folded from first to last, so order
// matters: a subtracting shape at the front cuts from an empty outline and removes nothing from
// the shapes after it. No value means an empty result, whether the indices matched no contour or
// the subtraction left nothing.
std::optional<Path> LayerTree::Backing::resolvedPathIn(ContourList contours) const
{
    if (auto list = subpathList()) {
        std::vector<intptr_t> indices;
        indices.reserve(list->size());
        for (const SubpathInfo &s : *list)
            indices.push_back(s.index);
        Path path = contoursAt(contours, indices);
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }
    Path outline;
    // A backing without a subpath list holds shapes, so shapeList() is dereferenced unchecked. The
    // other Backing methods rely on the same either-or.
    for (const Shape &shape : *shapeList()) {
        std::optional<Path> part = shape.resolvedPath(contours);
        // A shape that resolves to nothing leaves the outline gathered so far unchanged.
        if (!part)
            continue;
        // Only subtract cuts. Any other action, invert included, adds its area here.
        Platform::GkPathPtr merged = shape.action == FillAction::subtract
            ? Platform::subtracting(outline.path(), part->path())
            : Platform::unionOf(outline.path(), part->path());
        outline = Path::from(merged.get());
    }
    if (outline.isEmpty())
        return std::nullopt;
    return outline;
}

// Gathers the entries of nested shapes at any depth. The set drops equal entries and the stored
// order, so code that depends on that order has to read the list itself.
std::set<SubpathInfo> LayerTree::Backing::referencedSubpaths() const
{
    std::set<SubpathInfo> result;
    if (auto list = subpathList()) {
        result.insert(list->begin(), list->end());
    } else {
        for (const Shape &shape : *shapeList()) {
            auto inner = shape.backing.referencedSubpaths();
            result.insert(inner.begin(), inner.end());
        }
    }
    return result;
}

// Returns a shifted copy and leaves this backing alone. Only the subpath index moves, not the clip
// stroke index: with offset 10, subpaths 0 and 3 become 10 and 13.
LayerTree::Backing LayerTree::Backing::offsettingSubpaths(intptr_t offset) const
{
    if (auto list = subpathList()) {
        std::vector<SubpathInfo> moved = *list;
        for (SubpathInfo &s : moved)
            s.index += offset;
        return subpaths(std::move(moved));
    }
    std::vector<Shape> moved;
    for (const Shape &shape : *shapeList())
        moved.push_back(shape.offsettingSubpaths(offset));
    return shapes(std::move(moved));
}

LayerTree::Backing LayerTree::Backing::remappingSubpaths(const std::map<intptr_t, intptr_t> &mapping) const
{
    if (auto list = subpathList()) {
        std::vector<SubpathInfo> moved = *list;
        // Indices that the mapping does not name stay as they are. Each entry is looked up once by
        // its old index, so a swap works: {0 to 1, 1 to 0} turns 0, 1 into 1, 0.
        for (SubpathInfo &s : moved)
            if (auto it = mapping.find(s.index); it != mapping.end())
                s.index = it->second;
        return subpaths(std::move(moved));
    }
    std::vector<Shape> moved;
    for (const Shape &shape : *shapeList())
        moved.push_back({shape.action, shape.backing.remappingSubpaths(mapping)});
    return shapes(std::move(moved));
}

bool operator==(const LayerTree::Backing &a, const LayerTree::Backing &b) { return a.value == b.value; }

// MARK: JSON

namespace LayerSubpathCoding {

// Writes two parallel arrays, the second only when some clip stroke index is not 0. The entries
// (4, 0) and (7, 2) give subpaths [4, 7] and clipStrokeIndices [0, 2]; decode fills in zeros when
// the second array is absent.
void encode(LayerJson &object, const std::vector<SubpathInfo> &subpaths)
{
    LayerJson indices = LayerJson::array();
    bool anyClipStroke = false;
    for (const SubpathInfo &s : subpaths) {
        indices.push_back(s.index);
        anyClipStroke = anyClipStroke || s.clipStrokeIndex != 0;
    }
    object["subpaths"] = std::move(indices);
    if (anyClipStroke) {
        LayerJson clip = LayerJson::array();
        for (const SubpathInfo &s : subpaths)
            clip.push_back(s.clipStrokeIndex);
        object["clipStrokeIndices"] = std::move(clip);
    }
}

namespace {
// An absent key gives no value, so the caller can choose between a default and an error. A value
// that is there but is not an array fails.
std::optional<std::vector<intptr_t>> indexArray(const LayerJson &object, std::string_view key)
{
    if (isAbsent(object, key))
        return std::nullopt;
    const LayerJson &array = *object.find(key);
    if (!array.is_array())
        typeMismatch("an array of integers", key);
    std::vector<intptr_t> result;
    result.reserve(array.size());
    for (const LayerJson &element : array) {
        // This test has to come before the next one: is_number_integer() is also true for unsigned
        // numbers, and reading one above the signed range as int64 would turn it negative.
        if (element.is_number_unsigned() && element.get<std::uint64_t>() > std::uint64_t(INTPTR_MAX))
            fail(Kind::dataCorrupted, "Number out of range", {std::string(key)});
        if (element.is_number_integer())
            result.push_back(static_cast<intptr_t>(element.get<std::int64_t>()));
        else
            result.push_back(asInt(element, key));
    }
    return result;
}
} // namespace

std::vector<SubpathInfo> decode(const LayerJson &object)
{
    auto indices = indexArray(object, "subpaths");
    if (!indices)
        fail(Kind::dataCorrupted, "Container has no subpaths");
    auto clip = indexArray(object, "clipStrokeIndices").value_or(std::vector<intptr_t>(indices->size(), 0));
    std::vector<SubpathInfo> result;
    // With arrays of different length the shorter one decides: 3 subpaths with 2 clip stroke
    // indices give 2 entries.
    std::size_t count = std::min(indices->size(), clip.size());
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        result.emplace_back((*indices)[i], clip[i]);
    return result;
}

} // namespace LayerSubpathCoding

namespace {

// Nesting beyond this is refused: outside JSON must not exhaust the stack.
constexpr int kMaximumDepth = 200;
// Counts the guards alive on this thread, as each thread has a stack of its own. Shapes and trees
// share the counter, so nesting that mixes the two adds up.
thread_local int decodingDepth = 0;

// Holds one level of nesting for as long as a decoding function runs. Levels 1 to 200 pass and
// level 201 fails.
struct DepthGuard {
    DepthGuard()
    {
        if (++decodingDepth > kMaximumDepth) {
            // The destructor does not run for an object whose constructor throws. Without this
            // step the count would stay one too high on this thread, and later decodes would be
            // refused too early.
            --decodingDepth;
            fail(Kind::dataCorrupted, "Layer tree nested too deeply");
        }
    }
    ~DepthGuard() { --decodingDepth; }
    // A copied guard would count down twice for a single count up.
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;
};

// Writes either "shape" or "subpaths" and never both, which is what decodeBacking demands when it
// reads the object back.
void encodeBacking(LayerJson &object, const LayerTree::Backing &backing)
{
    if (auto shapes = backing.shapeList()) {
        LayerJson list = LayerJson::array();
        for (const LayerTree::Shape &shape : *shapes)
            list.push_back(shape.toJSON());
        object["shape"] = std::move(list);
    } else {
        LayerSubpathCoding::encode(object, *backing.subpathList());
    }
}

LayerTree::Backing decodeBacking(const LayerJson &object)
{
    if (!isAbsent(object, "shape")) {
        const LayerJson &list = *object.find("shape");
        requireArray(list, "shape");
        // contains() is also true for a key whose value is null, so even a null "subpaths" beside
        // "shape" is refused.
        if (object.contains("subpaths"))
            fail(Kind::dataCorrupted, "Layer has both subpaths and shapes", {"subpaths", "shape"});
        std::vector<LayerTree::Shape> shapes;
        shapes.reserve(list.size());
        // Shapes nest through this call, since Shape::fromJSON calls decodeBacking again. The
        // guard taken there bounds the recursion.
        for (const LayerJson &element : list)
            shapes.push_back(LayerTree::Shape::fromJSON(element));
        return LayerTree::Backing::shapes(std::move(shapes));
    }
    if (object.contains("subpaths"))
        return LayerTree::Backing::subpaths(LayerSubpathCoding::decode(object));
    fail(Kind::dataCorrupted, "Layer has no subpaths or shapes", {"subpaths", "shape"});
}

} // namespace

LayerJson LayerTree::Shape::toJSON() const
{
    LayerJson json = LayerJson::object();
    encodeBacking(json, backing);
    json["action"] = rawValue(action);
    return json;
}

LayerTree::Shape LayerTree::Shape::fromJSON(const LayerJson &json)
{
    // Taken before decodeBacking runs, so that the level counts while the inner shapes are being
    // read.
    DepthGuard guard;
    requireObject(json, "shape");
    Shape shape;
    shape.backing = decodeBacking(json);
    std::string text = requireString(json, "action");
    auto action = fillActionFromRawValue(text);
    if (!action)
        fail(Kind::dataCorrupted, "Cannot initialize FillAction from invalid String value " + text, {"action"});
    shape.action = *action;
    return shape;
}

LayerJson LayerTree::Layer::toJSON() const
{
    LayerJson json = LayerJson::object();
    encodeBacking(json, backing);
    // Infos that are not set and empty tags leave no key behind. fromJSON reads a missing key back
    // as the same unset or empty state.
    if (monochrome)
        json["monochrome"] = monochrome->toJSON();
    if (multicolor)
        json["multicolor"] = multicolor->toJSON();
    if (hierarchical)
        json["hierarchical"] = hierarchical->toJSON();
    if (!tags.empty())
        json["tags"] = sortedArray(tags);
    return json;
}

LayerTree::Layer LayerTree::Layer::fromJSON(const LayerJson &json)
{
    requireObject(json, "layer");
    Layer layer;
    layer.backing = decodeBacking(json);
    if (!isAbsent(json, "monochrome"))
        layer.monochrome = MonochromeInfo::fromJSON(*json.find("monochrome"));
    if (!isAbsent(json, "multicolor"))
        layer.multicolor = MulticolorInfo::fromJSON(*json.find("multicolor"));
    if (!isAbsent(json, "hierarchical"))
        layer.hierarchical = HierarchicalInfo::fromJSON(*json.find("hierarchical"));
    layer.tags = optionalStringSet(json, "tags").value_or(std::set<std::string>{});
    return layer;
}

LayerJson LayerTree::LayerNode::toJSON() const
{
    if (auto l = layer())
        return l->toJSON();
    return tree()->toJSON();
}

LayerTree::LayerNode LayerTree::LayerNode::fromJSON(const LayerJson &json)
{
    requireObject(json, "layer node");
    // The "layers" key alone decides the kind: an object that has it is read as a tree, even if it
    // also carries the keys of a layer. No guard is needed here because LayerTree::fromJSON takes
    // one for each nested tree.
    if (json.contains("layers"))
        return LayerNode(LayerTree::fromJSON(json));
    return LayerNode(Layer::fromJSON(json));
}

LayerJson LayerTree::toJSON() const
{
    LayerJson json = LayerJson::object();
    LayerJson nodes = LayerJson::array();
    for (const LayerNode &node : layers)
        nodes.push_back(node.toJSON());
    json["layers"] = std::move(nodes);
    if (!tags.empty())
        json["tags"] = sortedArray(tags);
    return json;
}

LayerTree LayerTree::fromJSON(const LayerJson &json)
{
    DepthGuard guard;
    auto readNodes = [](const LayerJson &array) {
        requireArray(array, "layers");
        Nodes nodes;
        nodes.reserve(array.size());
        for (const LayerJson &element : array)
            nodes.push_back(LayerNode::fromJSON(element));
        return nodes;
    };
    // Two forms are accepted: an object with "layers" and optional tags, or a bare array of nodes,
    // which leaves the tree without tags.
    if (json.is_object()) {
        const LayerJson &list = required(json, "layers");
        if (list.is_array()) {
            LayerTree tree;
            tree.tags = optionalStringSet(json, "tags").value_or(std::set<std::string>{});
            tree.layers = readNodes(list);
            return tree;
        }
        // "layers" of the wrong kind is a type mismatch: a second attempt reads
        // the value as a bare array, which fails in turn.
    }
    return LayerTree(readNodes(json));
}

// MARK: Nodes

const LayerTree *LayerTree::LayerNode::tree() const
{
    auto p = std::get_if<std::shared_ptr<const LayerTree>>(&value_);
    return p ? p->get() : nullptr;
}

// Gives write access by copying first, as other nodes may share the tree. It copies on every call,
// shared or not, so a pointer from an earlier call no longer belongs to this node and may dangle.
// Call it once and keep the result while editing. Returns null for a node that holds a layer.
LayerTree *LayerTree::LayerNode::mutableTree()
{
    auto p = std::get_if<std::shared_ptr<const LayerTree>>(&value_);
    if (!p)
        return nullptr;
    auto copy = std::make_shared<LayerTree>(**p);
    // Taken before the move, which empties copy. The node's own pointer would give const access
    // only.
    LayerTree *raw = copy.get();
    *p = std::move(copy);
    return raw;
}

const std::set<std::string> &LayerTree::LayerNode::tags() const
{
    if (auto l = layer())
        return l->tags;
    return tree()->tags;
}

// For a nested tree the tags are set on a fresh copy, so other nodes that shared the old tree keep
// their tags.
void LayerTree::LayerNode::setTags(std::set<std::string> tags)
{
    if (auto l = mutableLayer())
        l->tags = std::move(tags);
    else
        mutableTree()->tags = std::move(tags);
}

bool operator==(const LayerTree::LayerNode &a, const LayerTree::LayerNode &b)
{
    if (a.layer() && b.layer())
        return *a.layer() == *b.layer();
    // Nodes that still share one subtree compare equal by address, without a walk through its
    // contents.
    if (a.tree() && b.tree())
        return a.tree() == b.tree() || *a.tree() == *b.tree();
    return false;
}

// A nested tree is unannotated when all its nodes are, which includes an empty tree. The tags of
// the tree itself are not looked at.
bool LayerTree::LayerNode::isUnannotated() const
{
    if (auto l = layer())
        return l->isUnannotated();
    const LayerTree &t = *tree();
    return std::all_of(t.layers.begin(), t.layers.end(), [](const LayerNode &n) { return n.isUnannotated(); });
}

bool LayerTree::LayerNode::hasLayers(const std::function<bool(const Layer &)> &block) const
{
    if (auto l = layer())
        return block(*l);
    return tree()->hasLayers(block);
}

// MARK: Layers

LayerTree::Layer::Layer(std::set<std::string> tags, Backing backing, std::vector<intptr_t> clipStrokeIndices,
                        std::optional<MonochromeInfo> monochrome, std::optional<MulticolorInfo> multicolor,
                        std::optional<HierarchicalInfo> hierarchical)
    : backing(std::move(backing)), monochrome(std::move(monochrome)), multicolor(std::move(multicolor)),
      hierarchical(std::move(hierarchical)), tags(std::move(tags)), clipStrokeIndices(std::move(clipStrokeIndices))
{
}

bool LayerTree::Layer::takesPart(SVGRenderingMode mode) const { return baseInfo(mode) != nullptr; }

// The pointer leads into this layer's own optional, so it ends with the layer or when that info is
// reset. Null means that the layer has no part in the mode, and takesPart rests on this.
const BaseInfo *LayerTree::Layer::baseInfo(SVGRenderingMode mode) const
{
    switch (mode) {
    case SVGRenderingMode::monochrome: return monochrome ? &monochrome->baseInfo : nullptr;
    case SVGRenderingMode::multicolor: return multicolor ? &multicolor->baseInfo : nullptr;
    case SVGRenderingMode::hierarchical: return hierarchical ? &hierarchical->baseInfo : nullptr;
    }
    return nullptr;
}

bool LayerTree::Layer::isErase(SVGRenderingMode mode) const
{
    switch (mode) {
    case SVGRenderingMode::monochrome: return monochrome && monochrome->isErase();
    case SVGRenderingMode::multicolor: return multicolor && multicolor->isErase();
    case SVGRenderingMode::hierarchical: return hierarchical && hierarchical->isErase();
    }
    return false;
}

// Gives no value when the layer lacks the info for the mode. layerClasses therefore checks
// takesPart before it dereferences the result.
std::optional<LayerClass> LayerTree::Layer::cssClass(SVGRenderingMode mode, int index,
                                                     std::vector<SubpathInfo> subpaths,
                                                     std::vector<std::string> tags) const
{
    switch (mode) {
    case SVGRenderingMode::monochrome:
        if (monochrome)
            return monochrome->cssClass(index, std::move(subpaths), std::move(tags));
        break;
    case SVGRenderingMode::multicolor:
        if (multicolor)
            return multicolor->cssClass(index, std::move(subpaths), std::move(tags));
        break;
    case SVGRenderingMode::hierarchical:
        if (hierarchical)
            return hierarchical->cssClass(index, std::move(subpaths), std::move(tags));
        break;
    }
    return std::nullopt;
}

// MARK: Trees

LayerTree::LayerTree(std::vector<Layer> layerList, std::set<std::string> tags) : tags(std::move(tags))
{
    layers.reserve(layerList.size());
    for (Layer &layer : layerList)
        layers.emplace_back(std::move(layer));
}

// One instance is built on first use, which the language makes thread-safe, and serves all
// callers. The reference stays valid until the program ends.
const LayerTree &LayerTree::empty()
{
    static const LayerTree tree;
    return tree;
}

// The nodes [A, [B, C], D] give A, B, C, D at flat positions 0 to 3. The layers are copies, so
// changing them does not touch the tree, and the tags of nested trees are not passed down to them.
std::vector<LayerTree::Layer> LayerTree::flattenLayers(const Nodes &nodes)
{
    std::vector<Layer> result;
    // A std::function is used because the lambda has to call itself by name.
    std::function<void(const Nodes &)> walk = [&](const Nodes &list) {
        for (const LayerNode &node : list) {
            if (auto l = node.layer())
                result.push_back(*l);
            else
                walk(node.tree()->layers);
        }
    };
    walk(nodes);
    return result;
}

std::vector<LayerTree::Layer> LayerTree::flatLayers() const { return flattenLayers(layers); }

bool LayerTree::hasLayers(const std::function<bool(const Layer &)> &block) const
{
    return std::any_of(layers.begin(), layers.end(), [&](const LayerNode &n) { return n.hasLayers(block); });
}

namespace {

// Stops at the first layer that passes, and gives false for an empty list. The test sees layers
// only, never the nested trees around them.
bool anyLayer(const LayerTree::Nodes &nodes, const std::function<bool(const LayerTree::Layer &)> &test)
{
    for (const LayerTree::LayerNode &node : nodes) {
        if (auto l = node.layer()) {
            if (test(*l))
                return true;
        } else if (anyLayer(node.tree()->layers, test)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool LayerTree::containsLayers(SVGRenderingMode mode, const Nodes &nodes)
{
    return anyLayer(nodes, [mode](const Layer &l) { return l.takesPart(mode); });
}

bool LayerTree::containsShapes(const Nodes &nodes)
{
    return anyLayer(nodes, [](const Layer &l) { return l.backing.shapeList() != nullptr; });
}

bool LayerTree::containsEraseLayers(SVGRenderingMode mode, const Nodes &nodes)
{
    return anyLayer(nodes, [mode](const Layer &l) { return l.isErase(mode); });
}

bool LayerTree::containsLayers(SVGRenderingMode mode, const std::function<bool(const BaseInfo &)> &where,
                               const Nodes &nodes)
{
    return anyLayer(nodes, [&](const Layer &l) {
        // A layer without info for the mode cannot match, and the predicate is not called for it.
        const BaseInfo *info = l.baseInfo(mode);
        return info && where(*info);
    });
}

bool LayerTree::containsTaggedLayers(const Nodes &nodes)
{
    // Tags set on a nested tree do not count here, only those of the layers themselves.
    return anyLayer(nodes, [](const Layer &l) { return !l.tags.empty(); });
}

std::set<int> LayerTree::motionGroups(SVGRenderingMode mode, const Nodes &nodes)
{
    // The set keeps each group number once, however many layers share it.
    std::set<int> groups;
    for (const Layer &l : flattenLayers(nodes))
        if (const BaseInfo *info = l.baseInfo(mode))
            groups.insert(info->motionGroup);
    return groups;
}

// True when some layer has a draw range or a threshold in at least one mode. The order of the two
// passes affects only how soon a match is found.
bool LayerTree::hasVariableLayers() const
{
    for (SVGRenderingMode mode : SVGRenderingModes::allCases)
        if (containsLayers(mode, [](const BaseInfo &i) { return i.variableDrawRange.has_value(); }, layers))
            return true;
    for (SVGRenderingMode mode : SVGRenderingModes::allCases)
        if (containsLayers(mode, [](const BaseInfo &i) { return i.variableThreshold.has_value(); }, layers))
            return true;
    return false;
}

bool LayerTree::hasCustomGradients() const
{
    for (SVGRenderingMode mode : SVGRenderingModes::allCases) {
        // A flat gradient counts as custom, and so does a gradient sized to its layer, whatever
        // its type.
        if (containsLayers(mode, [](const BaseInfo &i) { return i.gradientType == GradientType::flat; }, layers))
            return true;
        if (containsLayers(mode, [](const BaseInfo &i) { return i.gradientSizeToLayer; }, layers))
            return true;
    }
    return false;
}

std::set<intptr_t> LayerTree::annotatedSubpathIndices(const Nodes &nodes)
{
    std::set<intptr_t> result;
    for (const LayerNode &node : nodes) {
        // Skips a plain layer or a whole subtree at once. A subtree with only some annotated
        // layers goes on to the recursion, which applies the same test to its nodes one by one.
        if (node.isUnannotated())
            continue;
        if (auto l = node.layer()) {
            for (const SubpathInfo &s : l->referencedSubpaths())
                result.insert(s.index);
        } else {
            auto inner = annotatedSubpathIndices(node.tree()->layers);
            result.insert(inner.begin(), inner.end());
        }
    }
    return result;
}

bool LayerTree::isFlatAndShapeless(const Nodes &nodes)
{
    if (containsShapes(nodes))
        return false;
    // A nested tree makes the list not flat even when that tree is empty.
    return std::none_of(nodes.begin(), nodes.end(), [](const LayerNode &n) { return n.tree() != nullptr; });
}

// No value means that the layers cannot be expressed in the simple form: one uses shapes, or a
// monochrome info has the invert action. An empty list is a proper result and means that no layer
// takes part in monochrome.
std::optional<std::vector<SimpleLayer<MonochromeInfo>>> LayerTree::monochromeSimpleLayers() const
{
    std::vector<SimpleLayer<MonochromeInfo>> result;
    for (const Layer &layer : flatLayers()) {
        // Tested before the monochrome info, so a shape in any layer rules out the whole tree,
        // even a layer outside the mode. It also ensures that the subpath list dereferenced below
        // exists.
        if (layer.backing.shapeList())
            return std::nullopt;
        if (!layer.monochrome)
            continue;
        if (layer.monochrome->action == FillAction::invert)
            return std::nullopt;
        const auto &list = *layer.backing.subpathList();
        result.emplace_back(std::set<SubpathInfo>(list.begin(), list.end()), *layer.monochrome, layer.tags);
    }
    return result;
}

LayerTree LayerTree::remappingSubpaths(const std::map<intptr_t, intptr_t> &mapping, const Nodes &nodes)
{
    Nodes remapped;
    remapped.reserve(nodes.size());
    for (const LayerNode &node : nodes) {
        if (auto l = node.layer()) {
            // The whole layer is copied first so that its infos and tags carry over, and then only
            // the backing is replaced.
            Layer copy = *l;
            copy.backing = l->backing.remappingSubpaths(mapping);
            remapped.emplace_back(std::move(copy));
        } else {
            remapped.emplace_back(remappingSubpaths(mapping, node.tree()->layers));
        }
    }
    return LayerTree(std::move(remapped));
}

namespace {

// Calls mutableTree once per nested tree and finishes with that copy before moving on. Trees that
// shared the old contents do not see the edits.
void forEachLayer(LayerTree::Nodes &nodes, const std::function<void(LayerTree::Layer &)> &edit)
{
    for (LayerTree::LayerNode &node : nodes) {
        if (LayerTree::Layer *l = node.mutableLayer())
            edit(*l);
        else
            forEachLayer(node.mutableTree()->layers, edit);
    }
}

} // namespace

// The layers stay in place without their info. Flat positions therefore do not shift, and
// attachments that point at them keep their meaning.
void LayerTree::removeLayerInfo(SVGRenderingMode mode)
{
    forEachLayer(layers, [mode](Layer &l) {
        switch (mode) {
        case SVGRenderingMode::monochrome: l.monochrome.reset(); break;
        case SVGRenderingMode::multicolor: l.multicolor.reset(); break;
        case SVGRenderingMode::hierarchical: l.hierarchical.reset(); break;
        }
    });
}

// Draw ranges are left alone, so hasVariableLayers can still be true afterwards.
void LayerTree::removeVariableThresholds(SVGRenderingMode mode)
{
    forEachLayer(layers, [mode](Layer &l) {
        switch (mode) {
        case SVGRenderingMode::monochrome:
            if (l.monochrome) l.monochrome->baseInfo.variableThreshold.reset();
            break;
        case SVGRenderingMode::multicolor:
            if (l.multicolor) l.multicolor->baseInfo.variableThreshold.reset();
            break;
        case SVGRenderingMode::hierarchical:
            if (l.hierarchical) l.hierarchical->baseInfo.variableThreshold.reset();
            break;
        }
    });
}

// Returns each index from 0 to numContours - 1 once: first the contours that no layer claimed,
// then those of the layers in stored order. The list is built back to front and reversed at the
// end. With 5 contours and layers {0, 3} and {1}, the passes collect 1, 3, 0, then 2, 4, and the
// result is 4, 2, 0, 3, 1.
std::vector<intptr_t> LayerTree::previewCompatibleContourOrder(intptr_t numContours) const
{
    // A negative count would become a huge size in the cast below.
    if (numContours < 0)
        numContours = 0;
    std::vector<bool> seen(static_cast<std::size_t>(numContours), false);
    std::vector<intptr_t> order;
    order.reserve(static_cast<std::size_t>(numContours));
    for (auto node = layers.rbegin(); node != layers.rend(); ++node) {
        std::set<intptr_t> indices;
        if (auto l = node->layer()) {
            for (const SubpathInfo &s : l->referencedSubpaths())
                indices.insert(s.index);
        } else {
            // A nested tree acts as one group, sorted by index whatever the order of its layers.
            // Contours used only by its unannotated layers are left to the final loop.
            indices = annotatedSubpathIndices(node->tree()->layers);
        }
        for (auto i = indices.rbegin(); i != indices.rend(); ++i) {
            // Going from the last node to the first, a contour used by several nodes is placed
            // with the last of them.
            if (*i >= 0 && *i < numContours && !seen[static_cast<std::size_t>(*i)]) {
                seen[static_cast<std::size_t>(*i)] = true;
                order.push_back(*i);
            }
        }
    }
    for (intptr_t i = 0; i < numContours; ++i)
        if (!seen[static_cast<std::size_t>(i)])
            order.push_back(i);
    std::reverse(order.begin(), order.end());
    return order;
}

// Lists the classes of the mode's layers that use the subpath. Numbers count all layers in the
// mode: if flat layer 0 is outside it and layers 1 and 2 are inside, they get classes 0 and 1, and
// an attachment on layer 2 that points at position 1 is changed to 0. With no matching layer the
// list is empty.
std::optional<std::vector<LayerClass>> LayerTree::layerClasses(intptr_t subpath, SVGRenderingMode mode) const
{
    std::vector<LayerClass> result;
    std::vector<std::optional<int>> classIndex; // by flat position
    int counter = 0;
    std::vector<Layer> flat = flatLayers();
    for (std::size_t position = 0; position < flat.size(); ++position) {
        const Layer &layer = flat[position];
        if (!layer.takesPart(mode))
            continue;
        auto c = layer.cssClass(mode, counter, {}, std::vector<std::string>(layer.tags.begin(), layer.tags.end()));
        // Growing the vector leaves the positions of skipped layers without a value, which marks
        // them as having no class.
        if (classIndex.size() <= position)
            classIndex.resize(position + 1);
        // The number is used up before the subpath test, so a layer's class index does not depend
        // on which subpath was asked for. It is also recorded before the mapping, so a layer can
        // refer to its own position.
        classIndex[position] = counter++;
        auto subpaths = layer.referencedSubpaths();
        bool contains = std::any_of(subpaths.begin(), subpaths.end(),
                                    [subpath](const SubpathInfo &s) { return s.index == subpath; });
        if (!contains)
            continue;
        // Attachments point at flat positions; classes count within the mode.
        // Positions without a class (not in the mode, or not reached yet) leave
        // the attachments as they are.
        bool allMapped = std::all_of(c->clipStrokeAttachments.begin(), c->clipStrokeAttachments.end(),
                                     [&](const ClipStrokeAttachment &a) {
                                         return a.attachingLayerIndex >= 0
                                             && static_cast<std::size_t>(a.attachingLayerIndex) < classIndex.size()
                                             && classIndex[static_cast<std::size_t>(a.attachingLayerIndex)];
                                     });
        // All attachments are changed or none, so one class never mixes flat positions with class
        // indices.
        if (allMapped)
            for (ClipStrokeAttachment &a : c->clipStrokeAttachments)
                a.attachingLayerIndex = *classIndex[static_cast<std::size_t>(a.attachingLayerIndex)];
        result.push_back(std::move(*c));
    }
    return result;
}

} // namespace VexillaLib
