/*
 * Drives an AnimatingModel through its setters and commits and checks what comes out: the
 * request's identifier and action, the time map of the animation it plays, and the generated code
 * snippets. played() turns the current request into an animation on the shared test symbol, and
 * expectSameFrame() matches its frames with those of a bare animator, so few fixed frame values
 * are needed. Several setters issue a request by themselves, while a new speed takes effect with
 * the next commit(). The order of calls within a test matters, as later expectations build on the
 * settings left by earlier steps.
 */
#include "TessaryShared/animation/AnimatingModel.h"
#include "TessaryShared/animation/AppearAnimator.h"
#include "TessaryShared/animation/BounceAnimator.h"
#include "TessaryShared/tests/animation/MorphalFixtures.h"
#include "TessaryShared/tests/rendering/SymbolRenderingFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

using namespace TessaryShared;
using namespace TessaryShared::Fixtures;
using Preset = AnimatingModel::Preset;
using RepeatSetting = AnimatingModel::RepeatSetting;
using Settings = AnimatingModel::Settings;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
// A NaN compares false with both bounds of a range, so a plain clamp would let it through; that is
// why it is tested beside the infinities.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

const SymbolRenderingInfo &symbol()
{
    // Built on first use and kept until the program ends, because a layer request stores the
    // address of this object.
    static const SymbolRenderingInfo info = groupsSymbol({0, 1});
    return info;
}

// The animation the model's request plays on the test symbol.
SymbolAnimation played(const AnimatingModel &model, std::optional<SymbolRenderingInfo> second = std::nullopt)
{
    const AnySymbolAnimator *animator = model.request().action.animator();
    // EXPECT rather than ASSERT, since an ASSERT cannot leave a function that returns a value. A
    // request without an animator is reported here and then yields an empty animation instead of a
    // null dereference.
    EXPECT_TRUE(animator);
    return animator ? animator->makeAnimation(contextOf(symbol(), std::move(second))) : SymbolAnimation();
}

// Where the first layer's transform takes a point at t.
GkPoint layerMoves(const SymbolAnimation &animation, double t)
{
    // The probe point has to lie away from the centre a scale works about: that centre stays put,
    // so different frames would look equal there.
    return moved(animation.runtime.value(layerRequest(symbol(), 0, 0), t), {10, -10});
}

// Each animation gets its own time, so a looped frame can be matched with the plain one, such as d
// + 0.3 in a with 0.3 in b. The motion of one point is compared, not opacity or colour.
void expectSameFrame(const SymbolAnimation &a, double t, const SymbolAnimation &b, double u)
{
    const GkPoint p = layerMoves(a, t);
    const GkPoint q = layerMoves(b, u);
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
    EXPECT_NEAR(p.x, q.x, 1e-9);
    EXPECT_NEAR(p.y, q.y, 1e-9);
}

// Records every request identifier and action the model issues.
struct Requests {
    std::vector<std::string> ids;
    // Takes the request standing at the moment of the call. A stop that a commit issues ahead of
    // its play is already replaced by then and is not recorded.
    void note(const AnimatingModel &model) { ids.push_back(model.request().id); }
    bool allDistinct() const { return std::set<std::string>(ids.begin(), ids.end()).size() == ids.size(); }
};

// A model whose preset has a customized entry. modifyCurrentSettings() makes the entry even when
// the change does nothing, so the default argument still gives the full snippet, such as
// .disappear.down.byLayer.
AnimatingModel customized(Preset preset, const std::function<void(Settings &)> &change = [](Settings &) {})
{
    AnimatingModel model;
    // The preset goes first: the change applies to the settings of whichever preset is current at
    // that moment.
    model.setPreset(preset);
    model.modifyCurrentSettings(change);
    return model;
}

} // namespace

// MARK: - State and requests

TEST(AnimatingModelTest, StartsStoppedOnBounceWithDefaults)
{
    const AnimatingModel model;
    EXPECT_EQ(model.preset(), Preset::bounce);
    EXPECT_EQ(model.speed, 1);
    EXPECT_EQ(model.request().id, "");
    EXPECT_TRUE(model.request().action.isStop());
    EXPECT_TRUE(model.customizedSettingsByPreset().empty());
    EXPECT_FALSE(model.needsStop());
    EXPECT_EQ(model.replacementSymbolQuery().name, "square.and.arrow.up");
    EXPECT_TRUE(model.replacementSymbolQuery().preferComposite);

    // The defaults differ only in direction and repetition.
    const std::set<Preset> continuous{Preset::pulse, Preset::variableColor, Preset::breathe};
    // Presets outside this set are expected to point down, so a preset added to allPresets has to
    // be listed here if its default is up.
    const std::set<Preset> up{Preset::appear, Preset::drawOn, Preset::bounce, Preset::scale, Preset::drawOff};
    for (Preset preset : AnimatingModel::allPresets) {
        // Starts from a plain Settings and sets two fields, so the comparison also fails when
        // another default differs for some preset. drawOn, for example, expects up and once, pulse
        // down and continuous.
        Settings expected;
        expected.direction = up.contains(preset) ? SymbolAnimationDirection::up : SymbolAnimationDirection::down;
        expected.repeatSetting = continuous.contains(preset) ? RepeatSetting::continuous : RepeatSetting::once;
        EXPECT_EQ(AnimatingModel::defaultSettings(preset), expected) << static_cast<int>(preset);
    }
}

TEST(AnimatingModelTest, CommitsAndStopsWithFreshIdentifiers)
{
    AnimatingModel model;
    Requests seen;

    // An endless bounce: the next commit stops it first, then plays.
    model.setRepeatSetting(RepeatSetting::continuous);
    // There was no commit() yet: the setter has issued the play by itself.
    seen.note(model);
    EXPECT_FALSE(model.request().action.isStop());
    EXPECT_TRUE(model.needsStop());
    model.commit();
    seen.note(model);
    EXPECT_FALSE(model.request().action.isStop()) << "the final request is the play";
    EXPECT_TRUE(model.needsStop());

    // A preset change only stops.
    model.setPreset(Preset::appear);
    seen.note(model);
    EXPECT_TRUE(model.request().action.isStop());
    EXPECT_FALSE(model.needsStop());

    // Setting the defaults still makes a customized entry and plays.
    model.setCurrentSettings(AnimatingModel::defaultSettings(Preset::appear));
    seen.note(model);
    EXPECT_TRUE(model.currentSettingsNeedReset());
    EXPECT_FALSE(model.needsStop()) << "appear plays once";

    // Reset without a customized entry still clears the interval and commits.
    model.setPreset(Preset::scale);
    // The interval belongs to the model and not to the settings of the preset, so setting it makes
    // no customized entry.
    model.setRepeatInterval(2);
    seen.note(model);
    model.resetCurrentSettings();
    seen.note(model);
    EXPECT_EQ(model.repeatInterval(), 0);
    EXPECT_FALSE(model.request().action.isStop());

    model.stop();
    seen.note(model);
    EXPECT_TRUE(model.request().action.isStop());
    // Seven requests were noted, plays and stops mixed. An identifier belongs to one request and
    // not to its action, so two stops must differ as well.
    EXPECT_TRUE(seen.allDistinct());
}

TEST(AnimatingModelTest, ScrubbingHoldsThePreview)
{
    AnimatingModel model;
    model.setPreset(Preset::pulse);
    model.commit();
    EXPECT_TRUE(model.needsStop());

    // Scrub changes while scrubbing is off change nothing else.
    const std::string before = model.request().id;
    model.setScrub(0.3);
    EXPECT_EQ(model.request().id, before);

    model.setAllowScrubbing(true);
    EXPECT_FALSE(model.needsStop()) << "a scrubbed animation ends by itself";
    // The duration is infinite while needsStop() is false, so the flag cannot be derived from the
    // duration once scrubbing is on.
    EXPECT_TRUE(std::isinf(played(model).runtime.duration()));
    const std::string scrubbing = model.request().id;
    // With scrubbing on, a new scrub time issues a new request, unlike the same call above.
    model.setScrub(0.5);
    EXPECT_NE(model.request().id, scrubbing);

    model.setRepeatSetting(RepeatSetting::continuous);
    EXPECT_FALSE(model.needsStop());
    // Leaves a stop even though the settings still say continuous; the preview does not go back to
    // playing by itself.
    model.setAllowScrubbing(false);
    EXPECT_TRUE(model.request().action.isStop());
}

TEST(AnimatingModelTest, ReplaceNeedsASymbolToSwapIn)
{
    AnimatingModel model;
    model.setPreset(Preset::replace);
    // setPreset() has left a stop with its own identifier. Comparing with it shows that the calls
    // below issue nothing at all, not even a fresh stop.
    const std::string stopped = model.request().id;
    model.commit();
    EXPECT_EQ(model.request().id, stopped) << "no getter: the request stays";

    // A getter that finds nothing is a separate path from the empty std::function above, which
    // would throw if it were called.
    model.replacementSymbolGetter = [](const AnimatingModel::ReplacementSymbolQuery &) {
        return std::optional<RenderableSymbolSnapshot>();
    };
    model.setReplacementSymbolQuery({"star", false});
    EXPECT_EQ(model.request().id, stopped) << "the getter finds nothing: the request stays";

    std::optional<AnimatingModel::ReplacementSymbolQuery> asked;
    // The query was set while the previous getter was in place, so recording it here shows that
    // the model keeps it and hands it over at commit time.
    model.replacementSymbolGetter = [&asked](const AnimatingModel::ReplacementSymbolQuery &query) {
        asked = query;
        return std::optional<RenderableSymbolSnapshot>(annotatedSquares().snapshot());
    };
    model.commit();
    ASSERT_FALSE(model.request().action.isStop());
    EXPECT_EQ(asked, (AnimatingModel::ReplacementSymbolQuery{"star", false}));
    EXPECT_TRUE(model.request().action.animator()->secondSymbol()) << "the views render the incoming symbol";

    // The replace animation holds its end for 0.5 s.
    const SymbolAnimation animation = played(model, plainSymbol("star", 2));
    // 1 s of replacing at speed 1 plus the hold.
    EXPECT_NEAR(animation.runtime.duration(), 1.5, 1e-9);
}

TEST(AnimatingModelTest, EveryPresetPlays)
{
    // Endless presets set needsStop; the rest end by themselves.
    const std::set<Preset> endless{Preset::pulse, Preset::variableColor, Preset::breathe};
    for (Preset preset : AnimatingModel::allPresets) {
        SCOPED_TRACE(static_cast<int>(preset));
        AnimatingModel model;
        // Set for each preset, though just replace takes a second symbol from it. Without a getter
        // the commit of replace would leave the stop in place and the ASSERT below would fail.
        model.replacementSymbolGetter = [](const AnimatingModel::ReplacementSymbolQuery &) {
            return std::optional<RenderableSymbolSnapshot>(annotatedSquares().snapshot());
        };
        model.setPreset(preset);
        model.commit();
        ASSERT_FALSE(model.request().action.isStop());
        EXPECT_EQ(model.needsStop(), endless.contains(preset));
        EXPECT_EQ(model.request().action.animator()->secondSymbol().has_value(), preset == Preset::replace);
        const SymbolAnimation animation = played(model, plainSymbol("star", 2));
        // Checked apart from the next line, as isinf() is false for a NaN and would let it pass as
        // a finite duration.
        EXPECT_FALSE(std::isnan(animation.runtime.duration()));
        EXPECT_EQ(std::isinf(animation.runtime.duration()), endless.contains(preset));
    }
}

// MARK: - The time map

TEST(AnimatingModelTimeMapTest, SpeedLeadInAndEndHold)
{
    // The length of the same animation without the model's time map, against which the mapped
    // durations are measured.
    const double d = AppearAnimator().makeAnimation(contextOf(symbol())).runtime.duration();
    ASSERT_GT(d, 0);
    AnimatingModel model;
    model.setPreset(Preset::appear);
    // A public field: assigning it issues no request, so commit() has to follow.
    model.speed = 2;
    model.commit();
    // Speed shortens the animation but not the end hold: a d of 1 s would give 1 / 2 + 0.5 = 1 s.
    EXPECT_NEAR(played(model).runtime.duration(), d / 2 + 0.5, 1e-9);

    // Speeds from sliders and text fields: brought into range, never a NaN time.
    struct Case {
        double speed;
        double factor;
    };
    // The minimum has to be above 0, as the duration is divided by it. A NaN goes to that end too,
    // while positive infinity goes to the maximum.
    for (const Case c : {Case{0, AnimatingModel::minimumSpeed}, Case{-3, AnimatingModel::minimumSpeed},
                         Case{notANumber, AnimatingModel::minimumSpeed}, Case{-inf, AnimatingModel::minimumSpeed},
                         Case{inf, AnimatingModel::maximumSpeed}}) {
        SCOPED_TRACE(c.speed);
        model.speed = c.speed;
        model.commit();
        const SymbolAnimation animation = played(model);
        EXPECT_NEAR(animation.runtime.duration(), d / c.factor + 0.5, 1e-9);
        EXPECT_FALSE(std::isnan(opacityOf(animation.runtime.value(layerRequest(symbol(), 0, 0), 0.7))));
    }
}

TEST(AnimatingModelTimeMapTest, RepetitionAndScrubbing)
{
    // The model's default bounce also points up, so this animation stands for one pass of what the
    // model plays.
    const SymbolAnimation base = BounceAnimator(SymbolAnimationDirection::up).makeAnimation(contextOf(symbol()));
    const double d = base.runtime.duration();
    ASSERT_GT(d, 0);
    // Lies inside the motion, so the frame differs from the resting pose and a wrong phase in the
    // loop shows up.
    const double t = d * 0.3;

    // repeat with interval 0 loops exactly like continuous.
    AnimatingModel model;
    model.setRepeatSetting(RepeatSetting::repeat);
    const SymbolAnimation repeating = played(model);
    EXPECT_TRUE(std::isinf(repeating.runtime.duration()));
    // Passes follow each other without the end hold of a single play: for a d of 1 s, second 1.3
    // is already 0.3 s into the second pass, where a 0.5 s hold would still show the last frame.
    expectSameFrame(repeating, d + t, base, t);

    // Bad intervals count as 0; a pause holds the last frame.
    for (double interval : {-1.0, notANumber}) {
        model.setRepeatInterval(interval);
        SCOPED_TRACE(interval);
        expectSameFrame(played(model), d + t, base, t);
    }
    model.setRepeatInterval(1);
    // With a pause of 1 s one period lasts d + 1. For a d of 1 s, second 1.5 falls into the pause
    // and second 2.3 is 0.3 s into the next pass.
    expectSameFrame(played(model), d + 0.5, base, d);
    expectSameFrame(played(model), d + 1 + t, base, t);

    // Scrubbing shows one frame at any time; bad scrub times show the start.
    model.setAllowScrubbing(true);
    // The scrub value is a time within one pass, kept between 0 and d. It overrides the repetition
    // and pause still set from above, so the 5 s asked for below have no influence.
    model.setScrub(t);
    expectSameFrame(played(model), 5, base, t);
    for (double scrub : {-2.0, notANumber}) {
        model.setScrub(scrub);
        SCOPED_TRACE(scrub);
        expectSameFrame(played(model), 5, base, 0);
    }
    // Infinity counts as a time past the end and gives the last frame, unlike a NaN, which gives
    // the first.
    model.setScrub(inf);
    expectSameFrame(played(model), 5, base, d);
}

TEST(AnimatingModelTimeMapTest, AnEmptyAnimationRepeatedShowsItsFirstFrame)
{
    // Variable colour on a symbol without variable layers lasts 0 s.
    AnimatingModel model;
    model.setPreset(Preset::variableColor);
    // A length of 0 without a pause makes a loop period of 0. A remainder by that period would be
    // a NaN, so the time map must treat this case separately.
    model.setRepeatSetting(RepeatSetting::repeat);
    // Guards the premise: if the animation had a length on this symbol, the rest would test an
    // ordinary loop.
    ASSERT_DOUBLE_EQ(VariableColorAnimator(VariableColorAnimator::FillRule::cumulative, false,
                                           VariableColorAnimator::InactiveEffect::dim, false)
                         .makeAnimation(contextOf(symbol()))
                         .runtime.duration(),
                     0);
    const SymbolAnimation animation = played(model);
    EXPECT_FALSE(std::isnan(animation.runtime.duration()));
    for (double t : {0.0, 0.4, 7.0}) {
        SCOPED_TRACE(t);
        // Compared with its own frame at 0; the NaN check inside expectSameFrame() catches a bad
        // time even for t = 0.
        expectSameFrame(animation, t, animation, 0);
    }
}

// MARK: - Code snippets

TEST(AnimatingModelSnippetTest, OptionsOnlyOnceCustomized)
{
    AnimatingModel model;
    // Without a customized entry the snippet names no direction, layer mode or options, although
    // the model has defaults for them.
    EXPECT_EQ(model.corsaCode(), ".markEffect(.bounce)");
    EXPECT_EQ(model.vellocCode(), "[<#code#> addMarkEffect:[BounceMarkEffect make]];");

    // Playing once is already the default of bounce. Setting it still makes the customized entry,
    // and with it the full form with options.
    model.setRepeatSetting(RepeatSetting::once);
    EXPECT_EQ(model.corsaCode(), ".markEffect(.bounce.up.byLayer, options: .playOnce)");
    EXPECT_EQ(model.vellocCode(),
              "[<#code#> addMarkEffect:[[BounceMarkEffect makeUp] byLayer] options:[MarkEffectOptions playOnce]];");

    model.setRepeatSetting(RepeatSetting::repeat);
    model.setRepeatInterval(0.5);
    EXPECT_EQ(model.corsaOptionsCode(), ".loopPeriodically(pause: 0.5)");
    EXPECT_EQ(model.vellocOptionsCode(), "[MarkEffectOptions optionsWithLoop:[MarkLoop periodicWithPause:0.5]]");
    model.setRepeatSetting(RepeatSetting::continuous);
    EXPECT_EQ(model.corsaOptionsCode(), ".loopContinuously");
    EXPECT_EQ(model.vellocOptionsCode(), "[MarkEffectOptions optionsWithLoop:[MarkLoop continuous]]");

    // Intervals from text fields never make invalid code.
    model.setRepeatSetting(RepeatSetting::repeat);
    // A printed NaN would be no valid number literal, so both values are written as the 0 that
    // playback uses for them.
    for (double interval : {notANumber, -1.0}) {
        model.setRepeatInterval(interval);
        EXPECT_EQ(model.corsaOptionsCode(), ".loopPeriodically(pause: 0.0)");
    }
    // A whole number keeps its decimal part: 2.0, not 2.
    model.setRepeatInterval(2);
    EXPECT_EQ(model.corsaOptionsCode(), ".loopPeriodically(pause: 2.0)");
}

TEST(AnimatingModelSnippetTest, EffectPartsPerPreset)
{
    using Wiggle = WiggleDirection;
    struct Case {
        const char *name;
        AnimatingModel model;
        std::string corsa;
        std::string velloc;
    };
    const Case cases[] = {
        {"appear", customized(Preset::appear, [](Settings &s) { s.layerMode = SymbolAnimationLayerMode::wholeSymbol; }),
         ".appear.up.wholeSymbol", "[[AppearMarkEffect makeUp] wholeSymbol]"},
        {"disappear", customized(Preset::disappear), ".disappear.down.byLayer",
         "[[DisappearMarkEffect makeDown] byLayer]"},
        {"draw on", customized(Preset::drawOn), ".drawOn.byLayer", "[[DrawOnMarkEffect make] byLayer]"},
        {"pulse", customized(Preset::pulse, [](Settings &s) { s.layerMode = SymbolAnimationLayerMode::individually; }),
         ".pulse.individually", "[[PulseMarkEffect make] individually]"},
        {"draw off reversed", customized(Preset::drawOff, [](Settings &s) { s.reverDrawOff = true; }),
         ".drawOff.reversed.byLayer", "[[[DrawOffMarkEffect make] reversed] byLayer]"},
        {"draw off", customized(Preset::drawOff), ".drawOff.nonReversed.byLayer",
         "[[[DrawOffMarkEffect make] nonReversed] byLayer]"},
        {"wiggle without direction", customized(Preset::wiggle), ".wiggle.byLayer",
         "[[WiggleMarkEffect make] byLayer]"},
        {"wiggle left", customized(Preset::wiggle, [](Settings &s) { s.wiggleDirection = Wiggle::left; }),
         ".wiggle.left.byLayer", "[[WiggleMarkEffect makeLeft] byLayer]"},
        {"wiggle custom",
         customized(Preset::wiggle,
                    [](Settings &s) {
                        s.wiggleDirection = Wiggle::custom;
                        s.customWiggleAngle = 30;
                    }),
         ".wiggle.custom(angle: 30.0).byLayer", "[[WiggleMarkEffect makeWithCustomAngle:30.0] byLayer]"},
        {"rotate", customized(Preset::rotate, [](Settings &s) { s.rotationDirection = RotationDirection::counterclockwise; }),
         ".rotate.counterClockwise.byLayer", "[[RotateMarkEffect makeCounterClockwise] byLayer]"},
        {"rotate without direction", customized(Preset::rotate), ".rotate.byLayer", "[[RotateMarkEffect make] byLayer]"},
        {"breathe plain", customized(Preset::breathe, [](Settings &s) { s.breathePulses = false; }),
         ".breathe.plain.byLayer", "[[BreatheMarkEffect makePlain] byLayer]"},
        {"variable colour",
         customized(Preset::variableColor,
                    [](Settings &s) {
                        s.variableColorFillRule = VariableColorAnimator::FillRule::iterative;
                        s.variableColorInactive = VariableColorAnimator::InactiveEffect::hide;
                        // The expected code below has no layer part: a layer mode set for variable
                        // colour is not written.
                        s.layerMode = SymbolAnimationLayerMode::wholeSymbol;
                    }),
         ".variableColor.iterative.hideInactive.nonReversing",
         "[[[[VariableColorMarkEffect make] iterative] hideInactive] nonReversing]"},
        {"morphal replace", customized(Preset::replace), ".replace.morphal(fallback: .replace.downUp.byLayer)",
         "[MorphalMarkChange makeWithFallback:[[ReplaceMarkChange makeDownUp] byLayer]]"},
        {"replace by direction",
         customized(Preset::replace,
                    [](Settings &s) {
                        // Preferring the morphal replace is the default, as the row above shows.
                        // With it off, the direction becomes the effect itself instead of the
                        // fallback.
                        s.preferMorphalReplace = false;
                        s.replaceDirection = ReplaceAnimator::Direction::offUp;
                    }),
         ".replace.offUp.byLayer", "[[ReplaceMarkChange makeOffUp] byLayer]"},
        {"scale, not customized", [] {
             // Built by hand, since customized() would make an entry and so give the longer form.
             AnimatingModel m;
             m.setPreset(Preset::scale);
             return m;
         }(), ".scale", "[ScaleMarkEffect make]"},
        {"replace, not customized", [] {
             // The two outputs differ in detail for this preset: one is the bare effect, the other
             // already names the down-up maker.
             AnimatingModel m;
             m.setPreset(Preset::replace);
             return m;
         }(), ".replace", "[ReplaceMarkChange makeDownUp]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.model.corsaSymbolEffectCode(), c.corsa);
        EXPECT_EQ(c.model.vellocEffectCode(), c.velloc);
        // Options depend on the customized entry being there, not on a value differing from its
        // default. Inside the loop this name hides the helper function.
        const bool customized = c.model.currentSettingsNeedReset();
        EXPECT_EQ(c.model.corsaCode().find("options:") != std::string::npos, customized);
        EXPECT_EQ(c.model.vellocCode().find(" options:") != std::string::npos, customized);
        if (c.model.preset() == Preset::variableColor) {
            EXPECT_EQ(c.model.corsaCode().find("byLayer"), std::string::npos);
        }
    }
}

TEST(AnimatingModelSnippetTest, ReplaceIsAContentChange)
{
    // Replace is written as a content change instead of an added effect, so the effect and its
    // options sit one level deeper.
    const AnimatingModel model = customized(Preset::replace);
    EXPECT_EQ(model.corsaCode(),
              ".contentChange(.markEffect(.replace.morphal(fallback: .replace.downUp.byLayer), options: .playOnce))");
    // Two gaps are left for the user to fill, the receiver and the new image.
    EXPECT_EQ(model.vellocCode(), "[<#code#> setMarkImage:<#code#> withContentChange:[MorphalMarkChange "
                                  "makeWithFallback:[[ReplaceMarkChange makeDownUp] byLayer]] options:[MarkEffectOptions "
                                  "playOnce]];");
}
