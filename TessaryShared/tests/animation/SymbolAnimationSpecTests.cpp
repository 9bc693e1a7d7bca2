/*
 * Checks how an animation plan, the spec, answers requests and how it becomes a playable
 * animation. A request picks the main or second symbol's recipe by its symbol key, then either the
 * whole-symbol recipe or a layer recipe found by drawing position or motion group. The tests give
 * each recipe a constant opacity as a tag, so the opacity in an answer tells which recipe was
 * used. Later tests turn specs into animations, wrap their runtimes and run an animator that
 * builds its spec from the context.
 */
#include "TessaryShared/animation/SymbolAnimator.h"
#include "TessaryShared/tests/animation/AnimationFixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <unordered_set>

using namespace TessaryShared;
using Fixtures::layerRequest;
using Fixtures::wholeRequest;
using SymbolKey = LayerAnimationAdjustments::Request::SymbolKey;
using LayerKey = LayerAnimationAdjustments::Request::LayerKey;
using Lookup = SymbolAnimationRecipe::LayerRecipeLookup;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// A recipe whose opacity holds tag for duration seconds: answers say which
// recipe answered.
LayerAnimationRecipe tagged(double tag, double duration = 1)
{
    // The track has no move, just its initial value held for the given time, so the answer is the
    // same at whatever moment a test asks.
    PropertyAnimationRecipe<double> opacity(tag);
    opacity.padDuration(duration);
    return LayerAnimationRecipe{.opacity = opacity};
}

// Folds two cases into one: no adjustments at all, and adjustments without an opacity. Tests that
// must tell them apart look at the adjustments directly.
std::optional<double> answer(const std::optional<LayerAnimationAdjustments> &adjustments)
{
    return adjustments ? adjustments->layeredOpacity : std::nullopt;
}

struct SpecTest : ::testing::Test {
    SymbolRenderingInfo info = Fixtures::recipeRenderingInfo();
};

TEST_F(SpecTest, RequestsFindTheirRecipeOrNothing)
{
    // The main symbol finds its layers by position in the list and the second one by group number,
    // so the cases below can show that each kind of lookup ignores the other number in the
    // request.
    SymbolAnimationSpec spec(SymbolAnimationRecipe{
        .wholeSymbol = tagged(9),
        .layerRecipes = Lookup::zOrder({tagged(10), std::nullopt, tagged(12)}),
    });
    spec.secondSymbol = SymbolAnimationRecipe{.layerRecipes = Lookup::motionGroups({{0, tagged(20)}, {3, tagged(23)}})};

    struct Case {
        std::string name;
        LayerAnimationAdjustments::Request request;
        std::optional<double> expected;
    };
    // In a layer request the group comes before the drawing position. Group 7 at position 2 gives
    // 12, because only the position counts for the main symbol; group 3 at position 0 of the
    // second symbol gives 23, because only the group counts there. A miss never falls back to
    // another recipe: the second symbol's whole request does not get the main symbol's 9.
    const Case cases[] = {
        {"whole symbol", wholeRequest(info), 9},
        {"first layer", layerRequest(info, 5, 0), 10},
        {"third layer, whatever its group", layerRequest(info, 7, 2), 12},
        {"absent entry", layerRequest(info, 0, 1), std::nullopt},
        {"past the end", layerRequest(info, 0, 3), std::nullopt},
        {"negative index", layerRequest(info, 0, -1), std::nullopt},
        {"second symbol by group", layerRequest(info, 3, 0, SymbolKey::second), 23},
        {"second symbol, unknown group", layerRequest(info, 2, 0, SymbolKey::second), std::nullopt},
        {"second symbol has no whole recipe", wholeRequest(info, SymbolKey::second), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(answer(spec.layerAdjustments(c.request, 0.5)), c.expected);
        EXPECT_EQ(answer(spec.value(c.request, 0.5)), c.expected);
    }

    // Without a second recipe, or without layer recipes, nothing answers.
    const SymbolAnimationSpec wholeOnly(SymbolAnimationRecipe{.wholeSymbol = tagged(1)});
    EXPECT_FALSE(wholeOnly.layerAdjustments(layerRequest(info, 0, 0), 0));
    EXPECT_FALSE(wholeOnly.layerAdjustments(wholeRequest(info, SymbolKey::second), 0));
    const SymbolAnimationSpec layersOnly(SymbolAnimationRecipe{.layerRecipes = Lookup::motionGroups({{0, tagged(1)}})});
    EXPECT_FALSE(layersOnly.layerAdjustments(wholeRequest(info), 0));
    // An empty group table is not the same as an absent one, but it answers just as little.
    const SymbolAnimationSpec noGroups(SymbolAnimationRecipe{.layerRecipes = Lookup::motionGroups({})});
    EXPECT_FALSE(noGroups.layerAdjustments(layerRequest(info, 0, 0), 0));
}

TEST_F(SpecTest, DurationsTakeTheLongestRecipeUnlessPadded)
{
    SymbolAnimationSpec spec(SymbolAnimationRecipe{
        .wholeSymbol = tagged(1, 0.5),
        .layerRecipes = Lookup::zOrder({std::nullopt, tagged(1, 0.8)}),
    });
    // The longer of the whole-symbol recipe (0.5 s) and the layers (0.8 s) wins, and the absent
    // first entry adds nothing.
    EXPECT_DOUBLE_EQ(spec.mainSymbol.effectiveDuration(), 0.8);
    EXPECT_DOUBLE_EQ(spec.duration(), 0.8);
    spec.secondSymbol = SymbolAnimationRecipe{.layerRecipes = Lookup::motionGroups({{4, tagged(1, 1.2)}})};
    EXPECT_DOUBLE_EQ(spec.duration(), 1.2);
    // The padded duration replaces the computed one even when it is shorter: 1.0 s is reported
    // although the second symbol runs for 1.2 s.
    spec.paddedDuration = 1.0;
    EXPECT_DOUBLE_EQ(spec.duration(), 1.0);
    EXPECT_DOUBLE_EQ(SymbolAnimationSpec().duration(), 0);
    EXPECT_DOUBLE_EQ(SymbolAnimationRecipe{.layerRecipes = Lookup::zOrder({std::nullopt})}.effectiveDuration(), 0);
}

TEST_F(SpecTest, CurvesAreFoundByNameWithinTheTolerance)
{
    SymbolAnimationSpec spec;
    spec.timingCurves = {{"A", {0.42, 0, 0.58, 1}}, {"B", {0.3, 0, 0.2, 1}}};
    // The first coordinate is off by 0.002 and still matches B, so lookup is by closeness and not
    // by exact equality. A curve that is near none of the entries has no name.
    EXPECT_EQ(spec.name({0.302, 0, 0.2, 1}), "B");
    EXPECT_EQ(spec.name({0.42, 0, 0.58, 1}), "A");
    EXPECT_EQ(spec.name({0.5, 0.5, 0.5, 0.5}), std::nullopt);
}

TEST_F(SpecTest, LayerKeysAreEqualByCaseAndNumbers)
{
    EXPECT_NE(LayerKey::individualLayer(1, 2), LayerKey::individualLayer(1, 3));
    EXPECT_NE(LayerKey::individualLayer(1, 2), LayerKey::individualLayer(2, 2));
    EXPECT_EQ(LayerKey::individualLayer(1, 2), LayerKey::individualLayer(1, 2));
    EXPECT_EQ(LayerKey::whole(), LayerKey::whole());
    EXPECT_NE(LayerKey::whole(), LayerKey::individualLayer(0, 0));
    // Built field by field to get a state that the whole() factory does not give: a whole-symbol
    // key with leftover numbers.
    const LayerKey oddWhole{true, 4, 5};
    EXPECT_EQ(oddWhole, LayerKey::whole()) << "a whole-symbol key carries no numbers";
    const std::unordered_set<LayerKey> keys{LayerKey::whole(), oddWhole, LayerKey::individualLayer(1, 2),
                                            LayerKey::individualLayer(1, 3)};
    // Four keys go in and three remain. The hash must leave out the numbers of a whole-symbol key
    // just as equality does; otherwise two equal keys could land in different buckets and both be
    // kept.
    EXPECT_EQ(keys.size(), 3u);
}

TEST_F(SpecTest, AnimationsFromSpecsKeepTheSpecAndItsOptions)
{
    EXPECT_EQ(SymbolAnimation::Options(), (SymbolAnimationOptions{true, false, true}));

    SymbolAnimationSpec spec(SymbolAnimationRecipe{.wholeSymbol = tagged(0.25, 0.6)});
    spec.options.invertZOrder = true;
    const SymbolAnimation animation = spec.asAnimation();
    ASSERT_TRUE(animation.visualizable);
    EXPECT_TRUE(animation.options.invertZOrder);
    EXPECT_DOUBLE_EQ(animation.runtime.duration(), 0.6);
    EXPECT_EQ(answer(animation.runtime.value(wholeRequest(info), 0.3)), 0.25);

    // The runtime holds its own copy of the plan.
    spec.paddedDuration = 5;
    EXPECT_DOUBLE_EQ(animation.runtime.duration(), 0.6);

    // Only the runtime is replaced: it grows to 0.5 + 0.6 = 1.1 s, while the spec kept for display
    // still describes the undelayed 0.6 s.
    const SymbolAnimation delayed = animation.mapRuntime([](const SymbolAnimationRuntime &runtime) {
        return runtime.delayed(0.5);
    });
    EXPECT_DOUBLE_EQ(delayed.runtime.duration(), 1.1);
    EXPECT_TRUE(delayed.options.invertZOrder);
    EXPECT_TRUE(delayed.visualizable);
    EXPECT_DOUBLE_EQ(delayed.visualizable->duration(), 0.6);

    // Any runtime-like animation can be the runtime, erased.
    const SymbolAnimation fromSequence(animation.runtime.then(spec), std::nullopt, SymbolAnimationOptions{});
    // The spec was padded to 5 s above, so the sequence lasts 0.6 + 5 = 5.6 s.
    EXPECT_DOUBLE_EQ(fromSequence.runtime.duration(), 5.6);
    EXPECT_FALSE(fromSequence.visualizable);
}

// Makes a plan from the main input's layer count, or none.
struct LayerCountAnimator : SpecSymbolAnimator<LayerCountAnimator> {
    // When set, no spec is made, which leads to the base class's fallback.
    bool refuse = false;
    std::optional<SymbolAnimationSpec> makeAnimationSpec(const SymbolAnimationContext &in) const
    {
        if (refuse)
            return std::nullopt;
        // The count becomes the tag, so the answer proves that the context's main input reached
        // this method.
        const double count = static_cast<double>(in.mainInput.constructedLayerSet().layers.size());
        return SymbolAnimationSpec(SymbolAnimationRecipe{.wholeSymbol = tagged(count, 0.4)});
    }
};

TEST_F(SpecTest, SpecAnimatorsPlayTheirSpecOrTheEmptyOne)
{
    const SymbolAnimationContext context(info, std::nullopt, nullptr, false);
    const SymbolAnimation made = LayerCountAnimator{}.makeAnimation(context);
    // The fixture's rendering has three layers.
    EXPECT_EQ(answer(made.runtime.value(wholeRequest(info), 0)), 3);
    EXPECT_DOUBLE_EQ(made.runtime.duration(), 0.4);

    LayerCountAnimator refusing;
    refusing.refuse = true;
    // An animator that returns no spec still gives a usable animation: it answers nothing and
    // lasts 0 s, so callers need no special case.
    const SymbolAnimation empty = refusing.makeAnimation(context);
    EXPECT_FALSE(empty.runtime.value(wholeRequest(info), 0));
    EXPECT_FALSE(empty.runtime.value(layerRequest(info, 0, 0), 0));
    EXPECT_EQ(empty.runtime.duration(), 0);
    ASSERT_TRUE(empty.visualizable) << "the empty spec, not none";
    EXPECT_FALSE(empty.visualizable->mainSymbol.wholeSymbol);
    EXPECT_FALSE(empty.visualizable->secondSymbol);

    const AnySymbolAnimator erased = LayerCountAnimator{}.erasedToAnySymbolAnimator();
    EXPECT_FALSE(erased.secondSymbol());
    EXPECT_DOUBLE_EQ(erased.makeAnimation(context).runtime.duration(), 0.4);

    // The wrapped runtime is changed each time an animation is made. Double speed shortens a pass
    // from 0.4 s to 0.2 s, and repeating it forever makes the length infinite, so 7.1 s still gets
    // an answer from a later pass.
    const AnySymbolAnimator sped = LayerCountAnimator{}.mapAnimationRuntime(
        [](const SymbolAnimationRuntime &runtime) { return runtime.playbackSpeed(2).repeatingForever(); });
    const SymbolAnimation endless = sped.makeAnimation(context);
    EXPECT_EQ(endless.runtime.duration(), inf);
    EXPECT_EQ(answer(endless.runtime.value(wholeRequest(info), 7.1)), 3);
    EXPECT_TRUE(endless.visualizable);
    // Erasing an animator that is already erased keeps the change to its runtime.
    EXPECT_EQ(sped.erasedToAnySymbolAnimator().makeAnimation(context).runtime.duration(), inf);
}

} // namespace
