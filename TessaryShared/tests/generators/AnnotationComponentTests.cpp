#include "TessaryShared/generators/AnnotationComponent.h"

#include "TessaryShared/tests/annotation/UnifiedTreeBuilder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace TessaryShared;
using UnifiedTreeTesting::drawing;
using UnifiedTreeTesting::TreeBuilder;
using UnifiedTreeTesting::with;
using Info = UnifiedLayerInfo;
using Path = AnnotationComponent::IndexPath;

AnnotationComponent layer(const std::string &id, SubpathIndexSet indices, Info info = drawing())
{
    return component(Layer<Info>(std::move(info), std::move(indices)), id);
}

AnnotationComponent group(const std::string &id, AnnotationComponents children, bool together = false)
{
    return component(LayerGroup{id, together}, id, std::move(children));
}

// root ─ G1 (together) ─ L2 {0, 1}
//                      └ S3 ─ L4 {2}
//      └ L5 {3}
UnifiedSymbolAnnotation fiveNodes()
{
    UnifiedSymbolAnnotation a;
    append(a, std::nullopt,
           {group("G1", {layer("L2", {0, 1}), component(ShapeGroup<Info>(drawing().erasing()), "S3", {layer("L4", {2})})},
                  true),
            layer("L5", {3})});
    return a;
}

// The ids below a node, depth first, as the tree lists them.
std::vector<std::string> reachable(const UnifiedSymbolAnnotation &a, const std::string &from)
{
    std::vector<std::string> ids;
    a.layerTree.tree.preOrder(from, [&](const std::string &id) {
        ids.push_back(id);
        return true;
    });
    return ids;
}

TEST(AnnotationComponent, ReadAndWriteRoundTrip)
{
    const UnifiedSymbolAnnotation original = fiveNodes();
    EXPECT_EQ(reachable(original, "root"), (std::vector<std::string>{"root", "G1", "L2", "S3", "L4", "L5"}));

    const auto whole = readComponent(original);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->id, "root");
    EXPECT_EQ(std::get<LayerGroup>(whole->node).name, "Root");
    ASSERT_EQ(whole->children.size(), 2u);
    EXPECT_EQ(whole->children[0].children[1].children[0],
              layer("L4", {2})); // deep equality: id, node and children

    // Written into a fresh annotation, the tree reads back the same.
    UnifiedSymbolAnnotation copy;
    write(copy, *whole);
    EXPECT_EQ(readComponent(copy), whole);
    EXPECT_EQ(reachable(copy, "root"), reachable(original, "root"));
    EXPECT_EQ(copy.layerTree.tree.parent("L4"), "S3");

    // A subtree reads on its own; a layer has no children; unknown ids give none.
    const auto shapes = readComponent(original, "S3");
    ASSERT_TRUE(shapes);
    EXPECT_EQ(shapes->children, (AnnotationComponents{layer("L4", {2})}));
    EXPECT_EQ(readComponent(original, "L5"), layer("L5", {3}));
    EXPECT_FALSE(readComponent(original, "missing"));
}

TEST(AnnotationComponent, ReadingVisitsEachIdOnce)
{
    // L2 listed under both groups, and G3 listing the root: a cycle.
    UnifiedSymbolAnnotation a;
    append(a, std::nullopt, {group("G1", {layer("L2", {0})}), group("G3", {})});
    auto &tree = a.layerTree.tree;
    tree.setChildren({"L2", "root"}, "G3");
    const auto read = readComponent(a);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->children.size(), 2u);
    EXPECT_EQ(read->children[0].children, (AnnotationComponents{layer("L2", {0})}));
    EXPECT_TRUE(read->children[1].children.empty()); // both its children were read before

    // A listed id without content is left out; the others keep their order.
    tree.setChildren({"ghost", "L2"}, "G1");
    EXPECT_EQ(readComponent(a, "G1")->children, (AnnotationComponents{layer("L2", {0})}));
}

TEST(AnnotationComponent, AppendKeepsPresentChildrenFirst)
{
    UnifiedSymbolAnnotation a = fiveNodes();
    append(a, "G1", {layer("L6", {4}), group("G7", {layer("L8", {5})})});
    EXPECT_EQ(a.layerTree.tree.children("G1"), (std::vector<std::string>{"L2", "S3", "L6", "G7"}));
    EXPECT_EQ(a.layerTree.tree.children("G7"), (std::vector<std::string>{"L8"}));
    EXPECT_EQ(a.layerTree.tree.parent("L8"), "G7");
    // A component without children writes no children list.
    EXPECT_FALSE(a.layerTree.tree.children("L6"));

    // An empty list leaves the parent's children as they were.
    append(a, std::nullopt, AnnotationBuilder::buildBlock({}));
    EXPECT_EQ(a.layerTree.tree.children("root"), (std::vector<std::string>{"G1", "L5"}));

    // Without a parent id, under the root.
    UnifiedSymbolAnnotation fresh;
    append(fresh, std::nullopt, {layer("A", {0})});
    EXPECT_EQ(fresh.layerTree.tree.children("root"), (std::vector<std::string>{"A"}));
}

TEST(AnnotationComponent, WriteReplacesTheTargetsChildren)
{
    UnifiedSymbolAnnotation a = fiveNodes();
    const auto parentBefore = a.layerTree.tree.parent("G1");
    // The component's own id is not used for the top node.
    write(a, group("other", {layer("L9", {7})}, false), "G1");
    EXPECT_EQ(a.layerTree.tree.children("G1"), (std::vector<std::string>{"L9"}));
    EXPECT_EQ(std::get<LayerGroup>(*a.layerTree.tree.content("G1")).name, "other");
    EXPECT_FALSE(a.layerTree.tree.content("other"));
    EXPECT_EQ(a.layerTree.tree.parent("G1"), parentBefore);
    // Former children stay stored but are no longer reached.
    EXPECT_TRUE(a.layerTree.tree.content("L2"));
    EXPECT_FALSE(a.layerTree.tree.parent("L2"));
    EXPECT_EQ(reachable(a, "root"), (std::vector<std::string>{"root", "G1", "L9", "L5"}));

    // A component without children leaves an empty children list.
    write(a, layer("ignored", {1}), "G1");
    EXPECT_EQ(a.layerTree.tree.children("G1"), std::vector<std::string>{});
}

TEST(AnnotationComponent, IndexPathsAndSubscript)
{
    AnnotationComponent root = *readComponent(fiveNodes());
    EXPECT_FALSE(root.indexPath("root"));
    EXPECT_EQ(root.indexPath("L5"), (Path{1}));
    EXPECT_EQ(root.indexPath("L4"), (Path{0, 1, 0}));
    EXPECT_FALSE(root.indexPath("missing"));
    // Siblings are tried before anything deeper below the first of them.
    AnnotationComponent twice = group("top", {group("A", {layer("X", {0})}), layer("X", {1})});
    EXPECT_EQ(twice.indexPath("X"), (Path{1}));

    EXPECT_EQ((root[Path{0, 1}].id), "S3");
    root[Path{0, 1, 0}] = layer("new", {9});
    EXPECT_EQ(root.indexPath("new"), (Path{0, 1, 0}));
    EXPECT_FALSE(root.indexPath("L4"));
    EXPECT_EQ(root.children[1], layer("L5", {3})); // nothing else changed
}

TEST(AnnotationComponentDeathTest, PathsOutsideTheChildrenStop)
{
    const AnnotationComponent root = *readComponent(fiveNodes());
    EXPECT_DEATH((void)root[Path{2}], "leaves its children");
    EXPECT_DEATH((void)(root[Path{1, 0}]), "leaves its children");
    EXPECT_DEATH((void)root[Path{}], "must not be empty");
}

TEST(AnnotationComponent, MapIDsRenamesEveryNode)
{
    const AnnotationComponent root = *readComponent(fiveNodes());
    const AnnotationComponent mapped = root.mapIDs([](const std::string &id) { return "x-" + id; });
    EXPECT_EQ(mapped.id, "x-root");
    EXPECT_EQ(mapped.indexPath("x-L4"), (Path{0, 1, 0}));
    EXPECT_EQ(mapped.children[0].children[1].node, root.children[0].children[1].node);
    EXPECT_EQ(root.id, "root"); // the receiver is unchanged
}

RailRoadTie favouring(std::optional<std::int64_t> favored) { return RailRoadTie({0, 0}, {1, 1}, favored); }

TEST(AnnotationComponent, MapSubpathIndicesRenumbersLayersAndFavouredTies)
{
    // A favoured subpath is a place among the layer's own subpaths.
    Info withTies = drawing();
    withTies.drawRailRoadTies.ultralight.ties = {favouring(0)};
    withTies.drawRailRoadTies.regular.ties = {favouring(1), favouring(std::nullopt)};
    withTies.drawRailRoadTies.black.ties = {favouring(2), favouring(3)};
    AnnotationComponent root = group("g", {layer("a", {0, 1, 2}, withTies), group("h", {layer("b", {3})})});

    // 0 → 10, 1 → 11, others dropped.
    root.mapSubpathIndices([](SubpathIndex i) -> std::optional<SubpathIndex> {
        if (i.rawValue < 2)
            return SubpathIndex(i.rawValue + 10);
        return std::nullopt;
    });
    const auto &a = std::get<Layer<Info>>(root.children[0].node);
    EXPECT_EQ(a.subpathIndices, (SubpathIndexSet{10, 11}));
    EXPECT_EQ(a.info.drawRailRoadTies.ultralight.ties[0].favoredSubpathIndex, 0); // subpath 10
    EXPECT_EQ(a.info.drawRailRoadTies.regular.ties[0].favoredSubpathIndex, 1);    // subpath 11
    EXPECT_EQ(a.info.drawRailRoadTies.regular.ties[1].favoredSubpathIndex, std::nullopt);
    EXPECT_EQ(a.info.drawRailRoadTies.black.ties[0].favoredSubpathIndex, std::nullopt); // its subpath was dropped
    EXPECT_EQ(a.info.drawRailRoadTies.black.ties[1].favoredSubpathIndex, std::nullopt); // no such place in the layer
    // A layer may end with no subpaths; it stays in the tree.
    EXPECT_TRUE(std::get<Layer<Info>>(root[Path{1, 0}].node).subpathIndices.empty());
}

TEST(AnnotationComponent, AFavouredSubpathFollowsItsSubpathWithinTheLayer)
{
    // The layer's third subpath (9) is favoured; when the first is dropped it
    // becomes the second, whatever its number in the whole symbol.
    Info withTies = drawing();
    withTies.drawRailRoadTies.regular.ties = {favouring(2), favouring(0)};
    AnnotationComponent bar = layer("bar", {4, 6, 9}, withTies);
    bar.mapSubpathIndices([](SubpathIndex i) -> std::optional<SubpathIndex> {
        if (i.rawValue == 4)
            return std::nullopt;
        return SubpathIndex(i.rawValue - 5);
    });
    const auto &mapped = std::get<Layer<Info>>(bar.node);
    EXPECT_EQ(mapped.subpathIndices, (SubpathIndexSet{1, 4}));
    EXPECT_EQ(mapped.info.drawRailRoadTies.regular.ties[0].favoredSubpathIndex, 1);
    EXPECT_EQ(mapped.info.drawRailRoadTies.regular.ties[1].favoredSubpathIndex, std::nullopt);

    // A renumbering that reverses the order moves the place with it; a layer
    // of one subpath keeps its favourite at 0 wherever the subpath goes.
    AnnotationComponent pair = layer("pair", {0, 1}, withTies);
    pair.mapSubpathIndices([](SubpathIndex i) -> std::optional<SubpathIndex> { return SubpathIndex(20 - i.rawValue); });
    EXPECT_EQ(std::get<Layer<Info>>(pair.node).info.drawRailRoadTies.regular.ties[1].favoredSubpathIndex, 1);
    Info single = drawing();
    single.drawRailRoadTies.black.ties = {favouring(0)};
    AnnotationComponent one = layer("one", {7}, single);
    one.mapSubpathIndices([](SubpathIndex i) -> std::optional<SubpathIndex> { return SubpathIndex(i.rawValue + 30); });
    EXPECT_EQ(std::get<Layer<Info>>(one.node).info.drawRailRoadTies.black.ties[0].favoredSubpathIndex, 0);
}

TEST(AnnotationComponent, AFailingMapKeepsWhatWasMappedBefore)
{
    AnnotationComponent root = group("g", {layer("a", {0}), layer("b", {1, 7}), layer("c", {2})});
    auto failAtSeven = [](SubpathIndex i) -> std::optional<SubpathIndex> {
        if (i.rawValue == 7)
            throw std::runtime_error("seven");
        return SubpathIndex(i.rawValue + 100);
    };
    EXPECT_THROW(root.mapSubpathIndices(failAtSeven), std::runtime_error);
    EXPECT_EQ(std::get<Layer<Info>>(root.children[0].node).subpathIndices, (SubpathIndexSet{100}));
    EXPECT_EQ(std::get<Layer<Info>>(root.children[1].node).subpathIndices, (SubpathIndexSet{1, 7}));
    EXPECT_EQ(std::get<Layer<Info>>(root.children[2].node).subpathIndices, (SubpathIndexSet{2}));
}

std::vector<std::string> tagsOf(const LayerGroup &) { return {}; }
std::vector<std::string> tagsOf(const Layer<Info> &layer) { return layer.info.tags; }
std::vector<std::string> tagsOf(const ShapeGroup<Info> &group) { return group.info.tags; }

TEST(AnnotationComponent, InfoAndNodeWalks)
{
    AnnotationComponent root = *readComponent(fiveNodes());
    // Children before their parent; groups skipped by modifyInfo only.
    int visit = 0;
    root.modifyInfo([&](Info &info) { info.tags.push_back(std::to_string(visit++)); });
    auto tagsAt = [&](const Path &path) { return std::visit([](const auto &node) { return tagsOf(node); }, root[path].node); };
    EXPECT_EQ(tagsAt({0, 0}), (std::vector<std::string>{"0"}));    // L2
    EXPECT_EQ(tagsAt({0, 1, 0}), (std::vector<std::string>{"1"})); // L4
    EXPECT_EQ(tagsAt({0, 1}), (std::vector<std::string>{"2"}));    // S3, after its child
    EXPECT_EQ(tagsAt({1}), (std::vector<std::string>{"3"}));       // L5
    EXPECT_EQ(visit, 4);

    std::vector<std::size_t> kinds;
    root.modifyNodes([&](AnnotationComponent::Node &node) { kinds.push_back(node.index()); });
    // L2, L4, S3, G1, L5, root.
    EXPECT_EQ(kinds, (std::vector<std::size_t>{1, 1, 2, 0, 1, 0}));

    // containsInfo: the node itself first, then depth first; stops at the first hit.
    std::vector<bool> erasing;
    EXPECT_TRUE(root.containsInfo([&](const Info &info) {
        erasing.push_back(info.monochrome == Info::MonochromeMode::erase);
        return erasing.back();
    }));
    EXPECT_EQ(erasing, (std::vector<bool>{false, true})); // L2, then S3 (before L4)
    EXPECT_FALSE(root.containsInfo([](const Info &info) { return info.canRotate; }));
    EXPECT_THROW(root.containsInfo([](const Info &) -> bool { throw std::runtime_error("no"); }), std::runtime_error);
    const AnnotationComponent lone = layer("x", {0}, with(drawing(), [](Info &i) { i.canRotate = true; }));
    EXPECT_TRUE(lone.containsInfo([](const Info &info) { return info.canRotate; }));
}

TEST(AnnotationBuilder, ListsJoinInTheOrderTheyStand)
{
    const AnnotationComponent a = layer("a", {0}), b = layer("b", {1}), c = layer("c", {2});
    using B = AnnotationBuilder;
    const struct {
        const char *name;
        AnnotationComponents built;
        AnnotationComponents expected;
    } cases[] = {
        {"one", B::buildExpression(a), {a}},
        {"absent one", B::buildExpression(std::optional<AnnotationComponent>()), {}},
        {"present list", B::buildExpression(std::optional<AnnotationComponents>({a, b})), {a, b}},
        {"absent list", B::buildExpression(std::optional<AnnotationComponents>()), {}},
        {"block", B::buildBlock({{a}, {}, {b, c}}), {a, b, c}},
        {"optional", B::buildOptional(std::nullopt), {}},
        {"first branch", B::buildBlock({B::buildEitherFirst({b}), {c}}), {b, c}},
        {"second branch", B::buildEitherSecond({c, a}), {c, a}},
        {"loop", B::buildArray({{a}, {b}, {}, {c}}), {a, b, c}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.built, c.expected) << c.name;
}

} // namespace
