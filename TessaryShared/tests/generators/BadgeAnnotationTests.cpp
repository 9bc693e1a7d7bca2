/*
 * Tests the generators that write a layer annotation for a symbol, above all for one made of a
 * base and a badge. The fixtures are combined into a badged symbol whose subpath numbers are
 * known, 0 to 2 for the badge and 3 to 5 for the bars, and most expectations rest on that
 * numbering. For the badge generators, make compares outlines and returns a generator or nothing;
 * makeAnnotation then gives the tree to check, and BadgeAnnotationGenerator also reports warnings.
 * Getter plays the lookup that turns a badge's composite scalar into a symbol, which decides
 * whether the badge's own layers are copied or its parts are detected from the outlines.
 */
#include "TessaryShared/generators/BadgeAnnotations.h"
#include "TessaryShared/generators/BadgedSymbolConstructor.h"

#include "GeneratorFixtures.h"
#include "TessaryShared/tests/annotation/UnifiedTreeBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TessaryShared;
using namespace GeneratorTesting;
using UnifiedTreeTesting::drawing;
using UnifiedTreeTesting::TreeBuilder;
using UnifiedTreeTesting::with;
using Info = UnifiedLayerInfo;
using Order = UnifiedSymbolAnnotation::VariableColorOrder;
using Strings = std::vector<std::string>;

const ColorName red = ColorName::systemRedColor;

// The warnings, byte for byte: U+02BC in "doesnʼt", U+201C and U+201D
// around the key.
const std::string incompleteSource =
    "The badged version of the symbol doesn\xCA\xBCt contain all of the subpaths from the original symbol.";
// The literal is split after \x9C because a hex escape swallows every hex digit that follows, and
// the b, a and d of "badge" would be read as part of it.
const std::string plusNotFound = "The \xE2\x80\x9C" "badge.plus\xE2\x80\x9D badge was not found in the symbol.";
// Expected when the getter did supply a badge symbol but its outlines are not in the badged one.
// The shorter message above belongs to a failed detection without such a symbol.
const std::string compositePlusNotFound =
    "The badge \xE2\x80\x9C" "badge.plus\xE2\x80\x9D with composite PUA U+1027D2 couldn't be found in the badged symbol.";

// The bars' annotation: L0 over the first bar (automatic, pulsing, with draw
// guides), then G1 holding the erasing L2 over the other two.
UnifiedSymbolAnnotation barLayers(bool automatic = true, Order order = Order::frontToBack)
{
    // Both parameters exist for the variable-colour tests: automatic affects L0 alone, order the
    // annotation as a whole.
    TreeBuilder b;
    // One tie is enough to make the draw guides non-empty. Together with the pulsing flag it lets
    // a test see what is dropped when the layer is carried over.
    b.layer("root", with(drawing(), [automatic](Info &i) {
                i.useAutovariable = automatic;
                i.canPulse = true;
                i.drawRailRoadTies.black.ties = {RailRoadTie({0, 0}, {1, 1})};
            }),
            {0});
    b.layer(b.group("root", false), drawing().erasing(), {1, 2});
    return b.annotation(order);
}

// The bars with the badge on their upper right: the badge's subpaths are 0
// to 2 (eraser, platter, content), the bars 3 to 5.
std::shared_ptr<const RenderableSymbol> badgedBars()
{
    // Built from the same bars and badge that the tests later hand to the generators, so that
    // their outlines can be found again in the result.
    return BadgedSymbolConstructor(renderable(barsSymbol(), barLayers()), "badge.plus", false,
                                   renderable(badgeSymbol(), badgeLayers()),
                                   MainWeightMap<GkPoint>::singleValue({1, 0}), ColorName::tintColor, std::nullopt)
        .makeSymbol();
}

// The symbol must have a path at the default metrics.
SymbolPath pathOf(const RenderableSymbol &symbol) { return *symbol.symbolPath(SymbolRenderingMetrics::defaultValue); }

// The expected indices are written as content, platter, eraser, the reverse of the subpath
// numbers: the complete badge is {{2}, {1}, {0}}.
TEST(DetectBadge, EraserPlatterAndContentBySize)
{
    const auto badged = badgedBars();
    ASSERT_TRUE(badged);
    const SymbolPath path = pathOf(*badged);
    const Badge plus = Badge::plus();
    // Changed on a copy to ask for three platter subpaths. With the eraser that makes four, one
    // more than the three indices offered, so detection has to give nothing.
    Badge threePlatters = plus;
    threePlatters.platterSubpathIndexCount = 3;
    struct Case {
        const char *name;
        Badge badge;
        SubpathIndexSet available;
        bool includeEraser;
        std::optional<BadgeSubpathIndices> expected;
    };
    // An eraser and a platter are the least that counts as a badge here: {0} fails, while {0, 1}
    // succeeds with empty content. Indices without a subpath are dropped before counting, so {2,
    // 40} is a single index and fails, and 40 and -3 do no harm beside a complete badge.
    const Case cases[] = {
        {"one index", plus, {0}, true, std::nullopt},
        {"eraser and platter", plus, {0, 1}, true, BadgeSubpathIndices{{}, {1}, {0}}},
        {"the whole badge", plus, {0, 1, 2}, true, BadgeSubpathIndices{{2}, {1}, {0}}},
        {"without the eraser", plus, {1, 2}, false, BadgeSubpathIndices{{2}, {1}, {}}},
        {"all platter without a count", *Badge::known("gearshape"), {0, 1, 2}, true,
         BadgeSubpathIndices{{}, {1, 2}, {0}}},
        // A base bar is larger than the content but lies outside the platter.
        {"outside the platter", plus, {0, 1, 2, 3}, true, BadgeSubpathIndices{{2}, {1}, {0}}},
        {"too few for the platter", threePlatters, {0, 1, 2}, true, std::nullopt},
        {"no such subpaths", plus, {0, 1, 2, 40, -3}, true, BadgeSubpathIndices{{2}, {1}, {0}}},
        {"only one real", plus, {2, 40}, true, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(detectBadge(path, c.badge, c.available, c.includeEraser), c.expected) << c.name;
}

TEST(SingleLayerAnnotationGenerator, OneLayerOverEverySubpath)
{
    // No annotation is passed in; the layer is made from the symbol's subpaths and the given
    // colour alone.
    const UnifiedSymbolAnnotation a =
        SingleLayerAnnotationGenerator(*renderable(barsSymbol(), std::nullopt), red).makeAnnotation();
    EXPECT_EQ(a.layerTree.tree.children("root"), (Strings{"main"}));
    EXPECT_EQ(*a.layerTree.layer("main"), Layer<Info>(drawing().withMulticolorName(red), {0, 1, 2}));
    EXPECT_EQ(a.variableColorOrder, Order::backToFront);

    // A symbol without subpaths still gets its "main" layer, with an empty index set.
    const UnifiedSymbolAnnotation empty =
        SingleLayerAnnotationGenerator(*renderable(VexillaLib::SimpleSymbol("empty"), std::nullopt), red)
            .makeAnnotation();
    EXPECT_TRUE(empty.layerTree.layer("main")->subpathIndices.empty());
}

// Answers each scalar with the same symbol, or with null when built without one, and keeps a list
// of the scalars it was asked for.
struct Getter {
    explicit Getter(std::shared_ptr<const RenderableSymbol> symbol = nullptr) : symbol(std::move(symbol)) {}

    std::shared_ptr<const RenderableSymbol> symbol;
    // Mutable because the tests hold their getters as const, yet the list is extended by lookups
    // and cleared between cases.
    mutable std::vector<char32_t> asked;

    BadgeAnnotationGenerator::BadgeSymbolGetter function() const
    {
        // The lambda captures this, so the Getter has to outlive every function taken from it.
        return [this](char32_t scalar) {
            asked.push_back(scalar);
            return symbol;
        };
    }
};

TEST(BadgeAnnotationGenerator, CarriesTheSourceOverAndAddsTheBadgeSymbolsLayers)
{
    const auto badged = badgedBars();
    const Getter getter(renderable(badgeSymbol(), badgeLayers()));
    const auto generator = BadgeAnnotationGenerator::make(*renderable(barsSymbol(), barLayers()), "bars", *badged,
                                                          Badge::plus(), red, getter.function());
    ASSERT_TRUE(generator);
    // The lookup happens exactly once, with the composite scalar of the plus badge.
    EXPECT_EQ(getter.asked, (std::vector<char32_t>{0x1027D2}));
    EXPECT_TRUE(generator->warnings.empty());

    const UnifiedSymbolAnnotation a = generator->makeAnnotation();
    const auto &tree = a.layerTree.tree;
    const Strings top = *tree.children("root");
    ASSERT_EQ(top.size(), 2u);
    // The source in one motion group, renumbered behind the badge; its draw
    // guides and pulsing gone, its automatic variable colour kept.
    EXPECT_EQ(*a.layerTree.group(top[0]), (LayerGroup{"nested", true}));
    // The source's nodes keep their ids, and G1 moves as a whole with L2 still inside it.
    EXPECT_EQ(tree.children(top[0]), (Strings{"L0", "G1"}));
    // What a carried drawing layer should look like: it gains the given colour at full opacity and
    // drops to the secondary level.
    const Info carried = with(drawing(), [](Info &i) {
        i.useAutovariable = true;
        i.multicolor = Info::MulticolorInfo(red, Percentage::oneHundred);
        i.hierarchical = Info::UnifiedHierarchyLevel::secondary;
    });
    // Source subpath 0 is found again as 3, behind the three subpaths of the badge.
    EXPECT_EQ(*a.layerTree.layer("L0"), Layer<Info>(carried, {3}));
    // Subpaths 1 and 2 become 4 and 5. An erasing layer takes neither the colour nor the secondary
    // level.
    EXPECT_EQ(*a.layerTree.layer("L2"), Layer<Info>(drawing().erasing(), {4, 5}));
    // Then the badge symbol's whole tree under fresh ids, on the badge's subpaths.
    EXPECT_EQ(*a.layerTree.group(top[1]), (LayerGroup{"Root", false}));
    // The listing reaches into shape groups, so the layer nested in one is among the three.
    const auto badgeNodes = a.layerTree.layers(top[1]);
    ASSERT_EQ(badgeNodes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(badgeNodes[i].second.subpathIndices, (SubpathIndexSet{static_cast<std::int64_t>(i)}));
        // Source and badge trees both contain an L0, so keeping the badge's ids would make two
        // nodes share one.
        EXPECT_NE(badgeNodes[i].first, "L" + std::to_string(i));
    }
    EXPECT_EQ(a.variableColorOrder, Order::frontToBack);
}

TEST(BadgeAnnotationGenerator, DetectsTheBadgeWithoutItsSymbol)
{
    const auto badged = badgedBars();
    const auto source = renderable(barsSymbol(), barLayers());
    // Built without a symbol, this getter returns null for every scalar.
    const Getter nothing;
    struct Case {
        const char *name;
        Badge badge;
        std::vector<char32_t> asked;
    };
    // A badge without a composite scalar must not trigger a lookup at all, hence the empty list in
    // the second case.
    const Case cases[] = {
        {"the getter has none", Badge::plus(), {0x1027D2}},
        {"no composite scalar", *Badge::known("arrowForward"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one getter, so the scalars of the previous case have to go first.
        nothing.asked.clear();
        const auto generator =
            BadgeAnnotationGenerator::make(*source, std::nullopt, *badged, c.badge, red, nothing.function());
        ASSERT_TRUE(generator);
        EXPECT_EQ(nothing.asked, c.asked);
        EXPECT_TRUE(generator->warnings.empty());
        const UnifiedSymbolAnnotation a = generator->makeAnnotation();
        const Strings top = *a.layerTree.tree.children("root");
        ASSERT_EQ(top.size(), 2u);
        // The detected badge's group takes the badge's key as its name and animates together,
        // whereas the copied tree's "Root" group does not.
        EXPECT_EQ(*a.layerTree.group(top[1]), (LayerGroup{c.badge.key.rawValue, true}));
        const auto layers = a.layerTree.layers(top[1]);
        ASSERT_EQ(layers.size(), 3u);
        EXPECT_EQ(layers[0].second.subpathIndices, SubpathIndexSet{0}); // eraser
        EXPECT_EQ(layers[1].second.subpathIndices, SubpathIndexSet{1}); // platter
        EXPECT_EQ(layers[2].second.subpathIndices, SubpathIndexSet{2}); // content
        EXPECT_EQ(layers[1].second.info.tags, (Strings{"_badge", c.badge.nameComponent()}));
    }
}

TEST(BadgeAnnotationGenerator, WarnsOnceForEachProblemInOrder)
{
    // Back to front on purpose: a result that went front to back would differ from the source, so
    // keeping the order can be told apart from resetting it.
    const auto source = renderable(barsSymbol(), barLayers(true, Order::backToFront));
    const auto badged = badgedBars();
    const Getter badge(renderable(badgeSymbol(), badgeLayers()));
    const Getter nothing;
    struct Case {
        const char *name;
        std::shared_ptr<const RenderableSymbol> badged;
        // Held by reference, so the getters declared above must live as long as the cases.
        const Getter &getter;
        Strings warnings;
        std::size_t topLevelNodes;
    };
    // Missing outlines lead to warnings, not to failure, and the source's warning comes before the
    // badge's. One top-level node means the source group alone, two mean that a badge was added. A
    // symbol from the getter brings its layers along even when its outlines are missing, which is
    // why the ring has a badge warning and still two nodes; a failed detection adds nothing.
    const Case cases[] = {
        {"no badge in the symbol", source, nothing, {plusNotFound}, 1},
        // The ring has none of the bars and no badge.
        {"neither source nor badge", renderable(ringSymbol(), std::nullopt), badge,
         {incompleteSource, compositePlusNotFound}, 2},
        // A disc is too little for a badge of eraser and platter.
        {"no source and no badge to detect", renderable(discSymbol(), std::nullopt), nothing,
         {incompleteSource, plusNotFound}, 1},
        {"no bars but the badge", renderable(badgeSymbol(), std::nullopt), badge, {incompleteSource}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto generator =
            BadgeAnnotationGenerator::make(*source, std::nullopt, *c.badged, Badge::plus(), red, c.getter.function());
        ASSERT_TRUE(generator);
        EXPECT_EQ(generator->warnings, c.warnings);
        const UnifiedSymbolAnnotation a = generator->makeAnnotation();
        EXPECT_EQ(a.layerTree.tree.children("root")->size(), c.topLevelNodes);
        // Without a badge the variable-colour order stays the source's.
        if (c.topLevelNodes == 1) {
            EXPECT_EQ(a.variableColorOrder, Order::backToFront);
        }
    }
    // Missing outlines or a missing annotation give no generator at all.
    EXPECT_FALSE(BadgeAnnotationGenerator::make(*renderable(barsSymbol(), std::nullopt), std::nullopt, *badged,
                                                Badge::plus(), red, nothing.function()));
    EXPECT_FALSE(BadgeAnnotationGenerator::make(*source, std::nullopt,
                                                *renderable(VexillaLib::SimpleSymbol("empty"), std::nullopt),
                                                Badge::plus(), red, nothing.function()));
}

TEST(BadgeAnnotationGenerator, VariableColorOrderFollowsTheAutomaticLayers)
{
    // A badge whose every layer has draw guides and no automatic colour.
    UnifiedSymbolAnnotation guidedBadge = badgeLayers();
    // Gives the badge's layers draw guides through a single tie, so that the badge differs from
    // the plain one used in the second case.
    guidedBadge.layerTree.modifyInfo([](const Info &info) {
        return with(info, [](Info &i) { i.drawRailRoadTies.regular.ties = {RailRoadTie({0, 0}, {1, 1})}; });
    });
    const auto badged = badgedBars();
    struct Case {
        const char *name;
        bool sourceAutomatic;
        UnifiedSymbolAnnotation badge;
        Order expected;
    };
    // Every source here runs back to front, so an expected front to back means the generator
    // switched the order. It stays in the first case alone, where the source is automatic and the
    // badge has guides. Swapping in a plain badge, or a source that is not automatic, is each
    // enough to switch it.
    const Case cases[] = {
        {"automatic source, guided badge", true, guidedBadge, Order::backToFront}, // unchanged
        {"automatic source, plain badge", true, badgeLayers(), Order::frontToBack},
        {"source not automatic", false, guidedBadge, Order::frontToBack},
    };
    for (const Case &c : cases) {
        const Getter getter(renderable(badgeSymbol(), c.badge));
        const auto generator = BadgeAnnotationGenerator::make(
            *renderable(barsSymbol(), barLayers(c.sourceAutomatic, Order::backToFront)), std::nullopt, *badged,
            Badge::plus(), red, getter.function());
        ASSERT_TRUE(generator) << c.name;
        // Read straight from the generator: the order is settled once make returns, before
        // makeAnnotation is called.
        EXPECT_EQ(generator->generatedAnnotation.variableColorOrder, c.expected) << c.name;
    }
}

// Unlike the generator above, this one adds the badge's nodes directly below the root, without
// groups around base or badge, and gives no generator when the badge's outlines are missing.
TEST(NonCompositeBadgeAnnotationGenerator, TheBaseLayerThenTheBadgesOwn)
{
    const auto badged = badgedBars();
    // The base layer's expected info before any colour is set, so it serves both the red case and
    // the one without a colour.
    const Info base = with(drawing(), [](Info &i) { i.hierarchical = Info::UnifiedHierarchyLevel::secondary; });

    UnifiedSymbolAnnotation tagged = badgeLayers();
    // The tags are put on so that their removal from the result can be seen.
    tagged.layerTree.modifyInfo([](const Info &info) { return with(info, [](Info &i) { i.tags = {"_badge", "plus"}; }); });
    const auto withLayers =
        NonCompositeBadgeAnnotationGenerator::make(*renderable(badgeSymbol(), tagged), "plus", *badged, red);
    ASSERT_TRUE(withLayers);
    const UnifiedSymbolAnnotation a = withLayers->makeAnnotation();
    const Strings top = *a.layerTree.tree.children("root");
    ASSERT_EQ(top.size(), 4u);
    // The base layer covers what the badge leaves over, 3 to 5 of the six subpaths. Its id is left
    // open and read from its place at the front.
    EXPECT_EQ(*a.layerTree.layer(top[0]), Layer<Info>(base.withMulticolorName(red), {3, 4, 5}));
    // The badge's nodes keep their own ids here, where the composite generator hands out fresh
    // ones.
    EXPECT_EQ((Strings{top[1], top[2], top[3]}), (Strings{"L0", "L1", "S2"}));
    for (const auto &[id, layer] : a.layerTree.layers("root")) {
        EXPECT_TRUE(layer.info.tags.empty()) << id;
        // Pulsing is switched on for the badge's layers and stays off for the base.
        EXPECT_EQ(layer.info.canPulse, id != top[0]) << id;
    }
    // The badge's subpaths come first in the badged symbol, so L3 keeps the index 2 it had in the
    // badge alone.
    EXPECT_EQ(a.layerTree.layer("L3")->subpathIndices, SubpathIndexSet{2});
    // Shape groups carry info of their own, so pulsing has to reach them as well as the layers
    // inside.
    EXPECT_TRUE(a.layerTree.shapeGroup("S2")->info.canPulse);
    EXPECT_EQ(a.variableColorOrder, Order::backToFront);
    EXPECT_FALSE(a.defaultVariableRendering);

    // A badge symbol without annotation gives the base layer only, in the
    // default colour when none is given.
    const auto bare = NonCompositeBadgeAnnotationGenerator::make(*renderable(badgeSymbol(), std::nullopt), "plus",
                                                                 *badged, std::nullopt);
    ASSERT_TRUE(bare);
    const auto layers = bare->makeAnnotation().layerTree.identifiedLayers();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].second, Layer<Info>(base, {3, 4, 5}));

    // A badge that is not in the symbol gives none.
    EXPECT_FALSE(NonCompositeBadgeAnnotationGenerator::make(*renderable(badgeSymbol(), badgeLayers()), "plus",
                                                            *renderable(barsSymbol(), std::nullopt), red));
}

} // namespace
