/*
 * Checks the scale that bounce and scale animations give at chosen times. Rows of ScaleCase run
 * through expectScales(), which builds a symbol from the motion groups, has bounce() or scaler()
 * make the animator, asks for one group or the whole symbol and compares the factor and the fixed
 * centre. The other tests look at segments, durations and unusual group numbers directly. Many
 * expected times are written as sums, such as 0.1 + rise, to keep a group's wait apart from the
 * motion after it.
 */
#include "TessaryShared/animation/BounceAnimator.h"
#include "TessaryShared/animation/ScaleAnimator.h"
#include "TessaryShared/tests/animation/EffectFixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace TessaryShared;
using namespace TessaryShared::Fixtures;
using Direction = SymbolAnimationDirection;
using LayerMode = SymbolAnimationLayerMode;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
// Time from one bounce target to the next, about 0.217 s; the second target is reached at 2 *
// rise, about 0.433 s.
constexpr double rise = 13.0 / 60;
constexpr double none = -1; // no answer expected

struct ScaleCase {
    std::string name;
    std::vector<std::int64_t> groups;
    LayerMode mode;
    Direction direction;
    std::optional<std::int64_t> group; // none asks for the whole symbol
    double t;
    double scale; // `none`: no answer
};

// The maker may be a lambda or a plain function taking mode and direction. Each row gets a new
// symbol and animation, so rows do not affect each other.
void expectScales(const std::vector<ScaleCase> &cases, auto makeAnimator)
{
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SymbolRenderingInfo info = groupsSymbol(c.groups);
        const SymbolAnimation animation = animationOf(makeAnimator(c.mode, c.direction), info);
        const auto answer = ask(animation, info, c.group, c.t);
        // An exact comparison works because none is copied into the row and never computed.
        if (c.scale == none) {
            EXPECT_FALSE(answer.has_value());
            continue;
        }
        // A failure leaves this helper, so the rows after the failing one are not checked, while
        // the calling test goes on.
        ASSERT_TRUE(answer && answer->transform);
        EXPECT_NEAR(scaleOf(answer), c.scale, 1e-9);
        // Always about the centre of the metrics rectangle.
        const GkPoint centre = moved(answer, symbolCentre);
        // A scale about another point would pass the factor check and still shift the symbol.
        EXPECT_NEAR(centre.x, symbolCentre.x, 1e-9);
        EXPECT_NEAR(centre.y, symbolCentre.y, 1e-9);
    }
}

BounceAnimator bounce(LayerMode mode, Direction direction, bool continuous = false)
{
    BounceAnimator animator(direction);
    animator.layerMode = mode;
    animator.isContinuous = continuous;
    return animator;
}

TEST(BounceAnimatorTest, OneShotScalesAtItsTimes)
{
    // The expected waits fit a step of min(0.15 / highest group, 0.05) s: 0.05 for a highest group
    // of 2, 0.15 / 5 = 0.03 for 5, and 0.15 / 7 for 7. Up, a group waits its number times the
    // step; down, the order is reversed and the highest group starts first.
    const std::vector<std::int64_t> three{0, 1, 2}, six{0, 1, 2, 3, 4, 5}, spread{0, 3, 7};
    expectScales(
        {
            {"whole, up, at the top", {0}, LayerMode::wholeSymbol, Direction::up, std::nullopt, rise, 1.25},
            {"whole, down, at the bottom", {0}, LayerMode::wholeSymbol, Direction::down, std::nullopt, rise, 0.75},
            {"whole, up, second target", three, LayerMode::wholeSymbol, Direction::up, std::nullopt, 2 * rise, 0.909},
            {"whole, down, second target", three, LayerMode::wholeSymbol, Direction::down, std::nullopt, 2 * rise,
             1.109},
            {"whole, settled", three, LayerMode::wholeSymbol, Direction::up, std::nullopt, 0.7, 1.0},
            {"whole, after the end", three, LayerMode::wholeSymbol, Direction::up, std::nullopt, 0.95, 1.0},
            {"whole mode has no layer recipes", three, LayerMode::wholeSymbol, Direction::up, 0, rise, none},
            {"by layer has no whole recipe", three, LayerMode::byLayer, Direction::up, std::nullopt, rise, none},
            {"group 0 starts at once", three, LayerMode::byLayer, Direction::up, 0, rise, 1.25},
            {"group 1 0.05 s later", three, LayerMode::byLayer, Direction::up, 1, 0.05 + rise, 1.25},
            {"group 2 waits 0.1 s", three, LayerMode::byLayer, Direction::up, 2, 0.1, 1.0},
            {"group 2 at its top", three, LayerMode::byLayer, Direction::up, 2, 0.1 + rise, 1.25},
            {"group 2 ends at 0.7 s", three, LayerMode::byLayer, Direction::up, 2, 0.7, 1.0},
            {"down: group 2 first", three, LayerMode::byLayer, Direction::down, 2, rise, 0.75},
            {"down: group 0 last", three, LayerMode::byLayer, Direction::down, 0, 0.1 + rise, 0.75},
            {"individually moves like by layer", three, LayerMode::individually, Direction::up, 1, 0.05 + rise,
             1.25},
            {"six groups: 0.03 s apart", six, LayerMode::byLayer, Direction::up, 5, 0.15 + rise, 1.25},
            {"six groups: last still ends at 0.7 s", six, LayerMode::byLayer, Direction::up, 5, 0.7, 1.0},
            {"groups 0, 3, 7: by group number", spread, LayerMode::byLayer, Direction::up, 3, 3 * 0.15 / 7 + rise,
             1.25},
            {"one group: no wait", {0}, LayerMode::byLayer, Direction::up, 0, rise, 1.25},
        },
        [](LayerMode mode, Direction direction) { return bounce(mode, direction); });
}

TEST(BounceAnimatorTest, OneShotSpecLastsOneSecondWithItsCurves)
{
    const SymbolRenderingInfo info = groupsSymbol({0, 1, 2, 3, 4, 5});
    const SymbolAnimation animation = animationOf(bounce(LayerMode::byLayer, Direction::up), info);
    ASSERT_TRUE(animation.visualizable);
    // The motion is over at 0.7 s; for the rest of the second the scale stays at 1.
    EXPECT_EQ(animation.runtime.duration(), 1.0);
    EXPECT_EQ(animation.visualizable->name({0.55, 0, 0.67, 1}), "A");
    EXPECT_EQ(animation.visualizable->name({0.45, 0, 0.67, 1}), "B");
    EXPECT_EQ(animation.visualizable->name({0.25, 0, 0.55, 1}), "C");
    EXPECT_EQ(animation.options, SymbolAnimationOptions{});
    // The last group's settle is 16/60 − 0.15 s long.
    const auto *groups = animation.visualizable->mainSymbol.layerRecipes->motionGroupRecipes();
    const auto &last = groups->at(5).scale->segments;
    // A delay, the moves to the two targets, and the settle. The settle gives up what the delay
    // took: 0.15 + 26 / 60 + (16 / 60 - 0.15) = 0.7 s, the same end as for a group that does not
    // wait. The check must hold before the indices below are used.
    ASSERT_EQ(last.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<PropertyAnimationRecipe<double>::Segment::Delay>(last[0].value));
    EXPECT_NEAR(last[0].duration(), 0.15, 1e-12);
    EXPECT_NEAR(last[3].duration(), 16.0 / 60 - 0.15, 1e-12);
}

TEST(BounceAnimatorTest, ContinuousBounceLoopsFromTheSecondTarget)
{
    const std::vector<std::int64_t> three{0, 1, 2};
    // One loop, from second target to second target, about 0.433 s. The start at 1.0 is passed
    // once: the scale goes to 1.05, then 0.959, then back to 1.05 at cycle + rise. Unlike the
    // one-shot bounce, the individual mode answers for neither the layers nor the whole symbol.
    const double cycle = 2 * rise;
    expectScales(
        {
            {"whole, up, first swing", three, LayerMode::wholeSymbol, Direction::up, std::nullopt, rise, 1.05},
            {"whole, up, second target", three, LayerMode::wholeSymbol, Direction::up, std::nullopt, cycle, 0.959},
            {"whole, up, first target again", three, LayerMode::wholeSymbol, Direction::up, std::nullopt,
             cycle + rise, 1.05},
            {"whole, up, three cycles on", three, LayerMode::wholeSymbol, Direction::up, std::nullopt,
             3 * cycle + rise, 1.05},
            {"whole, down", three, LayerMode::wholeSymbol, Direction::down, std::nullopt, rise, 0.959},
            {"whole mode: layers still", three, LayerMode::wholeSymbol, Direction::up, 0, rise, none},
            {"by layer: whole symbol still", three, LayerMode::byLayer, Direction::up, std::nullopt, rise, none},
            {"individually: nothing moves", three, LayerMode::individually, Direction::up, 1, rise, none},
            {"individually: not the whole symbol either", three, LayerMode::individually, Direction::up,
             std::nullopt, rise, none},
            {"by layer, group 2 waits", three, LayerMode::byLayer, Direction::up, 2, 0.1, 1.0},
            {"by layer, group 2 at its swing", three, LayerMode::byLayer, Direction::up, 2, 0.1 + rise, 1.05},
            {"by layer down, group 2 first", three, LayerMode::byLayer, Direction::down, 2, rise, 0.959},
            {"by layer down, group 0 waits", three, LayerMode::byLayer, Direction::down, 0, 0.1 + rise, 0.959},
        },
        [](LayerMode mode, Direction direction) { return bounce(mode, direction, true); });

    const SymbolRenderingInfo info = groupsSymbol(three);
    const SymbolAnimation animation = animationOf(bounce(LayerMode::byLayer, Direction::up, true), info);
    // Infinities compare equal, so the exact check works. The endless form also comes without the
    // visualizable part that the one-shot bounce has.
    EXPECT_EQ(animation.runtime.duration(), inf);
    EXPECT_FALSE(animation.visualizable);
}

TEST(BounceAnimatorTest, OddMotionGroupsKeepEveryScaleFinite)
{
    // No groups, negative numbers, gaps, duplicates and a set without group 0. A highest group of
    // 0, as in {0, 0, 0}, would turn a wait computed as 0.15 / highest into a division by 0.
    for (const auto &groups : std::vector<std::vector<std::int64_t>>{{}, {-3}, {-2, 0, 5}, {0, 0, 0}, {4, 9}}) {
        for (bool continuous : {false, true})
            for (Direction direction : {Direction::up, Direction::down}) {
                const SymbolRenderingInfo info = groupsSymbol(groups);
                const SymbolAnimation animation = animationOf(bounce(LayerMode::byLayer, direction, continuous), info);
                // For the empty list this loop does not run, and the row just shows that making
                // the animation works.
                for (const std::int64_t group : groups)
                    for (double t : {0.0, 0.2, 0.5, 0.9, 2.0}) {
                        const double scale = scaleOf(ask(animation, info, group, t));
                        EXPECT_TRUE(std::isfinite(scale)) << group << " at " << t;
                        // The lowest bounce target above is 0.75, so this bound leaves some room
                        // and still catches a scale that collapses.
                        EXPECT_GT(scale, 0.5);
                    }
            }
    }
}

// Has the parameters expectScales() calls its maker with, so it is passed by name without a
// lambda.
ScaleAnimator scaler(LayerMode mode, Direction direction)
{
    ScaleAnimator animator;
    animator.layerMode = mode;
    animator.direction = direction;
    return animator;
}

TEST(ScaleAnimatorTest, ScalesHoldAndReturnWithinOneSecond)
{
    // The whole symbol reaches its target at 0.25 s, holds it to 0.75 s and is back at 1 s. By
    // layer, a shift moves these times: with 0.1 s, a group going down starts 0.1 s late and is
    // back at 0.9 s, while one going up peaks at 0.15 s and holds to 0.85 s.
    const std::vector<std::int64_t> three{0, 1, 2}, spread{0, 3, 7};
    expectScales(
        {
            {"whole up, peak", three, LayerMode::wholeSymbol, Direction::up, std::nullopt, 0.25, 1.25},
            {"whole up, held", three, LayerMode::wholeSymbol, Direction::up, std::nullopt, 0.75, 1.25},
            {"whole up, back", three, LayerMode::wholeSymbol, Direction::up, std::nullopt, 1.0, 1.0},
            {"whole down, low", three, LayerMode::wholeSymbol, Direction::down, std::nullopt, 0.25, 0.5},
            {"whole down, held", three, LayerMode::wholeSymbol, Direction::down, std::nullopt, 0.6, 0.5},
            {"whole mode has no layer recipes", three, LayerMode::wholeSymbol, Direction::up, 1, 0.5, none},
            {"down: group 0 waits 0.1 s", three, LayerMode::byLayer, Direction::down, 0, 0.1, 1.0},
            {"down: group 0 low at 0.25 s", three, LayerMode::byLayer, Direction::down, 0, 0.25, 0.5},
            {"down: group 0 held to 0.75 s", three, LayerMode::byLayer, Direction::down, 0, 0.75, 0.5},
            {"down: group 0 back by 0.9 s", three, LayerMode::byLayer, Direction::down, 0, 0.9, 1.0},
            {"down: group 2 without shift", three, LayerMode::byLayer, Direction::down, 2, 0.25, 0.5},
            {"up: group 0 peaks early", three, LayerMode::byLayer, Direction::up, 0, 0.15, 1.25},
            {"up: group 0 holds longer", three, LayerMode::byLayer, Direction::up, 0, 0.85, 1.25},
            {"up: every group ends at 1 s", three, LayerMode::byLayer, Direction::up, 0, 1.0, 1.0},
            {"individually like by layer", three, LayerMode::individually, Direction::up, 0, 0.15, 1.25},
            {"0, 3, 7: group 3 shifted 0.1 s", spread, LayerMode::byLayer, Direction::down, 3, 0.1, 1.0},
            {"0, 3, 7: group 3 low", spread, LayerMode::byLayer, Direction::down, 3, 0.25, 0.5},
            {"one group: no shift", {0}, LayerMode::byLayer, Direction::down, 0, 0.25, 0.5},
        },
        scaler);
}

TEST(ScaleAnimatorTest, LayerRecipesShiftByTheHighestGroup)
{
    using Segment = PropertyAnimationRecipe<double>::Segment;
    struct Case {
        std::int64_t group, highest;
        // The factor times (highest - group), in seconds: 0 of 9 gives 9 * 0.02 = 0.18, and 0 of 2
        // gives 2 * 0.05 = 0.1. With a highest group of -1 the formula would divide by 0, which is
        // why the factor is fixed there.
        double shift;
    };
    // The factor is min(0.2 / (highest + 1), 0.05); a highest group of 0 or
    // below has the factor 0.05.
    for (const Case &c : {Case{0, 2, 0.1}, Case{1, 2, 0.05}, Case{2, 2, 0}, Case{0, 3, 0.15}, Case{0, 9, 0.18},
                          Case{0, 0, 0}, Case{-2, -1, 0.05}}) {
        SCOPED_TRACE(testing::Message() << c.group << " of " << c.highest);
        SymbolAnimationRecipe::LayerRecipeLookup::MotionGroups recipes;
        ScaleAnimator::scaleLayerRecipe(recipes, c.group, c.highest, Direction::down);
        // A second entry in the same map: the call has to add its recipe and leave the first one
        // in place.
        ScaleAnimator::scaleLayerRecipe(recipes, 100, 100, Direction::up);
        ASSERT_EQ(recipes.size(), 2u);
        const auto &down = *recipes.at(c.group).scale;
        ASSERT_EQ(down.segments.size(), 4u);
        EXPECT_NEAR(down.segments[0].duration(), c.shift, 1e-12);
        // The move is shortened by the shift, so the low point comes at 0.25 s for each group, for
        // example after 0.1 + 0.15 s. The return is shortened too, which makes the whole recipe
        // end at 1.0 - shift.
        EXPECT_NEAR(down.segments[1].duration(), 0.25 - c.shift, 1e-12);
        EXPECT_NEAR(down.totalDuration(), 1.0 - c.shift, 1e-12);
        EXPECT_FALSE(recipes.at(c.group).useCustomRotationAnchors);

        // down refers into this map and must not be read after the clear.
        recipes.clear();
        ScaleAnimator::scaleLayerRecipe(recipes, c.group, c.highest, Direction::up);
        const auto &up = *recipes.at(c.group).scale;
        ASSERT_EQ(up.segments.size(), 5u);
        // The middle segment stays at 0.5 s whatever the shift. Going up, the shift makes the hold
        // longer and the moves shorter, so the total remains 1 s.
        EXPECT_EQ(up.segments[2], Segment::delay(0.5));
        EXPECT_NEAR(up.totalDuration(), 1.0, 1e-12);
    }

    // A rendering without motion groups has no recipes and still lasts 1 s.
    const SymbolAnimation empty = animationOf(scaler(LayerMode::byLayer, Direction::up), groupsSymbol({}));
    // Must hold before the optional is dereferenced below.
    ASSERT_TRUE(empty.visualizable);
    EXPECT_TRUE(empty.visualizable->mainSymbol.layerRecipes->motionGroupRecipes()->empty());
    EXPECT_EQ(empty.runtime.duration(), 1.0);
}

} // namespace
