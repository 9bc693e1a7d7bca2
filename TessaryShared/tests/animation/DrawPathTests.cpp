/*
 * Checks how a partly drawn stroke is mixed between two values and how shapes attached to it
 * follow its tip. Small builders make a bar with a square at its right end; the tests call mixed()
 * on a start and a target value and read the result back from subpath bounding boxes. DrawPath
 * holds stroke and shapes in one path, DrawPathAttachment keeps the shape in a path of its own, so
 * the same motion is checked for both. Attachments and metadata are parallel lists, paired by
 * position. The last test covers attachment timing and the inverse of the draw curve.
 */
#include "TessaryShared/drawguides/DrawPath.h"
#include "TessaryShared/tests/animationvalues/KeyframedBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace TessaryShared;
using VexillaLib::AttachmentMetadata;
using VexillaLib::ClipStrokeAttachment;
using VexillaLib::Path;

namespace {

// A 10 x 10 square with its left edge at x.
Platform::GkPathPtr square(double x)
{
    Platform::GkMutablePathPtr path;
    path.moveTo(x, 0);
    path.lineTo(x + 10, 0);
    path.lineTo(x + 10, 10);
    path.lineTo(x, 10);
    path.close();
    return path.snapshot();
}

// An attachment of the given subpath riding on subpath 0 of the stroke,
// designed where the stroke ends (progress 1).
ClipStrokeAttachment riding(std::int64_t subpath)
{
    // The index counts subpaths of the path that holds the shape: 1 for a square appended to the
    // bar, 0 for a square in an attachmentPath of its own.
    ClipStrokeAttachment attachment;
    attachment.flags = VexillaLib::ClipStrokeAttachmentFlags::hasStartProgress;
    attachment.subpathIndices = {subpath};
    return attachment;
}
// The anchor is the centre of square(100), which spans 100 to 110 across and 0 to 10 down, so a
// tip at the end of the bar leaves the square where it was built.
const AttachmentMetadata atTheEnd{1, 0, VexillaLib::Anchor(105, 5)};

// The left edge of a subpath, or none once it is hidden (folded to a point).
std::optional<double> leftEdge(const Path &path, std::size_t subpath)
{
    const std::vector<Path> parts = path.subpaths();
    // An index past the last subpath gives none as well, so a caller cannot tell a dropped subpath
    // from a folded one.
    if (subpath >= parts.size())
        return std::nullopt;
    const GkRect box = GkPathGetBoundingBox(parts[subpath].path());
    // The squares are 10 points wide, so a box narrower than 1 point means the shape was folded
    // away, not just moved.
    if (GkRectIsNull(box) || box.size.width < 1)
        return std::nullopt;
    return box.origin.x;
}

// The 100-point bar drawn left to right, with a square at its right end as
// subpath 1 that rides on the tip.
DrawPath barWithHead(double percentage, bool drawOff = false, bool reverse = false)
{
    DrawPath value;
    value.path = Fixtures::keyframedBar();
    // The order matters: appended after the bar, the square becomes subpath 1, the index that
    // riding(1) names.
    value.path.appendPath(square(100).get(), {});
    value.percentage = percentage;
    value.attachments = std::vector{riding(1)};
    value.metadata = {atTheEnd};
    value.drawOff = drawOff;
    value.reverse = reverse;
    return value;
}

TEST(DrawPathMixing, TheDrawnFractionMovesAndStaysWithinTheStroke)
{
    struct Case {
        double from, to, amount, expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The expected value is from + (to - from) * amount, kept within 0 and 1: from 1 to 0 at 0.25
    // gives 0.75, and an amount of 1.5 stops at 1. A NaN amount must yield the start value, not
    // spread into the fraction.
    const Case cases[] = {
        {0, 1, 0, 0},      {0, 1, 1, 1},     {0, 1, 0.25, 0.25}, {1, 0, 0.25, 0.75},
        {0, 1, -0.5, 0},   {0, 1, 1.5, 1},   {0, 1, nan, 0},     {0.2, 0.2, 0.7, 0.2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " at " + std::to_string(c.amount));
        // Mixing hands back the target outline when there is nothing to attach and moves subpaths
        // otherwise, so the fraction is checked with and without attachments.
        for (const bool withAttachments : {false, true}) {
            DrawPath from = barWithHead(c.from), to = barWithHead(c.to);
            if (!withAttachments)
                from.attachments.reset();
            EXPECT_DOUBLE_EQ(from.mixed(to, c.amount).percentage, c.expected);
        }
        DrawPathAttachment from, to;
        from.percentage = c.from;
        to.percentage = c.to;
        EXPECT_DOUBLE_EQ(from.mixed(to, c.amount).percentage, c.expected);
    }
}

TEST(DrawPathMixing, WithoutAttachmentsTheTargetOutlineComesBackUntouched)
{
    DrawPath from = barWithHead(0, true, false);
    from.inverse = true;
    for (const auto &attachments : {std::optional<std::vector<ClipStrokeAttachment>>(),
                                    std::optional(std::vector<ClipStrokeAttachment>{})}) {
        // A missing list and an empty one must behave alike, yet each comes back in the form it
        // had, as the last check of the loop shows.
        from.attachments = attachments;
        DrawPath to;
        to.path = Fixtures::keyframedBar(300);
        to.percentage = 1;
        // These numbers differ from atTheEnd, so the comparison below can tell the target's
        // metadata from the start's.
        to.metadata = {AttachmentMetadata{0.5f, 0.25f, VexillaLib::Anchor(1, 2)}};
        const DrawPath mixed = from.mixed(to, 0.5);
        EXPECT_EQ(mixed.path, to.path);
        EXPECT_EQ(mixed.path.clipStrokeKeyframes(), to.path.clipStrokeKeyframes());
        EXPECT_EQ(mixed.metadata, to.metadata);
        // The rest is the value the animation comes from.
        EXPECT_TRUE(mixed.inverse && mixed.drawOff && !mixed.reverse);
        EXPECT_EQ(mixed.attachments, attachments);
    }
}

TEST(DrawPathMixing, AttachedShapesRideOnTheTip)
{
    struct Case {
        std::string name;
        bool drawOff, reverse;
        double from, to, amount;
        std::optional<double> left; // of the attached square; none when hidden
    };
    // The square starts at 100 and moves by the distance between the tip and the bar's end: with
    // the tip at 50 its left edge is at 50. A plain draw-off counts the erased part up from 0 to
    // 1, while a reversed one counts the remaining part down from 1 to 0, so at amount 0.25 it has
    // 0.75 left and the edge is at 75.
    const Case cases[] = {
        {"draw-on, halfway", false, false, 0, 1, 0.5, 50},
        {"draw-on, at the end", false, false, 0, 1, 1, 100},
        {"draw-on, before the tip has left", false, false, 0, 1, 0, std::nullopt},
        // Erasing from the start leaves the end, and the shape on it, in place.
        {"draw-off, halfway", true, false, 0, 1, 0.5, 100},
        {"draw-off, erased", true, false, 0, 1, 1, std::nullopt},
        // Erasing from the end takes the shape back along the stroke.
        {"reversed draw-off, halfway", true, true, 1, 0, 0.5, 50},
        {"reversed draw-off, three quarters left", true, true, 1, 0, 0.25, 75},
        {"reversed draw-off, erased", true, true, 1, 0, 1, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DrawPath from = barWithHead(c.from, c.drawOff, c.reverse), to = barWithHead(c.to, c.drawOff, c.reverse);
        const DrawPath mixed = from.mixed(to, c.amount);
        const auto left = leftEdge(mixed.path, 1);
        // This must stop the test on a mismatch, because the optional is dereferenced next.
        ASSERT_EQ(left.has_value(), c.left.has_value());
        if (c.left) {
            EXPECT_NEAR(*left, *c.left, 0.5);
        }
        // The stroke itself is not clipped by mixing.
        EXPECT_NEAR(*leftEdge(mixed.path, 0), 0, 1e-9);
    }
}

TEST(DrawPathMixing, AttachmentsWithoutMetadataAreLeftOut)
{
    DrawPath from = barWithHead(0), to = barWithHead(1);
    from.path.appendPath(square(120).get(), {});
    to.path = from.path;
    // Now there are two attachments but one metadata entry. The first pair still moves its square
    // to 50, while the second has no partner and subpath 2 stays at 120.
    from.attachments->push_back(riding(2));
    const DrawPath mixed = from.mixed(to, 0.5);
    EXPECT_NEAR(*leftEdge(mixed.path, 1), 50, 0.5);
    EXPECT_NEAR(*leftEdge(mixed.path, 2), 120, 1e-9);
}

TEST(DrawPathAttachmentMixing, TheShapeFollowsTheAttachingStroke)
{
    auto value = [](double percentage, bool drawOff, bool reverse) {
        DrawPathAttachment result;
        result.path = Fixtures::keyframedBar();
        result.attachmentPath = Path::from(square(100).get());
        result.attachments = {riding(0)};
        result.metadata = {atTheEnd};
        result.percentage = percentage;
        result.drawOff = drawOff;
        result.reverse = reverse;
        return result;
    };
    struct Case {
        std::string name;
        bool drawOff, reverse;
        double amount;
        std::optional<double> left;
    };
    // Draw-on runs from 0 to 1, draw-off from 1 to 0.
    const Case cases[] = {
        {"draw-on, halfway", false, false, 0.5, 50},
        {"draw-on, a quarter", false, false, 0.25, 25},
        {"draw-off stays at the end", true, false, 0.5, 100},
        {"draw-off, erased", true, false, 1, std::nullopt},
        {"reversed draw-off, a quarter", true, true, 0.25, 75},
        {"reversed draw-off, halfway", true, true, 0.5, 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Here a plain draw-off also runs from 1 down to 0, unlike the DrawPath cases above, where
        // it runs from 0 up to 1.
        const DrawPathAttachment from = value(c.drawOff ? 1 : 0, c.drawOff, c.reverse);
        const DrawPathAttachment to = value(c.drawOff ? 0 : 1, c.drawOff, c.reverse);
        const DrawPathAttachment mixed = from.mixed(to, c.amount);
        const auto left = leftEdge(mixed.attachmentPath, 0);
        ASSERT_EQ(left.has_value(), c.left.has_value());
        if (c.left) {
            EXPECT_NEAR(*left, *c.left, 0.5);
        }
    }

    // Outline, attachments and metadata come from the target, the flags from
    // the start; a stroke without keyframes gives no tip, so the target's
    // shape stays where it is.
    DrawPathAttachment from = value(0, true, true);
    from.inverse = true;
    DrawPathAttachment to = value(1, false, false);
    // Rebuilding the path from its platform outline keeps the shape but not the keyframes, which
    // are what the tip position is worked out from.
    to.path = Path::from(Fixtures::keyframedBar().path());
    to.attachmentPath = Path::from(square(40).get());
    to.metadata = {AttachmentMetadata{0.5f, 0, VexillaLib::Anchor(0, 0)}};
    to.attachments = {riding(0), riding(0)};
    const DrawPathAttachment mixed = from.mixed(to, 0.5);
    EXPECT_EQ(mixed.path, to.path);
    EXPECT_EQ(mixed.attachmentPath, to.attachmentPath);
    EXPECT_EQ(mixed.attachments, to.attachments);
    EXPECT_EQ(mixed.metadata, to.metadata);
    EXPECT_TRUE(mixed.inverse && mixed.drawOff && mixed.reverse);
}

TEST(DrawPathTiming, AttachmentWindowsAndTheInverseTimingCurve)
{
    struct Case {
        std::uint32_t flags;
        double duration;
    };
    // Flag 1 alone gives the short 0.033 s window. With 256 set the window is 0.2 s even when 1 is
    // set too, as 257 shows.
    for (const Case &c : {Case{1, 0.033}, Case{0, 0.2}, Case{256, 0.2}, Case{257, 0.2}}) {
        SCOPED_TRACE(c.flags);
        const auto timed = DrawPathTiming::timedAttachments(std::vector{riding(1), riding(2)},
                                                            std::vector{atTheEnd, AttachmentMetadata{}}, c.flags);
        ASSERT_EQ(timed.size(), 2u);
        EXPECT_EQ(timed[1].attachment.subpathIndices, std::vector<std::int64_t>{2});
        EXPECT_EQ(timed[0].attachmentData, atTheEnd);
        EXPECT_DOUBLE_EQ(timed[0].timing.duration, c.duration);
        EXPECT_DOUBLE_EQ(timed[0].timing.introOutroScale, 0.5);
        // The default draw-on curve: half way in time it is ahead of half way.
        EXPECT_GT(timed[0].timing.curve.y(timed[0].timing.curve.parameter(0.5, 1e-7)), 0.5);
    }
    EXPECT_TRUE(DrawPathTiming::timedAttachments({}, std::vector{atTheEnd}, 0).empty());
    // The pairing ends with the shorter list, so two attachments and one metadata entry give one
    // result, and the spare metadata entry above gives none.
    EXPECT_EQ(DrawPathTiming::timedAttachments(std::vector{riding(1), riding(2)}, std::vector{atTheEnd}, 0).size(), 1u);

    EXPECT_DOUBLE_EQ(DrawPathTiming::inverseDrawTiming(0, 0), 0);
    EXPECT_NEAR(DrawPathTiming::inverseDrawTiming(3, 1), 1, 1e-12);
    // The result is the time at which the draw-on curve, with control points (0.2, 0) and (0.25,
    // 1), reaches the given progress. Progress 0.5 falls at curve parameter 0.5, where the time is
    // 0.375 * 0.2 + 0.375 * 0.25 + 0.125 = 0.29375.
    EXPECT_NEAR(DrawPathTiming::inverseDrawTiming(7, 0.5), 0.29375, 1e-12);
    // Monotonic in between, whatever the index.
    double previous = 0;
    for (double progress = 0.05; progress <= 1; progress += 0.05) {
        const double time = DrawPathTiming::inverseDrawTiming(0, progress);
        EXPECT_GT(time, previous);
        previous = time;
    }
}

} // namespace
