/*
 * Tests clip stroke attachments in two stages. The first tests cover the text form, which must
 * survive printing and parsing unchanged and is also what JSON stores. The last covers resolved
 * attachments, which applying() uses to transform or hide whole subpaths. It compares points
 * exactly and checks that subpath numbering and keyframes hold, since keyframes refer to subpaths
 * by number.
 */
#include "StrokeFixtures.h"
#include "VexillaLib/paths/ClipStrokeAttachment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// Points compared exactly.
static bool operator==(const GkPoint &a, const GkPoint &b) { return a.x == b.x && a.y == b.y; }

using namespace VexillaLib;

namespace {

using Store = Path::ClipStrokeKeyframeStore;

// Three unit squares side by side, each closed, with a keyframe on subpath 2.
Path threeSquares()
{
    Platform::GkMutablePathPtr p;
    for (int i = 0; i < 3; ++i) {
        double x = 10.0 * i;
        p.moveTo(x, 0);
        p.lineTo(x + 1, 0);
        p.lineTo(x + 1, 1);
        p.lineTo(x, 1);
        p.close();
    }
    // The whole part of a distance names the subpath and the fraction the place along it, so both
    // ends lie on the third square.
    Path::RawClipStrokeKeyframe k{{}, 0.5f, Path::KeyframeDistance(2.25), Path::KeyframeDistance(2.75)};
    return Path::from(p, Store({{k}}));
}

std::vector<GkPoint> subpathPoints(const Path &path, int64_t index)
{
    std::vector<GkPoint> points;
    // Subpaths are counted by their closes, so an open one would run into the next.
    int64_t subpath = 0;
    Platform::forEachElement(path.path(), [&](const GkPathElement &e) {
        // A close has no points, so it must return before the index below, pointCount - 1, is
        // formed.
        if (e.type == kGkPathElementCloseSubpath) {
            ++subpath;
            return;
        }
        // The last point of an element is its end point; control points are skipped.
        if (subpath == index)
            points.push_back(e.points[Platform::pointCount(e.type) - 1]);
    });
    return points;
}

} // namespace

TEST(ClipStrokeAttachment, TextForm)
{
    ClipStrokeAttachment a{ClipStrokeAttachmentFlags::make(5), 2, 0, 1, {3, 4}};
    EXPECT_EQ(a.svgString(), "1 5 2 0 1 3 4");
    ClipStrokeAttachment bare{ClipStrokeAttachmentFlags::make(5), 2, 0, 1, {}};
    // An empty list leaves a trailing blank, which parsing must accept.
    EXPECT_EQ(bare.svgString(), "1 5 2 0 1 ");
    EXPECT_EQ(ClipStrokeAttachment::fromSvgString(a.svgString()), a);
    EXPECT_EQ(ClipStrokeAttachment::fromSvgString(bare.svgString()), bare);
    // Runs of blanks read like one; signs are allowed.
    EXPECT_EQ(ClipStrokeAttachment::fromSvgString("  1 5  2 +0 1 3   4 "), a);
    // The lowest 64-bit value is written as a subtraction because 9223372036854775808 does not fit
    // a signed literal.
    ClipStrokeAttachment negative{{}, -1, -2, -9223372036854775807 - 1, {-4}};
    EXPECT_EQ(ClipStrokeAttachment::fromSvgString(negative.svgString()), negative);
}

TEST(ClipStrokeAttachment, MalformedTextsReadAsNothing)
{
    // Besides missing fields and stray characters, these go one past the limits: 4294967296 for
    // the unsigned 32-bit flags and 9223372036854775808 for a signed 64-bit field. A tab does not
    // count as a blank.
    const char *texts[] = {
        "", "1", "2 5 2 0 1 3", "1 5 2 0", "1 5 2 0 1 x", "1 5 2 0 1 3.5", "1 -5 2 0 1", "1 4294967296 2 0 1",
        "1 5 9223372036854775808 0 1", "1 5 2 0 1 +-3", "1 5 2 0 1 3\t4", "01x 5 2 0 1", "1 5 2 0 1 -",
    };
    for (const char *text : texts)
        EXPECT_FALSE(ClipStrokeAttachment::fromSvgString(text)) << '"' << text << '"';
    // The largest flags value still fits, and the list may be absent without a trailing blank.
    EXPECT_TRUE(ClipStrokeAttachment::fromSvgString("1 4294967295 2 0 1"));
}

TEST(ClipStrokeAttachment, CodedAsItsText)
{
    ClipStrokeAttachment a{ClipStrokeAttachmentFlags::ignoreRotation, 1, 2, 3, {7}};
    nlohmann::json j = a;
    EXPECT_EQ(j, "1 2 1 2 3 7");
    EXPECT_EQ(j.get<ClipStrokeAttachment>(), a);
    try {
        nlohmann::json("").get<ClipStrokeAttachment>();
        FAIL() << "an empty string decoded";
    } catch (const PathCodingError &e) {
        EXPECT_EQ(e.kind(), PathCodingError::Kind::dataCorrupted);
        EXPECT_STREQ(e.what(), "Invalid ClipStrokeAttachment string");
    }
    // A JSON value of the wrong type must give the same exception type as a bad string.
    EXPECT_THROW(nlohmann::json(5).get<ClipStrokeAttachment>(), PathCodingError);
}

TEST(ClipStrokeAttachment, ApplyingMovesHidesOrKeepsSubpaths)
{
    Path path = threeSquares();
    // No attachments: same elements and keyframes.
    Path same = applying(path, {});
    EXPECT_EQ(same, path);
    EXPECT_EQ(same.clipStrokeKeyframes(), path.clipStrokeKeyframes());

    // Hidden subpath 1: a move to the origin and a close; three closed subpaths still.
    std::vector<ResolvedClipStrokeAttachment> hide = {{{1}, std::nullopt, 0}};
    // An attachment without a transform hides its subpath. The stub left behind keeps the third
    // square at index 2, so its keyframe at 2.25 still points to it.
    Path hidden = applying(path, hide);
    EXPECT_EQ(closedSubpathCount(hidden.path()), 3);
    auto points = subpathPoints(hidden, 1);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].x, 0);
    EXPECT_EQ(points[0].y, 0);
    EXPECT_EQ(subpathPoints(hidden, 0), subpathPoints(path, 0));
    EXPECT_EQ(subpathPoints(hidden, 2), subpathPoints(path, 2));
    EXPECT_EQ(hidden.clipStrokeKeyframes(), path.clipStrokeKeyframes());

    // Two attachments on subpath 2: the first in the list wins.
    std::vector<ResolvedClipStrokeAttachment> both = {{{2}, GkAffineTransformMakeTranslation(10, 0), 0},
                                                      {{2}, GkAffineTransformMakeRotation(1), 0}};
    // Only the translation may act, taking x = 20 to 30; adding or choosing the rotation would
    // break the exact comparison below.
    Path moved = applying(path, both);
    auto before = subpathPoints(path, 2), after = subpathPoints(moved, 2);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].x, before[i].x + 10);
        EXPECT_EQ(after[i].y, before[i].y);
    }
    EXPECT_EQ(subpathPoints(moved, 1), subpathPoints(path, 1));

    // Subpaths past the end change nothing.
    std::vector<ResolvedClipStrokeAttachment> beyond = {{{5, 9}, std::nullopt, 0}};
    // The path has subpaths 0 to 2, so 5 and 9 match none and nothing is hidden.
    EXPECT_EQ(applying(path, beyond), path);
}
