/*
 * Checks the conversion between unified symbol annotations and core layer trees in both
 * directions, plus the import of older per-mode layer sets. Export tests fill a TreeBuilder, take
 * an annotation from it and send it through the exporter with one shared set of master paths and
 * empty draw data. Import tests build core layers by hand, convert them and inspect either the
 * resulting infos or a short text outline of the groups. The round trip joins both paths, so it
 * depends on the numbering and ordering rules that the earlier tests pin down one at a time. Most
 * tests are tables of cases, each run on its own annotation or tree.
 */
#include "TessaryShared/annotation/AnnotationToCore.h"
#include "TessaryShared/annotation/CoreToAnnotation.h"

#include "UnifiedTreeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace TessaryShared;
using Info = UnifiedLayerInfo;
using Tree = LayerTree<Info>;
using Order = UnifiedSymbolAnnotation::VariableColorOrder;
using CoreTree = VexillaLib::LayerTree;
using CoreLayer = VexillaLib::LayerTree::Layer;
using CoreBacking = VexillaLib::LayerTree::Backing;
using VexillaLib::FillAction;

using UnifiedTreeTesting::automatic;
using UnifiedTreeTesting::drawing;
using UnifiedTreeTesting::TreeBuilder;
using UnifiedTreeTesting::with;
// A mutator to be passed to with(), which applies it to an info; it can be stacked with automatic
// to get a layer that has both kinds of variable rendering.
const auto variableDraw = [](Info &i) { i.enableVariableDraw = true; };

// Returns the same outline for each weight, so the masters differ only in their metrics. The
// outline is a closed triangle 100 wide that reaches to -70 on the y axis, and the last two
// arguments repeat those extents as 100 and 70.
SymbolPath squarePath(HaldenWeight weight)
{
    Platform::GkMutablePathPtr path;
    path.moveTo(0, 0);
    path.lineTo(100, 0);
    path.lineTo(100, -70);
    path.close();
    return SymbolPath(SymbolRenderingMetrics{weight, 100, HaldenScale::small}, path, 100, 70);
}

const MasterPaths &masterPaths()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for each test and construction does not depend on the order in which globals are
    // initialised.
    static const MasterPaths paths(squarePath(HaldenWeight::ultralight), squarePath(HaldenWeight::regular),
                                   squarePath(HaldenWeight::black));
    return paths;
}

// All three parts are empty, so any draw attachment found in a result would have to come from the
// annotation itself.
const MasterDrawData noDrawData({}, {}, {});

// Keeps just the tree of the export result. Tests that also look at attachment data or keyframes
// call makeExportableLayerTree directly.
CoreTree exported(const UnifiedSymbolAnnotation &annotation)
{
    return makeExportableLayerTree(annotation, masterPaths(), noDrawData).tree;
}

// Per flat layer, the motion group of each mode; -1 where the mode is missing.
std::vector<std::vector<int>> motionGroups(const CoreTree &tree)
{
    std::vector<std::vector<int>> result;
    // The columns are monochrome, multicolor, hierarchical, and expected rows must use that order.
    // Real groups count up from 0, so -1 cannot be mistaken for one.
    for (const CoreLayer &l : tree.flatLayers())
        result.push_back({l.monochrome ? l.monochrome->baseInfo.motionGroup : -1,
                          l.multicolor ? l.multicolor->baseInfo.motionGroup : -1,
                          l.hierarchical ? l.hierarchical->baseInfo.motionGroup : -1});
    return result;
}

// Expands one number per layer into a row for layers whose modes all agree: {2, 0} becomes {{2, 2,
// 2}, {0, 0, 0}}.
std::vector<std::vector<int>> same(std::initializer_list<int> groups)
{
    std::vector<std::vector<int>> result;
    for (int g : groups)
        result.push_back({g, g, g});
    return result;
}

// --- Unified annotation to the core tree ---------------------------------------

TEST(AnnotationToCore, MotionGroupsCountFromTheBackAndFollowAnimatingGroups)
{
    // Each case fills an empty builder and lists the expected rows in the order the layers were
    // added. The last layer added is the rearmost, so numbering starts there with 0 and rises
    // towards the first row.
    struct Case {
        const char *name;
        std::function<void(TreeBuilder &)> build;
        std::vector<std::vector<int>> expected;
    };
    // The lambdas below capture this string by reference, so it has to be declared before the
    // table and outlive it.
    const std::string root = Tree::rootIdentifier;
    const std::vector<Case> cases = {
        {"root layers each open a group",
         [&](TreeBuilder &b) {
             b.layer(root, drawing());
             b.layer(root, drawing());
             b.layer(root, drawing());
         },
         same({2, 1, 0})},
        {"a group animating together is one motion group",
         [&](TreeBuilder &b) {
             // The true argument makes the group animate together, so its three layers take a
             // single number between them instead of 2, 1, 0.
             const std::string g = b.group(root, true);
             b.layer(g, drawing());
             b.layer(g, drawing());
             b.layer(g, drawing());
         },
         same({0, 0, 0})},
        {"a group not animating together changes nothing",
         [&](TreeBuilder &b) {
             const std::string g = b.group(root, false);
             b.layer(g, drawing());
             b.layer(g, drawing());
             b.layer(g, drawing());
         },
         same({2, 1, 0})},
        {"sibling animating groups, the first numbered higher",
         [&](TreeBuilder &b) {
             // Counting from the back reaches the second group first: its layers get 0, and the
             // first group's layers get 1.
             const std::string g1 = b.group(root, true);
             b.layer(g1, drawing());
             b.layer(g1, drawing());
             const std::string g2 = b.group(root, true);
             b.layer(g2, drawing());
             b.layer(g2, drawing());
         },
         same({1, 1, 0, 0})},
        {"an animating outer group holds its inner groups together",
         [&](TreeBuilder &b) {
             const std::string outer = b.group(root, true);
             // The inner group does not animate together, yet the outer one does and decides for
             // everything below it. The layers of inner and outer therefore share 1, and the root
             // layer behind them has 0.
             const std::string inner = b.group(outer, false);
             b.layer(inner, drawing());
             b.layer(outer, drawing());
             b.layer(root, drawing());
         },
         same({1, 1, 0})},
        {"a layer without modes opens nothing and has no infos",
         [&](TreeBuilder &b) {
             b.layer(root, drawing());
             // An Info without modes still yields a flat layer, hence the row of -1, but it uses
             // up no number: the layer in front of it gets 1, not 2.
             b.layer(root, Info());
             b.layer(root, drawing());
         },
         {{1, 1, 1}, {-1, -1, -1}, {0, 0, 0}}},
        {"modes count on their own",
         [&](TreeBuilder &b) {
             b.layer(root, drawing());
             // Each mode keeps its own counter. With multicolor missing in the middle, that column
             // reads 1, -1, 0 while the other two read 2, 1, 0.
             b.layer(root, with(drawing(), [](Info &i) { i.multicolor.reset(); }));
             b.layer(root, drawing());
         },
         {{2, 1, 2}, {1, -1, 1}, {0, 0, 0}}},
        {"a shape group counts as one layer",
         [&](TreeBuilder &b) {
             // The two children turn into shapes of one flat layer, so four added nodes give just
             // two rows, numbered 1 and 0.
             const std::string s = b.shapeGroup(root, drawing());
             b.layer(s, drawing());
             b.layer(s, drawing());
             b.layer(root, drawing());
         },
         same({1, 0})},
    };
    for (const Case &c : cases) {
        // A fresh builder per case keeps layers of one case from shifting the counts of the next.
        TreeBuilder b;
        c.build(b);
        EXPECT_EQ(motionGroups(exported(b.annotation())), c.expected) << c.name;
    }
}

// Requires monochrome info on each flat layer, because it is dereferenced without a check. A layer
// that has the info but no threshold gives an empty optional.
std::vector<std::optional<int>> monochromeThresholds(const CoreTree &tree)
{
    std::vector<std::optional<int>> result;
    for (const CoreLayer &l : tree.flatLayers())
        result.push_back(l.monochrome->baseInfo.variableThreshold);
    return result;
}

TEST(AnnotationToCore, ThresholdsFollowTheOrderAndDrawRangesSplitEvenly)
{
    TreeBuilder b;
    // These three layers take part in both variable colour and variable draw. The plain layer
    // added after them takes part in neither and must not count towards the split, so the divisor
    // is 3 and not 4.
    for (int i = 0; i < 3; ++i)
        b.layer(Tree::rootIdentifier, with(with(drawing(), automatic), variableDraw));
    b.layer(Tree::rootIdentifier, drawing());

    using T = std::vector<std::optional<int>>;
    // The values are multiples of 34, which is 100 / 3 rounded up: 0, 34, 68. Reversing the order
    // hands the same values out from the other end, giving 68, 34, 0.
    EXPECT_EQ(monochromeThresholds(exported(b.annotation(Order::backToFront))), (T{0, 34, 68, std::nullopt}));
    const CoreTree tree = exported(b.annotation(Order::frontToBack));
    EXPECT_EQ(monochromeThresholds(tree), (T{68, 34, 0, std::nullopt}));

    const std::vector<CoreLayer> layers = tree.flatLayers();
    // The starts are 0, 100 / 3 and 200 / 3 rounded to the nearest whole number, each with a
    // length of 33. They rise with the layer position even though this tree was exported front to
    // back, where the thresholds fall: the first layer has threshold 68 but range start 0.
    const std::vector<int> offsets{0, 33, 67};
    for (int i = 0; i < 3; ++i)
        for (const VexillaLib::BaseInfo *base :
             {&layers[i].monochrome->baseInfo, &layers[i].multicolor->baseInfo, &layers[i].hierarchical->baseInfo}) {
            // The range is optional and is dereferenced on the next line, so a missing one has to
            // end the test here.
            ASSERT_TRUE(base->variableDrawRange);
            EXPECT_EQ(*base->variableDrawRange, (VexillaLib::VariableDrawRange{offsets[i], 33})) << i;
        }
    EXPECT_FALSE(layers[3].monochrome->baseInfo.variableDrawRange);
}

TEST(AnnotationToCore, ThresholdsOfManyLayersStayWithinOneHundredPercent)
{
    TreeBuilder b;
    // With 250 layers there are more steps than whole percentages from 0 to 100. Multiplying a
    // whole step of at least 1 by the index would pass 100, so the values must be capped.
    for (int i = 0; i < 250; ++i)
        b.layer(Tree::rootIdentifier, with(drawing(), automatic));
    const std::vector<std::optional<int>> thresholds = monochromeThresholds(exported(b.annotation(Order::backToFront)));
    ASSERT_EQ(thresholds.size(), 250u);
    EXPECT_EQ(thresholds.front(), 0);
    EXPECT_EQ(thresholds.back(), 100);
    // Neighbours may be equal, since 250 layers share at most 101 distinct values; the sequence
    // just must not go down. The size check above keeps front() and back() from reading an empty
    // list.
    for (std::size_t i = 1; i < thresholds.size(); ++i)
        EXPECT_GE(*thresholds[i], *thresholds[i - 1]);
}

TEST(AnnotationToCore, PerModeInfosOfALayer)
{
    TreeBuilder b;
    const std::string root = Tree::rootIdentifier;
    b.layer(root, with(drawing(), [](Info &i) {
                // The hidden colour removes the multicolor info from the exported layer
                // altogether, even at full opacity. The other two modes of the same layer are
                // exported as usual.
                i.multicolor = Info::MulticolorInfo(ColorName::hidden, Percentage::oneHundred);
                i.hierarchical = Info::UnifiedHierarchyLevel::secondary;
                i.tags = {"b", "a"};
                i.canPulse = true;
                i.gradientInfo = GradientInfo{0, true, true};
            }),
            {3, 1, 2});
    // Erasing has to reach each mode. Monochrome expresses it as a subtract action, while
    // multicolor and hierarchical use opacity 0 together with clearBehind.
    b.layer(root, drawing().erasing());
    b.layer(root, with(drawing(), [](Info &i) {
                i.multicolor = Info::MulticolorInfo(ColorName("#FF0000"), Percentage::fromIntValue(35));
                // clearBehind is set once on the unified layer but must arrive in all three modes,
                // without turning the layer into an erasing one: the colour and its opacity of 35
                // are kept.
                i.clearBehind = true;
                i.canRotate = true;
            }));

    const std::vector<CoreLayer> layers = exported(b.annotation()).flatLayers();
    ASSERT_EQ(layers.size(), 3u);

    const CoreLayer &hidden = layers[0];
    EXPECT_FALSE(hidden.multicolor);
    ASSERT_TRUE(hidden.monochrome && hidden.hierarchical);
    EXPECT_EQ(hidden.monochrome->action, FillAction::add);
    EXPECT_FALSE(hidden.monochrome->clearBehind());
    EXPECT_EQ(hidden.hierarchical->level, VexillaLib::HierarchicalGroup::secondary);
    EXPECT_EQ(hidden.hierarchical->opacity, 100);
    EXPECT_EQ(hidden.tags, (std::set<std::string>{"a", "b"}));
    EXPECT_TRUE(hidden.monochrome->baseInfo.canPulse);
    EXPECT_EQ(hidden.monochrome->baseInfo.gradientType, VexillaLib::GradientType::flat);
    EXPECT_TRUE(hidden.hierarchical->baseInfo.gradientSizeToLayer);
    // The layer was added with subpaths {3, 1, 2}. They come out in ascending order, so the order
    // in which indices are supplied carries no meaning.
    EXPECT_EQ(*hidden.backing.subpathList(),
              (std::vector<VexillaLib::SubpathInfo>{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_TRUE(hidden.clipStrokeIndices.empty());

    const CoreLayer &erase = layers[1];
    EXPECT_EQ(erase.monochrome->action, FillAction::subtract);
    EXPECT_TRUE(erase.monochrome->clearBehind());
    // An erasing layer still needs some colour in the core tree, and gets tintColor. At opacity 0
    // it is not visible; the import recognises erasing by the opacity and clearBehind together.
    EXPECT_EQ(erase.multicolor->color, VexillaLib::ColorName::tintColor);
    EXPECT_EQ(erase.multicolor->opacity, 0);
    EXPECT_TRUE(erase.multicolor->clearBehind);
    EXPECT_EQ(erase.hierarchical->level, VexillaLib::HierarchicalGroup::primary);
    EXPECT_EQ(erase.hierarchical->opacity, 0);
    EXPECT_TRUE(erase.hierarchical->clearBehind);
    EXPECT_EQ(erase.monochrome->baseInfo.gradientType, VexillaLib::GradientType::automatic);

    const CoreLayer &coloured = layers[2];
    EXPECT_EQ(coloured.multicolor->color.rawValue(), "#FF0000");
    EXPECT_EQ(coloured.multicolor->opacity, 35);
    EXPECT_TRUE(coloured.multicolor->clearBehind);
    EXPECT_TRUE(coloured.monochrome->clearBehind());
    EXPECT_TRUE(coloured.hierarchical->clearBehind);
    EXPECT_TRUE(coloured.multicolor->baseInfo.canRotate);
    // The layer enabled rotation alone, which shows that the animation flags are carried over
    // separately.
    EXPECT_FALSE(coloured.multicolor->baseInfo.canPulse);
}

TEST(AnnotationToCore, ShapeGroupsBecomeOneLayerOfShapes)
{
    TreeBuilder b;
    const std::string s = b.shapeGroup(Tree::rootIdentifier, drawing());
    // Inside a shape group the action of a shape comes from shapeGroupBehavior: erase becomes
    // subtract. The subpaths {4, 2} are again expected in ascending order.
    b.layer(s, with(drawing(), [](Info &i) { i.shapeGroupBehavior = Info::MonochromeMode::erase; }), {4, 2});
    // A plain group inside a shape group leaves no level of its own. Its two layers become
    // separate shapes directly in the parent's list, at positions 1 and 2.
    const std::string g = b.group(s, true);
    b.layer(g, drawing(), {5});
    b.layer(g, drawing(), {6});
    // Unlike a plain group, a nested shape group stays nested: it becomes one shape whose backing
    // is a shape list. Its own erase behaviour gives the outer subtract, and the layer inside it
    // remains an add.
    const std::string inner = b.shapeGroup(s, with(drawing(), [](Info &i) {
                                               i.shapeGroupBehavior = Info::MonochromeMode::erase;
                                           }));
    b.layer(inner, drawing(), {7});

    const std::vector<CoreLayer> layers = exported(b.annotation()).flatLayers();
    ASSERT_EQ(layers.size(), 1u);
    ASSERT_TRUE(layers[0].backing.shapeList());
    const auto &shapes = *layers[0].backing.shapeList();
    // One direct layer, two from the plain group and one nested shape group make four, in the
    // order they were added.
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_EQ(shapes[0], (VexillaLib::LayerTree::Shape{FillAction::subtract, CoreBacking::subpaths({2, 4})}));
    EXPECT_EQ(shapes[1], (VexillaLib::LayerTree::Shape{FillAction::add, CoreBacking::subpaths({5})}));
    EXPECT_EQ(shapes[2], (VexillaLib::LayerTree::Shape{FillAction::add, CoreBacking::subpaths({6})}));
    EXPECT_EQ(shapes[3], (VexillaLib::LayerTree::Shape{
                             FillAction::subtract, CoreBacking::shapes({{FillAction::add, CoreBacking::subpaths({7})}})}));
    // The modes of the resulting layer are taken from the info given to the shape group, not from
    // the shapes inside it.
    EXPECT_TRUE(layers[0].monochrome && layers[0].multicolor && layers[0].hierarchical);
}

TEST(AnnotationToCore, EmptyTreeAndRootWithoutChildren)
{
    // A default annotation has to convert to empty results in each part of the export rather than
    // fail.
    const ExportableLayerTree result = makeExportableLayerTree(UnifiedSymbolAnnotation(), masterPaths(), noDrawData);
    EXPECT_TRUE(result.tree.layers.empty());
    EXPECT_TRUE(result.tree.tags.empty());
    EXPECT_TRUE(result.drawAttachmentData.empty());
    EXPECT_EQ(result.clipStrokeKeyframes, VexillaLib::ClipStrokeKeyframeSource::empty());
}

TEST(AnnotationToCore, BareTreeConversionReplacesTheInOutValues)
{
    TreeBuilder b;
    b.layer(Tree::rootIdentifier, drawing());
    VexillaLib::ClipStrokeKeyframeSource keyframes = VexillaLib::ClipStrokeKeyframeSource::empty();
    // Starts with two entries so that replacing can be told from appending: had the function
    // appended or left the vector alone, it would not be empty afterwards.
    std::vector<VexillaLib::AttachmentMetadataSource> data(2);
    const CoreTree tree =
        makeCoreLayerTree(b.tree, Order::frontToBack, masterPaths(), noDrawData, keyframes, data);
    // The one layer is not automatic, so it gets no threshold and the order passed above cannot
    // show up in the tree.
    EXPECT_EQ(tree, exported(b.annotation()));
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(keyframes, VexillaLib::ClipStrokeKeyframeSource::empty());
}

TEST(AnnotationToCore, DrawGuidesOfTheRegularMasterAloneLeaveThePlainBacking)
{
    TreeBuilder b;
    Info info = drawing();
    // The tie is added to the regular master and to no other. Guides in that master alone are not
    // enough to produce attachments, so the backing must look as if no guide had been set.
    info.drawRailRoadTies.regular.ties.push_back(RailRoadTie(GkPoint{0.1, 0.1}, GkPoint{0.2, 0.2}));
    b.layer(Tree::rootIdentifier, info, {0, 1});
    const ExportableLayerTree result = makeExportableLayerTree(b.annotation(), masterPaths(), noDrawData);
    EXPECT_EQ(*result.tree.flatLayers()[0].backing.subpathList(),
              (std::vector<VexillaLib::SubpathInfo>{{0, 0}, {1, 0}}));
    EXPECT_TRUE(result.tree.flatLayers()[0].monochrome->baseInfo.drawAttachments.empty());
    EXPECT_TRUE(result.drawAttachmentData.empty());
}

TEST(AnnotationToCore, AnimationDefaults)
{
    // change edits an annotation that starts from the same single plain layer, and check holds the
    // expectations for the defaults made from it. A case needs to test just the fields its change
    // affects.
    struct Case {
        const char *name;
        std::function<void(UnifiedSymbolAnnotation &)> change;
        std::function<void(const VexillaLib::SymbolDefaults &)> check;
    };
    TreeBuilder b;
    b.layer(Tree::rootIdentifier, drawing());
    const std::vector<Case> cases = {
        {"nothing set",
         [](UnifiedSymbolAnnotation &) {},
         [](const VexillaLib::SymbolDefaults &d) {
             EXPECT_FALSE(d.variableColorIsContinuous);
             EXPECT_FALSE(d.wiggleStyle);
             EXPECT_FALSE(d.wiggleAngle);
             EXPECT_FALSE(d.rotatesClockwise);
             EXPECT_TRUE(d.imageFillNames.empty());
             EXPECT_EQ(d.variableValueMode, VexillaLib::VariableValueMode::color);
             EXPECT_EQ(d.drawReversesMotionGroups, false);
         }},
        {"wiggle up",
         [](UnifiedSymbolAnnotation &a) { a.preferredWiggleDirection = WiggleDirection::up; },
         [](const VexillaLib::SymbolDefaults &d) {
             EXPECT_EQ(d.wiggleStyle, VexillaLib::WiggleStyle::linear);
             ASSERT_TRUE(d.wiggleAngle);
             // Up is 270 degrees, not 90. The tolerance allows for rounding in the computed angle,
             // whereas the custom angle further down is passed through and compared exactly.
             EXPECT_NEAR(*d.wiggleAngle, 270, 1e-9);
         }},
        {"wiggle counterclockwise has no angle",
         [](UnifiedSymbolAnnotation &a) { a.preferredWiggleDirection = WiggleDirection::counterclockwise; },
         [](const VexillaLib::SymbolDefaults &d) {
             EXPECT_EQ(d.wiggleStyle, VexillaLib::WiggleStyle::counterClockwise);
             // A rotational direction is fully described by its style, so the angle must stay
             // empty rather than be 0.
             EXPECT_FALSE(d.wiggleAngle);
         }},
        {"custom wiggle angle",
         [](UnifiedSymbolAnnotation &a) {
             a.preferredWiggleDirection = WiggleDirection::custom;
             a.customWiggleAngle = 45;
         },
         [](const VexillaLib::SymbolDefaults &d) {
             EXPECT_EQ(d.wiggleStyle, VexillaLib::WiggleStyle::linear);
             EXPECT_EQ(d.wiggleAngle, 45.0);
         }},
        {"rotation, looping and order",
         [](UnifiedSymbolAnnotation &a) {
             a.preferredRotationDirection = RotationDirection::counterclockwise;
             a.variableColorGaplessLooping = true;
             a.variableColorOrder = Order::backToFront;
         },
         [](const VexillaLib::SymbolDefaults &d) {
             EXPECT_EQ(d.rotatesClockwise, false);
             EXPECT_EQ(d.variableColorIsContinuous, true);
             EXPECT_EQ(d.drawReversesMotionGroups, true);
         }},
        {"high-legibility gradient fill",
         [](UnifiedSymbolAnnotation &a) {
             // Recolours the existing layer, because the image fill names are gathered from the
             // colours used in the tree and not from a field of the annotation.
             a.layerTree.modifyInfo([](const Info &i) {
                 return i.withMulticolorName(ColorName::sentira);
             });
         },
         [](const VexillaLib::SymbolDefaults &d) {
             EXPECT_EQ(d.imageFillNames, (std::set<std::string>{"_gradient.highlegibility"}));
         }},
        {"variable draw only",
         [](UnifiedSymbolAnnotation &a) { a.layerTree.modifyInfo([](const Info &i) { return with(i, variableDraw); }); },
         [](const VexillaLib::SymbolDefaults &d) {
             EXPECT_EQ(d.variableValueMode, VexillaLib::VariableValueMode::draw);
         }},
        {"both kinds follow the default rendering",
         [](UnifiedSymbolAnnotation &a) {
             // With both kinds enabled the layers alone do not settle the mode, so
             // defaultVariableRendering decides. With a single kind present, as in the case
             // before, that kind is used.
             a.layerTree.modifyInfo([](const Info &i) { return with(with(i, variableDraw), automatic); });
             a.defaultVariableRendering = VariableMode::draw;
         },
         [](const VexillaLib::SymbolDefaults &d) {
             EXPECT_EQ(d.variableValueMode, VexillaLib::VariableValueMode::draw);
         }},
    };
    for (const Case &c : cases) {
        // The checks run inside lambdas that do not know the case, so the trace adds its name to
        // failures. A failed ASSERT in such a lambda leaves just the lambda, and the remaining
        // cases still run.
        SCOPED_TRACE(c.name);
        UnifiedSymbolAnnotation annotation = b.annotation();
        c.change(annotation);
        c.check(makeDefaultsDeliverables(annotation));
    }
}

TEST(AnnotationToCore, RequiredVersion)
{
    // The table fixes the precedence. A shape group gives 5 whatever the compatibility value says;
    // otherwise compatibility 2 gives 2, and 1 or 3 gives 3. Without a compatibility value,
    // monochrome info on the layer makes the difference between 4 and 3.
    struct Case {
        const char *name;
        bool shapeGroup;
        bool monochrome;
        std::optional<std::int64_t> compatibility;
        int expected;
    };
    const std::vector<Case> cases = {
        {"shape group wins over compatibility 2", true, true, 2, 5},
        {"compatibility 2", false, true, 2, 2},
        {"compatibility 1", false, true, 1, 3},
        {"compatibility 3", false, true, 3, 3},
        {"compatibility 4 with monochrome", false, true, 4, 4},
        {"monochrome layer", false, true, std::nullopt, 4},
        {"no monochrome layer", false, false, std::nullopt, 3},
    };
    for (const Case &c : cases) {
        TreeBuilder b;
        Info info = drawing();
        if (!c.monochrome)
            info.monochrome.reset();
        // The same info goes to the shape group and to the layer within it. It must be stripped of
        // monochrome before this line, or the group would still carry that mode.
        const std::string parent = c.shapeGroup ? b.shapeGroup(Tree::rootIdentifier, info) : Tree::rootIdentifier;
        b.layer(parent, info);
        UnifiedSymbolAnnotation annotation = b.annotation();
        annotation.compatibilityVersion = c.compatibility;
        EXPECT_EQ(hasShapeGroup(annotation), c.shapeGroup) << c.name;
        EXPECT_EQ(requiredVersion(annotation), c.expected) << c.name;
    }
}

TEST(AnnotationToCore, RotationAnchorsAndTheWholeEntry)
{
    TreeBuilder b;
    b.layer(Tree::rootIdentifier, drawing());
    UnifiedSymbolAnnotation annotation = b.annotation(Order::backToFront);
    EXPECT_FALSE(makeRotationPointDeliverables(annotation));
    // An empty list has to behave like an unset one and yield no anchors, instead of three centre
    // points.
    annotation.rotationAnchorPoints = std::vector<GkPoint>{};
    EXPECT_FALSE(makeRotationPointDeliverables(annotation));

    annotation.rotationAnchorPoints = std::vector<GkPoint>{{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}};
    const VexillaLib::AnchorSource anchors{{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}};
    EXPECT_EQ(makeRotationPointDeliverables(annotation), anchors);

    // A short list stands for the centre where it holds nothing.
    UnifiedSymbolAnnotation shortList = annotation;
    // Just the first of three points is given, so the other two are filled in as {0.5, 0.5}.
    shortList.rotationAnchorPoints = std::vector<GkPoint>{{0.1, 0.2}};
    EXPECT_EQ(makeRotationPointDeliverables(shortList),
              (VexillaLib::AnchorSource{{0.1, 0.2}, {0.5, 0.5}, {0.5, 0.5}}));

    // The combined entry must match what the separate functions return for the same annotation.
    // The back-to-front order shows up in the defaults, where it sets drawReversesMotionGroups.
    const VexillaLib::AnnotationEntry entry = makeAnnotationEntryDeliverables(annotation, masterPaths(), noDrawData);
    EXPECT_EQ(entry.tree, exported(annotation));
    EXPECT_EQ(entry.rotationAnchor, anchors);
    EXPECT_EQ(entry.defaults, makeDefaultsDeliverables(annotation));
    EXPECT_TRUE(entry.drawAttachmentData.empty());
}

// --- Core tree to unified annotation ------------------------------------------

VexillaLib::BaseInfo base(int motionGroup, std::optional<int> threshold = std::nullopt)
{
    // Fields not named here keep their defaults, so tests that need pulse, rotation or a draw
    // range set them on the result.
    VexillaLib::BaseInfo info;
    info.motionGroup = motionGroup;
    info.variableThreshold = threshold;
    return info;
}

// Builds an opaque layer with all three modes in the same motion group. The threshold goes into
// the monochrome info alone, which is the mode the import reads to infer the order.
CoreLayer coreLayer(intptr_t subpath, int motionGroup, std::optional<int> threshold = std::nullopt)
{
    return CoreLayer({}, CoreBacking::subpaths({subpath}), {},
                     VexillaLib::MonochromeInfo(FillAction::add, false, base(motionGroup, threshold)),
                     VexillaLib::MulticolorInfo(VexillaLib::ColorName::systemRedColor, 100, false, base(motionGroup)),
                     VexillaLib::HierarchicalInfo(VexillaLib::HierarchicalGroup::primary, 100, false,
                                                  base(motionGroup)));
}

// Root children as "name: subpath subpath ..." with the layers' first subpaths.
std::vector<std::string> outline(const UnifiedSymbolAnnotation &annotation)
{
    const Tree &tree = annotation.layerTree;
    std::vector<std::string> result;
    // value_or turns a missing child list into an empty outline, so an empty tree needs no special
    // handling in the tests.
    for (const std::string &groupID : tree.tree.children(tree.rootID()).value_or(std::vector<std::string>{})) {
        const auto group = tree.group(groupID);
        // A root child that is not a group appears as "?", and a group that does not animate
        // together is marked "(apart)". Either would make the comparison fail where an animating
        // group is expected.
        std::string line = group ? group->name + (group->animateTogether ? ":" : " (apart):") : "?";
        // Reads the first subpath of each layer without a check, so the layers must have at least
        // one.
        for (const auto &[id, layer] : tree.layers(groupID))
            line += " " + std::to_string(layer.subpathIndices.begin()->rawValue);
        result.push_back(line);
    }
    return result;
}

TEST(CoreToAnnotation, LayersAreGroupedByMotionGroup)
{
    struct Case {
        const char *name;
        std::vector<CoreLayer> layers;
        std::vector<std::string> expected;
    };
    // Its multicolor info says 1 while the other two say 0, so the layer has no single motion
    // group that could be compared with its neighbours.
    CoreLayer disagreeing = coreLayer(1, 0);
    disagreeing.multicolor->baseInfo.motionGroup = 1;
    // Incoming numbers matter only for telling whether neighbouring layers belong together. Group
    // names are numbered afresh from the back: inputs 0, 1, 2 become Group 2, Group 1, Group 0,
    // and three layers in motion group 4 become Group 0. Layers 0 and 2 in the disagreeing case
    // both have motion group 0 but are not joined across the layer between them.
    const std::vector<Case> cases = {
        {"one group per motion group", {coreLayer(0, 0), coreLayer(1, 1), coreLayer(2, 2)},
         {"Group 2: 0", "Group 1: 1", "Group 0: 2"}},
        {"one shared motion group", {coreLayer(0, 4), coreLayer(1, 4), coreLayer(2, 4)}, {"Group 0: 0 1 2"}},
        {"runs of motion groups", {coreLayer(0, 1), coreLayer(1, 1), coreLayer(2, 0)},
         {"Group 1: 0 1", "Group 0: 2"}},
        {"disagreeing infos open their own group", {coreLayer(0, 0), disagreeing, coreLayer(2, 0)},
         {"Group 2: 0", "Group 1: 1", "Group 0: 2"}},
        {"a layer without infos opens its own group",
         {coreLayer(0, 0), CoreLayer({}, CoreBacking::subpaths({1})), coreLayer(2, 0)},
         {"Group 2: 0", "Group 1: 1", "Group 0: 2"}},
        {"empty tree", {}, {}},
    };
    for (const Case &c : cases) {
        const UnifiedSymbolAnnotation annotation = unifiedAnnotation(CoreTree(c.layers));
        EXPECT_EQ(outline(annotation), c.expected) << c.name;
        EXPECT_EQ(annotation.defaultVariableRendering, VariableMode::color) << c.name;
        EXPECT_FALSE(annotation.compatibilityVersion) << c.name;
    }
}

TEST(CoreToAnnotation, OrderIsInferredFromMonochromeThresholds)
{
    struct Case {
        std::vector<std::optional<int>> thresholds;
        Order expected;
    };
    // Rising thresholds mean back to front. Falling, equal or absent ones give front to back,
    // which is thus also the fallback. In the last case 10, 10 decides nothing, the gap resets the
    // comparison, and 20 followed by 90 then decides for back to front.
    const std::vector<Case> cases = {
        {{0, 34, 68}, Order::backToFront},
        {{68, 34, 0}, Order::frontToBack},
        {{50, 50, 50}, Order::frontToBack},
        {{}, Order::frontToBack},
        // A layer without a threshold starts the comparison afresh.
        {{10, std::nullopt, 90}, Order::frontToBack},
        {{10, 10, std::nullopt, 20, 90}, Order::backToFront},
    };
    for (const Case &c : cases) {
        std::vector<CoreLayer> layers;
        for (std::size_t i = 0; i < c.thresholds.size(); ++i)
            layers.push_back(coreLayer(static_cast<intptr_t>(i), 0, c.thresholds[i]));
        // These cases have no names, so the thresholds themselves are printed to identify a
        // failing one.
        EXPECT_EQ(unifiedAnnotation(CoreTree(layers)).variableColorOrder, c.expected) << testing::PrintToString(c.thresholds);
    }
}

TEST(CoreToAnnotation, LayerInfosFromThePerModeInfos)
{
    CoreLayer erasing = coreLayer(0, 0);
    // Opacity 0 together with clearBehind is the core form of erasing for multicolor and
    // hierarchical; monochrome uses the subtract action instead. All are set here so that each
    // mode must come back as an erase.
    erasing.multicolor->opacity = 0;
    erasing.multicolor->clearBehind = true;
    erasing.hierarchical->opacity = 0;
    erasing.hierarchical->clearBehind = true;
    erasing.monochrome->action = FillAction::subtract;
    for (VexillaLib::BaseInfo *b : {&erasing.monochrome->baseInfo, &erasing.multicolor->baseInfo,
                                    &erasing.hierarchical->baseInfo})
        b->canPulse = true;

    CoreLayer transparent = coreLayer(1, 0);
    // Opacity 0 but no clearBehind: the layer is merely transparent, so it must keep its colour
    // name and not be read as erasing.
    transparent.multicolor->opacity = 0;
    transparent.hierarchical->level = VexillaLib::HierarchicalGroup::quinary;
    // Takes away one of the three infos. The two left both allow pulsing, which must still not be
    // enough for the unified layer to pulse.
    transparent.monochrome.reset();
    transparent.multicolor->baseInfo.canPulse = true;
    transparent.hierarchical->baseInfo.canPulse = true;

    // Has monochrome info only, and two shapes with opposite actions, so that both shape
    // behaviours are covered.
    CoreLayer shaped({}, CoreBacking::shapes({{FillAction::add, CoreBacking::subpaths({2})},
                                              {FillAction::subtract, CoreBacking::subpaths({3})}}),
                     {}, VexillaLib::MonochromeInfo(FillAction::add));

    const UnifiedSymbolAnnotation annotation = unifiedAnnotation(CoreTree(std::vector<CoreLayer>{erasing, transparent, shaped}));
    const auto layers = annotation.layerTree.identifiedLayers();
    // Two plain layers plus the two shapes of the third make four. The shapes appear as layers of
    // their own, at indices 2 and 3.
    ASSERT_EQ(layers.size(), 4u);

    const Info &e = layers[0].second.info;
    EXPECT_EQ(e.monochrome, Info::MonochromeMode::erase);
    EXPECT_EQ(e.multicolor->colorName, ColorName::unifiedErase);
    EXPECT_EQ(e.multicolor->opacity, Percentage::zero);
    EXPECT_EQ(e.hierarchical, Info::UnifiedHierarchyLevel::erase);
    EXPECT_TRUE(e.clearBehind);
    EXPECT_TRUE(e.canPulse);
    EXPECT_FALSE(e.canRotate);

    const Info &t = layers[1].second.info;
    EXPECT_FALSE(t.monochrome);
    EXPECT_EQ(t.multicolor->colorName, ColorName("systemRedColor"));
    EXPECT_EQ(t.multicolor->opacity, Percentage::zero);
    EXPECT_FALSE(t.hierarchical) << "quinary has no unified level";
    EXPECT_FALSE(t.canPulse) << "pulse needs all three infos";

    // The shape layer becomes a shape group of its shapes, in order.
    const auto shapeGroup = annotation.layerTree.shapeGroup(*annotation.layerTree.tree.parent(layers[2].first));
    ASSERT_TRUE(shapeGroup);
    EXPECT_EQ(shapeGroup->info.monochrome, Info::MonochromeMode::draw);
    EXPECT_EQ(layers[2].second.info.shapeGroupBehavior, Info::MonochromeMode::draw);
    EXPECT_EQ(layers[2].second.subpathIndices, (SubpathIndexSet{2}));
    EXPECT_EQ(layers[3].second.info.shapeGroupBehavior, Info::MonochromeMode::erase);
    EXPECT_EQ(layers[3].second.subpathIndices, (SubpathIndexSet{3}));
    // The shape carries just its behaviour and subpaths. The mode lives on the shape group, which
    // is the mirror image of the export.
    EXPECT_FALSE(layers[3].second.info.monochrome);
}

TEST(CoreToAnnotation, ClampedAndColourNames)
{
    // Both bounds are inclusive: 5 is pulled down to 3, -1 is raised to 0, and 2 is left as it is.
    EXPECT_EQ(clamped(5, 0, 3), 3);
    EXPECT_EQ(clamped(-1, 0, 3), 0);
    EXPECT_EQ(clamped(2, 0, 3), 2);

    // System, hexadecimal, custom and tint names must all keep their raw text through both
    // conversions, including a name that belongs to no predefined set.
    for (const char *raw : {"systemBlueColor", "#12AB34", "someCustomName", "tintColor"}) {
        const auto core = vxlColorName(ColorName(raw));
        ASSERT_TRUE(core);
        EXPECT_EQ(core->rawValue(), raw);
        EXPECT_EQ(tssColorName(*core), ColorName(raw));
    }
    EXPECT_EQ(unifiedHierarchyLevel(HierarchyLevel::tertiary), Info::UnifiedHierarchyLevel::tertiary);
}

// --- Round trip --------------------------------------------------------------

TEST(Bridges, GroupedTreeRoundTripsThroughTheCoreTree)
{
    TreeBuilder b;
    const std::string root = Tree::rootIdentifier;
    // This group gives its two layers one motion group, while the layers of the next group get one
    // each. With the erasing layer at the back this yields 3, 3, 2, 1, 0.
    const std::string together = b.group(root, true);
    b.layer(together, with(drawing(), automatic), {0});
    b.layer(together, with(drawing(), automatic), {1});
    const std::string apart = b.group(root, false);
    b.layer(apart, with(drawing(), automatic), {2});
    b.layer(apart, with(drawing(), automatic), {3});
    b.layer(root, drawing().erasing(), {4});

    for (Order order : {Order::backToFront, Order::frontToBack}) {
        const UnifiedSymbolAnnotation original = b.annotation(order);
        const CoreTree core = exported(original);
        EXPECT_EQ(motionGroups(core), same({3, 3, 2, 1, 0}));

        const UnifiedSymbolAnnotation back = unifiedAnnotation(core);
        // The group that was not animating together returns as two groups of one layer. The tree
        // shape therefore changes, but the motion groups it stands for do not.
        EXPECT_EQ(outline(back), (std::vector<std::string>{"Group 3: 0 1", "Group 2: 2", "Group 1: 3", "Group 0: 4"}));
        // The order is recovered from the thresholds. Four automatic layers give 0, 25, 50, 75 or
        // the reverse, and the erasing layer behind them has none.
        EXPECT_EQ(back.variableColorOrder, order);

        // Modes, colours and subpaths survive; the second export equals the
        // first except for what the import does not rebuild (thresholds).
        std::vector<Info> originalInfos, backInfos;
        for (const auto &[id, layer] : original.layerTree.identifiedLayers())
            originalInfos.push_back(layer.info);
        for (const auto &[id, layer] : back.layerTree.identifiedLayers())
            backInfos.push_back(layer.info);
        ASSERT_EQ(backInfos.size(), originalInfos.size());
        for (std::size_t i = 0; i < backInfos.size(); ++i) {
            EXPECT_EQ(backInfos[i].monochrome, originalInfos[i].monochrome) << i;
            ASSERT_TRUE(backInfos[i].multicolor && originalInfos[i].multicolor);
            EXPECT_EQ(backInfos[i].multicolor->colorName, originalInfos[i].multicolor->colorName) << i;
            EXPECT_EQ(backInfos[i].hierarchical, originalInfos[i].hierarchical) << i;
        }
        CoreTree again = exported(back);
        // Works on a copy of the first export. The thresholds are removed for each rendering mode
        // separately, since leaving them in any one mode would make the comparison fail.
        CoreTree withoutThresholds = core;
        withoutThresholds.removeVariableThresholds(VexillaLib::SVGRenderingMode::monochrome);
        withoutThresholds.removeVariableThresholds(VexillaLib::SVGRenderingMode::multicolor);
        withoutThresholds.removeVariableThresholds(VexillaLib::SVGRenderingMode::hierarchical);
        EXPECT_EQ(again, withoutThresholds);
    }
}

// --- Older per-mode layer sets ----------------------------------------------------

TEST(LegacyLayerSets, PerModeConversions)
{
    VexillaLib::BaseInfo animated = base(2, 40);
    animated.canPulse = true;
    animated.canRotate = true;
    // The mere presence of a draw range is what turns on enableVariableDraw in the converted info.
    animated.variableDrawRange = VexillaLib::VariableDrawRange{0, 50};

    // The three layers cover the ways monochrome decides on clearing. Subtract clears and gets
    // opacity 0, invert stays opaque without clearing, and an add clears just because its flag is
    // set.
    const VexillaLib::LayerSet<VexillaLib::MonochromeInfo> monochrome{
        {{0}, VexillaLib::MonochromeInfo(FillAction::subtract), {"cut"}},
        {{1, 2}, VexillaLib::MonochromeInfo(FillAction::invert, false, animated)},
        {{3}, VexillaLib::MonochromeInfo(FillAction::add, true)},
    };
    const auto mono = layeredMonochromeRenderingInfo(monochrome);
    ASSERT_EQ(mono.layers.size(), 3u);
    EXPECT_EQ(mono.layers[0].info.opacity(), Percentage::zero);
    EXPECT_TRUE(mono.layers[0].info.clearBehind());
    EXPECT_EQ(mono.layers[0].info.sharedRenderingInfo.tags, (std::set<std::string>{"cut"}));
    EXPECT_EQ(mono.layers[1].info.opacity(), Percentage::oneHundred);
    EXPECT_FALSE(mono.layers[1].info.clearBehind());
    EXPECT_EQ(mono.layers[1].subpathIndices, (SubpathIndexSet{1, 2}));
    const SharedRenderingInfo &shared = mono.layers[1].info.sharedRenderingInfo;
    EXPECT_EQ(shared.motionGroup, 2);
    EXPECT_EQ(shared.variableThreshold, Percentage::fromIntValue(40));
    EXPECT_TRUE(shared.enableVariableDraw && shared.canPulse && shared.canRotate);
    EXPECT_TRUE(mono.layers[2].info.clearBehind());
    EXPECT_FALSE(mono.layers[2].info.variableThreshold());

    const auto hierarchical = hierarchicalRenderingInfo(VexillaLib::LayerSet<VexillaLib::HierarchicalInfo>{
        {{0}, VexillaLib::HierarchicalInfo(VexillaLib::HierarchicalGroup::quinary, 60, true)},
        {{1}, VexillaLib::HierarchicalInfo(VexillaLib::HierarchicalGroup::tertiary, 100)},
    });
    // Quinary falls back to primary here, unlike in the import of a core tree, where such a layer
    // ends up without a hierarchical level.
    EXPECT_EQ(hierarchical.layers[0].info.level, HierarchyLevel::primary);
    EXPECT_EQ(hierarchical.layers[0].info.opacity(), Percentage::fromIntValue(60));
    EXPECT_TRUE(hierarchical.layers[0].info.clearBehind());
    EXPECT_EQ(hierarchical.layers[1].info.level, HierarchyLevel::tertiary);

    const auto multicolor = multicolorRenderingInfo(VexillaLib::LayerSet<VexillaLib::MulticolorInfo>{
        {{0}, VexillaLib::MulticolorInfo(VexillaLib::ColorName::fromRawValue("#00FF00"), 25, true)},
    });
    EXPECT_EQ(multicolor.layers[0].info.colorName, ColorName("#00FF00"));
    EXPECT_EQ(multicolor.layers[0].info.opacity(), Percentage::fromIntValue(25));
    EXPECT_TRUE(multicolor.layers[0].info.clearBehind());

    EXPECT_TRUE(layeredMonochromeRenderingInfo({}).layers.empty());
}

TEST(LegacyLayerSets, SetsOfEqualCountMergeLayerByLayer)
{
    // Each mode's set holds two layers with matching subpaths, so the sets can be paired by
    // position. The result is two layers that each have all three modes, not six with one mode
    // apiece.
    const VexillaLib::LayerSetsContainer legacy(
        VexillaLib::LayerSet<VexillaLib::MonochromeInfo>{{{0}, VexillaLib::MonochromeInfo(FillAction::add)},
                                                        {{1}, VexillaLib::MonochromeInfo(FillAction::add)}},
        VexillaLib::LayerSet<VexillaLib::MulticolorInfo>{
            {{0}, VexillaLib::MulticolorInfo(VexillaLib::ColorName::systemRedColor, 100)},
            {{1}, VexillaLib::MulticolorInfo(VexillaLib::ColorName::white, 100)}},
        VexillaLib::LayerSet<VexillaLib::HierarchicalInfo>{
            {{0}, VexillaLib::HierarchicalInfo(VexillaLib::HierarchicalGroup::primary, 100)},
            {{1}, VexillaLib::HierarchicalInfo(VexillaLib::HierarchicalGroup::secondary, 100)}});
    const auto layers = unifiedAnnotation(legacy).layerTree.allLayers();
    ASSERT_EQ(layers.size(), 2u);
    // Collected in a set so that the order of the merged layers does not matter. Losing or
    // repeating a colour would still show, because both names are required.
    std::set<std::string> colours;
    for (const auto &layer : layers) {
        EXPECT_EQ(layer.subpathIndices.size(), 1u);
        ASSERT_TRUE(layer.info.multicolor && layer.info.hierarchical && layer.info.monochrome);
        colours.insert(layer.info.multicolor->colorName.rawValue);
    }
    EXPECT_EQ(colours, (std::set<std::string>{"systemRedColor", "white"}));

    // A container without sets must convert to a tree without layers.
    EXPECT_TRUE(unifiedAnnotation(VexillaLib::LayerSetsContainer()).layerTree.allLayers().empty());
}

} // namespace
