/*
 * Converts the fixtures' engine keyframes into stored ones, attaches them to small outlines and
 * passes the resulting paths through clipping, ordering, length estimation and slice mapping.
 * Results are judged by filled area on a pixel grid, by bounding boxes and by element comparison,
 * so most areas carry a tolerance. The bar is 100 long and 10 wide with evenly spaced ties, which
 * makes the expected area at progress p simply 1000 × p. The last two tests cover the numbering of
 * subpaths by their closes, on which the keyframe distances depend.
 */
#include "StrokeFixtures.h"
#include "VexillaLib/paths/PathClipping.h"

#include <gtest/gtest.h>

using namespace VexillaLib;
using namespace StrokeFixtures;
using Platform::LineCap;

namespace {

using RawKeyframe = Path::RawClipStrokeKeyframe;
using Store = Path::ClipStrokeKeyframeStore;

// Keeps the values as they are and changes only their types. The whole part of a distance names
// the subpath and the fraction the place along its outline, so 1.25 is a quarter of the way round
// subpath 1.
RawKeyframe raw(const Keyframe &k)
{
    return {Path::RawClipStrokeKeyframeFlags::make(k.flags), k.progress, Path::KeyframeDistance(k.distance0),
            Path::KeyframeDistance(k.distance1)};
}

Store::Set rawSet(const std::vector<Keyframe> &keys)
{
    Store::Set set;
    for (const Keyframe &k : keys)
        set.push_back(raw(k));
    return set;
}

// Each inner list becomes one keyframe set, in order, so a list's position is the set index later
// given to clipped. Without an argument the path has a single set, index 0, with the three bar
// ties.
Path barPath(std::initializer_list<std::vector<Keyframe>> sets = {barKeyframes()})
{
    std::vector<Store::Set> raws;
    for (const auto &s : sets)
        raws.push_back(rawSet(s));
    return Path::from(bar(), Store(raws));
}

// The window covers x from -10 to 130 and y from -10 to 20. That leaves room around the bar for
// caps and overshoot; whatever falls outside the window is not counted.
double area(const Path &p) { return filledArea(p.path(), -10, -10, 140, 30); }

} // namespace

TEST(PathClipping, PathsWithoutKeyframesAreShownWhole)
{
    // Three ways of having no keyframes: no store given, one empty set and two empty sets. Set 5
    // exists in none of them, and even progress 0 must return the outline unchanged instead of an
    // empty path.
    for (Path path : {Path::from(bar()), barPath({{}}), barPath({{}, {}})}) {
        for (double progress : {0.0, 0.5, 1.0}) {
            for (int64_t set : {0, 5}) {
                Path out = clipped(path, progress, set, LineCap::butt, false, {});
                EXPECT_EQ(out, path) << progress << " set " << set;
            }
        }
        const double values[] = {0.5};
        EXPECT_TRUE(mappedSlices(path, {0, 1}, values, 0, LineCap::round).empty());
    }
}

TEST(PathClipping, ClippedPathsCarryNoKeyframes)
{
    Path path = barPath();
    for (double progress : {0.0, 0.5, 1.0}) {
        Path out = clipped(path, progress, 0, LineCap::butt, false, {});
        EXPECT_TRUE(out.clipStrokeKeyframes().isEmpty()) << progress;
    }
    // Half of the bar is 500. With the inverse flag, progress 0.25 removes the first quarter and
    // keeps the other 750.
    EXPECT_NEAR(area(clipped(path, 0.5, 0, LineCap::butt, false, {})), 500, 4);
    EXPECT_NEAR(area(clipped(path, 0.25, 0, LineCap::butt, false, Path::RawClipStrokeFlags::inverse)), 750, 4);
    EXPECT_NEAR(area(clipped(path, 1.0, 0, LineCap::butt, false, {})), 1000, 4);
}

TEST(PathClipping, ChosenSetDecidesAndAnUnknownSetHasNoKeyframes)
{
    // Set 1 ties the bar in the opposite direction: drawn from the right end.
    std::vector<Keyframe> reversed = barKeyframes();
    // Only the progress values are mirrored; the distances stay. The list therefore runs from 1
    // down to 0, and progress 0.3 must cover x = 70 to 100 instead of 0 to 30.
    for (Keyframe &k : reversed)
        k.progress = 1 - k.progress;
    Path path = barPath({barKeyframes(), reversed});
    Path fromLeft = clipped(path, 0.3, 0, LineCap::butt, false, {});
    Path fromRight = clipped(path, 0.3, 1, LineCap::butt, false, {});
    EXPECT_NEAR(GkPathGetBoundingBox(fromLeft.path()).origin.x, 0, 1e-6);
    EXPECT_NEAR(GkPathGetBoundingBox(fromRight.path()).origin.x, 70, 1e-4);
    // A set the store does not have ties nothing: the outline is copied while anything is drawn.
    EXPECT_NEAR(area(clipped(path, 0.3, 7, LineCap::butt, false, {})), 1000, 4);
    // A negative index behaves like one past the end and must not be used to look up a set.
    EXPECT_NEAR(area(clipped(path, 0.3, -1, LineCap::butt, false, {})), 1000, 4);
}

TEST(PathClipping, MaskedResultStaysInsideTheOutline)
{
    Path path = barPath();
    // Drawn past the end with a round cap, the cap reaches beyond x = 100.
    Path loose = clipped(path, 1.2, 0, LineCap::round, false, {});
    // Progress runs on beyond the last tie: 1.2 puts the end of the stroke at x = 120, and the
    // round cap reaches further still. Hence the limit is 120 and not 100.
    GkRect box = GkPathGetBoundingBox(loose.path());
    EXPECT_GT(box.origin.x + box.size.width, 120);
    Path masked = clipped(path, 1.2, 0, LineCap::round, true, {});
    // Both outlines are drawn on the same grid, so the count can be required to be exactly zero.
    EXPECT_EQ(pixelsOutside(masked.path(), path.path(), -10, -10, 140, 30), 0);
    EXPECT_NEAR(area(masked), 1000, 4);
    // Even at 0.85 the cap ends at x = 90, inside the bar, so the mask leaves its 50 units whole.
    // A cap at the other end would lie at x < 0 and be masked off, which is why 50 is added once
    // and not twice.
    for (double progress : {0.1, 0.35, 0.6, 0.85}) {
        Path part = clipped(path, progress, 0, LineCap::square, true, {});
        EXPECT_EQ(pixelsOutside(part.path(), path.path(), -10, -10, 140, 30), 0) << progress;
        EXPECT_NEAR(area(part), 1000 * progress + 50, 6) << progress; // the square cap adds 5 × 10
    }
}

TEST(PathClipping, ClipOrderGroupsBySubpathThenProgress)
{
    Store::Set set = {raw({0, 0.7f, 1.1f, 1.6f}), raw({0, 0.2f, 1.2f, 1.5f}), raw({0, 0.9f, 0.1f, 0.6f}),
                      raw({0, 0.2f, 1.3f, 1.4f})};
    // The subpath of distance0 outranks progress: the keyframe with progress 0.9 comes first
    // because it is on subpath 0, ahead of those on subpath 1 with 0.2, 0.2 and 0.7.
    std::vector<RawKeyframe> sorted = clipOrdered(set);
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_EQ(sorted[0], set[2]);
    EXPECT_EQ(sorted[1], set[1]); // equal progress keeps the earlier order
    EXPECT_EQ(sorted[2], set[3]);
    EXPECT_EQ(sorted[3], set[0]);
    // Compound keyframes keep their order within their subpath.
    Store::Set ring = rawSet(ringKeyframes());
    // The swap puts progress 0.625 ahead of 0.25. Sorting by progress would undo it, so equality
    // with the swapped list shows that these ties are left in place.
    std::swap(ring[2], ring[5]);
    EXPECT_EQ(clipOrdered(ring), ring);
}

TEST(PathClipping, RingIsJoinedBeforeItIsClipped)
{
    // Each tie joins a point on the outer contour to one on the inner contour, so neither contour
    // can be clipped alone. The area must still grow in proportion to progress.
    Path path = Path::from(ring(), Store({rawSet(ringKeyframes())}));
    double whole = filledArea(path.path(), -60, -60, 120, 120);
    for (double progress : {0.25, 0.5, 0.75}) {
        Path out = clipped(path, progress, 0, LineCap::butt, false, {});
        EXPECT_NEAR(filledArea(out.path(), -60, -60, 120, 120), whole * progress, whole * 0.02) << progress;
    }
}

TEST(PathClipping, EstimatedLengthNeedsExactlyOneSet)
{
    EXPECT_NEAR(estimatedClipStrokeLength(barPath()), 100, 1e-4);
    // Two identical sets still give 0: the count decides, not whether the sets agree.
    EXPECT_EQ(estimatedClipStrokeLength(barPath({barKeyframes(), barKeyframes()})), 0);
    EXPECT_EQ(estimatedClipStrokeLength(Path::from(bar())), 0);
}

TEST(PathClipping, MappedSlices)
{
    // With the middle tie left out, a single interval spans the bar, and a value v falls at x =
    // 100 × v.
    std::vector<Keyframe> ends = {barKeyframes()[0], barKeyframes()[2]};
    Path path = barPath({ends});
    const double values[] = {0.4, 0.8};
    auto slices = mappedSlices(path, {0.25, 0.75}, values, 0, LineCap::round);
    ASSERT_EQ(slices.size(), 2u);
    for (const ClipStrokeMappedSlice &s : slices) {
        EXPECT_EQ(s.clippedProgress, (ClosedRange<float>{0.25f, 0.75f}));
        EXPECT_EQ(s.subpathIndex(), 0);
    }
    EXPECT_FLOAT_EQ(slices[0].progress(), 0.4f);
    // The centre is given where the cross-section lies on the unclipped bar; the transform then
    // carries it to its place in the clipped range. For the second value, 0.8, the same mapping
    // gives 0.25 + 0.8 × 0.5 = 0.65.
    EXPECT_NEAR(slices[0].center.x, 40, 1e-3);
    // 0.4 of the way through [0.25, 0.75] is 0.45: the cross-section at x = 40 moves to x = 45.
    GkPoint tip = GkPointApplyAffineTransform(slices[0].center, slices[0].transform);
    EXPECT_NEAR(tip.x, 45, 1e-3);
    EXPECT_NEAR(tip.y, 5, 1e-3);
    // One keyframe gives no slices.
    Path single = barPath({{barKeyframes()[0]}});
    EXPECT_TRUE(mappedSlices(single, {0, 1}, values, 0, LineCap::round).empty());
    // A corner tie is mapped as a plain one.
    std::vector<Keyframe> corner = ends;
    corner[0].flags = kGkPathClipStrokeKeyframeCorner;
    EXPECT_EQ(mappedSlices(barPath({corner}), {0, 1}, values, 0, LineCap::round).size(), 2u);
}

// Keyframes count subpaths by their closes; an outline part never closed must
// not shift them onto another subpath on the engine's side.
TEST(PathClipping, OpenSubpathsDoNotShiftTheNumbering)
{
    Platform::GkMutablePathPtr outline;
    outline.moveTo(200, 0);
    outline.lineTo(210, 0);
    outline.lineTo(205, 5);
    outline.moveTo(0, 0);
    outline.lineTo(100, 0);
    outline.lineTo(100, 10);
    outline.lineTo(0, 10);
    outline.close();
    outline.moveTo(300, 0); // left open at the end
    outline.lineTo(310, 0);
    Path path = Path::from(outline, Store({rawSet({barKeyframes()[0], barKeyframes()[2]})}));
    // Checked first because a path without keyframes is returned whole, and the failures below
    // would then point to the wrong cause.
    ASSERT_FALSE(path.clipStrokeKeyframes().isEmpty());
    Path out = clipped(path, 0.5, 0, LineCap::butt, false, {});
    // The window is widened to x = 330 so that leftovers of the open parts are seen. The first one
    // would fill 25 units, well above the tolerance of 4.
    EXPECT_NEAR(filledArea(out.path(), -10, -10, 340, 30), 500, 4);
    GkRect box = GkPathGetBoundingBox(out.path());
    // The open line at x = 300 has no area, so the bounding box is what shows that it is gone.
    EXPECT_NEAR(box.origin.x + box.size.width, 50, 1e-4);
    EXPECT_NEAR(estimatedClipStrokeLength(path), 100, 1e-4);
    const double values[] = {0.4};
    auto slices = mappedSlices(path, {0, 1}, values, 0, LineCap::round);
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_NEAR(slices[0].center.x, 40, 1e-3);
}

TEST(PathClipping, ClosedSubpathsOnly)
{
    using Steps = std::vector<std::pair<GkPathElementType, GkPoint>>;
    // Turns a step list into a path. A close ignores its point, which is why the tables leave it
    // empty.
    auto build = [](const Steps &steps) {
        Platform::GkMutablePathPtr p;
        for (auto [type, pt] : steps) {
            switch (type) {
            case kGkPathElementMoveToPoint: p.moveTo(pt.x, pt.y); break;
            case kGkPathElementAddLineToPoint: p.lineTo(pt.x, pt.y); break;
            default: p.close(); break;
            }
        }
        return p;
    };
    constexpr auto M = kGkPathElementMoveToPoint, L = kGkPathElementAddLineToPoint, Z = kGkPathElementCloseSubpath;
    struct Case {
        const char *name;
        Steps in, out;
    };
    // Open parts vanish wherever they stand. A segment following a close starts at the closed
    // subpath's start, so the expected path has an explicit move to (2, 2) there. A repeated close
    // stays, since it counts as a subpath of its own.
    const Case cases[] = {
        {"closed", {{M, {0, 0}}, {L, {1, 0}}, {Z, {}}}, {{M, {0, 0}}, {L, {1, 0}}, {Z, {}}}},
        {"open first", {{M, {5, 5}}, {L, {6, 5}}, {M, {0, 0}}, {L, {1, 0}}, {Z, {}}}, {{M, {0, 0}}, {L, {1, 0}}, {Z, {}}}},
        {"open last", {{M, {0, 0}}, {L, {1, 0}}, {Z, {}}, {M, {5, 5}}, {L, {6, 5}}}, {{M, {0, 0}}, {L, {1, 0}}, {Z, {}}}},
        {"segment after close", {{M, {2, 2}}, {L, {3, 2}}, {Z, {}}, {L, {2, 5}}, {Z, {}}},
         {{M, {2, 2}}, {L, {3, 2}}, {Z, {}}, {M, {2, 2}}, {L, {2, 5}}, {Z, {}}}},
        {"move and close kept", {{M, {0, 0}}, {Z, {}}, {Z, {}}}, {{M, {0, 0}}, {Z, {}}, {Z, {}}}},
    };
    for (const Case &c : cases) {
        Platform::GkMutablePathPtr in = build(c.in);
        Platform::GkPathPtr out = closedSubpathsOnly(in);
        EXPECT_TRUE(GkPathEqualToPath(out.get(), build(c.out))) << c.name;
        // The number of closes must survive, or keyframe distances would name different subpaths
        // afterwards.
        EXPECT_EQ(closedSubpathCount(out.get()), closedSubpathCount(in)) << c.name;
    }
    // Nothing to change: the same path, no copy.
    Platform::GkMutablePathPtr plain = bar();
    EXPECT_EQ(closedSubpathsOnly(plain).get(), static_cast<GkPathRef>(plain));
}
