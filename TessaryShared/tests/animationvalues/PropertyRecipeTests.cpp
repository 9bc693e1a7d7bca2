/*
 * Checks value tracks made of waits, moves and jumps, from sampling them to changing their lengths
 * and mapping their values. Sampling a track at a time gives a pair of values and a fraction
 * between them, and value blends the two. The keyframe builders wrap such a track, and the last
 * test covers the one blend here that is not arithmetic, where a path is drawn on to an amount.
 */
#include "TessaryShared/animationvalues/PathMixing.h"
#include "TessaryShared/animationvalues/PropertyAnimationRecipe.h"
#include "TessaryShared/tests/animationvalues/KeyframedBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

using namespace TessaryShared;

namespace {

using Recipe = PropertyAnimationRecipe<double>;
using Segment = Recipe::Segment;
using Pair = ValueAnimationUnmixed<double>;

constexpr double inf = std::numeric_limits<double>::infinity();
const SymbolAnimationCurvePoints flatEnds(0, 0, 1, 1);

// 0, wait 0.5 s, move to 1 over 1 s, jump to 3.
Recipe waitMoveJump()
{
    // The jump takes no time, so the track lasts 0.5 + 1 = 1.5 s and ends on 3, although the last
    // move goes to 1.
    return Recipe(0, {Segment::delay(0.5), Segment::animate(1, flatEnds, 1), Segment::cut(3)});
}

// A boundary belongs to what came before, or to the jump placed on it: 0.5 s still gives {0, 0, 0}
// and not {0, 1, 0}, while 1.5 s already gives the jump's {3, 3, 0}.
TEST(PropertyRecipeTest, PairsAtSegmentBoundariesAndBeyond)
{
    struct Case {
        double t;
        Pair expected;
        // The flag changes the fraction from 0 to 1, and only for times past the end, not at 1.5 s
        // itself. The value is 3 either way, since both ends of the pair are equal.
        Pair expectedWhenOvershooting;
    };
    const Case cases[] = {
        {0, {0, 0, 0}, {0, 0, 0}},
        {0.25, {0, 0, 0}, {0, 0, 0}},
        {0.5, {0, 0, 0}, {0, 0, 0}},
        {1.0, {0, 1, 0.5}, {0, 1, 0.5}},
        {1.5, {3, 3, 0}, {3, 3, 0}},
        {2, {3, 3, 0}, {3, 3, 1}},
        // Times without a place on the track start it or end it.
        {-1, {0, 0, 0}, {0, 0, 0}},
        {-inf, {0, 0, 0}, {0, 0, 0}},
        {std::nan(""), {0, 0, 0}, {0, 0, 0}},
        {inf, {3, 3, 0}, {3, 3, 1}},
    };
    Recipe recipe = waitMoveJump();
    Recipe overshooting = waitMoveJump();
    overshooting.evaluateToEndIfOvershoots = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(recipe.mixableValues(c.t), c.expected);
        EXPECT_EQ(overshooting.mixableValues(c.t), c.expectedWhenOvershooting);
        EXPECT_TRUE(std::isfinite(recipe.value(c.t)));
    }
    EXPECT_EQ(recipe.lastValue(), 3);
    EXPECT_EQ(recipe.totalDuration(), 1.5);
}

TEST(PropertyRecipeTest, MovesFollowTheirCurveWithoutClamping)
{
    // The control value 1.6 lies above the curve's end of 1, so the fraction rises past 1 on the
    // way and the value passes 10 before settling. Clamping the fraction would cut this spring
    // off.
    const Recipe springy(0, {Segment::animate(10, SymbolAnimationCurvePoints(0.3, 0, 0.6, 1.6), 1)});
    double highest = 0;
    for (double t = 0; t <= 1; t += 0.05)
        highest = std::max(highest, springy.value(t));
    EXPECT_GT(highest, 10.5) << "the blend extrapolates past the target";

    // A move without duration is a jump, and a trailing wait keeps the target.
    const Recipe instant(0, {Segment::animate(5, flatEnds, 0), Segment::delay(1)});
    EXPECT_EQ(instant.mixableValues(0.5), (Pair{5, 5, 0}));
    EXPECT_EQ(instant.lastValue(), 5);
}

TEST(PropertyRecipeTest, ATrackWithoutSegmentsHoldsItsValue)
{
    Recipe still(7);
    EXPECT_EQ(still.mixableValues(-1), (Pair{7, 7, 0}));
    EXPECT_EQ(still.mixableValues(0), (Pair{7, 7, 0}));
    EXPECT_EQ(still.mixableValues(2), (Pair{7, 7, 0}));
    still.evaluateToEndIfOvershoots = true;
    // A track without segments has length 0, so 2 s already lies past its end and the flag
    // applies.
    EXPECT_EQ(still.mixableValues(2), (Pair{7, 7, 1}));
    EXPECT_EQ(still.totalDuration(), 0);
}

TEST(PropertyRecipeTest, ScalingAndPaddingChangeOnlyDurations)
{
    Recipe scaled = waitMoveJump();
    // The argument is the new total, not a factor: going from 1.5 s to 3 s doubles the wait and
    // the move, while the jump stays without length.
    scaled.scaleDuration(3);
    EXPECT_EQ(scaled.segments[0], Segment::delay(1));
    EXPECT_EQ(scaled.segments[1], Segment::animate(1, flatEnds, 2));
    EXPECT_EQ(scaled.segments[2], Segment::cut(3));

    Recipe padded = waitMoveJump();
    // Padding adds a wait of 2 - 1.5 = 0.5 s behind the jump, which holds the 3. A total shorter
    // than the track, as with 1 below, changes nothing; padding never trims.
    padded.padDuration(2);
    ASSERT_EQ(padded.segments.size(), 4u);
    EXPECT_EQ(padded.segments[3], Segment::delay(0.5));
    Recipe unchanged = waitMoveJump();
    unchanged.padDuration(1);
    EXPECT_EQ(unchanged, waitMoveJump());

    Recipe halved = waitMoveJump();
    // Here the argument is a factor: 1.5 * 0.5 = 0.75 s.
    halved.scaleTime(0.5);
    EXPECT_EQ(halved.totalDuration(), 0.75);

    // A track without length has nothing to stretch.
    Recipe jumps(0, {Segment::cut(1)});
    jumps.scaleDuration(2);
    EXPECT_EQ(jumps, Recipe(0, {Segment::cut(1)}));
    EXPECT_EQ(jumps.mixableValues(1), (Pair{1, 1, 0}));
}

TEST(PropertyRecipeTest, NegativeOrEndlessLengthsCountAsNone)
{
    // Builders compute lengths such as 0.25 - stagger; whatever comes out,
    // a track never runs backwards and never lasts for ever.
    for (double length : {-0.1, -inf, inf, std::nan("")}) {
        SCOPED_TRACE(length);
        const Recipe recipe(0, {Segment::delay(0.5), Segment::delay(length), Segment::animate(1, flatEnds, length),
                                Segment::animate(2, flatEnds, 1)});
        // The bad length is already stored as 0, not just skipped when sampling, so it cannot
        // spoil the total. The move to 1 becomes a jump at 0.5 s, and the last move is half way
        // from 1 to 2 at 1.0 s.
        EXPECT_EQ(recipe.segments[1], Segment::delay(0));
        EXPECT_EQ(recipe.segments[2], Segment::animate(1, flatEnds, 0));
        EXPECT_EQ(recipe.totalDuration(), 1.5);
        EXPECT_EQ(recipe.mixableValues(0.4), (Pair{0, 0, 0}));
        EXPECT_EQ(recipe.mixableValues(1.0), (Pair{1, 2, 0.5}));

        Recipe scaled = waitMoveJump();
        scaled.scaleTime(length);
        EXPECT_EQ(scaled.totalDuration(), 0);
        scaled = waitMoveJump();
        scaled.scaleDuration(length);
        // The exact total is left open here; it just has to be finite and not negative.
        EXPECT_GE(scaled.totalDuration(), 0);
        EXPECT_TRUE(std::isfinite(scaled.totalDuration()));
    }
}

TEST(PropertyRecipeTest, MappingKeepsTimingAndDropsTheOvershootFlag)
{
    Recipe recipe = waitMoveJump();
    recipe.evaluateToEndIfOvershoots = true;
    const auto named = recipe.map([](double v) { return std::to_string(static_cast<int>(v)); });
    EXPECT_EQ(named.initialValue, "0");
    EXPECT_EQ(named.segments[0], PropertyAnimationRecipe<std::string>::Segment::delay(0.5));
    EXPECT_EQ(named.segments[1], PropertyAnimationRecipe<std::string>::Segment::animate("1", flatEnds, 1));
    EXPECT_EQ(named.segments[2], PropertyAnimationRecipe<std::string>::Segment::cut("3"));
    EXPECT_FALSE(named.evaluateToEndIfOvershoots);

    int calls = 0;
    // Waits carry no value and cause no call. The first call gets the initial 0 and the second the
    // move's 1, which throws; the exception passes through map and the jump's 3 is never reached.
    EXPECT_THROW(recipe.map([&calls](double v) {
        ++calls;
        if (v == 1)
            throw std::runtime_error("no");
        return v;
    }),
                 std::runtime_error);
    EXPECT_EQ(calls, 2) << "the initial value first, then the targets in order";
}

TEST(PropertyRecipeTest, KeyframeAnimationsBlendTheirTrack)
{
    const auto ramp = KeyframeValueAnimation<double, double>(0).animate(1, flatEnds, 1);
    EXPECT_DOUBLE_EQ(ramp.value(0.5), 0.5);
    EXPECT_DOUBLE_EQ(ramp.duration(), 1);
    // The track moves until 1 s, waits until 1.5 s and then jumps to 4, so 1.2 s still gives 1.
    // Repeated, 1.75 s is 0.25 s into the second round, where the move has reached 0.25.
    const auto longer = ramp.wait(0.5).cut(4);
    EXPECT_DOUBLE_EQ(longer.value(1.2), 1);
    EXPECT_DOUBLE_EQ(longer.value(2), 4);
    EXPECT_EQ(ramp.backing.segments.size(), 1u) << "builders copy";
    EXPECT_NEAR(longer.repeatingForever().value(1.75), 0.25, 1e-6);
}

TEST(PropertyRecipeTest, CorePathsBlendAsTheSecondDrawnOn)
{
    // Placed 500 to the right so that any share of this path in the blend would push the outline
    // far outside the limits checked below.
    const VexillaLib::Path elsewhere = Fixtures::keyframedBar(500);
    const VexillaLib::Path bar = Fixtures::keyframedBar();
    // The first path plays no part: the second, drawn on to the amount.
    const auto [left, right] = Fixtures::horizontalExtent(mixedValue(elsewhere, bar, 0.3).path());
    EXPECT_LT(left, 1);
    // Three tenths of a bar 100 wide is about 30, and the limits leave room for the shape of the
    // drawn end.
    EXPECT_GT(right, 25);
    EXPECT_LT(right, 45);
    const auto [fullLeft, fullRight] = Fixtures::horizontalExtent(mixedValue(elsewhere, bar, 1.0).path());
    EXPECT_NEAR(fullRight, 100, 1);
}

} // namespace
