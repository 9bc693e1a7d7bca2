/*
 * Checks how shapes are built from numbered subpaths through ordered add and subtract steps, where
 * a step can hold a list of steps itself. Three fixed squares supply the subpaths, and sampled
 * points tell which parts a resolved path covers. The tests first resolve shapes to paths, then
 * derive steps from layer trees through a resolver that picks an action or leaves a node out, and
 * end with conversion to plain layer sets and the JSON form. The squares and the sampled points
 * belong together, so moving one means rechecking the other.
 */
#include "LayerTreeTestSupport.h"

#include "TessaryShared/annotation/ConstructedShape.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"
#include "platform/geometry/PathOps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TessaryShared;
using namespace LayerTreeTesting;
using Platform::GkMutablePathPtr;
using Platform::GkPathPtr;
using Action = ShapeConstructor::Action;
using Json = RenderingInfoJson;

namespace {

// Starts at the corner with the smallest x and y and gives one closed contour of four points. The
// tests on subpath sets rely on both: they count four points per square and recognise a square by
// its first point.
GkPathPtr square(double x, double y, double size)
{
    GkMutablePathPtr p;
    p.moveTo(x, y);
    p.lineTo(x + size, y);
    p.lineTo(x + size, y + size);
    p.lineTo(x, y + size);
    p.close();
    return p.snapshot();
}

// 0: (0,0)-(10,10); 1: (5,5)-(15,15), overlapping 0; 2: (20,0)-(30,10), apart.
SubpathsByIndex squares()
{
    return {{0, square(0, 0, 10)}, {1, square(5, 5, 10)}, {2, square(20, 0, 10)}};
}

// A sample point and whether the path under test has to contain it.
struct Probe {
    double x, y;
    bool inside;
};

// Comparing coverage instead of outlines keeps the check independent of how the path operations
// order or split their contours. Each point lies well inside its region, so rounding at an edge
// cannot change the answer.
void expectCoverage(GkPathRef path, const std::vector<Probe> &probes)
{
    for (const Probe &p : probes)
        EXPECT_EQ(Platform::containsPoint(path, {p.x, p.y}), p.inside) << "at (" << p.x << ", " << p.y << ")";
}

// Points in: square 0 only, the overlap, square 1 only, square 2.
std::vector<Probe> probes(bool only0, bool both, bool only1, bool apart)
{
    return {{2, 2, only0}, {7, 7, both}, {12, 12, only1}, {25, 5, apart}};
}

// Wraps an index set as a single step; nested composites are spelled out in the tests.
ShapeConstructor step(SubpathIndexSet indices, Action action)
{
    return ShapeConstructor(ConstructedShape::subpathIndices(std::move(indices)), action);
}

// Returning none leaves the node out together with everything below it. The name is tested before
// the flag, so a node called "skip" is dropped even if it erases.
std::optional<Action> byEraseFlag(const TestInfo &info)
{
    if (info.name == "skip")
        return std::nullopt;
    return info.erase ? Action::subtract : Action::add;
}

// Stores the node under a fresh ID before linking that ID to its parent, and returns the ID so
// that children can be added below it.
std::string add(TestTree &t, const std::string &parent, TestTree::Node node)
{
    const std::string id = TestTree::newID();
    t.tree.setContent(std::move(node), id);
    EXPECT_TRUE(t.tree.appendID(id, parent));
    return id;
}

} // namespace

TEST(ConstructedShapeTest, OverlappingSquaresAddAndSubtract)
{
    const SubpathsByIndex subpaths = squares();
    struct Case {
        const char *name;
        ConstructedShape::Composite steps;
        std::vector<Probe> expected;
    };
    // The nested case shows that an inner composite is resolved by itself first. Square 1 minus
    // square 0 leaves only the part around (12, 12), and subtracting that from the union of both
    // keeps (2, 2) and (7, 7).
    const std::vector<Case> cases = {
        {"add, add", {step({0}, Action::add), step({1}, Action::add)}, probes(true, true, true, false)},
        {"add, subtract", {step({0}, Action::add), step({1}, Action::subtract)}, probes(true, false, false, false)},
        {"subtract first starts from nothing", {step({0}, Action::subtract), step({1}, Action::add)},
         probes(false, true, true, false)},
        {"missing subpaths are skipped", {step({0, 2, 9}, Action::add), step({7}, Action::subtract)},
         probes(true, true, false, true)},
        {"nested composite",
         {step({0, 1}, Action::add),
          ShapeConstructor(ConstructedShape::composite({step({1}, Action::add), step({0}, Action::subtract)}),
                           Action::subtract)},
         probes(true, true, false, false)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const GkPathPtr path = ConstructedShape::composite(c.steps).resolvePath(subpaths);
        expectCoverage(path.get(), c.expected);
    }
    // With no steps, or with only unknown indices, the result is an empty path and not an error.
    EXPECT_TRUE(GkPathIsEmpty(ConstructedShape::composite({}).resolvePath(subpaths).get()));
    EXPECT_TRUE(GkPathIsEmpty(ConstructedShape::subpathIndices({8}).resolvePath(subpaths).get()));
}

TEST(ConstructedShapeTest, CallersStepFunctionDecidesEachStep)
{
    const SubpathsByIndex subpaths = squares();
    std::vector<Action> seen;
    // Honours additions only; returning none keeps the accumulated path.
    const ConstructedShape::StepFunction addOnly = [&](Action action, GkPathRef acc, GkPathRef source)
        -> std::optional<GkPathPtr> {
        seen.push_back(action);
        if (action == Action::subtract)
            return std::nullopt;
        return Platform::unionOf(acc, source);
    };
    // The nested composite calls the function once for its own step and once more when its result
    // joins the outer path. That makes three additions before the subtraction, which is refused,
    // so square 0 stays whole.
    const ConstructedShape shape = ConstructedShape::composite(
        {step({0}, Action::add),
         ShapeConstructor(ConstructedShape::composite({step({2}, Action::add)}), Action::add),
         step({1}, Action::subtract)});
    expectCoverage(shape.resolvePath(subpaths, addOnly).get(), probes(true, true, false, true));
    EXPECT_EQ(seen, (std::vector<Action>{Action::add, Action::add, Action::add, Action::subtract}))
        << "nested composites use the same function";
}

TEST(ConstructedShapeTest, SubpathSetsAppendInIndexOrderWithoutUnion)
{
    const SubpathsByIndex subpaths = squares();
    // The indices are given as 2, 0 but come out ascending: points 0 to 3 belong to square 0 and
    // points 4 to 7 to square 2, which starts at x = 20.
    const std::vector<GkPoint> both = points(pathUsing({2, 0}, subpaths).get());
    ASSERT_EQ(both.size(), 8u) << "two contours appended as they are";
    EXPECT_EQ(both[0].x, 0.0);
    EXPECT_EQ(both[4].x, 20.0);
    EXPECT_EQ(points(pathUsing({2, 5}, subpaths).get()).size(), 4u) << "a missing index is skipped";

    const std::vector<GkPathPtr> list = {subpaths.at(0), subpaths.at(1), subpaths.at(2)};
    EXPECT_TRUE(GkPathIsEmpty(pathFromSubpaths({5}, list).get()));
    EXPECT_EQ(points(pathFromSubpaths({1, 5}, list).get()).front().x, 5.0);

    // Resolving over a plain list gives an optional. An index set has a path there, while the
    // empty composite has none, unlike the empty path it gives over the map.
    const auto resolved = ConstructedShape::subpathIndices({0}).resolvePath(std::span<const GkPathPtr>(list));
    ASSERT_TRUE(resolved);
    EXPECT_TRUE(GkPathEqualToPath(resolved->get(), subpaths.at(0).get()));
    EXPECT_FALSE(ConstructedShape::composite({}).resolvePath(std::span<const GkPathPtr>(list)));

    const TestLayer layer(TestInfo{"l"}, {1});
    EXPECT_TRUE(GkPathEqualToPath(layer.path(subpaths).get(), subpaths.at(1).get()));
}

TEST(ConstructedShapeTest, ShapesOfTreeNodes)
{
    TestTree t;
    const std::string layerA = add(t, "root", TestLayer(TestInfo{"A"}, {0}));
    const std::string group = add(t, "root", LayerGroup{"G", false});
    const std::string s = add(t, "root", ShapeGroup<TestInfo>(TestInfo{"skip"})); // its own info is not asked
    add(t, s, TestLayer(TestInfo{"A"}, {0}));
    const std::string inner = add(t, s, LayerGroup{"nested", false});
    add(t, inner, TestLayer(TestInfo{"B", true}, {1}));
    const std::string skipped = add(t, s, ShapeGroup<TestInfo>(TestInfo{"skip"}));
    add(t, skipped, TestLayer(TestInfo{"C"}, {2}));
    const std::string sub = add(t, s, ShapeGroup<TestInfo>(TestInfo{"sub", true}));
    add(t, sub, TestLayer(TestInfo{"D"}, {2}));
    add(t, s, TestLayer(TestInfo{"skip"}, {2}));
    const std::string empty = add(t, "root", ShapeGroup<TestInfo>(TestInfo{"E"}));

    // A single layer gives its bare index set. A plain group and an unknown ID give no shape, but
    // a shape group without children still gives an empty composite.
    EXPECT_EQ(t.constructedShape(layerA, byEraseFlag), ConstructedShape::subpathIndices({0}));
    EXPECT_FALSE(t.constructedShape(group, byEraseFlag));
    EXPECT_FALSE(t.constructedShape("missing", byEraseFlag));
    EXPECT_EQ(t.constructedShape(empty, byEraseFlag), ConstructedShape::composite({}));

    // The plain group "nested" leaves no level of its own: its layer B becomes a direct step. The
    // shape group "sub" stays a nested composite under its own action, and both skipped children
    // are missing.
    const ConstructedShape expected = ConstructedShape::composite(
        {step({0}, Action::add), step({1}, Action::subtract),
         ShapeConstructor(ConstructedShape::composite({step({2}, Action::add)}), Action::subtract)});
    EXPECT_EQ(t.constructedShape(s, byEraseFlag), expected);
    // Square 0 loses its overlap with square 1, which leaves (2, 2). Square 2 is only ever
    // subtracted, so (25, 5) stays outside.
    expectCoverage(expected.resolvePath(squares()).get(), probes(true, false, false, false));
}

TEST(ConstructedShapeTest, UnifiedInfoResolvesByShapeGroupBehavior)
{
    using Info = UnifiedLayerInfo;
    LayerTree<Info> t;
    Info draw = Info::defaultValue();
    Info erase = Info::defaultValue();
    erase.shapeGroupBehavior = Info::MonochromeMode::erase;
    const std::string s = LayerTree<Info>::newID();
    t.tree.setContent(ShapeGroup<Info>(draw), s);
    t.tree.appendID(s, "root");
    // The first child cuts from nothing, so only the second one shows.
    for (const auto &[info, index] : {std::pair{erase, 0}, std::pair{draw, 1}}) {
        const std::string id = LayerTree<Info>::newID();
        t.tree.setContent(Layer<Info>(info, {index}), id);
        t.tree.appendID(id, s);
    }
    // Every value other than erase counts as an addition, and none is ever returned, so both
    // children become steps.
    const auto resolver = [](const Info &info) -> std::optional<Action> {
        return info.shapeGroupBehavior == Info::MonochromeMode::erase ? Action::subtract : Action::add;
    };
    const auto shape = t.constructedShape(s, resolver);
    ASSERT_TRUE(shape);
    EXPECT_EQ(*shape, ConstructedShape::composite({step({0}, Action::subtract), step({1}, Action::add)}));
    expectCoverage(shape->resolvePath(squares()).get(), probes(false, true, true, false));
}

TEST(ConstructedShapeTest, LayerSetsConvertBothWays)
{
    const LayerSet<TestInfo> plain({TestLayer(TestInfo{"a"}, {0}), TestLayer(TestInfo{"b"}, {1, 2})});
    // Each plain layer turns into an index set shape, which is why the way back can restore an
    // equal set.
    ConstructedLayerSet<TestInfo> set(plain);
    EXPECT_EQ(set.layers[1].shape, ConstructedShape::subpathIndices({1, 2}));
    EXPECT_EQ(set.makeLayerSet(), plain);

    // Entries for which the function returns none are removed, so "b" moves up to position 0. The
    // set itself stays unchanged and still has both layers for the checks below.
    const auto names = set.compactMapInfo([](const TestInfo &info) -> std::optional<std::string> {
        return info.name == "a" ? std::nullopt : std::optional(info.name);
    });
    ASSERT_EQ(names.layers.size(), 1u);
    EXPECT_EQ(names.layers[0].info, "b");
    EXPECT_EQ(set.mapInfo([](const TestInfo &info) { return info.name.size(); }).layers[0].info, 1u);

    // A composite has no single index set that a plain layer could hold, so one such layer makes
    // the whole conversion throw.
    set.layers.insert(set.layers.begin() + 1,
                      ConstructedLayer<TestInfo>(TestInfo{"c"}, ConstructedShape::composite({step({0}, Action::add)})));
    // The exception is caught by hand because its error case is checked as well as its type.
    try {
        set.makeLayerSet();
        FAIL() << "a composite layer became a plain one";
    } catch (const ShapeGroupError &e) {
        EXPECT_EQ(e.errorCase(), ShapeGroupError::Case::containsShapeGroup);
    }
}

TEST(ConstructedShapeTest, CodedForm)
{
    const ConstructedLayerSet<TestInfo> set(std::vector<ConstructedLayer<TestInfo>>{
        ConstructedLayer<TestInfo>(TestInfo{"a"}, ConstructedShape::subpathIndices({3, 1})),
        ConstructedLayer<TestInfo>(TestInfo{"b", true},
                                   ConstructedShape::composite(
                                       {step({0}, Action::add),
                                        ShapeConstructor(ConstructedShape::composite({step({2}, Action::add)}),
                                                         Action::subtract)})),
    });
    const Json json = encodeConstructedLayerSet(set);
    // Indices are written in ascending order, so {3, 1} becomes [1,3]. The info's fields share one
    // object with the shape's, and "erase" appears only where it is set.
    EXPECT_EQ(json.dump(), R"([{"name":"a","subpaths":[1,3]},)"
                           R"({"name":"b","erase":true,"shape":[{"action":"add","subpaths":[0]},)"
                           R"({"action":"subtract","shape":[{"action":"add","subpaths":[2]}]}]}])");
    EXPECT_EQ(decodeConstructedLayerSet<TestInfo>(json), set);

    // "shape" wins over "subpaths".
    const auto both = decodeRenderingInfo<ConstructedShape>(Json::parse(R"({"subpaths":[1],"shape":[]})"));
    EXPECT_EQ(both, ConstructedShape::composite({}));
    EXPECT_EQ(encodeRenderingInfo(step({4}, Action::subtract)).dump(), R"({"action":"subtract","subpaths":[4]})");

    // Malformed input has to be refused with the coding error instead of being repaired or read as
    // an empty shape.
    const std::vector<std::pair<const char *, const char *>> refused = {
        {"step without action", R"({"shape":[{"subpaths":[1]}]})"},
        {"action in another case", R"({"shape":[{"action":"Add","subpaths":[1]}]})"},
        {"neither shape nor subpaths", R"({"name":"x"})"},
        {"step with neither", R"({"shape":[{"action":"add"}]})"},
        {"shape not an array", R"({"shape":{"action":"add"}})"},
        {"subpaths not integers", R"({"subpaths":[1.5]})"},
    };
    for (const auto &[name, text] : refused) {
        SCOPED_TRACE(name);
        EXPECT_THROW(decodeRenderingInfo<ConstructedShape>(Json::parse(text)), RenderingInfoCodingError);
    }

    // Nesting is bounded both ways.
    std::string deep = R"({"subpaths":[0]})";
    // Dropping the opening brace merges the previous object into the new step. The first round
    // gives {"shape":[{"action":"add","subpaths":[0]}]}, and each further round adds one level.
    for (int i = 0; i < 100; ++i)
        deep = R"({"shape":[{"action":"add",)" + deep.substr(1) + "]}";
    EXPECT_THROW(decodeRenderingInfo<ConstructedShape>(Json::parse(deep)), RenderingInfoCodingError);
    ConstructedShape nested = ConstructedShape::subpathIndices({0});
    // Building a shape this deep in memory is accepted; it is the encoder that refuses it.
    for (int i = 0; i < 100; ++i)
        nested = ConstructedShape::composite({ShapeConstructor(nested, Action::add)});
    EXPECT_THROW(encodeRenderingInfo(nested), RenderingInfoCodingError);
}
