/*
 * Checks the timing that DrawAnimator derives for the motion groups of a symbol. Stroke lengths
 * become draw durations, these fill a table per group, and delays, draw curves, fades and scales
 * are then read from that table. The layer mode decides how groups relate: the whole symbol starts
 * together, by layer the groups overlap, and individually each waits for the one before it. When
 * individual groups are all drawn whole, they are also retimed as slices of one continuous curve,
 * so the table from durations() has to exist before delays and curves are asked for.
 */
#include "TessaryShared/animation/DrawAnimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace TessaryShared;
using DrawSpec::DrawDurations;
using DrawSpec::DrawDurationTable;
using Mode = SymbolAnimationLayerMode;
using DrawMode = SymbolRenderingInfo::Operation::DrawMode;

namespace {

// Fields not set here keep their defaults, among them drawOnCurvePoints, which later tests read
// back from the animator as the reference curve.
DrawAnimator animator(Mode mode, bool drawOff = false, bool reverseDrawOff = false)
{
    DrawAnimator result;
    result.layerMode = mode;
    result.drawOff = drawOff;
    result.reverseDrawOff = reverseDrawOff;
    return result;
}

// Groups 0, 1 and 2 occupying 1, 0.5 and 0.25 s.
const DrawDurationTable threeGroups{{0, {1.0, std::nullopt}}, {1, {std::nullopt, 0.5}}, {2, {0.25, 0.1}}};

// The animation is taken from the last segment because a delay may come before it. The track needs
// at least one segment, std::get throws if the last one is of another kind, and the returned
// reference is valid only as long as the track.
template <class T>
const typename PropertyAnimationRecipe<T>::Segment::Animate &animateOf(const PropertyAnimationRecipe<T> &track)
{
    return std::get<typename PropertyAnimationRecipe<T>::Segment::Animate>(track.segments.back().value);
}

TEST(DrawTiming, StrokeLengthsDrawInWholeFramesBetweenEightAndSixty)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double length;
        int frames;
    };
    // Durations are whole frames at 60 per second, so 100 points give 24 frames, or 0.4 s.
    // Negative and non-finite lengths fall to the minimum of 8 frames; this includes positive
    // infinity, which does not count as a very long stroke.
    const Case cases[] = {
        {0, 8},
        {100, 24},
        {581.78, 59}, // just below the longest stroke still misses the last frame
        {581.79, 60},
        {5000, 60},
        {-20, 8},
        {std::numeric_limits<double>::quiet_NaN(), 8},
        {inf, 8},
        {-inf, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_DOUBLE_EQ(DrawSpec::drawDuration(c.length), c.frames / 60.0);
    }
    // Longer strokes never draw faster.
    double previous = 0;
    // The comparison allows equal values because neighbouring lengths can round to the same frame,
    // and the steps beyond 581.79 all stay at 60 frames.
    for (double length = 0; length < 700; length += 7) {
        const double duration = DrawSpec::drawDuration(length);
        EXPECT_GE(duration, previous);
        previous = duration;
    }
}

TEST(DrawTiming, GroupsStartAfterTheirPredecessorsBySharesOfTheirTime)
{
    // A group's draw time stands for its length when it has one, its fade time fills in otherwise,
    // and an empty entry takes no time. The two are not added up: 1.0 and 0.25 give 1.
    EXPECT_DOUBLE_EQ((DrawDurations{1.0, 0.25}).effectiveDuration(), 1);
    EXPECT_DOUBLE_EQ((DrawDurations{std::nullopt, 0.25}).effectiveDuration(), 0.25);
    EXPECT_DOUBLE_EQ((DrawDurations{}).effectiveDuration(), 0);

    struct Case {
        std::string name;
        DrawAnimator animator;
        bool reversedOrder;
        std::vector<double> delays; // of groups 0, 1, 2
    };
    // Each delay sums a share of the durations of the groups that go first: 0.18 for draw-on by
    // layer, 0.38 for draw-off, all of it individually and nothing for the whole symbol. Draw-on
    // by layer gives group 2 a delay of 0.18 * 1 + 0.18 * 0.5 = 0.27. In reversed order group 2
    // leads, so group 0 waits 0.38 * (0.25 + 0.5) = 0.285 in the draw-off case.
    const Case cases[] = {
        {"by layer, draw-on", animator(Mode::byLayer), false, {0, 0.18, 0.27}},
        {"by layer, reversed draw-off", animator(Mode::byLayer, true, true), true, {0.285, 0.095, 0}},
        {"by layer, draw-off", animator(Mode::byLayer, true), false, {0, 0.38, 0.57}},
        {"whole symbol", animator(Mode::wholeSymbol), false, {0, 0, 0}},
        {"individually", animator(Mode::individually), false, {0, 1, 1.5}},
        {"individually, reversed", animator(Mode::individually), true, {0.75, 0.25, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (std::int64_t group = 0; group < 3; ++group)
            EXPECT_NEAR(c.animator.delay(group, threeGroups, c.reversedOrder), c.delays[static_cast<std::size_t>(group)],
                        1e-12);
    }
}

TEST(DrawTiming, DrawAndFadeDurationsByMotionGroup)
{
    // Layers 0 and 1 in group 0, layer 2 in group 1, layer 3 in group 2.
    const std::vector<std::int64_t> groups{0, 0, 1, 2};
    // Lengths are keyed by motion group here and by layer in the next map. Layer 0 has length 0
    // but is present, which is enough to count as drawn; layer 3 is absent and so has no draw
    // data.
    const std::map<std::int64_t, std::vector<double>> lengths{{0, {0, 200}}, {1, {100}}};
    const std::map<std::int64_t, double> byLayer{{0, 0}, {1, 200}, {2, 100}};

    for (const bool drawOff : {false, true}) {
        SCOPED_TRACE(drawOff ? "draw-off" : "draw-on");
        const double fade = drawOff ? 0.167 : 0.25;
        // The fourth argument lists, per layer, the fill subpaths that no stroke covers. Layer 2
        // has one, so its group gets a fade time besides its draw time.
        const auto result = animator(Mode::byLayer, drawOff).durations(groups, lengths, byLayer, {{2, {3}}}, false);
        EXPECT_FALSE(result.allDraw);
        // Group 0 draws as long as its mean stroke (100 points).
        EXPECT_EQ(result.table.at(0), (DrawDurations{0.4, std::nullopt}));
        // A drawn layer with an uncovered fill subpath also fades.
        EXPECT_EQ(result.table.at(1), (DrawDurations{0.4, fade}));
        // A layer without draw data only fades.
        EXPECT_EQ(result.table.at(2), (DrawDurations{std::nullopt, fade}));
    }

    // With draw data for both layers and no uncovered fill, neither group needs a fade and allDraw
    // is set. The zero length still takes the minimum of 8 frames.
    const auto covered = animator(Mode::byLayer).durations({0, 1}, {{0, {0}}, {1, {581.79}}}, {{0, 0}, {1, 581.79}},
                                                          {}, false);
    EXPECT_TRUE(covered.allDraw);
    EXPECT_EQ(covered.table.at(0), (DrawDurations{8.0 / 60, std::nullopt}));
    EXPECT_EQ(covered.table.at(1), (DrawDurations{1.0, std::nullopt}));
}

TEST(DrawTiming, IndividuallyTheGroupsShareOneContinuousDraw)
{
    const std::vector<std::int64_t> groups{0, 1, 2};
    const std::map<std::int64_t, std::vector<double>> lengths{{0, {100}}, {1, {0}}, {2, {581.79}}};
    const std::map<std::int64_t, double> byLayer{{0, 100}, {1, 0}, {2, 581.79}};
    // The three lengths give 24, 8 and 60 frames, which is 92 frames or about 1.533 s for the
    // whole draw.
    const double total = 0.4 + 8.0 / 60 + 1;

    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "back to front" : "front to back");
        const DrawAnimator individually = animator(Mode::individually);
        const auto result = individually.durations(groups, lengths, byLayer, {}, reversed);
        ASSERT_TRUE(result.allDraw);
        // The slices add up to the one draw, and each is the time the draw
        // curve spends in the group's share of the progress.
        const SymbolAnimationCurvePoints &curve = individually.drawOnCurvePoints;
        double sum = 0, start = 0;
        const std::vector<std::int64_t> order = reversed ? std::vector<std::int64_t>{2, 1, 0} : groups;
        const DrawDurationTable lengthBased{{0, {0.4, {}}}, {1, {8.0 / 60, {}}}, {2, {1.0, {}}}};
        // start walks along the progress and sum along the time. Group 0 holds 0.4 / 1.533, about
        // 0.26, of the progress, and its new duration is the time the curve needs to cross that
        // part. Because groups wait for their predecessors in full, each delay must equal the sum
        // of the slices before it, in either order.
        for (const std::int64_t group : order) {
            const double share = *lengthBased.at(group).draw / total;
            const double expected = (curve.xValue(start + share) - curve.xValue(start)) * total;
            EXPECT_NEAR(*result.table.at(group).draw, expected, 1e-9) << "group " << group;
            EXPECT_NEAR(individually.delay(group, result.table, reversed), sum, 1e-9) << "group " << group;
            sum += *result.table.at(group).draw;
            start += share;
        }
        EXPECT_NEAR(sum, total, 1e-9);
        // The table now holds the retimed slices, so the length-based durations are kept
        // separately in shares.
        EXPECT_EQ(result.shares, lengthBased);
    }

    // Anything not drawn whole turns the sharing off.
    const auto partly = animator(Mode::individually).durations(groups, lengths, byLayer, {{1, {0}}}, false);
    EXPECT_FALSE(partly.allDraw);
    // Without sharing, group 0 keeps the plain duration of its 100-point stroke, 24 frames.
    EXPECT_DOUBLE_EQ(*partly.table.at(0).draw, 0.4);
}

TEST(DrawTiming, DrawCurvesAndProgressRanges)
{
    const DrawDurationTable draws{{0, {1.0, {}}}, {1, {3.0, {}}}};
    // A range is the group's part of the summed draw time, in playing order. Of 1 + 3 = 4 s, group
    // 0 takes 0 to 0.25, or 0.75 to 1 when group 1 goes first.
    EXPECT_EQ(DrawSpec::progressRange(0, draws, false), (DrawSpec::ProgressRange{0, 0.25}));
    EXPECT_EQ(DrawSpec::progressRange(1, draws, false), (DrawSpec::ProgressRange{0.25, 1}));
    EXPECT_EQ(DrawSpec::progressRange(0, draws, true), (DrawSpec::ProgressRange{0.75, 1}));
    // Without draw time there is nothing left to share.
    EXPECT_EQ(DrawSpec::progressRange(0, {{0, {}}}, false), (DrawSpec::ProgressRange{1, 1}));

    const DrawAnimator byLayer = animator(Mode::byLayer), drawOff = animator(Mode::byLayer, true);
    // By layer each group runs the full curve for its direction, even when all groups draw, and
    // there is no individual duration to report.
    EXPECT_EQ(byLayer.drawCurve(1, draws, true, false), SymbolAnimationCurvePoints(0.2, 0, 0.25, 1));
    EXPECT_EQ(drawOff.drawCurve(1, draws, true, false), SymbolAnimationCurvePoints(0.4, 0, 0.8, 1));
    EXPECT_FALSE(byLayer.individualDrawDuration(1, draws, true, false));

    const DrawAnimator individually = animator(Mode::individually);
    // The third argument says whether all groups are drawn whole. When false, the group uses the
    // unsliced curve; when true, group 0 gets just the piece between progress 0 and 0.25.
    EXPECT_EQ(individually.drawCurve(1, draws, false, false), individually.drawOnCurvePoints);
    const SymbolAnimationCurvePoints first = individually.drawCurve(0, draws, true, false);
    EXPECT_EQ(first, individually.drawOnCurvePoints.sliceFromY1(0, 0.25));
    EXPECT_NE(first, individually.drawOnCurvePoints);
    // The last group with no draw of its own: its share starts at 1, its
    // curve is the identity and its draw takes no time.
    const DrawDurationTable lastEmpty{{0, {1.0, {}}}, {1, {0.0, {}}}};
    const SymbolAnimationCurvePoints rest = individually.drawCurve(1, lastEmpty, true, false);
    EXPECT_TRUE(rest.isFinite());
    EXPECT_EQ(rest, SymbolAnimationCurvePoints::identity);
    EXPECT_DOUBLE_EQ(*individually.individualDrawDuration(1, lastEmpty, true, false), 0);
}

TEST(DrawTiming, LayersWithoutDrawDataFadeAndScale)
{
    using Opacity = PropertyAnimationRecipe<double>;
    using Modes = PropertyAnimationRecipe<DrawMode>;
    // Group 1 waits 0.18 (by layer, draw-on) or 0.38 (draw-off), and fades over its non-draw time.
    const DrawDurationTable table{{0, {1.0, {}}}, {1, {std::nullopt, 0.25}}};
    const DrawMode fill = DrawMode::fill(ColorDescriptor(ColorName::labelColor)), erase = DrawMode::erase(0.6);
    const SymbolAnimationCurvePoints appear(0.33, 0, 0.67, 1);

    struct Case {
        std::string name;
        DrawAnimator animator;
        std::optional<Opacity> opacity;
        std::optional<Modes> modes;
    };
    // Fills fade between 0 and 1 over the group's 0.25 s. The delay segment appears only when
    // there is something to wait for: none for the whole symbol, 0.18 s by layer and the full 1 s
    // of group 0 individually.
    const Case fills[] = {
        {"whole symbol, draw-on", animator(Mode::wholeSymbol), Opacity(0.0, {Opacity::Segment::animate(1, appear, 0.25)}),
         std::nullopt},
        {"whole symbol, draw-off", animator(Mode::wholeSymbol, true),
         Opacity(1.0, {Opacity::Segment::animate(0, appear, 0.25)}), std::nullopt},
        {"by layer, draw-on", animator(Mode::byLayer),
         Opacity(0.0, {Opacity::Segment::delay(0.18), Opacity::Segment::animate(1, appear, 0.25)}), std::nullopt},
        {"individually, draw-off", animator(Mode::individually, true),
         Opacity(1.0, {Opacity::Segment::delay(1), Opacity::Segment::animate(0, appear, 0.25)}), std::nullopt},
    };
    for (const Case &c : fills) {
        SCOPED_TRACE(c.name);
        const auto tracks = c.animator.fadeTracks(1, table, fill, false);
        EXPECT_EQ(tracks.opacity, c.opacity);
        EXPECT_FALSE(tracks.drawMode);
        EXPECT_FALSE(tracks.opacity->evaluateToEndIfOvershoots);
    }
    // An eraser cannot fade through opacity, so its strength jumps instead. On draw-on it cuts in
    // once the group's delay is over; on draw-off it holds until the fade is done, 0.38 + 0.25 =
    // 0.63 s by layer. A whole-symbol draw-on has no wait and needs no track.
    const Case erasers[] = {
        {"whole symbol, draw-on", animator(Mode::wholeSymbol), std::nullopt, std::nullopt},
        {"whole symbol, draw-off", animator(Mode::wholeSymbol, true), std::nullopt,
         Modes(erase, {Modes::Segment::delay(0.25), Modes::Segment::cut(DrawMode::erase(0))})},
        {"by layer, draw-on", animator(Mode::byLayer), std::nullopt,
         Modes(DrawMode::erase(0), {Modes::Segment::delay(0.18), Modes::Segment::cut(erase)})},
        {"by layer, draw-off", animator(Mode::byLayer, true), std::nullopt,
         Modes(erase, {Modes::Segment::delay(0.38 + 0.25), Modes::Segment::cut(DrawMode::erase(0))})},
    };
    for (const Case &c : erasers) {
        SCOPED_TRACE(c.name);
        const auto tracks = c.animator.fadeTracks(1, table, erase, false);
        EXPECT_FALSE(tracks.opacity);
        EXPECT_EQ(tracks.drawMode.has_value(), c.modes.has_value());
        if (tracks.drawMode && c.modes) {
            ASSERT_EQ(tracks.drawMode->segments.size(), 2u);
            EXPECT_EQ(tracks.drawMode->initialValue, c.modes->initialValue);
            // The delay is compared with a tolerance because it is a sum of floating-point values,
            // while the start value and the cut must match exactly.
            EXPECT_NEAR(tracks.drawMode->segments[0].duration(), c.modes->segments[0].duration(), 1e-12);
            EXPECT_EQ(tracks.drawMode->segments[1], c.modes->segments[1]);
        }
    }

    // The scale keeps the centre in place and takes other points a quarter in.
    const GkPoint centre{30, -20}, corner{50, 0};
    auto at = [](const GkAffineTransform &t, GkPoint p) { return GkPointApplyAffineTransform(p, t); };
    for (const bool drawOff : {false, true}) {
        SCOPED_TRACE(drawOff ? "draw-off" : "draw-on");
        const auto track = animator(Mode::byLayer, drawOff).scaleTrack(1, centre, table, false);
        // Draw-on grows from the small transform to the identity and draw-off goes the other way,
        // so the small one is the start in one case and the end in the other.
        const GkAffineTransform small = drawOff ? animateOf(track).toValue : track.initialValue;
        const GkAffineTransform full = drawOff ? track.initialValue : animateOf(track).toValue;
        EXPECT_NEAR(at(small, centre).x, 30, 1e-12);
        EXPECT_NEAR(at(small, centre).y, -20, 1e-12);
        // The corner lies 20 points from the centre on both axes. Scaled by 0.75 that is 15, which
        // puts it at (45, -5).
        EXPECT_NEAR(at(small, corner).x, 45, 1e-12);
        EXPECT_NEAR(at(small, corner).y, -5, 1e-12);
        EXPECT_TRUE(GkAffineTransformIsIdentity(full));
        ASSERT_EQ(track.segments.size(), 2u);
        EXPECT_NEAR(track.segments[0].duration(), drawOff ? 0.38 : 0.18, 1e-12);
        EXPECT_EQ(animateOf(track).curvePoints,
                  drawOff ? SymbolAnimationCurvePoints(0.33, 0, 0.8, 0.7) : SymbolAnimationCurvePoints(0.33, 0, 0.2, 1));
        EXPECT_DOUBLE_EQ(animateOf(track).duration, 0.25);
    }
    // The whole symbol has no delay, so the animation is the only segment; by layer there is a
    // delay in front of it.
    EXPECT_EQ(animator(Mode::wholeSymbol).scaleTrack(1, centre, table, false).segments.size(), 1u);
}

} // namespace
