// The core annotation of one symbol: an ordered tree whose leaves are layers
// over the symbol's subpaths (or over shapes merging subpaths), each with up to
// one info per rendering mode. Nested trees are groups with tags of their own.
//
// Outlines are built from the glyph's contour list (one Path per contour, in
// contour order): a subpath index outside that list contributes nothing.
#pragma once

#include "VexillaLib/layers/CSSClassType.h"
#include "VexillaLib/layers/LayerClass.h"
#include "VexillaLib/layers/LayerInfo.h"
#include "VexillaLib/layers/LayerJSON.h"
#include "VexillaLib/paths/Path.h"
#include "VexillaLib/paths/SubpathInfo.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace VexillaLib {

template <class Info>
struct LayerSet;
template <class Info>
struct SimpleLayer;
struct LayerSetsContainer;

// One Path per contour of a glyph, indexed by subpath number.
using ContourList = std::span<const Path>;

// The given contours joined in the given order (an index may repeat); indices
// outside the list are skipped; no index gives an empty path.
Path contoursAt(ContourList contours, std::span<const intptr_t> indices);

class LayerTree {
public:
    struct Shape;

    struct Backing {
        using Subpaths = std::vector<SubpathInfo>;
        using Shapes = std::vector<Shape>;
        std::variant<Subpaths, Shapes> value;

        Backing() = default;
        static Backing subpaths(std::vector<SubpathInfo> infos = {});
        // Each number with clip-stroke index 0.
        static Backing subpaths(std::initializer_list<intptr_t> indices);
        static Backing subpathIndices(std::span<const intptr_t> indices);
        static Backing shapes(std::vector<Shape> shapes);

        const Subpaths *subpathList() const { return std::get_if<Subpaths>(&value); }
        const Shapes *shapeList() const { return std::get_if<Shapes>(&value); }

        // The union of the shapes' outlines (subtract removes, add and invert
        // unite), non-zero rule; none when nothing is left.
        std::optional<Path> resolvedPathIn(ContourList contours) const;
        // Every subpath used, through nested shapes.
        std::set<SubpathInfo> referencedSubpaths() const;
        Backing offsettingSubpaths(intptr_t offset) const;
        // Subpath indices that are keys of the map take its value.
        Backing remappingSubpaths(const std::map<intptr_t, intptr_t> &mapping) const;

        friend bool operator==(const Backing &, const Backing &);
    };

    struct Shape {
        FillAction action = FillAction::add;
        Backing backing;

        // The outline of the backing; the shape's own action is applied by its container.
        std::optional<Path> resolvedPath(ContourList contours) const { return backing.resolvedPathIn(contours); }
        Shape offsettingSubpaths(intptr_t offset) const { return {action, backing.offsettingSubpaths(offset)}; }

        LayerJson toJSON() const;
        static Shape fromJSON(const LayerJson &json);

        friend bool operator==(const Shape &, const Shape &) = default;
    };

    struct Layer {
        Backing backing;
        std::optional<MonochromeInfo> monochrome;
        std::optional<MulticolorInfo> multicolor;
        std::optional<HierarchicalInfo> hierarchical;
        std::set<std::string> tags;
        // Kept with the layer and compared, never coded.
        std::vector<intptr_t> clipStrokeIndices;

        Layer() = default;
        Layer(std::set<std::string> tags, Backing backing, std::vector<intptr_t> clipStrokeIndices = {},
              std::optional<MonochromeInfo> monochrome = std::nullopt,
              std::optional<MulticolorInfo> multicolor = std::nullopt,
              std::optional<HierarchicalInfo> hierarchical = std::nullopt);

        std::set<SubpathInfo> referencedSubpaths() const { return backing.referencedSubpaths(); }
        std::optional<Path> resolvedPath(ContourList contours) const { return backing.resolvedPathIn(contours); }

        bool takesPart(SVGRenderingMode mode) const;
        // The animation record of the mode's info; none when the layer takes no part.
        const BaseInfo *baseInfo(SVGRenderingMode mode) const;
        // The info of the mode erases (subtract; clear-behind at opacity 0).
        bool isErase(SVGRenderingMode mode) const;
        std::optional<LayerClass> cssClass(SVGRenderingMode mode, int index, std::vector<SubpathInfo> subpaths,
                                           std::vector<std::string> tags) const;
        // No info in any mode.
        bool isUnannotated() const { return !monochrome && !multicolor && !hierarchical; }

        LayerJson toJSON() const;
        static Layer fromJSON(const LayerJson &json);

        friend bool operator==(const Layer &, const Layer &) = default;
    };

    class LayerNode {
    public:
        LayerNode(Layer layer) : value_(std::move(layer)) {}
        LayerNode(LayerTree tree) : value_(std::make_shared<const LayerTree>(std::move(tree))) {}

        const Layer *layer() const { return std::get_if<Layer>(&value_); }
        const LayerTree *tree() const;
        Layer *mutableLayer() { return std::get_if<Layer>(&value_); }
        // Copies a shared nested tree before handing it out.
        LayerTree *mutableTree();

        const std::set<std::string> &tags() const;
        void setTags(std::set<std::string> tags);

        bool isUnannotated() const;
        bool hasLayers(const std::function<bool(const Layer &)> &block) const;

        LayerJson toJSON() const;
        // An object with "layers" is a nested tree, any other object a layer.
        static LayerNode fromJSON(const LayerJson &json);

        friend bool operator==(const LayerNode &a, const LayerNode &b);

    private:
        std::variant<Layer, std::shared_ptr<const LayerTree>> value_;
    };

    using Nodes = std::vector<LayerNode>;

    std::set<std::string> tags;
    Nodes layers;

    LayerTree() = default;
    LayerTree(std::set<std::string> tags, Nodes nodes) : tags(std::move(tags)), layers(std::move(nodes)) {}
    explicit LayerTree(Nodes nodes) : layers(std::move(nodes)) {}
    explicit LayerTree(std::vector<Layer> layers, std::set<std::string> tags = {});
    // Merges legacy per-mode sets: layers over equal subpath sets become one
    // layer, matched forward only; draw attachments move from set positions to
    // the positions of the merged layers.
    explicit LayerTree(const LayerSetsContainer &legacy);

    static const LayerTree &empty();
    // Only the top level counts: an empty nested tree makes the tree non-empty.
    bool isEmpty() const { return layers.empty(); }
    const LayerTree &asTree() const { return *this; }

    // JSON: {"layers": [...], "tags": [...]}; a bare array of nodes reads as a tree without tags.
    LayerJson toJSON() const;
    static LayerTree fromJSON(const LayerJson &json);

    // MARK: Queries

    // Depth first, nested trees in place.
    std::vector<Layer> flatLayers() const;
    static std::vector<Layer> flattenLayers(const Nodes &nodes);
    bool hasLayers(const std::function<bool(const Layer &)> &block) const;
    // Some layer of the mode has a variable draw range, else some a variable threshold.
    bool hasVariableLayers() const;
    // Some layer of some mode has gradient type flat or sizes its gradient to the layer.
    bool hasCustomGradients() const;

    static bool containsLayers(SVGRenderingMode mode, const Nodes &nodes);
    static bool containsShapes(const Nodes &nodes);
    static bool containsEraseLayers(SVGRenderingMode mode, const Nodes &nodes);
    // Some layer of the mode whose info's animation record passes the test.
    static bool containsLayers(SVGRenderingMode mode, const std::function<bool(const BaseInfo &)> &where,
                               const Nodes &nodes);
    static bool containsTaggedLayers(const Nodes &nodes);
    static std::set<int> motionGroups(SVGRenderingMode mode, const Nodes &nodes);
    static std::set<intptr_t> annotatedSubpathIndices(const Nodes &nodes);
    static bool isFlatAndShapeless(const Nodes &nodes);
    // The monochrome layers as legacy simple layers; none when a layer has
    // shapes or an invert action.
    std::optional<std::vector<SimpleLayer<MonochromeInfo>>> monochromeSimpleLayers() const;
    // Renumbers subpaths after the contours were reordered; group tags are dropped.
    static LayerTree remappingSubpaths(const std::map<intptr_t, intptr_t> &mapping, const Nodes &nodes);
    void removeLayerInfo(SVGRenderingMode mode);
    void removeVariableThresholds(SVGRenderingMode mode);

    // Unused contours first (highest index first), then each top-level node's
    // contours in ascending order; a permutation of 0..<numContours.
    std::vector<intptr_t> previewCompatibleContourOrder(intptr_t numContours) const;

    // The classes of the layers containing a subpath in a mode, each numbered
    // by its position among the mode's layers; attachments are renumbered the
    // same way. The tree must hold no shapes (shape layers are passed over).
    std::optional<std::vector<LayerClass>> layerClasses(intptr_t subpath, SVGRenderingMode mode) const;

    friend bool operator==(const LayerTree &a, const LayerTree &b)
    {
        return a.tags == b.tags && a.layers == b.layers;
    }
};

} // namespace VexillaLib
