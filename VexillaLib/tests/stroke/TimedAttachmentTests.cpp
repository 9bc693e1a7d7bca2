/*
 * Checks how a timed attachment is placed while a clip stroke is drawn on or off. Each helper call
 * builds one attachment and a list of mapped slices, then runs them through
 * TimedAttachment::applying, which picks a slice, takes over its transform and may scale it by a
 * timing window. The result distinguishes three outcomes: no entry, an entry without a transform
 * (hidden), and an entry with a transform. The AttachmentTiming tests cover the Bézier curve that
 * eases the scale. The last test switches to per-layer progress and slice lists.
 */
#include "VexillaLib/paths/TimedAttachment.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VexillaLib;

namespace {

// Control points at one third and two thirds give cx = 1, bx = 0 and ax = 0, so x(t) = t. Eased
// values therefore equal the plain fraction of the window, which lets the tests below state scales
// such as 0.5 directly.
const AttachmentTiming::Curve kLinear({1.0 / 3, 1.0 / 3}, {2.0 / 3, 2.0 / 3});
// Returns the progress unchanged for any layer, so window bounds in the tests are in the same
// units as the progress passed in.
const TimedAttachment::Converter kIdentity = [](int64_t, double p) { return p; };

// An attachment riding on subpath 0 of layer 0 at progress 0.5, anchored at (50, 5).
TimedAttachment timed(uint32_t flags, float startProgress = 0, double duration = 0.2, double scale = 0)
{
    TimedAttachment t;
    // The final {3, 4} are the subpath indices that come back in the resolved entry. The zeros put
    // the attachment on layer 0 and subpath 0; tests that need another layer overwrite
    // attachingLayerIndex afterwards.
    t.attachment = ClipStrokeAttachment{ClipStrokeAttachmentFlags::make(flags), 0, 0, 0, {3, 4}};
    t.attachmentData.progress = 0.5f;
    // This value matters only when hasStartProgress is among the flags. With flags of 0 no window
    // is computed and the attachment simply follows its slice.
    t.attachmentData.startProgress = startProgress;
    t.attachmentData.anchor = Anchor(50, 5);
    // The scale is the size at the hidden end of the window; the other end is full size, 1. The
    // default of 0 makes the attachment vanish there.
    t.timing = {duration, scale, kLinear};
    return t;
}

// The subpath comes last here, though the constructor takes it first, so that callers can leave it
// at 0, the subpath timed() rides on.
ClipStrokeMappedSlice slice(float progress, Gk::Point center, GkAffineTransform transform, int64_t subpath = 0)
{
    return ClipStrokeMappedSlice(subpath, progress, {0, 1}, center, transform);
}

// Rotation by a quarter turn about the slice centre (50, 5), then moved by (10, 0).
GkAffineTransform turnAndMove()
{
    // The centre goes to the origin before the turn, so the rotation leaves it in place; the last
    // step then puts it at (60, 5) instead of (50, 5). The combined matrix has tx = 65 and ty =
    // -45, so its translation fields are not the (10, 0) move itself.
    GkAffineTransform t = GkAffineTransformMakeTranslation(-50, -5);
    t = GkAffineTransformConcat(t, GkAffineTransformMakeRotation(M_PI / 2));
    return GkAffineTransformConcat(t, GkAffineTransformMakeTranslation(60, 5));
}

// Resolves a single attachment against one slice list. The default type draws on in the forward
// direction: the first flag of DrawAnimationType selects on or off, the second reverses it.
std::vector<ResolvedClipStrokeAttachment> resolve(const TimedAttachment &t, double progress,
                                                  const std::vector<ClipStrokeMappedSlice> &slices,
                                                  DrawAnimationType type = {true, false})
{
    std::vector<TimedAttachment> list = {t};
    return TimedAttachment::applying(list, progress, kIdentity, slices, type);
}

void expectTransform(const GkAffineTransform &a, const GkAffineTransform &b)
{
    // Naming std::pair in the first element fixes the element type of the list, and the bare
    // braces after it convert to that type. The comparison has a tolerance because the sine and
    // cosine of M_PI / 2 do not come out as exact values.
    for (auto [x, y] : {std::pair{a.a, b.a}, {a.b, b.b}, {a.c, b.c}, {a.d, b.d}, {a.tx, b.tx}, {a.ty, b.ty}})
        EXPECT_NEAR(x, y, 1e-9);
}

} // namespace

TEST(AttachmentTiming, CurveFromControlPoints)
{
    AttachmentTiming::Curve c({0.25, 0.1}, {0.25, 1.0});
    // The coefficients follow from end points (0, 0) and (1, 1): cx = 3 · 0.25 = 0.75, bx = 3 ·
    // (0.25 - 0.25) - 0.75 = -0.75, ax = 1 - 0.75 + 0.75 = 1. The y side works the same way from
    // 0.1 and 1.0.
    EXPECT_DOUBLE_EQ(c.cx, 0.75);
    EXPECT_DOUBLE_EQ(c.bx, -0.75);
    EXPECT_DOUBLE_EQ(c.ax, 1.0);
    EXPECT_NEAR(c.cy, 0.3, 1e-15);
    EXPECT_NEAR(c.by, 2.4, 1e-15);
    EXPECT_NEAR(c.ay, -1.7, 1e-15);
    // The three coefficients of an axis sum to 1, so the curve must end at (1, 1) whatever the
    // control points are.
    EXPECT_NEAR(c.x(1), 1, 1e-15);
    EXPECT_NEAR(c.y(1), 1, 1e-15);
}

// parameter() inverts x(t): given an x, it finds the t that produces it, within the tolerance
// passed in.
TEST(AttachmentTiming, CurveParameter)
{
    // The last curve has x(t) = 3t² - 2t³, whose slope is 0 at both ends. It exercises the
    // inversion where dividing by the slope cannot work.
    const AttachmentTiming::Curve curves[] = {kLinear, AttachmentTiming::Curve({0.25, 0.1}, {0.25, 1.0}),
                                              AttachmentTiming::Curve({0.42, 0}, {0.58, 1}),
                                              AttachmentTiming::Curve({0, 0}, {1, 1})};
    const double eps = 9.5367431640625e-7;
    for (const auto &c : curves) {
        EXPECT_NEAR(c.parameter(0, eps), 0, eps);
        EXPECT_NEAR(c.parameter(1, eps), 1, eps);
        // The result is checked by feeding it back into x(), because the expected t has no simple
        // closed form for the eased curves.
        for (double x : {0.1, 0.37, 0.5, 0.9})
            EXPECT_NEAR(c.x(c.parameter(x, eps)), x, eps) << x;
    }
    // With x(t) = t the answer is x itself, so a far tighter bound than eps applies.
    for (double x : {0.0, 0.2, 0.5, 0.8})
        EXPECT_NEAR(kLinear.parameter(x, eps), x, 1e-12);
}

// At the end where the symbol is fully drawn, an attachment gives no entry at all: progress 1 when
// drawing on, progress 0 when drawing off. That differs from a hidden attachment, which still
// gives an entry but without a transform.
TEST(TimedAttachment, FinishedAttachmentsGiveNoEntry)
{
    std::vector<ClipStrokeMappedSlice> slices = {slice(0.5f, {50, 5}, GkAffineTransformIdentity)};
    EXPECT_TRUE(resolve(timed(0), 1, slices).empty());
    EXPECT_TRUE(resolve(timed(0), 0, slices, {false, false}).empty());
    EXPECT_EQ(resolve(timed(0), 0.99, slices).size(), 1u);
}

TEST(TimedAttachment, TransformFollowsTheSlice)
{
    std::vector<ClipStrokeMappedSlice> slices = {slice(0.5f, {50, 5}, turnAndMove())};
    struct Case {
        uint32_t flags;
        GkAffineTransform expected;
    };
    GkAffineTransform m = turnAndMove();
    GkAffineTransform noTurn = GkAffineTransformMakeTranslation(10, 0);
    // Taking 10 off tx turns 65 into 55, so the rotated centre lands at x = -5 + 55 = 50 again.
    // Ignoring translation thus keeps the turn about the slice centre, rather than setting tx and
    // ty to 0.
    GkAffineTransform noMove = m;
    noMove.tx -= 10;
    const Case cases[] = {
        {0, m},
        {ClipStrokeAttachmentFlags::ignoreRotation.rawValue, noTurn},
        {ClipStrokeAttachmentFlags::ignoreTranslation.rawValue, noMove},
        {3, GkAffineTransformIdentity},
    };
    for (const Case &c : cases) {
        auto out = resolve(timed(c.flags), 0.5, slices);
        ASSERT_EQ(out.size(), 1u) << c.flags;
        EXPECT_EQ(out[0].subpathIndices, (std::vector<int64_t>{3, 4}));
        ASSERT_TRUE(out[0].transform) << c.flags;
        expectTransform(*out[0].transform, c.expected);
        EXPECT_EQ(out[0].xValue, 0);
    }
    // The centre stays put when translation is ignored.
    auto fixed = resolve(timed(ClipStrokeAttachmentFlags::ignoreTranslation.rawValue), 0.5, slices);
    GkPoint c = GkPointApplyAffineTransform({50, 5}, *fixed[0].transform);
    EXPECT_NEAR(c.x, 50, 1e-9);
    EXPECT_NEAR(c.y, 5, 1e-9);
}

// A slice is a candidate when its subpath matches and its progress lies within 1e-4 of the
// attachment's. Among candidates the one whose centre is nearest the anchor (50, 5) wins. In the
// first case both centres are 10 away and the earlier one is kept; in the second the distances are
// 20 and 2.
TEST(TimedAttachment, CandidatesAndTheNearestCentre)
{
    // The two translations differ only in tx, so the tx of the result tells which slice was
    // chosen.
    GkAffineTransform first = GkAffineTransformMakeTranslation(1, 0), second = GkAffineTransformMakeTranslation(2, 0);
    struct Case {
        const char *name;
        std::vector<ClipStrokeMappedSlice> slices;
        std::optional<double> tx;
    };
    const Case cases[] = {
        {"equal distance: earlier", {slice(0.5f, {40, 5}, first), slice(0.5f, {60, 5}, second)}, 1},
        {"nearer wins", {slice(0.5f, {30, 5}, first), slice(0.5f, {52, 5}, second)}, 2},
        {"progress within 1e-4", {slice(0.50009f, {50, 5}, first)}, 1},
        {"progress 2e-4 off", {slice(0.5002f, {50, 5}, first)}, std::nullopt},
        {"other subpath", {slice(0.5f, {50, 5}, first, 1)}, std::nullopt},
        {"no slices", {}, std::nullopt},
    };
    for (const Case &c : cases) {
        auto out = resolve(timed(0), 0.5, c.slices);
        // Without a candidate the attachment is dropped from the result instead of being reported
        // as hidden.
        if (!c.tx) {
            EXPECT_TRUE(out.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0].transform->tx, *c.tx) << c.name;
    }
}

TEST(TimedAttachment, TimingWindowDrawingOn)
{
    std::vector<ClipStrokeMappedSlice> slices = {slice(0.5f, {50, 5}, GkAffineTransformIdentity)};
    const uint32_t flags = ClipStrokeAttachmentFlags::hasStartProgress.rawValue;
    // Window from 0.5 for 0.2: hidden before, halfway scaled 0.5, full size after.
    TimedAttachment t = timed(flags, 0.5f, 0.2, 0);
    auto hidden = resolve(t, 0.4, slices);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_FALSE(hidden[0].transform);
    // A scale of 0 is reported as a missing transform, not as a matrix of zeros.
    EXPECT_FALSE(resolve(t, 0.5, slices)[0].transform); // at the window start the scale is 0
    auto half = resolve(t, 0.6, slices);
    ASSERT_TRUE(half[0].transform);
    // At 0.6 the window from 0.5 to 0.7 is half over, so the scale is 0 + (1 - 0) · 0.5.
    EXPECT_NEAR(half[0].transform->a, 0.5, 1e-6);
    EXPECT_NEAR(half[0].transform->d, 0.5, 1e-6);
    GkPoint centre = GkPointApplyAffineTransform({50, 5}, *half[0].transform);
    EXPECT_NEAR(centre.x, 50, 1e-9); // scaled about the slice centre
    EXPECT_NEAR(resolve(t, 0.8, slices)[0].transform->a, 1, 1e-12);
    // Window from 0.9 for 0.5 ends at the converted end, 1, not at 1.4: 0.95 is halfway.
    TimedAttachment late = timed(flags, 0.9f, 0.5, 0);
    // The clipped window is 0.1 long, so 0.05 / 0.1 = 0.5; an unclipped one would give 0.05 / 0.5
    // = 0.1. The looser bound leaves room for 0.9f, which is not exactly 0.9 once widened to
    // double.
    EXPECT_NEAR(resolve(late, 0.95, slices)[0].transform->a, 0.5, 1e-5);
    // introOutroScale is where the scale starts.
    TimedAttachment grown = timed(flags, 0.5f, 0.2, 0.5);
    // Halfway from 0.5 to 1 is 0.5 + 0.5 · 0.5 = 0.75.
    EXPECT_NEAR(resolve(grown, 0.6, slices)[0].transform->a, 0.75, 1e-6);
}

// The three remaining animation types use the same attachment, so the differences come only from
// where the window lies. Its length stays 0.2 throughout.
TEST(TimedAttachment, TimingWindowDrawingOff)
{
    std::vector<ClipStrokeMappedSlice> slices = {slice(0.5f, {50, 5}, GkAffineTransformIdentity)};
    const uint32_t flags = ClipStrokeAttachmentFlags::hasStartProgress.rawValue;
    TimedAttachment t = timed(flags, 0.5f, 0.2, 0);
    // Drawing off forwards: the window is the last 0.2 before 1; shrinking from 1 to 0.
    DrawAnimationType off{false, false};
    EXPECT_NEAR(resolve(t, 0.5, slices, off)[0].transform->a, 1, 1e-12); // window still ahead
    // The window runs from 0.8 to 1, so 0.9 is halfway and 0.95 is three quarters through, leaving
    // 1 - 0.75 = 0.25. The start progress of 0.5 does not move this window.
    EXPECT_NEAR(resolve(t, 0.9, slices, off)[0].transform->a, 0.5, 1e-6);
    EXPECT_NEAR(resolve(t, 0.95, slices, off)[0].transform->a, 0.25, 1e-6);
    // Drawing off reversed: the window ends at 1 - startProgress.
    DrawAnimationType offReversed{false, true};
    // The window ends at 1 - 0.5 = 0.5 and so begins at 0.3. Progress 0.4 is its middle, and by
    // 0.6 the attachment has shrunk to nothing and is hidden.
    EXPECT_NEAR(resolve(t, 0.4, slices, offReversed)[0].transform->a, 0.5, 1e-6);
    EXPECT_FALSE(resolve(t, 0.6, slices, offReversed)[0].transform);
    // Drawing on reversed: the window opens at 0.
    DrawAnimationType onReversed{true, true};
    // The window runs from 0 to 0.2, again independent of the start progress, so 0.1 is halfway.
    EXPECT_NEAR(resolve(t, 0.1, slices, onReversed)[0].transform->a, 0.5, 1e-6);
}

// Fixes the number and order of the converter calls, which matters to a converter that keeps
// state, like the recording one here: current progress first, then the window's start, then its
// latest possible end.
TEST(TimedAttachment, ConverterIsCalledForTheWindowInOrder)
{
    std::vector<ClipStrokeMappedSlice> slices = {slice(0.5f, {50, 5}, GkAffineTransformIdentity)};
    std::vector<std::pair<int64_t, double>> calls;
    TimedAttachment::Converter record = [&](int64_t layer, double p) {
        calls.emplace_back(layer, p);
        return p;
    };
    std::vector<TimedAttachment> list = {timed(ClipStrokeAttachmentFlags::hasStartProgress.rawValue, 0.5f)};
    TimedAttachment::applying(list, 0.6, record, slices, {true, false});
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].second, 0.6);
    EXPECT_EQ(calls[1].second, 0.5);
    // The end handed to the converter is 1, not 0.5 + 0.2; the duration is applied to the
    // converted start.
    EXPECT_EQ(calls[2].second, 1.0);
    calls.clear();
    // With hasStartProgress gone there is no window, so the converter must not be called even for
    // the current progress.
    list[0].attachment.flags = {};
    TimedAttachment::applying(list, 0.6, record, slices, {true, false});
    EXPECT_TRUE(calls.empty());
}

TEST(TimedAttachment, PerLayerListsAndLayersThatDoNotExist)
{
    std::vector<std::vector<ClipStrokeMappedSlice>> slices = {
        {slice(0.5f, {50, 5}, GkAffineTransformMakeTranslation(1, 0))},
        {slice(0.5f, {50, 5}, GkAffineTransformMakeTranslation(2, 0))},
    };
    // One progress per layer: layer 0 is under way, layer 1 is complete.
    const double progress[] = {0.3, 1.0};
    std::vector<TimedAttachment> list = {timed(0), timed(0), timed(0), timed(0)};
    list[1].attachment.attachingLayerIndex = 1; // finished at progress 1
    list[2].attachment.attachingLayerIndex = 7; // no such layer
    list[3].attachment.attachingLayerIndex = -1;
    auto out = TimedAttachment::resolvedAttachments(list, progress, kIdentity, slices, {true, false});
    ASSERT_EQ(out.size(), 1u);
    // Only list[0] survives, and a tx of 1 shows that it used the slices of layer 0.
    EXPECT_EQ(out[0].transform->tx, 1);
    // A progress list shorter than the slice lists: the layer past its end is skipped too.
    list = {timed(0)};
    list[0].attachment.attachingLayerIndex = 1;
    const double one[] = {0.3};
    // Layer 1 has a matching slice here, but no progress value to go with it. Both lists bound the
    // valid layer indices.
    EXPECT_TRUE(TimedAttachment::applying(list, one, kIdentity, slices, {true, false}).empty());
}
