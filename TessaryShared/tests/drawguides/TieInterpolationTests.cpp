/*
 * Exercises the way ties drawn for three master weights become ties at a weight between them. Ties
 * are matched to the regular ones by linked id, filed as fractions along their subpaths, turned to
 * run the same way, and then placed on the outline rendered at the wanted weight. The first tests
 * take these steps singly; the later ones run them together through interpolatedTies and
 * tiesAtMetrics, which also remembers results in a DrawCache. Masters that do not agree give no
 * ties at all, not a partial list.
 */
#include "TessaryShared/drawguides/TieInterpolation.h"
#include "TessaryShared/drawguides/TieKeyframes.h"

#include "DrawGuideFixtures.h"
#include "MasterFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TessaryShared;
using namespace TessaryShared::MasterFixtures;
using DrawGuideFixtures::DrawLogCapture;

std::vector<Platform::Uuid> idsOf(const std::vector<RailRoadTie> &ties)
{
    std::vector<Platform::Uuid> ids;
    for (const RailRoadTie &tie : ties)
        ids.push_back(tie.id);
    return ids;
}

// Only linkedID changes, so the copy keeps the id and points of the tie passed in. It stands for
// the same tie in another master, as matching goes by linkedID.
RailRoadTie linkedTo(const RailRoadTie &tie, Platform::Uuid linkedID)
{
    RailRoadTie copy = tie;
    copy.linkedID = linkedID;
    return copy;
}

TEST(TieInterpolation, MatchingByLinkedIDFollowsTheReferenceOrderOrFails)
{
    const RailRoadTie a({0, 0}, {1, 1}), b({2, 2}, {3, 3}), c({4, 4}, {5, 5});
    const std::vector<RailRoadTie> reference{a, b, c};
    const RailRoadTie a2 = linkedTo(RailRoadTie({0, 1}, {1, 2}), a.linkedID);
    const RailRoadTie b2 = linkedTo(RailRoadTie({2, 3}, {3, 4}), b.linkedID);
    const RailRoadTie c2 = linkedTo(RailRoadTie({4, 5}, {5, 6}), c.linkedID);

    const auto matched = matchTiesByLinkedID(std::vector{c2, a2, b2}, reference);
    ASSERT_TRUE(matched);
    EXPECT_EQ(idsOf(*matched), (std::vector{a2.id, b2.id, c2.id}));

    struct Case {
        const char *what;
        std::vector<RailRoadTie> ties;
    };
    // The last two lists have three ties like the reference, so comparing counts would not reject
    // them. The final one relies on a newly built tie having a linked id of its own.
    for (const Case &c : {Case{"one tie fewer", {a2, b2}},
                          Case{"a linked id repeated", {a2, b2, linkedTo(c2, a.linkedID)}},
                          Case{"a linked id the reference lacks", {a2, b2, RailRoadTie({4, 5}, {5, 6})}}}) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(matchTiesByLinkedID(c.ties, reference));
    }
}

TEST(TieInterpolation, KeyframeDistancesStayOnTheirSubpath)
{
    // A float sum that would round up onto the next subpath is the subpath's start.
    EXPECT_EQ(subpathDistance(3, 0.99999994f), 3.0f);
    EXPECT_EQ(subpathDistance(3, 0.5f), 3.5f);
    // The whole part of a distance names the subpath and the rest the fraction, so 2 + 1.0 = 3.0
    // would mean the next subpath. A fraction of 1, a negative one and NaN all fall back to the
    // subpath's start, 2.0.
    EXPECT_EQ(subpathDistance(2, 1.0f), 2.0f);
    EXPECT_EQ(subpathDistance(2, std::nanf("")), 2.0f);
    EXPECT_EQ(subpathDistance(2, -0.25f), 2.0f);

    // An open stroke next to a square.
    Platform::GkMutablePathPtr line;
    line.moveTo(0, 0);
    line.lineTo(100, 0);
    const std::vector<ConstructedPath> subpaths{ConstructedPath(DrawGuideFixtures::rectangle(0, 50, 10, 10).get()),
                                                ConstructedPath(line.snapshot().get())};
    // Searching is on, so the point leaves the preferred subpath 0 for the line it lies on. There
    // its fraction is a full 1, but the distance is held just under 2, or it would read as the
    // start of a further subpath.
    const auto end = keyframeDistance({100, 0}, 0, true, subpaths);
    EXPECT_EQ(end.subpathIndex, 1);
    EXPECT_GT(end.distance, 1.99f);
    EXPECT_LT(end.distance, 2.0f);
    const auto quarter = keyframeDistance({25, 3}, 0, true, subpaths);
    EXPECT_EQ(quarter.subpathIndex, 1);
    EXPECT_NEAR(quarter.distance, 1.25f, 1e-2);
    // Without searching, the preferred subpath takes the point however far.
    EXPECT_EQ(keyframeDistance({25, 3}, 0, false, subpaths).subpathIndex, 0);
    // A preferred subpath outside the list, or a point that is not finite, gives 0.
    EXPECT_EQ(keyframeDistance({25, 3}, 7, false, subpaths).distance, 0.0f);
    EXPECT_EQ(keyframeDistance({NAN, 3}, 0, true, subpaths).distance, 0.0f);
}

TEST(TieInterpolation, FractionTablesFileTiesUnderTheLowerSubpath)
{
    const SymbolPath ringPath = symbolPath(ring, HaldenWeight::regular, regularWidth);
    const auto subpaths = ringPath.constructedSubpaths({0, 1});
    // Stored from the inner (1) to the outer (0) outline.
    RailRoadTie inward(onCircle(210, 0), onCircle(290, 0));
    const RailRoadTie alongOuter(onCircle(290, 90), onCircle(290, 100));
    const auto table = interpolationFractions(std::vector{inward, alongOuter}, subpaths);
    ASSERT_EQ(table.size(), 1u);
    const auto &group = table.at(0);
    ASSERT_EQ(group.size(), 2u);
    // The tie was stored starting on the inner outline, so its ends have been exchanged. Both
    // outlines begin at angle 0, where the tie lies, so the fractions are 0 + 0 and 1 + 0, the
    // whole part naming the subpath.
    EXPECT_EQ(group[0].data.start.subpathIndex, 0);
    EXPECT_EQ(group[0].data.end.subpathIndex, 1);
    EXPECT_NEAR(group[0].data.start.fraction, 0.0f, 1e-4);
    EXPECT_NEAR(group[0].data.end.fraction, 1.0f, 1e-4); // subpath 1 at its start
    EXPECT_EQ(group[1].index, 1);
    EXPECT_NEAR(group[1].data.start.fraction, 0.25f, 1e-3);

    // Favoured: both ends on the favoured subpath wherever they lie.
    inward.favoredSubpathIndex = 1;
    const auto favoured = interpolationFractions(std::vector{inward}, subpaths);
    // The favoured index overrides where the ends lie: the one at radius 290 is on subpath 0 but
    // is filed on 1, and the tie's key is 1 as well.
    ASSERT_TRUE(favoured.contains(1));
    EXPECT_EQ(favoured.at(1)[0].data.start.subpathIndex, 1);
    EXPECT_EQ(favoured.at(1)[0].data.end.subpathIndex, 1);

    // Two bars side by side do not nest: no table at all.
    Platform::GkMutablePathPtr bars;
    GkPathAddPath(bars.get(), nullptr, DrawGuideFixtures::rectangle(0, 0, 100, 20).get());
    GkPathAddPath(bars.get(), nullptr, DrawGuideFixtures::rectangle(200, 0, 100, 20).get());
    const auto apart = SymbolPath(SymbolRenderingMetrics(), bars.snapshot().get(), 400, 100).constructedSubpaths({0, 1});
    EXPECT_TRUE(interpolationFractions(std::vector{RailRoadTie({50, 0}, {250, 20})}, apart).empty());
    EXPECT_FALSE(interpolationFraction(RailRoadTie({50, 0}, {250, 20}), apart));
}

TEST(TieInterpolation, OtherMastersMustLieOnTheRegularSubpaths)
{
    const SymbolPath regularRing = symbolPath(ring, HaldenWeight::regular, regularWidth);
    const SymbolPath blackRing = symbolPath(ring, HaldenWeight::black, blackWidth);
    const RailRoadTie regularTie(onCircle(290, 0), onCircle(210, 0));
    const auto table = interpolationFractions(std::vector{regularTie}, regularRing.constructedSubpaths({0, 1}));
    const auto blackSubpaths = blackRing.constructedSubpaths({0, 1});

    // Stored the other way round on black: still start on subpath 0.
    const RailRoadTie reversed = linkedTo(RailRoadTie(onCircle(180, 0), onCircle(320, 0)), regularTie.linkedID);
    const auto added = interpolationFractions(std::vector{reversed}, blackSubpaths, table);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->at(0)[0].data.start.subpathIndex, 0);
    EXPECT_EQ(added->at(0)[0].data.end.subpathIndex, 1);

    // The linked id matches, but both ends lie on the outer outline while the regular tie goes
    // from subpath 0 to 1, so no table results.
    const RailRoadTie onOuterOnly = linkedTo(RailRoadTie(onCircle(320, 0), onCircle(320, 20)), regularTie.linkedID);
    EXPECT_FALSE(interpolationFractions(std::vector{onOuterOnly}, blackSubpaths, table));
    // Here the ends fit and the linked id does not: the tie is newly built and shares none with
    // the regular table.
    EXPECT_FALSE(interpolationFractions(std::vector{RailRoadTie(onCircle(320, 0), onCircle(180, 0))}, blackSubpaths, table));
}

// Builds a table with a single group under subpath 0, the ties indexed in list order. Their ids
// are random, so two such tables share none and the merge test below depends on order within the
// group.
InterpolationFractionTable oneGroup(std::vector<std::pair<float, float>> ends)
{
    InterpolationFractionTable table;
    for (std::size_t i = 0; i < ends.size(); ++i)
        table[0].push_back({static_cast<std::int64_t>(i), Platform::Uuid::random(),
                            {{ends[i].first, 0}, {ends[i].second, 0}}});
    return table;
}

TEST(TieInterpolation, GroupsRunInTheDirectionOfTheirFirstTie)
{
    // Later ties turn to run forward from the first tie's start (0.1).
    const auto grouped = groupedInterpolationFractions(oneGroup({{0.1f, 0.2f}, {0.5f, 0.4f}, {0.05f, 0.08f}}));
    const auto &g = grouped.at(0);
    // Going forward from 0.1, the stored end 0.4 is 0.3 away and the stored start 0.5 is 0.4 away,
    // so the nearer one becomes the start.
    EXPECT_EQ(g[1].data.start.fraction, 0.4f);
    EXPECT_EQ(g[1].data.end.fraction, 0.5f);
    // 0.05 lies just behind 0.1, so it counts as nearly a whole turn ahead.
    EXPECT_EQ(g[2].data.start.fraction, 0.05f);
    EXPECT_EQ(g[2].data.end.fraction, 0.08f);

    struct Case {
        const char *what;
        std::pair<float, float> regular, other;
        bool exchanged;
    };
    // In each row the expected order leaves the ends closest to the regular ones round the
    // subpath, where 1 joins up with 0. For {0.95, 0.02} against {0.03, 0.94}, keeping the order
    // leaves gaps of 0.08 and 0.08, exchanging leaves 0.01 and 0.01, so the ends are exchanged. A
    // plain difference without the wrap would see gaps of 0.92.
    const Case cases[] = {
        {"short ties running the same way", {0.10f, 0.15f}, {0.11f, 0.16f}, false},
        {"a short black tie running the other way", {0.10f, 0.15f}, {0.16f, 0.11f}, true},
        {"short ties across the subpath's start", {0.95f, 0.02f}, {0.94f, 0.03f}, false},
        {"the other way across the subpath's start", {0.95f, 0.02f}, {0.03f, 0.94f}, true},
        {"long ties, ends matching", {0.10f, 0.60f}, {0.12f, 0.62f}, false},
        {"long ties, ends crossed", {0.10f, 0.60f}, {0.62f, 0.11f}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A second tie shows that the group is oriented from the first one.
        const auto merged = mergedInterpolationFractions(groupedInterpolationFractions(oneGroup({c.regular})),
                                                         oneGroup({c.other, {0.5f, 0.45f}}));
        const auto &first = merged.at(0)[0].data;
        EXPECT_EQ(first.start.fraction, c.exchanged ? c.other.second : c.other.first);
        // The first tie starts at 0.11, 0.12 or 0.94 in these rows, and going forward from any of
        // them 0.45 comes before 0.5, so the second tie is turned in every row.
        EXPECT_EQ(merged.at(0)[1].data.start.fraction, 0.45f);
    }
}

// Ties of one layer at a weight, interpolated from the fixtures' masters.
std::optional<std::vector<RailRoadTie>> atWeight(const RailRoadTieStore &store, const Outline &outline,
                                                 const SubpathIndexSet &subpaths, HaldenWeight weight)
{
    // The ties come back normalised to the outline rendered at the same weight, so weight and
    // outline have to go together. The next test therefore converts points with inSymbolSpace
    // before measuring them.
    return interpolatedTies(store.ultralight.ties, store.regular.ties, store.black.ties, subpaths, weight,
                            HaldenScale::small, masters(outline), rendered(outline, weight));
}

TEST(TieInterpolation, BarAndRingTiesFollowTheStrokeToMedium)
{
    const SymbolPath mediumBar = rendered(bar, HaldenWeight::medium);
    const double w = widthAt(HaldenWeight::medium);
    // Medium must lie strictly between regular and black, or a result that merely repeated a
    // master could satisfy the width check below.
    ASSERT_GT(w, regularWidth);
    ASSERT_LT(w, blackWidth);

    RailRoadTieStore bars = store(bar, across({200, 500, 800}));
    bars.regular.ties[1].style = RailRoadTieStyle::corner;
    bars.regular.ties[1].isOverridden = true;
    bars.regular.ties[1].articialLinkedStartTieId = Platform::Uuid::random();
    // Ultralight lists its ties in another order.
    std::reverse(bars.ultralight.ties.begin(), bars.ultralight.ties.end());
    const auto ties = atWeight(bars, bar, {0}, HaldenWeight::medium);
    ASSERT_TRUE(ties);
    // Ids and order come from regular even though ultralight is reversed, since ties are paired by
    // linked id, not by position.
    EXPECT_EQ(idsOf(*ties), idsOf(bars.regular.ties));
    const double xs[] = {200, 500, 800};
    for (std::size_t i = 0; i < ties->size(); ++i) {
        SCOPED_TRACE(i);
        const RailRoadTie &tie = (*ties)[i];
        EXPECT_EQ(tie.linkedID, bars.regular.ties[i].linkedID);
        EXPECT_FALSE(tie.isOverridden);
        EXPECT_FALSE(tie.articialLinkedStartTieId);
        const GkPoint start = inSymbolSpace(tie.start, mediumBar), end = inSymbolSpace(tie.end, mediumBar);
        EXPECT_NEAR(start.x, xs[i], 1);
        EXPECT_NEAR(end.x, xs[i], 1);
        EXPECT_NEAR(std::abs(end.y - start.y), w, 1);
    }
    EXPECT_EQ((*ties)[1].style, RailRoadTieStyle::corner);

    const SymbolPath mediumRing = rendered(ring, HaldenWeight::medium);
    // The tie at 0 degrees sits where the ring's outlines begin, so this also covers a fraction at
    // the jump from 1 back to 0.
    const RailRoadTieStore rings = store(ring, radial({180, 270, 0}));
    const auto ringTies = atWeight(rings, ring, {0, 1}, HaldenWeight::medium);
    ASSERT_TRUE(ringTies);
    ASSERT_EQ(ringTies->size(), 3u);
    EXPECT_EQ(idsOf(*ringTies), idsOf(rings.regular.ties));
    const double degrees[] = {180, 270, 0};
    for (std::size_t i = 0; i < ringTies->size(); ++i) {
        SCOPED_TRACE(i);
        const GkPoint start = inSymbolSpace((*ringTies)[i].start, mediumRing);
        const GkPoint end = inSymbolSpace((*ringTies)[i].end, mediumRing);
        // The stroke is centred on radius 250, so its outlines lie half the width to either side:
        // a width of 80 would give 290 and 210.
        const GkPoint outer = onCircle(250 + w / 2, degrees[i]), inner = onCircle(250 - w / 2, degrees[i]);
        EXPECT_NEAR(start.x, outer.x, 2);
        EXPECT_NEAR(start.y, outer.y, 2);
        EXPECT_NEAR(end.x, inner.x, 2);
        EXPECT_NEAR(end.y, inner.y, 2);
    }

    // At a master weight the masters' own ties come back where they were.
    const auto atBlack = atWeight(bars, bar, {0}, HaldenWeight::black);
    ASSERT_TRUE(atBlack);
    for (std::size_t i = 0; i < atBlack->size(); ++i) {
        const RailRoadTie &black = *std::find_if(bars.black.ties.begin(), bars.black.ties.end(),
                                                 [&](const RailRoadTie &t) { return t.linkedID == (*atBlack)[i].linkedID; });
        EXPECT_NEAR((*atBlack)[i].start.x, black.start.x, 1e-3);
        EXPECT_NEAR((*atBlack)[i].start.y, black.start.y, 1e-3);
    }
}

TEST(TieInterpolation, MastersThatDoNotMatchGiveNoTies)
{
    const RailRoadTieStore rings = store(ring, radial({180, 270, 0}));
    struct Case {
        const char *what;
        std::function<void(RailRoadTieStore &)> change;
    };
    const Case cases[] = {
        {"one black tie missing", [](RailRoadTieStore &s) { s.black.ties.pop_back(); }},
        {"an ultralight tie linked to nothing",
         [](RailRoadTieStore &s) { s.ultralight.ties[0].linkedID = Platform::Uuid::random(); }},
        {"two black ties with one linked id",
         [](RailRoadTieStore &s) { s.black.ties[1].linkedID = s.black.ties[0].linkedID; }},
        {"a black tie along the outer outline only",
         [](RailRoadTieStore &s) {
             const SymbolPath black = symbolPath(ring, HaldenWeight::black, blackWidth);
             // Radius 320 is the black outer outline; with its end there the tie no longer joins
             // subpath 0 to subpath 1. Stored points are normalised to their own master, hence the
             // black path.
             s.black.ties[0].end = *normalizedPoint(onCircle(320, 190), black);
         }},
        {"a ring tie followed by a tie along its outer outline (the core library keeps one keyframe)",
         [](RailRoadTieStore &s) {
             // All three masters change alike, so their linked ids and subpaths still agree. The
             // ties at 180 and 270 degrees join both outlines while the third now lies on the
             // outer one, and this mixture is refused.
             for (MainWeight m : MainWeight::allCases()) {
                 const SymbolPath path = symbolPath(ring, m.haldenWeight(), masterWidth(m));
                 const double r = 250 + masterWidth(m) / 2;
                 s[m].ties[2].start = *normalizedPoint(onCircle(r, 10), path);
                 s[m].ties[2].end = *normalizedPoint(onCircle(r, 20), path);
             }
         }},
    };
    // The unchanged store succeeds, so a failure below comes from the single change made.
    ASSERT_TRUE(atWeight(rings, ring, {0, 1}, HaldenWeight::medium));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RailRoadTieStore changed = rings;
        c.change(changed);
        EXPECT_FALSE(atWeight(changed, ring, {0, 1}, HaldenWeight::medium));
    }
    EXPECT_FALSE(interpolatedTies(rings.ultralight.ties, rings.regular.ties, rings.black.ties, {0, 1},
                                  HaldenWeight::medium, HaldenScale::small, std::nullopt,
                                  rendered(ring, HaldenWeight::medium)));
}

class TiesAtMetrics : public DrawLogCapture {};

// Giving all keys the same hash forces the cache to tell entries apart by comparing them in full.
// If equality ignored the ties or the outline, a wrong list would come back.
std::size_t collide(const InterpolationKey &) { return 3; }

TEST_F(TiesAtMetrics, InterpolatedTiesAreRememberedByValueAndFailuresLoggedOnce)
{
    const RailRoadTieStore bars = store(bar, across({200, 500, 800}));
    const RailRoadTieStore fewer = store(bar, across({300, 700}));
    const SymbolPath medium = rendered(bar, HaldenWeight::medium);
    const SymbolRenderingMetrics metrics = medium.metrics();
    const SubpathIndexSet layer{0};
    DrawCache cache;
    cache.cachedInterpolation = DrawCache::Memo<InterpolationKey, std::vector<RailRoadTie>>(
        0, MemoHash<InterpolationKey>{&collide});
    const std::optional<SymbolPathStore> paths = masters(bar);

    // At a master the section answers, nothing is remembered.
    EXPECT_EQ(tiesAtMetrics(bars, SymbolRenderingMetrics(HaldenWeight::black, 1000, HaldenScale::small), &layer, paths,
                            medium, cache),
              bars.black.ties);
    EXPECT_TRUE(cache.cachedInterpolation.empty());
    // A composite layer has no ties between the masters.
    EXPECT_TRUE(tiesAtMetrics(bars, metrics, nullptr, paths, medium, cache).empty());

    // The second round repeats keys already stored. Alternating lists of three and two ties shows
    // that colliding entries keep their own answer, and the size of 2 afterwards shows that four
    // calls made two entries.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(tiesAtMetrics(bars, metrics, &layer, paths, medium, cache).size(), 3u);
        EXPECT_EQ(tiesAtMetrics(fewer, metrics, &layer, paths, medium, cache).size(), 2u);
    }
    EXPECT_EQ(cache.cachedInterpolation.size(), 2u);
    // Another outline is another key.
    EXPECT_EQ(tiesAtMetrics(bars, metrics, &layer, paths, rendered(bar, HaldenWeight::semibold), cache).size(), 3u);
    EXPECT_EQ(cache.cachedInterpolation.size(), 3u);

    RailRoadTieStore broken = bars;
    broken.black.ties.pop_back();
    // The black master has two ties against three, so each call fails. One message for three calls
    // shows that the failure is not reported afresh on each frame.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(tiesAtMetrics(broken, metrics, &layer, paths, medium, cache).empty());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "The ties of a layer cannot be interpolated to medium at scale small; it has none there.");
}

} // namespace
