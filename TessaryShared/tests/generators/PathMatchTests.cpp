/*
 * Checks how the subpaths of a source symbol are paired with those of an augmented symbol, which
 * may hold extra shapes or a shifted copy. Each subpath is reduced to a record of index, tight
 * bounding box and element kinds, and two subpaths pair up when their kinds agree and their boxes
 * lie within a tolerance. The plain constructor compares boxes where they stand, while aligned
 * first allows for a common shift and accepts only a complete match. Both report the index map and
 * the indices left over on either side.
 */
#include "TessaryShared/generators/PathMatch.h"

#include "GeneratorFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace TessaryShared;
using GeneratorTesting::addCircle;
using GeneratorTesting::addRect;
using Map = std::map<SubpathIndex, SubpathIndex>;

SubpathsByIndex subpathsOf(const Platform::GkMutablePathPtr &path) { return subpathsByIndex(path); }

// Copies each subpath shifted by the same amount under its old index. Ownership of the created
// path passes to the result through adopt.
SubpathsByIndex moved(const SubpathsByIndex &paths, double dx, double dy)
{
    const GkAffineTransform t = GkAffineTransformMakeTranslation(dx, dy);
    SubpathsByIndex result;
    for (const auto &[index, path] : paths)
        result.emplace(index, Platform::GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(path.get(), &t)));
    return result;
}

// A circle, a square and a small circle: three different subpaths.
Platform::GkMutablePathPtr threeShapes()
{
    Platform::GkMutablePathPtr p;
    addCircle(p, 50, 50, 40);
    addRect(p, 10, 10, 20, 20);
    addCircle(p, 70, 70, 5);
    return p;
}

// A record is compared by value, index included: the same path under index 4 is a different
// record, and index 1 sorts before 3.
TEST(PathMatch, RecordsUseTightBoundsAndElementKinds)
{
    Platform::GkMutablePathPtr p;
    // A quadratic whose control point lies far outside the curve.
    p.moveTo(0, 0);
    // Halfway along, the curve's height is 2 × 0.5 × 0.5 × 100 = 50, whereas a box around the
    // control point would be 100 high.
    p.quadTo(50, 100, 100, 0);
    p.close();
    const PathMatch::SymbolCompare record(3, p.snapshot());
    EXPECT_EQ(record.elementTypes, (std::vector<GkPathElementType>{kGkPathElementMoveToPoint,
                                                                   kGkPathElementAddQuadCurveToPoint,
                                                                   kGkPathElementCloseSubpath}));
    EXPECT_DOUBLE_EQ(record.boundingBoxOfPath.size.height, 50); // the curve's peak, not the control point
    EXPECT_TRUE(record == PathMatch::SymbolCompare(3, p.snapshot()));
    EXPECT_FALSE(record == PathMatch::SymbolCompare(4, p.snapshot()));
    EXPECT_TRUE(PathMatch::SymbolCompare(1, p.snapshot()) < record);
}

TEST(PathMatch, IdenticalSymbolsMatchEverySubpathToItself)
{
    const SubpathsByIndex shapes = subpathsOf(threeShapes());
    const PathMatch match(shapes, shapes, 0.2);
    EXPECT_EQ(match.subpathIndexMap, (Map{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_TRUE(match.unmatchedSourceIndices.empty());
    EXPECT_TRUE(match.unmatchedAugmentedIndices.empty());
}

// Source subpaths are taken in index order, and each augmented subpath can be used once. The extra
// strip of 100 by 5 fits no source shape, so index 0 is left over and the three shapes map to one
// index higher.
TEST(PathMatch, PlainMatchIsFirstFitByIndex)
{
    // Augmented: an extra rectangle first, then the three shapes.
    Platform::GkMutablePathPtr augmented;
    addRect(augmented, 0, 0, 100, 5);
    addCircle(augmented, 50, 50, 40);
    addRect(augmented, 10, 10, 20, 20);
    addCircle(augmented, 70, 70, 5);
    const PathMatch match(subpathsOf(threeShapes()), subpathsOf(augmented), 0.2);
    EXPECT_EQ(match.subpathIndexMap, (Map{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(match.unmatchedAugmentedIndices, (SubpathIndexSet{0}));

    // Two source subpaths that fit one augmented subpath: the lower index takes it.
    Platform::GkMutablePathPtr twins;
    addRect(twins, 10, 10, 20, 20);
    // Offset by 0.1, this twin also lies within the tolerance of 0.2, so both would fit the single
    // augmented square.
    addRect(twins, 10.1, 10, 20, 20);
    Platform::GkMutablePathPtr one;
    addRect(one, 10, 10, 20, 20);
    const PathMatch shared(subpathsOf(twins), subpathsOf(one), 0.2);
    EXPECT_EQ(shared.subpathIndexMap, (Map{{0, 0}}));
    EXPECT_EQ(shared.unmatchedSourceIndices, (SubpathIndexSet{1}));
    EXPECT_TRUE(shared.unmatchedAugmentedIndices.empty());
}

TEST(PathMatch, SameBoxWithOtherElementsDoesNotMatch)
{
    // A square of lines against the same square drawn with a cubic side.
    Platform::GkMutablePathPtr lines;
    addRect(lines, 0, 0, 10, 10);
    Platform::GkMutablePathPtr curved;
    curved.moveTo(0, 0);
    // Both control points lie on the straight edge, so the curve covers the same line and the box
    // stays 10 by 10. Only the element kind differs, which is enough to prevent a match.
    curved.cubicTo(3, 0, 7, 0, 10, 0);
    curved.lineTo(10, 10);
    curved.lineTo(0, 10);
    curved.close();
    const PathMatch match(subpathsOf(lines), subpathsOf(curved), 0.2);
    EXPECT_TRUE(match.subpathIndexMap.empty());
    EXPECT_EQ(match.unmatchedSourceIndices, (SubpathIndexSet{0}));
    EXPECT_EQ(match.unmatchedAugmentedIndices, (SubpathIndexSet{0}));
}

TEST(PathMatch, ToleranceEdges)
{
    // Values that are exact in binary: a difference of exactly 0.2 matches.
    const struct {
        double from, to;
        bool matches;
    } cases[] = {
        {1.0, 1.2, true}, {1.0, 1.3, false}, {1.0, 0.8, true}, {1.0, 0.75, false}, {1.0, 1.0, true},
    };
    for (const auto &c : cases) {
        Platform::GkMutablePathPtr source, augmented;
        addRect(source, c.from, 0, 10, 10);
        addRect(augmented, c.to, 0, 10, 10);
        const PathMatch match(subpathsOf(source), subpathsOf(augmented), 0.2);
        EXPECT_EQ(match.subpathIndexMap.size() == 1, c.matches) << c.from << " → " << c.to;
    }
}

// A comparison with NaN is false, so even a path set against itself is not within the tolerance.
// Both forms have to report the subpath as unmatched rather than pair it.
TEST(PathMatch, BoxesThatAreNotNumbersNeverMatch)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Platform::GkMutablePathPtr degenerate;
    degenerate.moveTo(nan, nan);
    degenerate.lineTo(nan, nan);
    degenerate.close();
    const SubpathsByIndex paths = subpathsOf(degenerate);
    const PathMatch match(paths, paths, 0.2);
    EXPECT_EQ(match.unmatchedSourceIndices, (SubpathIndexSet{0}));
    EXPECT_EQ(match.unmatchedAugmentedIndices, (SubpathIndexSet{0}));
    EXPECT_EQ(PathMatch::aligned(paths, paths, 0.2).unmatchedSourceIndices, (SubpathIndexSet{0}));
}

TEST(PathMatch, ShiftedCopyMatchesOnlyWhenAligned)
{
    const SubpathsByIndex source = subpathsOf(threeShapes());
    // The derived symbol: an enclosure ring in front, then the source shifted by (30, -12).
    Platform::GkMutablePathPtr ring;
    // The ring's circles have the same element kinds as the source circles, but they are 140 and
    // 128 across against 80 and 10, so no shift can make them fit.
    addCircle(ring, 80, 40, 70);
    addCircle(ring, 80, 40, 64);
    SubpathsByIndex augmented = subpathsOf(ring);
    // The ring holds indices 0 and 1, so the copies move to 2, 3 and 4. Without that step emplace
    // would keep the ring's entries and leave out the first two copies.
    for (const auto &[index, path] : moved(source, 30, -12))
        augmented.emplace(index.advanced(2), path);

    // The boxes are 30 and 12 away from the originals, far beyond the tolerance, so comparing them
    // in place cannot pair everything.
    const PathMatch plain(source, augmented, 0.2);
    EXPECT_FALSE(plain.unmatchedSourceIndices.empty());

    const PathMatch aligned = PathMatch::aligned(source, augmented, 0.2);
    EXPECT_EQ(aligned.subpathIndexMap, (Map{{0, 2}, {1, 3}, {2, 4}}));
    EXPECT_TRUE(aligned.unmatchedSourceIndices.empty());
    EXPECT_EQ(aligned.unmatchedAugmentedIndices, (SubpathIndexSet{0, 1}));
    // The same pairs as an unshifted copy.
    EXPECT_EQ(PathMatch::aligned(source, source, 0.2).subpathIndexMap, (Map{{0, 0}, {1, 1}, {2, 2}}));
}

// Alignment is all or nothing. Two of the three shapes are exactly in place here, yet no pair is
// reported and every index on both sides counts as unmatched, so a caller never sees a partial map
// from aligned.
TEST(PathMatch, AlignedFormWithoutAFullMatchMatchesNothing)
{
    const SubpathsByIndex source = subpathsOf(threeShapes());
    // The big circle is there, but the square is missing.
    Platform::GkMutablePathPtr partial;
    addCircle(partial, 50, 50, 40);
    addCircle(partial, 70, 70, 5);
    const PathMatch none = PathMatch::aligned(source, subpathsOf(partial), 0.2);
    EXPECT_TRUE(none.subpathIndexMap.empty());
    EXPECT_EQ(none.unmatchedSourceIndices, (SubpathIndexSet{0, 1, 2}));
    EXPECT_EQ(none.unmatchedAugmentedIndices, (SubpathIndexSet{0, 1}));

    // An empty source gives an empty map with no source index left over, and the whole augmented
    // side stays unmatched. An empty map alone therefore does not mean failure; the unmatched
    // source indices tell the two cases apart.
    const PathMatch empty = PathMatch::aligned({}, source, 0.2);
    EXPECT_TRUE(empty.subpathIndexMap.empty());
    EXPECT_TRUE(empty.unmatchedSourceIndices.empty());
    EXPECT_EQ(empty.unmatchedAugmentedIndices, (SubpathIndexSet{0, 1, 2}));
}

} // namespace
