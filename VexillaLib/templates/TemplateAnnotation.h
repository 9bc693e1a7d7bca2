// The annotation a template writer holds while it writes: a layer tree, one
// legacy container for every configuration, or one per configuration; how it is
// brought down to what a version can express, and how one glyph becomes the
// classed outline nodes of a configuration.
#pragma once

#include "VexillaLib/layers/LayerSet.h"
#include "VexillaLib/layers/LayerTree.h"
#include "VexillaLib/symbols/Glyph.h"
#include "VexillaLib/templates/SVGNode.h"
#include "VexillaLib/templates/Template.h"

#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <variant>
#include <vector>

namespace VexillaLib {

using ContourOrder = std::vector<intptr_t>;
using PreviewClassMap = std::map<intptr_t, LayerPreviewClass>;

class Template::Annotation {
public:
    struct Unified {
        LayerSetsContainer container;
        std::optional<ContourOrder> order;
    };
    struct Mixed {
        std::unordered_map<Symbol::Configuration, LayerSetsContainer> containers;
        std::unordered_map<Symbol::Configuration, ContourOrder> orders;
    };

    static Annotation tree(LayerTree tree) { return Annotation(Value(std::move(tree))); }
    static Annotation unified(LayerSetsContainer container, std::optional<ContourOrder> order = std::nullopt)
    {
        return Annotation(Value(Unified{std::move(container), std::move(order)}));
    }
    static Annotation mixed(Mixed mixed) { return Annotation(Value(std::move(mixed))); }

    const LayerTree *treeValue() const { return std::get_if<LayerTree>(&value_); }
    const Unified *unifiedValue() const { return std::get_if<Unified>(&value_); }
    const Mixed *mixedValue() const { return std::get_if<Mixed>(&value_); }

    // tree: no top-level node; unified: the container's sets all absent; mixed: every container so.
    bool isEmpty() const;

    // Replaces the annotation by one the version can express: trees below 5.0
    // become legacy sets (without the tree's own tags), which lose what older
    // versions cannot hold.
    void adapt(Version version);

    // Stores a legacy contour order where one is missing.
    void ensureSubpathOrder(const Glyph &glyph, const Symbol::Configuration &configuration);

    // The outline nodes of one configuration's glyph, each with the classes of
    // its contours per rendering mode; a stored order entry outside the glyph's
    // contours is skipped.
    std::vector<SVGNode> nodes(const Glyph &glyph, const Symbol::Configuration &configuration,
                               bool includePreviewData, bool verboseNodes, Version version);

private:
    using Value = std::variant<LayerTree, Unified, Mixed>;
    explicit Annotation(Value value) : value_(std::move(value)) {}
    Value value_;
};

// A container brought down to a version: no sets before 3.0; 3.0 drops the
// monochrome set and the version 4 and 5 attributes; 4.0 the version 5 ones.
LayerSetsContainer adapted(const LayerSetsContainer &container, Template::Version version);

// The node builders over one glyph's contours. The full order is the given
// order, then every other contour index ascending; entries outside the
// contours are skipped. Verbose builders make one node per contour; merging
// ones join neighbours whose layer classes (all but preview) are the same.
std::vector<SVGNode> legacyNodes(const LayerSetsContainer &container, std::span<const intptr_t> order,
                                 std::span<const Path> contours, const std::optional<PreviewClassMap> &previews,
                                 bool verbose);
std::vector<SVGNode> treeNodes(const LayerTree &tree, std::span<const intptr_t> order, std::span<const Path> contours,
                               bool verbose);

// Legacy contour order and preview colours of a glyph (the layer model's
// per-mode ordering and preview paths), as the legacy builders use them.
ContourOrder legacyContourOrder(const Glyph &glyph, const LayerSetsContainer &container);
std::optional<PreviewClassMap> legacyPreviewClasses(const Glyph &glyph, const LayerSetsContainer &container,
                                                    std::span<const intptr_t> order);

} // namespace VexillaLib
