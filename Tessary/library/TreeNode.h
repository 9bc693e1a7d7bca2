// Outline algorithms over any tree whose nodes are handles onto shared
// storage: a node type offers
//   ID id() const;                          // hashable or ordered identifier
//   std::vector<Node> children() const;
//   void setChildren(std::vector<Node>);    // seen through every copy
// A node below a root is addressed by an index path, the child offsets that
// lead to it (the empty path is the root itself). Identifiers need not be
// unique: the walk visits the first node met with each identifier only, so
// a node listed twice, or a cycle, is walked once.
//
// Paths come from the user's drags and drops: one that addresses no node, or
// an offset beyond the children, is refused (nullopt or false) and nothing
// changes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tessary {

using IndexPath = std::vector<std::size_t>;

namespace TreeNode {

// The node the path leads to from root; nullopt when it leaves the tree.
template <typename Node>
std::optional<Node> node(const Node &root, const IndexPath &path)
{
    Node current = root;
    for (const std::size_t offset : path) {
        std::vector<Node> children = current.children();
        if (offset >= children.size())
            return std::nullopt;
        current = std::move(children[offset]);
    }
    return current;
}

// Replaces the node at a non-empty path in its parent's children; false when
// the path is empty or leaves the tree.
template <typename Node>
bool setNode(const Node &root, const IndexPath &path, Node replacement)
{
    if (path.empty())
        return false;
    std::optional<Node> parent = node(root, IndexPath(path.begin(), path.end() - 1));
    if (!parent)
        return false;
    std::vector<Node> children = parent->children();
    if (path.back() >= children.size())
        return false;
    children[path.back()] = std::move(replacement);
    parent->setChildren(std::move(children));
    return true;
}

// Breadth-first over the descendants of root (root itself is not visited);
// visit(id, path) returning false ends the walk; its exceptions pass through.
template <typename Node, typename Visit>
void forEachUniqueDescendant(const Node &root, Visit &&visit)
{
    using ID = std::decay_t<decltype(root.id())>;
    std::deque<std::pair<Node, IndexPath>> queue;
    const std::vector<Node> top = root.children();
    for (std::size_t offset = 0; offset < top.size(); ++offset)
        queue.emplace_back(top[offset], IndexPath{offset});
    std::set<ID> visited;
    while (!queue.empty()) {
        auto [current, path] = std::move(queue.front());
        queue.pop_front();
        const ID id = current.id();
        if (visited.contains(id))
            continue;
        if (!visit(id, path))
            return;
        visited.insert(id);
        const std::vector<Node> children = current.children();
        for (std::size_t offset = 0; offset < children.size(); ++offset) {
            IndexPath childPath = path;
            childPath.push_back(offset);
            queue.emplace_back(children[offset], std::move(childPath));
        }
    }
}

// The path of the first descendant, in walk order, with that identifier;
// never the empty path.
template <typename Node, typename ID>
std::optional<IndexPath> indexPathForDescendant(const Node &root, const ID &id)
{
    std::optional<IndexPath> found;
    forEachUniqueDescendant(root, [&](const auto &visited, const IndexPath &path) {
        if (!(visited == id))
            return true;
        found = path;
        return false;
    });
    return found;
}

// Whether node's identifier occurs strictly below other.
template <typename Node>
bool isDescendant(const Node &node, const Node &other)
{
    return indexPathForDescendant(other, node.id()).has_value();
}

namespace detail {

// Parent path → the set of child offsets below it; empty paths give nothing.
inline std::map<IndexPath, std::set<std::size_t>> groupByParent(const std::vector<IndexPath> &paths)
{
    std::map<IndexPath, std::set<std::size_t>> groups;
    for (const IndexPath &path : paths) {
        if (path.empty())
            continue;
        groups[IndexPath(path.begin(), path.end() - 1)].insert(path.back());
    }
    return groups;
}

// Each group's parent node, when every group addresses existing children.
template <typename Node>
std::optional<std::vector<std::pair<Node, std::set<std::size_t>>>>
parentsOf(const Node &root, const std::map<IndexPath, std::set<std::size_t>> &groups)
{
    std::vector<std::pair<Node, std::set<std::size_t>>> pairs;
    for (const auto &[parentPath, childIndices] : groups) {
        std::optional<Node> parent = node(root, parentPath);
        if (!parent || (!childIndices.empty() && *childIndices.rbegin() >= parent->children().size()))
            return std::nullopt;
        pairs.emplace_back(std::move(*parent), childIndices);
    }
    return pairs;
}

template <typename Node>
void removeOffsets(Node &parent, const std::set<std::size_t> &childIndices)
{
    std::vector<Node> children = parent.children();
    std::vector<Node> kept;
    kept.reserve(children.size());
    for (std::size_t offset = 0; offset < children.size(); ++offset)
        if (!childIndices.contains(offset))
            kept.push_back(std::move(children[offset]));
    parent.setChildren(std::move(kept));
}

} // namespace detail

// Removes the addressed nodes from their parents; offsets refer to the
// children as they were before. False, and nothing removed, when a path
// leaves the tree.
template <typename Node>
bool removeDescendants(const Node &root, const std::vector<IndexPath> &paths)
{
    auto pairs = detail::parentsOf(root, detail::groupByParent(paths));
    if (!pairs)
        return false;
    for (auto &[parent, childIndices] : *pairs)
        detail::removeOffsets(parent, childIndices);
    return true;
}

// Inserts the nodes, in order, into the children of the node at the path
// without its last entry, at the offset of the last entry (0 for the empty
// path). False when the place is not in the tree.
template <typename Node>
bool insertDescendants(const Node &root, const std::vector<Node> &nodes, const IndexPath &path)
{
    const IndexPath parentPath = path.empty() ? IndexPath{} : IndexPath(path.begin(), path.end() - 1);
    const std::size_t offset = path.empty() ? 0 : path.back();
    std::optional<Node> parent = node(root, parentPath);
    if (!parent)
        return false;
    std::vector<Node> children = parent->children();
    if (offset > children.size())
        return false;
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(offset), nodes.begin(), nodes.end());
    parent->setChildren(std::move(children));
    return true;
}

// Moves the addressed nodes so that they stand, in the order given, at the
// destination. False, and nothing changed, when the destination is empty or
// not in the tree, a node would move into itself or below itself, or a path
// leaves the tree.
template <typename Node>
bool moveDescendants(const Node &root, const std::vector<IndexPath> &sources, const IndexPath &destination)
{
    if (destination.empty())
        return false;
    const IndexPath parentPath(destination.begin(), destination.end() - 1);
    std::optional<Node> parent = node(root, parentPath);
    if (!parent)
        return false;
    std::vector<Node> moving;
    for (const IndexPath &source : sources) {
        if (source.empty())
            return false;
        std::optional<Node> moved = node(root, source);
        if (!moved || parent->id() == moved->id() || isDescendant(*parent, *moved))
            return false;
        moving.push_back(std::move(*moved));
    }
    const auto groups = detail::groupByParent(sources);
    auto pairs = detail::parentsOf(root, groups);
    if (!pairs)
        return false;
    std::size_t offset = destination.back();
    std::size_t removedFromParent = 0;
    if (const auto own = groups.find(parentPath); own != groups.end()) {
        removedFromParent = own->second.size();
        offset -= static_cast<std::size_t>(
            std::count_if(own->second.begin(), own->second.end(), [&](std::size_t moved) { return moved < destination.back(); }));
    }
    if (offset > parent->children().size() - removedFromParent)
        return false;
    for (auto &[groupParent, childIndices] : *pairs)
        detail::removeOffsets(groupParent, childIndices);
    std::vector<Node> children = parent->children();
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(std::min(offset, children.size())), moving.begin(),
                    moving.end());
    parent->setChildren(std::move(children));
    return true;
}

} // namespace TreeNode

} // namespace Tessary
