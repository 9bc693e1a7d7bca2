/*
 * Checks how a layer's recipe, a set of optional animation tracks, becomes the adjustments drawn
 * at a given time. The tests build recipes from constant tracks and one-second ramps, ask for the
 * adjustments at a time, and compare points, boxes or blend amounts with values worked out by
 * hand. Where several tracks could drive the same output, such as the transform or the path, the
 * tests fix which one wins. They also settle what happens at times outside a track and how long a
 * recipe lasts.
 */
#include "TessaryShared/animation/LayerAnimationRecipe.h"
#include "TessaryShared/tests/animation/AnimationFixtures.h"
#include "TessaryShared/tests/animationvalues/KeyframedBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using namespace TessaryShared;
using Fixtures::layerRequest;

namespace {

template <class T>
using Track = PropertyAnimationRecipe<T>;
const SymbolAnimationCurvePoints flatEnds(0, 0, 1, 1);

// A track that holds value from the start.
template <class T>
Track<T> constant(T value)
{
    // There are no segments, so the track adds nothing to a recipe's duration.
    return Track<T>(value);
}

// A track moving from one value to another over one second.
template <class T>
Track<T> ramp(T from, T to)
{
    // The single segment lasts one second, which lets the tests read the asked time as the blend
    // fraction.
    return Track<T>(from, {Track<T>::Segment::animate(to, flatEnds, 1)});
}

GkPoint apply(const GkAffineTransform &t, GkPoint p)
{
    return GkPointApplyAffineTransform(p, t);
}

void expectPoint(GkPoint actual, GkPoint expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// The request is built from info, and members are initialised in the order they are declared, so
// info has to stay first. The point size is 100 and the centre is (40, -35); the expected points
// below rest on both.
struct LayerRecipeTest : ::testing::Test {
    SymbolRenderingInfo info = Fixtures::recipeRenderingInfo();
    LayerAnimationRecipe::Request request = layerRequest(info, 0, 0);
};

// The order is offset, scale, rotation, transform: the first one present is used and the rest are
// ignored, not combined. The initialisers list rotation before scale because designators must
// follow the order of the members; that says nothing about which wins.
TEST_F(LayerRecipeTest, OnlyTheFirstTransformTrackCounts)
{
    const auto offset = constant(GkSize{0, -0.1});
    const auto scale = constant(0.5);
    const auto rotation = constant(std::numbers::pi / 2);
    const auto transform = constant(GkAffineTransformMakeTranslation(3, 4));
    struct Case {
        std::string name;
        LayerAnimationRecipe recipe;
        // The origin is off the centre, so each kind of track sends it somewhere else. Half scale
        // about (40, -35) gives (20, -17.5). A quarter turn takes the origin's distance from the
        // centre, (-40, 35), to (-35, -40), which lands on (5, -75).
        GkPoint origin; // where (0, 0) goes
    };
    const Case cases[] = {
        {"offset over scale", {.offset = offset, .scale = scale}, {0, -10}},
        {"offset over everything", {.offset = offset, .rotation = rotation, .scale = scale, .transform = transform},
         {0, -10}},
        {"scale over rotation", {.rotation = rotation, .scale = scale}, {20, -17.5}},
        {"rotation over transform", {.rotation = rotation, .transform = transform}, {5, -75}},
        {"transform alone", {.transform = transform}, {3, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto adjustments = c.recipe.adjustments(request, 0.5);
        ASSERT_TRUE(adjustments.transform);
        expectPoint(apply(*adjustments.transform, {0, 0}), c.origin);
    }
    // An opacity track alone leaves the transform empty instead of filling in an identity.
    EXPECT_FALSE(LayerAnimationRecipe{.opacity = constant(0.5)}.adjustments(request, 0.5).transform);
}

TEST_F(LayerRecipeTest, TransformsUseThePointSizeAndTheMetricsCentre)
{
    // The offset is in units of the point size.
    const auto small = Fixtures::recipeRenderingInfo(20);
    const LayerAnimationRecipe offset{.offset = constant(GkSize{0.5, -0.1})};
    // At point size 20 the offset is 0.5 × 20 = 10 across and -0.1 × 20 = -2 up.
    expectPoint(apply(*offset.adjustments(layerRequest(small, 0, 0), 0).transform, {0, 0}), {10, -2});

    // A scale keeps the centre in place.
    const LayerAnimationRecipe scale{.scale = constant(0.5)};
    const GkAffineTransform scaling = *scale.adjustments(request, 0).transform;
    expectPoint(apply(scaling, {40, -35}), {40, -35});
    expectPoint(apply(scaling, {0, 0}), {20, -17.5});

    // A quarter turn about the centre, clockwise on screen (y down): the
    // point right of the centre goes below it.
    const LayerAnimationRecipe rotation{.rotation = constant(std::numbers::pi / 2)};
    const GkAffineTransform turning = *rotation.adjustments(request, 0).transform;
    expectPoint(apply(turning, {40, -35}), {40, -35});
    // The point lies (10, 0) from the centre; the turn makes that (0, 10), so it ends at (40, -35
    // + 10).
    expectPoint(apply(turning, {50, -35}), {40, -25});

    // A custom anchor from the annotation: its normalised (0, 1) is the
    // baseline's start.
    SymbolRenderingInfo anchored = info;
    // The anchor must be set before the request is made from this copy, since the fixture's
    // request was built from the symbol without an anchor.
    ASSERT_TRUE(anchored.annotation.setRotationAnchorPoint({0, 0}, anchored.symbolPath));
    LayerAnimationRecipe aboutAnchor = rotation;
    aboutAnchor.useCustomRotationAnchors = true;
    const GkAffineTransform turningAboutAnchor = *aboutAnchor.adjustments(layerRequest(anchored, 0, 0), 0).transform;
    expectPoint(apply(turningAboutAnchor, {0, 0}), {0, 0});
    // About the origin, (10, 0) turns to (0, 10). About the centre it would land elsewhere, so
    // this shows that the anchor is in use.
    expectPoint(apply(turningAboutAnchor, {10, 0}), {0, 10});
    // Without the flag the anchor is ignored.
    expectPoint(apply(*rotation.adjustments(layerRequest(anchored, 0, 0), 0).transform, {40, -35}), {40, -35});
}

// Numbers, points and matrices are blended into one value: scales 1 and 3 give 2, and points (0,
// 0) and (10, 20) give (5, 10). Draw modes are not, since a fill and an erase have no common
// middle; the answer carries both ends and the amount for the drawing side to mix.
TEST_F(LayerRecipeTest, TracksBlendAtTheAskedTime)
{
    using DrawMode = LayerAnimationRecipe::DrawMode;
    const DrawMode red = DrawMode::fill(ColorDescriptor(ColorName::systemRedColor));
    const DrawMode eraser = DrawMode::erase(1);
    LayerAnimationRecipe recipe{
        .opacity = ramp(1.0, 0.0),
        .transform = ramp(GkAffineTransformIdentity, GkAffineTransformMakeScale(3, 3)),
        .drawMode = ramp(red, eraser),
        .slashMask = std::pair(LayerAnimationRecipe::SlashMaskMode::hideNorthwest, ramp(GkPoint{0, 0}, GkPoint{10, 20})),
    };
    const auto half = recipe.adjustments(request, 0.5);
    EXPECT_DOUBLE_EQ(*half.layeredOpacity, 0.5);
    EXPECT_DOUBLE_EQ(half.transform->a, 2);
    ASSERT_TRUE(half.drawMode);
    EXPECT_EQ(half.drawMode->first, red);
    EXPECT_EQ(half.drawMode->second, eraser);
    EXPECT_DOUBLE_EQ(half.drawMode->amount, 0.5);
    ASSERT_TRUE(half.specialTreatment);
    EXPECT_EQ(half.specialTreatment->kind, LayerAnimationAdjustments::SpecialTreatment::Kind::slashMaskFrom);
    expectPoint(half.specialTreatment->point, {5, 10});
    EXPECT_FALSE(half.path);

    // Changing the mode alone switches the kind of treatment: hiding maps to a mask from the
    // point, revealing to a mask up to it.
    recipe.slashMask->first = LayerAnimationRecipe::SlashMaskMode::revealNorthwest;
    EXPECT_EQ(recipe.adjustments(request, 0.5).specialTreatment->kind,
              LayerAnimationAdjustments::SpecialTreatment::Kind::slashMaskTo);
}

// Not-a-number, negative infinity and negative times give the first value, positive infinity the
// last. Rotation is included because its matrix needs a sine and cosine, which would turn an
// infinite angle into NaN in several components.
TEST_F(LayerRecipeTest, TimesWithoutAPlaceGiveTheStartOrTheEndNeverNaN)
{
    const LayerAnimationRecipe recipe{
        .opacity = ramp(1.0, 0.0),
        .rotation = ramp(0.0, 1.0),
    };
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    for (double t : {nan, -inf, -1.0, inf}) {
        SCOPED_TRACE(t);
        const auto adjustments = recipe.adjustments(request, t);
        const GkAffineTransform m = *adjustments.transform;
        for (double component : {m.a, m.b, m.c, m.d, m.tx, m.ty, *adjustments.layeredOpacity})
            EXPECT_TRUE(std::isfinite(component));
        // NaN equals nothing, so it falls in with the times that expect the start value of 1.
        EXPECT_DOUBLE_EQ(*adjustments.layeredOpacity, t == inf ? 0 : 1);
    }
}

// The metrics blend first and the line is drawn from the result. Halfway, the end point is 10 +
// 0.5 × 80 = 50, and width 8 adds 4 on every side, giving a box from 6 to 54.
TEST_F(LayerRecipeTest, ASlashTrackDrawsTheBarAsAStrokedLine)
{
    const SlashComponent::Metrics from{{10, 10}, {10, 10}, 8};
    const SlashComponent::Metrics to{{10, 10}, {90, 90}, 8};
    const LayerAnimationRecipe recipe{.slashMetrics = ramp(from, to)};
    const auto adjustments = recipe.adjustments(request, 0.5);
    ASSERT_TRUE(adjustments.path);
    const GkRect box = GkPathGetBoundingBox(adjustments.path->get());
    // From (10, 10) to (50, 50), with round caps of radius 4.
    EXPECT_NEAR(box.origin.x, 6, 0.05);
    EXPECT_NEAR(box.origin.y, 6, 0.05);
    EXPECT_NEAR(box.origin.x + box.size.width, 54, 0.05);
}

// A stand-in for a partly drawn stroke: its percentage blends, the rest is
// taken from the receiver.
struct FakeDrawPath {
    VexillaLib::Path path;
    double percentage = 0;
    bool inverse = false;
    std::optional<std::vector<int>> attachments;

    FakeDrawPath mixed(const FakeDrawPath &other, double amount) const
    {
        // Starts from a copy of the receiver, so path, inverse and attachments come from the start
        // keyframe and the other side contributes its percentage alone.
        FakeDrawPath result = *this;
        result.percentage = (other.percentage - percentage) * amount + percentage;
        return result;
    }
};

struct FakeAttachment {
    VexillaLib::Path attachmentPath;
    double percentage = 0;
    bool inverse = false;

    FakeAttachment mixed(const FakeAttachment &other, double amount) const
    {
        FakeAttachment result = *this;
        result.percentage = (other.percentage - percentage) * amount + percentage;
        return result;
    }
};

// Each bar is 100 wide, the second starting at 200. Half drawn, the first covers 0 to 50, or 50 to
// 100 when inverse. The second bar survives only if the attachments list names something: an empty
// list counts the same as none.
TEST_F(LayerRecipeTest, OutlineTracksDrawTheirBlendOn)
{
    // Two bars side by side as one outline; the keyframes draw the first.
    VexillaLib::Path bars = Fixtures::keyframedBar();
    bars.append(VexillaLib::Path::from(Fixtures::keyframedBar(200).path()));
    const FakeDrawPath start{bars, 0, false, std::nullopt};
    FakeDrawPath end = start;
    end.percentage = 1;

    struct Case {
        std::string name;
        bool inverse;
        std::optional<std::vector<int>> attachments;
        double left;
        double right;
    };
    const Case cases[] = {
        {"draw on drops the other bar", false, std::nullopt, 0, 50},
        {"empty attachments drop it too", false, std::vector<int>{}, 0, 50},
        {"attachments keep it", false, std::vector<int>{1}, 0, 300},
        {"inverse draws the rest", true, std::nullopt, 50, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeDrawPath first = start, last = end;
        // Set on both keyframes so that the result doesn't depend on which one the blend takes it
        // from.
        first.inverse = last.inverse = c.inverse;
        first.attachments = last.attachments = c.attachments;
        const LayerAnimationRecipe recipe{
            .path = LayerAnimationRecipe::OutlineTrack::drawPath(ramp(first, last))};
        const auto adjustments = recipe.adjustments(request, 0.5);
        ASSERT_TRUE(adjustments.path);
        const auto [left, right] = Fixtures::horizontalExtent(adjustments.path->get());
        EXPECT_NEAR(left, c.left, 6);
        EXPECT_NEAR(right, c.right, 6);
    }

    // The attachment wins over the path, and that over the slash.
    const FakeAttachment attachmentStart{Fixtures::keyframedBar(500), 0, false};
    // The bar sits at 500, far from the other two outlines, so the extent alone tells which track
    // was drawn.
    FakeAttachment attachmentEnd = attachmentStart;
    attachmentEnd.percentage = 1;
    const LayerAnimationRecipe all{
        .slashMetrics = constant(SlashComponent::Metrics{{10, 10}, {90, 90}, 8}),
        .path = LayerAnimationRecipe::OutlineTrack::drawPath(ramp(start, end)),
        .attachment = LayerAnimationRecipe::OutlineTrack::drawPathAttachment(ramp(attachmentStart, attachmentEnd)),
    };
    const auto [left, right] = Fixtures::horizontalExtent(all.adjustments(request, 0.5).path->get());
    EXPECT_NEAR(left, 500, 6);
    EXPECT_NEAR(right, 550, 6);
    EXPECT_NE(all.attachment->recipe<FakeAttachment>(), nullptr);
    // Asking an outline track for a type other than the one it was made with gives null, so
    // callers can probe for the kind they handle.
    EXPECT_EQ(all.attachment->recipe<FakeDrawPath>(), nullptr);
    EXPECT_DOUBLE_EQ(all.maximumDuration(), 1);
}

TEST_F(LayerRecipeTest, DurationsAreTheLongestTrack)
{
    EXPECT_EQ(LayerAnimationRecipe{}.maximumDuration(), 0);
    const auto empty = LayerAnimationRecipe{}.adjustments(request, 0.3);
    // No tracks means no adjustments of any kind and a length of zero.
    EXPECT_FALSE(empty.path || empty.layeredOpacity || empty.drawMode || empty.transform || empty.specialTreatment);

    auto longTrack = ramp(0.0, 1.0);
    longTrack.scaleDuration(2.5);
    const LayerAnimationRecipe recipe{
        .opacity = ramp(1.0, 0.0),
        .slashMask = std::pair(LayerAnimationRecipe::SlashMaskMode::hideNorthwest, constant(GkPoint{0, 0})),
    };
    EXPECT_DOUBLE_EQ(recipe.maximumDuration(), 1);
    // A copy, so that padding its mask leaves the first recipe as it was.
    LayerAnimationRecipe longer = recipe;
    longer.slashMask->second.padDuration(3);
    EXPECT_DOUBLE_EQ(longer.maximumDuration(), 3) << "the slash mask counts";
    longer.scale = longTrack;
    // The longest track wins and lengths aren't added: the scale track lasts 2.5 s, less than the
    // padded mask's 3 s.
    EXPECT_DOUBLE_EQ(longer.maximumDuration(), 3);
}

} // namespace
