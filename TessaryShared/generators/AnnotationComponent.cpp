/*
 * Moves annotation nodes between nested component values and an annotation's layer tree, where
 * node content and lists of child ids are stored separately under ids. Components own their
 * children by value, so the editing methods simply recurse. Component lists can be joined with the
 * builder and adjusted in nested form; append() then adds them below a parent, while write()
 * replaces what stands at an id. readComponent() goes the other way and has to guard against ids
 * that are listed more than once.
 */
#include "TessaryShared/generators/AnnotationComponent.h"

#include "platform/support/Fatal.h"

#include <cstdint>
#include <iterator>
#include <unordered_set>
#include <utility>
#include <vector>

namespace TessaryShared {

namespace {

using Info = UnifiedLayerInfo;
using Node = AnnotationComponent::Node;

// Null for a node that is neither a layer nor a shape group, so callers must test the result. The
// pointer leads into the node itself: writing through it changes the node, and it must not be used
// after the node is assigned another value.
Info *infoOf(Node &node)
{
    if (auto *layer = std::get_if<Layer<Info>>(&node))
        return &layer->info;
    if (auto *group = std::get_if<ShapeGroup<Info>>(&node))
        return &group->info;
    return nullptr;
}

// The cast selects the overload above, without which this function would call itself. Nothing is
// written, and the result is const again.
const Info *infoOf(const Node &node) { return infoOf(const_cast<Node &>(node)); }

// Serves both subscript operators: Component is deduced as const or not, and the returned
// reference follows. The path {1, 0} leads to the second child and then to that child's first.
template <class Component>
Component &descendant(Component &root, const AnnotationComponent::IndexPath &path)
{
    TESSARY_REQUIRE(!path.empty(), "An annotation component path must not be empty.");
    Component *current = &root;
    for (std::size_t position : path) {
        TESSARY_REQUIRE(position < current->children.size(), "An annotation component path leaves its children.");
        current = &current->children[position];
    }
    return *current;
}

// The stored parts of a component: children first, then its children list
// (only when it has children), then its node.
void store(LayerTree<Info>::NodeTree &tree, const AnnotationComponent &component)
{
    // Going down first means that a children list is stored only after the content of the ids it
    // names.
    for (const AnnotationComponent &child : component.children)
        store(tree, child);
    if (!component.children.empty()) {
        std::vector<std::string> ids;
        ids.reserve(component.children.size());
        for (const AnnotationComponent &child : component.children)
            ids.push_back(child.id);
        tree.setChildren(std::move(ids), component.id);
    }
    tree.setContent(component.node, component.id);
}

// One visited set serves the whole walk, and an id is marked before its children are read. A cycle
// from A to B and back to A therefore ends at the second A and gives A with the child B. A child
// that yields none is left out, and its siblings keep their order.
std::optional<AnnotationComponent> read(const LayerTree<Info>::NodeTree &tree, const std::string &id,
                                        std::unordered_set<std::string> &visited)
{
    if (!visited.insert(id).second)
        return std::nullopt;
    const Node *node = tree.findContent(id);
    if (!node)
        return std::nullopt;
    AnnotationComponent result{id, *node, {}};
    if (const auto *kids = tree.findChildren(id))
        for (const std::string &kid : *kids)
            if (auto child = read(tree, kid, visited))
                result.children.push_back(std::move(*child));
    return result;
}

} // namespace

// --- AnnotationComponent ----------------------------------------------------------

const AnnotationComponent &AnnotationComponent::operator[](const IndexPath &path) const
{
    return descendant(*this, path);
}

AnnotationComponent &AnnotationComponent::operator[](const IndexPath &path) { return descendant(*this, path); }

// The search is not strictly level by level. If child 0 holds the id two levels further down and
// child 1 holds it directly below, neither child matches itself, child 0 is searched to its end
// first, and the result is {0, 0, 0}, not {1, 0} (taking first children throughout).
std::optional<AnnotationComponent::IndexPath> AnnotationComponent::indexPath(const std::string &forID) const
{
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].id == forID)
            return IndexPath{i};
    for (std::size_t j = 0; j < children.size(); ++j) {
        if (auto below = children[j].indexPath(forID)) {
            // The path found below starts at child j, so j goes in front to make it start here.
            below->insert(below->begin(), j);
            return below;
        }
    }
    return std::nullopt;
}

// Nothing checks that the new ids differ from each other. The function has to keep them distinct,
// because the layer tree stores nodes by id.
AnnotationComponent AnnotationComponent::mapIDs(const std::function<std::string(const std::string &)> &transform) const
{
    AnnotationComponent result{transform(id), node, {}};
    result.children.reserve(children.size());
    for (const AnnotationComponent &child : children)
        result.children.push_back(child.mapIDs(transform));
    return result;
}

void AnnotationComponent::mapSubpathIndices(const std::function<std::optional<SubpathIndex>(SubpathIndex)> &transform)
{
    for (AnnotationComponent &child : children)
        child.mapSubpathIndices(transform);
    auto *layer = std::get_if<Layer<Info>>(&node);
    if (!layer)
        return;
    // Both parts are worked out before either is stored, so a failure leaves
    // this layer as it was.
    const std::vector<SubpathIndex> old(layer->subpathIndices.begin(), layer->subpathIndices.end());
    // Holds one slot per old subpath, dropped ones included, because a tie's place counts in the
    // old order. With subpaths {2, 5, 7} mapped to 9, none and 1, indices becomes {1, 9}: a
    // favourite at place 0 moves to 1, one at place 2 moves to 0, and one at place 1 is cleared.
    // Two subpaths mapped to the same index merge, and their favourites share its place.
    std::vector<std::optional<SubpathIndex>> mapped;
    mapped.reserve(old.size());
    SubpathIndexSet indices;
    for (SubpathIndex index : old) {
        mapped.push_back(transform(index));
        if (mapped.back())
            indices.insert(*mapped.back());
    }
    // A tie's favoured subpath counts within its layer (the layer's subpaths
    // in ascending order), so it follows its subpath to that subpath's new
    // place in the layer; a dropped subpath, or a place the layer never had,
    // leaves the tie without a favourite.
    RailRoadTieStore ties = layer->info.drawRailRoadTies;
    for (MainWeight weight : MainWeight::allCases())
        for (RailRoadTie &tie : ties[weight].ties) {
            if (!tie.favoredSubpathIndex)
                continue;
            const std::int64_t local = *tie.favoredSubpathIndex;
            std::optional<std::int64_t> moved;
            // Each mapped target was inserted into indices above, so find() hits and the distance
            // from the start is the new place.
            if (local >= 0 && static_cast<std::uint64_t>(local) < mapped.size())
                if (const std::optional<SubpathIndex> target = mapped[static_cast<std::size_t>(local)])
                    moved = static_cast<std::int64_t>(std::distance(indices.begin(), indices.find(*target)));
            tie.favoredSubpathIndex = moved;
        }
    layer->info.drawRailRoadTies = std::move(ties);
    layer->subpathIndices = std::move(indices);
}

void AnnotationComponent::modifyInfo(const std::function<void(UnifiedLayerInfo &)> &modify)
{
    for (AnnotationComponent &child : children)
        child.modifyInfo(modify);
    // A node without info is passed over, but its children have been visited all the same.
    if (Info *info = infoOf(node))
        modify(*info);
}

void AnnotationComponent::modifyNodes(const std::function<void(Node &)> &modify)
{
    for (AnnotationComponent &child : children)
        child.modifyNodes(modify);
    // The children belong to the component, not to the node, so they stay even if the function
    // replaces the node with one of another kind.
    modify(node);
}

// The walk stops at the first match, so the predicate may not see every info and should not be
// used to collect them.
bool AnnotationComponent::containsInfo(const std::function<bool(const UnifiedLayerInfo &)> &where) const
{
    if (const Info *info = infoOf(node); info && where(*info))
        return true;
    for (const AnnotationComponent &child : children)
        if (child.containsInfo(where))
            return true;
    return false;
}

AnnotationComponent component(const Layer<UnifiedLayerInfo> &layer, std::string id)
{
    return {std::move(id), Node(layer), {}};
}

AnnotationComponent component(const LayerGroup &group, std::string id, AnnotationComponents children)
{
    return {std::move(id), Node(group), std::move(children)};
}

AnnotationComponent component(const ShapeGroup<UnifiedLayerInfo> &shapeGroup, std::string id,
                              AnnotationComponents children)
{
    return {std::move(id), Node(shapeGroup), std::move(children)};
}

// --- AnnotationBuilder ------------------------------------------------------------

AnnotationComponents AnnotationBuilder::buildExpression(std::optional<AnnotationComponent> component)
{
    // None becomes an empty list, so an absent part adds nothing when lists are joined.
    if (!component)
        return {};
    return {std::move(*component)};
}

AnnotationComponents AnnotationBuilder::buildExpression(std::optional<AnnotationComponents> components)
{
    return components ? std::move(*components) : AnnotationComponents{};
}

AnnotationComponents AnnotationBuilder::buildBlock(std::initializer_list<AnnotationComponents> lists)
{
    AnnotationComponents result;
    // The elements of an initializer list are const, so the components are copied, not moved.
    for (const AnnotationComponents &list : lists)
        result.insert(result.end(), list.begin(), list.end());
    return result;
}

AnnotationComponents AnnotationBuilder::buildOptional(std::optional<AnnotationComponents> list)
{
    return buildExpression(std::move(list));
}

AnnotationComponents AnnotationBuilder::buildArray(const std::vector<AnnotationComponents> &lists)
{
    AnnotationComponents result;
    for (const AnnotationComponents &list : lists)
        result.insert(result.end(), list.begin(), list.end());
    return result;
}

// --- Reading and writing ----------------------------------------------------------

void append(UnifiedSymbolAnnotation &annotation, const std::optional<std::string> &toParentID,
            const AnnotationComponents &components)
{
    auto &tree = annotation.layerTree.tree;
    const std::string parent = toParentID.value_or(annotation.layerTree.rootID());
    // The present list is copied out because store() writes to the same tree before the list is
    // set again. It goes back once, after the new nodes are stored: with a and b present,
    // appending c and d gives a, b, c, d. A parent without a list starts from an empty one.
    std::vector<std::string> ids;
    if (const auto *present = tree.findChildren(parent))
        ids = *present;
    for (const AnnotationComponent &component : components) {
        store(tree, component);
        ids.push_back(component.id);
    }
    tree.setChildren(std::move(ids), parent);
}

std::optional<AnnotationComponent> readComponent(const UnifiedSymbolAnnotation &annotation)
{
    return readComponent(annotation, annotation.layerTree.rootID());
}

std::optional<AnnotationComponent> readComponent(const UnifiedSymbolAnnotation &annotation, const std::string &fromID)
{
    // The set lives for one call, so separate reads do not hide nodes from each other.
    std::unordered_set<std::string> visited;
    return read(annotation.layerTree.tree, fromID, visited);
}

void write(UnifiedSymbolAnnotation &annotation, const AnnotationComponent &component)
{
    write(annotation, component, annotation.layerTree.rootID());
}

// Only the top node uses toID; the recursion passes each child its own id. Writing x with the
// child y to the root stores x's node at the root's id and y at y, and the id x is not used.
void write(UnifiedSymbolAnnotation &annotation, const AnnotationComponent &component, const std::string &toID)
{
    auto &tree = annotation.layerTree.tree;
    std::vector<std::string> ids;
    ids.reserve(component.children.size());
    for (const AnnotationComponent &child : component.children) {
        write(annotation, child, child.id);
        ids.push_back(child.id);
    }
    // Set even when empty, unlike in store(): writing a childless component over a node that had
    // children must clear the old list.
    tree.setChildren(std::move(ids), toID);
    tree.setContent(component.node, toID);
}

} // namespace TessaryShared
