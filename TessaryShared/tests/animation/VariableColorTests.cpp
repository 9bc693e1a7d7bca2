/*
 * Checks the effect that lights a symbol's layers in steps by their thresholds. The cumulative and
 * iterative rules are tested first as on/off tracks per step, by collecting the times at which
 * each track starts to light or go dark. Then whole animations are asked which pair of draw modes
 * a layer blends between. An unbounced iterative wave over a symbol with the gapless preference is
 * played by a separate animation without a spec; the last tests cover its step order, single pass
 * and loop.
 */
#include "TessaryShared/animation/GaplessIterativeVariableColorAnimation.h"
#include "TessaryShared/animation/VariableColorAnimator.h"
#include "TessaryShared/tests/animation/EffectFixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace TessaryShared;
using namespace TessaryShared::Fixtures;
using FillRule = VariableColorAnimator::FillRule;
using InactiveEffect = VariableColorAnimator::InactiveEffect;
using Activity = PropertyAnimationRecipe<bool>;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

VariableColorAnimator animator(FillRule rule, bool bounces, InactiveEffect effect = InactiveEffect::hide,
                               bool loops = false)
{
    return VariableColorAnimator(rule, bounces, effect, loops);
}

// When each move towards `lit` starts; a track that starts lit counts as
// lighting at 0.
std::vector<double> movesTo(const Activity &track, bool lit)
{
    std::vector<double> starts;
    // A track that starts dark adds no such entry when dark moves are asked for, so the going-dark
    // lists below hold real moves only.
    if (lit && track.initialValue)
        starts.push_back(0);
    double t = 0;
    for (const auto &segment : track.segments) {
        const auto *animate = std::get_if<Activity::Segment::Animate>(&segment.value);
        if (animate && animate->toValue == lit)
            starts.push_back(t);
        // Moves and holds both advance the clock, and only after a start has been recorded, so the
        // time noted is when a move begins and not when it ends.
        t += segment.duration();
    }
    return starts;
}

// The default tolerance suits expected times that are rounded to five decimals; callers with exact
// figures pass a tighter one.
void expectTimes(const std::vector<double> &actual, const std::vector<double> &expected, double tolerance = 1e-4)
{
    // On a length mismatch this leaves the helper before the loop can index past the shorter list.
    // It returns only from the helper, so the calling test goes on with its next step.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "#" << i;
}

// One layer per threshold, in drawing order.
SymbolRenderingInfo thresholds(const std::vector<std::optional<float>> &values,
                               UnifiedSymbolAnnotation annotation = UnifiedSymbolAnnotation())
{
    std::vector<EffectLayer> layers;
    // An absent value gives a layer without a threshold, which takes no part in the effect but
    // still holds its place in the drawing order.
    for (const auto &value : values)
        layers.push_back({.threshold = value});
    return effectSymbol(layers, std::move(annotation));
}

// The preference has three states. An absent one is kept as absent and not turned into false, so
// tests can pass both.
UnifiedSymbolAnnotation gapless(std::optional<bool> preference)
{
    UnifiedSymbolAnnotation annotation;
    annotation.variableColorGaplessLooping = preference;
    return annotation;
}

TEST(VariableColorAnimatorTest, CumulativeStepsLightInTurnAndStayLit)
{
    struct Case {
        std::string name;
        int count;
        bool bounces;
        std::vector<double> lightUp, goDark;
        double length;
    };
    // Four steps light 0.6667 / 4 = 0.166675 s apart. The last one starts at 0.500025 s, and
    // 0.6666 s later, at 1.166625 s, all go dark together. The length is the last darkening plus
    // another 0.6666 s: 1.833225 s. When bouncing, the highest step goes dark at that same moment
    // and the lower ones follow at the same spacing, so step 0 leaves at 1.66665 s and the length
    // grows to 2.33325 s.
    const Case cases[] = {
        {"one step", 1, false, {0}, {1.0}, 1.6666},
        {"four steps", 4, false, {0, 0.166675, 0.33335, 0.500025}, {1.166625, 1.166625, 1.166625, 1.166625},
         1.833225},
        {"four steps, bouncing: the highest goes first", 4, true, {0, 0.166675, 0.33335, 0.500025},
         {1.66665, 1.499975, 1.3333, 1.166625}, 2.33325},
        {"six steps", 6, false, {0, 0.1111166667, 0.2222333333, 0.33335, 0.4444666667, 0.5555833333},
         std::vector<double>(6, 1.2221833333), 1.8887833333},
    };
    const VariableColorAnimator cumulative = animator(FillRule::cumulative, false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case keeps one case's bounce setting out of the next.
        VariableColorAnimator a = cumulative;
        a.bounces = c.bounces;
        for (int step = 0; step < c.count; ++step) {
            SCOPED_TRACE(step);
            const Activity track = a.cumulativeActivityRecipe(step, c.count);
            // The expected list has one entry, so this also checks that a step lights exactly
            // once.
            expectTimes(movesTo(track, true), {c.lightUp[static_cast<std::size_t>(step)]}, 1e-9);
            expectTimes(movesTo(track, false), {c.goDark[static_cast<std::size_t>(step)]}, 1e-9);
            // All steps have the same length, whenever their own last move is over, so the layers
            // of a symbol end together.
            EXPECT_NEAR(track.totalDuration(), c.length, 1e-9);
        }
    }
}

TEST(VariableColorAnimatorTest, IterativeTracksRunTheWave)
{
    // Per step, when it starts to light (0: lit from the start).
    struct Case {
        int count;
        bool bounces;
        std::optional<bool> gapless;
        double length;
        std::vector<std::vector<double>> lightUp;
    };
    // Up to three unbounced steps the wave moves on every 0.3333 s and lasts one such beat more
    // than it has steps: 4 × 0.3333 = 1.3332 s for three. From four steps on the length is fixed,
    // 1.333 s or 2.5 s when bouncing, and the spacing shrinks instead. In a bounce the top step
    // lights once and the ones below it again on the way back: with three steps, step 2 lights at
    // 0.3333 s, step 1 again at 0.6666 s and step 0 at 0.9999 s.
    const Case cases[] = {
        {1, false, std::nullopt, 0.6666, {{0}}},
        {2, false, std::nullopt, 0.9999, {{0}, {0.3333}}},
        {3, false, std::nullopt, 1.3332, {{0}, {0.3333}, {0.6666}}},
        {4, false, std::nullopt, 1.333, {{0}, {0.16671}, {0.33341}, {0.50012}}},
        {5, false, true, 1.333, {{0}, {0.14187}, {0.28374}, {0.42562}, {0.56749}}},
        {1, true, std::nullopt, 0.6666, {{0, 0.3333}}},
        {2, true, std::nullopt, 0.6666, {{0, 0.3333}, {0}}},
        {3, true, std::nullopt, 1.3332, {{0, 0.9999}, {0, 0.6666}, {0.3333}}},
        {3, true, true, 1.3332, {{0, 0.9999}, {0, 0.6666}, {0.3333}}},
        {4, true, false, 2.5, {{0, 1.66693}, {0, 1.45847}, {0.20847, 1.25}, {0.41693}}},
        {5, true, std::nullopt, 2.5,
         {{0, 1.75705}, {0, 1.58803}, {0.16902, 1.41902}, {0.33803, 1.25}, {0.50705}}},
        // The gapless preference adds a top step, played by step 0.
        {4, true, true, 2.5, {{0, 0.74295, 1.99295}, {0, 1.58803}, {0.16902, 1.41902}, {0.33803, 1.25}}},
        {5, true, true, 2.5,
         {{0, 0.68152, 1.93152}, {0, 1.67636}, {0.14212, 1.53424}, {0.28424, 1.39212}, {0.42636, 1.25}}},
    };
    // The animator is built unbounced, and the bounce and gapless settings go in as arguments. The
    // bouncing rows therefore also show that the method follows its arguments and not the
    // animator's own setting.
    const VariableColorAnimator iterative = animator(FillRule::iterative, false);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " steps, bounce " << c.bounces << ", gapless "
                                        << c.gapless.value_or(false));
        for (int step = 0; step < c.count; ++step) {
            SCOPED_TRACE(step);
            const Activity track = iterative.iterativeActivityRecipe(step, c.count, c.bounces, c.gapless);
            // For four bouncing steps with the gapless preference, steps 1 to 3 have the same
            // times as in a five-step bounce without it, since the wave is then spread over five
            // steps.
            expectTimes(movesTo(track, true), c.lightUp[static_cast<std::size_t>(step)]);
            EXPECT_NEAR(track.totalDuration(), c.length, 1e-9);
            EXPECT_FALSE(track.evaluateToEndIfOvershoots);
            for (const auto &segment : track.segments) {
                // Only moves have a curve; holds are passed over.
                if (const auto *animate = std::get_if<Activity::Segment::Animate>(&segment.value)) {
                    EXPECT_EQ(animate->curvePoints, iterative.timingCurveF);
                }
            }
        }
    }
}

TEST(VariableColorAnimatorTest, SpecLightsVariableLayersAndLeavesTheOthers)
{
    // Thresholds 50 %, none, 20 %, 50 %: two steps; the 50 % layers share one.
    const SymbolRenderingInfo info = thresholds({0.5f, std::nullopt, 0.2f, 0.5f});
    const SymbolAnimation animation = animationOf(animator(FillRule::cumulative, false), info);
    ASSERT_TRUE(animation.visualizable);
    const auto *layers = animation.visualizable->mainSymbol.layerRecipes->zOrderRecipes();
    ASSERT_NE(layers, nullptr);
    // The list has one entry per layer, including the one without a threshold. Dropping that entry
    // would shift the later recipes onto the wrong drawing positions.
    ASSERT_EQ(layers->size(), 4u);
    EXPECT_FALSE((*layers)[1]);
    // Layers 0 and 3 both sit at 50 % and so have equal tracks, while layer 2 at 20 % is a step
    // earlier. The effect works by draw mode per layer and leaves the whole symbol without an
    // answer.
    EXPECT_EQ((*layers)[0]->drawMode, (*layers)[3]->drawMode);
    EXPECT_NE((*layers)[0]->drawMode, (*layers)[2]->drawMode);
    EXPECT_FALSE(animation.runtime.value(wholeRequest(info), 0.5));
    EXPECT_NEAR(animation.runtime.duration(), 1.9999 - 0.3333, 1e-9);

    // Without thresholds nothing changes and nothing lasts.
    for (const FillRule rule : {FillRule::cumulative, FillRule::iterative}) {
        const SymbolRenderingInfo plain = thresholds({std::nullopt, std::nullopt});
        const SymbolAnimation still = animationOf(animator(rule, true), plain);
        // With no steps there is no track to give a length, so even a bouncing effect lasts 0 s.
        // The spec is still there, with an empty entry for each layer.
        EXPECT_EQ(still.runtime.duration(), 0);
        ASSERT_TRUE(still.visualizable);
        const auto *entries = still.visualizable->mainSymbol.layerRecipes->zOrderRecipes();
        ASSERT_EQ(entries->size(), 2u);
        EXPECT_FALSE((*entries)[0] || (*entries)[1]);
    }
    // A symbol without layers gives an empty list, not a missing one.
    const SymbolAnimation empty = animationOf(animator(FillRule::iterative, false), thresholds({}));
    EXPECT_TRUE(empty.visualizable->mainSymbol.layerRecipes->zOrderRecipes()->empty());
}

TEST(VariableColorAnimatorTest, LitAndUnlitDrawModes)
{
    const ColorDescriptor red(ColorName::systemRedColor);
    const DrawMode redFill = DrawMode::fill(red);
    const DrawMode blueFill = DrawMode::fill(ColorDescriptor(ColorName::systemBlueColor));
    const DrawMode greenFill = DrawMode::fill(ColorDescriptor(ColorName::systemGreenColor));
    // The key is the lit state: true holds the colour for a lit layer, false the one for an unlit
    // layer.
    const std::map<bool, DrawMode> both{{true, blueFill}, {false, greenFill}};
    const std::map<bool, DrawMode> litOnly{{true, blueFill}};
    struct Case {
        std::string name;
        EffectLayer layer;
        InactiveEffect effect;
        DrawMode active, inactive;
    };
    // Hiding starts from the layer's own draw mode and not from its variable colours: in the last
    // row the lit layer is blue, but the unlit state is red at opacity 0. Dimming uses the unlit
    // colour if there is one and otherwise falls back to the layer's own red, which leaves a layer
    // without variable colours unchanged.
    const Case cases[] = {
        {"hide a fill: its colour at opacity 0", {.drawMode = redFill}, InactiveEffect::hide, redFill,
         DrawMode::fill(red.withOpacity(Percentage::zero))},
        {"hide an eraser: erase nothing", {.drawMode = DrawMode::erase(1)}, InactiveEffect::hide, DrawMode::erase(1),
         DrawMode::erase(0)},
        {"dim with variable colours", {.drawMode = redFill, .variableColors = both}, InactiveEffect::dim, blueFill,
         greenFill},
        {"dim without an unlit colour shows no change", {.drawMode = redFill, .variableColors = litOnly},
         InactiveEffect::dim, blueFill, redFill},
        {"hide ignores the unlit colour", {.drawMode = redFill, .variableColors = both}, InactiveEffect::hide,
         blueFill, DrawMode::fill(red.withOpacity(Percentage::zero))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EffectLayer layer = c.layer;
        // Without a threshold the layer would get no recipe, and the samples below would have no
        // answer.
        layer.threshold = 0.5f;
        const SymbolRenderingInfo info = effectSymbol({layer});
        const auto &operation = info.constructedLayerSet().layers[0].info;
        EXPECT_EQ(VariableColorDrawModes::activeDrawMode(operation), c.active);
        EXPECT_EQ(VariableColorDrawModes::inactiveDrawMode(operation, c.effect), c.inactive);

        // One cumulative step: unlit, lighting, lit, darkening, unlit.
        const SymbolAnimation animation = animationOf(animator(FillRule::cumulative, false, c.effect), info);
        struct Sample {
            double t;
            DrawMode first, second;
        };
        // A single step starts to light at 0 s and to go dark at 1.0 s. The samples at 0.2 s and
        // 1.2 s fall inside the two moves, where the two sides of the pair differ. At 0, 0.5 and
        // 1.5 s the track is at rest, and both sides hold the same draw mode.
        for (const Sample &s : {Sample{0, c.inactive, c.inactive}, Sample{0.2, c.inactive, c.active},
                                Sample{0.5, c.active, c.active}, Sample{1.2, c.active, c.inactive},
                                Sample{1.5, c.inactive, c.inactive}}) {
            const auto answer = animation.runtime.value(layerRequest(info, 0, 0), s.t);
            // Stops the test on failure, since the lines below dereference the draw mode.
            ASSERT_TRUE(answer && answer->drawMode) << s.t;
            EXPECT_EQ(answer->drawMode->first, s.first) << s.t;
            EXPECT_EQ(answer->drawMode->second, s.second) << s.t;
        }
        EXPECT_NEAR(animation.runtime.duration(), 1.6666, 1e-9);
    }
}

TEST(VariableColorAnimatorTest, OnlyAnUnbouncedWaveWithTheGaplessPreferencePlaysGapless)
{
    struct Case {
        std::string name;
        FillRule rule;
        bool bounces;
        std::optional<bool> preference;
        bool gaplessPlays;
    };
    // Three conditions have to hold together: the iterative rule, no bounce, and a preference that
    // is present and true. The first row meets them all, and each later row breaks exactly one.
    const Case cases[] = {
        {"iterative, preference true", FillRule::iterative, false, true, true},
        {"iterative, preference false", FillRule::iterative, false, false, false},
        {"iterative, no preference", FillRule::iterative, false, std::nullopt, false},
        {"iterative bouncing", FillRule::iterative, true, true, false},
        {"cumulative", FillRule::cumulative, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SymbolRenderingInfo info = thresholds({0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, gapless(c.preference));
        for (bool loops : {false, true}) {
            const SymbolAnimation animation =
                animationOf(animator(c.rule, c.bounces, InactiveEffect::hide, loops), info);
            // The gapless wave is not built from a spec, so the missing spec is what gives it
            // away.
            EXPECT_EQ(animation.visualizable == nullptr, c.gaplessPlays);
            // For the other variants the loop setting does not show in the length: they report the
            // finite time of one pass either way.
            EXPECT_EQ(animation.runtime.duration() == inf, c.gaplessPlays && loops) << "only the gapless wave loops";
        }
    }
}

// Lit (1) or unlit (0) in between.
double litness(const ValueAnimationUnmixed<bool> &pair)
{
    // Each side adds its share when lit. From unlit to lit at amount 0.25 the result is 0.25, from
    // lit to unlit it is 0.75, and with both sides lit it stays 1 whatever the amount.
    return (pair.first ? 1 - pair.amount : 0) + (pair.second ? pair.amount : 0);
}

TEST(GaplessVariableColorTest, StepPositionsFollowWholePercentThresholdsThenDrawingOrder)
{
    // 50 %, none, 20 %, 50.2 % (50), 20.4 % (20).
    const SymbolRenderingInfo info = thresholds({0.5f, std::nullopt, 0.2f, 0.502f, 0.204f});
    const GaplessIterativeVariableColorAnimation wave(info, InactiveEffect::dim, false);
    EXPECT_EQ(wave.variableColorLayerCount, 4);
    // The percentages are 50, none, 20, 50 and 20. Layers 2 and 4 come first with 20, then layers
    // 0 and 3 with 50, and ties go by drawing order. Each layer gets a position of its own even
    // when percentages are equal, unlike the cumulative spec, where such layers share a step.
    const std::map<std::int64_t, int> expected{{2, 0}, {4, 1}, {0, 2}, {3, 3}};
    EXPECT_EQ(wave.zOrderToVariableColorOrder, expected);
    EXPECT_EQ(wave.inactiveEffect, InactiveEffect::dim);
    EXPECT_EQ(wave.timingCurveF, SymbolAnimationCurvePoints(0.33, 0, 0.67, 1));

    EXPECT_FALSE(wave.value(wholeRequest(info), 0.5));
    EXPECT_FALSE(wave.value(layerRequest(info, 0, 1), 0.5)) << "not a variable layer";
    // Position 9 lies past the last layer; it is absent from the map like a layer without a
    // threshold, and gets no answer.
    EXPECT_FALSE(wave.value(layerRequest(info, 0, 9), 0.5));
    const auto answer = wave.value(layerRequest(info, 0, 2), 0.05);
    ASSERT_TRUE(answer && answer->drawMode);
    // The wave sets the draw mode and nothing else, so a layer's place, opacity and shape are left
    // alone.
    EXPECT_FALSE(answer->transform || answer->layeredOpacity || answer->path);

    const GaplessIterativeVariableColorAnimation none(thresholds({std::nullopt}), InactiveEffect::hide, true);
    // With no variable layers the count is 0, and even a looping wave has to answer nothing.
    EXPECT_EQ(none.variableColorLayerCount, 0);
    EXPECT_FALSE(none.value(layerRequest(info, 0, 0), 0.5));
}

TEST(GaplessVariableColorTest, SinglePassesLastOneAndAHalfSecondsFromThreeLayersOn)
{
    struct Case {
        int layers;
        double length;
    };
    // Below three layers (N + 2) × 0.3333 s. With one layer step 0's
    // repeated flash starts 0.3333 s before its first has ended; the pass
    // still ends at 0.9999 s.
    for (const Case &c : {Case{1, 0.9999}, Case{2, 1.3332}, Case{3, 1.5}, Case{5, 1.5}, Case{10, 1.5}}) {
        SCOPED_TRACE(c.layers);
        // The thresholds are whole tenths from 10 % upwards, so the ten layers have ten different
        // percentages.
        std::vector<std::optional<float>> values;
        for (int i = 0; i < c.layers; ++i)
            values.push_back(0.1f * static_cast<float>(i + 1));
        const GaplessIterativeVariableColorAnimation wave(thresholds(values), InactiveEffect::hide, false);
        EXPECT_NEAR(wave.duration(), c.length, 1e-9);
    }

    // Five layers: on ≈ 0.13895 s, off ≈ 0.66631 s.
    const double on = 0.08333 * 1.5 / 0.89958, off = 0.3996 * 1.5 / 0.89958;
    // The two basic times are stretched to fill the pass: 6 × 0.08333 + 0.3996 = 0.89958, and the
    // factor 1.5 / 0.89958 brings that to 1.5 s. The six lightings are the five steps plus step 0
    // once more, followed by a single darkening.
    const GaplessIterativeVariableColorAnimation five(thresholds({0.2f, 0.4f, 0.6f, 0.8f, 1.0f}),
                                                     InactiveEffect::hide, false);
    for (int order = 0; order < 5; ++order) {
        SCOPED_TRACE(order);
        const auto activity = five.singlePassActivity(order);
        // A step starts to light at the moment the one before it is fully lit. Step 3 starts at
        // about 0.4168 s, is fully lit at 0.5558 s and dark again at 1.2221 s.
        EXPECT_NEAR(litness(activity.value(order * on)), 0, 1e-9);
        EXPECT_NEAR(litness(activity.value((order + 1) * on)), 1, 1e-6);
        EXPECT_NEAR(litness(activity.value((order + 1) * on + off)), 0, 1e-6);
    }
    // Step 0 lights again as the wave leaves the last step, and ends the pass unlit.
    EXPECT_NEAR(litness(five.singlePassActivity(0).value(1.5 - off)), 1, 1e-6);
    // The second lighting of step 0 starts at 5 × 0.13895 ≈ 0.6947 s and is complete at about
    // 0.8337 s. The darkening of 0.66631 s then ends exactly with the pass.
    EXPECT_NEAR(litness(five.singlePassActivity(0).value(1.5)), 0, 1e-6);
}

TEST(GaplessVariableColorTest, LoopingWavesRepeatEveryOneAndAHalfSeconds)
{
    std::vector<std::optional<float>> values;
    for (int i = 0; i < 10; ++i)
        values.push_back(0.1f * static_cast<float>(i));
    // The thresholds run from 0 to 0.9. The layer at 0 still counts as a variable layer, so there
    // are ten positions, and each one matches its drawing position.
    const SymbolRenderingInfo info = thresholds(values);
    const GaplessIterativeVariableColorAnimation wave(info, InactiveEffect::hide, true);
    EXPECT_EQ(wave.duration(), inf);
    // on = 0.15 s, off ≈ 0.95908 s: position 3 lights at 0.45 s and every 1.5 s.
    const auto position3 = wave.loopingActivity(3);
    // Ten lightings of 0.15 s fill the 1.5 s period, so position 3 starts at 3 × 0.15 = 0.45 s. It
    // is dark again at 0.45 + 0.15 + 0.95908 ≈ 1.559 s, well before its next start at 1.95 s, so
    // the passes of one layer do not overlap.
    for (double start : {0.45, 1.95, 3.45}) {
        SCOPED_TRACE(start);
        EXPECT_NEAR(litness(position3.value(start)), 0, 1e-6);
        EXPECT_NEAR(litness(position3.value(start + 0.15)), 1, 1e-6);
        EXPECT_GT(litness(position3.value(start + 0.15 + 0.9)), 0);
        // The tolerance is wider here because 0.95908 is a rounded figure.
        EXPECT_NEAR(litness(position3.value(start + 0.15 + 0.95908)), 0, 1e-4);
    }
    // The animation answers with the layer's draw modes.
    const auto lit = wave.value(layerRequest(info, 0, 3), 0.55);
    // 0.55 s lies inside the lighting from 0.45 s to 0.6 s, so the second side of the pair is the
    // lit draw mode.
    ASSERT_TRUE(lit && lit->drawMode);
    const auto &operation = info.constructedLayerSet().layers[3].info;
    EXPECT_EQ(lit->drawMode->second, VariableColorDrawModes::activeDrawMode(operation));
    // 0.2 s is before this layer's first lighting at 0.45 s, so the pair starts from the unlit
    // draw mode, which follows the wave's inactive effect.
    const auto unlit = wave.value(layerRequest(info, 0, 3), 0.2);
    EXPECT_EQ(unlit->drawMode->first, VariableColorDrawModes::inactiveDrawMode(operation, InactiveEffect::hide));
}

} // namespace
