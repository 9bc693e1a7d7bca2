/*
 * Follows ties on their way to the keyframes that draw a stroke progressively. Ties are filed
 * under the subpaths their ends lie on; the pairing of subpaths and the flags are worked out from
 * that filing, and a layer's keyframes then get their motion group's share of the progress from 0
 * to 1. The last tests cover what sits beside this path: the preview for one tie, moving
 * attachments to the ties of another weight, and finding end ties.
 */
#include "TessaryShared/drawguides/TieKeyframes.h"

#include "DrawGuideFixtures.h"
#include "MasterFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace TessaryShared;
using DrawGuideFixtures::DrawLogCapture;
using DrawGuideFixtures::rectangle;
using Flags = ClipStrokeKeyframeFlags;
using Style = RailRoadTieStyle;

// Parts become subpaths in the order given, and the tests count on this: the second rectangle is
// subpath 1.
Platform::GkPathPtr joined(std::initializer_list<Platform::GkPathPtr> parts)
{
    Platform::GkMutablePathPtr path;
    for (const auto &part : parts)
        GkPathAddPath(path.get(), nullptr, part.get());
    return path.snapshot();
}

// The outer and inner outline of a ring about the origin, outer first.
Platform::GkPathPtr ring()
{
    Platform::GkMutablePathPtr path;
    DrawGuideFixtures::addCircle(path, 1000);
    DrawGuideFixtures::addCircle(path, 600, true);
    return path.snapshot();
}

GkPoint polar(double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    return {radius * std::cos(a), radius * std::sin(a)};
}

// A tie across the bar from (0, 0) to (1000, 100) at x.
RailRoadTie across(double x, Style style = Style::automatic)
{
    RailRoadTie tie({x, 0}, {x, 100});
    tie.style = style;
    return tie;
}

TEST(TieFiling, TiesJoinTwoSubpathsOnlyWhereOneEnclosesTheOther)
{
    DrawCache cache;
    {
        SCOPED_TRACE("a pair of bars side by side: the end is filed on the start's bar");
        const auto bars = subpaths(joined({rectangle(0, 0, 100, 20), rectangle(200, 0, 100, 20)}).get());
        const RailRoadTie apart({50, 0}, {250, 20});
        // The flag before the cache decides what happens to a tie between separate bars. Off, the
        // tie is kept and its end takes the start's index 0, although it lies on bar 1; on, as
        // checked below, the table is empty.
        const auto table = tieSubpathData(std::vector{apart}, bars, false, cache);
        ASSERT_EQ(table.size(), 1u);
        const TieSubpathData &d = table.at(0)[0];
        EXPECT_EQ(d.startIndex, 0);
        EXPECT_EQ(d.endIndex, 0);
        EXPECT_EQ(d.tie, apart);
        EXPECT_TRUE(tieSubpathData(std::vector{apart}, bars, true, cache).empty());
    }
    const auto rings = subpaths(ring().get());
    {
        SCOPED_TRACE("a ring tie stored from the inner outline: filed once under 0, ends exchanged");
        const RailRoadTie inward(polar(600, 45), polar(1000, 45));
        const auto table = tieSubpathData(std::vector{RailRoadTie(polar(1000, 0), polar(600, 0)), inward}, rings, true, cache);
        ASSERT_EQ(table.size(), 1u);
        const TieSubpathData &d = table.at(0)[1];
        // tieIndex still gives the second place in the list, and the id below is unchanged:
        // exchanging the ends moves the two points, but the tie can be found again by index or id.
        EXPECT_EQ(d.tieIndex, 1);
        EXPECT_EQ(d.startIndex, 0);
        EXPECT_EQ(d.endIndex, 1);
        EXPECT_TRUE(samePoint(d.tie.start, inward.end));
        EXPECT_TRUE(samePoint(d.tie.end, inward.start));
        EXPECT_EQ(d.tie.id, inward.id);
    }
    {
        SCOPED_TRACE("a favoured subpath takes both ends wherever they lie; one outside is its own key");
        RailRoadTie favoured(polar(1000, 0), polar(600, 0));
        favoured.favoredSubpathIndex = 1;
        RailRoadTie outside = favoured;
        outside.favoredSubpathIndex = 5;
        // There are two subpaths, so index 5 names none. With the flag off the tie is filed under
        // 5 all the same, so a key of this table must not be taken for a valid index; with the
        // flag on the tie is left out.
        const auto table = tieSubpathData(std::vector{favoured, outside}, rings, false, cache);
        ASSERT_EQ(table.size(), 2u);
        EXPECT_EQ(table.at(1)[0].startIndex, 1);
        EXPECT_EQ(table.at(1)[0].endIndex, 1);
        EXPECT_EQ(table.at(5)[0].startIndex, 5);
        EXPECT_TRUE(tieSubpathData(std::vector{outside}, rings, true, cache).empty());
    }
    EXPECT_TRUE(tieSubpathData(std::vector<RailRoadTie>{}, rings, true, cache).empty());
    EXPECT_TRUE(tieSubpathData(std::vector{across(10)}, {}, true, cache).empty());
}

TEST(TieKeyframeFlags, OnlyTheStartTieOfAPairCarriesItsDirection)
{
    RailRoadTie start(polar(1000, 0), polar(600, 0)), later(polar(1000, 90), polar(600, 90));
    for (RailRoadTie *tie : {&start, &later}) {
        tie->pairedPathsInverted = true;
        tie->useSmartEndCap = true;
        tie->style = Style::corner;
    }
    const std::vector<TieSubpathData> list{{start, 0, 0, 1}, {later, 1, 0, 1}};
    // Corner and smart end cap together make up 3, and the inversion adds 4, so the start tie has
    // 7 and the later tie, set up the same, has 3.
    EXPECT_EQ(keyframeFlags(list[0], list).rawValue, 7u);
    EXPECT_EQ(keyframeFlags(list[1], list).rawValue, 3u);
    // On one subpath there is no pair to invert.
    const std::vector<TieSubpathData> single{{start, 0, 0, 0}};
    EXPECT_EQ(keyframeFlags(single[0], single).rawValue, 3u);
    EXPECT_EQ(keyframeFlags({across(5), 0, 0, 0}, single).rawValue, 0u);
}

TEST(TieKeyframeSorting, ByFirstDistanceKeepingTheOrderOfEqualOnes)
{
    // progress serves here as a label holding the input position, so that equal distances can be
    // told apart after sorting.
    auto keyframe = [](float d0, float progress) {
        ClipStrokeKeyframe k;
        k.distance0 = VexillaLib::PathTypes::KeyframeDistance(d0);
        k.progress = progress;
        return k;
    };
    std::vector keyframes{keyframe(1.5f, 0), keyframe(0.25f, 1), keyframe(1.5f, 2), keyframe(0.25f, 3)};
    sortKeyframesByDistance(keyframes);
    std::vector<float> order;
    for (const auto &k : keyframes)
        order.push_back(k.progress);
    EXPECT_EQ(order, (std::vector<float>{1, 3, 0, 2}));
    EXPECT_EQ(uniqueMotionGroups(std::vector<std::int64_t>{3, 7, 3, 1, 7}), (std::vector<std::int64_t>{3, 7, 1}));
}

TEST(TiePairing, BidirectionalOnlyWhenTheTwoWaysEndAtDifferentTies)
{
    DrawCache cache;
    const auto bar = rectangle(0, 0, 1000, 100);
    // Start tie in the middle, automatic ties towards both ends.
    const std::vector<TieSubpathData> both{
        {across(500), 0, 0, 0}, {across(100), 1, 0, 0}, {across(900), 2, 0, 0}};
    // The first entry is the start. One way from 500 arrives at the tie at 100, the other at the
    // one at 900; two different ends make the subpath bidirectional.
    const SubpathPairing pairing = subpathPairing(both, bar.get(), cache);
    EXPECT_FALSE(pairing.isPairedPath);
    EXPECT_TRUE(pairing.isBidirectional);

    // Round a circle both ways reach the one end point opposite the start.
    const auto circle = DrawGuideFixtures::circle(1000);
    // At 180 degrees this tie is half a turn from the start either way, so both directions arrive
    // at the same one.
    RailRoadTie opposite(polar(1000, 180), polar(900, 180));
    opposite.style = Style::endPoint;
    const std::vector<TieSubpathData> loop{{RailRoadTie(polar(1000, 0), polar(900, 0)), 0, 0, 0}, {opposite, 1, 0, 0}};
    EXPECT_FALSE(subpathPairing(loop, circle.get(), cache).isBidirectional);

    const std::vector<TieSubpathData> paired{{RailRoadTie(polar(1000, 0), polar(600, 0)), 0, 0, 1}};
    EXPECT_TRUE(subpathPairing(paired, circle.get(), cache).isPairedPath);
    // Nothing of the search is remembered in the given cache.
    EXPECT_TRUE(cache.cachedSortedPoints.empty());
}

class TieDistances : public DrawLogCapture {};

TEST_F(TieDistances, AnOutlineWithoutSegmentsGivesZeroAndAMessage)
{
    DrawCache cache;
    const auto bar = rectangle(0, 0, 1000, 100);
    // The point is 3 above the top edge; its nearest position is 500 along a perimeter of 2 *
    // (1000 + 100) = 2200, so the result is a fraction of about 0.227.
    EXPECT_NEAR(distanceAlongPath({500, -3}, bar.get(), cache), 500.0f / 2200, 1e-3);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(distanceAlongPath({1, 2.5}, Platform::GkMutablePathPtr().snapshot().get(), cache), 0.0f);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Failed to find closest point: (1.0, 2.5) along path.");
}

// The bar from (0, -100) to (1000, 0) of a symbol 1000 wide with cap height
// 100: metrics rectangle and outline coincide.
const GkRect barRect{{0, -100}, {1000, 100}};
// Points here are fractions of barRect, with y running from 0 at its top to 1 at its bottom: x =
// 50 becomes 0.05, and the tie goes from (50, -100) to (50, 0).
RailRoadTie normalisedAcross(double x, Style style = Style::automatic)
{
    RailRoadTie tie({x / 1000, 0}, {x / 1000, 1});
    tie.style = style;
    return tie;
}

std::vector<ClipStrokeKeyframe> sliced(std::int64_t group, std::vector<std::int64_t> groups, bool backToFront,
                                       DrawCache &cache)
{
    const auto bar = rectangle(0, -100, 1000, 100);
    const std::vector<RailRoadTie> ties{normalisedAcross(50), normalisedAcross(500, Style::corner),
                                        normalisedAcross(950)};
    return variableDrawKeyframes(ties, bar.get(), barRect, VariableDrawSlicing{group, groups, backToFront}, cache);
}

// With one hash for all keys, only a full comparison can keep entries apart; a key that left out
// the slicing would return another group's keyframes.
std::size_t collide(const VariableDrawKey &) { return 11; }

TEST(VariableDrawKeyframes, EachMotionGroupDrawsInItsOwnSlice)
{
    // Keyframes are remembered by value: every case keeps its own answer even
    // when all keys hash alike, and asking again gives the same.
    DrawCache cache;
    cache.cachedKeyframes = DrawCache::Memo<VariableDrawKey, std::vector<ClipStrokeKeyframe>>(
        0, MemoHash<VariableDrawKey>{&collide});
    struct Case {
        const char *what;
        std::int64_t group;
        std::vector<std::int64_t> groups;
        bool backToFront;
        float from, to;
    };
    // Two groups get half of the progress each. Back to front, they run in list order, so 7 in {3,
    // 7} gets 0.5 to 1; front to back the order turns round and it gets 0 to 0.5. Repeats are
    // removed before dividing, or {3, 7, 3, 7, 7} would give slices of a fifth.
    const Case cases[] = {
        {"the second of two groups, back to front", 7, {3, 7}, true, 0.5f, 1.0f},
        {"the second of two groups, front to back", 7, {3, 7}, false, 0.0f, 0.5f},
        {"the first of two groups, back to front", 3, {3, 7}, true, 0.0f, 0.5f},
        {"repeated groups count once", 7, {3, 7, 3, 7, 7}, true, 0.5f, 1.0f},
        {"a single group takes the whole amount", 3, {3}, false, 0.0f, 1.0f},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            const auto keyframes = sliced(c.group, c.groups, c.backToFront, cache);
            ASSERT_EQ(keyframes.size(), 3u);
            EXPECT_FLOAT_EQ(keyframes.front().progress, c.from);
            EXPECT_FLOAT_EQ(keyframes.back().progress, c.to);
            for (const auto &k : keyframes) {
                EXPECT_GE(k.progress, c.from);
                EXPECT_LE(k.progress, c.to);
                // The middle tie is a corner, yet these keyframes do not carry the corner flag
                // that keyframeFlags gives such a tie.
                EXPECT_FALSE(k.flags.contains(Flags::corner));
            }
        }
    }
    // Progress follows the distance between the first and last tie: (500 - 50) / (950 - 50) = 0.5.
    EXPECT_FLOAT_EQ(sliced(3, {3}, false, cache)[1].progress, 0.5f);
    // No groups, or a layer the groups do not name: no keyframes, the layer draws whole.
    EXPECT_TRUE(sliced(3, {}, true, cache).empty());
    EXPECT_TRUE(sliced(5, {3, 7}, true, cache).empty());
}

TEST(VariableDrawKeyframes, DistancesAreSubpathPlusFraction)
{
    DrawCache cache;
    const auto bars = joined({rectangle(0, -100, 1000, 40), rectangle(0, -50, 1000, 40)});
    // Ties across the lower bar (subpath 1); the end of the first lies where
    // the lower bar's outline closes, which is its start.
    RailRoadTie first({0, 0.5}, {0, 0.9}), last({0.95, 0.5}, {0.95, 0.9});
    first.useSmartEndCap = true;
    last.useSmartEndCap = true;
    const auto keyframes = variableDrawKeyframes(std::vector{first, last}, bars.get(), barRect,
                                                 VariableDrawSlicing{0, std::vector<std::int64_t>{0}, true}, cache);
    ASSERT_EQ(keyframes.size(), 2u);
    EXPECT_FLOAT_EQ(keyframes[0].distance0.rawValue, 1.0f);
    // The whole part has to stay 1: a distance of 2.0 would name a subpath after the last one.
    EXPECT_GE(keyframes[0].distance1.rawValue, 1.0f);
    EXPECT_LT(keyframes[0].distance1.rawValue, 2.0f);
    // The point (0.95, 0.5) is 950 along the top edge of the lower bar, whose perimeter is 2 *
    // (1000 + 40) = 2080.
    EXPECT_NEAR(keyframes[1].distance0.rawValue, 1 + 950.0f / 2080, 1e-4);
    // Only the start tie of the subpath gets the line cap.
    EXPECT_EQ(keyframes[0].flags.rawValue, Flags::lineCap.rawValue);
    EXPECT_EQ(keyframes[1].flags.rawValue, 0u);
}

TEST(AttachmentPreview, KeyframesOfAMasterWithTheProgressOfOneTie)
{
    DrawCache cache;
    const auto bar = rectangle(0, -100, 1000, 100);
    RailRoadTieStore store;
    store.regular.ties = {normalisedAcross(50), normalisedAcross(500), normalisedAcross(950)};
    // The result pairs the keyframes with the progress of the tie whose id is passed. The tie at
    // 500 lies midway between 50 and 950, hence 0.5. An unknown id, as below, loses the progress
    // but keeps the keyframes.
    const auto preview = attachmentPreviewKeyframes(store, bar.get(), HaldenWeight::regular, HaldenScale::small,
                                                    store.regular.ties[1].id, cache, barRect);
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->first.size(), 3u);
    ASSERT_TRUE(preview->second);
    EXPECT_NEAR(*preview->second, 0.5, 1e-3);
    EXPECT_FLOAT_EQ(preview->first.back().progress, 1.0f);
    EXPECT_FALSE(attachmentPreviewKeyframes(store, bar.get(), HaldenWeight::regular, HaldenScale::small,
                                            Platform::Uuid::random(), cache, barRect)
                     ->second);
    // Regular at small gave a preview above; changing either the weight to medium or the scale to
    // large gives none, not even keyframes.
    for (const auto &[weight, scale] : {std::pair{HaldenWeight(HaldenWeight::medium), HaldenScale(HaldenScale::small)},
                                        {HaldenWeight::regular, HaldenScale::large}})
        EXPECT_FALSE(attachmentPreviewKeyframes(store, bar.get(), weight, scale, store.regular.ties[1].id, cache, barRect));
}

TEST(DrawAttachmentMapping, AttachmentsMoveToTheLinkedTiesOfTheDrawnWeight)
{
    const RailRoadTie a = across(100), b = across(500);
    RailRoadTie a2 = across(110), b2 = across(510);
    a2.linkedID = a.linkedID;
    b2.linkedID = b.linkedID;
    DrawAttachment attachment;
    attachment.id = Platform::Uuid::random();
    attachment.attachingTieId = a.id;
    attachment.anchorTieID = b.id;
    attachment.attachingLayerIndex = 2;
    attachment.localSubpathIndices = {1};

    // The way goes from a tie id to the source tie, from there to its linked id and on to the
    // target tie with the same one. The targets are listed b2, a2, so taking them by position
    // would swap attaching tie and anchor.
    const auto mapped = drawAttachmentData(std::vector{a, b}, std::vector{attachment}, std::vector{b2, a2}, {}, {});
    ASSERT_TRUE(mapped);
    ASSERT_EQ(mapped->size(), 1u);
    EXPECT_EQ((*mapped)[0].attachingTieId, a2.id);
    EXPECT_EQ((*mapped)[0].anchorTieID, b2.id);
    EXPECT_EQ((*mapped)[0].attachingLayerIndex, 2);
    EXPECT_EQ((*mapped)[0].localSubpathIndices, std::vector<std::int64_t>{1});
    EXPECT_NE((*mapped)[0].id, attachment.id);

    // Without source or target ties, those of every layer are searched.
    RailRoadTieStore store;
    store.regular.ties = {a, b};
    const std::vector<std::vector<RailRoadTie>> targets{{a2}, {b2}};
    EXPECT_TRUE(drawAttachmentData({}, std::vector{attachment}, {}, std::vector{store}, targets));

    // The anchor's tie b has no counterpart in the targets. The whole result is missing then,
    // unlike the present but empty list that no attachments give below.
    EXPECT_FALSE(drawAttachmentData(std::vector{a, b}, std::vector{attachment}, std::vector{a2}, {}, {}));
    const auto none = drawAttachmentData(std::vector{a, b}, {}, std::vector{a2}, {}, {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(EndTies, PerSubpathEveryTieOnce)
{
    DrawCache cache;
    const auto bars = joined({rectangle(0, 0, 1000, 100), rectangle(0, 300, 1000, 100)});
    const RailRoadTie upperStart = across(50), upperEnd = across(950);
    const RailRoadTie lowerStart({50, 300}, {50, 400}), lowerEnd({950, 300}, {950, 400});
    const std::vector<RailRoadTie> ties{upperStart, upperEnd, lowerStart, lowerEnd};
    const auto ends = endTies(ties, cache.constructedPath(bars.get()), bars.get(), true, cache);
    std::vector<Platform::Uuid> ids;
    for (const auto &tie : ends)
        ids.push_back(tie.id);
    // Both lists are sorted because the order of the result is not what is checked. A tie returned
    // twice would still show, as the vectors would differ in length.
    std::sort(ids.begin(), ids.end());
    std::vector<Platform::Uuid> expected{upperEnd.id, lowerEnd.id};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);
}

} // namespace
