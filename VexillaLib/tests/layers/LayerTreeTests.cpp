/*
 * Pins down the JSON form of a layer tree, the outline a layer's backing resolves to, and the
 * answers of the tree's queries and edits. Trees are built in memory from nested nodes, where a
 * node holds either a layer or another tree, and are compared by exact JSON text, exact error text
 * or equality of whole objects. Layers refer to contours by index, and the contours themselves are
 * passed in separately, so an index can point past the list. The tests share no mutable state and
 * can run in any order.
 */
#include "VexillaLib/layers/LayerSet.h"
#include "VexillaLib/layers/LayerTree.h"
#include "platform/geometry/PathOps.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VexillaLib;
using Layer = LayerTree::Layer;
using Backing = LayerTree::Backing;
using Shape = LayerTree::Shape;

namespace {

LayerJson parse(const char *text) { return LayerJson::parse(text); }

// Turns a decoding failure into its text, so one EXPECT_EQ checks both that the call threw and
// what it said. A call that succeeds yields "(no error)", which then shows up in the mismatch.
// Exceptions of other types are not caught and fail the calling test.
std::string errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const LayerDecodingError &e) {
        return e.description();
    }
    return "(no error)";
}

MonochromeInfo mono(int motionGroup = 0) { return MonochromeInfo(FillAction::add, false, BaseInfo{.motionGroup = motionGroup}); }

// Builds a layer from plain subpath indices. Monochrome info is present by default, so a test that
// needs a layer without it has to pass std::nullopt explicitly.
Layer layerOver(std::initializer_list<intptr_t> subpaths, std::optional<MonochromeInfo> m = mono(),
                std::optional<MulticolorInfo> mc = std::nullopt, std::optional<HierarchicalInfo> h = std::nullopt,
                std::set<std::string> tags = {})
{
    return Layer(std::move(tags), Backing::subpaths(subpaths), {}, std::move(m), std::move(mc), std::move(h));
}

// The subpath is closed, and its corners run in the same direction for each call, so squares
// differ in place and size but not in winding.
Path square(double x, double y, double side)
{
    Path p;
    p.move({x, y});
    p.addLine({x + side, y});
    p.addLine({x + side, y + side});
    p.addLine({x, y + side});
    p.closeSubpath();
    return p;
}

// The path is normalized before measuring, and the absolute value makes the result independent of
// the direction in which the normalized contours run.
double area(const Path &p) { return std::fabs(Path::from(Platform::normalized(p.path()).get()).signedArea()); }

bool inside(const Path &p, double x, double y) { return Platform::containsPoint(p.path(), {x, y}); }

} // namespace

// MARK: JSON

TEST(LayerTreeJSON, EmptyTree)
{
    EXPECT_EQ(LayerTree(), LayerTree::empty());
    EXPECT_TRUE(LayerTree().isEmpty());
    EXPECT_EQ(LayerTree().toJSON().dump(), R"({"layers":[]})");
    EXPECT_EQ(LayerTree::fromJSON(parse("[]")), LayerTree::empty());
    EXPECT_EQ(LayerTree::fromJSON(parse(R"({"layers":[]})")), LayerTree::empty());
    // Emptiness is about nodes, not layers: a tree whose one node is an empty group has no layer
    // anywhere, yet it is not empty.
    LayerTree nested(LayerTree::Nodes{LayerTree::LayerNode(LayerTree())});
    EXPECT_FALSE(nested.isEmpty());
}

TEST(LayerTreeJSON, KeysAndOrder)
{
    // Tags are given as b, a and come out as a, b, because a std::set iterates in sorted order.
    // The pairs (0,0) and (2,1) are written as two parallel lists, [0,2] and [0,1].
    Layer first(std::set<std::string>{"b", "a"}, Backing::subpaths({SubpathInfo(0, 0), SubpathInfo(2, 1)}), {},
                mono());
    // The opacity of 100 does not appear in the expected text, while the motion group is written
    // even when it is 0.
    Layer inShape({}, Backing::shapes({Shape{FillAction::add, Backing::subpaths({5})}}), {}, std::nullopt,
                  MulticolorInfo(ColorName::systemRedColor, 100));
    LayerTree group(std::set<std::string>{"g"}, LayerTree::Nodes{LayerTree::LayerNode(inShape)});
    LayerTree tree(LayerTree::Nodes{LayerTree::LayerNode(first), LayerTree::LayerNode(group)});
    tree.tags = {"z", "y"};
    // The comparison is on the dumped text, so the order of keys and the absence of spaces are
    // part of what is checked. Adjacent raw strings are joined into one.
    EXPECT_EQ(tree.toJSON().dump(),
              R"({"layers":[{"subpaths":[0,2],"clipStrokeIndices":[0,1],"monochrome":{"motionGroup":0},"tags":["a","b"]},)"
              R"({"layers":[{"shape":[{"subpaths":[5],"action":"add"}],"multicolor":{"color":"systemRedColor","motionGroup":0}}],)"
              R"("tags":["g"]}],"tags":["y","z"]})");
    EXPECT_EQ(LayerTree::fromJSON(tree.toJSON()), tree);

    // With every clip stroke index at 0 the clipStrokeIndices list is left out, and so are the
    // absent infos and empty tags. The subpaths stay in the given order 3, 1 and are not sorted.
    Layer plain = layerOver({3, 1}, std::nullopt);
    EXPECT_EQ(plain.toJSON().dump(), R"({"subpaths":[3,1]})");
}

TEST(LayerTreeJSON, SubpathCoding)
{
    // The two lists are paired up to the end of the shorter one: three subpaths with one clip
    // stroke index give the single pair (1,5), and 2 and 3 are dropped. Without the second list
    // nothing is dropped, and each subpath gets clip stroke index 0.
    Layer cut = Layer::fromJSON(parse(R"({"subpaths":[1,2,3],"clipStrokeIndices":[5]})"));
    EXPECT_EQ(cut.backing, Backing::subpaths({SubpathInfo(1, 5)}));
    Layer zero = Layer::fromJSON(parse(R"({"subpaths":[1,2,3]})"));
    EXPECT_EQ(zero.backing, Backing::subpaths({1, 2, 3}));
    EXPECT_TRUE(zero.clipStrokeIndices.empty());
    // A null "shape" counts as absent. "subpaths" is treated differently: the error cases below
    // show that the key counts as present even when its value is null.
    EXPECT_EQ(Layer::fromJSON(parse(R"({"shape":null,"subpaths":[0]})")).backing, Backing::subpaths({0}));

    // Kept in memory, never coded: a round trip loses it.
    Layer withIndices = layerOver({0});
    withIndices.clipStrokeIndices = {2};
    EXPECT_NE(Layer::fromJSON(withIndices.toJSON()), withIndices);
}

TEST(LayerTreeJSON, Errors)
{
    struct Case {
        const char *json;
        const char *description;
    };
    // Each row has to fail with exactly this text. The shape row without subpaths reports the same
    // error as a layer without them, since a shape carries a backing of its own.
    const Case layerCases[] = {
        {R"({"subpaths":null})", "Container has no subpaths"},
        {R"({"tags":["x"]})", "Layer has no subpaths or shapes"},
        {R"({"shape":[],"subpaths":[0]})", "Layer has both subpaths and shapes"},
        {R"({"shape":[],"subpaths":null})", "Layer has both subpaths and shapes"},
        {R"({"shape":[{"subpaths":[0]}]})", "No value associated with key \"action\""},
        {R"({"shape":[{"subpaths":[0],"action":"draw"}]})", "Cannot initialize FillAction from invalid String value draw"},
        {R"({"shape":[{"action":"add"}]})", "Layer has no subpaths or shapes"},
        {R"({"subpaths":[0],"hierarchical":{"level":9,"motionGroup":0}})", "Invalid hierarchical level"},
        {R"({"subpaths":["0"]})", "Expected an integer"},
        {R"({"subpaths":[0],"monochrome":{}})", "No value associated with key \"motionGroup\""},
    };
    // The JSON is streamed into the failure message so that a failing row can be told from the
    // others in the loop.
    for (const Case &c : layerCases)
        EXPECT_EQ(errorOf([&] { Layer::fromJSON(parse(c.json)); }), c.description) << c.json;

    EXPECT_EQ(errorOf([] { LayerTree::fromJSON(parse(R"({"tags":[]})")); }), "No value associated with key \"layers\"");
    // For these malformed containers the error type is checked and the wording is left open.
    EXPECT_THROW(LayerTree::fromJSON(parse("3")), LayerDecodingError);
    EXPECT_THROW(LayerTree::fromJSON(parse(R"({"layers":3})")), LayerDecodingError);
    EXPECT_THROW(LayerTree::fromJSON(parse(R"([[]])")), LayerDecodingError); // a node must be an object

    // A node with "layers" is a group; layer keys beside it are ignored.
    LayerTree tree = LayerTree::fromJSON(parse(R"([{"layers":[],"subpaths":[1],"tags":["g"]}])"));
    // These two checks are ASSERTs because the lines after them index the first node and rely on
    // it being a group.
    ASSERT_EQ(tree.layers.size(), 1u);
    ASSERT_NE(tree.layers[0].tree(), nullptr);
    EXPECT_EQ(tree.layers[0].tags(), (std::set<std::string>{"g"}));
}

TEST(LayerTreeJSON, HostileNestingIsRefused)
{
    // The text is balanced JSON, 5000 groups opened and then closed, so depth is the only thing to
    // object to. The test fixes the message and that 5000 levels are too many, but not where the
    // limit lies.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += R"({"layers":[)";
    for (int i = 0; i < 5000; ++i)
        deep += "]}";
    EXPECT_EQ(errorOf([&] { LayerTree::fromJSON(parse(deep.c_str())); }), "Layer tree nested too deeply");

    // Shapes can hold shapes, which is a second way to nest besides groups and needs its own depth
    // check. The last "]}" closes the layer that encloses the 5000 shapes.
    std::string shapes = R"({"shape":[)";
    for (int i = 0; i < 5000; ++i)
        shapes += R"({"action":"add","shape":[)";
    for (int i = 0; i < 5000; ++i)
        shapes += "]}";
    shapes += "]}";
    EXPECT_EQ(errorOf([&] { Layer::fromJSON(parse(shapes.c_str())); }), "Layer tree nested too deeply");
}

// MARK: Outlines

TEST(LayerTreeOutline, ShapesMergeInOrder)
{
    // A covers x from 0 to 10, B from 5 to 15 and C from 20 to 24. Taking B from A leaves a 5 by
    // 10 strip of area 50. C touches neither, so inverting with it adds its full 16.
    std::vector<Path> contours = {square(0, 0, 10), square(5, 0, 10), square(20, 0, 4)};
    // ((A u {}) - B) u C
    Layer layer({}, Backing::shapes({Shape{FillAction::add, Backing::subpaths({0})},
                                     Shape{FillAction::subtract, Backing::subpaths({1})},
                                     Shape{FillAction::invert, Backing::subpaths({2})}}));
    auto outline = layer.resolvedPath(contours);
    ASSERT_TRUE(outline);
    EXPECT_NEAR(area(*outline), 50 + 16, 1e-6);
    // One probe for each region: (2,5) lies in A alone, (7,5) in the part of A that B removed, and
    // (22,2) in C. The area alone would not show that the right part is left.
    EXPECT_TRUE(inside(*outline, 2, 5));
    EXPECT_FALSE(inside(*outline, 7, 5));
    EXPECT_TRUE(inside(*outline, 22, 2));

    // Subtracting from nothing leaves nothing, and that is reported as no path at all instead of
    // an empty path. Callers have to test the result before using it.
    Layer subtractFirst({}, Backing::shapes({Shape{FillAction::subtract, Backing::subpaths({0})}}));
    EXPECT_FALSE(subtractFirst.resolvedPath(contours));

    // Indices outside the glyph add nothing.
    EXPECT_FALSE(layerOver({7, -1}).resolvedPath(contours));
    // Index 9 is skipped without spoiling the rest. The two remaining contours come out in the
    // order of the backing, 2 before 0, and are copied as they are.
    auto two = layerOver({2, 0, 9}).resolvedPath(contours);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->subpaths().size(), 2u);
    EXPECT_EQ(two->subpaths()[0], contours[2]);
}

TEST(LayerTreeOutline, BackingHelpers)
{
    // The offset reaches the subpaths inside a shape and changes the subpath index only: (0,1)
    // becomes (3,1), while the clip stroke index and the fill action stay.
    Backing shapes = Backing::shapes({Shape{FillAction::subtract, Backing::subpaths({SubpathInfo(0, 1)})}});
    EXPECT_EQ(shapes.offsettingSubpaths(3),
              Backing::shapes({Shape{FillAction::subtract, Backing::subpaths({SubpathInfo(3, 1)})}}));

    // The result is the union over the shapes, where the clip stroke index is part of the
    // identity: (1,0) and (1,2) remain two entries although both name subpath 1.
    Layer twoShapes({}, Backing::shapes({Shape{FillAction::add, Backing::subpaths({0, 1})},
                                         Shape{FillAction::add, Backing::subpaths({SubpathInfo(1, 2), SubpathInfo(2, 0)})}}));
    EXPECT_EQ(twoShapes.referencedSubpaths(),
              (std::set<SubpathInfo>{SubpathInfo(0), SubpathInfo(1), SubpathInfo(1, 2), SubpathInfo(2)}));
}

// MARK: Queries

TEST(LayerTreeQueries, FlatteningAndWalks)
{
    // Flattening walks depth first, so the contents of a group, including c one level further
    // down, come before the sibling d that follows the group.
    Layer a = layerOver({0}), b = layerOver({1}), c = layerOver({2}), d = layerOver({3});
    LayerTree inner(LayerTree::Nodes{LayerTree::LayerNode(c)});
    LayerTree group(std::set<std::string>{"g"}, LayerTree::Nodes{LayerTree::LayerNode(b), LayerTree::LayerNode(inner)});
    LayerTree tree(LayerTree::Nodes{LayerTree::LayerNode(a), LayerTree::LayerNode(group), LayerTree::LayerNode(d)});
    EXPECT_EQ(tree.flatLayers(), (std::vector<Layer>{a, b, c, d}));
    // The group carries the tag "g" but none of the layers has a tag, so group tags do not count.
    EXPECT_FALSE(LayerTree::containsTaggedLayers(tree.layers));

    LayerTree onlyEmptyGroup(LayerTree::Nodes{LayerTree::LayerNode(LayerTree())});
    bool called = false;
    // The predicate would return true and record the call, so both checks together show that it is
    // not invoked when there is no layer to pass to it.
    EXPECT_FALSE(onlyEmptyGroup.hasLayers([&](const Layer &) { return called = true; }));
    EXPECT_FALSE(called);
}

TEST(LayerTreeQueries, Predicates)
{
    LayerTree thresholds(std::vector<Layer>{layerOver({0}, MonochromeInfo(FillAction::add, false, BaseInfo{.variableThreshold = 2}))});
    EXPECT_TRUE(thresholds.hasVariableLayers());
    EXPECT_FALSE(LayerTree(std::vector<Layer>{layerOver({0})}).hasVariableLayers());
    // A draw range is enough to make a layer variable, even with no threshold set, and multicolor
    // info counts as much as monochrome info.
    LayerTree draw(std::vector<Layer>{layerOver({0}, std::nullopt, MulticolorInfo(ColorName::white, 100, false,
                                                                                   BaseInfo{.variableDrawRange = VariableDrawRange{0, 50}}))});
    EXPECT_TRUE(draw.hasVariableLayers());

    EXPECT_FALSE(LayerTree(std::vector<Layer>{layerOver({0})}).hasCustomGradients());
    // An explicit gradient type counts as custom even when it is flat; a layer that leaves it
    // unset does not.
    LayerTree flat(std::vector<Layer>{layerOver({0}, std::nullopt, std::nullopt,
                                                HierarchicalInfo(HierarchicalGroup::primary, 100, false,
                                                                 BaseInfo{.gradientType = GradientType::flat}))});
    EXPECT_TRUE(flat.hasCustomGradients());

    // The two multicolor infos differ only in opacity. At 10 the layer is not an erase layer, at 0
    // it is, so the flag passed as true is not enough by itself.
    LayerTree clear(std::vector<Layer>{layerOver({0}, std::nullopt, MulticolorInfo(ColorName::white, 10, true))});
    EXPECT_FALSE(LayerTree::containsEraseLayers(SVGRenderingMode::multicolor, clear.layers));
    LayerTree erase(std::vector<Layer>{layerOver({0}, std::nullopt, MulticolorInfo(ColorName::white, 0, true))});
    EXPECT_TRUE(LayerTree::containsEraseLayers(SVGRenderingMode::multicolor, erase.layers));

    auto h = [](int group) {
        return HierarchicalInfo(HierarchicalGroup::secondary, 100, false, BaseInfo{.motionGroup = group});
    };
    // Two layers share group 1 and it is reported once. Group 7 belongs to monochrome info and
    // must not leak into the hierarchical answer.
    LayerTree groups(std::vector<Layer>{layerOver({0}, std::nullopt, std::nullopt, h(1)),
                                        layerOver({1}, std::nullopt, std::nullopt, h(1)),
                                        layerOver({2}, std::nullopt, std::nullopt, h(2)), layerOver({3}, mono(7))});
    EXPECT_EQ(LayerTree::motionGroups(SVGRenderingMode::hierarchical, groups.layers), (std::set<int>{1, 2}));

    // The predicate sees the info of the requested mode. The layer has no multicolor info, so that
    // query is false even though its monochrome info can pulse.
    auto pulses = [](const BaseInfo &i) { return i.canPulse; };
    LayerTree pulse(std::vector<Layer>{layerOver({0}, MonochromeInfo(FillAction::add, false, BaseInfo{.canPulse = true}))});
    EXPECT_TRUE(LayerTree::containsLayers(SVGRenderingMode::monochrome, pulses, pulse.layers));
    EXPECT_FALSE(LayerTree::containsLayers(SVGRenderingMode::multicolor, pulses, pulse.layers));
}

TEST(LayerTreeQueries, AnnotatedSubpaths)
{
    // A layer without info in any mode is not annotated. Its subpath 0 is left out both when it is
    // alone in its group and when an annotated layer sits beside it.
    Layer bare = layerOver({0}, std::nullopt);
    LayerTree first(LayerTree::Nodes{LayerTree::LayerNode(LayerTree(std::vector<Layer>{bare})),
                                     LayerTree::LayerNode(layerOver({1}))});
    EXPECT_EQ(LayerTree::annotatedSubpathIndices(first.layers), (std::set<intptr_t>{1}));
    LayerTree second(LayerTree::Nodes{LayerTree::LayerNode(LayerTree(std::vector<Layer>{bare, layerOver({2})}))});
    EXPECT_EQ(LayerTree::annotatedSubpathIndices(second.layers), (std::set<intptr_t>{2}));
}

TEST(LayerTreeQueries, PreviewCompatibleContourOrder)
{
    // Contours that no layer uses come first, from the highest index down, followed by those of
    // the layers in order: of 5 contours, 4 and 3 are unused, then come 0, 1 and 2.
    LayerTree tree(std::vector<Layer>{layerOver({0, 1}), layerOver({2})});
    EXPECT_EQ(tree.previewCompatibleContourOrder(5), (std::vector<intptr_t>{4, 3, 0, 1, 2}));
    LayerTree shared(std::vector<Layer>{layerOver({0, 1}), layerOver({1, 2})});
    EXPECT_EQ(shared.previewCompatibleContourOrder(3), (std::vector<intptr_t>{0, 1, 2}));
    EXPECT_EQ(LayerTree().previewCompatibleContourOrder(3), (std::vector<intptr_t>{2, 1, 0}));
    EXPECT_EQ(LayerTree().previewCompatibleContourOrder(0), (std::vector<intptr_t>{}));
    // Index 9 is beyond the two contours and is dropped, while the unused contour 0 still leads,
    // so the result holds each existing contour once.
    LayerTree outside(std::vector<Layer>{layerOver({9, 1})});
    EXPECT_EQ(outside.previewCompatibleContourOrder(2), (std::vector<intptr_t>{0, 1}));
}

TEST(LayerTreeQueries, LayerClassesNumberWithinTheMode)
{
    // Attachments name tree positions, here a at 0 and b at 1. In monochrome b has no info and is
    // skipped in the count, so a, c and d are numbered 0, 1 and 2.
    ClipStrokeAttachment toA;
    toA.attachingLayerIndex = 0;
    ClipStrokeAttachment toB;
    toB.attachingLayerIndex = 1;
    Layer a = layerOver({3});
    Layer b = layerOver({3}, std::nullopt, MulticolorInfo(ColorName::white, 100));
    Layer c = layerOver({1}, MonochromeInfo(FillAction::add, false, BaseInfo{.drawAttachments = {toA}}));
    Layer d = layerOver({1}, MonochromeInfo(FillAction::add, false, BaseInfo{.drawAttachments = {toA, toB}}));
    LayerTree tree(std::vector<Layer>{a, b, c, d});

    auto three = tree.layerClasses(3, SVGRenderingMode::monochrome);
    ASSERT_TRUE(three);
    // Layer b uses subpath 3 as well, but as a multicolor layer it adds no class here.
    ASSERT_EQ(three->size(), 1u);
    EXPECT_EQ((*three)[0].index, 0);
    auto one = tree.layerClasses(1, SVGRenderingMode::monochrome);
    ASSERT_EQ(one->size(), 2u);
    EXPECT_EQ((*one)[0].index, 1);
    EXPECT_EQ((*one)[0].clipStrokeAttachments[0].attachingLayerIndex, 0);
    // One attachment names a layer without a monochrome class: all stay as written.
    EXPECT_EQ((*one)[1].index, 2);
    EXPECT_EQ((*one)[1].clipStrokeAttachments[1].attachingLayerIndex, 1);
    // A tree answers for a mode none of its layers use with a present but empty list, which is why
    // the result can be dereferenced directly.
    EXPECT_TRUE(tree.layerClasses(5, SVGRenderingMode::hierarchical)->empty());
}

TEST(LayerTreeQueries, MonochromeSimpleLayers)
{
    // No value means the tree cannot be expressed as simple layers. An invert fill causes that,
    // and so does a backing made of shapes, even where the layer has no monochrome info.
    EXPECT_FALSE(LayerTree(std::vector<Layer>{layerOver({0}, MonochromeInfo(FillAction::invert))}).monochromeSimpleLayers());
    Layer shapes({}, Backing::shapes({Shape{FillAction::add, Backing::subpaths({0})}}));
    EXPECT_FALSE(LayerTree(std::vector<Layer>{shapes}).monochromeSimpleLayers());
    // Having nothing to show in monochrome is not a failure: the list is present and empty.
    auto none = LayerTree(std::vector<Layer>{layerOver({0}, std::nullopt)}).monochromeSimpleLayers();
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    auto one = LayerTree(std::vector<Layer>{layerOver({1, 0}, mono(), std::nullopt, std::nullopt, {"t"})}).monochromeSimpleLayers();
    ASSERT_EQ(one->size(), 1u);
    EXPECT_EQ((*one)[0].subpaths, (std::set<SubpathInfo>{SubpathInfo(0), SubpathInfo(1)}));
    EXPECT_EQ((*one)[0].tags, (std::set<std::string>{"t"}));
}

TEST(LayerTreeQueries, EditsAndRemapping)
{
    // One subpath has a clip stroke index and all three modes carry info, so the remapping and the
    // later edits can show that they leave the other parts alone.
    Layer l({}, Backing::subpaths({SubpathInfo(0, 1), SubpathInfo(1, 0), SubpathInfo(2, 0)}), {}, mono(),
            MulticolorInfo(ColorName::white, 100, false, BaseInfo{.variableThreshold = 3}),
            HierarchicalInfo(HierarchicalGroup::primary, 100));
    l.tags = {"kept"};
    LayerTree tree(std::set<std::string>{"dropped"},
                   LayerTree::Nodes{LayerTree::LayerNode(LayerTree(std::set<std::string>{"also"},
                                                                   LayerTree::Nodes{LayerTree::LayerNode(l)}))});
    // The map is applied in one step, so 0 and 2 swap. Applied one entry after the other, 0 would
    // go to 2 and straight back to 0. Subpath 1 is not in the map and stays, and (0,1) becomes
    // (2,1) with its clip stroke index intact.
    LayerTree remapped = LayerTree::remappingSubpaths({{0, 2}, {2, 0}}, tree.layers);
    // Remapping drops the tags of the root and of the nested group, while the grouping itself and
    // the tags of the layers are kept.
    EXPECT_TRUE(remapped.tags.empty());
    EXPECT_TRUE(remapped.layers[0].tree()->tags.empty());
    Layer moved = remapped.flatLayers()[0];
    EXPECT_EQ(moved.backing, Backing::subpaths({SubpathInfo(2, 1), SubpathInfo(1, 0), SubpathInfo(0, 0)}));
    EXPECT_EQ(moved.tags, l.tags);

    LayerTree copy = tree;
    // The threshold has to be checked before the next call, because removing the layer info leaves
    // no multicolor value to look into.
    copy.removeVariableThresholds(SVGRenderingMode::multicolor);
    EXPECT_FALSE(copy.flatLayers()[0].multicolor->baseInfo.variableThreshold);
    // This takes away one mode's info and keeps the layer, so the other two modes still find
    // theirs.
    copy.removeLayerInfo(SVGRenderingMode::multicolor);
    EXPECT_FALSE(LayerTree::containsLayers(SVGRenderingMode::multicolor, copy.layers));
    EXPECT_EQ(copy.flatLayers()[0].monochrome, l.monochrome);
    EXPECT_EQ(copy.flatLayers()[0].hierarchical, l.hierarchical);
    // The original shares nothing with the edited copy.
    EXPECT_EQ(tree.flatLayers()[0], l);
}
