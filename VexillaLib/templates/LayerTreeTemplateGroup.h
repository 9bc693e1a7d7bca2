// The "LayerTree" group of a template: the layer tree written as nested empty
// groups named by their style classes, and read back from a parsed template.
#pragma once

#include "VexillaLib/layers/LayerClass.h"
#include "VexillaLib/layers/LayerTree.h"
#include "platform/svg/SvgDocument.h"

#include <optional>
#include <vector>

namespace VexillaLib {

// The numbering state of one write.
struct LayerTreeIterationContext {
    // Mode index by flat index; a position at or past the end holds nothing.
    struct IndexMapping {
        std::vector<std::optional<int>> backing;

        IndexMapping() = default;
        IndexMapping(std::initializer_list<std::optional<int>> values) : backing(values) {}
        std::optional<int> operator[](intptr_t position) const;
        void set(intptr_t position, int value);
        size_t size() const { return backing.size(); }
        friend bool operator==(const IndexMapping &, const IndexMapping &) = default;
    };
    struct RenderingModeIndexInfo {
        int count = 0;
        IndexMapping mapping;
    };

    intptr_t flatCount = 0;
    int groupCount = 0;
    RenderingModeIndexInfo monochromeIndexInfo;
    RenderingModeIndexInfo multicolorIndexInfo;
    RenderingModeIndexInfo hierarchicalIndexInfo;
    int shapeCount = 0;

    RenderingModeIndexInfo &indexInfo(SVGRenderingMode mode);
};

// Writes the tree into groupNode (the document's "LayerTree" group); returns the
// classes of every node written, in writing order.
std::vector<LayerClass> templateGroupNodes(const LayerTree &tree, Platform::SvgNode &groupNode);
// The same, keeping the numbering state for inspection.
std::vector<LayerClass> templateGroupNodes(const LayerTree &tree, Platform::SvgNode &groupNode,
                                           LayerTreeIterationContext &context);

// The tree of a parsed template's "LayerTree" group (a child of the root);
// none without a root or without that group. Draw attachments, which the
// writer numbers within their rendering mode, come back as flat positions of
// the tree read.
std::optional<LayerTree> layerTreeFromTemplateDocument(const Platform::SvgDocument &document);

// Readers of single nodes below the group.
LayerTree layerTreeFromTemplateGroupNode(const Platform::SvgNode &node, const Platform::SvgDocument &document);
std::optional<LayerTree::Layer> layerFromTemplateNode(const Platform::SvgNode &node, const Platform::SvgDocument &document);
std::optional<LayerTree::Shape> shapeFromTemplateNode(const Platform::SvgNode &node, const Platform::SvgDocument &document);

} // namespace VexillaLib
