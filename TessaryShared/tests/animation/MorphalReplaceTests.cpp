/*
 * Builds small symbol renderings in memory and checks how replacing one with another becomes an
 * animation plan. A rendering's layer tags are read into a LayerTagReader, two readers are
 * compared to choose a replace type, and that type together with a context holding the renderings
 * gives a spec with one recipe array per symbol. The tests enter this path at different points:
 * some fill in readers by hand, some call a single spec builder, and the last ones go through
 * ReplaceAnimator, which decides between a morph and a plain direction plan. Recipes are looked up
 * by layer index, so the order in which the fixtures list their layers is part of what the
 * expectations mean. Times are in seconds.
 */
#include "TessaryShared/animation/MorphalReplaceAnimator.h"
#include "TessaryShared/animation/ReplaceAnimator.h"
#include "TessaryShared/tests/animation/MorphalFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace TessaryShared;
using namespace TessaryShared::Fixtures;
using Kind = MorphalReplaceAnimator::ReplaceType::Kind;
using ReplaceType = MorphalReplaceAnimator::ReplaceType;
using EnclosureMatch = MorphalReplaceAnimator::EnclosureMatch;
using Tagged = LayerTagReader::TaggedEnclosure;
using Strings = std::set<std::string>;

namespace {

// Held as std::string so that the markers can stand beside ordinary names in the tag sets and in
// the conditional expression in enclosed().
const std::string stroke(Enclosure::strokeMarkerTag);
const std::string fill(Enclosure::fillMarkerTag);

// A plain star, the star with a plus badge, with a slash, inside a circle.
SymbolRenderingInfo star(std::size_t layers = 2) { return plainSymbol("star", layers); }
// Layers 0 and 1 are the star, 2 the badge's plate and 3 its glyph; the tests use these positions
// as literals. Plate and glyph share the centre (60, -20): 50 + 20/2 and 55 + 10/2 across, -30 +
// 20/2 and -25 + 10/2 down. The whole name is on all four layers, which is what makes it the
// symbol's own tag.
SymbolRenderingInfo badgedStar(const std::string &badge = "plus")
{
    const std::string whole = "star.badge." + badge;
    return taggedSymbol({{.tags = {whole, "star"}},
                         {.tags = {whole, "star"}},
                         {.tags = {whole, "_badge", badge}, .outline = box(50, -30, 20, 20)},
                         {.tags = {whole, "_badge", badge}, .outline = box(55, -25, 10, 10)}});
}
// The bar is layer 2 and runs from (10, 10) to (90, 90) with the default half width of 4, so its
// thickness is 8. It needs curvedEnds, since the outline drawn with straight lines alone would not
// have the ends of a bar.
SymbolRenderingInfo slashedStar()
{
    return taggedSymbol({{.tags = {"star.slash", "star"}},
                         {.tags = {"star.slash", "star"}},
                         {.tags = {"star.slash", "_slash"}, .outline = diagonalBar({10, 10}, {90, 90}), .curvedEnds = true}});
}
// The enclosure layers come first and the content last, so the content's index equals
// enclosureLayers: with 2 of them the rings are layers 0 and 1 and the content is layer 2.
SymbolRenderingInfo enclosed(const std::string &content, bool filled, std::size_t enclosureLayers = 1)
{
    const std::string whole = content + ".circle";
    std::vector<TaggedLayer> layers(enclosureLayers, TaggedLayer{.tags = {whole, "circle", filled ? fill : stroke}});
    layers.push_back({.tags = {whole, content}});
    return taggedSymbol(layers);
}

// Sets a reader's fields directly instead of reading a rendering, so a rule can be tested with
// just the fields it looks at; what the callback leaves alone keeps its default.
LayerTagReader reader(const std::function<void(LayerTagReader &)> &change)
{
    LayerTagReader result;
    change(result);
    return result;
}

// Follows the same steps as a real replacement: read both renderings, then choose the type from
// the two readers. The pair must have a replace type, because the optional result is dereferenced
// without a check; for pairs that share nothing, call replaceTypeBetween itself.
MorphalReplaceAnimator morph(const SymbolRenderingInfo &a, const SymbolRenderingInfo &b,
                             ReplaceAnimator::Direction direction = ReplaceAnimator::Direction::downUp)
{
    MorphalReplaceAnimator animator;
    animator.firstReader = LayerTagReader(a);
    animator.secondReader = LayerTagReader(b);
    animator.replaceType = *MorphalReplaceAnimator::replaceTypeBetween(animator.firstReader, animator.secondReader);
    animator.direction = direction;
    return animator;
}

// Gives null for four different reasons: no layer recipes, recipes not held as a z-order array, an
// index past the end, or an empty slot. A test that means the empty slot should therefore check
// arraySize as well. The pointer leads into the recipe passed in and is valid no longer than that
// recipe.
const LayerAnimationRecipe *entry(const SymbolAnimationRecipe &recipe, std::size_t i)
{
    const auto *array = recipe.layerRecipes ? recipe.layerRecipes->zOrderRecipes() : nullptr;
    return array && i < array->size() && (*array)[i] ? &*(*array)[i] : nullptr;
}

// Zero means either an empty array or no array at all; where the difference matters, layerRecipes
// has to be checked too.
std::size_t arraySize(const SymbolAnimationRecipe &recipe)
{
    const auto *array = recipe.layerRecipes ? recipe.layerRecipes->zOrderRecipes() : nullptr;
    return array ? array->size() : 0;
}

// Compares with a small tolerance because the points come out of interpolation and matrix
// arithmetic, where exact equality would depend on rounding.
void expectNear(GkPoint actual, GkPoint expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

} // namespace

// MARK: - The tag reader

TEST(LayerTagReaderTest, ReadsTheTagsOfPlainAndDerivedRenderings)
{
    // The rows fill these members by position, and neighbours share a type: whole and base, base
    // layers and badge layers. Swapping two of them would still compile, so keep the order in step
    // with the rows.
    struct Case {
        const char *name;
        SymbolRenderingInfo rendering;
        std::optional<std::string> whole;
        std::optional<std::string> base;
        std::optional<LayerIndexSet> baseLayers;
        std::optional<LayerIndexSet> badgeLayers;
        std::optional<std::string> badgeType;
        std::optional<LayerIndexSet> slashLayers;
        LayerTagReader::EnclosureTags enclosures;
    };
    // The whole tag is one that all layers share. With "heart" and "heart.fill" both shared, the
    // longer name is the whole and the shorter the base; with "heart" and "star" neither extends
    // the other, so there is no whole. For an enclosure, the whole tag and the markers are set
    // aside and the one name left is the shape: {star, circle, fill} leaves "circle", {star,
    // stroke} leaves nothing and falls back to "star", and {star, circle, fill, extra} leaves two
    // names and is skipped.
    const Case cases[] = {
        {"plain", star(), "star", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}},
        {"badged", badgedStar(), "star.badge.plus", "star", LayerIndexSet{0, 1}, LayerIndexSet{2, 3}, "plus",
         std::nullopt, {}},
        {"slashed", slashedStar(), "star.slash", "star", LayerIndexSet{0, 1}, std::nullopt, std::nullopt,
         LayerIndexSet{2}, {}},
        {"enclosed", enclosed("star", false, 2), "star.circle", std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, {{Tagged{Enclosure("circle"), false}, {0, 1}}}},
        {"marker without a name", taggedSymbol({{.tags = {"star", stroke}}, {.tags = {"star"}}}), "star",
         std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         {{Tagged{Enclosure("star"), false}, {0}}}},
        {"both markers count as filled", taggedSymbol({{.tags = {"star", "circle", stroke, fill}}, {.tags = {"star"}}}),
         "star", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         {{Tagged{Enclosure("circle"), true}, {0}}}},
        {"two names left: skipped",
         taggedSymbol({{.tags = {"star", "circle", fill, "extra"}}, {.tags = {"star"}}}), "star", std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}},
        {"filled name", plainSymbol("heart", 1), "heart", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, {}},
        {"outlined and filled name", taggedSymbol({{.tags = {"heart", "heart.fill"}}, {.tags = {"heart", "heart.fill"}}}),
         "heart.fill", "heart", LayerIndexSet{0, 1}, std::nullopt, std::nullopt, std::nullopt, {}},
        {"two unrelated names", taggedSymbol({{.tags = {"heart", "star"}}, {.tags = {"heart", "star"}}}),
         std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}},
        {"nothing shared", taggedSymbol({{.tags = {"heart"}}, {.tags = {"star"}}}), std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}},
        {"badge without a name of its own",
         taggedSymbol({{.tags = {"s.b", "star"}}, {.tags = {"s.b", "_badge", "x"}}, {.tags = {"s.b", "_badge", "y"}}}),
         "s.b", "star", LayerIndexSet{0}, LayerIndexSet{1, 2}, std::nullopt, std::nullopt, {}},
        {"no layers", taggedSymbol({}), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, {}},
    };
    for (const Case &c : cases) {
        // Adds the row's name to a failure message; the checks below are EXPECTs, so one bad row
        // does not hide the others.
        SCOPED_TRACE(c.name);
        const LayerTagReader r(c.rendering);
        EXPECT_EQ(r.wholeSymbolTag, c.whole);
        EXPECT_EQ(r.baseSymbolTag, c.base);
        EXPECT_EQ(r.baseLayerIndices, c.baseLayers);
        EXPECT_EQ(r.badgeLayerIndices, c.badgeLayers);
        EXPECT_EQ(r.badgeType, c.badgeType);
        EXPECT_EQ(r.slashLayerIndices, c.slashLayers);
        EXPECT_EQ(r.enclosureTags, c.enclosures);
        EXPECT_FALSE(r.hasDrawPath);
    }
    EXPECT_FALSE(LayerTagReader(badgedStar()).isSlashed());
    EXPECT_TRUE(LayerTagReader(badgedStar()).isBadged());
    // The badge layers are found here, as the table shows with {1, 2}, but they share no name of
    // their own. Having badge layers is thus not enough for isBadged, which also needs a badge
    // type.
    EXPECT_FALSE(LayerTagReader(taggedSymbol({{.tags = {"s.b", "star"}}, {.tags = {"s.b", "_badge", "x"}},
                                              {.tags = {"s.b", "_badge", "y"}}}))
                     .isBadged());
}

TEST(LayerTagReaderTest, DrawGuidesAndSeveralEnclosures)
{
    // Draw guides count whatever the tags say.
    EXPECT_TRUE(LayerTagReader(taggedSymbol({{.tags = {"a"}}, {.tags = {"b"}, .hasTies = true}})).hasDrawPath);

    // Several enclosures: the first is the earlier one in the enclosure
    // table, whatever the drawing order, so the choice never changes.
    const auto &known = Enclosure::knownCases();
    // Stops the test before known[0] and known[1] are indexed below.
    ASSERT_GE(known.size(), 2u);
    const SymbolRenderingInfo rendering = taggedSymbol({{.tags = {"w", known[1].rawValue, stroke}},
                                                        {.tags = {"w", "unknown.shape", stroke}},
                                                        {.tags = {"w", known[0].rawValue, fill}},
                                                        {.tags = {"w", known[0].rawValue, stroke}}});
    const LayerTagReader r(rendering);
    ASSERT_EQ(r.enclosureTags.size(), 4u);
    // Layer 3 is drawn last yet comes first in the map: its shape is the first in the table, and
    // its outlined form sorts before the filled one on layer 2. A shape that is not in the table
    // sorts after the known ones, although it is on layer 1.
    EXPECT_EQ(r.enclosureTags.begin()->first, (Tagged{known[0], false}));
    EXPECT_EQ(r.enclosureTags.begin()->second, LayerIndexSet{3});
    EXPECT_EQ(std::prev(r.enclosureTags.end())->first.enclosure.rawValue, "unknown.shape");
}

// MARK: - Choosing the replace type

TEST(MorphalReplaceTypeTest, ChoosesTheFirstRuleThatApplies)
{
    // The name "star" has to match the baseSymbolTag of the derived readers below: a badge or
    // slash appears or leaves when one side's whole symbol is the other side's base.
    const auto plain = reader([](auto &r) { r.wholeSymbolTag = "star"; });
    const auto badged = [](std::optional<std::string> type, std::optional<std::string> base = "star") {
        return reader([=](auto &r) {
            r.wholeSymbolTag = "star.badge";
            r.baseSymbolTag = base;
            r.badgeLayerIndices = LayerIndexSet{2};
            r.badgeType = type;
        });
    };
    const auto slashed = reader([](auto &r) {
        r.wholeSymbolTag = "star.slash";
        r.baseSymbolTag = "star";
        r.slashLayerIndices = LayerIndexSet{2};
    });
    const auto inCircle = [](bool filled, LayerIndexSet indices) {
        return reader([=](auto &r) { r.enclosureTags[{Enclosure("circle"), filled}] = indices; });
    };
    const auto inSquare = reader([](auto &r) { r.enclosureTags[{Enclosure("square"), false}] = {0}; });
    const auto drawn = reader([](auto &r) { r.hasDrawPath = true; });
    // Takes the reader by value and adds a slash and an enclosure to the copy, so that the
    // same-badge row has more than a badge to look at and must still give no type.
    const auto slashedToo = [](LayerTagReader r) {
        r.slashLayerIndices = LayerIndexSet{3};
        r.enclosureTags[{Enclosure("circle"), false}] = {0};
        return r;
    };

    struct Case {
        const char *name;
        LayerTagReader a, b;
        std::optional<ReplaceType> expected;
    };
    // The rows follow the order in which the rules are tried: badge, slash, enclosure, draw
    // guides. Two equal badges end the search with no type at all, while a badge without a type
    // does not count as one. For enclosures, two outlined circles give a primary match and one
    // filled against one outlined gives a secondary match, each carrying the layer sets of both
    // sides in first, second order.
    const Case cases[] = {
        {"badge appears", plain, badged("plus"), ReplaceType::of(Kind::badgeAppear)},
        {"badge leaves", badged("plus"), plain, ReplaceType::of(Kind::badgeDisappear)},
        {"badges differ", badged("plus"), badged("minus"), ReplaceType::of(Kind::badgeReplace)},
        {"the other's badge has no name: no badge", badged("plus"), badged(std::nullopt), std::nullopt},
        {"same badge: nothing, no later rule", slashedToo(badged("plus")), badged("plus"), std::nullopt},
        {"absent badge type is no badge", plain, badged(std::nullopt), std::nullopt},
        {"badged without a base never leaves", badged("plus", std::nullopt), plain, std::nullopt},
        {"slash appears", plain, slashed, ReplaceType::of(Kind::slashAppear)},
        {"slash leaves", slashed, plain, ReplaceType::of(Kind::slashDisappear)},
        {"same enclosure, both outlined", inCircle(false, {0}), inCircle(false, {1, 2}),
         ReplaceType::enclosure(EnclosureMatch::primary, {0}, {1, 2})},
        {"same enclosure, one filled", inCircle(true, {0}), inCircle(false, {1}),
         ReplaceType::enclosure(EnclosureMatch::secondary, {0}, {1})},
        {"other enclosure", inCircle(false, {0}), inSquare, std::nullopt},
        {"draw guides on one side", LayerTagReader(), drawn, ReplaceType::of(Kind::draw)},
        {"nothing shared", LayerTagReader(), LayerTagReader(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are optionals, so a row that expects nothing fails if any type is returned.
        EXPECT_EQ(MorphalReplaceAnimator::replaceTypeBetween(c.a, c.b), c.expected);
    }
}

// Each inequality changes one thing from the reference value: the second set, the match, then the
// kind. A comparison that forgot one of these would let two different matches pass as equal.
TEST(MorphalReplaceTypeTest, EnclosureMatchesAreEqualByKindAndBothSets)
{
    const auto a = ReplaceType::enclosure(EnclosureMatch::primary, {0}, {1});
    EXPECT_EQ(a, ReplaceType::enclosure(EnclosureMatch::primary, {0}, {1}));
    EXPECT_NE(a, ReplaceType::enclosure(EnclosureMatch::primary, {0}, {2}));
    EXPECT_NE(a, ReplaceType::enclosure(EnclosureMatch::secondary, {0}, {1}));
    EXPECT_NE(a, ReplaceType::of(Kind::draw));
    EXPECT_EQ(ReplaceType::of(Kind::slashAppear), ReplaceType::of(Kind::slashAppear));
}

TEST(MorphalReplaceTypeTest, BaseLayersOfTheDerivedSymbolChangeColourInPlace)
{
    const SymbolRenderingInfo plain = taggedSymbol({{.tags = {"star"}, .color = ColorName::systemRedColor},
                                                    {.tags = {"star"}, .color = ColorName::systemBlueColor}});
    const auto context = contextOf(badgedStar(), plain);
    // Base layers 0 and 1 of the badged star pair up in order with layers 0 and 1 of the plain
    // one. Badge layers 2 and 3 have no counterpart, so each map holds two entries, not four.
    const auto [first, second] = morph(badgedStar(), plain).baseLayerColorTransitions(context);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    // Layer 1 pairs with the blue layer, so its track must end in blue. It has no opacity track
    // because the layer stays visible and changes colour where it is.
    const auto &track = *first.at(1).drawMode;
    EXPECT_EQ(track.lastValue(), DrawMode::fill(ColorDescriptor(ColorName::systemBlueColor)));
    EXPECT_NEAR(track.totalDuration(), 0.25, 1e-12);
    EXPECT_FALSE(first.at(1).opacity);

    // Four base layers against a plain rendering of five: no pairs.
    const SymbolRenderingInfo fourBase =
        taggedSymbol({{.tags = {"w", "star"}}, {.tags = {"w", "star"}}, {.tags = {"w", "star"}}, {.tags = {"w", "star"}},
                      {.tags = {"w", "_badge", "plus"}}});
    const auto five = star(5);
    MorphalReplaceAnimator mismatch = morph(fourBase, five);
    // Names the base explicitly, so that the differing layer counts, four against five, are what
    // leaves the result empty and not a missing base tag.
    mismatch.firstReader.baseSymbolTag = "star";
    const auto [none, noneEither] = mismatch.baseLayerColorTransitions(contextOf(fourBase, five));
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(noneEither.empty());
}

// MARK: - Badges

TEST(MorphalBadgeTest, ScalesAboutTheSmallestBadgeBox)
{
    struct Case {
        const char *name;
        std::vector<std::vector<GkPoint>> badgeOutlines;
        LayerIndexSet badgeLayers;
        GkPoint centre;
    };
    // The centre is that of the badge layer with the smallest box, not of the whole badge. In the
    // second row the 6 by 6 glyph at (51, -29) wins over the 10 by 10 plate, giving 51 + 3 = 54
    // and -29 + 3 = -26. With no badge layers the centre is that of the 80 by 70 metrics
    // rectangle, which lies above the baseline: (40, -35).
    const Case cases[] = {
        {"plate and glyph on one centre", {box(50, -30, 10, 10), box(52, -28, 6, 6)}, {1, 2}, {55, -25}},
        {"glyph off the plate's centre", {box(50, -30, 10, 10), box(51, -29, 6, 6)}, {1, 2}, {54, -26}},
        {"equal areas: the lower index", {box(10, -30, 4, 4), box(60, -30, 4, 4)}, {1, 2}, {12, -28}},
        {"no badge layers: the metrics rectangle", {box(10, -30, 4, 4), box(60, -30, 4, 4)}, {}, {40, -35}},
        {"positions past the layers are skipped", {box(10, -30, 4, 4), box(60, -30, 2, 2)}, {1, 2, 7}, {61, -29}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The star takes index 0, so the outlines of a row start at index 1; this is why the sets
        // say {1, 2}, and why 7 lies past the three layers.
        std::vector<TaggedLayer> layers{{.tags = {"w", "star"}}};
        for (const auto &outline : c.badgeOutlines)
            layers.push_back({.tags = {"w", "_badge", "plus"}, .outline = outline});
        expectNear(MorphalReplaceAnimator::badgeCentre(taggedSymbol(layers), c.badgeLayers), c.centre);
    }
}

TEST(MorphalBadgeTest, SpecsAndTheirDurations)
{
    const SymbolRenderingInfo plain = star();
    const SymbolRenderingInfo badged = badgedStar();

    // Appear: the outgoing symbol is never drawn; the badge grows in by 0.25 s.
    const auto appear = morph(plain, badged).makeAnimationSpec(contextOf(plain, badged));
    ASSERT_TRUE(appear);
    // The spec lasts a full second although the badge has arrived after 0.25 s, so its duration is
    // not simply the end of the badge's track.
    EXPECT_DOUBLE_EQ(appear->duration(), 1.0);
    EXPECT_EQ(appear->mainSymbol.wholeSymbol->opacity->value(0), 0);
    EXPECT_FALSE(appear->mainSymbol.layerRecipes);
    ASSERT_EQ(arraySize(*appear->secondSymbol), 4u);
    const LayerAnimationRecipe *badge = entry(*appear->secondSymbol, 3);
    ASSERT_TRUE(badge);
    EXPECT_DOUBLE_EQ(badge->opacity->value(0.25), 1);
    const GkPoint centre{60, -20};
    expectNear(GkPointApplyAffineTransform({70, -10}, badge->transform->value(0.25)), {70, -10});
    // At the start the badge is at three quarters of its size about (60, -20): the corner (70,
    // -10) is 10 away on each axis, 10 × 0.75 = 7.5, which puts it at (67.5, -12.5). By 0.25 s the
    // transform leaves the corner where it is.
    expectNear(GkPointApplyAffineTransform({70, -10}, badge->transform->value(0)), {67.5, -12.5});
    ASSERT_TRUE(entry(*appear->secondSymbol, 0));
    EXPECT_TRUE(entry(*appear->secondSymbol, 0)->drawMode) << "shared base layers change colour";
    (void)centre;

    // Without the incoming rendering there is nothing to appear.
    EXPECT_FALSE(morph(plain, badged).badgeAppearSpec({3}, contextOf(plain)));

    // Disappear: still a plan without an incoming rendering.
    const auto leave = morph(badged, plain).makeAnimationSpec(contextOf(badged, plain));
    ASSERT_TRUE(leave);
    EXPECT_DOUBLE_EQ(leave->duration(), 1.0);
    const SymbolAnimationSpec alone = morph(badged, plain).badgeDisappearSpec({2, 3}, contextOf(badged));
    EXPECT_EQ(arraySize(*alone.secondSymbol), 0u);
    // Tells an empty recipe array from a missing one, which the size of zero above cannot do.
    EXPECT_TRUE(alone.secondSymbol->layerRecipes);

    // Exchange: no padding, the longest track ends at 0.75 s.
    const SymbolRenderingInfo minus = badgedStar("minus");
    const auto exchange = morph(badged, minus).makeAnimationSpec(contextOf(badged, minus));
    ASSERT_TRUE(exchange);
    EXPECT_FALSE(exchange->paddedDuration);
    EXPECT_NEAR(exchange->duration(), 0.75, 1e-9);
    // Both symbols have the same base, so the badge layers carry recipes in an exchange and the
    // star's layers do not.
    EXPECT_TRUE(entry(exchange->mainSymbol, 2));
    EXPECT_FALSE(entry(exchange->mainSymbol, 0));
}

// MARK: - Slashes

TEST(MorphalSlashTest, TheBarDrawsInPastItsEndAndTheMaskFollows)
{
    const SymbolRenderingInfo plain = star();
    const SymbolRenderingInfo slashed = slashedStar();
    const auto spec = morph(plain, slashed).makeAnimationSpec(contextOf(plain, slashed));
    ASSERT_TRUE(spec);
    EXPECT_NEAR(spec->duration(), 0.666, 1e-9);
    EXPECT_FALSE(spec->options.isolateMultipleSymbols);
    EXPECT_TRUE(spec->options.invertZOrder);
    EXPECT_TRUE(spec->options.transformPaints);

    const LayerAnimationRecipe *bar = entry(*spec->secondSymbol, 2);
    ASSERT_TRUE(bar && bar->slashMetrics);
    EXPECT_FALSE(bar->slashMask) << "the bar itself is not masked";
    const auto &track = *bar->slashMetrics;
    expectNear(track.value(0).startPoint, {10, 10});
    expectNear(track.value(0).endPoint, {10, 10});
    // The end overshoots by 8 % of the bar's length before it settles: the bar spans 80 on each
    // axis, 80 × 0.08 = 6.4, and 90 + 6.4 = 96.4. The peak falls halfway through the 0.666 s. At
    // time 0 both ends are at (10, 10), so the bar grows out of a single point.
    expectNear(track.value(0.333).endPoint, {96.4, 96.4});
    expectNear(track.value(0.666).endPoint, {90, 90});
    EXPECT_NEAR(track.value(0.666).thickness, 8, 1e-9);

    // The base layers pair up with the plain star: they change colour and
    // carry the masks, the outgoing ones hidden north-west of the line.
    const LayerAnimationRecipe *outgoing = entry(spec->mainSymbol, 0);
    ASSERT_TRUE(outgoing && outgoing->slashMask);
    EXPECT_EQ(outgoing->slashMask->first, LayerAnimationRecipe::SlashMaskMode::hideNorthwest);
    expectNear(outgoing->slashMask->second.value(0), {10, 10});
    // The mask line starts at the bar's start and ends at the far corner of the plain star's own
    // bounds, not at the bar's end. The two default boxes cover x from 0 to 7 and y from -70 to 0,
    // so that corner is (7, 0).
    const GkRect bounds = GkPathGetPathBoundingBox(plain.symbolPath.path().get());
    expectNear(outgoing->slashMask->second.lastValue(),
               {bounds.origin.x + bounds.size.width, bounds.origin.y + bounds.size.height});
    const LayerAnimationRecipe *incoming = entry(*spec->secondSymbol, 0);
    ASSERT_TRUE(incoming && incoming->slashMask);
    // Outgoing and incoming layers get opposite modes for the same moving line, so on each side of
    // it one of the two symbols is shown.
    EXPECT_EQ(incoming->slashMask->first, LayerAnimationRecipe::SlashMaskMode::revealNorthwest);
}

TEST(MorphalSlashTest, PullsTheBarBackAndHandlesOddBars)
{
    const SymbolRenderingInfo plain = star();
    const SymbolRenderingInfo slashed = slashedStar();
    const auto spec = morph(slashed, plain).makeAnimationSpec(contextOf(slashed, plain));
    ASSERT_TRUE(spec);
    EXPECT_NEAR(spec->duration(), 0.71, 1e-9);
    EXPECT_FALSE(spec->options.isolateMultipleSymbols);
    EXPECT_FALSE(spec->options.invertZOrder);
    const LayerAnimationRecipe *bar = entry(spec->mainSymbol, 2);
    ASSERT_TRUE(bar && bar->slashMetrics);
    // The bar is gone at 0.65 s while the plan runs to 0.71 s, so the plan's length cannot be
    // taken from the bar's track alone.
    EXPECT_NEAR(bar->slashMetrics->totalDuration(), 0.65, 1e-9);
    expectNear(bar->slashMetrics->lastValue().endPoint, {10, 10});
    const LayerAnimationRecipe *base = entry(spec->mainSymbol, 0);
    ASSERT_TRUE(base && base->slashMask);
    // The reverse of the appearing case: the outgoing base layers are now the slashed symbol's,
    // they use the reveal mode, and the line sets out from the bar's end at (90, 90).
    EXPECT_EQ(base->slashMask->first, LayerAnimationRecipe::SlashMaskMode::revealNorthwest);
    expectNear(base->slashMask->second.value(0), {90, 90});
    EXPECT_FALSE(spec->secondSymbol->wholeSymbol->opacity) << "the incoming symbol shows from the start";

    // Without the incoming rendering: an empty second array and no masks.
    const SymbolAnimationSpec alone = morph(slashed, plain).slashDisappearSpec({2}, contextOf(slashed));
    EXPECT_EQ(arraySize(*alone.secondSymbol), 0u);
    EXPECT_TRUE(entry(alone.mainSymbol, 2));
    EXPECT_FALSE(entry(alone.mainSymbol, 0)) << "no colour pairs without the plain symbol";

    // A slash layer that is not a bar gets no slash recipe and sets no masks.
    const SymbolRenderingInfo odd = taggedSymbol({{.tags = {"star.slash", "star"}},
                                                  {.tags = {"star.slash", "star"}},
                                                  {.tags = {"star.slash", "_slash"}, .outline = box(0, 0, 30, 5)}});
    // The builder is called directly with layer 2 as the slash. Its outline is a plain rectangle
    // drawn with straight lines, so no bar can be measured. The base layers still pair up and get
    // a recipe for their colour, but without a bar there is no line to mask along.
    const SymbolAnimationSpec appear = morph(plain, odd).slashAppearSpec({2}, contextOf(plain, odd));
    EXPECT_FALSE(entry(*appear.secondSymbol, 2));
    ASSERT_TRUE(entry(appear.mainSymbol, 0));
    EXPECT_FALSE(entry(appear.mainSymbol, 0)->slashMask);
}

// MARK: - Enclosures and draw guides

TEST(MorphalEnclosureTest, EveryRecipeStaysOnItsOwnLayer)
{
    // Two enclosure layers against one: the second outgoing enclosure layer
    // has no partner and no recipe, and the content behind it keeps its place.
    const SymbolRenderingInfo a = enclosed("star", false, 2);
    const SymbolRenderingInfo b = enclosed("heart", false, 1);
    const MorphalReplaceAnimator animator = morph(a, b);
    ASSERT_EQ(animator.replaceType, ReplaceType::enclosure(EnclosureMatch::primary, {0, 1}, {0}));
    const auto spec = animator.makeAnimationSpec(contextOf(a, b));
    ASSERT_TRUE(spec);
    // The array keeps an empty slot for the ring without a partner. If that slot were dropped, the
    // star's recipe would move from index 2 to index 1 and play on the second ring.
    ASSERT_EQ(arraySize(spec->mainSymbol), 3u);
    ASSERT_TRUE(entry(spec->mainSymbol, 0));
    EXPECT_TRUE(entry(spec->mainSymbol, 0)->drawMode);
    EXPECT_FALSE(entry(spec->mainSymbol, 1));
    ASSERT_TRUE(entry(spec->mainSymbol, 2));
    EXPECT_TRUE(entry(spec->mainSymbol, 2)->scale) << "the content takes the down-up fallback";
    EXPECT_FALSE(entry(spec->mainSymbol, 2)->drawMode);
    EXPECT_TRUE(spec->options.invertZOrder);
    EXPECT_TRUE(spec->mainSymbol.wholeSymbol);
}

TEST(MorphalEnclosureTest, OneFilledEnclosureCrossFades)
{
    // With off-up the outgoing content vanishes at once and waits 0.25 s, so
    // the new enclosure fades in over 0.167…0.25 s and the old one out after.
    const SymbolRenderingInfo a = enclosed("star", true);
    const SymbolRenderingInfo b = enclosed("heart", false);
    const auto spec = morph(a, b, ReplaceAnimator::Direction::offUp).makeAnimationSpec(contextOf(a, b));
    ASSERT_TRUE(spec);
    const auto &fadeOut = *entry(spec->mainSymbol, 0)->opacity;
    const auto &fadeIn = *entry(*spec->secondSymbol, 0)->opacity;
    // The two fades meet at 0.25 s and do not overlap: the new enclosure is fully there, 0.25 -
    // 0.083 = 0.167 s after the start onwards, before the old one begins to fade, ending at 0.25 +
    // 0.083 = 0.333 s. Were they to run together, both would be partly transparent and the shape
    // would dim midway.
    EXPECT_DOUBLE_EQ(fadeOut.value(0.25), 1);
    EXPECT_NEAR(fadeOut.value(0.333), 0, 1e-9);
    EXPECT_NEAR(fadeIn.value(0.167), 0, 1e-9);
    EXPECT_NEAR(fadeIn.value(0.25), 1, 1e-9);
    EXPECT_FALSE(spec->options.invertZOrder);
    EXPECT_FALSE(spec->mainSymbol.wholeSymbol);

    // When every outgoing layer belongs to the enclosure, the switch comes at 0.083 s.
    const SymbolRenderingInfo onlyRing = taggedSymbol({{.tags = {"circle", stroke}}});
    MorphalReplaceAnimator ring = morph(a, b);
    // The context and layer sets are given here by hand: onlyRing has one layer and {0} covers it,
    // so there is no outgoing content to wait for and the fade-in runs from 0 to 0.083 s.
    const auto quick = ring.enclosureMatchSpec(contextOf(onlyRing, b), EnclosureMatch::secondary, {0}, {0});
    ASSERT_TRUE(quick);
    EXPECT_NEAR(entry(*quick->secondSymbol, 0)->opacity->totalDuration(), 0.083, 1e-9);
}

TEST(MorphalDrawTest, MissingIncomingRenderingGivesNoSpec)
{
    const SymbolRenderingInfo a = enclosed("star", false);
    const SymbolRenderingInfo b = enclosed("heart", false);
    const MorphalReplaceAnimator animator = morph(a, b);
    // With one argument the context has no incoming rendering. The enclosure and draw plans need
    // both symbols and give nothing, whereas the badge and slash builders for leaving still return
    // a plan.
    EXPECT_FALSE(animator.makeAnimationSpec(contextOf(a)));
    EXPECT_FALSE(animator.drawReplaceSpec(contextOf(a)));

    // Draw guides without a draw cache: every layer falls back to the
    // layered recipes, the incoming ones waiting for nothing drawn.
    const SymbolRenderingInfo drawn = taggedSymbol({{.tags = {"x"}, .hasTies = true}, {.tags = {"x"}}});
    const SymbolRenderingInfo other = star();
    const MorphalReplaceAnimator draw = morph(other, drawn);
    // The names "star" and "x" have nothing in common; the draw guide on one layer of one side is
    // enough to choose this type.
    EXPECT_EQ(draw.replaceType, ReplaceType::of(Kind::draw));
    const auto spec = draw.makeAnimationSpec(contextOf(other, drawn));
    ASSERT_TRUE(spec);
    EXPECT_EQ(arraySize(spec->mainSymbol), 2u);
    EXPECT_EQ(arraySize(*spec->secondSymbol), 2u);
    EXPECT_TRUE(entry(*spec->secondSymbol, 1));
}

// MARK: - The replace animator's choice

TEST(ReplaceAnimatorMorphTest, MorphsOnlyWhenPreferredAndPossible)
{
    const SymbolRenderingInfo plain = star();
    const SymbolRenderingInfo badged = badgedStar();
    ReplaceAnimator animator(std::nullopt);
    EXPECT_TRUE(animator.preferMorphalReplace);
    EXPECT_TRUE(animator.reverseDrawOff);

    // The plan for a plain directional replacement, made with the animator's own settings. Its
    // timing curves serve below as the mark of a fallback, as the badge morph has none.
    const auto direction = ReplaceAnimator::directionSpec(contextOf(plain, badged), animator.direction,
                                                          animator.layerMode);
    const auto morphed = animator.makeAnimationSpec(contextOf(plain, badged));
    ASSERT_TRUE(morphed);
    EXPECT_TRUE(morphed->timingCurves.empty()) << "the badge morph names no curves";

    // Not preferred, or without the incoming rendering: the direction plan.
    ReplaceAnimator plainReplace = animator;
    // Changes a copy, so that animator still prefers morphing in the checks that follow.
    plainReplace.preferMorphalReplace = false;
    const auto swapped = plainReplace.makeAnimationSpec(contextOf(plain, badged));
    EXPECT_EQ(swapped->timingCurves, direction.timingCurves);
    EXPECT_EQ(swapped->paddedDuration, 1.0);
    EXPECT_EQ(animator.makeAnimationSpec(contextOf(plain))->timingCurves, direction.timingCurves);

    // Preferred but nothing shared: exactly the direction plan.
    const auto unrelated = animator.makeAnimationSpec(contextOf(plain, plainSymbol("heart", 3)));
    EXPECT_EQ(unrelated->timingCurves, direction.timingCurves);
    EXPECT_EQ(unrelated->paddedDuration, 1.0);

    // A badge morph made directly, the second reader without badge layers:
    // the builder gets an empty set, and no layer is a badge.
    MorphalReplaceAnimator direct;
    // The type is set without reading any rendering, so both readers keep their defaults although
    // the context holds a badged star.
    direct.replaceType = ReplaceType::of(Kind::badgeAppear);
    const auto empty = direct.makeAnimationSpec(contextOf(plain, badged));
    ASSERT_TRUE(empty);
    // The array still has a slot for each of the four layers of the badged star, but slot 3 is
    // empty; with the reader filled in, the same layer gets the growing badge recipe.
    ASSERT_EQ(arraySize(*empty->secondSymbol), 4u);
    EXPECT_FALSE(entry(*empty->secondSymbol, 3));
}
