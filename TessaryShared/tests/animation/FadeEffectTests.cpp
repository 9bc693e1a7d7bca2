/*
 * Samples the appear, disappear, pulse and breathe effects at chosen times and compares opacity,
 * scale and draw mode with worked numbers. Apart from the table of pulsed draw modes, the tests
 * share one path: build a synthetic symbol, set up an animator, turn both into an animation, then
 * ask its runtime for the answer at a time in seconds. An answer belongs either to one layer or to
 * the whole symbol, and the layer mode decides which of the two exists. Some checks also read the
 * visualizable description, which shows how the tracks were built and not just what they yield.
 */
#include "TessaryShared/animation/AppearAnimator.h"
#include "TessaryShared/animation/BreatheAnimator.h"
#include "TessaryShared/animation/DisappearAnimator.h"
#include "TessaryShared/animation/PulseAnimator.h"
#include "TessaryShared/tests/animation/EffectFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace TessaryShared;
using namespace TessaryShared::Fixtures;
using Direction = SymbolAnimationDirection;
using LayerMode = SymbolAnimationLayerMode;

namespace {

// Opacity and scale of one layer (or the whole symbol) at a time.
struct FadeCase {
    std::string name;
    std::vector<std::int64_t> groups;
    LayerMode mode;
    Direction direction;
    // Empty asks for the whole symbol, which has an answer only when the animator made a
    // whole-symbol recipe.
    std::optional<std::int64_t> group;
    double t;
    // Opacity comes from the answer's layered opacity and scale from the a component of its
    // transform. A missing one reads as NaN, which fails the comparison, so a row also demands
    // that both tracks exist.
    double opacity, scale;
};

// Runs a table against one animator type. Each row gets a fresh animator and symbol, so no setting
// carries over, and the type only has to offer layerMode, direction and makeAnimation.
template <class Animator>
void expectFades(const std::vector<FadeCase> &cases)
{
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Animator animator;
        animator.layerMode = c.mode;
        animator.direction = c.direction;
        const SymbolRenderingInfo info = groupsSymbol(c.groups);
        const auto answer = ask(animationOf(animator, info), info, c.group, c.t);
        // A fatal assertion returns from this helper alone: the rows after a failing one are
        // skipped, while the calling test carries on with its own checks.
        ASSERT_TRUE(answer.has_value());
        EXPECT_NEAR(opacityOf(answer), c.opacity, 1e-9);
        EXPECT_NEAR(scaleOf(answer), c.scale, 1e-9);
    }
}

// Upwards, layers grow from 0.75 to 1 and the highest group comes last: group 2 is still hidden at
// 0.1 s and in place at 0.25 s. Downwards they shrink from 1.25 to 1, and group 2 is the early
// one, done at 0.15 s. The wait follows the group's number and not its rank: in {0, 3, 7} group 7
// is the third group, yet waits the full 0.15 s.
TEST(AppearAnimatorTest, LayersFadeAndScaleIntoViewInTurn)
{
    const std::vector<std::int64_t> three{0, 1, 2};
    expectFades<AppearAnimator>({
        {"up: group 2 hidden until 0.1 s", three, LayerMode::byLayer, Direction::up, 2, 0.1, 0, 0.75},
        {"up: group 2 in place at 0.25 s", three, LayerMode::byLayer, Direction::up, 2, 0.25, 1, 1},
        {"up: group 0 in place at 0.25 s", three, LayerMode::byLayer, Direction::up, 0, 0.25, 1, 1},
        {"down: group 2 starts at once", three, LayerMode::byLayer, Direction::down, 2, 0, 0, 1.25},
        {"down: group 2 done at 0.15 s", three, LayerMode::byLayer, Direction::down, 2, 0.15, 1, 1},
        {"down: group 0 done at 0.25 s", three, LayerMode::byLayer, Direction::down, 0, 0.25, 1, 1},
        {"whole symbol", three, LayerMode::wholeSymbol, Direction::up, std::nullopt, 0.25, 1, 1},
        {"whole symbol, down, at the start", three, LayerMode::wholeSymbol, Direction::down, std::nullopt, 0, 0,
         1.25},
        {"individually like by layer", three, LayerMode::individually, Direction::up, 2, 0.1, 0, 0.75},
        {"one group starts at once", {0}, LayerMode::byLayer, Direction::up, 0, 0.25, 1, 1},
        {"0, 3, 7: group 7 waits 7 × 0.15 / 7", {0, 3, 7}, LayerMode::byLayer, Direction::up, 7, 0.15, 0, 0.75},
    });

    // The table holds resting values, which a jump from hidden to shown could also meet. These two
    // samples fall inside the fades: group 0 is not yet full at 0.15 s, when group 2 is done, and
    // group 2 is already visible at 0.05 s.
    AppearAnimator down;
    down.direction = Direction::down;
    const SymbolRenderingInfo info = groupsSymbol({0, 1, 2});
    const SymbolAnimation animation = animationOf(down, info);
    EXPECT_LT(opacityOf(ask(animation, info, 0, 0.15)), 1) << "the lowest group takes longest";
    EXPECT_GT(opacityOf(ask(animation, info, 2, 0.05)), 0);
}

// The mirror of appearing: opacity runs from 1 to 0 while the scale leaves 1 for 0.75 downwards or
// 1.25 upwards. Waiting groups must read exactly 1 and 1, so a layer stays untouched until its
// turn. Downwards group 0 waits 0.1 s but is still gone at 1/6 s, the same moment by which group 4
// has gone.
TEST(DisappearAnimatorTest, LayersFadeAndScaleAwayInTurn)
{
    const std::vector<std::int64_t> five{0, 1, 2, 3, 4};
    expectFades<DisappearAnimator>({
        {"down: group 0 waits 0.1 s", five, LayerMode::byLayer, Direction::down, 0, 0.1, 1, 1},
        {"down: every group gone at 1/6 s", five, LayerMode::byLayer, Direction::down, 0, 1.0 / 6, 0, 0.75},
        {"down: group 4 gone at 1/6 s", five, LayerMode::byLayer, Direction::down, 4, 1.0 / 6, 0, 0.75},
        {"up grows: group 4 waits", five, LayerMode::byLayer, Direction::up, 4, 0.1, 1, 1},
        {"up grows", five, LayerMode::byLayer, Direction::up, 4, 0.5, 0, 1.25},
        {"whole symbol", five, LayerMode::wholeSymbol, Direction::down, std::nullopt, 1.0 / 6, 0, 0.75},
        {"one group starts at once", {0}, LayerMode::byLayer, Direction::down, 0, 1.0 / 6, 0, 0.75},
    });

    // Uses the animator's default settings. Group 4 has begun to fade by 0.05 s, and group 0,
    // still whole at 0.1 s in the table above, has begun by 0.12 s.
    const SymbolRenderingInfo info = groupsSymbol({0, 1, 2, 3, 4});
    const SymbolAnimation animation = animationOf(DisappearAnimator(), info);
    EXPECT_LT(opacityOf(ask(animation, info, 4, 0.05)), 1) << "downwards the highest group goes first";
    EXPECT_LT(opacityOf(ask(animation, info, 0, 0.12)), 1);
    // The runtime lasts a full second although the layers are gone by 1/6 s, so its length can't
    // be used to tell when the fade ends.
    EXPECT_EQ(animation.runtime.duration(), 1.0);
    // Curve names are looked up by their four control point values, so changing a curve's numbers
    // in an animator breaks these lookups even if the sampled end values stay right.
    EXPECT_EQ(animation.visualizable->name({0.33, 0, 0.83, 0.83}), "C");
    EXPECT_EQ(animationOf(AppearAnimator(), info).visualizable->name({0.33, 0, 0.2, 1}), "B");
}

// In whole-symbol mode a request for a layer must come back empty. If both kinds of recipe
// answered, a layer could be faded twice, once by itself and once with the symbol.
TEST(FadeEffectsTest, WholeSymbolModesHaveOneRecipeAndLastOneSecond)
{
    const SymbolRenderingInfo info = groupsSymbol({0, 1, 2});
    AppearAnimator appear;
    appear.layerMode = LayerMode::wholeSymbol;
    DisappearAnimator disappear;
    disappear.layerMode = LayerMode::wholeSymbol;
    for (const SymbolAnimation &animation : {animationOf(appear, info), animationOf(disappear, info)}) {
        EXPECT_FALSE(ask(animation, info, 1, 0.1).has_value());
        EXPECT_TRUE(ask(animation, info, std::nullopt, 0.1).has_value());
        EXPECT_EQ(animation.runtime.duration(), 1.0);
    }
}

// A pulse takes one of two routes. If the mode is by layer and some layer can pulse, just those
// layers blend towards a dimmed draw mode; otherwise one opacity track fades the whole symbol to
// 0.3 and back.
TEST(PulseAnimatorTest, PulsingLayersDimTheirDrawModeElseTheWholeSymbolFades)
{
    const DrawMode primary =
        DrawMode::fill(ColorDescriptor(ColorName::labelColor).withHierarchyLevel(HierarchyLevel::primary));
    // Both layers keep motion group 0, so the flag alone separates them.
    const SymbolRenderingInfo oneOfTwo = effectSymbol({{}, {.canPulse = true, .drawMode = primary}});
    const SymbolRenderingInfo noneCan = groupsSymbol({0, 1});

    const SymbolAnimation byLayer = animationOf(PulseAnimator(), oneOfTwo);
    ASSERT_TRUE(byLayer.visualizable);
    const auto *layers = byLayer.visualizable->mainSymbol.layerRecipes->zOrderRecipes();
    ASSERT_NE(layers, nullptr);
    // The list has a slot for every layer in z order, and a layer that doesn't pulse keeps an
    // empty slot. Dropping empty slots would shift the recipes onto the wrong layers.
    ASSERT_EQ(layers->size(), 2u);
    EXPECT_FALSE((*layers)[0].has_value());
    ASSERT_TRUE((*layers)[1] && (*layers)[1]->drawMode);
    EXPECT_FALSE(byLayer.visualizable->mainSymbol.wholeSymbol);
    // Requests z index 1 directly, because ask stops at the first layer of a group, which here is
    // the one that doesn't pulse. At 1.0 s, the middle of the 2 s pulse, the blend has fully
    // reached the dimmed mode.
    const auto low = byLayer.runtime.value(layerRequest(oneOfTwo, 0, 1), 1.0);
    ASSERT_TRUE(low && low->drawMode);
    EXPECT_EQ(low->drawMode->first, primary);
    EXPECT_EQ(low->drawMode->second, primary.pulsed());
    EXPECT_NEAR(low->drawMode->amount, 1, 1e-9);
    EXPECT_EQ(byLayer.runtime.duration(), 2.0);

    PulseAnimator whole;
    whole.layerMode = LayerMode::wholeSymbol;
    struct Case {
        std::string name;
        PulseAnimator animator;
        // A reference, so the symbol must outlive the case; both symbols are locals of the test.
        const SymbolRenderingInfo &info;
    };
    for (const Case &c : {Case{"whole-symbol mode", whole, oneOfTwo}, Case{"no layer can pulse", {}, noneCan}}) {
        SCOPED_TRACE(c.name);
        const SymbolAnimation animation = animationOf(c.animator, c.info);
        EXPECT_NEAR(opacityOf(ask(animation, c.info, std::nullopt, 1.0)), 0.3, 1e-9);
        EXPECT_NEAR(opacityOf(ask(animation, c.info, std::nullopt, 2.0)), 1, 1e-9);
        EXPECT_FALSE(ask(animation, c.info, 1, 1.0).has_value());
    }

    // The duration is that of one pulse: three pulses of 1 s make 3 s and six segments, one down
    // and one up for each. The low points fall at 0.5, 1.5 and 2.5 s.
    PulseAnimator three;
    three.repeatCount = 3;
    three.duration = 1;
    const SymbolAnimation repeated = animationOf(three, noneCan);
    EXPECT_EQ(repeated.visualizable->mainSymbol.wholeSymbol->opacity->segments.size(), 6u);
    EXPECT_EQ(repeated.runtime.duration(), 3.0);
    EXPECT_NEAR(opacityOf(ask(repeated, noneCan, std::nullopt, 2.5)), 0.3, 1e-9);
    EXPECT_TRUE(repeated.visualizable->timingCurves.empty());

    // A negative count dips no times.
    PulseAnimator negative;
    negative.repeatCount = -2;
    const SymbolAnimation still = animationOf(negative, noneCan);
    EXPECT_EQ(still.runtime.duration(), 0);
    // With nothing to play, the whole symbol still answers, at full opacity.
    EXPECT_NEAR(opacityOf(ask(still, noneCan, std::nullopt, 0.5)), 1, 1e-9);
}

// Colours with a hierarchy level change level: primary and secondary go one step fainter, tertiary
// and quaternary one step stronger. Without a level the opacity is multiplied by 0.3, and so is an
// erase amount, as in 0.5 to 0.15.
TEST(PulseAnimatorTest, PulsedDrawModesStepDownOrDim)
{
    const ColorDescriptor base(ColorName::systemRedColor);
    auto level = [&](HierarchyLevel l) { return DrawMode::fill(base.withHierarchyLevel(l)); };
    struct Case {
        std::string name;
        DrawMode mode, pulsed;
    };
    const Case cases[] = {
        {"primary", level(HierarchyLevel::primary), level(HierarchyLevel::secondary)},
        {"secondary", level(HierarchyLevel::secondary), level(HierarchyLevel::tertiary)},
        {"tertiary", level(HierarchyLevel::tertiary), level(HierarchyLevel::secondary)},
        {"quaternary", level(HierarchyLevel::quaternary), level(HierarchyLevel::tertiary)},
        {"no level", DrawMode::fill(base.withOpacity(Percentage(0.8f))),
         DrawMode::fill(base.withOpacity(Percentage(0.8f * 0.3f)))},
        {"erase", DrawMode::erase(1), DrawMode::erase(0.3)},
        {"partial erase", DrawMode::erase(0.5), DrawMode::erase(0.15)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DrawMode pulsed = c.mode.pulsed();
        EXPECT_EQ(pulsed.isErase(), c.pulsed.isErase());
        if (pulsed.isErase()) {
            // Erase amounts are doubles that come out of a multiplication, hence the tolerance.
            EXPECT_NEAR(*pulsed.eraseAmount(), *c.pulsed.eraseAmount(), 1e-12);
            continue;
        }
        EXPECT_EQ(pulsed, c.pulsed);
        // The expected opacity is worked out in float, as 0.8f * 0.3f, so it can be compared
        // exactly.
        EXPECT_EQ(pulsed.fillColor()->opacity.floatValue, c.pulsed.fillColor()->opacity.floatValue);
    }
}

BreatheAnimator breathe(LayerMode mode, bool pulses)
{
    BreatheAnimator animator;
    animator.layerMode = mode;
    animator.pulses = pulses;
    return animator;
}

// The half breath depends on how many groups there are, the wait on the group's number. Five
// groups: group 4 waits 0.5 s, and half breaths of 1.25 s end it at 0.5 + 2.5 = 3 s.
TEST(BreatheAnimatorTest, SwellsOnceOverThreeSecondsInAWave)
{
    struct Case {
        std::string name;
        std::vector<std::int64_t> groups;
        LayerMode mode;
        std::optional<std::int64_t> group;
        double t, scale;
    };
    const std::vector<std::int64_t> five{0, 1, 2, 3, 4}, spread{0, 3, 7};
    const Case cases[] = {
        {"whole: top at 1.5 s", {0}, LayerMode::wholeSymbol, std::nullopt, 1.5, 1.2},
        {"whole: back at 3 s", {0}, LayerMode::wholeSymbol, std::nullopt, 3.0, 1.0},
        {"five groups: group 4 waits 0.5 s", five, LayerMode::byLayer, 4, 0.5, 1.0},
        {"five groups: group 4 top", five, LayerMode::byLayer, 4, 1.75, 1.2},
        {"five groups: group 0 top", five, LayerMode::byLayer, 0, 1.25, 1.2},
        {"one group breathes 1.5 s each way", {0}, LayerMode::byLayer, 0, 1.5, 1.2},
        {"0, 3, 7: group 7 waits 7 × 0.167 s", spread, LayerMode::byLayer, 7, 1.169, 1.0},
        {"0, 3, 7: group 7 top", spread, LayerMode::byLayer, 7, 1.169 + 1.3330, 1.2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SymbolRenderingInfo info = groupsSymbol(c.groups);
        EXPECT_NEAR(scaleOf(ask(animationOf(breathe(c.mode, false), info), info, c.group, c.t)), c.scale, 1e-6);
    }

    const SymbolRenderingInfo five_ = groupsSymbol(five);
    EXPECT_NEAR(animationOf(breathe(LayerMode::byLayer, false), five_).runtime.duration(), 3.0, 1e-12);
    const SymbolRenderingInfo spread_ = groupsSymbol(spread);
    // Gaps in the numbering stretch the total. Three groups give half breaths of (3 - 2 × 0.167) /
    // 2 = 1.333 s, but group 7 waits 7 × 0.167 = 1.169 s, so the end is 1.169 + 2.666 = 3.835 s.
    EXPECT_NEAR(animationOf(breathe(LayerMode::byLayer, false), spread_).runtime.duration(), 3.835, 1e-9);
    // Breathing has no individual form: this mode yields neither layer nor symbol answers and
    // lasts no time, even with pulsing on.
    const SymbolAnimation still = animationOf(breathe(LayerMode::individually, true), five_);
    EXPECT_EQ(still.runtime.duration(), 0);
    EXPECT_FALSE(ask(still, five_, 0, 1).has_value());
    EXPECT_FALSE(ask(still, five_, std::nullopt, 1).has_value());
}

TEST(BreatheAnimatorTest, PulsesThroughDrawModesOrOpacities)
{
    const DrawMode secondary =
        DrawMode::fill(ColorDescriptor(ColorName::labelColor).withHierarchyLevel(HierarchyLevel::secondary));
    // All five layers share motion group 0, so there is no wave and each peaks at 1.5 s. The
    // layers are therefore requested by z index rather than through ask.
    const SymbolRenderingInfo onePulsing =
        effectSymbol({{}, {}, {.canPulse = true, .drawMode = secondary}, {}, {.drawMode = DrawMode::erase(1)}});
    const SymbolAnimation animation = animationOf(breathe(LayerMode::byLayer, true), onePulsing);
    const auto &layers = onePulsing.constructedLayerSet().layers;
    for (std::size_t z = 0; z < layers.size(); ++z) {
        SCOPED_TRACE(z);
        const auto answer = animation.runtime.value(layerRequest(onePulsing, 0, static_cast<std::int64_t>(z)), 1.5);
        ASSERT_TRUE(answer);
        EXPECT_NEAR(scaleOf(answer), 1.2, 1e-9) << "every layer breathes";
        EXPECT_FALSE(answer->layeredOpacity) << "only the pulsing layer fades";
        EXPECT_EQ(answer->drawMode.has_value(), z == 2);
    }
    // The draw mode steps down just as in a plain pulse, secondary to tertiary, and is fully
    // blended when the scale peaks.
    const auto top = animation.runtime.value(layerRequest(onePulsing, 0, 2), 1.5);
    EXPECT_EQ(top->drawMode->second,
              DrawMode::fill(secondary.fillColor()->withHierarchyLevel(HierarchyLevel::tertiary)));
    EXPECT_NEAR(top->drawMode->amount, 1, 1e-9);

    // Without pulsing layers every layer fades (two groups: half breaths of
    // 1.4165 s); so does the whole symbol.
    const SymbolRenderingInfo plain = groupsSymbol({0, 1});
    const SymbolAnimation fading = animationOf(breathe(LayerMode::byLayer, true), plain);
    EXPECT_NEAR(opacityOf(ask(fading, plain, 0, 1.4165)), 0.3, 1e-9);
    EXPECT_NEAR(opacityOf(ask(fading, plain, 1, 0.167 + 1.4165)), 0.3, 1e-9);
    const SymbolAnimation whole = animationOf(breathe(LayerMode::wholeSymbol, true), plain);
    EXPECT_NEAR(opacityOf(ask(whole, plain, std::nullopt, 1.5)), 0.3, 1e-9);
    EXPECT_NEAR(opacityOf(ask(whole, plain, std::nullopt, 3.0)), 1, 1e-9);
    // With pulsing off the opacity track is absent, not held at 1, so the answer leaves opacity
    // alone.
    EXPECT_FALSE(animationOf(breathe(LayerMode::wholeSymbol, false), plain)
                     .visualizable->mainSymbol.wholeSymbol->opacity.has_value());
}

} // namespace
