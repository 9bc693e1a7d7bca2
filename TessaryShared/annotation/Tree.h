// An ordered tree of identifiers, each node with an optional content value.
// The tree stores no positions: index paths are walked on demand. Nodes exist
// only through their entries (content, parent link, children list), so content
// can outlive detachment and a detached subtree stays in the value.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace TessaryShared {

template <class ID, class Content, class Hash = std::hash<ID>>
class Tree {
public:
    using IDList = std::vector<ID>;
    using IndexPath = std::vector<std::size_t>;
    using ChildrenMap = std::unordered_map<ID, IDList, Hash>;

    // The node index paths start from; set by the user.
    std::optional<ID> rootID;

    Tree() = default;

    // --- Reading -----------------------------------------------------------

    std::optional<Content> content(const ID &id) const
    {
        if (const Content *c = findContent(id))
            return *c;
        return std::nullopt;
    }
    // Borrowed view of a node's content; null when it has none.
    const Content *findContent(const ID &id) const
    {
        auto it = contentStorage_.find(id);
        return it == contentStorage_.end() ? nullptr : &it->second;
    }

    std::optional<ID> parent(const ID &id) const
    {
        auto it = parentStorage_.find(id);
        if (it == parentStorage_.end())
            return std::nullopt;
        return it->second;
    }

    std::optional<IDList> children(const ID &id) const
    {
        if (const IDList *c = findChildren(id))
            return *c;
        return std::nullopt;
    }
    // Borrowed view of a node's children list; null when it has no entry.
    const IDList *findChildren(const ID &id) const
    {
        auto it = childrenStorage_.find(id);
        return it == childrenStorage_.end() ? nullptr : &it->second;
    }

    // Subscript by parent: reading as children(), writing an absent list changes nothing.
    std::optional<IDList> childrenOfParentID(const ID &id) const { return children(id); }
    void setChildrenOfParentID(const ID &id, std::optional<IDList> list)
    {
        if (list)
            setChildren(std::move(*list), id);
    }

    const ChildrenMap &flattenedStructure() const { return childrenStorage_; }

    // Whether a is a proper ancestor of b. Bounded by the number of parent
    // links so that a cycle made through setChildren cannot hang the walk.
    bool idIsAncestorOfID(const ID &a, const ID &b) const
    {
        std::size_t steps = parentStorage_.size();
        auto it = parentStorage_.find(b);
        while (it != parentStorage_.end() && steps-- > 0) {
            if (it->second == a)
                return true;
            it = parentStorage_.find(it->second);
        }
        return false;
    }

    bool idCanBeAddedToParentID(const ID &id, const ID &parentID) const
    {
        return !(id == parentID) && !idIsAncestorOfID(id, parentID);
    }

    std::optional<IndexPath> indexPath(const ID &id) const
    {
        if (!rootID)
            return std::nullopt;
        IndexPath reversed;
        ID current = id;
        std::size_t steps = parentStorage_.size() + 1;
        for (auto p = parentStorage_.find(current); p != parentStorage_.end(); p = parentStorage_.find(current)) {
            if (steps-- == 0)
                return std::nullopt;
            const IDList *siblings = findChildren(p->second);
            if (!siblings)
                return std::nullopt;
            auto pos = std::find(siblings->begin(), siblings->end(), current);
            if (pos == siblings->end())
                return std::nullopt;
            reversed.push_back(static_cast<std::size_t>(pos - siblings->begin()));
            current = p->second;
        }
        if (!(current == *rootID))
            return std::nullopt;
        return IndexPath(reversed.rbegin(), reversed.rend());
    }

    // The node at a path from the root; the empty path gives the root.
    std::optional<ID> idAt(const IndexPath &path) const
    {
        if (!rootID)
            return std::nullopt;
        return descend(*rootID, path);
    }

    // The node at a non-empty path from the root (the empty path gives none).
    std::optional<ID> childAtIndexPath(const IndexPath &path) const
    {
        if (!rootID)
            return std::nullopt;
        return childAtIndexPath(path, *rootID);
    }

    // The node at a non-empty path below id.
    std::optional<ID> childAtIndexPath(const IndexPath &path, const ID &id) const
    {
        if (path.empty())
            return std::nullopt;
        return descend(id, path);
    }

    // First node in depth-first pre-order from the root whose content satisfies pred.
    template <class Pred>
    std::optional<ID> idWhere(Pred &&pred) const
    {
        if (!rootID)
            return std::nullopt;
        std::optional<ID> found;
        preOrder(*rootID, [&](const ID &id) {
            const Content *c = findContent(id);
            if (c && pred(*c)) {
                found = id;
                return false;
            }
            return true;
        });
        return found;
    }

    friend bool operator==(const Tree &a, const Tree &b)
        requires requires(const Content &x) { { x == x } -> std::convertible_to<bool>; }
    {
        return a.rootID == b.rootID && a.contentStorage_ == b.contentStorage_
            && a.parentStorage_ == b.parentStorage_ && a.childrenStorage_ == b.childrenStorage_;
    }

    // --- Changing ----------------------------------------------------------

    void setContent(Content content, const ID &id) { contentStorage_.insert_or_assign(id, std::move(content)); }

    // Replaces a parent's children list; old children lose their parent link
    // (they keep content and children), new children gain it.
    void setChildren(IDList list, const ID &id)
    {
        if (auto it = childrenStorage_.find(id); it != childrenStorage_.end()) {
            for (const ID &old : it->second) {
                auto p = parentStorage_.find(old);
                if (p != parentStorage_.end() && p->second == id)
                    parentStorage_.erase(p);
            }
        }
        for (const ID &child : list)
            parentStorage_.insert_or_assign(child, id);
        childrenStorage_.insert_or_assign(id, std::move(list));
    }

    void removeIDFromParent(const ID &id)
    {
        auto p = parentStorage_.find(id);
        if (p == parentStorage_.end())
            return;
        const ID parentID = p->second;
        const IDList *siblings = findChildren(parentID);
        if (!siblings)
            return;
        IDList rest;
        rest.reserve(siblings->size());
        for (const ID &s : *siblings)
            if (!(s == id))
                rest.push_back(s);
        setChildren(std::move(rest), parentID);
    }

    // Inserts id under parentID at index (0 ... number of children). Positions
    // come from drops: one out of range is refused, as is a node that is
    // already attached somewhere (it would be listed under two parents) or one
    // that would become its own descendant. Returns whether it was inserted.
    bool insertID(const ID &id, const ID &parentID, std::size_t index)
    {
        if (!canAttach(id, parentID))
            return false;
        const auto found = childrenStorage_.find(parentID);
        if (index > (found == childrenStorage_.end() ? 0 : found->second.size()))
            return false;
        attach(id, parentID, index);
        return true;
    }
    bool prependID(const ID &id, const ID &parentID) { return insertID(id, parentID, 0); }
    bool appendID(const ID &id, const ID &parentID)
    {
        if (!canAttach(id, parentID))
            return false;
        const auto found = childrenStorage_.find(parentID);
        attach(id, parentID, found == childrenStorage_.end() ? 0 : found->second.size());
        return true;
    }

    // Moves a block of nodes under parentID so that it ends where the drop
    // point stood among the remaining children. Repeated identifiers count
    // once (first occurrence). False and no change when a node cannot be added
    // there or index is beyond the parent's current children.
    bool moveIDs(const IDList &ids, const ID &parentID, std::size_t index)
    {
        const IDList old = childrenOrEmpty(parentID);
        if (index > old.size())
            return false;
        IDList block;
        block.reserve(ids.size());
        std::unordered_set<ID, Hash> seen;
        std::size_t target = index;
        for (const ID &id : ids) {
            if (!seen.insert(id).second)
                continue;
            if (!idCanBeAddedToParentID(id, parentID))
                return false;
            auto pos = std::find(old.begin(), old.end(), id);
            if (pos != old.end() && static_cast<std::size_t>(pos - old.begin()) < index)
                --target;
            block.push_back(id);
        }
        for (const ID &id : block)
            removeIDFromParent(id);
        IDList list = childrenOrEmpty(parentID);
        target = std::min(target, list.size());
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(target), block.begin(), block.end());
        setChildren(std::move(list), parentID);
        return true;
    }

    // Removes a node and its whole subtree (content, children entries, parent
    // links). rootID is left as it is.
    void deleteID(const ID &id)
    {
        if (auto p = parentStorage_.find(id); p != parentStorage_.end()) {
            const ID parentID = p->second;
            if (const IDList *siblings = findChildren(parentID)) {
                IDList rest;
                for (const ID &s : *siblings)
                    if (!(s == id))
                        rest.push_back(s);
                setChildren(std::move(rest), parentID);
            }
        }
        // Iterative so that deep subtrees cannot exhaust the stack.
        std::vector<ID> pending{id};
        while (!pending.empty()) {
            ID current = std::move(pending.back());
            pending.pop_back();
            contentStorage_.erase(current);
            IDList kids;
            if (auto c = childrenStorage_.find(current); c != childrenStorage_.end()) {
                kids = std::move(c->second);
                childrenStorage_.erase(c);
            }
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                auto p = parentStorage_.find(*it);
                if (p != parentStorage_.end() && p->second == current)
                    parentStorage_.erase(p);
                pending.push_back(*it);
            }
        }
    }

    // Every stored content, attached or not.
    template <class F>
    void modifyContent(F &&transform)
    {
        for (auto &[id, c] : contentStorage_)
            c = transform(std::as_const(c));
    }

    // As modifyContent with a transform that may throw; on a throw the tree
    // keeps all its former content.
    template <class F>
    void adjustContent(F &&transform)
    {
        auto updated = contentStorage_;
        for (auto &[id, c] : updated)
            c = transform(std::as_const(c));
        contentStorage_ = std::move(updated);
    }

    // The content of id and all its descendants, pre-order.
    template <class F>
    void recursivelyAdjustContent(const ID &id, F &&transform)
    {
        preOrder(id, [&](const ID &node) {
            if (auto it = contentStorage_.find(node); it != contentStorage_.end())
                it->second = transform(std::as_const(it->second));
            return true;
        });
    }

    // As recursivelyAdjustContent with a transform of (identifier, content).
    template <class F>
    void modifyContentOfDescendantsOfID(const ID &id, F &&transform)
    {
        preOrder(id, [&](const ID &node) {
            if (auto it = contentStorage_.find(node); it != contentStorage_.end())
                it->second = transform(node, std::as_const(it->second));
            return true;
        });
    }

    // Copies the subtree below sourceID of source under destinationID,
    // naming each copied child idModifier(source child). The destination's
    // earlier children are detached; its own parent link is untouched.
    template <class F>
    void copy(const Tree &source, const ID &sourceID, const ID &destinationID, F &&idModifier)
    {
        if (const Content *c = source.findContent(sourceID))
            setContent(*c, destinationID);
        IDList destinationChildren;
        if (const IDList *kids = source.findChildren(sourceID)) {
            std::vector<std::pair<ID, ID>> pairs;
            pairs.reserve(kids->size());
            for (const ID &kid : *kids)
                pairs.emplace_back(kid, idModifier(kid));
            for (const auto &[from, to] : pairs)
                copy(source, from, to, idModifier);
            for (auto &pair : pairs)
                destinationChildren.push_back(std::move(pair.second));
        }
        setChildren(std::move(destinationChildren), destinationID);
    }

    // Depth-first pre-order from id over children lists; visit returns false to stop.
    template <class Visit>
    void preOrder(const ID &id, Visit &&visit) const
    {
        std::vector<ID> pending{id};
        while (!pending.empty()) {
            ID current = std::move(pending.back());
            pending.pop_back();
            if (!visit(std::as_const(current)))
                return;
            if (const IDList *kids = findChildren(current))
                for (auto it = kids->rbegin(); it != kids->rend(); ++it)
                    pending.push_back(*it);
        }
    }

private:
    bool canAttach(const ID &id, const ID &parentID) const
    {
        return idCanBeAddedToParentID(id, parentID) && !parentStorage_.contains(id);
    }

    // Puts a node that has no parent into the parent's list at index (within
    // it): the other children's links stay as they are, so that a parent of
    // a thousand children takes its next one without walking them.
    void attach(const ID &id, const ID &parentID, std::size_t index)
    {
        IDList &list = childrenStorage_[parentID];
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), id);
        parentStorage_.insert_or_assign(id, parentID);
    }

    IDList childrenOrEmpty(const ID &id) const
    {
        const IDList *c = findChildren(id);
        return c ? *c : IDList{};
    }

    std::optional<ID> descend(ID current, const IndexPath &path) const
    {
        for (std::size_t position : path) {
            const IDList *kids = findChildren(current);
            if (!kids || position >= kids->size())
                return std::nullopt;
            current = (*kids)[position];
        }
        return current;
    }

    std::unordered_map<ID, Content, Hash> contentStorage_;
    std::unordered_map<ID, ID, Hash> parentStorage_;
    ChildrenMap childrenStorage_;
};

} // namespace TessaryShared
