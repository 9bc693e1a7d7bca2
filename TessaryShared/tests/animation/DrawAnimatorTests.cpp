/*
 * Builds small symbols with known outlines and ties, runs the animator or its underlying draw pass
 * on them, and compares the tracks, waits and measured lengths with numbers worked out by hand.
 * The first group of tests uses straight bars and squares, where distances can be read off the
 * coordinates; the second uses a ring with a dot on it to cover several weights. Helpers turn a
 * finished spec into track letters, waits and outline extents, so that a test can first check
 * which tracks exist and then look into them.
 */
#include "TessaryShared/animation/DrawAnimator.h"
#include "TessaryShared/tests/animation/DrawFixtures.h"
#include "TessaryShared/tests/animationvalues/KeyframedBar.h"
#include "TessaryShared/tests/drawguides/MasterFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

using namespace TessaryShared;
using namespace TessaryShared::DrawFixtures;
using Mode = SymbolAnimationLayerMode;
using DrawPathTrack = PropertyAnimationRecipe<DrawPath>;
using AttachmentTrack = PropertyAnimationRecipe<DrawPathAttachment>;
using Request = LayerAnimationAdjustments::Request;

namespace {

// Control points of the two expected timing curves. Halfway through its time the draw-on curve has
// already reached about 0.79, while the draw-off curve is only at about 0.40, so a mix-up of the
// two shows in any played frame.
const SymbolAnimationCurvePoints drawOnCurve(0.2, 0, 0.25, 1), drawOffCurve(0.4, 0, 0.8, 1);
// The draw time of one 90-point bar: 8 + 52 y frames at x = 90 / 581.79.
const double barDraw = DrawSpec::drawDuration(90);

// The ties of the top bar: from its left end (the start tie) to its right end.
struct TopBar {
    // The bar covers x = 10 to 90 and the ties stand at 15, 50 and 85, so progress along the draw
    // is 0, 0.5 and 1 at them. The order given to ties() matters: the first one is where the
    // stroke starts.
    RailRoadTie left = across(15, -40), middle = across(50, -40), right = across(85, -40);
    RailRoadTieStore store() const { return ties({left, middle, right}); }
};

// Back to front: 0 a bar drawn by its ties (group 0); 1 a composite shape
// (group 0); 2 a plain square (group 1); 3 an eraser (group 1); 4 a square
// riding on the bar's right end (group 2), owned by layer 4 itself.
struct FiveLayers {
    // Kept as a member because an attachment refers to a tie by its id: the riding square must
    // name the very tie that the bar's store holds, not a new one at the same place.
    TopBar top;
    std::vector<LayerSpec> layers;

    FiveLayers()
    {
        // The composite shape is the one kind of layer here that gets no recipe, and it sits
        // between animated layers on purpose of the index check: if its slot were dropped, the
        // recipes of layers 2 to 4 would move down by one.
        LayerSpec composite = square(30, 0);
        composite.shape = LayerSpec::Shape::composite;
        LayerSpec eraser = square(50, 1);
        eraser.drawMode = DrawMode::erase(0.8);
        RailRoadTieStore riding;
        // The attachment joins layer 4 to layer 0 at the right tie, which the bar's draw reaches
        // last. The store has an attachment but no ties, so layer 4 rides on another stroke
        // without being drawn along one itself.
        riding.regular.attachments = {attachment(4, 0, top.right, top.right)};
        layers = {bar(-40, 0, top.store()), composite, square(10, 1), eraser, square(85, 2, riding)};
    }
    SymbolRenderingInfo info() const { return rendering(layers); }
};

// The result is empty when the animator makes no spec, so tests assert on it before reading it,
// except where they dereference it at once.
std::optional<SymbolAnimationSpec> specOf(const DrawAnimator &animator, const SymbolRenderingInfo &info)
{
    return animator.makeAnimationSpec(context(info));
}

// Returns null in three cases: there is no per-layer list, z is past its end, or the layer's slot
// is empty. Otherwise the pointer leads into the spec's own list, so it must not be used after the
// spec is gone.
const LayerAnimationRecipe *recipeAt(const SymbolAnimationSpec &spec, std::size_t z)
{
    const auto *list = spec.mainSymbol.layerRecipes ? spec.mainSymbol.layerRecipes->zOrderRecipes() : nullptr;
    if (!list || z >= list->size() || !(*list)[z])
        return nullptr;
    return &*(*list)[z];
}

const DrawPathTrack &pathTrack(const LayerAnimationRecipe &recipe)
{
    // The function returns a reference, so a fatal gtest assertion, which needs a void function,
    // cannot be used. A missing track is recorded as a failure and this static stands in, as a
    // local object would be gone on return.
    static const DrawPathTrack none{DrawPath{}};
    const DrawPathTrack *track = recipe.path ? recipe.path->recipe<DrawPath>() : nullptr;
    EXPECT_TRUE(track);
    return track ? *track : none;
}

// Takes the last segment, since a track may begin with a delay: for delay then animate it yields
// the second one. std::get throws if the last segment is of another kind, such as a cut, and gtest
// then reports the test as failed.
template <class T>
const typename PropertyAnimationRecipe<T>::Segment::Animate &animateOf(const PropertyAnimationRecipe<T> &track)
{
    return std::get<typename PropertyAnimationRecipe<T>::Segment::Animate>(track.segments.back().value);
}

// Which tracks a recipe has, as letters: o opacity, t transform, d draw
// mode, p path, a attachment.
std::string tracksOf(const LayerAnimationRecipe *recipe)
{
    // A dash means no recipe at all, which differs from the empty string of a recipe that has no
    // tracks.
    if (!recipe)
        return "-";
    std::string letters;
    if (recipe->opacity)
        letters += 'o';
    // None of the expected strings contains a question mark, so a track of one of these other
    // kinds makes the comparison fail instead of going unnoticed.
    if (recipe->offset || recipe->rotation || recipe->scale || recipe->slashMetrics || recipe->slashMask)
        letters += '?';
    if (recipe->transform)
        letters += 't';
    if (recipe->drawMode)
        letters += 'd';
    if (recipe->path)
        letters += 'p';
    if (recipe->attachment)
        letters += 'a';
    return letters;
}

// Needs a spec with a per-layer list, which it dereferences without a check. The result has one
// entry for each slot, empty slots included, so its size is also the number of layers.
std::vector<std::string> trackLetters(const SymbolAnimationSpec &spec)
{
    std::vector<std::string> result;
    const auto *list = spec.mainSymbol.layerRecipes->zOrderRecipes();
    for (std::size_t z = 0; z < list->size(); ++z)
        result.push_back(tracksOf(recipeAt(spec, z)));
    return result;
}

// This is a wait only if the track opens with a delay. A track made of a single animate segment
// would give the length of the animation instead, which is why the whole-symbol test counts
// segments for its fades.
double waitOf(const auto &track) { return track.segments.front().duration(); }

// The horizontal extent of a layer's outline at a time, asked as a view asks.
std::pair<double, double> extentAt(const SymbolAnimationSpec &spec, const SymbolRenderingInfo &info, std::int64_t group,
                                   std::int64_t z, double t)
{
    // The layer is addressed by its motion group and its z index together, and the request carries
    // the rendering info as well, so the path comes out of the same lookup that a drawing view
    // would use.
    const auto adjustments = spec.layerAdjustments(Request{Request::SymbolKey::first,
                                                           Request::LayerKey::individualLayer(group, z), &info},
                                                   t);
    EXPECT_TRUE(adjustments && adjustments->path);
    // EXPECT_TRUE does not stop the function, so the optionals are tested again before they are
    // dereferenced.
    if (!adjustments || !adjustments->path)
        return {0, 0};
    return Fixtures::horizontalExtent(adjustments->path->get());
}

TEST(DrawAnimator, ByLayerEachKindOfLayerGetsItsTracksAtItsOwnPlace)
{
    const FiveLayers symbol;
    const SymbolRenderingInfo info = symbol.info();
    const auto spec = specOf(DrawAnimator(), info);
    ASSERT_TRUE(spec);
    // The composite layer keeps its place, empty, so every later recipe
    // stays with its layer.
    EXPECT_EQ(trackLetters(*spec), (std::vector<std::string>{"p", "-", "ot", "td", "oa"}));
    // In this mode everything hangs on the individual layers: no recipe for the symbol as a whole,
    // none for a second symbol, and no padding or shared timing curves that would shift the waits
    // checked below.
    EXPECT_FALSE(spec->mainSymbol.wholeSymbol);
    EXPECT_FALSE(spec->secondSymbol);
    EXPECT_FALSE(spec->paddedDuration);
    EXPECT_TRUE(spec->timingCurves.empty());
    EXPECT_EQ(spec->options, (SymbolAnimationOptions{true, false, true}));

    // The bar: its outline with one keyframe per tie, sorted, drawn from 0
    // to 1 right away, holding the end.
    const DrawPathTrack &bar = pathTrack(*recipeAt(*spec, 0));
    EXPECT_TRUE(bar.evaluateToEndIfOvershoots);
    const DrawPath &first = bar.initialValue;
    EXPECT_EQ(first.percentage, 0);
    EXPECT_FALSE(first.inverse || first.drawOff || first.reverse);
    ASSERT_TRUE(first.attachments);
    EXPECT_TRUE(first.attachments->empty());
    const auto &keyframes = first.path.clipStrokeKeyframes()[0];
    // One keyframe for each of the three ties of the bar's single subpath. They must rise in
    // distance along the outline, whatever order the ties were given in.
    ASSERT_EQ(keyframes.size(), 3u);
    EXPECT_TRUE(std::is_sorted(keyframes.begin(), keyframes.end(), [](const auto &a, const auto &b) {
        return a.distance0.rawValue < b.distance0.rawValue;
    }));
    // The outline is the whole bar from 10 to 90, not cut back to the outermost ties at 15 and 85.
    EXPECT_EQ(Fixtures::horizontalExtent(first.path.path()), (std::pair<double, double>{10, 90}));
    ASSERT_EQ(bar.segments.size(), 2u);
    EXPECT_EQ(waitOf(bar), 0);
    EXPECT_EQ(animateOf(bar).toValue.percentage, 1);
    EXPECT_EQ(animateOf(bar).curvePoints, drawOnCurve);
    EXPECT_DOUBLE_EQ(animateOf(bar).duration, barDraw);

    // Group 0 occupies the bar's draw (the composite layer's fade is shorter),
    // group 1 a fade; each group waits 18 % of those before it.
    const double group0 = std::max(barDraw, 0.25);
    const LayerAnimationRecipe &plain = *recipeAt(*spec, 2);
    EXPECT_NEAR(waitOf(*plain.opacity), 0.18 * group0, 1e-12);
    EXPECT_EQ(plain.opacity->initialValue, 0);
    EXPECT_EQ(animateOf(*plain.opacity).toValue, 1);
    EXPECT_DOUBLE_EQ(animateOf(*plain.opacity).duration, 0.25);
    EXPECT_NEAR(waitOf(*plain.transform), 0.18 * group0, 1e-12);
    // Scaled about the square's own centre (15, -10).
    const GkPoint moved = GkPointApplyAffineTransform({25, -10}, plain.transform->initialValue);
    EXPECT_NEAR(moved.x, 22.5, 1e-12);
    EXPECT_NEAR(moved.y, -10, 1e-12);

    const LayerAnimationRecipe &eraser = *recipeAt(*spec, 3);
    // An eraser appears by raising its erase amount from 0 to its own 0.8, in step with its group,
    // and has no opacity track.
    EXPECT_EQ(eraser.drawMode->initialValue, DrawMode::erase(0));
    EXPECT_EQ(eraser.drawMode->lastValue(), DrawMode::erase(0.8));
    EXPECT_NEAR(waitOf(*eraser.drawMode), 0.18 * group0, 1e-12);

    // The riding square: hidden until the bar starts, then on its tip.
    const LayerAnimationRecipe &rider = *recipeAt(*spec, 4);
    EXPECT_EQ(rider.opacity->initialValue, 0);
    // A cut, not a fade: the square becomes fully visible in one step. The delay is 0 because it
    // follows the bar's group 0, not its own group 2, which would have to wait for the two groups
    // before it.
    EXPECT_EQ(rider.opacity->segments,
              (std::vector{PropertyAnimationRecipe<double>::Segment::delay(0),
                           PropertyAnimationRecipe<double>::Segment::cut(1)}));
    const AttachmentTrack *riding = rider.attachment->recipe<DrawPathAttachment>();
    ASSERT_TRUE(riding);
    EXPECT_FALSE(riding->evaluateToEndIfOvershoots);
    EXPECT_EQ(riding->initialValue.percentage, 0);
    // The rider's track carries the path of the bar, keyframes included, next to its own outline
    // from 85 to 95, as it has to follow the bar's tip as that moves.
    EXPECT_EQ(riding->initialValue.path, first.path);
    EXPECT_EQ(Fixtures::horizontalExtent(riding->initialValue.attachmentPath.path()),
              (std::pair<double, double>{85, 95}));
    ASSERT_EQ(riding->segments.size(), 2u);
    EXPECT_EQ(waitOf(*riding), 0);
    EXPECT_EQ(animateOf(*riding).toValue.percentage, 1);
    EXPECT_EQ(animateOf(*riding).curvePoints, drawOnCurve);
    EXPECT_DOUBLE_EQ(animateOf(*riding).duration, barDraw);
    const DrawPathAttachment &value = animateOf(*riding).toValue;
    ASSERT_EQ(value.attachments.size(), 1u);
    EXPECT_EQ(value.attachments[0].attachingLayerIndex, 0);
    EXPECT_EQ(value.attachments[0].subpathIndices, std::vector<std::int64_t>{0});
    EXPECT_TRUE(value.attachments[0].flags.contains(VexillaLib::ClipStrokeAttachmentFlags::hasStartProgress));
    ASSERT_EQ(value.metadata.size(), 1u);
    EXPECT_EQ(value.metadata[0].progress, 1);
    EXPECT_FLOAT_EQ(value.metadata[0].startProgress, 1); // the right-end tie ends the bar's draw
    // The anchor is the midpoint of the right tie, which runs from (85, -40) to (85, -30) across
    // the bar.
    EXPECT_NEAR(value.metadata[0].anchor.x(), 85, 1e-9);
    EXPECT_NEAR(value.metadata[0].anchor.y(), -35, 1e-9);
    EXPECT_FALSE(value.inverse);

    // Played: the bar half drawn on its curve, then whole; the composite
    // layer is left alone.
    const auto [left, right] = extentAt(*spec, info, 0, 0, barDraw / 2);
    EXPECT_NEAR(left, 10, 3);
    EXPECT_GT(right, 50);
    EXPECT_LT(right, 85);
    // A time of 5 s is far past the end, so the path must stay whole instead of vanishing with the
    // finished animation.
    EXPECT_EQ(extentAt(*spec, info, 0, 0, 5), (std::pair<double, double>{10, 90}));
    EXPECT_FALSE(spec->layerAdjustments(Request{Request::SymbolKey::first, Request::LayerKey::individualLayer(0, 1),
                                                &info},
                                        0.1));
    // The spec ends with whichever is later: the bar's draw, or the slot of group 2, which starts
    // after 18 % of groups 0 and 1 and lasts 0.25 s. Group 2 counts here even though its square
    // moves with the bar.
    EXPECT_NEAR(spec->duration(), std::max(0.18 * (group0 + 0.25) + 0.25, barDraw), 1e-12);
}

TEST(DrawAnimator, WholeSymbolAndIndividually)
{
    const FiveLayers symbol;
    const SymbolRenderingInfo info = symbol.info();
    {
        SCOPED_TRACE("whole symbol: everything starts at once; an eraser drawing on keeps its amount");
        DrawAnimator animator;
        animator.layerMode = Mode::wholeSymbol;
        const auto spec = specOf(animator, info);
        ASSERT_TRUE(spec);
        // The eraser in layer 3 has a transform but no draw mode track here, unlike in the
        // by-layer mode, where its letters are td.
        EXPECT_EQ(trackLetters(*spec), (std::vector<std::string>{"p", "-", "ot", "t", "oa"}));
        EXPECT_EQ(waitOf(pathTrack(*recipeAt(*spec, 0))), 0);
        // A single segment means that there is no delay in front of the fade. The bar's path track
        // does keep a delay segment, of length 0, as the line before shows.
        EXPECT_EQ(recipeAt(*spec, 2)->opacity->segments.size(), 1u);
        EXPECT_EQ(recipeAt(*spec, 3)->transform->segments.size(), 1u);
    }
    {
        SCOPED_TRACE("individually: groups wait for the whole of those before them");
        DrawAnimator animator;
        animator.layerMode = Mode::individually;
        const auto spec = specOf(animator, info);
        ASSERT_TRUE(spec);
        // The factor is 1 here in place of 0.18: group 1 starts when the longest member of group 0
        // has finished.
        EXPECT_NEAR(waitOf(*recipeAt(*spec, 2)->opacity), std::max(barDraw, 0.25), 1e-12);
        EXPECT_NEAR(waitOf(*recipeAt(*spec, 3)->drawMode), std::max(barDraw, 0.25), 1e-12);
        // Not every layer is drawn, so the bar keeps the whole draw curve.
        EXPECT_EQ(animateOf(pathTrack(*recipeAt(*spec, 0))).curvePoints, drawOnCurve);
    }
    {
        SCOPED_TRACE("individually, every layer drawn: one draw split over the groups");
        // Both bars have ties and are equally long, so each takes half of one continuous stroke:
        // 90 of 180 points.
        const std::vector<LayerSpec> bars{bar(-40, 0, TopBar().store()),
                                          bar(-20, 1, ties({across(15, -20), across(85, -20)}))};
        DrawAnimator animator;
        animator.layerMode = Mode::individually;
        const auto spec = specOf(animator, rendering(bars));
        ASSERT_TRUE(spec);
        const DrawPathTrack &first = pathTrack(*recipeAt(*spec, 0)), &second = pathTrack(*recipeAt(*spec, 1));
        // Only the sum of the two durations is fixed. The draw-on curve reaches y = 0.5 after
        // about 0.29 of its time, so cutting it at equal progress does not cut it into equal
        // times, and the second bar must wait for exactly what the first one takes.
        EXPECT_NEAR(animateOf(first).duration + animateOf(second).duration, 2 * barDraw, 1e-9);
        EXPECT_NEAR(waitOf(second), animateOf(first).duration, 1e-12);
        // The first bar gets the part of the curve from y = 0 to 0.5. Using the full curve for
        // both would slow the stroke down at the joint and start it afresh.
        EXPECT_EQ(animateOf(first).curvePoints, drawOnCurve.sliceFromY1(0, 0.5));
        EXPECT_NE(animateOf(first).curvePoints, animateOf(second).curvePoints);
    }
}

TEST(DrawAnimator, DrawOffErasesFromTheStartOrBackFromTheEnd)
{
    const FiveLayers symbol;
    const SymbolRenderingInfo info = symbol.info();
    struct Case {
        std::string name;
        bool reverse;
        double from, to;
        bool inverse;
        std::vector<double> groupWaits; // of layers 0, 2 and 4 (groups 0, 1, 2)
    };
    // The fades of a draw-off last 0.167 s instead of 0.25 s, and the waits use 38 % instead of 18
    // %.
    const double group0 = std::max(barDraw, 0.167);
    // Forwards, the waits add up from group 0. In reverse, group 2 leaves first with no wait,
    // group 1 waits 0.38 × 0.167 or about 0.063 s, and the bar in group 0 waits 0.38 × 0.334 or
    // about 0.127 s. Percentage and inverse change together: 0 to 1 inverted removes the stroke
    // from its start, 1 to 0 takes it back from its end.
    const Case cases[] = {
        {"from the start", false, 0, 1, true, {0, 0.38 * group0, 0.38 * (group0 + 0.167)}},
        {"back from the end, groups in reverse", true, 1, 0, false, {0.38 * (0.167 + 0.167), 0.38 * 0.167, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DrawAnimator animator;
        animator.drawOff = true;
        animator.reverseDrawOff = c.reverse;
        const auto spec = specOf(animator, info);
        ASSERT_TRUE(spec);
        const DrawPathTrack &bar = pathTrack(*recipeAt(*spec, 0));
        EXPECT_EQ(bar.initialValue.percentage, c.from);
        EXPECT_EQ(animateOf(bar).toValue.percentage, c.to);
        EXPECT_EQ(bar.initialValue.inverse, c.inverse);
        EXPECT_TRUE(bar.initialValue.drawOff);
        EXPECT_EQ(bar.initialValue.reverse, c.reverse);
        EXPECT_EQ(animateOf(bar).curvePoints, drawOffCurve);
        EXPECT_NEAR(waitOf(bar), c.groupWaits[0], 1e-12);
        EXPECT_NEAR(waitOf(*recipeAt(*spec, 2)->opacity), c.groupWaits[1], 1e-12);
        EXPECT_EQ(recipeAt(*spec, 2)->opacity->initialValue, 1);
        EXPECT_EQ(animateOf(*recipeAt(*spec, 2)->opacity).toValue, 0);
        // The rider is timed by the bar it sits on, so this uses the wait of group 0 in both
        // directions, although the square itself belongs to group 2.
        EXPECT_NEAR(waitOf(*recipeAt(*spec, 4)->opacity), c.groupWaits[0], 1e-12);
        // The riding shape runs from 1 down to 0 either way.
        const AttachmentTrack &riding = *recipeAt(*spec, 4)->attachment->recipe<DrawPathAttachment>();
        EXPECT_EQ(riding.initialValue.percentage, 1);
        EXPECT_EQ(animateOf(riding).toValue.percentage, 0);
        EXPECT_EQ(riding.initialValue.reverse, c.reverse);
        // An eraser erasing off gives its amount up once its fade is over.
        const LayerAnimationRecipe &eraser = *recipeAt(*spec, 3);
        EXPECT_EQ(eraser.drawMode->initialValue, DrawMode::erase(0.8));
        EXPECT_EQ(eraser.drawMode->lastValue(), DrawMode::erase(0));
        // The draw mode track ends exactly with the fade: the wait of group 1 plus 0.167 s.
        EXPECT_NEAR(eraser.drawMode->totalDuration(), c.groupWaits[1] + 0.167, 1e-12);
    }

    // A back-to-front symbol runs its groups the other way round, unless a
    // reversed draw-off turns them back.
    const std::vector<LayerSpec> two{bar(-40, 0, TopBar().store()), square(10, 1)};
    const auto backToFront = rendering(two, UnifiedSymbolAnnotation::VariableColorOrder::backToFront);
    // The square in group 1 now goes first, so the bar in group 0 waits 0.18 × 0.25 = 0.045 s. The
    // temporary spec lives until the end of this full expression, long enough for the pointers
    // into it, and waitOf hands out a plain double.
    EXPECT_NEAR(waitOf(pathTrack(*recipeAt(*specOf(DrawAnimator(), backToFront), 0))), 0.18 * 0.25, 1e-12);
    DrawAnimator reversed;
    reversed.drawOff = reversed.reverseDrawOff = true;
    // Two reversals cancel out: the bar goes first again and has no wait.
    EXPECT_EQ(waitOf(pathTrack(*recipeAt(*specOf(reversed, backToFront), 0))), 0);
}

TEST(DrawAnimator, WhichSymbolAndWhichLayersAreDrawn)
{
    const FiveLayers symbol;
    const SymbolRenderingInfo main = symbol.info();
    // Two layers against the five of the main symbol, so the number of recipes alone tells which
    // symbol was animated.
    const SymbolRenderingInfo second = rendering({square(10, 0), square(30, 0)});
    {
        SCOPED_TRACE("the second symbol, when asked for and present");
        DrawAnimator animator;
        animator.useSecondSymbol = true;
        const auto withSecond = animator.makeAnimationSpec(context(main, second));
        ASSERT_TRUE(withSecond);
        EXPECT_EQ(trackLetters(*withSecond), (std::vector<std::string>{"ot", "ot"}));
        const auto withoutSecond = animator.makeAnimationSpec(context(main));
        // Asking for a second symbol that is not there falls back to the main one instead of
        // giving no spec.
        ASSERT_TRUE(withoutSecond);
        EXPECT_EQ(trackLetters(*withoutSecond).size(), 5u);
        EXPECT_EQ(trackLetters(*DrawAnimator().makeAnimationSpec(context(main, second))).size(), 5u);
    }
    {
        SCOPED_TRACE("a filtered-out bar fades, and so does the square that would ride on it");
        DrawAnimator animator;
        // Returning false for group 0 keeps the bar from being drawn but not from being animated:
        // it gets the ordinary fade and scale. The square in layer 4 passes the filter, yet loses
        // its attachment because there is no stroke left to ride on.
        animator.layerFilter = [](const DrawFixtures::Operation &operation) { return operation.motionGroup != 0; };
        const auto spec = specOf(animator, main);
        ASSERT_TRUE(spec);
        EXPECT_EQ(trackLetters(*spec), (std::vector<std::string>{"ot", "-", "ot", "td", "ot"}));
    }
    {
        SCOPED_TRACE("a bar with a single tie has nothing to draw along");
        const auto spec = specOf(DrawAnimator(), rendering({bar(-40, 0, ties({across(50, -40)}))}));
        ASSERT_TRUE(spec);
        const DrawPathTrack &track = pathTrack(*recipeAt(*spec, 0));
        // The path track stays, and so does the entry for the subpath, but its list of keyframes
        // is empty: a draw needs a start and an end, and one tie gives neither a direction nor a
        // length.
        EXPECT_EQ(track.initialValue.path.clipStrokeKeyframes().count(), 1u);
        EXPECT_TRUE(track.initialValue.path.clipStrokeKeyframes()[0].empty());
    }
    {
        SCOPED_TRACE("two shapes of one untied layer: only the first rides");
        TopBar top;
        const RailRoadTie lower[] = {across(15, -20), across(85, -20)};
        RailRoadTieStore owner;
        // The lower bar, layer 1, is listed before the upper one, layer 0. This tells apart the
        // first attachment in the list from the one with the lowest layer index, and the former is
        // expected to win.
        owner.regular.attachments = {attachment(2, 1, lower[1], lower[1]), attachment(2, 0, top.right, top.right)};
        const auto spec = specOf(DrawAnimator(), rendering({bar(-40, 0, top.store()),
                                                            bar(-20, 1, ties({lower[0], lower[1]})),
                                                            square(85, 2, owner)}));
        ASSERT_TRUE(spec);
        const auto *riding = recipeAt(*spec, 2)->attachment->recipe<DrawPathAttachment>();
        ASSERT_TRUE(riding);
        EXPECT_EQ(riding->initialValue.attachments[0].attachingLayerIndex, 1);
        // It shows once the lower bar, a group later, starts.
        EXPECT_GT(waitOf(*recipeAt(*spec, 2)->opacity), 0);
    }
}

TEST(DrawAnimator, AttachedShapesOfABidirectionalStrokeStartInverse)
{
    // Layer 0 is drawn from its left end; layer 1 from its middle towards
    // both ends, so its first keyframe (the middle tie) is a bisection point.
    // Layers 2 and 3 ride on the first keyframe of each.
    TopBar top;
    const RailRoadTie middle = across(50, -25), left = across(15, -25), right = across(85, -25);
    RailRoadTieStore onMiddle, onLeftEnd;
    // One square rides where a stroke splits in two, the other at an ordinary start. Both are on
    // the first keyframe of their bar, so the bisection point is what makes the difference between
    // them.
    onMiddle.regular.attachments = {attachment(2, 1, middle, middle)};
    onLeftEnd.regular.attachments = {attachment(3, 0, top.left, top.left)};
    // The middle tie is passed first, which makes it the start. With ties on both sides of it the
    // stroke has to run both ways.
    const SymbolRenderingInfo info = rendering({bar(-40, 0, top.store()), bar(-25, 0, ties({middle, left, right})),
                                                square(45, 1, onMiddle), square(10, 1, onLeftEnd)});

    DrawCache cache;
    const DrawSpec::DrawPassResult pass = DrawSpec::drawPass(info, cache, nullptr);
    ASSERT_TRUE(pass.layerDataByIndex.contains(1));
    const DrawSpec::SubpathData &twoWays = pass.layerDataByIndex.at(1).subpaths.at(0);
    EXPECT_TRUE(twoWays.isBidirectional);
    EXPECT_TRUE(twoWays.keyFrameData[0].tie.flags.contains(ClipStrokeKeyframeFlags::bisectionPoint));
    EXPECT_FALSE(pass.layerDataByIndex.at(0).subpaths.at(0).isBidirectional);
    // The single mark agrees with the flag found above on layer 1, subpath 0, keyframe 0. The bar
    // that is drawn from its left end leaves none.
    EXPECT_EQ(pass.bisectionMarks, (std::set<DrawSpec::BisectionMark>{{1, 0, 0}}));

    const auto spec = specOf(DrawAnimator(), info);
    ASSERT_TRUE(spec);
    EXPECT_TRUE(recipeAt(*spec, 2)->attachment->recipe<DrawPathAttachment>()->initialValue.inverse);
    EXPECT_FALSE(recipeAt(*spec, 3)->attachment->recipe<DrawPathAttachment>()->initialValue.inverse);
}

TEST(DrawAnimator, TheDrawPassMeasuresAndCoversSubpaths)
{
    // One layer of two bars: the upper tied, the lower not.
    TopBar top;
    LayerSpec both = bar(-40, 0, top.store());
    std::vector<LayerSpec> layers{both, bar(-20, 0, RailRoadTieStore())};
    SymbolRenderingInfo info = rendering(layers);
    // Layer 0 takes over both outlines as its subpaths 0 and 1, and the second layer is dropped so
    // that no outline belongs to two layers. The ties still lie on the upper bar alone.
    info.modifyConstructedLayerSet([](auto &set) {
        set.layers[0].shape = ConstructedShape::subpathIndices({SubpathIndex(0), SubpathIndex(1)});
        set.layers.pop_back();
    });
    DrawCache cache;
    const auto pass = DrawSpec::drawPass(info, cache, nullptr);
    EXPECT_EQ(pass.nonDrawSubpaths.at(0), std::vector<std::int64_t>{1});
    // The skeletal length is half the outline: the bar is 80 by 10, so its perimeter is 180 and
    // the stroke is 90 long. This is the same 90 that barDraw is computed from.
    EXPECT_NEAR(pass.layerDataByIndex.at(0).skeletalLength, 90, 0.01);
    EXPECT_EQ(Fixtures::horizontalExtent(pass.layerDataByIndex.at(0).path.get()), (std::pair<double, double>{10, 90}));
    EXPECT_EQ(pass.tiesByLayer.at(0).size(), 3u);
    EXPECT_NEAR(pass.tiesByLayer.at(0)[0].start.x, 15, 1e-9);
    EXPECT_NEAR(pass.tiesByLayer.at(0)[0].start.y, -40, 1e-9);
    // Progress is measured between the first and the last tie: (50 - 15) / (85 - 15) = 0.5.
    EXPECT_FLOAT_EQ(pass.tieProgress.at(top.middle.id), 0.5f);

    // An eraser's uncovered subpaths are not reported; neither are those an
    // attachment of the layer itself covers.
    info.modifyConstructedLayerSet([](auto &set) { set.layers[0].info.drawMode = DrawMode::erase(1); });
    EXPECT_TRUE(DrawSpec::drawPass(info, cache, nullptr).nonDrawSubpaths.empty());
    DrawAttachment own = attachment(1, 0, top.right, top.right);
    own.localSubpathIndices = {1};
    // Of two subpaths, 0 is covered by its entry in the map and 1 by the attachment, so none is
    // left. With 5 as the last argument the attachment no longer counts, and 1 and 2 of three
    // subpaths remain.
    EXPECT_TRUE(DrawSpec::uncoveredSubpaths(2, {{0, {}}}, std::vector{own}, 0).empty());
    EXPECT_EQ(DrawSpec::uncoveredSubpaths(3, {{0, {}}}, std::vector{own}, 5), (std::vector<std::int64_t>{1, 2}));
    // One tie can reach from one subpath to another. This one joins 0 and 2 and so covers both,
    // which leaves only 1.
    EXPECT_EQ(DrawSpec::uncoveredSubpaths(3, {{0, {TieSubpathData{top.left, 0, 0, 2}}}}, {}, 0),
              std::vector<std::int64_t>{1});

    // Anchors: the midpoint of the last tie with the id, else the origin.
    RailRoadTie again = top.right;
    // The copy keeps the id of the right tie but moves to (0, 0) and (2, 4), whose midpoint is (1,
    // 2). Getting that point shows that the later of two ties with the same id wins.
    again.start = {0, 0};
    again.end = {2, 4};
    const std::vector<RailRoadTie> placed{top.right, again};
    const DrawAttachment anchored = attachment(1, 0, top.left, top.right);
    EXPECT_EQ(DrawSpec::anchorPoint(anchored, placed).x, 1);
    EXPECT_EQ(DrawSpec::anchorPoint(anchored, placed).y, 2);
    // The left tie is not among the placed ones, so the anchor falls back to the origin.
    EXPECT_EQ(DrawSpec::anchorPoint(attachment(1, 0, top.left, top.left), placed).x, 0);
}

TEST(DrawAnimator, NoSpecWithoutWhatTheDrawNeeds)
{
    const FiveLayers symbol;
    const SymbolRenderingInfo info = symbol.info();
    SymbolAnimationContext disabled = context(info);
    disabled.disableAnimationCreation = true;
    SymbolAnimationContext noCache = context(info);
    noCache.mainDrawCache.reset();
    // This layer does have ties, so it is the composite shape, not a lack of ties, that leaves the
    // symbol with nothing to animate.
    LayerSpec composite = square(10, 0, TopBar().store());
    composite.shape = LayerSpec::Shape::composite;

    struct Case {
        std::string name;
        SymbolAnimationContext context;
    };
    const Case cases[] = {
        {"creation disabled", disabled},
        {"no draw cache", noCache},
        {"no draw metrics", context(rendering(symbol.layers, {}, false))},
        {"only composite layers", context(rendering({composite, composite}))},
        {"no layers", context(rendering({}))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without a spec, makeAnimation still returns an animation, with a duration of 0, so its
        // callers have no missing value to deal with.
        EXPECT_FALSE(DrawAnimator().makeAnimationSpec(c.context));
        const SymbolAnimation animation = DrawAnimator().makeAnimation(c.context);
        EXPECT_EQ(animation.runtime.duration(), 0);
    }
    // A symbol without any ties still appears, layer by layer.
    const auto plain = specOf(DrawAnimator(), rendering({square(10, 0), square(30, 1)}));
    ASSERT_TRUE(plain);
    EXPECT_EQ(trackLetters(*plain), (std::vector<std::string>{"ot", "ot"}));
    // With no strokes, group 0 lasts as long as its fade, and group 1 waits 0.18 × 0.25 = 0.045 s.
    EXPECT_NEAR(waitOf(*recipeAt(*plain, 1)->opacity), 0.18 * 0.25, 1e-12);
    EXPECT_GT(DrawAnimator().makeAnimation(context(info)).runtime.duration(), 0);
}

} // namespace

namespace {

// A ring (outer and inner outline, layer 0) and a dot riding on it (layer 1)
// with the three masters at 1000 pt; ties radial at four angles.
struct RingWithDot {
    // The order of adding fixes the subpath numbers used below: the ring contributes 0 and 1, the
    // dot becomes 2. The dot is the same for every width, so only the ring changes between
    // masters.
    static Platform::GkPathPtr outline(double width)
    {
        Platform::GkMutablePathPtr path;
        GkPathAddPath(path.get(), nullptr, MasterFixtures::ring(width).get());
        GkPathAddPath(path.get(), nullptr, DrawGuideFixtures::rectangle(790, -360, 20, 20).get());
        return path.snapshot();
    }
    // Must be declared before it is used: the constructor body reads the ring's first tie to
    // attach the dot. Ties 0 to 3 stand at 0, 90, 180 and 270 degrees.
    RailRoadTieStore ring = MasterFixtures::store(&outline, MasterFixtures::radial({0, 90, 180, 270}));
    RailRoadTieStore dot;

    RingWithDot()
    {
        DrawAttachment riding = attachment(2, 0, ring.regular.ties[0], ring.regular.ties[0]);
        dot.regular.attachments = {riding};
    }

    // The weight affects only the rendered path. The masters and the metrics for measuring are the
    // same for every weight, so lengths and durations do not depend on it.
    SymbolRenderingInfo info(HaldenWeight weight) const
    {
        const SymbolPath rendered = MasterFixtures::symbolPath(&outline, weight, MasterFixtures::widthAt(weight));
        std::vector<ConstructedLayer<DrawFixtures::Operation>> layers;
        const auto fill = DrawMode::fill(ColorDescriptor(ColorName::labelColor));
        layers.emplace_back(DrawFixtures::Operation(fill, 0, false, false, {}, ring, false, false, GradientInfo()),
                            ConstructedShape::subpathIndices({SubpathIndex(0), SubpathIndex(1)}));
        layers.emplace_back(DrawFixtures::Operation(fill, 1, false, false, {}, dot, false, false, GradientInfo()),
                            ConstructedShape::subpathIndices({SubpathIndex(2)}));
        // Measured at 100 pt, where the outer outline has a radius of 29.
        const SymbolPath drawMetrics = MasterFixtures::symbolPath(&outline, HaldenWeight::regular, 80)
                                           .scaledToPointSize(100);
        return SymbolRenderingInfo(UnifiedSymbolAnnotation(), rendered, MasterFixtures::masters(&outline),
                                   SymbolRenderingInfo::LayerSet(std::move(layers)), drawMetrics);
    }
};

TEST(DrawAnimator, RingsAtMastersAndBetweenThem)
{
    const RingWithDot symbol;
    // Regular is one of the masters, so its ties are used directly. Medium lies between masters
    // and needs interpolated ones.
    for (const HaldenWeight weight : {HaldenWeight(HaldenWeight::regular), HaldenWeight(HaldenWeight::medium)}) {
        SCOPED_TRACE(std::string(weight.rawValue()));
        const SymbolRenderingInfo info = symbol.info(weight);
        DrawCache cache;
        const auto pass = DrawSpec::drawPass(info, cache, nullptr);
        ASSERT_TRUE(pass.layerDataByIndex.contains(0));
        const DrawSpec::SubpathData &ring = pass.layerDataByIndex.at(0).subpaths.at(0);
        // A paired stroke is as long as its outer outline, and never two-way.
        EXPECT_TRUE(ring.isPairedPath);
        EXPECT_FALSE(ring.isBidirectional);
        // The circumference of the outer outline, 2π × 29 or about 182. Unlike for the bar, it is
        // not halved, because the stroke runs once round between two outlines.
        EXPECT_NEAR(ring.skeletalLength, 2 * std::numbers::pi * 29, 0.5);
        EXPECT_EQ(ring.keyFrameData.size(), 4u);
        EXPECT_TRUE(pass.bisectionMarks.empty());
        EXPECT_EQ(pass.tiesByLayer.at(0).size(), 4u);
        // The dot rides on the ring at either weight; between masters its
        // attachment is carried over to the interpolated ties.
        ASSERT_EQ(pass.attachmentsByLayer.at(1).size(), 1u);
        const DrawAttachment &carried = pass.attachmentsByLayer.at(1)[0].attachment;
        EXPECT_EQ(carried.attachingTieId, symbol.ring.regular.ties[0].id);
        // At the master the stored attachment is passed through with its id. At medium a new one
        // with another id takes its place, but it must still point to the same tie, or the dot
        // would lose its ring.
        EXPECT_EQ(carried.id == symbol.dot.regular.attachments[0].id, weight == HaldenWeight::regular);

        const auto spec = specOf(DrawAnimator(), info);
        ASSERT_TRUE(spec);
        EXPECT_EQ(trackLetters(*spec), (std::vector<std::string>{"p", "oa"}));
    }
    // At the master the stored ties are placed as they are.
    const auto pass = [&] {
        DrawCache cache;
        return DrawSpec::drawPass(symbol.info(HaldenWeight::regular), cache, nullptr);
    }();
    // Stored ties are in units of the point size, so at 1000 pt a coordinate has to be multiplied
    // by 1000.
    const GkPoint stored = symbol.ring.regular.ties[1].start;
    EXPECT_NEAR(pass.tiesByLayer.at(0)[1].start.x, stored.x * 1000, 1e-6);
}

TEST(DrawAnimator, KeyframesOfClosingTiesAndStrokeEnds)
{
    // A ring drawn round from its start tie, closed by an artificial end
    // tie: the closing keyframe lands where the stroke started.
    const RingWithDot symbol;
    RailRoadTieStore closed = symbol.ring;
    // A copy of tie 2, on the far side of the ring from tie 0. If the flag were ignored, the new
    // keyframe would land at 180 degrees, so its agreement with keyframe 0 can only come from the
    // flag.
    RailRoadTie closing = closed.regular.ties[2];
    closing.isArtificialEndTie = true;
    closed.regular.ties.push_back(closing);
    SymbolRenderingInfo info = symbol.info(HaldenWeight::regular);
    // The ties are replaced in this info's layer only; the store inside the symbol stays as it
    // was.
    info.modifyConstructedLayerSet([&](auto &set) { set.layers[0].info.drawRailRoadTies = closed; });
    DrawCache cache;
    const auto pass = DrawSpec::drawPass(info, cache, nullptr);
    const auto &keyframes = pass.layerDataByIndex.at(0).subpaths.at(0).keyFrameData;
    ASSERT_EQ(keyframes.size(), 5u);
    EXPECT_FLOAT_EQ(keyframes[4].tie.distance0.distanceFraction(), keyframes[0].tie.distance0.distanceFraction());
    EXPECT_FLOAT_EQ(keyframes[4].tie.distance1.distanceFraction(), keyframes[0].tie.distance1.distanceFraction());
    // Tie 2 itself, with the same geometry but no flag, keeps its own place.
    EXPECT_NE(keyframes[2].tie.distance0.rawValue, keyframes[0].tie.distance0.rawValue);

    // A tie at the corner where the outline starts (and ends) measures 0.
    const RailRoadTie atTheCorner = across(10, -40);
    DrawCache barCache;
    const auto drawn = DrawSpec::drawPass(rendering({bar(-40, 0, ties({atTheCorner, across(90, -40)}))}), barCache,
                                        nullptr);
    const auto &barKeyframes = drawn.layerDataByIndex.at(0).subpaths.at(0).keyFrameData;
    ASSERT_EQ(barKeyframes.size(), 2u);
    EXPECT_EQ(barKeyframes[0].tieID, atTheCorner.id);
    // The corner (10, -40) is both the start and the end of the closed outline and could be
    // measured as 0 or as 1. It has to be 0, or the first keyframe would sort behind the last.
    EXPECT_EQ(barKeyframes[0].tie.distance0.rawValue, 0);
    // The other end of the tie, (10, -30), lies 10 before the outline closes, hence 170 of the 180
    // points of perimeter, or about 0.944.
    EXPECT_NEAR(barKeyframes[0].tie.distance1.rawValue, 170.0 / 180, 1e-3);
}

} // namespace
