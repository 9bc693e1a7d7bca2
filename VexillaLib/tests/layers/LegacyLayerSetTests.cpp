/*
 * Checks the per-mode layer sets and the conversion between them and a single layer tree. A tree
 * layer can hold info for several modes at once, while a set lists the layers of one mode, so
 * converting to a tree merges matching layers and converting back splits them. Positions differ
 * between the two forms, which is why draw attachments, which name a layer by position, have to be
 * renumbered on the way. A container also tells an absent set from a present but empty one, and
 * several expectations rest on that difference.
 */
#include "VexillaLib/layers/LayerSet.h"
#include "VexillaLib/layers/LayerTree.h"

#include <gtest/gtest.h>

using namespace VexillaLib;
using Layer = LayerTree::Layer;
using Backing = LayerTree::Backing;

namespace {

using MonoLayer = SimpleLayer<MonochromeInfo>;
using MultiLayer = SimpleLayer<MulticolorInfo>;
using HierLayer = SimpleLayer<HierarchicalInfo>;

MonochromeInfo mono(int group = 0, std::vector<ClipStrokeAttachment> attachments = {})
{
    return MonochromeInfo(FillAction::add, false, BaseInfo{.motionGroup = group, .drawAttachments = attachments});
}
MulticolorInfo multi(ColorName color = ColorName::systemRedColor, std::vector<ClipStrokeAttachment> attachments = {})
{
    return MulticolorInfo(color, 100, false, BaseInfo{.drawAttachments = attachments});
}
HierarchicalInfo hier(HierarchicalGroup level = HierarchicalGroup::primary)
{
    return HierarchicalInfo(level, 100);
}

// The layer index is the part a conversion may renumber. The flag and the subpath index are filled
// in so that comparing whole layers also notices when the rest of an attachment is lost.
ClipStrokeAttachment attachTo(std::int64_t layer)
{
    ClipStrokeAttachment a;
    a.flags = ClipStrokeAttachmentFlags::hasStartProgress;
    a.attachingLayerIndex = layer;
    a.subpathIndices = {9};
    return a;
}

// Monochrome info has no default here, so each caller states which modes the layer belongs to.
Layer layer(std::initializer_list<intptr_t> subpaths, std::optional<MonochromeInfo> m,
            std::optional<MulticolorInfo> mc = std::nullopt, std::optional<HierarchicalInfo> h = std::nullopt,
            std::set<std::string> tags = {})
{
    return Layer(std::move(tags), Backing::subpaths(subpaths), {}, std::move(m), std::move(mc), std::move(h));
}

// Builds entries with the default clip stroke index, so a comparison with the result also requires
// that index to be the default.
std::set<SubpathInfo> S(std::initializer_list<intptr_t> indices)
{
    std::set<SubpathInfo> s;
    for (intptr_t i : indices)
        s.insert(SubpathInfo(i));
    return s;
}

} // namespace

TEST(LayerSet, EmptySet)
{
    // A set without layers answers each query with an empty or false result, so callers need no
    // separate check.
    LayerSet<MonochromeInfo> set;
    EXPECT_TRUE(set.layerClasses(0).empty());
    EXPECT_FALSE(set.hasMotionGroups());
    EXPECT_FALSE(set.hasVariableThresholds());
    EXPECT_FALSE(set.hasEraseLayers());
    EXPECT_TRUE(set.subpathSet().empty());
}

TEST(LayerSet, LayerClassesOfOneSubpath)
{
    // A class index is the position in the whole set and not among the matches: subpath 5 is used
    // by layers 0 and 2, so the indices are 0 and 2. The last layer lists subpath 5 with two clip
    // stroke indices but still yields one class.
    LayerSet<MonochromeInfo> set{MonoLayer({5}, mono(0), {"b", "a"}), MonoLayer({1}, mono(1)),
                                 MonoLayer({SubpathInfo(5, 0), SubpathInfo(5, 1)}, mono(1))};
    auto classes = set.layerClasses(5);
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].index, 0);
    EXPECT_EQ(classes[0].tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(classes[0].motionGroup, 0);
    EXPECT_EQ(classes[1].index, 2);
    EXPECT_EQ(classes[1].motionGroup, 1);
    EXPECT_TRUE(classes[1].subpaths.empty());

    // When the layers of a set are all in one motion group, the class names no group, even though
    // that group is 3 and not the default.
    LayerSet<MonochromeInfo> shared{MonoLayer({5}, mono(3)), MonoLayer({5}, mono(3))};
    for (const LayerClass &c : shared.layerClasses(5))
        EXPECT_FALSE(c.motionGroup);
}

TEST(LayerSet, AttributeReductions)
{
    // The fields set here differ from their defaults, so a cleared field can be told from a kept
    // one.
    MonochromeInfo info(FillAction::add, false,
                        BaseInfo{.variableThreshold = 40, .motionGroup = 2, .canPulse = true, .canRotate = true});
    LayerSet<MonochromeInfo> set{MonoLayer({0}, info, {"t"})};
    const BaseInfo &v4 = set.removingV4Attributes().layers[0].info.baseInfo;
    EXPECT_EQ(v4, (BaseInfo{.motionGroup = 0, .canRotate = true}));
    const BaseInfo &v5 = set.removingV5Attributes().layers[0].info.baseInfo;
    EXPECT_EQ(v5, (BaseInfo{.variableThreshold = 40, .canRotate = true}));
    // Tags belong to the layer and not to its info, so reducing the info leaves them in place.
    EXPECT_EQ(set.removingV4Attributes().layers[0].tags, (std::set<std::string>{"t"}));
}

TEST(LayerSetsContainer, PresentEmptySetsCount)
{
    // A present set without layers makes the container non-empty. Queries for that mode give an
    // empty list, while queries for an absent mode give no value.
    LayerSetsContainer c(LayerSet<MonochromeInfo>{});
    EXPECT_FALSE(c.isEmpty());
    EXPECT_TRUE(LayerSetsContainer::empty().isEmpty());
    ASSERT_TRUE(c.layerClasses(0, SVGRenderingMode::monochrome));
    EXPECT_TRUE(c.layerClasses(0, SVGRenderingMode::monochrome)->empty());
    EXPECT_FALSE(c.layerClasses(0, SVGRenderingMode::multicolor));
    EXPECT_TRUE(c.layerset(SVGRenderingMode::monochrome));
    EXPECT_FALSE(c.layerset(SVGRenderingMode::hierarchical));

    // Both modes hold erase layers, but removal touches only the one it is asked for. The
    // monochrome set loses both of its layers and stays present and empty; it does not turn into
    // an absent set.
    LayerSetsContainer erase(LayerSet<MonochromeInfo>{MonoLayer({0}, MonochromeInfo(FillAction::subtract)),
                                                      MonoLayer({1}, MonochromeInfo(FillAction::subtract))},
                             LayerSet<MulticolorInfo>{MultiLayer({0}, MulticolorInfo(ColorName::white, 0, true))});
    EXPECT_TRUE(erase.layerset(SVGRenderingMode::monochrome)->hasEraseLayers());
    erase.removeEraseLayers(SVGRenderingMode::monochrome);
    ASSERT_TRUE(erase.monochrome);
    EXPECT_TRUE(erase.monochrome->layers.empty());
    EXPECT_EQ(erase.multicolor->layers.size(), 1u);

    LayerSetsContainer all(LayerSet<MonochromeInfo>{MonoLayer({0}, mono())},
                           LayerSet<MulticolorInfo>{MultiLayer({0}, multi())},
                           LayerSet<HierarchicalInfo>{HierLayer({1}, hier())});
    // The classes of the modes are gathered into one list: contour 0 is in monochrome and
    // multicolor and gives 2, contour 1 is in hierarchical and gives 1, contour 2 is nowhere and
    // gives an empty list.
    auto classes = all.allLayerClasses(0);
    EXPECT_EQ(classes.size(), 2u);
    EXPECT_EQ(all.allLayerClasses(1).size(), 1u);
    EXPECT_TRUE(all.allLayerClasses(2).empty());
}

TEST(LayerSet, JSON)
{
    // Subpaths are held in an ordered set, so 2, 0 is written as 0, 2. A tree layer would keep the
    // given order.
    LayerSet<MonochromeInfo> set{MonoLayer({2, 0}, mono())};
    EXPECT_EQ(set.toJSON().dump(), R"([{"subpaths":[0,2],"info":{"motionGroup":0}}])");
    // Entries sort by subpath and then by clip stroke index, giving (1,0), (1,2), (3,0) and so the
    // parallel lists [1,1,3] and [0,2,0]. Subpath 1 is written twice because the pairs have to
    // line up.
    LayerSet<MulticolorInfo> tagged{
        MultiLayer({SubpathInfo(3, 0), SubpathInfo(1, 2), SubpathInfo(1, 0)}, multi(), {"y", "x"})};
    EXPECT_EQ(tagged.toJSON().dump(),
              R"([{"subpaths":[1,1,3],"clipStrokeIndices":[0,2,0],"info":{"color":"systemRedColor","motionGroup":0},"tags":["x","y"]}])");
    EXPECT_EQ(LayerSet<MulticolorInfo>::fromJSON(tagged.toJSON()), tagged);

    // A null entry in the array is passed over, unlike a number in the same place, which is an
    // error in the list below.
    auto skipped = LayerSet<MonochromeInfo>::fromJSON(LayerJson::parse(R"([null,{"subpaths":[1],"info":{"motionGroup":0}}])"));
    EXPECT_EQ(skipped, (LayerSet<MonochromeInfo>{MonoLayer({1}, mono())}));
    EXPECT_TRUE(LayerSet<MonochromeInfo>::fromJSON(LayerJson::parse("[]")).layers.empty());

    const char *bad[] = {R"({})", R"([{"info":{"motionGroup":0}}])", R"([{"subpaths":[1]}])",
                         R"([{"subpaths":[1],"info":{"level":8,"motionGroup":0}}])", R"([3])"};
    // The rows are decoded as hierarchical because that info has a level, which the fourth row
    // needs for its value of 8 to be looked at.
    for (const char *text : bad)
        EXPECT_THROW(LayerSet<HierarchicalInfo>::fromJSON(LayerJson::parse(text)), LayerDecodingError) << text;
}

// MARK: Sets to tree

TEST(LegacyToTree, MergesForwardOnly)
{
    EXPECT_EQ(LayerTree(LayerSetsContainer::empty()), LayerTree());
    // Present but empty sets give the same tree as absent ones, so this difference does not
    // survive a trip through a tree.
    EXPECT_EQ(LayerTree(LayerSetsContainer(LayerSet<MonochromeInfo>{}, LayerSet<MulticolorInfo>{})), LayerTree());

    // Same sets in the same order merge layer by layer.
    LayerTree pairs(LayerSetsContainer(LayerSet<MonochromeInfo>{MonoLayer({1}, mono()), MonoLayer({2}, mono())},
                                       LayerSet<MulticolorInfo>{MultiLayer({1}, multi()), MultiLayer({2}, multi())}));
    EXPECT_EQ(pairs, LayerTree(std::vector<Layer>{layer({1}, mono(), multi()), layer({2}, mono(), multi())}));

    // A later mode only matches forward of its previous match.
    LayerTree crossed(LayerSetsContainer(LayerSet<MonochromeInfo>{MonoLayer({1}, mono()), MonoLayer({2}, mono())},
                                         LayerSet<MulticolorInfo>{MultiLayer({2}, multi()), MultiLayer({1}, multi())}));
    // Multicolor {2} matches the second layer, and the search for {1} goes on after that point.
    // The first layer is already behind it, so {1} is appended as a layer of its own.
    EXPECT_EQ(crossed, LayerTree(std::vector<Layer>{layer({1}, mono()), layer({2}, mono(), multi()),
                                                    layer({1}, std::nullopt, multi())}));

    // The first of two equal candidates takes the match, and the second monochrome layer stays
    // without multicolor info. One layer is never merged into two places.
    LayerTree twice(LayerSetsContainer(LayerSet<MonochromeInfo>{MonoLayer({4}, mono(1)), MonoLayer({4}, mono(2))},
                                       LayerSet<MulticolorInfo>{MultiLayer({4}, multi())}));
    EXPECT_EQ(twice, LayerTree(std::vector<Layer>{layer({4}, mono(1), multi()), layer({4}, mono(2))}));

    // Layers match on the full pair, so (1,0) and (1,2) stay apart although both name subpath 1.
    LayerTree clipStroke(LayerSetsContainer(LayerSet<MonochromeInfo>{MonoLayer({SubpathInfo(1, 0)}, mono())},
                                            LayerSet<MulticolorInfo>{MultiLayer({SubpathInfo(1, 2)}, multi())}));
    EXPECT_EQ(clipStroke.layers.size(), 2u);

    // With the earlier modes absent, the hierarchical layers form the tree by themselves, in their
    // own order.
    LayerTree onlyHier(LayerSetsContainer(std::nullopt, std::nullopt,
                                          LayerSet<HierarchicalInfo>{HierLayer({0}, hier()), HierLayer({1}, hier())}));
    EXPECT_EQ(onlyHier, LayerTree(std::vector<Layer>{layer({0}, std::nullopt, std::nullopt, hier()),
                                                     layer({1}, std::nullopt, std::nullopt, hier())}));
}

TEST(LegacyToTree, TagsComeFromTheFirstPresentMode)
{
    // Tags are not united when layers merge: the monochrome "x" wins and "y" is lost. With
    // monochrome absent, the multicolor tags are used.
    LayerTree both(LayerSetsContainer(LayerSet<MonochromeInfo>{MonoLayer({0}, mono(), {"x"})},
                                      LayerSet<MulticolorInfo>{MultiLayer({0}, multi(), {"y"})}));
    EXPECT_EQ(both.flatLayers()[0].tags, (std::set<std::string>{"x"}));
    LayerTree multiOnly(LayerSetsContainer(std::nullopt, LayerSet<MulticolorInfo>{MultiLayer({0}, multi(), {"y"})}));
    EXPECT_EQ(multiOnly.flatLayers()[0].tags, (std::set<std::string>{"y"}));
}

// MARK: Tree to sets

TEST(TreeToLegacy, SplitAndRenumber)
{
    EXPECT_EQ(LayerSetsContainer(LayerTree()), LayerSetsContainer::empty());
    // A mode with no layers becomes an absent set and not an empty one, so a tree that holds just
    // an empty group converts to the empty container.
    EXPECT_EQ(LayerSetsContainer(LayerTree(LayerTree::Nodes{LayerTree::LayerNode(LayerTree())})),
              LayerSetsContainer::empty());

    // L0 mono+multi, L1 multi only, L2 mono+multi attached to L0 and L1.
    Layer l0 = layer({0}, mono(), multi());
    Layer l1 = layer({1}, std::nullopt, multi(ColorName::white));
    Layer l2 = layer({2}, mono(0, {attachTo(0)}), multi(ColorName::black, {attachTo(1)}));
    LayerSetsContainer sets(LayerTree(std::vector<Layer>{l0, l1, l2}));
    ASSERT_TRUE(sets.monochrome);
    ASSERT_TRUE(sets.multicolor);
    EXPECT_FALSE(sets.hierarchical);
    ASSERT_EQ(sets.monochrome->layers.size(), 2u);
    ASSERT_EQ(sets.multicolor->layers.size(), 3u);
    EXPECT_EQ(sets.monochrome->layers[1].subpaths, S({2}));
    // L2 moves to position 1 in the monochrome set because L1 is skipped, but its target L0 is at
    // 0 in both numberings. The multicolor set skips nothing, so the target 1 stays 1 there.
    EXPECT_EQ(sets.monochrome->layers[1].info.baseInfo.drawAttachments[0].attachingLayerIndex, 0);
    EXPECT_EQ(sets.multicolor->layers[2].info.baseInfo.drawAttachments[0].attachingLayerIndex, 1);

    // Attached to a layer outside the mode: the attachments keep the tree position.
    Layer l2b = layer({2}, mono(0, {attachTo(0), attachTo(1)}));
    LayerSetsContainer kept(LayerTree(std::vector<Layer>{l0, l1, l2b}));
    EXPECT_EQ(kept.monochrome->layers[1].info.baseInfo.drawAttachments[0].attachingLayerIndex, 0);
    // Position 1 in this monochrome set is the attaching layer itself, so the kept 1 can be read
    // only as a tree position.
    EXPECT_EQ(kept.monochrome->layers[1].info.baseInfo.drawAttachments[1].attachingLayerIndex, 1);

    // Later or negative positions neither fail nor move.
    Layer early = layer({3}, mono(0, {attachTo(5)}));
    Layer negative = layer({4}, mono(0, {attachTo(-1)}));
    LayerSetsContainer odd(LayerTree(std::vector<Layer>{early, negative}));
    EXPECT_EQ(odd.monochrome->layers[0].info.baseInfo.drawAttachments[0].attachingLayerIndex, 5);
    EXPECT_EQ(odd.monochrome->layers[1].info.baseInfo.drawAttachments[0].attachingLayerIndex, -1);
}

TEST(TreeToLegacy, ShapesAndGroups)
{
    // A set has no notion of shapes, so their subpaths are pooled: {0,1} and {1,2} give {0,1,2},
    // and the add and subtract actions are gone.
    Layer shaped({"own"}, Backing::shapes({LayerTree::Shape{FillAction::add, Backing::subpaths({0, 1})},
                                           LayerTree::Shape{FillAction::subtract, Backing::subpaths({1, 2})}}),
                 {}, std::nullopt, std::nullopt, hier());
    LayerTree tree(LayerTree::Nodes{LayerTree::LayerNode(LayerTree(std::set<std::string>{"group"},
                                                                   LayerTree::Nodes{LayerTree::LayerNode(shaped)}))});
    LayerSetsContainer sets(tree);
    ASSERT_TRUE(sets.hierarchical);
    EXPECT_EQ(sets.hierarchical->layers[0].subpaths, S({0, 1, 2}));
    // The layer's own tags are carried over, and the tag of the enclosing group is not added to
    // them.
    EXPECT_EQ(sets.hierarchical->layers[0].tags, (std::set<std::string>{"own"}));
}

// Draw attachments refer to flat positions in a tree and to set positions in
// legacy sets; a round trip through the sets must land on the same layers.
TEST(TreeToLegacy, RoundTripKeepsAttachmentTargets)
{
    Layer l0 = layer({0}, mono());
    Layer l1 = layer({1}, std::nullopt, multi());
    // The target L1 is at tree position 1. L0 has no multicolor info, so the attachment becomes 0
    // in the multicolor set and has to be 1 again after the way back.
    Layer l2 = layer({2}, std::nullopt, multi(ColorName::white, {attachTo(1)}));
    LayerTree tree(std::vector<Layer>{l0, l1, l2});
    LayerSetsContainer sets(tree);
    // In the multicolor set L1 is the first layer.
    EXPECT_EQ(sets.multicolor->layers[1].info.baseInfo.drawAttachments[0].attachingLayerIndex, 0);
    LayerTree back(sets);
    EXPECT_EQ(back, tree);
    std::vector<Layer> flat = back.flatLayers();
    std::int64_t target = flat[2].multicolor->baseInfo.drawAttachments[0].attachingLayerIndex;
    // Follows the restored index to a layer and checks its subpath, so the test states which layer
    // is meant and not just a number. The cast is needed because the stored index is signed.
    EXPECT_EQ(flat[static_cast<std::size_t>(target)].referencedSubpaths(), S({1}));

    // A flat tree whose layers are in every mode comes back unchanged.
    Layer a = layer({0}, mono(), multi(), hier(), {"t"});
    // Both layers occur in each mode, so a layer has the same position in the tree and in the
    // three sets, and the attachments to 0 need no change. Merging then pairs the layers up again
    // in order.
    Layer b = layer({1, 2}, mono(0, {attachTo(0)}), multi(ColorName::black, {attachTo(0)}),
                    hier(HierarchicalGroup::quinary));
    LayerTree full(std::vector<Layer>{a, b});
    EXPECT_EQ(LayerTree(LayerSetsContainer(full)), full);
}
