/*
 * Checks how value animations are combined, retimed and blended. Most tests use a probe whose
 * value is the very time it was asked at, so the result of a combinator reveals the time it passed
 * on to its base. Durations are read through a shared number, which lets a test change the base
 * after combinators were built on it. The later tests cover sequences, keyframe pairs that carry
 * both ends and a fraction, and linear blending of numbers, points, sizes and transforms.
 */
#include "TessaryShared/animationvalues/PropertyAnimationRecipe.h"
#include "TessaryShared/animationvalues/ValueAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace TessaryShared;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::nan("");

using Probe = AnyValueAnimation<NoAnimationInput, double>;

// Answers the time it is asked at; lasts whatever *duration says when asked.
Probe timeProbe(std::shared_ptr<double> duration)
{
    // The duration closure holds the shared pointer, not the number, so a later write through the
    // pointer is seen by animations already built from this probe.
    return Probe([](const NoAnimationInput &, double t) { return t; }, [duration] { return *duration; });
}
Probe timeProbe(double duration)
{
    return timeProbe(std::make_shared<double>(duration));
}

void expectTime(double actual, double expected)
{
    // NaN compares unequal to itself, so an expected NaN needs its own check.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << actual;
    else
        EXPECT_DOUBLE_EQ(actual, expected);
}

TEST(ValueAnimationTest, CombinatorsAskTheirBaseAtTheAdjustedTime)
{
    const Probe second = timeProbe(1);
    struct Case {
        std::string name;
        Probe animation;
        double t;
        double baseTime;
        double duration;
    };
    // Rows give the time asked, the time the base must see, and the total duration. A delay of 0.5
    // turns 1.0 into 0.5 and lasts 1 + 0.5; times before the delay ends, and NaN, show the base's
    // start, whereas padding maps NaN to the end. Speed 2 asks at 0.25 * 2 and lasts 1 / 2. A
    // zero, negative or NaN speed holds the start for an infinite duration, unless the base itself
    // is empty.
    const Case cases[] = {
        {"delay before", second.delayed(0.5), 0.2, 0, 1.5},
        {"delay after", second.delayed(0.5), 1.0, 0.5, 1.5},
        {"delay negative time", second.delayed(0.5), -3, 0, 1.5},
        {"delay NaN time", second.delayed(0.5), nan, 0, 1.5},
        {"pad beyond the end", second.paddedBy(0.5), 1.3, 1.0, 1.5},
        {"pad inside", second.paddedBy(0.5), 0.4, 0.4, 1.5},
        {"pad NaN time", second.paddedBy(0.5), nan, 1.0, 1.5},
        {"pad to less than the base", second.paddedTo(0.5), 3, 1.0, 1.0},
        {"pad to more", second.paddedTo(2), 3, 1.0, 2.0},
        {"repeat", second.repeatingForever(), 2.25, 0.25, inf},
        {"repeat exact multiple shows the start", second.repeatingForever(), 1.0, 0, inf},
        {"repeat keeps the sign of t", second.repeatingForever(), -2.25, -0.25, inf},
        {"repeat infinite time", second.repeatingForever(), inf, 0, inf},
        {"repeat empty base", timeProbe(0).repeatingForever(), 2.5, 0, inf},
        {"scrub", second.scrubbed(0.3), 7, 0.3, inf},
        {"speed", second.playbackSpeed(2), 0.25, 0.5, 0.5},
        {"slow", second.playbackSpeed(0.5), 1.5, 0.75, 2},
        {"speed 0 freezes", second.playbackSpeed(0), 5, 0, inf},
        {"speed 0 at infinite time", second.playbackSpeed(0), inf, 0, inf},
        {"negative speed freezes", second.playbackSpeed(-2), 5, 0, inf},
        {"NaN speed freezes", second.playbackSpeed(nan), 5, 0, inf},
        {"frozen empty base", timeProbe(0).playbackSpeed(0), 5, 0, 0},
        {"scaled", second.scaled(2), 1, 0.5, 2},
        {"erased", second.erasedToAnyValueAnimation(), 0.7, 0.7, 1},
        {"adjusted", second.adjustingTiming([](double t) { return t * t; }, [](double d) { return d + 1; }), 3, 9, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectTime(c.animation.value(c.t), c.baseTime);
        expectTime(c.animation.duration(), c.duration);
    }
}

TEST(ValueAnimationTest, DurationsAreReadAtEveryQuestionExceptWherePaddingOrScalingFixesThem)
{
    // Starts at 1 and becomes 3 after the combinators exist, which separates what they read on
    // demand from what they stored when built.
    auto duration = std::make_shared<double>(1);
    const Probe base = timeProbe(duration);
    const Probe delayed = base.delayed(0.5);
    const Probe padded = base.paddedBy(0.5);
    const Probe paddedTo = base.paddedTo(2);
    const Probe scaled = base.scaled(2);
    *duration = 3;
    EXPECT_DOUBLE_EQ(delayed.duration(), 3.5);
    EXPECT_DOUBLE_EQ(padded.duration(), 3.5);
    // The base now ends at 3 and the padding runs to 3.5, so 3.2 falls in the padding and shows
    // the base at 3.
    EXPECT_DOUBLE_EQ(padded.value(3.2), 3) << "the end moved with the base";
    // Padding to 2 over a base of 1 stored one extra second, and 3 + 1 = 4.
    EXPECT_DOUBLE_EQ(paddedTo.duration(), 4) << "the extra second was fixed when padding";
    // Scaling to 2 over a base of 1 stored the factor 2: time 1 maps to 0.5, and the new duration
    // is 3 * 2 = 6.
    EXPECT_DOUBLE_EQ(scaled.value(1), 0.5) << "the factor was fixed when scaling";
    EXPECT_DOUBLE_EQ(scaled.duration(), 6);
}

TEST(ValueAnimationTest, SequencesHandTheBoundaryToTheFirst)
{
    // The letters tell which part answered, and the number tells its local time.
    const auto sequence = timeProbe(1).mapValues([](double t) { return "a" + std::to_string(t); })
                              .then(timeProbe(2).mapValues([](double t) { return "b" + std::to_string(t); }));
    EXPECT_EQ(sequence.value(1.0), "a" + std::to_string(1.0));
    // The second part counts from its own start, so 1.5 - 1 = 0.5. A negative time goes to the
    // first part unclamped, as the next check shows.
    EXPECT_EQ(sequence.value(1.5), "b" + std::to_string(0.5));
    EXPECT_EQ(sequence.value(-1.0), "a" + std::to_string(-1.0));
    EXPECT_DOUBLE_EQ(sequence.duration(), 3);
    // A sequence is an animation like any other.
    EXPECT_EQ(sequence.delayed(1).value(2.5), "b" + std::to_string(0.5));
}

TEST(ValueAnimationTest, UnmixedPairsMapAndBlend)
{
    // The unmixed result type keeps both ends and the fraction instead of blending at once, so
    // values can still be mapped before mix().
    const auto track = KeyframeValueAnimation<double, ValueAnimationUnmixed<double>>(10).animate(
        20, SymbolAnimationCurvePoints(0, 0, 1, 1), 1);
    EXPECT_EQ(track.value(0.5), (ValueAnimationUnmixed<double>{10, 20, 0.5}));
    EXPECT_DOUBLE_EQ(track.mix().value(0.5), 15);
    // Mapping touches the two ends and leaves the fraction alone: 10 and 20 become 20 and 40,
    // still at 0.5, which then mix to 30.
    EXPECT_EQ(track.mapUnmixed([](double v) { return v * 2; }).value(0.5), (ValueAnimationUnmixed<double>{20, 40, 0.5}));
    EXPECT_DOUBLE_EQ(track.mapUnmixed([](double v) { return v * 2; }).mix().value(0.5), 30);
}

TEST(ValueAnimationTest, LinearBlendsExtrapolateComponentByComponent)
{
    EXPECT_DOUBLE_EQ(mixedValue(10.0, 20.0, 0.25), 12.5);
    // The fraction is not clamped, so 1.5 goes half the distance past the end: 10 + 10 * 1.5 = 25.
    // Overshooting timing curves depend on this.
    EXPECT_DOUBLE_EQ(mixedValue(10.0, 20.0, 1.5), 25);
    EXPECT_DOUBLE_EQ(mixedValue(10.0, 20.0, -0.5), 5);

    const GkPoint point = mixedValue(GkPoint{0, 10}, GkPoint{10, 0}, 0.25);
    EXPECT_DOUBLE_EQ(point.x, 2.5);
    EXPECT_DOUBLE_EQ(point.y, 7.5);
    const GkSize size = mixedValue(GkSize{2, 4}, GkSize{4, 8}, 0.5);
    EXPECT_DOUBLE_EQ(size.width, 3);
    EXPECT_DOUBLE_EQ(size.height, 6);

    // A quarter turn blended with the identity: the average of the numbers,
    // not an eighth of a turn.
    const GkAffineTransform half =
        mixedValue(GkAffineTransformMakeRotation(std::acos(-1.0) / 2), GkAffineTransformIdentity, 0.5);
    // The quarter turn has a, b, c, d = 0, 1, -1, 0 and the identity 1, 0, 0, 1, so the averages
    // are 0.5, 0.5, -0.5, 0.5. A true eighth of a turn would have about 0.707 in these places.
    const double expected[] = {0.5, 0.5, -0.5, 0.5, 0, 0};
    const double actual[] = {half.a, half.b, half.c, half.d, half.tx, half.ty};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << i;
}

} // namespace
