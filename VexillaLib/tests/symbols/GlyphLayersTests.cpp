/*
 * Glyph contours are split into SVG nodes by the layer classes they carry, for a layer tree and
 * for the older layer sets. The tests compare each node's path with contours joined in the
 * expected order, then look at the classes assigned to it. Contours are visited in the order
 * passed in, followed by those it leaves out, and only neighbours in that sequence can share a
 * node.
 */
#include "GlyphFixtures.h"

#include "VexillaLib/layers/LayerSet.h"
#include "VexillaLib/layers/LayerTree.h"
#include "VexillaLib/templates/GlyphLayers.h"

#include <gtest/gtest.h>

using namespace VexillaLib;
using namespace GlyphFixtures;
using Layer = LayerTree::Layer;
using Backing = LayerTree::Backing;

namespace {

// Four squares in a row, 0 to 3 from left to right.
Glyph fourSquares()
{
    // Square i spans x 20i to 20i + 10, so the squares never touch and each stays a contour of its
    // own.
    Path p;
    for (int i = 0; i < 4; ++i)
        addRect(p, i * 20, 0, i * 20 + 10, 10);
    return glyphOf(p, std::nullopt, std::nullopt);
}

// Contours 0 and 2 in one layer of every mode, contour 1 in another.
LayerTree twoLayers()
{
    // Contour 3 is named by neither layer, which gives the tests a contour without classes from
    // any layer.
    auto layer = [](std::initializer_list<intptr_t> subpaths, ColorName color) {
        return Layer({}, Backing::subpaths(subpaths), {}, MonochromeInfo(FillAction::add),
                     MulticolorInfo(std::move(color), 100), HierarchicalInfo(HierarchicalGroup::primary, 100));
    };
    return LayerTree(std::vector<Layer>{layer({0, 2}, ColorName::systemRedColor), layer({1}, ColorName::systemBlueColor)});
}

// The contours are joined in the order given and not in index order, so a comparison with the
// result also checks the visiting order.
Path joined(const Glyph &g, std::initializer_list<std::size_t> contours)
{
    std::vector<Path> parts;
    for (std::size_t i : contours)
        parts.push_back(g.contours()[i]);
    return Path::joining(parts);
}

} // namespace

TEST(GlyphLayers, WithoutLayersTheWholeOutlineIsOneNode)
{
    const Glyph g = fourSquares();
    // An order is passed on purpose: with no layers it has no effect, and the single node equals
    // the glyph's path in its own contour order.
    const std::vector<std::int64_t> order{2, 0};
    const std::vector<SVGNode> nodes = g.layers(LayerTree::empty(), order);
    ASSERT_EQ(nodes.size(), 1u);
    ASSERT_TRUE(nodes[0].path());
    EXPECT_EQ(*nodes[0].path(), g.path());
    EXPECT_TRUE(nodes[0].layerAssignments.empty());
}

TEST(GlyphLayers, RunsOfContoursWithEqualClassesShareANode)
{
    const Glyph g = fourSquares();
    const LayerTree tree = twoLayers();
    const std::vector<std::int64_t> order{2, 0};
    const std::vector<SVGNode> nodes = g.layers(tree, order);
    // Visited 2, 0, 1, 3: 2 and 0 share their classes, 1 and 3 stand alone.
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(*nodes[0].path(), joined(g, {2, 0}));
    EXPECT_EQ(*nodes[1].path(), joined(g, {1}));
    EXPECT_EQ(*nodes[2].path(), joined(g, {3}));
    for (CSSClassType type : {CSSClassType::multicolor, CSSClassType::hierarchical, CSSClassType::monochrome})
        EXPECT_EQ(nodes[0].layerAssignments.at(type).size(), 1u);
    // The preview entry exists but is empty for a layer tree; at() would throw if it were missing.
    EXPECT_TRUE(nodes[0].layerAssignments.at(CSSClassType::preview).empty());

    // Indices that name no contour are passed over.
    const std::vector<std::int64_t> odd{7, -1, 1};
    const std::vector<SVGNode> oddNodes = g.layers(tree, odd);
    // Visited 1, 0, 2, 3.
    ASSERT_EQ(oddNodes.size(), 3u);
    EXPECT_EQ(*oddNodes[0].path(), joined(g, {1}));
    EXPECT_EQ(*oddNodes[1].path(), joined(g, {0, 2}));
}

TEST(GlyphLayers, LegacySetsCarryThePreviewOfTheRunsFirstContour)
{
    const Glyph g = fourSquares();
    const LayerSetsContainer sets(twoLayers());
    const std::vector<std::int64_t> order{2, 0};
    // The same order again, in the index type that previewClasses takes. Both calls must use one
    // order for their results to match.
    const std::vector<intptr_t> orderIndices{2, 0};
    const std::vector<SVGNode> nodes = g.layers(sets, order);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(*nodes[0].path(), joined(g, {2, 0}));

    const auto previews = previewClasses(sets, std::span<const Path>(g.contours()), orderIndices, {});
    ASSERT_TRUE(previews);
    const auto &preview = nodes[0].layerAssignments.at(CSSClassType::preview);
    ASSERT_EQ(preview.size(), 1u);
    // The run holds contours 2 and 0, and the node carries the preview found under 2, where the
    // run starts.
    EXPECT_EQ(preview[0], CSSClassRepresentable(previews->at(2)));
}
