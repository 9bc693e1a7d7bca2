/*
 * Tests how the contours of a glyph are related by nesting, overlap and equality. Contours are
 * known by their index in the input. A target maps a hole to the contour it is cut from, and
 * knockouts give the same relation from the outer side. Occlusions map a covered contour to those
 * that cover it, and occludees are the inverse. The tests compare these tables for small
 * arrangements of squares, then the outlines derived from them and the result of ordered() for
 * another drawing order.
 */
#include "GlyphFixtures.h"

#include "VexillaLib/symbols/GlyphContourRelationships.h"

#include <gtest/gtest.h>

#include <string>

using namespace VexillaLib;
using namespace GlyphFixtures;
using Relations = Glyph::ContourRelationships;
using Sets = std::map<std::int64_t, std::set<std::int64_t>>;
using Targets = std::map<std::int64_t, std::int64_t>;

namespace {

// Counter-clockwise squares are non-negative, clockwise ones negative.
Path square(double x0, double y0, double size, bool negative = false)
{
    return rect(x0, y0, x0 + size, y0 + size, negative);
}

// Takes the contours by value and moves them on, so callers can pass a braced list or keep their
// own copies for later comparison.
Relations analyse(std::vector<Path> contours) { return Relations(std::move(contours)); }

bool samePath(GkPathRef a, GkPathRef b) { return GkPathEqualToPath(a, b); }

} // namespace

TEST(ContourRelationships, NothingToRelate)
{
    const Relations none = analyse({});
    EXPECT_TRUE(none.targets.empty() && none.knockouts.empty() && none.occlusions.empty() && none.occludees.empty()
                && none.duplicates.empty());
    const Relations one = analyse({square(0, 0, 10)});
    EXPECT_TRUE(one.targets.empty() && one.knockouts.empty() && one.occlusions.empty() && one.duplicates.empty());
    // Far apart: no relation at all.
    const Relations apart = analyse({square(0, 0, 10), square(50, 0, 10), square(0, 50, 10, true)});
    EXPECT_TRUE(apart.targets.empty() && apart.occlusions.empty() && apart.duplicates.empty());
}

// The basic case: a contour inside another becomes its hole and is entered in targets and
// knockouts, but not as an overlap.
TEST(ContourRelationships, Ring)
{
    const Path outer = square(0, 0, 100), inner = square(20, 20, 60, true);
    const Relations r = analyse({outer, inner});
    EXPECT_EQ(r.targets, (Targets{{1, 0}}));
    EXPECT_EQ(r.knockouts, (Sets{{0, {1}}}));
    EXPECT_TRUE(r.occlusions.empty());
    EXPECT_TRUE(r.occludees.empty());

    Path ring = outer;
    ring.append(inner);
    // knockedOutFor gives the contour followed by its holes, while knockoutsFor gives the holes
    // alone. Contour 1 has none, so the first returns just the contour and the second an empty
    // path.
    EXPECT_TRUE(samePath(r.knockedOutFor(0).get(), ring.path()));
    EXPECT_TRUE(samePath(r.knockoutsFor(0).get(), inner.path()));
    EXPECT_TRUE(samePath(r.knockedOutFor(1).get(), inner.path()));
    EXPECT_TRUE(GkPathIsEmpty(r.knockoutsFor(1).get()));
    EXPECT_FALSE(r.occludedPortionFor(0));
}

TEST(ContourRelationships, HoleRunningTheSameWayIsReversedWhenPunched)
{
    // Knockouts are found whatever their direction; the derived outline makes
    // each hole run against its outline.
    const Path outer = square(0, 0, 100), inner = square(20, 20, 60);
    const Relations r = analyse({outer, inner});
    EXPECT_EQ(r.targets, (Targets{{1, 0}}));
    Path ring = outer;
    // Both squares run counter-clockwise here, so the hole is appended reversed. In the ring above
    // the inner square was already clockwise and went in unchanged.
    ring.append(Path::reversing(inner.path()));
    EXPECT_TRUE(samePath(r.knockedOutFor(0).get(), ring.path()));
}

TEST(ContourRelationships, ThreeNestedContours)
{
    const Relations r = analyse({square(0, 0, 100), square(10, 10, 80), square(30, 30, 40)});
    // Each contour targets its immediate container: 2 belongs to 1, not to 0, although it also
    // lies inside 0.
    EXPECT_EQ(r.targets, (Targets{{1, 0}, {2, 1}}));
    EXPECT_EQ(r.knockouts, (Sets{{0, {1}}, {1, {2}}}));
    // 2 first entered as covering 0, then left when it became the hole of 1.
    EXPECT_EQ(r.occlusions, (Sets{{0, {}}}));
    EXPECT_TRUE(r.occludees.empty());
    EXPECT_FALSE(r.occludedPortionFor(0));
    EXPECT_FALSE(r.occludedPortionFor(2));
}

// The same tables result as for three contours of one direction, so nesting is decided by position
// and not by winding.
TEST(ContourRelationships, DotInTheHoleOfARing)
{
    const Path outline = square(0, 0, 100), hole = square(20, 20, 60, true), dot = square(40, 40, 20);
    const Relations r = analyse({outline, hole, dot});
    EXPECT_EQ(r.targets, (Targets{{1, 0}, {2, 1}}));
    EXPECT_EQ(r.knockouts, (Sets{{0, {1}}, {1, {2}}}));
    EXPECT_EQ(r.occlusions, (Sets{{0, {}}}));
    EXPECT_TRUE(r.occludees.empty());
    Path island = hole;
    island.append(dot);
    // The dot already runs against the hole around it, so it is appended without being reversed.
    EXPECT_TRUE(samePath(r.knockedOutFor(1).get(), island.path()));
}

TEST(ContourRelationships, ContourAcrossTheEdgeOfAHole)
{
    // Inside the outline, smaller than the hole, crossing the hole's left edge.
    const Path outline = square(0, 0, 100), hole = square(20, 20, 60, true), across = square(10, 40, 20);
    const Relations r = analyse({outline, hole, across});
    EXPECT_EQ(r.targets, (Targets{{1, 0}}));
    EXPECT_EQ(r.occlusions, (Sets{{0, {2}}, {1, {2}}}));
    EXPECT_EQ(r.occludees, (Sets{{2, {0, 1}}}));
    auto covering = r.occludedPortionFor(1);
    ASSERT_TRUE(covering);
    // The covering contour comes back whole, not clipped to the part that overlaps the hole.
    EXPECT_TRUE(samePath(covering->get(), across.path()));
}

TEST(ContourRelationships, NegativeContourInsideAHoleIsNotCovered)
{
    // A negative contour lying wholly in the hole of a positive one: the
    // positive contour with its hole punched does not reach it.
    const Path outline = square(0, 0, 100), hole = square(10, 10, 80, true), inHole = square(30, 30, 20, true),
               across = square(5, 40, 15, true);
    const Relations r = analyse({outline, hole, inHole, across});
    EXPECT_EQ(r.targets, (Targets{{1, 0}, {2, 1}}));
    // The contour across the hole's edge is covered by the outline.
    EXPECT_TRUE(r.occlusions.contains(3));
    // Contour 0 covers contour 3 although it comes earlier in the input. Between opposite
    // directions the positive contour is on top, and input order does not decide.
    EXPECT_TRUE(r.occlusions.at(3).contains(0));
    // The key may be absent, and at() would then throw, so contains() has to come first.
    EXPECT_FALSE(r.occlusions.contains(2) && r.occlusions.at(2).contains(0));
}

TEST(ContourRelationships, OverlapsCoverByInputOrder)
{
    // Contours 2 and 5 overlap between 5 and 10 on both axes. The small squares far to the right
    // only shift the indices, which shows that the tables use input positions even when the
    // related contours are not neighbours.
    std::vector<Path> contours{square(500, 0, 5), square(600, 0, 5), square(0, 0, 10),
                               square(700, 0, 5), square(800, 0, 5), square(5, 5, 40)};
    const Relations r = analyse(contours);
    // Between two positive contours the later one lies on top, so 2 is covered by 5.
    EXPECT_EQ(r.occlusions, (Sets{{2, {5}}}));
    EXPECT_EQ(r.occludees, (Sets{{5, {2}}}));
    EXPECT_TRUE(r.targets.empty());

    // Two overlapping negative contours do not cover each other.
    const Relations negatives = analyse({square(0, 0, 10, true), square(5, 5, 10, true)});
    EXPECT_TRUE(negatives.occlusions.empty());
    EXPECT_TRUE(negatives.targets.empty());

    // Opposite directions without holes: the positive contour covers the negative one.
    const Relations mixed = analyse({square(0, 0, 10, true), square(5, 5, 10)});
    EXPECT_EQ(mixed.occlusions, (Sets{{0, {1}}}));

    // Drawing 5 before 2 swaps the roles, while the keys remain the original input indices and do
    // not become positions in the new order.
    const std::vector<std::int64_t> reversed{5, 2};
    const Relations drawn = r.ordered(reversed);
    EXPECT_EQ(drawn.occlusions, (Sets{{5, {2}}}));
    EXPECT_EQ(drawn.occludees, (Sets{{2, {5}}}));
    EXPECT_TRUE(drawn.duplicates.empty());
    const std::vector<std::int64_t> partial{5};
    // A relation survives only if both of its contours are listed.
    EXPECT_TRUE(r.ordered(partial).occlusions.empty());
    // An index listed twice takes its last position.
    const std::vector<std::int64_t> twice{2, 5, 2};
    // The last mention of 2 comes after 5, so the outcome is the same as for the order 5, 2.
    EXPECT_EQ(r.ordered(twice).occlusions, (Sets{{5, {2}}}));
}

TEST(ContourRelationships, Duplicates)
{
    const Path s = square(0, 0, 10);
    const Relations r = analyse({s, s, s, square(100, 0, 10)});
    // Equality is recorded symmetrically: every copy lists the other copies, but not itself.
    // Copies overlap completely, yet they become neither holes nor covers of one another.
    EXPECT_EQ(r.duplicates, (Sets{{0, {1, 2}}, {1, {0, 2}}, {2, {0, 1}}}));
    EXPECT_TRUE(r.targets.empty());
    EXPECT_TRUE(r.occlusions.empty());

    Relations withDuplicates = r;
    const std::vector<std::int64_t> order{0, 1, 2, 3};
    // Even an order that lists all contours in their original sequence yields no duplicates, so
    // they have to be read before reordering.
    EXPECT_TRUE(withDuplicates.ordered(order).duplicates.empty());
}

// With one contour, 0 is the only valid index. One past the end and a negative value both end the
// process instead of returning an empty path.
TEST(ContourRelationshipsDeathTest, KnockedOutNeedsAContourIndex)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Relations r = analyse({square(0, 0, 10)});
    EXPECT_DEATH(r.knockedOutFor(1), "");
    EXPECT_DEATH(r.knockedOutFor(-1), "");
}
