/*
 * Two operations on glyph outlines are tested: giving capsule-shaped contours keyframes that draw
 * them from left to right, and growing an outline into an eraser shape around itself. For
 * keyframes, the expected distances are arc lengths measured here side by side and divided by the
 * full length. For erasers, the grown bounds are compared with the original square within a small
 * tolerance, since the grown shape has rounded corners.
 */
#include "GlyphFixtures.h"

#include "platform/geometry/PathOps.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VexillaLib;
using namespace GlyphFixtures;
using Keyframe = Path::RawClipStrokeKeyframe;
using Store = Path::ClipStrokeKeyframeStore;
using Weight = Symbol::Weight;

namespace {

// The raw values are set directly, because the expected distances are computed as plain fractions
// of the contour's length.
Keyframe keyframeAt(float progress, float d0, float d1)
{
    Keyframe k;
    k.progress = progress;
    k.distance0.rawValue = d0;
    k.distance1.rawValue = d1;
    return k;
}

// The wide (x -3..13) and the narrow (x -1..11) capsule around (0, 0)-(10, 0),
// as a glyph whose outline stays where it is.
Glyph capsules()
{
    // The widths 2 and 6 give radii 1 and 3 around the same line. Contour 0 is the wide capsule
    // and contour 1 the narrow one.
    const auto path = capsulePath({0, 0}, {10, 0}, 2, 6);
    // This form takes an advance instead of margins and does not move the outline: the left margin
    // becomes -3 and the right one 16 - 13 = 3.
    auto g = Glyph::make(path.get(), 16.0, std::nullopt, 100);
    EXPECT_TRUE(g);
    return *g;
}

// One closed contour from an element string (M, L, C, Q, Z) over a 10 x 2 bar.
Path contourOf(const std::string &letters)
{
    Path p;
    Gk::Point at(0, 0);
    // Counts the points handed out, not the letters: 'Z' takes none. The seventh corner repeats
    // the first one, after which the cycle starts over.
    int step = 0;
    auto nextPoint = [&] {
        static const Gk::Point corners[] = {{0, -1}, {10, -1}, {11, 0}, {10, 1}, {0, 1}, {-1, 0}, {0, -1}};
        at = corners[step++ % 7];
        return at;
    };
    for (char c : letters) {
        switch (c) {
        case 'M': p.move(nextPoint()); break;
        case 'L': p.addLine(nextPoint()); break;
        case 'Q': p.addQuadCurve(nextPoint(), at); break;
        case 'C': {
            // Both control points are ends of the segment, so the curve runs straight. The cases
            // differ in the kinds and order of their elements, not in real roundness.
            Gk::Point from = at, to = nextPoint();
            p.addCurve(to, from, to);
            break;
        }
        case 'Z': p.closeSubpath(); break;
        }
    }
    return p;
}

} // namespace

TEST(SlashKeyframes, NarrowCapsuleIsDrawnFromLeftToRight)
{
    // The narrow capsule is taken out alone, so it becomes contour 0 of a new glyph and its
    // distances lie on subpath 0.
    auto narrow = Glyph::make(capsules().contour(1)->get(), 12.0, std::nullopt, 100);
    ASSERT_TRUE(narrow);
    Glyph g = *narrow;
    g.synthesizeSlashKeyframes({0});

    // The arc lengths walked around the narrow capsule, each quarter arc measured
    // on its own: two arcs, the bottom side, two arcs, the closing top side.
    const double k = 0.5519150244935106;
    auto arc = [](GkPoint a, GkPoint b, GkPoint c, GkPoint d) {
        const GkPoint points[4] = {a, b, c, d};
        return GkSegmentLength(points, 4, 0.5);
    };
    // The walk begins at the top left end (0, 1) and goes round the left cap first. The sum grows
    // in the same order as the elements, since the result is compared for equality at the end.
    double walked = arc({0, 1}, {-k, 1}, {-1, k}, {-1, 0});
    walked += arc({-1, 0}, {-1, -k}, {-k, -1}, {0, -1});
    const double bottomLeft = walked, bottomRight = walked + 10;
    walked = bottomRight;
    walked += arc({10, -1}, {10 + k, -1}, {11, -k}, {11, 0});
    walked += arc({11, 0}, {11, k}, {10 + k, 1}, {10, 1});
    const double topRight = walked, topLeft = walked + 10, total = topLeft;
    // The top side's left end lies at the full length and wraps to 0.
    const Store expected{{keyframeAt(0, static_cast<float>(bottomLeft / total), 0),
                          keyframeAt(1, static_cast<float>(bottomRight / total), static_cast<float>(topRight / total))}};
    // With q one quarter arc: 2q / total, 0.5 and (4q + 10) / total.
    const double q = arc({0, 1}, {-k, 1}, {-1, k}, {-1, 0});
    const auto &set = g.path().clipStrokeKeyframes()[0];
    ASSERT_EQ(set.size(), 2u);
    EXPECT_NEAR(set[0].distance0.rawValue, 2 * q / (20 + 4 * q), 1e-6);
    EXPECT_NEAR(set[1].distance0.rawValue, 0.5, 1e-6);
    EXPECT_NEAR(set[1].distance1.rawValue, (4 * q + 10) / (20 + 4 * q), 1e-6);
    EXPECT_EQ(g.path().clipStrokeKeyframes(), expected);

    // Among other contours the keyframes move to the capsule's own subpath.
    Glyph both = capsules();
    // Index 5 names no contour and is passed over without disturbing the work on contour 1.
    both.synthesizeSlashKeyframes({1, 5});
    EXPECT_TRUE(both.contours()[0].clipStrokeKeyframes().isEmpty());
    const auto keyframes = both.path().clipStrokeKeyframes().flattenedKeyframes();
    ASSERT_EQ(keyframes.size(), 2u);
    for (const Keyframe &kf : keyframes) {
        EXPECT_EQ(kf.distance0.subpathIndex(), 1);
        EXPECT_EQ(kf.distance1.subpathIndex(), 1);
    }
    both.synthesizeSlashKeyframes({0});
    // The second call adds two keyframes for contour 0 and keeps the two that contour 1 already
    // has.
    EXPECT_EQ(both.path().clipStrokeKeyframes().flattenedKeyframes().size(), 4u);
}

TEST(SlashKeyframes, OnlyCapsuleShapedContoursChange)
{
    struct Case { const char *letters; bool capsule; };
    // A contour always ends in a close, so of the seven-element forms only the
    // one whose close is the second side occurs.
    const Case cases[] = {
        {"MCCLCCZ", true},  {"MLCCLCCZ", true}, {"MCLCCLCZ", true}, {"MCCLCCLZ", true},
        {"MLCCLZ", false},  {"MLCCLCQZ", false}, {"MLLCLCCZ", false}, {"MCCCCCCZ", false},
        {"MCLCCCCZ", false}, {"MLCCLCCLZ", false},
    };
    for (const Case &c : cases) {
        Path contour = contourOf(c.letters);
        // The contour starts with a keyframe of its own, so a rejected shape must keep something
        // real and an accepted one must change it.
        const Store old{{keyframeAt(0.5f, 0.1f, 0.2f)}};
        contour.setClipStrokeKeyframes(old);
        const std::vector<Path> parts{contour};
        auto g = Glyph::make(parts, std::nullopt, std::nullopt, CompositionAnchorStore::empty, 100);
        ASSERT_TRUE(g) << c.letters;
        // Read from the glyph just before the call, so the comparison shows the effect of the call
        // alone.
        const Store before = g->path().clipStrokeKeyframes();
        g->synthesizeSlashKeyframes({0});
        if (c.capsule)
            EXPECT_NE(g->path().clipStrokeKeyframes(), before) << c.letters;
        else
            EXPECT_EQ(g->path().clipStrokeKeyframes(), before) << c.letters;
    }

    Glyph g = capsules();
    const Glyph untouched = g;
    g.synthesizeSlashKeyframes({});
    EXPECT_EQ(g, untouched);
    EXPECT_EQ(g.path().clipStrokeKeyframes(), untouched.path().clipStrokeKeyframes());
}

TEST(Erasers, SquareGrowsByHalfTheWidthAroundItself)
{
    // The left margin moves the square to x 10..50, and the regular weight grows it by 7 on each
    // side: x 3..57 and y -7..47. The advance stays 10 + 40 + 10 = 60, so the new left margin is
    // 3.
    const Glyph g = glyphOf(rect(0, 0, 40, 40), 10, 10);
    const auto [count, eraser] = g.eraserStroke(Weight::regular);
    EXPECT_EQ(count, 1);
    // The grown shape comes first and the original contour after it; the returned count covers
    // only the grown ones.
    ASSERT_EQ(eraser.numContours(), 2);
    const auto grown = Glyph::boundsOf(eraser.contours()[0].path());
    ASSERT_TRUE(grown);
    EXPECT_NEAR(grown->minX, 3, 0.02);
    EXPECT_NEAR(grown->minY, -7, 0.02);
    EXPECT_NEAR(grown->maxX, 57, 0.02);
    EXPECT_NEAR(grown->maxY, 47, 0.02);
    EXPECT_EQ(eraser.contours()[1], rect(10, 0, 50, 40));
    EXPECT_NEAR(eraser.xAdvance(), 60, 1e-9);
    EXPECT_NEAR(*eraser.leftMargin(), 3, 0.02);
    EXPECT_EQ(eraser.pointSize(), 100);
    EXPECT_FALSE(eraser.rotateAnchor());
    EXPECT_EQ(eraser.anchors(), CompositionAnchorStore::empty);

    // Rounded corners: the grown square's corner region is cut.
    EXPECT_TRUE(Platform::containsPoint(eraser.contours()[0].path(), {4, 20}));
    EXPECT_FALSE(Platform::containsPoint(eraser.contours()[0].path(), {3.5, -6.5}));
}

TEST(Erasers, WidthsByWeight)
{
    const Glyph g = glyphOf(rect(0, 0, 40, 40), std::nullopt, std::nullopt);
    auto grownBy = [&](Weight w) {
        const auto eraser = g.eraserStroke(w).second;
        // The square's bottom edge is at y 0, so the negated lower bound is the growth itself.
        return -Glyph::boundsOf(eraser.contours()[0].path())->minY;
    };
    // Indexed by the weight's raw value, so the table needs an entry for each case in that order.
    const double expected[] = {4, 5, 6, 7, 7.5, 8, 8, 8.5, 8.5};
    for (Weight w : Weight::allCases())
        EXPECT_NEAR(grownBy(w), expected[w.rawValue()], 0.02) << w.description();
}

TEST(Erasers, OverlappingContoursMergeAndAnEmptyGlyphGivesNone)
{
    // The squares overlap between 10 and 20. Their grown shapes merge into one contour, and the
    // two originals follow it, which makes three.
    Path two = rect(0, 0, 20, 20);
    addRect(two, 10, 10, 30, 30);
    const Glyph g = glyphOf(two, std::nullopt, std::nullopt);
    const auto [count, eraser] = g.eraserStroke(Weight::bold);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(eraser.numContours(), 3);

    Glyph empty = glyphOf(rect(0, 0, 10, 10), 2, 3);
    // Dropping the contours leaves the advance at 2 + 10 + 3 = 15, and the empty eraser must still
    // carry it.
    empty.keepContours({});
    const auto [none, result] = empty.eraserStroke(Weight::black);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(result.numContours(), 0);
    EXPECT_EQ(result.xAdvance(), 15);
}
