// Annotation components: a small value tree of layer-tree nodes that the
// generators compose, transform (rename ids, renumber subpaths, change infos)
// and write into a unified annotation in one step, and that a subtree of an
// annotation can be read back into.
#pragma once

#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/geometry/SymbolPath.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace TessaryShared {

struct AnnotationComponent {
    using Node = LayerTree<UnifiedLayerInfo>::Node;
    // Element k selects a child at depth k + 1 below the component it is used on.
    using IndexPath = std::vector<std::size_t>;

    // The id the node bears in the layer tree once written.
    std::string id;
    Node node;
    // Become the node's children, in this order.
    std::vector<AnnotationComponent> children;

    // The descendant a non-empty path addresses. A path that leaves the
    // children at some depth is a programming error and stops the process;
    // indexPath(for:) only gives paths that stay inside.
    const AnnotationComponent &operator[](const IndexPath &path) const;
    AnnotationComponent &operator[](const IndexPath &path);

    // The path of the first descendant with that id: the component's own
    // children first, then, child by child, deeper. Never the receiver itself.
    std::optional<IndexPath> indexPath(const std::string &forID) const;

    // A copy with every id (its own included) replaced by the function's result.
    AnnotationComponent mapIDs(const std::function<std::string(const std::string &)> &transform) const;

    // Renumbers the subpaths of every layer, children before their parent;
    // indices the function maps to none are dropped. The favoured subpath of
    // each tie of a layer (ultralight, regular, black), a place among the
    // layer's own subpaths, moves with its subpath to that subpath's new place;
    // a dropped subpath clears it. An exception of the function ends the walk:
    // what was mapped before keeps its new indices, the failing layer its old
    // ones.
    void mapSubpathIndices(const std::function<std::optional<SubpathIndex>(SubpathIndex)> &transform);
    // Every layer and shape group info, children before their parent.
    void modifyInfo(const std::function<void(UnifiedLayerInfo &)> &modify);
    // Every node, groups included, children before their parent.
    void modifyNodes(const std::function<void(Node &)> &modify);
    // Whether some layer or shape group info satisfies the predicate: the node
    // itself first, then its children depth first. An exception of the
    // predicate propagates.
    bool containsInfo(const std::function<bool(const UnifiedLayerInfo &)> &where) const;

    // Ids, nodes and children element by element.
    friend bool operator==(const AnnotationComponent &, const AnnotationComponent &) = default;
};

using AnnotationComponents = std::vector<AnnotationComponent>;

// Components of one node: a layer with no children; a group or shape group
// with the given children.
AnnotationComponent component(const Layer<UnifiedLayerInfo> &layer, std::string id);
AnnotationComponent component(const LayerGroup &group, std::string id, AnnotationComponents children = {});
AnnotationComponent component(const ShapeGroup<UnifiedLayerInfo> &shapeGroup, std::string id,
                              AnnotationComponents children = {});

// The rules that join the parts of a component list, in the order they stand.
struct AnnotationBuilder {
    static AnnotationComponents buildExpression(AnnotationComponent component) { return {std::move(component)}; }
    static AnnotationComponents buildExpression(std::optional<AnnotationComponent> component);
    static AnnotationComponents buildExpression(std::optional<AnnotationComponents> components);
    static AnnotationComponents buildBlock(std::initializer_list<AnnotationComponents> lists);
    static AnnotationComponents buildOptional(std::optional<AnnotationComponents> list);
    static AnnotationComponents buildEitherFirst(AnnotationComponents list) { return list; }
    static AnnotationComponents buildEitherSecond(AnnotationComponents list) { return list; }
    static AnnotationComponents buildArray(const std::vector<AnnotationComponents> &lists);
};

// --- Between components and an annotation -------------------------------------

// Stores each component (children first) and lists them after the present
// children of the parent (the root without one). The ids are assumed to be new
// to the annotation.
void append(UnifiedSymbolAnnotation &annotation, const std::optional<std::string> &toParentID,
            const AnnotationComponents &components);

// The subtree under an id, or the whole tree from the root. Each id is read
// once, at its first place depth first: a node listed under two parents, or
// one closing a cycle, is left out of its later places. None for an id
// without content or one already read.
std::optional<AnnotationComponent> readComponent(const UnifiedSymbolAnnotation &annotation);
std::optional<AnnotationComponent> readComponent(const UnifiedSymbolAnnotation &annotation, const std::string &fromID);

// Writes the component's node under the target id (the root without one; the
// component's own id is not used there) and its children at their own ids,
// replacing the target's children list. Former children stay stored but are
// no longer reached.
void write(UnifiedSymbolAnnotation &annotation, const AnnotationComponent &component);
void write(UnifiedSymbolAnnotation &annotation, const AnnotationComponent &component, const std::string &toID);

} // namespace TessaryShared
