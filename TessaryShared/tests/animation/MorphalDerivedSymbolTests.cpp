// Morphal Replace between symbols the derived-symbol constructors build: a
// symbol and its slashed or badged form morph, an unrelated pair swaps.
#include "TessaryShared/animation/MorphalReplaceAnimator.h"
#include "TessaryShared/animation/ReplaceAnimator.h"
#include "TessaryShared/generators/BadgedSymbolConstructor.h"
#include "TessaryShared/generators/SlashedSymbolConstructor.h"
#include "TessaryShared/rendering/ModeRenderers.h"
#include "TessaryShared/tests/animation/EffectFixtures.h"
#include "TessaryShared/tests/generators/GeneratorFixtures.h"

#include <gtest/gtest.h>

using namespace TessaryShared;
using Kind = MorphalReplaceAnimator::ReplaceType::Kind;

namespace {

// The three bars, one layer named "bars" over all of them.
std::shared_ptr<const RenderableSymbol> namedBars()
{
    UnifiedTreeTesting::TreeBuilder b;
    // A single root layer covers paths 0, 1 and 2 and carries the tag. Both tests expect "bars"
    // back as the base symbol tag of the derived symbol, which ties it to this one.
    b.layer("root", UnifiedTreeTesting::with(UnifiedTreeTesting::drawing(), [](UnifiedLayerInfo &i) { i.tags = {"bars"}; }),
            {0, 1, 2});
    return GeneratorTesting::renderable(GeneratorTesting::barsSymbol(), b.annotation());
}

// One shared renderer, built on first use. The eligibility check and the rendered symbols must use
// the same one, or the check could speak of layers other than those being animated.
const LayeredMonochromeRenderer &renderer()
{
    static const LayeredMonochromeRenderer renderer(ColorDescriptor(ColorName::labelColor), std::nullopt,
                                                    std::nullopt);
    return renderer;
}

SymbolRenderingInfo rendered(const RenderableSymbol &symbol)
{
    std::optional<SymbolRenderingInfo> info = renderer().render(symbol, SymbolRenderingMetrics::defaultValue);
    // A fatal assertion can't be used in a function that returns a value, so a failed render is
    // recorded here and a symbol without layers is returned in place of reading an empty optional.
    EXPECT_TRUE(info);
    return info ? std::move(*info) : Fixtures::groupsSymbol({});
}

} // namespace

// Follows a slashed symbol from construction to timing: the tags must survive rendering, since the
// reader works from the rendered layers, and the type of replacement is then chosen from what the
// two readers report.
TEST(MorphalDerivedSymbolTest, ASymbolAndItsSlashedFormMorph)
{
    const auto base = namedBars();
    const SlashedSymbolConstructor constructor(base, MainWeightMap<GkPoint>::singleValue({0.5, 0.5}),
                                               MainWeightMap<double>::singleValue(1), ColorName::systemRedColor,
                                               "bars.slash");
    const std::shared_ptr<SVGSymbol> slashed = constructor.makeSymbol();
    ASSERT_TRUE(slashed);
    EXPECT_TRUE(ReplaceAnimator::canUseMorphalReplace(*base, *slashed, renderer()));

    const SymbolRenderingInfo plain = rendered(*base);
    const SymbolRenderingInfo withSlash = rendered(*slashed);
    const LayerTagReader reader(withSlash);
    EXPECT_EQ(reader.wholeSymbolTag, "bars.slash");
    EXPECT_EQ(reader.baseSymbolTag, "bars");
    // Fatal because the next check reads the slash layer indices through a pointer-like access
    // that needs them to be present.
    ASSERT_TRUE(reader.isSlashed());
    EXPECT_EQ(reader.slashLayerIndices->size(), 2u) << "the band and the bar";

    EXPECT_EQ(MorphalReplaceAnimator::replaceTypeBetween(LayerTagReader(plain), reader),
              MorphalReplaceAnimator::ReplaceType::of(Kind::slashAppear));
    const auto spec = ReplaceAnimator(std::nullopt).makeAnimationSpec(Fixtures::contextOf(plain, withSlash));
    ASSERT_TRUE(spec);
    EXPECT_NEAR(spec->duration(), 0.666, 1e-9);
    // Swapping the two symbols turns the slash's arrival into its removal, which has its own
    // timing: 0.71 s against 0.666 s.
    const auto back = ReplaceAnimator(std::nullopt).makeAnimationSpec(Fixtures::contextOf(withSlash, plain));
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->duration(), 0.71, 1e-9);
}

// The same path for a badge. Eligibility is asked from the badged form to the base, the opposite
// way round from the slash test, so between them the tests cover a derived symbol on either side.
TEST(MorphalDerivedSymbolTest, ASymbolAndItsBadgedFormMorph)
{
    const auto base = namedBars();
    const auto badge = GeneratorTesting::renderable(GeneratorTesting::badgeSymbol(), GeneratorTesting::badgeLayers());
    const BadgedSymbolConstructor constructor(base, "plus", true, badge,
                                              MainWeightMap<GkPoint>::singleValue({0.85, 0.2}),
                                              ColorName::systemBlueColor, "bars.badge.plus");
    const std::shared_ptr<SVGSymbol> badged = constructor.makeSymbol();
    ASSERT_TRUE(badged);
    EXPECT_TRUE(ReplaceAnimator::canUseMorphalReplace(*badged, *base, renderer()));

    const SymbolRenderingInfo plain = rendered(*base);
    const SymbolRenderingInfo withBadge = rendered(*badged);
    const LayerTagReader reader(withBadge);
    EXPECT_EQ(reader.wholeSymbolTag, "bars.badge.plus");
    EXPECT_EQ(reader.baseSymbolTag, "bars");
    EXPECT_TRUE(reader.isBadged());
    // The badge type is the name handed to the constructor, carried through the layer tags and not
    // worked out from the badge's shape.
    EXPECT_EQ(reader.badgeType, "plus");

    EXPECT_EQ(MorphalReplaceAnimator::replaceTypeBetween(LayerTagReader(plain), reader),
              MorphalReplaceAnimator::ReplaceType::of(Kind::badgeAppear));
    const auto spec = ReplaceAnimator(std::nullopt).makeAnimationSpec(Fixtures::contextOf(plain, withBadge));
    ASSERT_TRUE(spec);
    EXPECT_DOUBLE_EQ(spec->duration(), 1.0);

    // An unrelated pair swaps by the direction.
    EXPECT_FALSE(ReplaceAnimator::canUseMorphalReplace(*badge, *base, renderer()));
}
