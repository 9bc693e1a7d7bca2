/*
 * Checks the progress, from 0 to 1, that a DrawCache gives a tie between its start tie and an end
 * tie, and the memos behind it. Small helpers place ties on outlines whose arc lengths are easy to
 * work out, a bar and a ring of two circles, and pack them into ProgressTieData for the cache.
 * Equal subpath indices stand for ties along one stroke, different ones for a pair of subpaths.
 * Later tests count memo entries, swap in colliding hashes and call the sorting and end tie steps
 * directly. Each list that has a start tie puts it first.
 */
#include "TessaryShared/drawguides/DrawCache.h"

#include "platform/geometry/GkPathPtr.h"

#include "DrawGuideFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace TessaryShared;
using Style = RailRoadTieStyle;

using DrawGuideFixtures::circle;

// A stroke as a closed outline: the bar from (0, 0) to (1000, 100), so arc
// length runs along the top, down the right end, back along the bottom and up
// the left end (perimeter 2200).
Platform::GkPathPtr bar() { return DrawGuideFixtures::rectangle(0, 0, 1000, 100); }

// The two ends sit at arc lengths x and 2100 - x, so across(300) touches the outline at 300 and at
// 1800.
RailRoadTie across(double x, Style style = Style::automatic)
{
    RailRoadTie tie({x, 0}, {x, 100});
    tie.style = style;
    return tie;
}

// From the outer to the inner circle of a ring at an angle in degrees.
RailRoadTie radial(double degrees, bool artificialEnd = false)
{
    const double a = degrees * std::numbers::pi / 180;
    RailRoadTie tie({1000 * std::cos(a), 1000 * std::sin(a)}, {600 * std::cos(a), 600 * std::sin(a)});
    tie.isArtificialEndTie = artificialEnd;
    return tie;
}

// Each call to bar() builds a new path, so data made twice is equal by content and not by path
// object.
ProgressTieData onBar(const RailRoadTie &tie, const std::vector<RailRoadTie> &ties)
{
    return ProgressTieData{tie, bar(), bar(), ties, 0, 0};
}

ProgressTieData onRing(const RailRoadTie &tie, const std::vector<RailRoadTie> &ties, std::int64_t startIndex = 0,
                       std::int64_t endIndex = 1)
{
    return ProgressTieData{tie, circle(1000), circle(600), ties, startIndex, endIndex};
}

struct Expectation {
    RailRoadTie tie;
    double progress;
};

// The builder is a plain function pointer, and default arguments are not part of a function's
// type. onBar can be passed as it is, while onRing with its four parameters needs a captureless
// lambda around it.
void expectProgress(const std::vector<RailRoadTie> &ties, const std::vector<Expectation> &expected,
                    ProgressTieData (*data)(const RailRoadTie &, const std::vector<RailRoadTie> &))
{
    DrawCache cache;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(cache.progress(data(expected[i].tie, ties)), expected[i].progress, 1e-3) << "tie " << i;
}

TEST(TieProgress, TiesAlongOneStrokeRunFromTheStartTieToTheEndTie)
{
    // Top edge positions are 50, 300 and 950, bottom ones 2050, 1800 and 1150. On either edge the
    // middle tie is 250 and the end tie 900 from the start tie, so both ratios are 250 / 900,
    // about 0.278.
    const RailRoadTie start = across(50), middle = across(300), end = across(950);
    {
        SCOPED_TRACE("three automatic ties: the middle one is the mean of its two length ratios");
        expectProgress({start, middle, end}, {{start, 0}, {middle, 250.0 / 900}, {end, 1}}, onBar);
    }
    {
        SCOPED_TRACE("an end point in the middle ends the stroke; ratios above 1 give 1");
        // The stop is 250 from the start tie, so the tie at 950 has the ratio 900 / 250 = 3.6,
        // which is held at 1.
        const RailRoadTie stop = across(300, Style::endPoint);
        expectProgress({start, stop, end}, {{start, 0}, {stop, 1}, {end, 1}}, onBar);
    }
    for (const Style style : {Style::standard, Style::corner}) {
        SCOPED_TRACE("guide and corner points never end a stroke: no end tie, all 0");
        // Round the outline from the start tie, the points belong to middle, last, last, middle.
        // The style of last rules out its neighbouring pair, and the two points of the automatic
        // middle tie are not side by side.
        const RailRoadTie last = across(950, style);
        expectProgress({start, middle, last}, {{start, 0}, {middle, 0}, {last, 0}}, onBar);
    }
    {
        SCOPED_TRACE("only the start tie");
        expectProgress({start}, {{start, 0}}, onBar);
    }
    {
        SCOPED_TRACE("a start tie in the middle: both directions end, each tie is measured to the nearer end");
        // Forward from 500, the first two neighbouring points of one tie belong to the tie at 800,
        // backward to the one at 200. The tie at 650 is 150 along a way of 300, which gives 0.5.
        const RailRoadTie centre = across(500), right = across(800), left = across(200), between = across(650);
        expectProgress({centre, right, left, between}, {{centre, 0}, {right, 1}, {left, 1}, {between, 0.5}}, onBar);
    }
}

TEST(TieProgress, TiesJoiningTwoSubpathsTakeTheirFractionOfTheStartSubpath)
{
    // The expected fractions are angle / 360, so the tie at 135 degrees gets 0.375.
    const RailRoadTie start = radial(0), quarter = radial(90), eighth = radial(135), threeQuarters = radial(270);
    const RailRoadTie artificial = radial(180, true);
    {
        SCOPED_TRACE("the artificial end tie gets 1 although another tie lies further along");
        expectProgress({start, quarter, eighth, artificial, threeQuarters},
                       {{start, 0}, {quarter, 0.25}, {eighth, 0.375}, {artificial, 1}, {threeQuarters, 0.75}},
                       [](const RailRoadTie &t, const std::vector<RailRoadTie> &ties) { return onRing(t, ties); });
    }
    {
        SCOPED_TRACE("without one, the furthest tie ends the pair");
        // Only the end tie is lifted to 1. The quarter tie keeps 90 / 360 = 0.25 of the whole
        // circle and is not rescaled by the end tie's 0.75, which would give 0.333.
        expectProgress({start, threeQuarters, quarter}, {{threeQuarters, 1}, {quarter, 0.25}},
                       [](const RailRoadTie &t, const std::vector<RailRoadTie> &ties) { return onRing(t, ties); });
    }
    {
        SCOPED_TRACE("an inverted start tie counts backwards");
        RailRoadTie inverted = start;
        // Inversion turns 0.25 into 1 - 0.25 = 0.75, while the start tie stays at 0 and the
        // artificial end tie at 1.
        inverted.pairedPathsInverted = true;
        expectProgress({inverted, quarter, artificial}, {{inverted, 0}, {quarter, 0.75}, {artificial, 1}},
                       [](const RailRoadTie &t, const std::vector<RailRoadTie> &ties) { return onRing(t, ties); });
    }
    {
        SCOPED_TRACE("filed after its end subpath, a tie is measured along the end subpath");
        const RailRoadTie inner = radial(45);
        expectProgress({start, inner, artificial}, {{inner, 0.125}},
                       [](const RailRoadTie &t, const std::vector<RailRoadTie> &ties) { return onRing(t, ties, 1, 0); });
    }
}

// No end tie is chosen on them, not even an artificial one.
TEST(TieProgress, OutlinesWithoutLengthGiveZero)
{
    // A move and a close make an outline that has elements but no length; the second outline in
    // the loop has no elements at all.
    Platform::GkMutablePathPtr dot;
    dot.moveTo(5, 5);
    dot.close();
    const RailRoadTie start = across(50), middle = across(300);
    RailRoadTie artificial = across(950);
    artificial.isArtificialEndTie = true;
    DrawCache cache;
    for (const Platform::GkPathPtr &outline : {dot.snapshot(), Platform::GkMutablePathPtr().snapshot()}) {
        for (const auto &ties : {std::vector{start, middle, artificial}, std::vector{start, middle}}) {
            for (const RailRoadTie &tie : ties) {
                // The exact comparison also rules out NaN, the result of dividing zero by a zero
                // length, because NaN equals nothing. Indices 0 and 1 take the case of two
                // subpaths, 0 and 0 on the next line that of one stroke.
                EXPECT_EQ(cache.progress(ProgressTieData{tie, outline, bar(), ties, 0, 1}), 0.0);
                EXPECT_EQ(cache.progress(ProgressTieData{tie, outline, outline, ties, 0, 0}), 0.0);
            }
        }
    }
}

using TieProgressLog = DrawGuideFixtures::DrawLogCapture;

TEST_F(TieProgressLog, NoStartTieIsLoggedAndGivesZero)
{
    DrawCache cache;
    EXPECT_EQ(cache.computeProgress(onBar(across(50), {})), 0.0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "No available start tie while trying to compute progress.");
}

// MARK: memos

std::size_t collide(const ProgressTieData &) { return 42; }
// A constant hash files all keys together, so a lookup can tell them apart only by comparing the
// keys themselves.
std::size_t collideKeys(const SortedTiePointsKey &) { return 7; }

TEST(DrawCacheMemos, ProgressIsRememberedByValue)
{
    const RailRoadTie start = across(50), middle = across(300), end = across(950);
    const std::vector<RailRoadTie> ties{start, middle, end};
    DrawCache cache;
    EXPECT_NEAR(cache.progress(onBar(middle, ties)), 250.0 / 900, 1e-3);
    // Equal data built from other path objects finds the entry.
    EXPECT_NEAR(cache.progress(onBar(middle, ties)), 250.0 / 900, 1e-3);
    EXPECT_EQ(cache.computedProgress.size(), 1u);
    EXPECT_EQ(cache.cachedConstrucedPaths.size(), 1u);
    EXPECT_EQ(cache.cachedSortedPoints.size(), 2u); // both directions

    cache.invalidate();
    EXPECT_TRUE(cache.computedProgress.empty());
    EXPECT_TRUE(cache.cachedSortedPoints.empty());
    EXPECT_NEAR(cache.progress(onBar(middle, ties)), 250.0 / 900, 1e-3);
    EXPECT_EQ(cache.computedProgress.size(), 1u);

    // When every key hashes alike, entries still answer for their own data.
    DrawCache colliding;
    colliding.computedProgress = DrawCache::Memo<ProgressTieData, double>(0, MemoHash<ProgressTieData>{&collide});
    colliding.cachedSortedPoints = DrawCache::Memo<SortedTiePointsKey, std::vector<SortableRailRoadTiePoint>>(
        0, MemoHash<SortedTiePointsKey>{&collideKeys});
    // The first round fills the memo and the second asks again, so the size below stays at three,
    // one entry for each tie asked about.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(colliding.progress(onBar(start, ties)), 0.0);
        EXPECT_NEAR(colliding.progress(onBar(middle, ties)), 250.0 / 900, 1e-3);
        EXPECT_EQ(colliding.progress(onBar(end, ties)), 1.0);
    }
    EXPECT_EQ(colliding.computedProgress.size(), 3u);
    const ConstructedPath &path = colliding.constructedPath(bar().get());
    const auto forward = colliding.sortedTiePoints(ties, true, path, path.length);
    const auto backward = colliding.sortedTiePoints(ties, false, path, path.length);
    // Two ties are left besides the start tie, with two points each. The nearest point forward is
    // the start of middle, 250 away, and the nearest backward is its end, 2200 - 1750 = 450 away.
    ASSERT_EQ(forward.size(), 4u);
    ASSERT_EQ(backward.size(), 4u);
    EXPECT_EQ(forward[0].tieId, middle.id);
    EXPECT_EQ(forward[0].type, SortableRailRoadTiePoint::TieType::start);
    EXPECT_EQ(backward[0].tieId, middle.id);
    EXPECT_EQ(backward[0].type, SortableRailRoadTiePoint::TieType::end);
}

TEST(DrawCacheMemos, SortedTiePointsLeaveOutTheStartTieAndDependOnThePath)
{
    DrawCache cache;
    const RailRoadTie start = across(50), middle = across(300);
    const ConstructedPath &path = cache.constructedPath(bar().get());
    EXPECT_TRUE(cache.sortedTiePoints({}, true, path, path.length).empty());
    EXPECT_TRUE(cache.sortedTiePoints(std::vector{start}, true, path, path.length).empty());
    const std::vector<RailRoadTie> ties{start, middle};
    const auto points = cache.sortedTiePoints(ties, true, path, path.length);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].distance, 250, 0.6);
    EXPECT_NEAR(cache.sortedTiePoints(ties, false, path, path.length)[0].distance, 2200 - 1750, 0.6);

    // The same ties on another outline are not answered from the memo.
    Platform::GkMutablePathPtr longer;
    // Starting 200 further left makes the perimeter 2600. The forward distances stay at 250 and
    // 1750, so it is the backward distance, 850 in place of 450, that tells the two outlines
    // apart.
    longer.moveTo(-200, 0);
    longer.lineTo(1000, 0);
    longer.lineTo(1000, 100);
    longer.lineTo(-200, 100);
    longer.close();
    const ConstructedPath &other = cache.constructedPath(longer.snapshot().get());
    EXPECT_NEAR(cache.sortedTiePoints(ties, true, other, other.length)[0].distance, 250, 0.6);
    EXPECT_NEAR(cache.sortedTiePoints(ties, false, other, other.length)[0].distance, 2600 - 1750, 0.6);
}

TEST(DrawCacheMemos, PairedOrderAndEndTies)
{
    const ConstructedPath outer(circle(1000).get());
    const RailRoadTie start = radial(0), a = radial(90), b = radial(90), c = radial(45);
    // Equal distances keep list order; the start tie is left out.
    const auto sorted = DrawCache::pairedPathSorted(outer, std::vector{start, a, b, c, start});
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].id, c.id);
    EXPECT_EQ(sorted[1].id, a.id);
    EXPECT_EQ(sorted[2].id, b.id);
    EXPECT_TRUE(DrawCache::pairedPathSorted(outer, {}).empty());
    // Both a and b are equally far along, and the one listed first wins. With just the start tie
    // there is no candidate and the result is empty.
    EXPECT_EQ(DrawCache::furthestTie(outer, std::vector{start, c, a, b})->id, a.id);
    EXPECT_FALSE(DrawCache::furthestTie(outer, std::vector{start}).has_value());

    // The end ties of a bar whose start tie sits in the middle: forward, then backward.
    DrawCache cache;
    const ConstructedPath &path = cache.constructedPath(bar().get());
    const RailRoadTie centre = across(500), right = across(800), left = across(200);
    const std::vector<RailRoadTie> ties{centre, left, right};
    // The list names left before right, yet right comes first: the order follows the direction of
    // the search, not the list.
    const auto ends = endTies(ties, path, cache);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].id, right.id);
    EXPECT_EQ(ends[1].id, left.id);
    // A list that already holds the backward end tie does not get it twice.
    const auto appended = endTies(ties, path, cache, {left});
    ASSERT_EQ(appended.size(), 2u);
    EXPECT_EQ(appended[1].id, right.id);

    // The nearer of two points to the outline.
    EXPECT_EQ(nearerPoint({500, 3}, {500, 50}, path).y, 3.0);
    EXPECT_EQ(nearerPoint({500, 50}, {700, 98}, path).x, 700.0);
}

TEST(DrawCacheMemos, EndTieSearchExaminesNeighbours)
{
    using TieType = SortableRailRoadTiePoint::TieType;
    const auto a = Platform::Uuid::random(), b = Platform::Uuid::random();
    // Position and distance are the same for each point, so the answer rests on id, type, style
    // and order alone.
    auto point = [](Platform::Uuid id, TieType type, Style style) {
        return SortableRailRoadTiePoint{id, {0, 0}, type, 0, style};
    };
    struct Case {
        const char *name;
        std::vector<SortableRailRoadTiePoint> points;
        std::optional<Platform::Uuid> expected;
    };
    // An entry is examined only if another follows it. It ends the stroke if its style is
    // endPoint, or if it and its successor are the start and the end of one automatic tie.
    const Case cases[] = {
        {"empty", {}, std::nullopt},
        {"neighbouring ends of an automatic tie",
         {point(a, TieType::start, Style::automatic), point(b, TieType::start, Style::automatic),
          point(b, TieType::end, Style::automatic)},
         b},
        {"an end point wherever it lies", {point(a, TieType::start, Style::endPoint), point(b, TieType::start, Style::automatic)}, a},
        {"the last entry is never examined alone", {point(b, TieType::start, Style::automatic), point(a, TieType::end, Style::endPoint)}, std::nullopt},
        {"standard ties never end by neighbourhood",
         {point(b, TieType::start, Style::standard), point(b, TieType::end, Style::standard)}, std::nullopt},
        {"two starts of one tie are no pair",
         {point(b, TieType::start, Style::automatic), point(b, TieType::start, Style::automatic)}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(endTieID(c.points), c.expected) << c.name;
}

} // namespace
