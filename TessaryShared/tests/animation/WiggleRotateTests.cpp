/*
 * Checks the wiggle and rotate symbol animators by sampling their animations at chosen times.
 * Small factories fill in an animator, animationOf turns it into a SymbolAnimation for a fixture
 * symbol, and ask reads that animation at one moment, for one motion group or, without a group,
 * for the whole symbol. The answer is then reduced to an offset or an angle and compared with a
 * worked value. An empty answer counts as a result too: it shows which kind of request a layer
 * mode leaves alone.
 */
#include "TessaryShared/animation/RotateAnimator.h"
#include "TessaryShared/animation/WiggleAnimator.h"
#include "TessaryShared/tests/animation/EffectFixtures.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>
#include <numbers>
#include <string>

using namespace TessaryShared;
using namespace TessaryShared::Fixtures;
using LayerMode = SymbolAnimationLayerMode;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double pi = std::numbers::pi;
constexpr double degree = pi / 180;

// Sets the default locale for a scope.
class LocaleScope {
public:
    // A default-constructed QLocale is a copy of the current default, and the initialiser runs
    // before the body, so saved_ holds the old locale before it is replaced. The default is
    // process-wide; without the restore in the destructor, one case's language would leak into the
    // next.
    explicit LocaleScope(QLocale locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

const QLocale leftToRight(QLocale::English, QLocale::UnitedStates);
const QLocale rightToLeft(QLocale::Hebrew, QLocale::Israel);

// An empty direction leaves the choice to the annotation or the language. The custom angle is not
// a parameter, so a test that needs one sets it on the returned animator.
WiggleAnimator wiggle(LayerMode mode, std::optional<WiggleDirection> direction, bool continuous = false)
{
    WiggleAnimator animator;
    animator.layerMode = mode;
    animator.wiggleDirection = direction;
    animator.isContinuous = continuous;
    return animator;
}

UnifiedSymbolAnnotation preferring(std::optional<WiggleDirection> direction, std::optional<std::int64_t> angle)
{
    UnifiedSymbolAnnotation annotation;
    annotation.preferredWiggleDirection = direction;
    annotation.customWiggleAngle = angle;
    return annotation;
}

TEST(WiggleAnimatorTest, DirectionComesFromTheAnimatorTheAnnotationOrTheLanguage)
{
    // The first swing of the whole symbol: 6 % of the point size one-shot
    // (at 0.167 s), 2.5 % continuous (at 0.0835 s).
    struct Case {
        std::string name;
        std::optional<WiggleDirection> direction;
        std::optional<double> angle;
        UnifiedSymbolAnnotation annotation;
        bool rtl;
        // Expected offsets in points. 6 % gives 6 and 2.5 % gives 2.5, so these numbers hold for a
        // symbol of 100 points and would have to change with the fixture's size.
        GkPoint once, continuous;
    };
    using W = WiggleDirection;
    // The y axis points down, so up is negative and a custom 90 degrees moves down. Forward and
    // backward mirror with the language in a one-shot wiggle: backward gives -6 left to right and
    // 6 right to left. The continuous wiggle does not mirror: forward starts at -2.5 and backward
    // at 2.5 in both languages. Left and right are absolute, and custom without an angle behaves
    // as 0 degrees, to the right.
    const Case cases[] = {
        {"default, left to right", std::nullopt, std::nullopt, {}, false, {6, 0}, {-2.5, 0}},
        {"default, right to left", std::nullopt, std::nullopt, {}, true, {-6, 0}, {-2.5, 0}},
        {"backward, left to right", W::backward, std::nullopt, {}, false, {-6, 0}, {2.5, 0}},
        {"backward, right to left", W::backward, std::nullopt, {}, true, {6, 0}, {2.5, 0}},
        {"forward, right to left", W::forward, std::nullopt, {}, true, {-6, 0}, {-2.5, 0}},
        {"the annotation's up", std::nullopt, std::nullopt, preferring(W::up, std::nullopt), false, {0, -6}, {0, -2.5}},
        {"the animator beats the annotation", W::right, std::nullopt, preferring(W::up, std::nullopt), false, {6, 0},
         {2.5, 0}},
        {"down", W::down, std::nullopt, {}, false, {0, 6}, {0, 2.5}},
        {"left", W::left, std::nullopt, {}, true, {-6, 0}, {-2.5, 0}},
        {"custom 90 degrees moves down", W::custom, 90, {}, false, {0, 6}, {0, 2.5}},
        {"custom without an angle", W::custom, std::nullopt, {}, false, {6, 0}, {2.5, 0}},
        {"the annotation's custom angle", std::nullopt, std::nullopt, preferring(W::custom, 180), false, {-6, 0},
         {-2.5, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Must stand before the animations are built and sampled, and lives until the end of the
        // iteration so that both the one-shot and the continuous check see the same language.
        LocaleScope locale(c.rtl ? rightToLeft : leftToRight);
        const SymbolRenderingInfo info = effectSymbol({{}}, c.annotation);
        WiggleAnimator animator = wiggle(LayerMode::wholeSymbol, c.direction);
        animator.customWiggleAngle = c.angle;
        const GkPoint once = offsetOf(ask(animationOf(animator, info), info, std::nullopt, 0.167));
        EXPECT_NEAR(once.x, c.once.x, 1e-9);
        EXPECT_NEAR(once.y, c.once.y, 1e-9);
        // The same animator is reused, so direction and angle stay equal and the difference comes
        // from the continuous mode alone. A new animation is built from it for the second sample.
        animator.isContinuous = true;
        const GkPoint swing = offsetOf(ask(animationOf(animator, info), info, std::nullopt, 0.0835));
        EXPECT_NEAR(swing.x, c.continuous.x, 1e-9);
        EXPECT_NEAR(swing.y, c.continuous.y, 1e-9);
    }
}

// Groups start 0.05 s apart here, as 0.2 / 3 exceeds the cap of 0.05. Group 2 therefore rests
// until 0.1 s, peaks at 6 at 0.267 s and swings back to -4 at 0.434 s. Despite the late start it
// is at rest at 0.935 s, together with group 0.
TEST(WiggleAnimatorTest, OneShotGroupsStartInTurnAndEndTogether)
{
    const SymbolRenderingInfo three = groupsSymbol({0, 1, 2});
    const SymbolAnimation byLayer = animationOf(wiggle(LayerMode::byLayer, WiggleDirection::right), three);
    struct Case {
        std::int64_t group;
        double t, x;
    };
    for (const Case &c : {Case{0, 0.167, 6}, Case{1, 0.05, 0}, Case{1, 0.217, 6}, Case{2, 0.1, 0}, Case{2, 0.267, 6},
                          Case{2, 0.1 + 2 * 0.167, -4}, Case{0, 0.935, 0}, Case{2, 0.935, 0}}) {
        SCOPED_TRACE(testing::Message() << c.group << " at " << c.t);
        EXPECT_NEAR(offsetOf(ask(byLayer, three, c.group, c.t)).x, c.x, 1e-9);
    }
    EXPECT_EQ(byLayer.runtime.duration(), 1.0);
    // By layer, the motion belongs to the groups; an answer for the whole symbol as well would
    // move it twice.
    EXPECT_FALSE(ask(byLayer, three, std::nullopt, 0.2));

    // Groups 0, 3, 7: min(0.2 / 8, 0.05) = 0.025 s per group number.
    const SymbolRenderingInfo spread = groupsSymbol({0, 3, 7});
    // The delay follows the group's number and not its position: group 7 is third in the list but
    // waits 7 * 0.025 = 0.175 s. With the uncapped step of the first symbol it would wait 0.35 s
    // and still be at rest at 0.342 s, where 6 is expected.
    const SymbolAnimation spreadWiggle = animationOf(wiggle(LayerMode::byLayer, WiggleDirection::right), spread);
    EXPECT_NEAR(offsetOf(ask(spreadWiggle, spread, 7, 0.175)).x, 0, 1e-9);
    EXPECT_NEAR(offsetOf(ask(spreadWiggle, spread, 7, 0.175 + 0.167)).x, 6, 1e-9);

    // Moving as a whole reverses the roles: the groups get no answer, and the duration is the
    // 0.935 s of the swings instead of the 1.0 s reported by layer.
    const SymbolAnimation whole = animationOf(wiggle(LayerMode::wholeSymbol, WiggleDirection::right), three);
    EXPECT_NEAR(whole.runtime.duration(), 0.935, 1e-12);
    EXPECT_FALSE(ask(whole, three, 0, 0.2));
}

// Unlike a sideways wiggle, a one-shot turn is answered group by group even in whole-symbol mode,
// and its duration is 1.0 s in each mode tested. Whole-symbol mode merely drops the stagger: group
// 2 reaches 10 degrees at 0.167 s, where by layer it needs 0.267 s.
TEST(WiggleAnimatorTest, RotationalWigglesTurnEveryGroupAboutTheCentre)
{
    const SymbolRenderingInfo three = groupsSymbol({0, 1, 2});
    struct Case {
        std::string name;
        LayerMode mode;
        WiggleDirection direction;
        std::int64_t group;
        // Positive degrees are clockwise, which fits a y axis that points down.
        double t, degrees;
    };
    const Case cases[] = {
        {"clockwise first swing", LayerMode::byLayer, WiggleDirection::clockwise, 0, 0.167, 10},
        {"counterclockwise", LayerMode::byLayer, WiggleDirection::counterclockwise, 0, 0.167, -10},
        {"second swing", LayerMode::byLayer, WiggleDirection::clockwise, 0, 2 * 0.167, -8},
        {"staggered group", LayerMode::byLayer, WiggleDirection::clockwise, 2, 0.1 + 0.167, 10},
        {"whole symbol: groups together", LayerMode::wholeSymbol, WiggleDirection::clockwise, 2, 0.167, 10},
        {"settled", LayerMode::individually, WiggleDirection::clockwise, 2, 0.935, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SymbolAnimation animation = animationOf(wiggle(c.mode, c.direction), three);
        const auto answer = ask(animation, three, c.group, c.t);
        EXPECT_NEAR(angleOf(answer), c.degrees * degree, 1e-9);
        // The angle alone says nothing about the pivot. The centre has to map onto itself, which a
        // turn about another point would not do.
        EXPECT_NEAR(moved(answer, symbolCentre).x, symbolCentre.x, 1e-9);
        EXPECT_NEAR(moved(answer, symbolCentre).y, symbolCentre.y, 1e-9);
        EXPECT_EQ(animation.runtime.duration(), 1.0);
        EXPECT_FALSE(ask(animation, three, std::nullopt, c.t));
    }
}

// One full swing lasts 0.334 s: it peaks at 2.5 after 0.0835 s, at -2.5 after 0.2505 s, and starts
// again. The duration is infinite and there is no visualizable plan.
TEST(WiggleAnimatorTest, ContinuousWiggleSwingsForEverInItsLayerMode)
{
    const SymbolRenderingInfo three = groupsSymbol({0, 1, 2});
    const SymbolAnimation byLayer = animationOf(wiggle(LayerMode::byLayer, WiggleDirection::right, true), three);
    EXPECT_EQ(byLayer.runtime.duration(), inf);
    EXPECT_FALSE(byLayer.visualizable);
    EXPECT_FALSE(ask(byLayer, three, std::nullopt, 0.0835));
    // Three groups: min(0.15 / 2, 0.05) = 0.05 s per group number.
    EXPECT_NEAR(offsetOf(ask(byLayer, three, 2, 0.1)).x, 0, 1e-9);
    // Group 2 starts at 2 * 0.05 = 0.1 s, so its first peak falls at 0.1835 s.
    EXPECT_NEAR(offsetOf(ask(byLayer, three, 2, 0.1 + 0.0835)).x, 2.5, 1e-9);
    EXPECT_NEAR(offsetOf(ask(byLayer, three, 0, 0.0835 + 0.167)).x, -2.5, 1e-9);
    // The later swings, again and again.
    EXPECT_NEAR(offsetOf(ask(byLayer, three, 0, 0.334 + 0.0835)).x, 2.5, 1e-9);
    // Ten periods on, at 3.4235 s, the peak has not drifted or decayed. The tolerance is wider
    // than for the early samples.
    EXPECT_NEAR(offsetOf(ask(byLayer, three, 0, 10 * 0.334 + 0.0835)).x, 2.5, 1e-6);

    const SymbolAnimation whole = animationOf(wiggle(LayerMode::wholeSymbol, WiggleDirection::right, true), three);
    EXPECT_TRUE(ask(whole, three, std::nullopt, 0.1));
    EXPECT_FALSE(ask(whole, three, 0, 0.1));
    // A continuous sideways wiggle has no motion in individual mode, so neither kind of request
    // gets an answer.
    const SymbolAnimation still = animationOf(wiggle(LayerMode::individually, WiggleDirection::right, true), three);
    EXPECT_FALSE(ask(still, three, std::nullopt, 0.1));
    EXPECT_FALSE(ask(still, three, 0, 0.1));

    // A continuous turn in whole-symbol mode answers for the whole symbol, whereas the one-shot
    // turn answers for groups. Its first swing is 5 degrees, half the one-shot's 10.
    const SymbolAnimation turning =
        animationOf(wiggle(LayerMode::wholeSymbol, WiggleDirection::clockwise, true), three);
    const auto answer = ask(turning, three, std::nullopt, 0.0835);
    EXPECT_NEAR(angleOf(answer), 5 * degree, 1e-9);
    EXPECT_NEAR(moved(answer, symbolCentre).y, symbolCentre.y, 1e-9);
}

// Without a direction, the annotation's preference can decide; a direction given here wins over
// it.
RotateAnimator rotate(LayerMode mode, bool loops = false, std::optional<RotationDirection> direction = std::nullopt)
{
    RotateAnimator animator;
    animator.layerMode = mode;
    animator.willLoop = loops;
    animator.rotationDirection = direction;
    return animator;
}

// Both per-layer modes turn just the layers marked canRotate. If no layer is marked, or the mode
// is wholeSymbol, the symbol turns as one, so a symbol without rotatable layers still moves.
TEST(RotateAnimatorTest, RotatableLayersTurnElseTheWholeSymbol)
{
    const SymbolRenderingInfo rotatable = effectSymbol({{}, {.canRotate = true}});
    const SymbolRenderingInfo none = groupsSymbol({0, 1});
    struct Case {
        std::string name;
        LayerMode mode;
        // A reference to one of the two symbols above, which therefore have to outlive the table.
        const SymbolRenderingInfo &info;
        bool loops;
        bool layerTurns; // else the whole symbol turns
    };
    const Case cases[] = {
        {"by layer", LayerMode::byLayer, rotatable, false, true},
        {"by layer, endless", LayerMode::byLayer, rotatable, true, true},
        {"individually", LayerMode::individually, rotatable, false, true},
        {"no rotatable layer", LayerMode::byLayer, none, false, false},
        {"no rotatable layer, endless", LayerMode::byLayer, none, true, false},
        {"whole symbol", LayerMode::wholeSymbol, rotatable, false, false},
        {"whole symbol, endless", LayerMode::wholeSymbol, rotatable, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SymbolAnimation animation = animationOf(rotate(c.mode, c.loops), c.info);
        // This check and the next are opposites: exactly one of the two requests may be answered,
        // or the symbol would turn twice or not at all.
        EXPECT_EQ(animation.runtime.value(wholeRequest(c.info), 1.0).has_value(), !c.layerTurns);
        EXPECT_EQ(animation.runtime.value(layerRequest(c.info, 0, 1), 1.0).has_value(), c.layerTurns);
        if (c.layerTurns) {
            EXPECT_FALSE(animation.runtime.value(layerRequest(c.info, 0, 0), 1.0).has_value())
                << "a layer that cannot rotate stays";
        }
        EXPECT_EQ(animation.runtime.duration(), c.loops ? inf : 2.0);
        EXPECT_EQ(animation.visualizable != nullptr, !c.loops);
        // A single turn leaves the paint in place; its plan says otherwise.
        EXPECT_EQ(animation.options.transformPaints, c.loops);
        if (animation.visualizable) {
            EXPECT_TRUE(animation.visualizable->options.transformPaints);
        }
    }
}

// With n groups the span is min(8n - 8, 16) / 60 s, and a group waits its number times span / n.
// For groups 0, 1, 2 the span is 16 / 60 s and group 2 waits 2 / 3 of it, about 0.178 s. Each turn
// lasts 2 s less the span, here about 1.733 s, so group 2 finishes at about 1.911 s.
TEST(RotateAnimatorTest, SingleTurnsStaggerByMotionGroupAndEndAtTwoSeconds)
{
    struct Case {
        std::vector<std::int64_t> groups;
        std::int64_t group;
        double delay;
    };
    const Case cases[] = {
        {{0}, 0, 0},
        {{0, 1}, 1, 8.0 / 2 / 60},
        {{0, 1, 2}, 2, 16.0 * 2 / 3 / 60},
        {{0, 3, 7}, 7, 16.0 * 7 / 3 / 60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        std::vector<EffectLayer> layers;
        for (const std::int64_t group : c.groups)
            layers.push_back({.motionGroup = group, .canRotate = true});
        const SymbolRenderingInfo info = effectSymbol(layers);
        const SymbolAnimation animation = animationOf(rotate(LayerMode::byLayer), info);
        const double span = std::min(8.0 * static_cast<double>(c.groups.size()) - 8, 16.0) / 60;
        EXPECT_NEAR(angleOf(ask(animation, info, c.group, c.delay)), 0, 1e-9);
        EXPECT_GT(angleOf(ask(animation, info, c.group, c.delay + 0.2)), 0.01);
        const double end = c.delay + 2 - span;
        // The cosine is 1 for no turn and for a full one alike, so it does not matter how the
        // angle wraps. The sample half a second earlier rules out a layer that has simply been
        // standing still.
        EXPECT_NEAR(std::cos(angleOf(ask(animation, info, c.group, end))), 1, 1e-9) << "a full turn";
        EXPECT_LT(std::cos(angleOf(ask(animation, info, c.group, end - 0.5))), 0.99);
        EXPECT_EQ(animation.runtime.duration(), 2.0);
    }

    // Counterclockwise turns the other way, from the animator or the annotation.
    UnifiedSymbolAnnotation counter;
    counter.preferredRotationDirection = RotationDirection::counterclockwise;
    const SymbolRenderingInfo preferring = effectSymbol({{}}, counter);
    EXPECT_LT(angleOf(ask(animationOf(rotate(LayerMode::wholeSymbol), preferring), preferring, std::nullopt, 0.5)), 0);
    // The annotation still prefers counterclockwise; the positive angle shows that the animator's
    // own direction overrides it.
    EXPECT_GT(angleOf(ask(animationOf(rotate(LayerMode::wholeSymbol, false, RotationDirection::clockwise), preferring),
                          preferring, std::nullopt, 0.5)),
              0);
}

TEST(RotateAnimatorTest, ByLayerTurnsAboutTheCustomAnchorIndividuallyAboutTheCentre)
{
    UnifiedSymbolAnnotation annotation;
    // All three entries are the same point, so the result does not depend on which of them is
    // picked.
    annotation.rotationAnchorPoints = std::vector<GkPoint>(3, GkPoint{0.25, 0.75});
    const SymbolRenderingInfo info = effectSymbol({{.canRotate = true}}, annotation);
    const GkPoint anchor = annotation.rotationAnchorPoint(info.symbolPath);
    // Keeps the cases below meaningful: if the anchor lay near the centre, they could not tell one
    // pivot from the other.
    ASSERT_GT(std::hypot(anchor.x - symbolCentre.x, anchor.y - symbolCentre.y), 10);

    struct Case {
        std::string name;
        RotateAnimator animator;
        GkPoint fixed;
    };
    // Just the single turn in individual mode uses the centre. The endless one keeps the custom
    // anchor in individual mode too.
    for (const Case &c : {Case{"single turn by layer", rotate(LayerMode::byLayer), anchor},
                          Case{"single turn individually", rotate(LayerMode::individually), symbolCentre},
                          Case{"endless by layer", rotate(LayerMode::byLayer, true), anchor},
                          Case{"endless individually", rotate(LayerMode::individually, true), anchor}}) {
        SCOPED_TRACE(c.name);
        const auto answer = ask(animationOf(c.animator, info), info, 0, 1.0);
        // An unturned layer leaves every point in place, so the fixed-point checks would pass
        // without a real rotation.
        ASSERT_GT(std::abs(angleOf(answer)), 0.1);
        EXPECT_NEAR(moved(answer, c.fixed).x, c.fixed.x, 1e-9);
        EXPECT_NEAR(moved(answer, c.fixed).y, c.fixed.y, 1e-9);
    }
}

// The first turn of a whole symbol is complete at 2.5 s, and from there each turn takes 2 s: half
// way at 3.5 s, and complete again at 6.5 s after two more.
TEST(RotateAnimatorTest, EndlessSpinsTurnOnceEveryTwoSecondsAfterTheFirst)
{
    const SymbolRenderingInfo plain = groupsSymbol({0});
    const SymbolAnimation whole = animationOf(rotate(LayerMode::wholeSymbol, true), plain);
    EXPECT_NEAR(std::cos(angleOf(ask(whole, plain, std::nullopt, 2.5))), 1, 1e-9);
    EXPECT_NEAR(std::cos(angleOf(ask(whole, plain, std::nullopt, 3.5))), -1, 1e-9) << "half way round the next";
    EXPECT_NEAR(std::cos(angleOf(ask(whole, plain, std::nullopt, 6.5))), 1, 1e-9);
    EXPECT_FALSE(ask(whole, plain, 0, 1.0));
    const SymbolAnimation counter =
        animationOf(rotate(LayerMode::wholeSymbol, true, RotationDirection::counterclockwise), plain);
    EXPECT_NEAR(angleOf(ask(counter, plain, std::nullopt, 1.0)), -angleOf(ask(whole, plain, std::nullopt, 1.0)), 1e-12);

    // Six groups: 0.25 / 6 s apart; all complete their first turn at
    // 3.1665 − 0.25 / 6 s.
    std::vector<EffectLayer> layers;
    for (std::int64_t group = 0; group < 6; ++group)
        layers.push_back({.motionGroup = group, .canRotate = true});
    const SymbolRenderingInfo six = effectSymbol(layers);
    const SymbolAnimation spinning = animationOf(rotate(LayerMode::byLayer, true), six);
    // Group 5 starts last, at 5 * 0.25 / 6, about 0.208 s, yet all six complete their first turn
    // at about 3.125 s, so later groups have to turn faster to catch up.
    const double step = 0.25 / 6;
    EXPECT_NEAR(angleOf(ask(spinning, six, 5, 5 * step)), 0, 1e-9);
    EXPECT_GT(angleOf(ask(spinning, six, 5, 5 * step + 0.3)), 0);
    for (std::int64_t group = 0; group < 6; ++group) {
        EXPECT_NEAR(std::cos(angleOf(ask(spinning, six, group, 3.1665 - step))), 1, 1e-9) << group;
        EXPECT_LT(std::cos(angleOf(ask(spinning, six, group, 3.1665 - step - 0.3))), 0.99) << group;
    }

    // Outside the operations, or a layer that cannot turn beside one that can.
    const SymbolRenderingInfo mixed = effectSymbol({{}, {.canRotate = true}});
    // The last argument picks the layer. The symbol has two, so 5 and -1 match nothing and must
    // give an empty answer, not a read out of range.
    EXPECT_FALSE(RotateAnimator::layerSpinAdjustments(layerRequest(mixed, 0, 5), true, 1));
    EXPECT_FALSE(RotateAnimator::layerSpinAdjustments(layerRequest(mixed, 0, -1), true, 1));
    EXPECT_FALSE(RotateAnimator::layerSpinAdjustments(layerRequest(mixed, 0, 0), true, 1));
    EXPECT_TRUE(RotateAnimator::layerSpinAdjustments(layerRequest(plain, 0, 0), true, 1)) << "none can: all turn";
}

} // namespace
