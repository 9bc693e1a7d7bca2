/*
 * Checks three ways of annotating a symbol that sits in an enclosure: from its largest subpaths,
 * from the enclosure's own annotation, and by refining an annotation it already has. The fixtures
 * draw rings, discs and bars in a known order, so each expected index set says directly which
 * shape landed in which layer. A generator first sorts subpath indices into enclosure and content,
 * then builds a layer tree whose order, infos and indices are compared. Expected infos are built
 * with enclosing and enclosable, so these tests pin the arguments that reach a layer, not the
 * single fields.
 */
#include "TessaryShared/generators/AnnotationComponent.h"
#include "TessaryShared/generators/EnclosureAnnotations.h"

#include "GeneratorFixtures.h"
#include "TessaryShared/tests/annotation/UnifiedTreeBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace TessaryShared;
using namespace GeneratorTesting;
using UnifiedTreeTesting::drawing;
using UnifiedTreeTesting::TreeBuilder;
using Info = UnifiedLayerInfo;
using Order = UnifiedSymbolAnnotation::VariableColorOrder;
using Strings = std::vector<std::string>;

const ColorName red = ColorName::systemRedColor;

// A missing child list reads as an empty one, so a tree without a root fails the comparison in the
// test rather than at a dereference.
Strings rootChildren(const UnifiedSymbolAnnotation &a)
{
    return a.layerTree.tree.children(a.layerTree.rootID()).value_or(Strings{});
}

// The id has to name a layer of the tree, because the lookup result is dereferenced directly. The
// layer comes back as a copy, so it does not depend on the annotation staying alive.
Layer<Info> layerAt(const UnifiedSymbolAnnotation &a, const std::string &id) { return *a.layerTree.layer(id); }

// At stroke width 6 the ring's circles are 90 and 78 across, while a bar is 6 by 50, so the
// circles are the two largest subpaths. A stroked enclosure takes both; a filled one takes only
// the outer circle, and the inner one goes to the base with the bars.
TEST(EnclosedAnnotationGenerator, LargestSubpathsFormTheEnclosure)
{
    const auto symbol = renderable(ringAroundBars(), std::nullopt);
    // In each row the two sets share no index and together hold every subpath of the symbol. A
    // stroked enclosure needs two subpaths, so the single disc stays in the base and the enclosure
    // set is empty.
    const struct {
        const char *name;
        std::shared_ptr<const RenderableSymbol> symbol;
        bool filled;
        SubpathIndexSet enclosure, base;
    } cases[] = {
        {"stroked", symbol, false, {0, 1}, {2, 3, 4}},
        {"filled", symbol, true, {0}, {1, 2, 3, 4}},
        {"order of drawing does not matter", renderable(barsInsideRing(), std::nullopt), false, {3, 4}, {0, 1, 2}},
        {"too few subpaths", renderable(discSymbol(), std::nullopt), false, {}, {0}},
        {"no path", renderable(VexillaLib::SimpleSymbol("empty"), std::nullopt), false, {}, {}},
    };
    for (const auto &c : cases) {
        const EnclosedAnnotationGenerator generator(*c.symbol, Enclosure::circle, c.filled, red);
        EXPECT_EQ(generator.enclosureSubpathIndices, c.enclosure) << c.name;
        EXPECT_EQ(generator.baseSymbolSubpathIndices, c.base) << c.name;
    }
}

// Here the index sets are passed in directly, so no outline is needed and only the tree building
// is under test. The enclosure comes first under the root and the content second, which has to
// agree with the back-to-front colour order.
TEST(EnclosedAnnotationGenerator, TwoLayersUnderTheRoot)
{
    const EnclosedAnnotationGenerator generator({0}, {1, 2}, Enclosure("square"), true, red);
    const UnifiedSymbolAnnotation a = generator.makeAnnotation();
    EXPECT_EQ(rootChildren(a), (Strings{"enclosure", "enclosed-symbol"}));
    EXPECT_EQ(layerAt(a, "enclosure"), Layer<Info>(enclosing(Enclosure("square"), true, red, std::nullopt), {0}));
    EXPECT_EQ(layerAt(a, "enclosed-symbol"), Layer<Info>(enclosable(true, red, std::nullopt), {1, 2}));
    EXPECT_EQ(a.variableColorOrder, Order::backToFront);
    EXPECT_EQ(a.defaultVariableRendering, VariableMode::color);
    EXPECT_FALSE(a.preferredRotationDirection);
}

// The ring's own annotation: the outer circle at the root, then a group with
// the inner circle (animating together when stack-like).
UnifiedSymbolAnnotation ringAnnotation(bool groupTogether)
{
    // Ids take their number from one counter that layers and groups share, so this tree holds L0,
    // G1 and L2. The tests below address the nodes by these names; adding a node earlier in the
    // tree would renumber the later ones.
    TreeBuilder b;
    b.layer("root", drawing(), {0});
    const std::string group = b.group("root", groupTogether);
    b.layer(group, drawing(), {1});
    return b.annotation();
}

TEST(EnclosureReferenceAnnotationGenerator, CarriesTheEnclosureAnnotationOver)
{
    const auto enclosure = renderable(ringSymbol(), ringAnnotation(true));
    // The enclosed symbol draws the bars first: the ring's subpaths become 3 and 4.
    const auto enclosed = renderable(barsInsideRing(), std::nullopt);
    // The same ring annotation serves every row, with its group set to animate together. Only the
    // stack-like enclosure puts the content into that group; the others add it as a third node
    // under the root. The rotation is taken from the enclosure and stays empty when there is none.
    const struct {
        const char *name;
        std::optional<Enclosure> enclosure;
        bool intoGroup;
        std::optional<RotationDirection> rotation;
    } cases[] = {
        {"stack", Enclosure("square.stack"), true, std::nullopt},
        {"square", Enclosure::square, false, std::nullopt},
        {"arrow", Enclosure("arrow.trianglehead.counterclockwise"), false, RotationDirection::counterclockwise},
        {"none", std::nullopt, false, std::nullopt},
    };
    for (const auto &c : cases) {
        const auto generator = EnclosureReferenceAnnotationGenerator::make(*enclosure, c.enclosure, false, *enclosed, red);
        // The generator is optional and is dereferenced next, so a failed make has to end the test
        // here.
        ASSERT_TRUE(generator) << c.name;
        const UnifiedSymbolAnnotation a = generator->makeAnnotation();
        EXPECT_EQ(a.variableColorOrder, Order::backToFront) << c.name;
        EXPECT_EQ(a.defaultVariableRendering, std::nullopt) << c.name;
        EXPECT_EQ(a.preferredRotationDirection, c.rotation) << c.name;

        const Strings top = rootChildren(a);
        // The size is asserted before indexing, since top[2] exists only when the content stays
        // outside the group.
        ASSERT_EQ(top.size(), c.intoGroup ? 2u : 3u) << c.name;
        EXPECT_EQ(top[0], "L0");
        EXPECT_EQ(top[1], "G1");
        const Strings inGroup = a.layerTree.tree.children("G1").value_or(Strings{});
        ASSERT_EQ(inGroup.size(), c.intoGroup ? 2u : 1u) << c.name;
        // Inside the group the content follows the ring's own L2, so it is the second child there.
        const std::string inner = c.intoGroup ? inGroup[1] : top[2];
        EXPECT_EQ(layerAt(a, inner), Layer<Info>(enclosable(false, red, std::nullopt), {0, 1, 2})) << c.name;

        // The enclosure layers: refined infos and renumbered subpaths.
        EXPECT_EQ(layerAt(a, "L0"), Layer<Info>(enclosing(c.enclosure, false, red, drawing()), {3})) << c.name;
        EXPECT_EQ(layerAt(a, "L2"), Layer<Info>(enclosing(c.enclosure, false, red, drawing()), {4})) << c.name;
    }
}

// Each row takes away one requirement and keeps the others, so an empty result can be put down to
// that one cause. The empty symbol carries an annotation for the same reason: only its path is
// lacking.
TEST(EnclosureReferenceAnnotationGenerator, NoneWithoutWhatItNeeds)
{
    const auto ring = renderable(ringSymbol(), ringAnnotation(false));
    const auto enclosed = renderable(ringAroundBars(), std::nullopt);
    const auto empty = renderable(VexillaLib::SimpleSymbol("empty"), ringAnnotation(false));
    UnifiedSymbolAnnotation rootless = ringAnnotation(false);
    // Only this copy loses its root; the annotations built for the other rows are separate.
    rootless.layerTree.tree.deleteID("root");
    const struct {
        const char *name;
        std::shared_ptr<const RenderableSymbol> enclosure, enclosed;
    } cases[] = {
        {"enclosure without annotation", renderable(ringSymbol(), std::nullopt), enclosed},
        {"enclosure annotation without root", renderable(ringSymbol(), rootless), enclosed},
        {"enclosure without path", empty, enclosed},
        {"enclosed without path", ring, empty},
        {"ring not in the enclosed symbol", ring, renderable(barsSymbol(), std::nullopt)},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(EnclosureReferenceAnnotationGenerator::make(*c.enclosure, Enclosure::circle, false, *c.enclosed, red))
            << c.name;
    // The intact ring and enclosed symbol do give a generator, which shows that the failures above
    // come from the altered inputs.
    EXPECT_TRUE(EnclosureReferenceAnnotationGenerator::make(*ring, Enclosure::circle, false, *enclosed, red));
}

TEST(EnclosureRefinement, ReplacesTheFirstTopLevelNode)
{
    // Three top-level nodes; the first stands for the old enclosure.
    TreeBuilder b;
    // This builder yields L0, L1, G2 and L3. Once L0 is replaced, the remaining L1, G2 and L3 do
    // not collide with the ring's L0, G1 and L2, so the merged tree keeps unique ids.
    b.layer("root", drawing(), {0, 1});
    b.layer("root", drawing(), {2});
    const std::string group = b.group("root", false);
    b.layer(group, drawing(), {3, 4});
    UnifiedSymbolAnnotation annotation = b.annotation(Order::frontToBack);
    annotation.preferredWiggleDirection = WiggleDirection::left;
    annotation.defaultVariableRendering = VariableMode::draw;

    const auto symbol = renderable(ringAroundBars(), annotation);
    const auto ring = renderable(ringSymbol(), ringAnnotation(false));
    const EnclosureRefinement refinement{Enclosure::circle, true, red};
    const auto refined = refinement.refine(annotation, *symbol, *ring);
    ASSERT_TRUE(refined);
    // The ring's two top-level nodes, then the old second and third.
    EXPECT_EQ(rootChildren(*refined), (Strings{"L0", "G1", "L1", "G2"}));
    // The old L0 covered subpaths 0 and 1, so the set {0} shows that this L0 came from the ring's
    // annotation.
    EXPECT_EQ(layerAt(*refined, "L0"), Layer<Info>(enclosing(Enclosure::circle, true, red, drawing()), {0}));
    EXPECT_EQ(refined->layerTree.tree.children("G1"), (Strings{"L2"}));
    // Settings of the annotation as a whole stay those of the refined annotation; only the tree
    // changes.
    EXPECT_EQ(refined->preferredWiggleDirection, WiggleDirection::left);
    EXPECT_EQ(refined->defaultVariableRendering, VariableMode::draw);
    EXPECT_EQ(refined->variableColorOrder, Order::frontToBack);

    // An annotation whose root has no children is not refined.
    EXPECT_FALSE(refinement.refine(UnifiedSymbolAnnotation(), *symbol, *ring));
    // The annotation is the same, but this symbol draws no ring, so the enclosure's subpaths find
    // no counterpart and nothing is returned.
    EXPECT_FALSE(refinement.refine(annotation, *renderable(barsSymbol(), annotation), *ring));
}

} // namespace
